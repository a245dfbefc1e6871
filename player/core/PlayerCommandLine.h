#pragma once

#include <QString>
#include <QStringList>

// What the player was asked to do. The main program passes one parameter:
// the slideshow's position in the selection list counted from 1, or "0" for
// the player's own list. "/s" or "-s" plays every slideshow of the folder
// as a screen saver.
struct PlayerCommand {
    enum class Mode { Menu, One, Screensaver };
    Mode mode = Mode::Menu;
    int index = 0;            // for One: 1-based position in the list
    QString slideshowRoot;    // the working folder unless "--root" names one
};

PlayerCommand ParsePlayerCommand(const QStringList &arguments, const QString &workingFolder);

// The project folders of the root in list order (the selection list's
// order), as full paths.
QStringList PlayerSlideshowFolders(const QString &slideshowRoot);
