/*
 * Checks the mapping between transition names and style numbers in both directions, and the
 * English and German lists of names. A table covers single names, while random names are tested
 * once with scripted draws and once with the real ones. The list tests send entries back through
 * StyleOfName, and the last test sends each style through NameOfStyle and back. Where styles share
 * a name, it resolves to one of them only, and these cases are spelled out as exceptions.
 */
#include "project/TransitionCatalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace transitions;

namespace {

// Answers the given numbers in turn, so a "Random" result is known.
struct FixedDraw {
    std::vector<int> values;
    size_t next = 0;
    std::vector<std::pair<int, int>> ranges;
    int operator()(int lo, int hi)
    {
        // The bounds are recorded rather than applied, so a test can check which range was asked
        // for.
        ranges.emplace_back(lo, hi);
        // Starts again from the front when the values are used up. The list must not be empty, as
        // the remainder would then divide by zero.
        return values[next++ % values.size()];
    }
};

struct NameCase {
    const char *name;
    int style;
};

class StyleOfNameTable : public testing::TestWithParam<NameCase> {};

TEST_P(StyleOfNameTable, ResolvesToTheFirstMatchingStyle)
{
    const NameCase c = GetParam();
    EXPECT_EQ(StyleOfName(QString::fromUtf8(c.name)), c.style) << c.name;
}

// Blanks and tabs around a name are ignored, but upper and lower case count: " Fade " gives 119
// and "fade" gives 0. An unknown name gives 0 just like the deactivated entries. Spelling is
// matched exactly, so "Push and sqeeze up" has to stay as it is, and the apostrophe alone decides
// between 0 and 23 for "Reveal from bottom".
INSTANTIATE_TEST_SUITE_P(Names, StyleOfNameTable, testing::Values(
    NameCase{"Fade", 119},
    NameCase{" Fade ", 119},
    NameCase{"\tFade", 119},
    NameCase{"fade", 0},
    NameCase{"Übergang", 119},
    NameCase{"Überblenden", 119},
    NameCase{"deactivated", 0},
    NameCase{"deaktiviert", 0},
    NameCase{"", 0},
    NameCase{"Expand from right", 1},
    NameCase{"Ausklappen von rechts", 1},
    NameCase{"Expand from bottom", 18},
    NameCase{"Expand in from top", 25},
    NameCase{"Slide out from top", 176},
    NameCase{"Aussliden von oben", 176},
    NameCase{"Reveal from bottom'", 0},
    NameCase{"Reveal from bottom", 23},
    NameCase{"Von der Mitte aus expandieren", 52},
    NameCase{"Zur Mitte hin aufdecken", 54},
    // German names shared by two styles select the lower number.
    NameCase{"Ungleichmässiges Zersplittern von der Mitte", 78},
    NameCase{"Ungleichmässiges Zersplittern zur Mitte", 79},
    NameCase{"Schieben und nach links drücken", 77},
    NameCase{"Push and squeeze left", 132},
    NameCase{"Uneven shred from centre", 108},
    NameCase{"Push and sqeeze up", 136},
    NameCase{"Channel Mix", 172},
    NameCase{"Kanal-Mischung", 172}));

TEST(StyleOfName, RandomDrawsFromOneTo175EveryTime)
{
    for (const char *name : {"Random", "Zufall", "  Zufall "}) {
        FixedDraw draw{{7, 175, 1}, 0, {}};
        std::vector<int> got;
        // Passed by reference so that the calls share one draw and move through its values. A copy
        // for each call would start over and give 7 three times.
        for (int i = 0; i < 3; ++i)
            got.push_back(StyleOfName(QString::fromUtf8(name), std::ref(draw)));
        EXPECT_EQ(got, (std::vector<int>{7, 175, 1})) << name;
        for (auto [lo, hi] : draw.ranges) {
            EXPECT_EQ(lo, 1);
            // The upper bound is 175, so style 176 can be chosen by name but is not drawn at
            // random.
            EXPECT_EQ(hi, 175);
        }
    }
    EXPECT_EQ(StyleOfName(QStringLiteral("random")), 0);
}

TEST(StyleOfName, RealRandomStaysInRangeAndVaries)
{
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int style = StyleOfName(QStringLiteral("Zufall"));
        ASSERT_GE(style, 1);
        ASSERT_LE(style, 175);
        seen.insert(style);
    }
    // An even draw would reach nearly all 175 styles in 2000 tries. Asking for more than 100 shows
    // variety without failing by chance.
    EXPECT_GT(seen.size(), 100u);
}

