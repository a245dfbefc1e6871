#pragma once

#include "PictureFiles.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

// The editor's copies of the pictures it works on. Every picture is edited
// as a working copy with a JPEG name in the editor's "temp" folder; for
// every source type but ".jpg" a format marker in the name ("_tif_ff",
// "_jpeg_ff" ...) records what it is saved back as. Thumbnails, undo
// snapshots and the remembered folders and histories live beside them in
// the editor's working folder.
namespace WorkingCopy {

// One of the six source types the editor opens.
struct SourceType {
    const char *extension;   // ".jpg", ".jpeg", ".tif", ".tiff", ".bmp", ".gif"
    const char *marker;      // "" for ".jpg", else "_jpeg_ff" ...
    const char *label;       // "JPEG", "TIF" ... as the status bar names it
    PictureFiles::Format format;
};
// The type of a file name by its extension (any case); nullopt for any
// other file.
std::optional<SourceType> TypeOfName(const QString &fileName);
// The type a working-copy name records (".jpg" when it has no marker).
SourceType TypeOfWorkingName(const QString &workingName);
// True when the (lower-case) name contains one of the six extensions,
// the test a folder's entries are counted with.
bool CountsAsPicture(const QString &fileName);

// "a.tif" -> "a_tif_ff.jpg", "photo.JPG" -> "photo.jpg"; empty for a file
// of another type.
QString WorkingName(const QString &sourceFileName);
// "a_tif_ff.jpg" -> "a.tif": the marker turned back into its extension.
QString DisplayName(const QString &workingName);
// The working-copy name for a display name whose extension was changed
// (the "save as" filter), keeping the base name.
QString WithType(const QString &workingName, const SourceType &type);

// The working folder and its sub-folders (each ending in '/').
struct Folders {
    QString root;
    QString temp;
    QString thumb;
    QString convert;
    static Folders in(const QString &workFolder);
    // Creates the folders that are missing.
    bool create() const;
    // Deletes every file in temp/ (and thumb/ when both).
    void emptyTemp() const;
    void emptyThumb() const;
    QString undoPath(int n) const;
};

// Writes the working copy of source into folders.temp: a JPEG source that
// decodes is copied as it is (no second compression), every other picture
// is written as JPEG. Answers the working-copy name; empty when the file is
// of another type or does not load (error says why).
QString Convert(const QString &source, const Folders &folders, PictureFiles::LoadError *error = nullptr);

// The thumbnail picture: 70 pixels high, width in proportion, a raised
// border, white 2 x 2 squares at the bottom-left and top-right corners.
QImage RenderThumbnail(const QImage &picture);
// Writes thumb/"_THUMB_" + name and a numbered copy thumb/"_THUMB_" + k +
// name with the smallest k >= 1 not yet used; answers the numbered path
// (the one the list shows), empty on failure.
QString WriteThumbnail(const QImage &picture, const QString &workingName, const Folders &folders);

// Writes the working copy workingPath to destination in the format its
// name records: a marker makes the destination's extension the marker's
// (and removes the marker from the name); ".jpg" stays JPEG. A destination
// that exists and may not be written is refused. Answers the path written
// (empty on failure, error says why).
QString Export(const QString &workingPath, const QString &destination, QString *error = nullptr);

// ---- list lines ----
// The list box's line: <IMG src="file://thumb" align="top">display name.
QString ListItem(const QString &thumbnailPath, const QString &displayName);
// The thumbnail path (between "file://" and the next quote) and the name
// (after the last '>') of a list line.
QString ThumbnailOfItem(const QString &item);
QString NameOfItem(const QString &item);
// thumbnail path + "|" + name, the form other modules get the list in.
QString PrintListLine(const QString &item);

// ---- histories and remembered folders ----
// The path itself, or when longer than 55 characters its first two
// components, "\.....\" and its last component.
QString HistoryText(const QString &path);
// Lines "text|path", newest first, at most 10; paths containing
// "examples\" (or "examples/") are never recorded.
void AddToHistory(const QString &historyFile, const QString &path);
// The paths of a history file, newest first.
QStringList ReadHistory(const QString &historyFile);
// First line of a remembered-folder file, empty when missing.
QString ReadRememberedFolder(const QString &file);
void WriteRememberedFolder(const QString &file, const QString &folder);

} // namespace WorkingCopy
