#pragma once

#include "Slideshow.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class ProjectStore;

// The rules behind the commands of the picture list page, kept apart from
// the widgets so that they work (and are tested) on a slideshow alone.
// Row numbers are indexes into Slideshow::pictures.
namespace PictureList {

// The entries of the time drop-down: "1 sec" ... "10 sec", "15 sec" ...
// "60 sec" in steps of five, "120 sec".
QStringList TimeList();

// The longest show time of one picture, in seconds (a day). Longer times
// only come from damaged files and would overflow the frame counts of a
// production.
inline constexpr int kMaxShowSeconds = 86400;

// A typed time cell: accepted when, without " sec" (any case), it is a
// whole number from 1 to kMaxShowSeconds; the accepted text always ends in
// " sec". Times read from a project file pass the same rule.
std::optional<QString> AcceptTime(const QString &cell);
// A typed transition cell is accepted only as one of the list's entries.
bool AcceptTransition(const QString &cell, const QStringList &transitionList);

// The quality value that "fewer than n stars" removes (n = 1 ... 5).
int QualityOfStars(int stars);
// Stars (0 ... 5) a quality value shows as.
int StarsOfQuality(int quality);

// Rows whose trimmed caption is non-empty (withText) or empty.
std::vector<int> RowsByText(const std::vector<PictureEntry> &pictures, bool withText);
std::vector<int> RowsWithQuality(const std::vector<PictureEntry> &pictures, int quality);
// Removes rows only (the copies stay in the folder); renumbers.
void RemoveRows(std::vector<PictureEntry> &pictures, std::vector<int> rows);
// Removes rows with RemovePicture from the last to the first, then purges
// the thumbnails. Answers how many were removed.
int RemoveWithFiles(ProjectStore &store, std::vector<int> rows);

// Moves every selected row one place up (from the top) or down (from the
// bottom); a row at the edge stays. Answers the rows' new places.
std::vector<int> MoveUp(std::vector<PictureEntry> &pictures, std::vector<int> rows);
std::vector<int> MoveDown(std::vector<PictureEntry> &pictures, std::vector<int> rows);
// Renumbers GPosition from 1.
void Renumber(std::vector<PictureEntry> &pictures);

enum class SortKey { Quality, FileDate, FileName, Path, ExifDate, Text };
// Stable ascending sort; dates "dd.MM.yyyy" sort as dates.
void Sort(std::vector<PictureEntry> &pictures, SortKey key);

// Caption made from a display name: "_" as blanks, title case, trimmed.
QString CaptionOfName(const QString &displayName);

// Adds pictures so that they end up, in the given order, from row on
// (appended when row is negative or past the end). Answers how many.
int AddAt(ProjectStore &store, const QStringList &paths, int row);
// Adds each row's picture again, appended, with its time, caption and
// transition. Answers how many.
int Duplicate(ProjectStore &store, const std::vector<int> &rows);

// The picture folder may not lie inside the slideshow root or the program
// folder.
bool FolderRefused(const QString &folder, const QString &slideshowRoot, const QString &programFolder);
// Copies the program converted from other formats: the upper-cased name
// contains "_TIFF.JPG", "_GIF.JPG", "_JPEG.JPG" or "_BMP.JPG".
bool IsConvertedCopy(const QString &fileName);
// Deletes those copies in folder; answers how many.
int DeleteConvertedCopies(const QString &folder);

// The path of a row as a file; rows of "label>path" keep the part after ">".
QString FileOfRow(const PictureEntry &entry);

enum class Turn { Right, Left, Half, MirrorLeftRight, MirrorTopBottom };
// Turns or mirrors the picture file of row in place (24-bit JPEG, 4:2:2),
// after saving the undo copy undoPath; then refreshes the row's thumbnail,
// name, dates and quality (width + height rule) and keeps its caption,
// time and transition. On failure nothing changes and error says why.
bool TurnPicture(Slideshow &show, int row, Turn turn, const QString &undoPath, QString *error);

// After the picture editor wrote row's picture file anew: thumbnail, name,
// dates and quality (width rule) from the file, transition := transition
// (the list's random entry); caption and time stay. False when the file
// does not load (the row is then left as it was).
bool RefreshAfterEdit(Slideshow &show, int row, const QString &transition);

} // namespace PictureList
