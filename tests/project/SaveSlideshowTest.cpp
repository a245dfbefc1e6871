// Writing a slideshow, and the round trip through the files.

#include "ProjectFixtures.h"

#include "util/QVT_Programs.h"
#include "util/IniFile.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace projecttest;

namespace {

// Two entries are the same row when everything the grid shows but the
// thumbnail pixels matches.
void expectSameRows(const std::vector<PictureEntry> &a, const std::vector<PictureEntry> &b)
{
    // A fatal assertion leaves this helper, so the loop never reads past the end of the shorter
    // list.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a[i].GFilename, b[i].GFilename);
        // Only the file name can match, because the two slideshows being compared lie in different
        // folders.
        EXPECT_EQ(QFileInfo(a[i].GPath).fileName(), QFileInfo(b[i].GPath).fileName());
        EXPECT_EQ(a[i].GPosition, b[i].GPosition);
        EXPECT_EQ(a[i].GQuality, b[i].GQuality);
        EXPECT_EQ(a[i].GEffect, b[i].GEffect);
        EXPECT_EQ(a[i].GTime, b[i].GTime);
        EXPECT_EQ(a[i].GThumb.size(), b[i].GThumb.size());
        EXPECT_EQ(a[i].GDate, b[i].GDate);
        EXPECT_EQ(a[i].GFileDate, b[i].GFileDate);
        EXPECT_EQ(a[i].GText, b[i].GText);
    }
}

void expectSameShow(const Slideshow &a, const Slideshow &b)
{
    EXPECT_EQ(a.title, b.title);
    EXPECT_EQ(a.time, b.time);
    EXPECT_EQ(a.fontIndex, b.fontIndex);
    EXPECT_EQ(a.fontSize, b.fontSize);
    EXPECT_EQ(a.bold, b.bold);
    EXPECT_EQ(a.settings, b.settings);
    expectSameRows(a.pictures, b.pictures);
}

} // namespace

