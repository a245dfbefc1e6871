/*
 * Exercises the INI reader and writer on text held in memory and on files in a temporary folder,
 * with one further test for the plain line lists of TextFile. Tests of lookup and deletion feed
 * text through setText, while those of encoding, layout and damage compare exact bytes on disk.
 * Edits made with the Write calls stay in the object until UpdateFile or saveAs puts them into a
 * file, so the file tests save first and read the bytes afterwards.
 */
#include "util/IniFile.h"
#include "util/TextFile.h"

#include "TestSupport.h"

#include <QFile>

using testsupport::TempFolder;

TEST(IniFile, ReadsCaseInsensitiveTrimmedValues)
{
    IniFile ini;
    // Spaces around the key and the value are dropped, so "  Titel =  Urlaub in Rom  " is found as
    // TITEL with the bare text. A leading $ marks hexadecimal: $1F reads as 31.
    ini.setText(QStringLiteral("[Diashow]\r\n  Titel =  Urlaub in Rom  \r\nZeit=5\r\n[OPTIONS]\r\nFlag=1\r\nOff=0\r\nHex=$1F\r\nBad=abc\r\n"));
    EXPECT_EQ(ini.ReadString("diashow", "TITEL"), "Urlaub in Rom");
    EXPECT_EQ(ini.ReadInteger("DIASHOW", "zeit", -1), 5);
    EXPECT_TRUE(ini.ReadBool("options", "flag", false));
    EXPECT_FALSE(ini.ReadBool("options", "off", true));
    EXPECT_EQ(ini.ReadInteger("options", "hex", 0), 31);
    // Text that is no number yields the caller's default instead of 0, for integers and for
    // booleans alike.
    EXPECT_EQ(ini.ReadInteger("options", "bad", 7), 7);
    EXPECT_TRUE(ini.ReadBool("options", "bad", true));
    EXPECT_EQ(ini.ReadString("options", "missing", "dflt"), "dflt");
    EXPECT_EQ(ini.ReadString("nosection", "flag", "x"), "x");
    // Lookups ignore case, but the lists return names as the file spells them and in file order.
    EXPECT_EQ(ini.ReadSections(), (QStringList{"Diashow", "OPTIONS"}));
    EXPECT_EQ(ini.ReadSection("Options"), (QStringList{"Flag", "Off", "Hex", "Bad"}));
}

TEST(IniFile, WrittenFileIsCp1252WithCrLfAndReadsBackIdentically)
{
    TempFolder dir;
    const QString path = dir.file("Diashow.ini");
    IniFile ini(path);
    ini.WriteString("Diashow", "Titel", QStringLiteral("Größe € Café"));
    ini.WriteInteger("Diashow", "Anzahl", 12);
    ini.WriteBool("Options", "Loop", true);
    ASSERT_TRUE(ini.UpdateFile());

    const QByteArray bytes = dir.read("Diashow.ini");
    // The literal is split after \xDF because a hex escape takes every hex digit that follows, and
    // the "e" would become part of it. The euro sign is the single byte 0x80 in cp1252, and a
    // blank line separates the sections.
    EXPECT_EQ(bytes, QByteArray("[Diashow]\r\nTitel=Gr\xF6\xDF" "e \x80 Caf\xE9\r\nAnzahl=12\r\n\r\n[Options]\r\nLoop=1\r\n"));

    IniFile again(path);
    EXPECT_EQ(again.ReadString("DIASHOW", "titel"), QStringLiteral("Größe € Café"));
    // Loading and saving without an edit must give back the same bytes.
    ASSERT_TRUE(again.UpdateFile());
    EXPECT_EQ(dir.read("Diashow.ini"), bytes);
}

TEST(IniFile, KeepsCommentsJunkAndUnknownLinesWhenRewritten)
{
    TempFolder dir;
    const QByteArray original("; made by hand\r\n[A]\r\n# comment\r\nx=1\r\njunk line without equals\r\n\r\n[B]\r\ny = 2 \r\n");
    ASSERT_TRUE(dir.write("f.ini", original));
    IniFile ini(dir.file("f.ini"));
    // The new key goes right behind x=1, the last key line of [A], and not behind the junk line or
    // the blank line that ends the section.
    ini.WriteString("A", "z", "3");
    // An existing key is changed in place: the line keeps its own spelling "y" but loses the
    // spaces around the equals sign and at the end.
    ini.WriteString("b", "Y", "4");
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_EQ(dir.read("f.ini"),
              QByteArray("; made by hand\r\n[A]\r\n# comment\r\nx=1\r\nz=3\r\njunk line without equals\r\n\r\n[B]\r\ny=4\r\n"));
}

