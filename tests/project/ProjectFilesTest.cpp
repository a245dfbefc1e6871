// The text files of a project folder, field by field.

#include "ProjectFixtures.h"

#include "project/OptionsIni.h"
#include "project/PicturesIni.h"
#include "project/ProjectFiles.h"
#include "project/SettingsIni.h"
#include "util/IniFile.h"

#include <gtest/gtest.h>

using namespace projecttest;

// A raw line of Pictures.ini and the two parts expected from it.
struct PicturesLineCase {
    const char *line;
    const char *fileName;
    const char *text;
};

void PrintTo(const PicturesLineCase &c, std::ostream *os)
{
    *os << '"' << c.line << '"';
}


class PicturesLine : public testing::TestWithParam<PicturesLineCase> {};

// A run of bars counts as one separator and empty parts are skipped. The first part is the file
// name, the second the caption, both trimmed, and what follows is dropped.
TEST_P(PicturesLine, SplitsAtRunsOfBars)
{
    const PicturesLineCase c = GetParam();
    const PicturesIni::Line l = PicturesIni::parse(QString::fromUtf8(c.line));
    EXPECT_EQ(l.fileName, QString::fromUtf8(c.fileName));
    EXPECT_EQ(l.text, QString::fromUtf8(c.text));
}

// Because empty parts are skipped, "|Text" yields Text as the file name and no caption. A line
// without a bar is a name with an empty caption, and an empty line gives two empty strings.
INSTANTIATE_TEST_SUITE_P(Cases, PicturesLine, testing::Values(
    PicturesLineCase{"bild.jpg|Tag|Nacht", "bild.jpg", "Tag"},
    PicturesLineCase{"bild.jpg|", "bild.jpg", ""},
    PicturesLineCase{"bild.jpg", "bild.jpg", ""},
    PicturesLineCase{"bild.jpg|||Text", "bild.jpg", "Text"},
    PicturesLineCase{"  bild.jpg |  Am Strand  ", "bild.jpg", "Am Strand"},
    PicturesLineCase{"|Text", "Text", ""},
    PicturesLineCase{"", "", ""},
    PicturesLineCase{"Äpfel.jpg|Grüße", "Äpfel.jpg", "Grüße"}));

// The caption is written as it is, bar included, but reading stops at the second bar. "Tag|Nacht"
// therefore comes back as "Tag".
TEST(PicturesIniFile, WritesNameBarCaptionInCp1252)
{
    testsupport::TempFolder t;
    ASSERT_TRUE(PicturesIni::write(t.file("Pictures.ini"),
                                   {{"bild.jpg", "Tag|Nacht"}, {"Größe.jpg", ""}}));
    // The literal is split after \xDF because the e that follows is a hex digit and would be taken
    // into the escape. An empty caption still gets its bar.
    EXPECT_EQ(t.read("Pictures.ini"), QByteArray("bild.jpg|Tag|Nacht\r\nGr\xF6\xDF" "e.jpg|\r\n"));
    const auto back = PicturesIni::read(t.file("Pictures.ini"));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].text, "Tag");
    EXPECT_EQ(back[1].fileName, QString::fromUtf8("Größe.jpg"));
}

// The flag plain tells whether the name may be used inside a project folder.
struct NameCase {
    const char *name;
    bool plain;
};

void PrintTo(const NameCase &c, std::ostream *os)
{
    *os << '"' << c.name << '"';
}


class PlainName : public testing::TestWithParam<NameCase> {};

// Slash, backslash and drive colon are refused whatever system the test runs on, as are the two
// dot names and the empty name. Leading dots alone do no harm, so "..bild.jpg" passes.
TEST_P(PlainName, OnlyNamesWithoutFolderParts)
{
    EXPECT_EQ(ProjectFiles::isPlainFileName(QString::fromUtf8(GetParam().name)), GetParam().plain)
        << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Cases, PlainName, testing::Values(
    NameCase{"bild.jpg", true}, NameCase{"..bild.jpg", true}, NameCase{"../x.jpg", false},
    NameCase{"..\\x.jpg", false}, NameCase{"/etc/passwd", false}, NameCase{"C:\\x.jpg", false},
    NameCase{"C:x.jpg", false}, NameCase{"..", false}, NameCase{".", false}, NameCase{"", false},
    NameCase{"a/b.jpg", false}));