// Saves a slideshow, builds a second folder by hand with the contents the first should have, loads
// both with separate stores and compares the results. This ties saving and loading to the file
// format itself, which a plain save and load would not do if both went wrong in the same way.
TEST(SaveSlideshow, SavedAndHandWrittenFoldersLoadAlike)
{
    StoreFixture f;
    ASSERT_GE(f.store->AddPicture(f.source("strand.jpg", 1024, 768)), 0);
    ASSERT_GE(f.store->AddPicture(f.source("berg.jpg", 500, 375)), 0);
    f.show.title = "Sommer";
    f.show.time = "6";
    // The caption holds the separator itself. It is written as it stands, giving "strand.jpg|Am
    // Strand|Abend", but loading takes only the field after the file name, so "Am Strand" comes
    // back.
    f.show.pictures[0].GText = "Am Strand|Abend";
    f.show.pictures[0].GEffect = "Blinds";
    // Only the second picture gets a time and only the first an effect. The hand-written
    // Options.ini therefore has to spell out the defaults for the others: Time0=4 and
    // Effect1=Zufall.
    f.show.pictures[1].GTime = "10 sec";
    f.show.fontIndex = 2;
    f.show.fontSize = "18";
    f.show.bold = true;
    f.show.settings.endlessPlay = true;
    f.show.settings.textColor = 255;
    ASSERT_EQ(f.store->SaveSlideshow(false), ProjectStore::SaveResult::Saved);
    EXPECT_FALSE(f.show.modified);
    const QString saved = f.show.folder;
    EXPECT_EQ(saved, f.root + "Diashow_0001");
    EXPECT_EQ(testsupport::readFile(saved + "/Pictures.ini"), "strand.jpg|Am Strand|Abend\r\nberg.jpg|\r\n");

    // The same slideshow written by hand in the documented format.
    const QString hand = f.root + "Diashow_0002";
    QDir().mkpath(hand);
    for (const char *name : {"strand.jpg", "berg.jpg"}) {
        QFile::copy(saved + "/" + name, hand + "/" + name);
        QFile copy(hand + "/" + name);
        ASSERT_TRUE(copy.open(QIODevice::ReadWrite));
        // The rows are compared by file date too, and a copied file may get the current time, so
        // the time of the saved picture is carried over.
        copy.setFileTime(QFileInfo(saved + "/" + name).lastModified(), QFileDevice::FileModificationTime);
    }
    writeLines(hand + "/Diashow.ini", {"[DIASHOW]", "Titel=Sommer", "Time=6"});
    writeLines(hand + "/Pictures.ini", {"strand.jpg|Am Strand", "berg.jpg|"});
    writeLines(hand + "/Options.ini", {"[Slideshow]", "Effect0=Blinds", "Time0=4", "Effect1=Zufall", "Time1=10",
                                       "Font=2", "FontText=Arial", "Bold=1", "FontSize=18", "[Branding]",
                                       "Player=1"});
    // StopDiashowAtEnd is the reverse of endlessPlay: true in the slideshow stands as FALSE in the
    // file.
    writeLines(hand + "/Settings.ini", {"[SETTINGS]", "StopDiashowAtEnd=FALSE", "Fullscreen=TRUE",
                                        "Manuell=TRUE", "PictureTextVisible=FALSE", "FileNameVisible=FALSE",
                                        "BKGColor=0", "TextColor=255", "Effect=1", "TextOffset=0"});

    // Each store fills a slideshow of its own, so nothing left in the fixture's show can hide a
    // value that was not written.
    Slideshow fromSave, fromHand;
    ProjectStore a(fromSave, f.store->context()), b(fromHand, f.store->context());
    ASSERT_TRUE(a.LoadSlideshow(saved));
    ASSERT_TRUE(b.LoadSlideshow(hand));
    expectSameShow(fromSave, fromHand);
    EXPECT_EQ(fromSave.pictures[0].GText, "Am Strand");
    // The pictures were added at 1024 x 768 and 500 x 375, which gives the quality values 100 and
    // 75.
    EXPECT_EQ(fromSave.pictures[0].GQuality, 100);
    EXPECT_EQ(fromSave.pictures[1].GQuality, 75);

    // The root copy holds the [SETTINGS] keys only.
    const IniFile root(f.root + "Settings.ini");
    EXPECT_EQ(root.ReadSections(), QStringList{"SETTINGS"});
    EXPECT_EQ(root.ReadString("SETTINGS", "StopDiashowAtEnd"), "FALSE");
}

TEST(SaveSlideshow, EmptyTitleWritesNothing)
{
    StoreFixture f;
    ASSERT_GE(f.store->AddPicture(f.source("a.jpg")), 0);
    // A title of blanks counts as no title. The save is refused with a message, and the slideshow
    // stays modified, so the change still counts as unsaved.
    f.show.title = "   ";
    EXPECT_EQ(f.store->SaveSlideshow(false), ProjectStore::SaveResult::NoTitle);
    EXPECT_EQ(f.dialogs.texts(), QStringList{"text 10001"});
    EXPECT_FALSE(QFileInfo::exists(f.show.folder + "/Pictures.ini"));
    EXPECT_TRUE(f.show.modified);
}

TEST(SaveSlideshow, WithoutPicturesTheFolderIsDeleted)
{
    StoreFixture f;
    ASSERT_GE(f.store->AddPicture(f.source("a.jpg")), 0);
    f.show.title = "Weg";
    f.store->RemovePicture(0);
    // The path is kept aside because the show belongs to the store's working state, which may
    // change when the folder is deleted.
    const QString folder = f.show.folder;
    // Adding the picture already created the folder with its Diashow.ini, so the save below has
    // something to delete.
    ASSERT_TRUE(QFileInfo::exists(folder + "/Diashow.ini"));
    EXPECT_EQ(f.store->SaveSlideshow(false), ProjectStore::SaveResult::Deleted);
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(QFileInfo::exists(f.root));
}