TEST(TransitionList, HasTheFixedShapeInBothLanguages)
{
    const QStringList english = TransitionList(QStringLiteral("ENGLISH"));
    const QStringList german = TransitionList(QStringLiteral("GERMAN"));
    ASSERT_EQ(english.size(), 178);
    ASSERT_EQ(german.size(), 178);
    // A language without a list of its own gets the English one.
    EXPECT_EQ(TransitionList(QStringLiteral("FRANCE")), english);
    EXPECT_EQ(english.first(), u"deactivated");
    EXPECT_EQ(english.at(1), u"Random");
    EXPECT_EQ(english.at(5), u"Fade");
    EXPECT_EQ(english.at(45), u"Reveal from bottom'");
    EXPECT_EQ(english.at(54), u"Unroll from bottom");
    EXPECT_EQ(english.at(55), u"Expand from bottom");
    EXPECT_EQ(english.at(56), u"Expand in from top");
    EXPECT_EQ(english.at(57), u"Expand from bottom right");
    EXPECT_EQ(english.last(), u"Slide out from top");
    EXPECT_EQ(german.first(), u"deaktiviert");
    EXPECT_EQ(german.at(1), u"Zufall");
    EXPECT_EQ(german.at(5), u"Übergang");
    EXPECT_EQ(german.last(), u"Aussliden von oben");
    // The 178 entries are the two special ones, the apostrophe entry, 173 styles reachable by
    // name, and one repeat for each of these two names: 2 + 1 + 173 + 2 = 178.
    EXPECT_EQ(english.count(QStringLiteral("Expand from bottom")), 2);
    EXPECT_EQ(english.count(QStringLiteral("Expand in from top")), 2);
}

TEST(TransitionList, EntriesResolveAsTheyShould)
{
    const QStringList english = TransitionList(QStringLiteral("ENGLISH"));
    const QStringList german = TransitionList(QStringLiteral("GERMAN"));
    std::set<int> englishStyles;
    // The first two entries are skipped: "deactivated" gives 0, and "Random" would give a
    // different style on each call.
    for (int i = 2; i < english.size(); ++i) {
        const int style = StyleOfName(english.at(i));
        if (i == 45) {
            EXPECT_EQ(style, 0) << "the apostrophe entry matches nothing";
            continue;
        }
        EXPECT_GE(style, 1) << english.at(i).toStdString();
        englishStyles.insert(style);
        // Same position, same style in the other language, except where a
        // German name is shared by two styles.
        const int germanStyle = StyleOfName(german.at(i));
        // The German names of these styles also belong to lower-numbered ones and resolve to
        // those. For example, the name of 108 gives 78 and that of 132 gives 77, so the two
        // languages cannot agree here.
        if (style != 108 && style != 109 && style != 132) {
            // At position 55 the English name is the repeated "Expand from bottom", which resolves
            // to 18. The German entry there has a name of its own and gives 19.
            EXPECT_EQ(germanStyle, i == 55 ? 19 : style) << german.at(i).toStdString();
        }
    }
    // Every style but the bar-only ones 33/34 and "Reveal from bottom" (23),
    // which the list spells with an apostrophe, is reachable by name.
    for (int s = 1; s <= kLastStyle; ++s)
        if (s != 23 && s != 33 && s != 34) {
            EXPECT_TRUE(englishStyles.count(s)) << s;
        }
}

TEST(NameOfStyle, BarNames)
{
    const QString en = QStringLiteral("ENGLISH");
    const QString de = QStringLiteral("GERMAN");
    EXPECT_EQ(NameOfStyle(1, en), u"Expand from right");
    EXPECT_EQ(NameOfStyle(1, de), u"Ausklappen von rechts");
    EXPECT_EQ(NameOfStyle(33, en), u"Expand from bottom");
    // Styles 33 and 34 have German names of their own here, while their English names are shared
    // with 18 and 25.
    EXPECT_EQ(NameOfStyle(33, de), u"Von unten ausdehnen");
    EXPECT_EQ(NameOfStyle(34, en), u"Expand in from top");
    EXPECT_EQ(NameOfStyle(34, de), u"Von oben zusammenschieben");
    EXPECT_EQ(NameOfStyle(176, en), u"Slide out from top");
    EXPECT_EQ(NameOfStyle(176, de), u"Aussliden von oben");
    EXPECT_EQ(NameOfStyle(119, QStringLiteral("ITALIAN")), u"Fade");
    EXPECT_EQ(NameOfStyle(119, de), u"Übergang"); // the list entry, so a bar pick is a list name
    EXPECT_EQ(NameOfStyle(0, de), u"deaktiviert");
    // Numbers past the last style give an empty name, unlike 0, which has the name of the
    // deactivated entry.
    EXPECT_TRUE(NameOfStyle(177, en).isEmpty());
    // A bar name written into a row leads back to a style of the same look.
    for (int s = 1; s <= kLastStyle; ++s) {
        const int back = StyleOfName(NameOfStyle(s, en));
        // The names of 33 and 34 resolve to the first style that bears them, 18 and 25. The loop
        // uses English because German has further shared names, such as that of 108, which would
        // lead back to 78.
        const int expected = s == 33 ? 18 : s == 34 ? 25 : s;
        EXPECT_EQ(back, expected) << s;
    }
}

} // namespace
