/*
 * Keeps a list of pictures as working files in a temporary folder, with the selected one also in
 * memory for editing. An edit runs through Apply(): PushUndo() writes the old picture as a
 * numbered snapshot, the new one replaces it, and CommitEdit() rewrites the working file and
 * thumbnail. Undo() goes the other way, from the highest snapshot back. Saving exports working
 * files, not the picture in memory, so it relies on each edit having been committed. Snapshots
 * belong to the selected picture and go when another is selected.
 */
#include "PictureDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTransform>

#include <algorithm>

namespace PictureOps {

QImage Turned(const QImage &picture, Turn turn)
{
    switch (turn) {
    // QTransform turns clockwise on screen for positive angles, hence 270 for a left turn. Quarter
    // turns swap width and height.
    case Turn::Right: return picture.transformed(QTransform().rotate(90));
    case Turn::Left: return picture.transformed(QTransform().rotate(270));
    case Turn::Half: return picture.transformed(QTransform().rotate(180));
    case Turn::MirrorLeftRight: return picture.mirrored(true, false);
    case Turn::MirrorTopBottom: return picture.mirrored(false, true);
    }
    return picture;
}

QImage Cropped(const QImage &picture, const QRect &rect)
{
    // Normalizing accepts a rectangle dragged up or to the left. Clipping matters because copy()
    // would fill the area outside the picture with empty pixels.
    const QRect r = rect.normalized() & picture.rect();
    if (r.isEmpty())
        return {};
    return picture.copy(r);
}

void RemoveRedEye(QImage &picture, const QRect &rect, QRgb replacement, int threshold, int lightness)
{
    const QRect r = rect.normalized() & picture.rect();
    if (r.isEmpty())
        return;
    // The loop reads each line as 32-bit QRgb values, which other formats would not match.
    if (picture.format() != QImage::Format_RGB32 && picture.format() != QImage::Format_ARGB32)
        picture = picture.convertToFormat(QImage::Format_RGB32);
    const int l = std::clamp(lightness, 0, 100);
    for (int y = r.top(); y <= r.bottom(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = line[x];
            const int red = qRed(p), green = qGreen(p), blue = qBlue(p);
            const int mean = (green + blue) / 2;
            // A pixel counts as red when it is above 40 and beats the green-blue mean by the
            // threshold in percent. With 200, 60, 80 and threshold 200, 20000 exceeds 71 * 200 =
            // 14200, so it is changed. The + 1 keeps the threshold effective when green and blue
            // are both 0.
            if (red <= 40 || red * 100 <= (mean + 1) * threshold)
                continue;
            // The smaller of green and blue stands for the pixel's brightness without the red.
            // Lightness 100 gives the flat replacement colour, 0 a grey of that brightness; at 50,
            // a replacement part of 0 and an own value of 60 give 30.
            const int own = std::min(green, blue);
            auto mix = [&](int c) { return std::clamp((c * l + own * (100 - l)) / 100, 0, 255); };
            line[x] = qRgb(mix(qRed(replacement)), mix(qGreen(replacement)), mix(qBlue(replacement)));
        }
    }
}

} // namespace PictureOps

PictureDocument::PictureDocument(const WorkingCopy::Folders &folders)
    : m_folders(folders)
{
}

void PictureDocument::clear()
{
    m_folders.create();
    m_items.clear();
    m_selected = -1;
    m_picture = QImage();
    m_folders.emptyTemp();
    deleteSnapshots();
    m_undoCount = 0;
    currentDisplayPath.clear();
}

QString PictureDocument::displayName(int index) const
{
    return index >= 0 && index < count() ? WorkingCopy::DisplayName(m_items[size_t(index)].workingName) : QString();
}

QString PictureDocument::workingPath(int index) const
{
    // Folder and name are joined without a separator, so the folder path has to end in one.
    return index >= 0 && index < count() ? m_folders.temp + m_items[size_t(index)].workingName : QString();
}

QString PictureDocument::listItem(int index) const
{
    return index >= 0 && index < count() ? WorkingCopy::ListItem(m_items[size_t(index)].thumbnail, displayName(index))
                                         : QString();
}

int PictureDocument::append(const QString &workingName, const QImage &picture)
{
    // Callers without a decoded picture pass a null one; the working file must then already be in
    // the temporary folder.
    QImage source = picture;
    if (source.isNull())
        source = PictureFiles::load(m_folders.temp + workingName, nullptr, QSize(140, 70));
    if (source.isNull())
        return -1;
    const QString thumb = WorkingCopy::WriteThumbnail(source, workingName, m_folders);
    if (thumb.isEmpty())
        return -1;
    // Added only once the thumbnail exists, so a failure leaves the list as it was.
    m_items.push_back({workingName, thumb});
    return count() - 1;
}

bool PictureDocument::renameSelected(const QString &workingName)
{
    if (m_selected < 0 || m_selected >= count() || workingName.isEmpty())
        return false;
    Item &item = m_items[size_t(m_selected)];
    // Must come before the removal below, which would otherwise delete the picture's own file.
    if (item.workingName == workingName)
        return true;
    // QFile::rename() does not overwrite, so a file in the way has to go first.
    QFile::remove(m_folders.temp + workingName);
    if (!QFile::rename(m_folders.temp + item.workingName, m_folders.temp + workingName))
        return false;
    item.workingName = workingName;
    return true;
}

bool PictureDocument::openFile(const QString &path, PictureFiles::LoadError *error)
{
    // The old list is gone even if opening then fails. On success the picture is listed but not
    // yet selected.
    clear();
    sourceFolder = QFileInfo(path).absolutePath() + u'/';
    const QString name = WorkingCopy::Convert(path, m_folders, error);
    if (name.isEmpty())
        return false;
    if (append(name) < 0) {
        if (error)
            *error = PictureFiles::LoadError::NotAPicture;
        return false;
    }
    return true;
}