TEST(SaveSlideshow, AFailedWriteKeepsTheSlideshowModified)
{
    StoreFixture f;
    ASSERT_GE(f.store->AddPicture(f.source("a.jpg")), 0);
    f.show.title = "T";
    f.show.pictures[0].GText = "neu";
    // Something in the way of Options.ini: it cannot be replaced.
    QDir().mkpath(f.show.folder + "/Options.ini/x");
    // A folder that is not empty cannot be replaced by a file, even by a user whom file
    // permissions would not stop. The save reports the failure, names the file in the log and
    // leaves the slideshow modified.
    EXPECT_EQ(f.store->SaveSlideshow(false), ProjectStore::SaveResult::WriteFailed);
    EXPECT_TRUE(f.show.modified);
    EXPECT_TRUE(f.logText().contains("Options.ini"));
    // Pictures.ini is written all the same.
    EXPECT_EQ(testsupport::readFile(f.show.folder + "/Pictures.ini"), "a.jpg|neu\r\n");
}

TEST(SaveSlideshow, CaptionLineBreaksStayOnOneLine)
{
    StoreFixture f;
    ASSERT_GE(f.store->AddPicture(f.source("a.jpg")), 0);
    ASSERT_GE(f.store->AddPicture(f.source("b.jpg")), 0);
    f.show.title = "T";
    // Pictures.ini holds one picture per line, so a line break in a caption would start a false
    // row. The CR LF pair becomes a single blank, not two.
    f.show.pictures[0].GText = "zwei\r\nZeilen";
    ASSERT_TRUE(f.store->SavePictureList());
    EXPECT_EQ(testsupport::readFile(f.show.folder + "/Pictures.ini"), "a.jpg|zwei Zeilen\r\nb.jpg|\r\n");
}

// Goes through three saves in a fixed order: without the player, with the player missing, and with
// a script in its place. The folder made by hand takes number 1, so the picture added afterwards
// goes to Diashow_0002.
TEST(SaveSlideshow, StartsThePlayerWithTheListIndex)
{
    StoreFixture f;
    f.makeProject("Diashow_0001", "Erste", {}, {});
    ASSERT_GE(f.store->AddPicture(f.source("a.jpg")), 0);
    f.show.title = "Zweite";

    const QString player = f.root + "Diashow-Player";
    StoreContext c = f.store->context();
    // Stays at -1 until the callback runs, which shows that a save without playing never calls it.
    int index = -1;
    c.runPlayer = [&](int i) {
        index = i;
        // The real launcher is used, so its error message, working folder and argument are tested
        // along with the store.
        return RunAndWait(f.root, player, QString::number(i), f.dialogs);
    };
    ProjectStore withPlayer(f.show, c);

    // Saving alone starts nothing.
    ASSERT_EQ(withPlayer.SaveSlideshow(false), ProjectStore::SaveResult::Saved);
    EXPECT_EQ(index, -1);

    // The player is missing: the user is told.
    ASSERT_EQ(withPlayer.SaveSlideshow(true), ProjectStore::SaveResult::Saved);
    EXPECT_EQ(f.dialogs.lastText(), "Error starting " + player);
    const QStringList entries = withPlayer.ListProjects();
    // The player gets the position counted from 1. An entry missing from the list would give -1 +
    // 1 = 0, which the next assertion rejects.
    EXPECT_EQ(index, int(entries.indexOf("Diashow_0002 Zweite")) + 1);
    ASSERT_GT(index, 0);

    // A stand-in player notes its working folder and arguments.
    const QString note = f.temp.file("player.txt");
    // The script writes "folder|arguments" to a note outside the root, so the note does not add a
    // file to the slideshow root.
    testsupport::writeFile(player, ("#!/bin/sh\necho \"$(pwd)|$*\" > '" + note + "'\n").toUtf8());
    // The file needs the execute permission, or starting it would fail as before.
    QFile::setPermissions(player, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The message about the missing player must go, or the check for no messages would find it.
    f.dialogs.clear();
    ASSERT_EQ(withPlayer.SaveSlideshow(true), ProjectStore::SaveResult::Saved);
    EXPECT_TRUE(f.dialogs.texts().isEmpty());
    // The shell may print the folder with symbolic links resolved, so the expected path is
    // resolved as well.
    EXPECT_EQ(testsupport::readFile(note).trimmed(),
              (QDir(f.root).canonicalPath() + "|" + QString::number(index)).toUtf8());
}
