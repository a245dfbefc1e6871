// melvora-make list and show, run as a user would.

#include "ProjectFixtures.h"

#include <gtest/gtest.h>

using namespace projecttest;

// The next number follows the highest one found, 3, whatever its prefix, and the language only
// picks the prefix of the new folder. The language name is accepted in either case.
TEST(StoreCommands, ListPrintsEntriesThenTheNextFolder)
{
    StoreFixture f;
    f.makeProject("Diashow_0003", "Urlaub", {}, {});
    QByteArray out;
    ASSERT_EQ(testsupport::runProgram(testsupport::binDir() + "/melvora-make",
                                      {"list", "--root", f.root, "--language", "GERMAN"}, &out), 0);
    EXPECT_EQ(out, "Diashow_0003 Urlaub\nDiashow_0004\n");
    ASSERT_EQ(testsupport::runProgram(testsupport::binDir() + "/melvora-make",
                                      {"list", "--root", f.root, "--language", "english"}, &out), 0);
    EXPECT_EQ(out, "Diashow_0003 Urlaub\nSlideshow_0004\n");
}

TEST(StoreCommands, ShowPrintsTheRowsAsTheyLoad)
{
    StoreFixture f;
    // weg.jpg is listed but not created, so its row is dropped at loading.
    const QString folder = f.makeProject("Diashow_0001", "Ferien", {"a.jpg", "hallo welt.jpg"},
                                         {"a.jpg|Erstes", "weg.jpg|", "hallo welt.jpg|Tag|Nacht"});
    // Options are numbered by the line in Pictures.ini, counted from 0. Effect2 and Time2 belong
    // to "hallo welt.jpg", although it is only the second row left after the missing picture is
    // dropped.
    writeLines(folder + "/Options.ini", {"[Slideshow]", "Effect2=Blinds", "Time2=7"});
    QByteArray out;
    ASSERT_EQ(testsupport::runProgram(testsupport::binDir() + "/melvora-make", {"show", folder}, &out), 0);
    const QStringList lines = QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts);
    // One line with title and time, then the two rows whose pictures exist.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "Ferien\t5");
    const QStringList row = lines[2].split(u'\t');
    ASSERT_EQ(row.size(), 8);
    EXPECT_EQ(row[0], "Hallo Welt");
    EXPECT_EQ(row[1], "hallo welt.jpg");
    EXPECT_EQ(row[2], "Blinds");
    EXPECT_EQ(row[3], "7 sec");
    EXPECT_EQ(row[4], row[5]);  // no EXIF: the picture date is the file date
    EXPECT_EQ(row[6], "50");
    EXPECT_EQ(row[7], "Tag");

    // The exit code tells a folder that cannot be shown (1) from a call without the needed
    // argument (2).
    EXPECT_EQ(testsupport::runProgram(testsupport::binDir() + "/melvora-make", {"show", f.root + "none"}, &out), 1);
    EXPECT_EQ(testsupport::runProgram(testsupport::binDir() + "/melvora-make", {"show"}, &out), 2);
}