// Missing keys give the fallback passed in for the transition and "4" for the time. The font
// fields are filled first to show that readFont sets its defaults over old values instead of
// leaving those in place.
TEST(OptionsIniFile, ReadsDefaultsForMissingKeysAndFile)
{
    IniFile none;  // no Options.ini at all
    EXPECT_EQ(OptionsIni::effect(none, 3, "Zufall"), "Zufall");
    EXPECT_EQ(OptionsIni::seconds(none, 3), "4");
    Slideshow s;
    s.fontIndex = 7;
    s.bold = true;
    s.fontSize = "30";
    OptionsIni::readFont(none, s);
    EXPECT_EQ(s.fontIndex, -1);
    EXPECT_FALSE(s.bold);
    EXPECT_EQ(s.fontSize, "14");
}

// The suffix is cut in either case along with outer spaces, and a bare number passes unchanged.
// cellOfSeconds goes the other way and adds it again.
TEST(OptionsIniFile, TimeCellsLoseTheirSuffixIgnoringCase)
{
    EXPECT_EQ(OptionsIni::secondsOfCell("12 sec"), "12");
    EXPECT_EQ(OptionsIni::secondsOfCell(" 7 SEC "), "7");
    EXPECT_EQ(OptionsIni::secondsOfCell("9"), "9");
    EXPECT_EQ(OptionsIni::cellOfSeconds("4"), "4 sec");
}

// Writing updates the existing file and does not start a new one. With two rows, Effect0 is
// replaced while Effect5 remains, so keys beyond the last row can outlive their pictures. An empty
// transition cell is written as the fallback passed in.
TEST(OptionsIniFile, WritesRowsBrandingAndFontKeepingOldKeys)
{
    testsupport::TempFolder t;
    writeLines(t.file("Options.ini"), {"[Slideshow]", "Effect0=Old", "Effect5=Stays", "Time5=9"});
    Slideshow s;
    PictureEntry a, b;
    a.GEffect = "Blinds";
    a.GTime = "6 sec";
    b.GTime = "4 Sec";  // an empty transition cell
    s.pictures = {a, b};
    s.fontIndex = 2;
    s.fontName = "Arial";
    s.bold = true;
    s.fontSize = "16";
    s.branding = false;
    ASSERT_TRUE(OptionsIni::write(t.file("Options.ini"), s, "Random"));
    // Read back from the disk, so the checks cover the written file and not the object.
    const IniFile ini(t.file("Options.ini"));
    EXPECT_EQ(ini.ReadString("Slideshow", "Effect0"), "Blinds");
    EXPECT_EQ(ini.ReadString("Slideshow", "Effect1"), "Random");
    EXPECT_EQ(ini.ReadString("Slideshow", "Time0"), "6");
    EXPECT_EQ(ini.ReadString("Slideshow", "Time1"), "4");
    EXPECT_EQ(ini.ReadString("Slideshow", "Effect5"), "Stays");
    EXPECT_EQ(ini.ReadString("Slideshow", "Font"), "2");
    EXPECT_EQ(ini.ReadString("Slideshow", "FontText"), "Arial");
    EXPECT_EQ(ini.ReadString("Slideshow", "Bold"), "1");
    EXPECT_EQ(ini.ReadString("Slideshow", "FontSize"), "16");
    EXPECT_EQ(ini.ReadString("Branding", "Player"), "0");
}

// An index inside the list is kept. -1 or one past the end falls back to the first family called
// Arial in any case, here ARIAL at 1 and not Arial at 2. Without such a family the result is -1,
// which a caller has to expect.
TEST(OptionsIniFile, FontIndexMinusOnePicksArial)
{
    const QStringList families{"DejaVu Sans", "ARIAL", "Arial"};
    EXPECT_EQ(OptionsIni::resolveFontIndex(-1, families), 1);
    EXPECT_EQ(OptionsIni::resolveFontIndex(2, families), 2);
    EXPECT_EQ(OptionsIni::resolveFontIndex(9, families), 1);
    EXPECT_EQ(OptionsIni::resolveFontIndex(-1, {"DejaVu Sans"}), -1);
}

// How each [SETTINGS] value reads back: a table of file texts and the
// resulting settings.
struct SettingsCase {
    const char *text;
    bool endless, fullscreen, manual, pictureText, fileName;
    int bkg, textColor, effect, offset;
};

// Shows the first 40 characters with line breaks turned into spaces, which keeps the case on one
// line of the test output.
void PrintTo(const SettingsCase &c, std::ostream *os)
{
    *os << '"' << QString::fromUtf8(c.text).left(40).replace("\r\n", " ").toStdString() << '"';
}


class SettingsRead : public testing::TestWithParam<SettingsCase> {};

