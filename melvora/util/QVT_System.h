#pragma once

#include <QFont>
#include <QMargins>

class QWidget;

// Questions about the system that the program's windows ask. The desktop
// offers what the older systems lacked, so most answers are fixed.

// The system is at least as capable as the newer ones the program knows:
// always true.
bool IsVistaOrLater();

// Sets font to the desktop's window-title font, or to the general
// interface font when the desktop names none.
void UseIconTitleFont(QFont &font);

// Glass frames drawn into the client area are not offered: composition
// is never reported, and extending the frame does nothing.
bool IsCompositionEnabled();
void ExtendFrameIntoClient(QWidget *window, const QMargins &margins);

// The controls of a window lose their underlines after the Alt key on some
// systems and need a repaint; this desktop repaints them itself.
void RepaintAfterAltKey(QWidget *window);
