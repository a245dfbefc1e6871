#pragma once

#include "Slideshow.h"

#include <QString>

#include <vector>

// The figures of "Infos zur aktuellen Diashow": show time over the picture
// times, audio time and the size the slideshow takes on a CD.
namespace ShowAccounting {

// What an empty time cell counts: after a change of the picture list, and
// in the lighter update after the edit of a single cell.
inline constexpr int kEmptyAfterListChange = 5;
inline constexpr int kEmptyAfterCellEdit = 3;

// Sum over the picture times ("4 sec"): seconds + 1 for a row with a time,
// emptySeconds for a row whose time is empty. A time that is no whole number
// is set to "3 sec" and counts 3; the rows set so are added to mendedRows.
int ShowSeconds(std::vector<PictureEntry> &pictures, int emptySeconds = kEmptyAfterListChange,
                std::vector<int> *mendedRows = nullptr);

// "ca. N sec" when there are pictures, else "N sec".
QString ShowTimeText(int seconds, int pictureCount);

// MB of the jpg, jpeg, ini, dll, mp3, wma, wav and exe files of folder and
// its subfolders, rounded (ties to even), plus 2.
qint64 SizeEstimateMb(const QString &folder);
QString SizeText(qint64 mb);

} // namespace ShowAccounting
