// Reading project folders: real folders written the way the program and
// the player expect them.

#include "ProjectFixtures.h"

#include "project/ProjectFiles.h"
#include "project/Thumbnail.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace projecttest;

TEST(LoadSlideshow, MissingPictureKeepsTheKeysOfItsLine)
{
    StoreFixture f;
    const QString folder = f.makeProject("Diashow_0002", " Urlaub am Meer ", {"a.jpg", "c_d.jpg"},
                                         {"a.jpg|Erster", "b.jpg|Fehlt", "c_d.jpg|Dritter"});
    writeLines(folder + "/Options.ini", {"[Slideshow]", "Effect0=Blinds", "Time0=6", "Effect1=Spiral",
                                         "Time1=7", "Effect2=Dissolve", "Time2=8", "Font=3", "Bold=1",
                                         "FontSize=20"});
    // Both flags are set beforehand, so the checks below show that loading clears them.
    f.show.modified = f.show.discard = true;
    int lastProgress = -1, lines = 0;
    // The callback gets the zero-based line and the number of lines. For three lines the last call
    // brings 2 and 3, so the skipped line counts as progress too.
    ASSERT_TRUE(f.store->LoadSlideshow(folder, [&](int i, int n) { lastProgress = i; lines = n; }));

    EXPECT_EQ(f.show.title, "Urlaub am Meer");
    EXPECT_EQ(f.show.time, "5");
    EXPECT_EQ(f.show.folder, QDir::cleanPath(folder));
    EXPECT_FALSE(f.show.modified);
    EXPECT_FALSE(f.show.discard);
    EXPECT_EQ(lastProgress, 2);
    EXPECT_EQ(lines, 3);
    EXPECT_EQ(f.show.fontIndex, 3);
    EXPECT_TRUE(f.show.bold);
    EXPECT_EQ(f.show.fontSize, "20");

    ASSERT_EQ(f.show.pictures.size(), 2u);
    const PictureEntry &first = f.show.pictures[0];
    EXPECT_EQ(first.GFilename, "a");  // one letter stays as it is
    EXPECT_EQ(first.GEffect, "Blinds");
    EXPECT_EQ(first.GTime, "6 sec");
    EXPECT_EQ(first.GText, "Erster");
    EXPECT_EQ(first.GQuality, 50);  // 320 + 240
    EXPECT_EQ(first.GThumb.height(), 70);
    const PictureEntry &second = f.show.pictures[1];
    // The display name drops the suffix and gets a capital first letter. The underscore does not
    // start a new word, so the d stays small.
    EXPECT_EQ(second.GFilename, "C_d");
    EXPECT_EQ(second.GPath, QDir::cleanPath(folder) + "/c_d.jpg");
    EXPECT_EQ(second.GEffect, "Dissolve");
    EXPECT_EQ(second.GTime, "8 sec");
    EXPECT_EQ(second.GText, "Dritter");
    // GPosition is one-based and counts rows, so the picture from the third line has position 2.
    EXPECT_EQ(second.GPosition, 2);
    // The thumbnails were made on the way.
    EXPECT_TRUE(QFileInfo::exists(folder + "/_THUMB_c_d.jpg"));
}

TEST(LoadSlideshow, WithoutOptionsEveryPictureGetsRandomAndFourSeconds)
{
    for (bool german : {true, false}) {
        StoreFixture f(german);
        const QString folder = f.makeProject("P_0001", "T", {"a.jpg"}, {"a.jpg|"});
        ASSERT_TRUE(f.store->LoadSlideshow(folder));
        ASSERT_EQ(f.show.pictures.size(), 1u);
        EXPECT_EQ(f.show.pictures[0].GEffect, german ? "Zufall" : "Random");
        EXPECT_EQ(f.show.pictures[0].GTime, "4 sec");
        EXPECT_EQ(f.show.fontIndex, -1);
        EXPECT_EQ(f.show.fontSize, "14");
        EXPECT_EQ(f.show.settings, ShowSettings{});
    }
}

