/*
 * Sets up the process and the Qt application, collects the start conditions from the system and
 * environment, and returns what running the parsed command line gives as the exit code.
 */
#include "PlayerApp.h"
#include "app/FolderSetup.h"
#include "app/ProcessSetup.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

int main(int argc, char *argv[])
{
    SetupProcess(ProcessKind::Gui);
    QApplication app(argc, argv);
    // Under the screensaver's name the program is the desktop's screensaver.
    PlayerStart start;
    start.programName = QFileInfo(app.arguments().value(0)).fileName();
    start.documentsFolder = SystemLocations::fromSystem().documents;
    start.xscreensaverWindow = qEnvironmentVariable("XSCREENSAVER_WINDOW");
    return RunPlayerCommand(ParsePlayerCommand(app.arguments().mid(1), QDir::currentPath(), start));
}
