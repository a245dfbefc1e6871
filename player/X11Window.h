#pragma once

#include <QSize>

#include <optional>

// The few X window facts the player needs when the desktop's screensaver
// hands it a window; all of them answer nothing when the program does not
// run on X.
namespace X11Window {

// The root window of the default screen; 0 when there is none.
unsigned long rootWindow();

// The size of a window of the display, or nothing when there is no such
// window.
std::optional<QSize> windowSize(unsigned long window);

} // namespace X11Window
