#include "PlayerApp.h"

#include <QApplication>
#include <QDir>

int main(int argc, char *argv[])
{
    // The media backend is chosen when the application object is made.
    qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    QApplication app(argc, argv);
    return RunPlayerCommand(ParsePlayerCommand(app.arguments().mid(1), QDir::currentPath()));
}
