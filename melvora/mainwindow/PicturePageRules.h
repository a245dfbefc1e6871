#pragma once

#include "project/Slideshow.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <vector>

// The rules of the picture list page that need no window: which rows a
// command works on, what the menus write into them, the paging of the
// transition bar and the texts the page chooses by language.
namespace PicturePage {

// Rows a command of the time, text and transition menus applies to.
enum class Rows { All, Selected, NotSelected };
std::vector<int> RowsFor(Rows which, int rowCount, const std::vector<int> &selected);

// The fixed entries of the time menu: 1 … 10, 20, 30 and 60 seconds.
std::vector<int> TimeMenuSeconds();

// Menu commands on the given rows; each answers whether a row changed.
bool SetTimes(std::vector<PictureEntry> &pictures, const std::vector<int> &rows, int seconds);
bool SetTransition(std::vector<PictureEntry> &pictures, const std::vector<int> &rows, const QString &name);
bool CaptionsFromNames(std::vector<PictureEntry> &pictures, const std::vector<int> &rows);
bool ClearCaptions(std::vector<PictureEntry> &pictures, const std::vector<int> &rows);

// Moves the rows (a row drag) so that they stand, in their order, before
// the row `to` of the list as it was (-1 or past the end: at the end).
// Answers their new places.
std::vector<int> MoveRowsTo(std::vector<PictureEntry> &pictures, std::vector<int> rows, int to);

// The transition bar shows six consecutive styles per page; the scroll bar
// has 32 positions and the last pages all show the page ending with the
// last style.
constexpr int kBarPreviews = 6;
constexpr int kBarPositions = 32;
int BarFirstStyle(int page);
// Page of the "<" and ">" buttons from the first style shown now.
int BarPageOf(int firstStyle);

// "Wählen Sie zuerst ein oder mehrere Bilder aus" in the language given.
QString NoSelectionMessage(const QString &languageWord);
// The text of the "Error" box when a rotation or mirroring fails.
QString TurnFailedMessage(const QString &languageWord, const QString &reason);

// Filter of the picture file dialog.
QString PictureFilter(const QString &languageWord);

// ZielfensterLabel: text 594 + " " + count + " " + text 595.
QString CounterText(const QString &before, int count, const QString &after);

// Working-folder name of the n-th rotation undo picture.
QString UndoPicturePath(const QString &workFolder, int n);

// Local files of a drop from the file manager, in order.
QStringList LocalFiles(const QList<QUrl> &urls);

} // namespace PicturePage
