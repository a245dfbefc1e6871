// The store inside the running program: the shipped example slideshow after
// a first start, loaded, extended, saved and handed to the player.

#include "AppFixture.h"
#include "ProjectFixtures.h"

#include "app/AppContext.h"
#include "project/AppStoreContext.h"
#include "project/PicturesIni.h"
#include "util/IniFile.h"

#include <gtest/gtest.h>

TEST(ExampleSlideshow, LoadsSavesAndStartsThePlayerThroughTheProgram)
{
    FreshAccount account;
    AppContext app;
    ScriptedDialogs dialogs;
    app.dialogs = &dialogs;
    account.start(app, "Melvora", "de_DE");
    QStringList started;
    // Nothing is really launched. Program, arguments and working folder go flat into one list, so
    // a start with one argument leaves three entries.
    app.runProgram = [&](const QString &program, const QStringList &arguments, const QString &folder) {
        started << program << arguments << folder;
        return true;
    };

    Slideshow show;
    ProjectStore store(show, MakeStoreContext(app));
    const QString example = app.folders.slideshowRoot + "Diashow_0001";
    ASSERT_TRUE(store.LoadSlideshow(example));
    EXPECT_EQ(show.title, "Beispiel Diashow: Wasser, Wald und Himmel");
    const auto lines = PicturesIni::read(example + "/Pictures.ini");
    // Equal counts mean that no line of Pictures.ini was dropped while loading.
    ASSERT_EQ(show.pictures.size(), lines.size());
    for (const PictureEntry &p : show.pictures) {
        EXPECT_EQ(p.GThumb.height(), 70) << p.GPath.toStdString();
        EXPECT_FALSE(p.GDate.isEmpty());
    }
    EXPECT_EQ(show.pictures[4].GText, QString::fromUtf8("Abendrot über dem See"));
    EXPECT_FALSE(show.audio.empty());
    // The show time became the program's default time.
    EXPECT_EQ(IniFile(app.generatorIni()).ReadString("SETTINGS", "DefaultTime"), show.time);

    projecttest::makeJpeg(account.home.file("Bilder/neu.jpg"), 800, 600);
    // AddPicture returns the zero-based row of the new picture, so appending to n rows gives n.
    ASSERT_EQ(store.AddPicture(account.home.file("Bilder/neu.jpg")), int(lines.size()));
    ASSERT_EQ(store.SaveSlideshow(true), ProjectStore::SaveResult::Saved);
    EXPECT_EQ(PicturesIni::read(example + "/Pictures.ini").back().fileName, "neu.jpg");
    // The player is given a one-based number. An entry missing from the list would make indexOf
    // return -1 and the number 0, which no project has.
    const int index = int(store.ListProjects().indexOf("Diashow_0001 " + show.title)) + 1;
    EXPECT_EQ(started, (QStringList{app.folders.slideshowRoot + "Melvora-Player", QString::number(index),
                                    app.folders.slideshowRoot}));
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join("; ").toStdString();
}
