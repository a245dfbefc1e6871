/*
 * Answers window and system questions with fixed values or empty bodies; only the title font is
 * looked up, in Qt's font database.
 */
#include "QVT_System.h"

#include <QFontDatabase>

bool IsVistaOrLater()
{
    return true;
}

void UseIconTitleFont(QFont &font)
{
    const QFont title = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font = title.family().isEmpty() ? QFontDatabase::systemFont(QFontDatabase::GeneralFont) : title;
}

bool IsCompositionEnabled()
{
    return false;
}

void ExtendFrameIntoClient(QWidget *, const QMargins &)
{
}

void RepaintAfterAltKey(QWidget *)
{
}