// Each switch leaves its default only for one exact word, in any case. StopDiashowAtEnd works in
// reverse: FALSE there means endless play.
TEST_P(SettingsRead, FollowsTheReadRules)
{
    const SettingsCase c = GetParam();
    IniFile ini;
    ini.setText(QString::fromUtf8(c.text));
    const ShowSettings s = SettingsIni::read(ini);
    EXPECT_EQ(s.endlessPlay, c.endless);
    EXPECT_EQ(s.fullscreen, c.fullscreen);
    EXPECT_EQ(s.manual, c.manual);
    EXPECT_EQ(s.pictureTextVisible, c.pictureText);
    EXPECT_EQ(s.fileNameVisible, c.fileName);
    EXPECT_EQ(s.bkgColor, c.bkg);
    EXPECT_EQ(s.textColor, c.textColor);
    EXPECT_EQ(s.effect, c.effect);
    EXPECT_EQ(s.textOffset, c.offset);
}

// In the third case NO is not FALSE, so endless play stays off, and 1 or yes do not switch the
// texts on. Numbers that cannot be read give their defaults, 0 for the background and 1 for the
// effect. The section name matches in small letters too. In the last case the cut key has no value
// and is ignored, so full screen stays on.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsRead, testing::Values(
    // no file: endless off, full screen and manual on, texts off
    SettingsCase{"", false, true, true, false, false, 0, 16777215, 1, 0},
    SettingsCase{"[SETTINGS]\r\nStopDiashowAtEnd=false\r\nFullscreen=FALSE\r\nManuell=False\r\n"
                 "PictureTextVisible=true\r\nFileNameVisible=TRUE\r\nBKGColor=255\r\nTextColor=0\r\n"
                 "Effect=3\r\nTextOffset=-12\r\n",
                 true, false, false, true, true, 255, 0, 3, -12},
    // anything but the exact words counts as the default side
    SettingsCase{"[settings]\r\nStopDiashowAtEnd=NO\r\nFullscreen=0\r\nManuell=\r\nPictureTextVisible=1\r\n"
                 "FileNameVisible=yes\r\nBKGColor=junk\r\nEffect=x\r\n",
                 false, true, true, false, false, 0, 16777215, 1, 0},
    // a truncated file: the keys present count, the rest default
    SettingsCase{"[SETTINGS]\r\nStopDiashowAtEnd=FALSE\r\nFullscr", true, true, true, false, false, 0,
                 16777215, 1, 0}));

// The last argument of write decides whether the TIMEPANEL and ERRORMESSAGES sections are added to
// SETTINGS. Switches in SETTINGS are written in capitals, those in the other two sections as True
// and False.
TEST(SettingsIniFile, WritesWordsAndThePlayerSections)
{
    ShowSettings s;
    s.endlessPlay = true;
    s.fullscreen = false;
    s.manual = true;  // written FALSE: manual advance needs full screen
    s.pictureTextVisible = true;
    s.bkgColor = 65280;
    s.effect = 5;
    s.textOffset = 20;
    IniFile ini;
    SettingsIni::write(ini, s, true);
    // Endless play is on, so the reversed key has to say FALSE.
    EXPECT_EQ(ini.ReadString("SETTINGS", "StopDiashowAtEnd"), "FALSE");
    EXPECT_EQ(ini.ReadString("SETTINGS", "Fullscreen"), "FALSE");
    EXPECT_EQ(ini.ReadString("SETTINGS", "Manuell"), "FALSE");
    EXPECT_EQ(ini.ReadString("SETTINGS", "PictureTextVisible"), "TRUE");
    EXPECT_EQ(ini.ReadString("SETTINGS", "FileNameVisible"), "FALSE");
    EXPECT_EQ(ini.ReadString("SETTINGS", "BKGColor"), "65280");
    EXPECT_EQ(ini.ReadString("SETTINGS", "TextColor"), "16777215");
    EXPECT_EQ(ini.ReadString("SETTINGS", "Effect"), "5");
    EXPECT_EQ(ini.ReadString("SETTINGS", "TextOffset"), "20");
    EXPECT_EQ(ini.ReadString("TIMEPANEL", "Bevel"), "True");
    EXPECT_EQ(ini.ReadString("TIMEPANEL", "Visible"), "False");
    EXPECT_EQ(ini.ReadString("TIMEPANEL", "Left"), "205");
    EXPECT_EQ(ini.ReadString("TIMEPANEL", "Top"), "360");
    EXPECT_EQ(ini.ReadString("ERRORMESSAGES", "On"), "False");

    // With false as the last argument, SETTINGS must be the one section in the file.
    IniFile root;
    SettingsIni::write(root, s, false);
    EXPECT_EQ(root.ReadSections(), QStringList{"SETTINGS"});

    // The file says FALSE for manual although s had true, so s is brought into line before the two
    // are compared as a whole.
    s.manual = false;  // what the file says is what reads back
    EXPECT_EQ(SettingsIni::read(ini), s);
}
