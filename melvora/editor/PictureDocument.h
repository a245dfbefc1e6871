#pragma once

#include "WorkingCopy.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <functional>
#include <vector>

// Pixel operations of the editor's own commands on a whole picture.
namespace PictureOps {

enum class Turn { Left, Right, Half, MirrorLeftRight, MirrorTopBottom };
QImage Turned(const QImage &picture, Turn turn);
// The part inside rect (limited to the picture); null when nothing is left.
QImage Cropped(const QImage &picture, const QRect &rect);

// Red pixels inside rect take the replacement colour: a pixel counts as red
// when its red channel exceeds the mean of green and blue by threshold
// percent (80 ... 180) and is above 40. Its new channels are the
// replacement scaled by lightness percent plus the pixel's own darker
// channel for the rest, so reflections stay visible.
void RemoveRedEye(QImage &picture, const QRect &rect, QRgb replacement, int threshold, int lightness);

} // namespace PictureOps

// The picture document of the editor window: the list of working copies,
// the selected picture as it is being edited, its undo snapshots and the
// modified flag. Every change of the picture goes PushUndo, change,
// CommitEdit; the source files are only touched by the save operations.
class PictureDocument
{
public:
    struct Item {
        QString workingName;   // file name in folders.temp
        QString thumbnail;     // numbered thumbnail path the list shows
    };

    explicit PictureDocument(const WorkingCopy::Folders &folders);

    const WorkingCopy::Folders &folders() const { return m_folders; }

    // ---- the list ----
    // Empties the list, temp/ and the snapshots.
    void clear();
    const std::vector<Item> &items() const { return m_items; }
    int count() const { return int(m_items.size()); }
    QString displayName(int index) const;
    QString workingPath(int index) const;
    // The list line of an item (thumbnail and display name).
    QString listItem(int index) const;
    // Appends a working copy already in temp/ and builds its thumbnail
    // from picture (loaded when null). Answers its index, -1 on failure.
    int append(const QString &workingName, const QImage &picture = {});
    // Appends a working copy whose thumbnail was made elsewhere (a worker).
    void appendReady(const QString &workingName, const QString &thumbnail)
    {
        m_items.push_back({workingName, thumbnail});
    }
    // A new thumbnail for an item whose working copy was rewritten.
    void setThumbnail(int index, const QString &thumbnail) { m_items[size_t(index)].thumbnail = thumbnail; }
    // Gives the selected working copy another name (another type marker:
    // the type a save writes); false when the file cannot be renamed.
    bool renameSelected(const QString &workingName);
    // Opening one picture: clear, convert, append. False with error set
    // when it is of another type or does not load.
    bool openFile(const QString &path, PictureFiles::LoadError *error = nullptr);

    QString sourceFolder;          // with trailing '/'
    QString currentDisplayPath;
    bool modified = false;

    // ---- the selected picture ----
    int selected() const { return m_selected; }
    // Makes index the selected item with picture as its content (the
    // decoded working copy); the undo history starts again.
    void select(int index, const QImage &picture);
    // The same, loading the working copy; false when it does not load.
    bool selectAndLoad(int index);
    const QImage &picture() const { return m_picture; }
    // The picture a tool made; followed by CommitEdit.
    void setPicture(const QImage &picture) { m_picture = picture; }

    // ---- undo and commit ----
    int undoCount() const { return m_undoCount; }
    // Writes the picture as snapshot undoCount + 1.
    bool PushUndo();
    // Marks the change, writes the picture over the working copy (BMP,
    // lossless) and gives the item a new thumbnail.
    bool CommitEdit();
    // Back to the last snapshot; false when there is none.
    bool Undo();

    // ---- commands (PushUndo, change, CommitEdit) ----
    bool Turn(PictureOps::Turn turn);
    bool Crop(const QRect &rect);
    bool RemoveRedEye(const QRect &rect, QRgb replacement, int threshold, int lightness);
    // Any tool's result: snapshot, take, commit.
    bool Apply(const QImage &result);

    // ---- saving ----
    // The selected item's working copy to destination (format by marker);
    // answers the path written, empty with error set on failure. A good
    // save clears modified.
    QString SaveSelected(const QString &destination, QString *error = nullptr);
    // Every working copy into folder; skip(name) true leaves a file out.
    // Answers how many were written; failures are listed in errors.
    int SaveAll(const QString &folder, const std::function<bool(const QString &target)> &skip,
                QStringList *errors = nullptr);

private:
    void deleteSnapshots();

    WorkingCopy::Folders m_folders;
    std::vector<Item> m_items;
    int m_selected = -1;
    QImage m_picture;
    int m_undoCount = 0;
};