// The title "specialdummy" marks a template. Loading it empties the title and points the show at a
// new folder, while the rows are kept. The new number is one above the highest in use: with 0001
// and 0007 present it is 0008, and the gap at 0002 is not filled.
TEST(LoadSlideshow, SpecialDummyTitleMovesToTheNextFreeFolder)
{
    StoreFixture f;
    QDir(f.root).mkpath("Diashow_0007");
    const QString folder = f.makeProject("Diashow_0001", "specialdummy", {"a.jpg"}, {"a.jpg|Hallo"});
    ASSERT_TRUE(f.store->LoadSlideshow(folder));
    EXPECT_EQ(f.show.title, "");
    EXPECT_EQ(f.show.folder, f.root + "Diashow_0008");
    ASSERT_EQ(f.show.pictures.size(), 1u);

    // Saved under a title, the new folder is complete and the template untouched.
    f.show.title = "Mein Sommer";
    ASSERT_EQ(f.store->SaveSlideshow(false), ProjectStore::SaveResult::Saved);
    EXPECT_TRUE(QFileInfo::exists(f.root + "Diashow_0008/a.jpg"));
    EXPECT_TRUE(QFileInfo::exists(f.root + "Diashow_0008/_THUMB_a.jpg"));
    EXPECT_EQ(f.show.pictures[0].GPath, f.root + "Diashow_0008/a.jpg");
    // Compared byte for byte, line ends included, so even a rewrite of the template with the same
    // values in another layout would show.
    EXPECT_EQ(testsupport::readFile(folder + "/Diashow.ini"), "[DIASHOW]\r\nTitel=specialdummy\r\nTime=5\r\n");

    // A second store fills an empty Slideshow from the disk, which proves that title and caption
    // were written and are not just left in memory.
    Slideshow again;
    ProjectStore reader(again, f.store->context());
    ASSERT_TRUE(reader.LoadSlideshow(f.root + "Diashow_0008"));
    EXPECT_EQ(again.title, "Mein Sommer");
    ASSERT_EQ(again.pictures.size(), 1u);
    EXPECT_EQ(again.pictures[0].GText, "Hallo");
}

// Three ways out of the folder are tried: a parent path with slashes, a full path and a parent
// path with backslashes. The picture outside exists and would decode, so its absence from the list
// comes from the name and not from a missing file.
TEST(LoadSlideshow, NamesReachingOutsideTheFolderAreNeverUsed)
{
    StoreFixture f;
    makeJpeg(f.root + "outside.jpg", 320, 240);
    const QString folder = f.makeProject("Diashow_0001", "T", {"a.jpg"},
                                         {"../outside.jpg|x", f.root + "outside.jpg|y", "..\\outside.jpg|z",
                                          "a.jpg|ok"});
    ASSERT_TRUE(f.store->LoadSlideshow(folder));
    ASSERT_EQ(f.show.pictures.size(), 1u);
    EXPECT_EQ(f.show.pictures[0].GText, "ok");
    // Making a thumbnail would write beside the picture, so a refused name must be dropped before
    // that step.
    EXPECT_FALSE(QFileInfo::exists(f.root + "_THUMB_outside.jpg"));
    EXPECT_TRUE(f.logText().contains("../outside.jpg"));

    // Removing the row never touches a file outside the folder either.
    f.show.pictures[0].GPath = f.root + "outside.jpg";
    // The row now points at a file outside the project folder. The row may go, but the file has to
    // stay.
    f.store->RemovePicture(0);
    EXPECT_TRUE(QFileInfo::exists(f.root + "outside.jpg"));
}

// An existing thumbnail is not made anew, even when it cannot be decoded. The row is still loaded
// with a null GThumb, and the log names the file.
TEST(LoadSlideshow, DamagedThumbnailIsLoggedAndLeftEmpty)
{
    StoreFixture f;
    const QString folder = f.makeProject("Diashow_0001", "T", {"a.jpg"}, {"a.jpg|"});
    // The bytes begin like a JPEG, so a check of the first bytes alone would accept the file and
    // the failure comes from decoding.
    testsupport::writeFile(folder + "/_THUMB_a.jpg", "\xFF\xD8\xFF\xE0 not really a jpeg");
    ASSERT_TRUE(f.store->LoadSlideshow(folder));
    ASSERT_EQ(f.show.pictures.size(), 1u);
    EXPECT_TRUE(f.show.pictures[0].GThumb.isNull());
    EXPECT_TRUE(f.logText().contains("LoadFileException(MainForm.JpegToBmp): " + folder + "/_THUMB_a.jpg"));
}

