#include "AppStoreContext.h"

#include "app/AppContext.h"
#include "app/InstallTemplates.h"
#include "app/PlayerInterface.h"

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
    return c;
}
