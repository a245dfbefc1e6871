#pragma once

#include <QRect>
#include <QString>

#include <memory>

class QSettings;
class QWidget;
class UserDialogs;

// The window-position store: per program, window and screen resolution the
// normal (not maximised) rectangle and the window state, kept in
// ~/.config/QUVATEK/WindowPos.ini under
// "WindowPos/<program>/<window>/<width>X<height>" with the integer values
// Top, Left, Right, Bottom (right and bottom exclusive) and FormState
// (0 normal, 1 minimised, 2 maximised).
//
// A position saved at one resolution is used only while that resolution
// is active. Only top-level windows take part; the window's objectName
// (class name when empty) names it. Errors of the store are shown through
// dialogs and leave the window as it is.

// Puts the window where it was saved for the current resolution, unless it
// was minimised, and then keeps it on the screen.
void RestoreWindowPlacement(QWidget &window, UserDialogs &dialogs);
void SaveWindowPlacement(const QWidget &window, UserDialogs &dialogs);

// "WindowPos/<program>/<window>"; the program is the name of the program
// file without extension.
QString WindowPlacementKey(const QWidget &window);
std::unique_ptr<QSettings> WindowPlacementSettings();

// The keep-on-screen rule on a window rectangle: available is the screen's
// work area, frame the frame width of a maximised window (0 otherwise).
QRect KeepOnScreen(const QRect &window, const QRect &available, int frame);
