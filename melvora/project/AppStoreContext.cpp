/*
 * Connects the slideshow store and the audio list to the running program by filling their context
 * structs from AppContext.
 */
#include "AppStoreContext.h"

#include "app/AppContext.h"
#include "AudioList.h"
#include "Slideshow.h"

#include <QDir>

void DeleteRotationUndoPictures(const AppContext &app)
{
    // The names are collected before the first deletion and are relative to the folder, which is
    // how QDir::remove resolves them.
    QDir work(app.folders.workFolder);
    for (const QString &name : work.entryList({QStringLiteral("UNDO_*.jpg")}, QDir::Files))
        work.remove(name);
}

AudioListContext MakeAudioListContext(AppContext &app)
{
    AudioListContext c;
    c.dialogs = app.dialogs;
    c.translate = [&app](int number) { return app.Translate(number); };
    c.languageWord = app.languageWord;
    c.melvoraEdition = app.melvoraEdition;
    return c;
}

StoreContext MakeStoreContext(AppContext &app)
{
    StoreContext c;
    c.slideshowRoot = app.folders.slideshowRoot;
    c.tempFolder = app.folders.tempFolder;
    c.german = app.isGerman();
    c.productName = app.branding.productName;
    c.dialogs = app.dialogs;
    c.errorLog = &app.errorLog;
    c.translate = [&app](int number) { return app.Translate(number); };
    c.runPlayer = [&app](int index) { return app.RunSlideshowPlayer(index); };
    // Loading a slideshow also makes its time the program's default, and saves that at once.
    c.afterLoad = [&app](const Slideshow &show) {
        DeleteRotationUndoPictures(app);
        app.settings.defaultTime = show.time;
        app.SaveProgramSettings();
    };
    // The audio context is built anew for each load, so it uses the language set at that moment.
    c.loadAudioList = [&app](Slideshow &show) { AudioList::LoadAudioList(show, MakeAudioListContext(app)); };
    return c;
}
