#pragma once

#include <QString>

class UserDialogs;

// Starting the slideshow player on one slideshow: from the slideshow root as
// working folder, with one parameter, the decimal position of the slideshow
// in the selection list (1 for the first entry), or 0 for the player's own
// menu. The player runs on its own; nothing waits for it.
namespace PlayerLaunch {

// True when the player was started. When it cannot be started the user is
// told "Error starting " + the player's file name.
bool start(const QString &slideshowRoot, const QString &playerFile, int index, UserDialogs *dialogs);

// Starts the player on the slideshow in projectFolder (its index found by
// ListProjects of the root).
bool startOn(const QString &slideshowRoot, const QString &playerFile, const QString &projectFolder,
             UserDialogs *dialogs);

} // namespace PlayerLaunch
