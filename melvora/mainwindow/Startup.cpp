/*
 * Turns the command line into a StartupInput and runs the windowed program with it. The context
 * starts up before its branding and language are read for the splash and the main window. The
 * locals of RunMelvora live until the message loop ends, the dialogs longer than the window that
 * becomes their parent.
 */
#include "Startup.h"

#include "fLanguage.h"
#include "fMain.h"
#include "app/AppContext.h"
#include "editor/WorkingCopy.h"
#include "editor/fBildModul.h"
#include "app/QtTranslations.h"
#include "util/QtUserDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSessionManager>
#include <QStandardPaths>

StartupInput StartupInputFromCommandLine(const QStringList &arguments, const char *argv0)
{
    StartupInput in;
    QString started = QString::fromLocal8Bit(argv0);
    // A name without a slash was found through PATH, so it is looked up there again; if that
    // fails, it counts as relative to the current folder.
    if (!started.contains(u'/')) {
        const QString found = QStandardPaths::findExecutable(started);
        if (!found.isEmpty())
            started = found;
    }
    in.programFile = QFileInfo(started).absoluteFilePath();
    in.binaryFolder = QCoreApplication::applicationDirPath();
    in.localeName = QLocale::system().name();
    // Drops the program name, so entry 0 is the first real parameter.
    in.arguments = arguments.mid(1);
    return in;
}

int RunMelvora(QApplication &app, AppContext &ctx, const StartupInput &input)
{
    QtUserDialogs dialogs;
    // An implementation set beforehand stays in use.
    if (!ctx.dialogs)
        ctx.dialogs = &dialogs;

    TLanguageForm splash;
    ctx.startUp(input);
    InstallQtTranslations(ctx.languageWord, &app);
    QApplication::setApplicationDisplayName(ctx.branding.productName);
    splash.setPicture(ctx.branding.picturePath(ctx.branding.splashPicture), ctx.branding.productName, ctx.isGerman());
    splash.show();
    splash.step();

    TMainForm main(ctx);
    dialogs.setParent(&main);
    dialogs.setDefaultTitle(ctx.branding.productName);
    splash.step();

    // Closing the window through the session manager: keep the work.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &main, [&](QSessionManager &) {
        // First the values from the controls, then SessionEnd, which would otherwise run with
        // older settings.
        main.controlsToSettings();
        ctx.SessionEnd();
    });

    splash.hide();
    main.show();
    // A picture file as the parameter (the editor registered for picture
    // types): the picture editor opens on it.
    const QString picture = input.arguments.value(0);
    // Without a parameter the name is empty and isFile answers false.
    if (QFileInfo(picture).isFile() && WorkingCopy::TypeOfName(picture)) {
        main.openEditorWindow();
        main.editorWindow().openPicture(QFileInfo(picture).absoluteFilePath());
    }
    return app.exec();
}
