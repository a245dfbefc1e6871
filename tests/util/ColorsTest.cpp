/*
 * Pins down the conversions between colour numbers, hex text and the palette. A colour number
 * keeps red in its lowest byte, so "#123456" is 0x563412, the bytes in reverse. Numbers above
 * 0xFFFFFF are either system colours, which are looked up in the palette, or no colours at all.
 * Two tables cover the hex reader and the gradient, and single tests cover the rest.
 */
#include "util/QVT_Colors.h"

#include "TestSupport.h"

#include <QGuiApplication>
#include <QPalette>

struct HexCase {
    const char *text;
    int color;
};

class HexToColorTable : public testing::TestWithParam<HexCase> {};

// The result is a plain int, so a bad text and real black both give 0. HexToColorPlain below is
// the one that tells them apart.
TEST_P(HexToColorTable, ReadsHashOrBareDigitsAndGivesZeroOnError)
{
    EXPECT_EQ(HexToColor(QString::fromUtf8(GetParam().text)), GetParam().color) << GetParam().text;
}

// The bad texts include a wrong number of digits, a second hash and a plus sign, which an ordinary
// number parser would accept.
INSTANTIATE_TEST_SUITE_P(Colors, HexToColorTable, testing::Values(
    HexCase{"#FF0000", 255},
    HexCase{"FF0000", 255},
    HexCase{"#00ff00", 65280},
    HexCase{"#0000FF", 16711680},
    HexCase{"#123456", 0x563412},
    HexCase{"#GG0000", 0},
    HexCase{"#FF00", 0},
    HexCase{"#FF00000", 0},
    HexCase{"##FF0000", 0},
    HexCase{"+1FF000", 0},
    HexCase{"", 0}));

TEST(Colors, ToHtmlAndHex)
{
    EXPECT_EQ(ColorToHtml(255), "#FF0000");
    EXPECT_EQ(ColorToHex(65280), "00FF00");
    EXPECT_EQ(ColorToHtml(0x563412), "#123456");
    EXPECT_EQ(ColorToHtml(0x01000000), "#000000");         // not a colour number
    EXPECT_EQ(ColorToHtml(int(0xFF0000FF)), "#000000");    // unknown system colour
    // The raw form does not ask the palette: it prints the low three bytes of the system colour
    // number, of which the lowest, 0F, comes first as red.
    EXPECT_EQ(ColorToHexRaw(SystemColor::BtnFace), "0F0000");
    for (int c : {0, 255, 0x563412, 0xFFFFFF})
        EXPECT_EQ(HexToColor(ColorToHtml(c)), c);
}

TEST(Colors, SystemColoursResolveThroughThePalette)
{
    // The expected values are taken from the running palette, so the test holds under different
    // themes.
    const QPalette pal = QGuiApplication::palette();
    const int face = ColorNumberOf(pal.color(QPalette::Active, QPalette::Button));
    const int text = ColorNumberOf(pal.color(QPalette::Active, QPalette::Text));
    EXPECT_EQ(ResolveColor(SystemColor::BtnFace), face);
    EXPECT_EQ(ResolveColor(SystemColor::WindowText), text);
    EXPECT_EQ(ColorToHex(SystemColor::BtnFace), ColorToHexRaw(face));
    // The system colour is resolved first and then inverted. Subtracting from 0xFFFFFF inverts
    // each channel by itself, as no byte can borrow from the next.
    EXPECT_EQ(InvertColor(SystemColor::BtnFace), 0xFFFFFF - face);
    EXPECT_FALSE(ResolveColor(int(0xFF0000FF)).has_value());
    EXPECT_FALSE(ResolveColor(0x1FFFFFFF).has_value());    // "no colour" marker
}

// Unlike HexToColor it refuses the hash and answers bad text with no value. Blanks around the
// digits are allowed.
TEST(Colors, HexToColorPlainIsStrict)
{
    EXPECT_EQ(HexToColorPlain("FF8000"), 0x0080FF);
    EXPECT_EQ(HexToColorPlain(" ff8000 "), 0x0080FF);
    for (const char *bad : {"#FF8000", "FF80", "FF80001", "XY8000", ""})
        EXPECT_FALSE(HexToColorPlain(bad).has_value()) << bad;
}

TEST(Colors, AppendRgbTextAndInvert)
{
    // 0x0A141E splits into blue 0x0A = 10, green 0x14 = 20 and red 0x1E = 30.
    EXPECT_EQ(AppendRgbText("Farbe", 0x0A141E), "Farbe  R:30  G:20  B:10");
    EXPECT_EQ(InvertColor(0), 0xFFFFFF);
    EXPECT_EQ(InvertColor(0x0080FF), 0xFF7F00);
    EXPECT_EQ(InvertColor(0x2000000), 0);
}

struct GradientCase {
    int start, end, position, steps, expected;
};

class GradientTable : public testing::TestWithParam<GradientCase> {};

// Positions run from 0 to steps - 1, and each channel is start + (end - start) * position / (steps
// - 1), cut to a whole number. With 11 steps, position 10 is the end colour and position 11 is
// already outside.
TEST_P(GradientTable, TruncatesEachChannelAndBlackOutsideTheRamp)
{
    const auto &c = GetParam();
    EXPECT_EQ(GradientColorAt(c.start, c.end, c.position, c.steps), c.expected)
        << c.start << " " << c.end << " " << c.position << "/" << c.steps;
}

INSTANTIATE_TEST_SUITE_P(Colors, GradientTable, testing::Values(
    GradientCase{0, 16777215, 0, 11, 0},
    GradientCase{0, 16777215, 10, 11, 16777215},
    GradientCase{0, 16777215, 11, 11, 0},
    GradientCase{0, 16777215, -1, 11, 0},
    GradientCase{0, 16777215, 5, 11, 0x7F7F7F},              // 127.5 truncated
    GradientCase{0x0000FF, 0x000000, 1, 3, 0x00007F},        // 255 - 127.5 -> 127
    GradientCase{0x0A0000, 0x000000, 1, 4, 0x060000},        // 10 - 3.33 = 6.67 -> 6
    GradientCase{0x102030, 0x102030, 3, 7, 0x102030},
    GradientCase{0, 0xFFFFFF, 0, 1, 0},                      // fewer than two steps
    GradientCase{0x3000000, 0xFFFFFF, 0, 2, 0}));            // not a colour
