#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What the player was asked to do. The main program passes one parameter:
// the slideshow's position in the selection list counted from 1, or "0" for
// the player's own list. "/s" or "-s" plays every slideshow of the folder
// as a screen saver.
//
// The desktop's screensaver starts the player under the screensaver's name
// ("Lumetra Bildschirmschoner" ...): then it plays the slideshows of the
// screensaver folder in the documents folder. It draws into the window the
// screensaver hands it (XSCREENSAVER_WINDOW, or "-window-id ID"), or with
// "-root" alone into the screen's root window; without any of them it runs
// full screen and ends on the first key or mouse movement.
struct PlayerCommand {
    enum class Mode { Menu, One, Screensaver };
    Mode mode = Mode::Menu;
    int index = 0;            // for One: 1-based position in the list
    QString slideshowRoot;    // the working folder unless "--root" names one
    unsigned long window = 0; // screensaver: the window to draw into, 0 for none
    bool rootWindow = false;  // screensaver: "-root" and no window given
};

// How the process was started, besides its arguments.
struct PlayerStart {
    QString programName;         // file name of the program as started
    QString documentsFolder;     // the user's documents folder
    QString xscreensaverWindow;  // the XSCREENSAVER_WINDOW variable
};

PlayerCommand ParsePlayerCommand(const QStringList &arguments, const QString &workingFolder,
                                 const PlayerStart &start = {});

// The language of a screensaver program name: true for the German names,
// false for the others; empty when the name is not a screensaver's.
std::optional<bool> ScreensaverNameIsGerman(const QString &programName);

// The project folders of the root in list order (the selection list's
// order), as full paths.
QStringList PlayerSlideshowFolders(const QString &slideshowRoot);