// Loading also tidies the folder: a thumbnail in the old .bmp form and one whose picture is gone
// are deleted. A picture whose own name begins with underscores must keep its thumbnail. For
// __b.jpg that is _THUMB___b.jpg, one underscore from the prefix and two from the name.
TEST(LoadSlideshow, LeftoversAndOrphanThumbnailsAreRemoved)
{
    StoreFixture f;
    const QString folder = f.makeProject("Diashow_0001", "T", {"a.jpg", "__b.jpg"}, {"a.jpg|", "__b.jpg|"});
    testsupport::writeFile(folder + "/_THUMB_a.bmp", "BM");
    makeJpeg(folder + "/_THUMB_gone.jpg", 93, 70);
    ASSERT_TRUE(f.store->LoadSlideshow(folder));
    EXPECT_FALSE(QFileInfo::exists(folder + "/_THUMB_a.bmp"));
    EXPECT_FALSE(QFileInfo::exists(folder + "/_THUMB_gone.jpg"));
    EXPECT_TRUE(QFileInfo::exists(folder + "/_THUMB_a.jpg"));
    EXPECT_TRUE(QFileInfo::exists(folder + "/_THUMB___b.jpg"));
}

TEST(LoadSlideshow, DamagedFilesNeverCrash)
{
    StoreFixture f;
    const QString folder = f.makeProject("Diashow_0001", "T", {"a.jpg"}, {});
    QByteArray junk;
    // 37 is odd, so the products run through all 256 byte values before repeating, and 4096 bytes
    // hold 16 such rounds. Zero bytes, line ends, bars and brackets are therefore among them.
    for (int i = 0; i < 4096; ++i)
        junk += char((i * 37) % 256);
    for (const char *name : {"Pictures.ini", "Options.ini", "Settings.ini", "Audio.ini"})
        testsupport::writeFile(folder + "/" + name, junk);
    // Replaces the pure junk written by the loop. The line break ends the last junk line, so the
    // good line after it stands alone and must be the one row that loads.
    testsupport::writeFile(folder + "/Pictures.ini", junk + "\r\na.jpg|text");
    testsupport::writeFile(folder + "/Diashow.ini", "[DIASHOW]\r\nTitel=Halb");  // truncated
    ASSERT_TRUE(f.store->LoadSlideshow(folder));
    EXPECT_EQ(f.show.title, "Halb");
    // Diashow.ini exists but has no Time key, which gives an empty time. The default of "4"
    // applies when the file itself is missing, as the next test shows.
    EXPECT_EQ(f.show.time, "");
    ASSERT_EQ(f.show.pictures.size(), 1u);
    EXPECT_EQ(f.show.pictures[0].GText, "text");
}

// Without Diashow.ini the load returns false, yet it has already emptied the title, set the time
// to "4" and cleared the modified flag. The two old rows stay, so a caller must not take false to
// mean that the show is unchanged.
TEST(LoadSlideshow, WithoutDiashowIniOnlyTitleAndTimeReset)
{
    StoreFixture f;
    f.show.title = "Alt";
    f.show.time = "9";
    f.show.pictures.resize(2);
    f.show.modified = true;
    QDir(f.root).mkpath("Leer");
    EXPECT_FALSE(f.store->LoadSlideshow(f.root + "Leer"));
    EXPECT_EQ(f.show.title, "");
    EXPECT_EQ(f.show.time, "4");
    EXPECT_EQ(f.show.pictures.size(), 2u);
    EXPECT_FALSE(f.show.modified);
}

// A project without pictures still loads. Of the three audio lines one remains: gone.mp3 has no
// file and the last line names a parent folder. The entry holds the full path, not the bare name
// from the file.
TEST(LoadSlideshow, AudioListHoldsTheNamedFilesThatExist)
{
    StoreFixture f;
    const QString folder = f.makeProject("Diashow_0001", "T", {}, {});
    testsupport::writeFile(folder + "/song.mp3", "x");
    writeLines(folder + "/Audio.ini", {"song.mp3", "gone.mp3", "../song.mp3"});
    ASSERT_TRUE(f.store->LoadSlideshow(folder));
    ASSERT_EQ(f.show.audio.size(), 1u);
    EXPECT_EQ(f.show.audio[0].path, QDir::cleanPath(folder) + "/song.mp3");
}
