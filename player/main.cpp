#include "PlayerApp.h"
#include "app/ProcessSetup.h"

#include <QApplication>
#include <QDir>

int main(int argc, char *argv[])
{
    SetupProcess(ProcessKind::Gui);
    QApplication app(argc, argv);
    return RunPlayerCommand(ParsePlayerCommand(app.arguments().mid(1), QDir::currentPath()));
}
