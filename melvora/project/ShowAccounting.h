#pragma once

#include <QString>
#include <QStringList>

// The figures of "Infos zur aktuellen Diashow": show time over the picture
// times, audio time and the size the slideshow takes on a CD.
namespace ShowAccounting {

// Sum over the time cells ("4 sec"): seconds + 1 for a cell with a time,
// emptySeconds for an empty cell (5 after a list change, 3 after a single
// cell edit). A cell that is no whole number is set to "3 sec" and counts 3.
int ShowSeconds(QStringList &timeCells, int emptySeconds = 5);

// "ca. N sec" when there are pictures, else "N sec".
QString ShowTimeText(int seconds, int pictureCount);

// MB of the jpg, jpeg, ini, dll, mp3, wma, wav and exe files of folder and
// its subfolders, rounded (ties to even), plus 2.
qint64 SizeEstimateMb(const QString &folder);
QString SizeText(qint64 mb);

} // namespace ShowAccounting