void PictureDocument::select(int index, const QImage &picture)
{
    m_selected = index;
    // Edits work on RGB32 throughout; converting here drops any transparency.
    m_picture = picture.format() == QImage::Format_RGB32 ? picture : picture.convertToFormat(QImage::Format_RGB32);
    currentDisplayPath = sourceFolder + displayName(index);
    // The snapshots show the previous picture, and undoing into them would overwrite this one's
    // working file.
    deleteSnapshots();
    m_undoCount = 0;
}

bool PictureDocument::selectAndLoad(int index)
{
    if (index < 0 || index >= count())
        return false;
    // Loaded before anything changes, so an unreadable file leaves the current selection and its
    // undo steps intact.
    const QImage picture = PictureFiles::load(workingPath(index));
    if (picture.isNull())
        return false;
    select(index, picture);
    return true;
}

bool PictureDocument::PushUndo()
{
    if (m_picture.isNull())
        return false;
    // Numbers start at 1: with two steps stored, this writes snapshot 3. The count rises only
    // after the write succeeds, so it never points at a snapshot that failed to save.
    if (!PictureFiles::saveScratch(m_picture, m_folders.undoPath(m_undoCount + 1), PictureFiles::Format::Bmp))
        return false;
    ++m_undoCount;
    return true;
}

bool PictureDocument::CommitEdit()
{
    if (m_selected < 0 || m_selected >= count() || m_picture.isNull())
        return false;
    modified = true;
    Item &item = m_items[size_t(m_selected)];
    // From the first edit on, the path shown is that of the working file, no longer the one in the
    // source folder.
    currentDisplayPath = m_folders.temp + item.workingName;
    // Rewritten losslessly under the same name: the picture loaders tell a
    // BMP by its content, and repeated edits lose nothing.
    if (!PictureFiles::saveScratch(m_picture, currentDisplayPath, PictureFiles::Format::Bmp))
        return false;
    const QString thumb = WorkingCopy::WriteThumbnail(m_picture, item.workingName, m_folders);
    // The old numbered thumbnail stays until the list is emptied, so a
    // view that cached it by name never shows a stale picture.
    if (!thumb.isEmpty())
        item.thumbnail = thumb;
    return true;
}

bool PictureDocument::Undo()
{
    if (m_undoCount < 1)
        return false;
    const QString path = m_folders.undoPath(m_undoCount);
    const QImage before = PictureFiles::load(path);
    if (before.isNull())
        return false;
    m_picture = before;
    // Going back is itself a commit: file and thumbnail are rewritten and the document counts as
    // modified, even when this restores the first state.
    CommitEdit();
    QFile::remove(path);
    --m_undoCount;
    return true;
}

bool PictureDocument::Apply(const QImage &result)
{
    // PushUndo() stands last so that a refused result leaves no snapshot behind. It must also run
    // before m_picture is replaced, as it saves what is there.
    if (result.isNull() || m_selected < 0 || !PushUndo())
        return false;
    m_picture = result.format() == QImage::Format_RGB32 ? result : result.convertToFormat(QImage::Format_RGB32);
    return CommitEdit();
}

bool PictureDocument::Turn(PictureOps::Turn turn)
{
    return !m_picture.isNull() && Apply(PictureOps::Turned(m_picture, turn));
}

bool PictureDocument::Crop(const QRect &rect)
{
    // Without a picture, or with a rectangle wholly outside it, Cropped() returns a null image and
    // no undo step is taken.
    const QImage part = PictureOps::Cropped(m_picture, rect);
    return !part.isNull() && Apply(part);
}

bool PictureDocument::RemoveRedEye(const QRect &rect, QRgb replacement, int threshold, int lightness)
{
    if (m_picture.isNull())
        return false;
    // Works on a copy because Apply() still needs the unchanged m_picture for the snapshot.
    QImage result = m_picture.copy();
    PictureOps::RemoveRedEye(result, rect, replacement, threshold, lightness);
    return Apply(result);
}

QString PictureDocument::SaveSelected(const QString &destination, QString *error)
{
    if (m_selected < 0 || m_selected >= count()) {
        if (error)
            *error = QStringLiteral("no picture selected");
        return {};
    }
    const QString written = WorkingCopy::Export(workingPath(m_selected), destination, error);
    if (!written.isEmpty())
        modified = false;
    return written;
}

int PictureDocument::SaveAll(const QString &folder, const std::function<bool(const QString &)> &skip,
                             QStringList *errors)
{
    QString dir = folder;
    if (!dir.endsWith(u'/'))
        dir += u'/';
    int written = 0;
    for (int i = 0; i < count(); ++i) {
        const QString target = dir + displayName(i);
        // The callback gets the full target path; answering true passes over that file, which then
        // counts neither as written nor as an error.
        if (skip && skip(target))
            continue;
        QString why;
        // One failure does not stop the rest; its target and reason go into the list.
        if (WorkingCopy::Export(workingPath(i), target, &why).isEmpty()) {
            if (errors)
                *errors << target + QStringLiteral(": ") + why;
        } else {
            ++written;
        }
    }
    if (!errors || errors->isEmpty())
        modified = false;
    return written;
}

void PictureDocument::deleteSnapshots()
{
    // Goes by file name rather than by m_undoCount, so leftover snapshots with higher numbers are
    // removed too. Both callers set the count to 0 afterwards.
    QDir root(m_folders.root);
    for (const QString &name : root.entryList({QStringLiteral("UNDO_*.bmp")}, QDir::Files))
        root.remove(name);
}
