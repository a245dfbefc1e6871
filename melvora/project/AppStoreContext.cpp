#include "AppStoreContext.h"

#include "app/AppContext.h"
#include "app/InstallTemplates.h"
#include "app/PlayerInterface.h"
#include "Slideshow.h"

#include <QDir>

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
    c.playerFile = PlayerName(app.languageWord, app.melvoraEdition);
    c.installTemplates = [&app] {
        InstallTemplates(app.folders, app.languageWord, app.melvoraEdition, app.desktopFolder);
    };
    c.afterLoad = [&app](const Slideshow &show) {
        // Rotation undo pictures belong to the slideshow that was open before.
        QDir work(app.folders.workFolder);
        for (const QString &name : work.entryList({QStringLiteral("UNDO_*.jpg")}, QDir::Files))
            work.remove(name);
        app.settings.defaultTime = show.time;
        app.SaveProgramSettings();
    };
    return c;
}