TEST(IniFile, ToleratesDamagedInput)
{
    struct Case { const char *name; QByteArray bytes; const char *section; const char *key; const char *expected; };
    // With a BOM the bytes are read as UTF-8, so C3 A4 is one letter. Bytes that cp1252 leaves
    // undefined become the control characters of the same number, 0x81 giving U+0081. The junk
    // case passes its length, 37, because the text would otherwise end at the NUL. A header
    // without its closing bracket opens no section, so its key is not found.
    const Case cases[] = {
        {"utf8 bom", QByteArray("\xEF\xBB\xBF[S]\r\nk=\xC3\xA4\r\n"), "S", "k", "ä"},
        {"lf only", QByteArray("[S]\nk=v\nj=w"), "S", "j", "w"},
        {"no final line end", QByteArray("[S]\r\nk=last"), "S", "k", "last"},
        {"undefined cp1252 bytes", QByteArray("[S]\r\nk=\x81\x8D\x90\r\n"), "S", "k", "\xC2\x81\xC2\x8D\xC2\x90"},
        {"junk and nul", QByteArray("garbage\x00\x01\r\n[[S]\r\n[S]\r\n=novalue\r\nk=v\r\n", 37), "S", "k", "v"},
        {"duplicate key, first wins", QByteArray("[S]\r\nk=1\r\nK=2\r\n"), "S", "k", "1"},
        {"unterminated section", QByteArray("[S\r\nk=v\r\n"), "S", "k", ""},
    };
    for (const Case &c : cases) {
        TempFolder dir;
        ASSERT_TRUE(dir.write("x.ini", c.bytes));
        IniFile ini(dir.file("x.ini"));
        EXPECT_EQ(ini.ReadString(c.section, c.key), QString::fromUtf8(c.expected)) << c.name;
    }
}

TEST(IniFile, EraseSectionAndDeleteKey)
{
    IniFile ini;
    ini.setText(QStringLiteral("[A]\r\na=1\r\nb=2\r\n[B]\r\nc=3\r\n"));
    // Section and key are both matched without regard to case, so this removes the line a=1.
    ini.DeleteKey("a", "A");
    ini.EraseSection("b");
    EXPECT_EQ(ini.text(), QStringLiteral("[A]\r\nb=2\r\n"));
    EXPECT_FALSE(ini.SectionExists("B"));
    EXPECT_TRUE(ini.ValueExists("A", "B"));
}

TEST(IniFile, FailedSaveLeavesThePreviousFileIntact)
{
    TempFolder dir;
    ASSERT_TRUE(dir.write("keep.ini", "[A]\r\nx=1\r\n"));
    IniFile ini(dir.file("keep.ini"));
    ini.WriteString("A", "x", "2");
    // The target folder does not exist, so the save has to report failure. The edit to x lives
    // only in memory and must not reach keep.ini.
    EXPECT_FALSE(ini.saveAs(dir.file("no/such/folder/keep.ini")));
    EXPECT_EQ(dir.read("keep.ini"), QByteArray("[A]\r\nx=1\r\n"));
}

TEST(LineList, WritesCrLfCp1252AndReadsAnyLineEnd)
{
    TempFolder dir;
    ASSERT_TRUE(TextFile::writeLines(dir.file("l.txt"), {QStringLiteral("Bild ä"), QString(), "x"}));
    EXPECT_EQ(dir.read("l.txt"), QByteArray("Bild \xE4\r\n\r\nx\r\n"));
    bool ok = false;
    // The line end after "x" closes that line and does not add an empty fourth one, while the
    // empty line in the middle is kept.
    EXPECT_EQ(TextFile::readLines(dir.file("l.txt"), &ok), (QStringList{QStringLiteral("Bild ä"), QString(), "x"}));
    EXPECT_TRUE(ok);
    TextFile::readLines(dir.file("missing.txt"), &ok);
    EXPECT_FALSE(ok);
}
