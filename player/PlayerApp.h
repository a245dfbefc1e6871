#pragma once

#include "core/PlayerCommandLine.h"

// Runs the player as asked: one slideshow, the list of all slideshows, or
// every slideshow as a screen saver. Answers the process exit code.
int RunPlayerCommand(const PlayerCommand &command);
