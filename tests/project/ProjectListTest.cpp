// Folder numbering and the selection list of the slideshow root.

#include "ProjectFixtures.h"

#include "project/ProjectList.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace projecttest;

struct NumberingCase {
    std::vector<const char *> folders;
    int next;
};

void PrintTo(const NumberingCase &c, std::ostream *os)
{
    *os << c.folders.size() << " folders, next " << c.next;
}


// Each case gets a fresh temporary folder, so the numbers of one case cannot influence the next.
class Numbering : public testing::TestWithParam<NumberingCase> {};

TEST_P(Numbering, LargestNumberPlusOne)
{
    testsupport::TempFolder t;
    for (const char *f : GetParam().folders)
        ASSERT_TRUE(QDir(t.path()).mkpath(QString::fromUtf8(f)));
    // Files never count, whatever their names.
    t.write("Diashow_0099", "x");
    EXPECT_EQ(ProjectList::nextNumber(t.path()), GetParam().next);
}

// The prefix does not matter for the number: in the second case 3 and 10 are found under different
// prefixes, the larger one is 10 and the result is 11. Names without a number after the separator
// count for nothing, and if no name counts the result is 1.
INSTANTIATE_TEST_SUITE_P(Cases, Numbering, testing::Values(
    NumberingCase{{}, 1},
    NumberingCase{{"Diashow_0003", "Slideshow_0010", "DVD-Diashow", "del", "foto_x"}, 11},
    NumberingCase{{"Diashow_0001", "Diashow_0005"}, 6},           // gaps are not reused
    NumberingCase{{"Diashow__0007", "_Slideshow_0002"}, 8},      // runs of "_" are one separator
    NumberingCase{{"Diashow_12345"}, 12346},
    NumberingCase{{"Diashow", "Diashow_abc", "CDROM-Diashow"}, 1}));

TEST(FolderName, PadsToFourDigits)
{
    EXPECT_EQ(ProjectList::folderName("Diashow_", 1), "Diashow_0001");
    EXPECT_EQ(ProjectList::folderName("Slideshow_", 12), "Slideshow_0012");
    // Four digits are the least width, not a limit: 10000 keeps all its five digits.
    EXPECT_EQ(ProjectList::folderName("Diashow_", 10000), "Diashow_10000");
}

TEST(ListProjects, ListsFoldersWithDiashowIniExceptOutputAndRecycling)
{
    StoreFixture f;
    f.makeProject("Diashow_0001", "Urlaub", {}, {});
    f.makeProject("Slideshow_0004", "", {}, {});
    f.makeProject("Modell_0001", "Laufsteg", {}, {});      // "DEL" inside the name
    f.makeProject("CDROM-Diashow", "Paket", {}, {});
    f.makeProject("del", "Papierkorb", {}, {});
    QDir(f.root).mkpath("Diashow_0002");                 // no Diashow.ini

    QStringList entries = f.store->ListProjects();
    // Sorted so that the comparisons below do not depend on the order in which the folders are
    // listed.
    entries.sort();
    // An entry is the folder name, a blank and the title, so an empty title leaves the blank at
    // the end.
    EXPECT_EQ(entries, (QStringList{"Diashow_0001 Urlaub", "Slideshow_0004 "}));
    // The title may hold blanks of its own; the folder name ends at the first one.
    EXPECT_EQ(ProjectList::folderOfEntry("Diashow_0001 Urlaub am Meer"), "Diashow_0001");
    // Positions count from 1, which leaves 0 free for "not in the list".
    EXPECT_EQ(ProjectList::indexOf(entries, "Slideshow_0004"), 2);
    EXPECT_EQ(ProjectList::indexOf(entries, "Diashow_0002"), 0);
}

TEST(NewProjectFolder, NamesByLanguageAndRemembersTheNumber)
{
    StoreFixture german(true);
    QDir(german.root).mkpath("Slideshow_0010");
    // The highest number in the root is 10, under the other language's prefix, so the next folder
    // is 11 with the German prefix. The call settles the name and the number only; the folder is
    // not created yet.
    EXPECT_EQ(german.store->NewProjectFolder(), german.root + "Diashow_0011");
    EXPECT_EQ(german.show.number, 11);
    EXPECT_FALSE(QFileInfo::exists(german.root + "Diashow_0011"));

    StoreFixture english(false);
    QDir(english.root).mkpath("Diashow_0003");
    EXPECT_EQ(english.store->NewProjectFolder(), english.root + "Slideshow_0004");
}
