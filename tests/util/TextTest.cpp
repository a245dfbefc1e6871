/*
 * Checks the text helpers against fixed pairs of input and expected output. A TEST_P body makes
 * one comparison and the INSTANTIATE_TEST_SUITE_P block after it supplies the rows, so a further
 * input is covered by adding a row. The plain TEST cases take what does not fit a single pair,
 * such as a sweep over byte values or helpers with extra arguments. The cases share no state, so
 * their order does not matter.
 */
#include "util/Cp1252.h"
#include "util/QVT_Text.h"

#include "TestSupport.h"

namespace {

// Text of code page 1252 bytes as the program holds it after reading a file.
QString cp(const QByteArray &bytes)
{
    // Rows give the bytes as \x escapes. The UTF-8 form of ü, 0xC3 0xBC, comes out here as the two
    // characters Ã and ¼.
    return Cp1252::decode(bytes);
}

struct TextCase {
    QString in;
    QString out;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TextCase. Without it a failed row would be reported as a dump of bytes.
void PrintTo(const TextCase &c, std::ostream *os)
{
    *os << c.in.toStdString() << " -> " << c.out.toStdString();
}

} // namespace

class HtmlEntitiesTable : public testing::TestWithParam<TextCase> {};

TEST_P(HtmlEntitiesTable, NamesTheListedCharactersOnly)
{
    EXPECT_EQ(HtmlEntities(GetParam().in), GetParam().out);
}

// Because the ampersand stays as it is, text that already holds entities passes through unchanged
// instead of being escaped twice.
INSTANTIATE_TEST_SUITE_P(Text, HtmlEntitiesTable, testing::Values(
    TextCase{"Größe <5> & mehr", "Gr&ouml;&szlig;e &lt;5&gt; & mehr"},
    TextCase{"±5", "&plusmn;5"},
    TextCase{"\"Ü\" ü Ä ä Ö ö ß €", "&quot;&Uuml;&quot; &uuml; &Auml; &auml; &Ouml; &ouml; &szlig; &euro;"},
    TextCase{"‰ • ™", "&permil; &bull; &trade;"},
    TextCase{"¡©®µ·¿×÷ÿ", "&iexcl;&copy;&reg;&micro;&middot;&iquest;&times;&divide;&yuml;"},
    TextCase{"ÀÉÞàéþ", "&Agrave;&Eacute;&THORN;&agrave;&eacute;&thorn;"},
    // Left alone: ampersand, apostrophe, no-break space, not sign, soft
    // hyphen, acute accent, pilcrow and the other 0x80-0x9F characters.
    TextCase{QStringLiteral("&'\u00A0¬\u00AD´¶"), QStringLiteral("&'\u00A0¬\u00AD´¶")},
    TextCase{cp("\x82\x84\x85\x8A\x91\x93\x96\x9F"), cp("\x82\x84\x85\x8A\x91\x93\x96\x9F")}));

TEST(Text, HtmlEntitiesConvertsExactlyTheListedCodePageBytes)
{
    // Every byte of the code page, one at a time: which ones change.
    QList<int> changed;
    // An int counter is needed: a uchar would wrap from 0xFF to 0 and the loop would never end.
    for (int b = 0x20; b <= 0xFF; ++b) {
        const QString c(Cp1252::fromByte(uchar(b)));
        if (HtmlEntities(c) != c)
            changed << b;
    }
    // QList compares element by element, so this list must ascend like the sweep. It gets 7 single
    // bytes plus 91 from the range 0xA1 to 0xFF (95 less the four exceptions), so 98 of the 224
    // bytes tried must change.
    QList<int> expected{0x22, 0x3C, 0x3E, 0x80, 0x89, 0x95, 0x99};
    for (int b = 0xA1; b <= 0xFF; ++b)
        if (b != 0xAC && b != 0xAD && b != 0xB4 && b != 0xB6)
            expected << b;
    EXPECT_EQ(changed, expected);
}

class RepairTable : public testing::TestWithParam<TextCase> {};

TEST_P(RepairTable, MendsUtf8ReadAsCodePage)
{
    EXPECT_EQ(RepairUtf8Umlauts(GetParam().in), GetParam().out);
}

// A literal is broken in two where the next letter is a hex digit, since \x9F followed directly by
// e would be read as one longer escape. Besides the regular UTF-8 pairs, 0xC3 0x22 must give Ä and
// 0xC3 0xFB must give Ö, and the euro sign becomes a word in both its forms.
INSTANTIATE_TEST_SUITE_P(Text, RepairTable, testing::Values(
    TextCase{cp("Gr\xC3\xBC\xC3\x9F" "e aus M\xC3\xBCnchen"), "Grüße aus München"},
    TextCase{cp("\xC3\x9C" "ber \xC3\x84pfel, \xC3\xA4, \xC3\x96l, \xC3\xB6"), "Über Äpfel, ä, Öl, ö"},
    TextCase{cp("\xC3\x22" "rger \xC3\xFB" "fen"), "Ärger Öfen"},
    TextCase{cp("5 \x80 und 6 \xE2\x82\xAC"), "5 Euro und 6 Euro"},
    TextCase{"Grüße", "Grüße"},                       // already right
    TextCase{cp("\xC3\xA9t\xC3\xA9"), cp("\xC3\xA9t\xC3\xA9")}));   // é is not among the pairs

class FileSafeNameTable : public testing::TestWithParam<TextCase> {};

TEST_P(FileSafeNameTable, ReplacesSignsSpellsUmlautsAndLowerCases)
{
    EXPECT_EQ(FileSafeName(GetParam().in), GetParam().out);
}

// Blanks and dots become underscores while brackets, slashes, colons and asterisks become x, so
// "(Tag 1).JPG" ends as "xtag_1x_jpg" and no longer has a file extension. Accented letters differ:
// é is replaced, but è and ñ stay.
INSTANTIATE_TEST_SUITE_P(Text, FileSafeNameTable, testing::Values(
    TextCase{"Urlaub 2009 (Tag 1).JPG", "urlaub_2009_xtag_1x_jpg"},
    TextCase{"Über Äcker", "ueber_aecker"},
    TextCase{"Tom & Jerry's", "tom_a_jerry_s"},
    TextCase{"a*b:c\\d/e<f>g", "axbxcxdxexfxg"},
    TextCase{"Straße €5 Öl", "strasse_euro5_oel"},              // euro spelt out first
    TextCase{"!$%=\"§?,´`éáúóêâûô-", "___________________"},
    TextCase{"café crème señor #1", "caf__crème_señor_#1"},
    TextCase{"ÈCOLE", "Ècole"},                         // only A-Z are lower-cased
    TextCase{cp("M\xC3\xBCller"), "mueller"},           // UTF-8 repaired first
    TextCase{"", ""}));

TEST(Text, FileSafeNameNeverLeavesPathSeparatorsOrDots)
{
    const QString name = FileSafeName("../../etc/passwd .. \\x");
    EXPECT_FALSE(name.contains('/'));
    EXPECT_FALSE(name.contains('.'));
    EXPECT_FALSE(name.contains('\\'));
}

class TitleCaseTable : public testing::TestWithParam<TextCase> {};

TEST_P(TitleCaseTable, UpperCasesAfterSeparators)
{
    EXPECT_EQ(TitleCase(GetParam().in), GetParam().out);
}

// An apostrophe does not start a new word, and neither does a line feed, although a carriage
// return does. Repeated blanks are kept, not merged.
INSTANTIATE_TEST_SUITE_P(Text, TitleCaseTable, testing::Values(
    TextCase{"hallo welt-weit", "Hallo Welt-Weit"},
    TextCase{"ÄPFEL", "Äpfel"},
    TextCase{"x", "x"},
    TextCase{"", ""},
    TextCase{"HALLO!wie,geht's;ES?gut.ja", "Hallo!Wie,Geht's;Es?Gut.Ja"},
    TextCase{"zeile\reins\nzwei", "Zeile\rEins\nzwei"},
    TextCase{"äPFEL ÖL", "äpfel Öl"},            // letters beyond A-Z keep their case
    TextCase{"a  b", "A  B"}));

TEST(Text, WordExtraction)
{
    // Words count from 1, and a run of separators counts as one. "Am Strand" is therefore word 2
    // although it stands in the third field, and an empty field cannot be found by its position.
    // An index outside the range gives an empty string.
    const QString line = "Bild1.jpg||Am Strand|";
    EXPECT_EQ(ExtractWord(1, line, "|"), "Bild1.jpg");
    EXPECT_EQ(ExtractWord(2, line, "|"), "Am Strand");
    EXPECT_EQ(ExtractWord(3, line, "|"), "");
    EXPECT_EQ(ExtractWord(0, line, "|"), "");
    EXPECT_EQ(WordCount(line, "|"), 2);
    EXPECT_EQ(ExtractWord(2, "__Diashow__0007_", "_"), "0007");
    // The last argument is a set of single characters, not one separator string: blank and comma
    // each split here. An empty set leaves the line whole.
    EXPECT_EQ(ExtractWord(2, "a b,c", " ,"), "b");
    EXPECT_EQ(ExtractWord(1, "|||", "|"), "");
    EXPECT_EQ(WordCount("", "|"), 0);
    EXPECT_EQ(ExtractWord(1, "ohne", ""), "ohne");
}

struct EmailCase {
    const char *address;
    bool valid;
};

class EmailTable : public testing::TestWithParam<EmailCase> {};

TEST_P(EmailTable, Check)
{
    // The address is decoded explicitly because one row holds an umlaut. It is also streamed, so
    // that a failure names the address.
    EXPECT_EQ(IsValidEmail(QString::fromUtf8(GetParam().address)), GetParam().valid) << GetParam().address;
}

// The last two rows have a valid form and fail just because of the default block list, which
// ignores case.
INSTANTIATE_TEST_SUITE_P(Text, EmailTable, testing::Values(
    EmailCase{"anna.berg@mailhost.de", true},
    EmailCase{"anna.berg@@mailhost.de", false},         // "@" doubled
    EmailCase{"anna.berg@mail@host.de", false},         // second "@"
    EmailCase{"anna.berg@mailhostde", false},           // no dot after "@"
    EmailCase{"anna.berg.@mailhost.de", false},         // dot before "@"
    EmailCase{"anna.berg@mail_host.de", false},         // "_" in the domain
    EmailCase{"änna.berg@mailhost.de", false},          // "ä" first
    EmailCase{"anna_berg@mailhost.de", true},           // "_" before "@" is fine
    EmailCase{"Anna-Berg@Mail-Host.DE", true},
    EmailCase{"anna berg@mailhost.de", false},
    EmailCase{"anna+tag@mailhost.de", false},
    EmailCase{"anna..berg@mailhost.de", false},
    EmailCase{"anna@.mailhost.de", false},
    EmailCase{"anna@-mailhost.de", false},
    EmailCase{".anna@mailhost.de", false},
    EmailCase{"@mailhost.de", false},
    EmailCase{"anna@mailhost.de.", false},
    EmailCase{"anna@mailhost.de-", false},
    EmailCase{"anna@mailhost.de_", false},
    EmailCase{"anna.berg", false},                      // no "@" at all
    EmailCase{"", false},
    EmailCase{"anna@example.com", false},               // blocked by default
    EmailCase{"anna@EXAMPLE.ORG", false}));

TEST(Text, BlockedDomainsAreASetting)
{
    // An explicit empty list replaces the default one, so the address that the table above rejects
    // is accepted here.
    EXPECT_TRUE(IsValidEmail("anna@example.com", {}));
    EXPECT_FALSE(IsValidEmail("anna@spam.net", {"spam.net", "junk.org"}));
    EXPECT_FALSE(IsValidEmail("anna@JUNK.org", {"spam.net", "junk.org"}));
    EXPECT_TRUE(IsValidEmail("anna@mailhost.de", {"", "  "}));   // empty entries block nothing
}

TEST(Text, BlanksAndNumberText)
{
    EXPECT_EQ(Blanks(3), "   ");
    EXPECT_EQ(Blanks(0), "");
    EXPECT_EQ(Blanks(-2), "");
    // A lone comma passes: the check looks at the characters used and does not promise that the
    // text converts to a number.
    for (const char *yes : {"0", "12", "1.234,5", ",", "007"})
        EXPECT_TRUE(IsNumberText(yes)) << yes;
    // The last entry holds Arabic-Indic digits, which QChar::isDigit would accept, so the check
    // must compare with 0 to 9 instead.
    for (const char *no : {"", "   ", "12 ", "-1", "1e5", "abc", "١٢"})
        EXPECT_FALSE(IsNumberText(QString::fromUtf8(no))) << no;
}
