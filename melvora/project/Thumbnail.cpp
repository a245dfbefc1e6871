#include "Thumbnail.h"

#include "ProjectFiles.h"
#include "util/ErrorLog.h"
#include "util/JpegIO.h"
#include "util/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

namespace Thumbnail {

namespace {

constexpr int kQuality = 90;
constexpr int kLine = 2;

// Swaps only the last extension: "_THUMB_a.b.jpg" gives "_THUMB_a.b.bmp" in the same folder.
QString bmpIntermediate(const QString &thumbPath)
{
    const QFileInfo fi(thumbPath);
    return ProjectFiles::join(fi.path(), fi.completeBaseName() + QStringLiteral(".bmp"));
}

} // namespace

QImage decodeSmall(const QString &picturePath, JpegIO::DecodeError *error)
{
    const QSize header = JpegIO::headerSizeOfFile(picturePath);
    if (header.isValid() && header.height() > 0) {
        // The product is taken in 64 bits so that a large width cannot overflow before the
        // division.
        const int w = int(std::max<qint64>(1, qint64(header.width()) * kHeight / header.height()));
        JpegIO::DecodeError why = JpegIO::DecodeError::None;
        const QImage img = JpegIO::decodeFile(picturePath, QSize(w, kHeight), &why);
        if (error)
            *error = why;
        // A picture over the size limit ends here with a null image, and the general reader below
        // is not tried. Other failures go on to it.
        if (!img.isNull() || why == JpegIO::DecodeError::TooLarge)
            return img;
    }
    // Other formats through Qt's readers, which refuse what passes the same
    // pixel cap.
    return JpegIO::loadPicture(picturePath, {}, nullptr, error);
}

QString pathFor(const QString &picturePath)
{
    const QFileInfo fi(picturePath);
    return ProjectFiles::join(fi.path(), QLatin1String(ProjectFiles::kThumbPrefix) + fi.fileName());
}

QImage render(const QImage &picture)
{
    if (picture.isNull() || picture.height() <= 0)
        return {};
    // Rounds to the nearest pixel: 500 x 300 gives 116.67 and so 117, where a whole-number
    // division would give 116.
    const int w = std::max(1, qRound(double(picture.width()) * kHeight / picture.height()));
    QImage thumb = picture.convertToFormat(QImage::Format_RGB32)
                       .scaled(w, kHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter p(&thumb);
    // Painted over the scaled picture, so the lines cover its last two rows and columns and the
    // size stays w x 70.
    p.fillRect(0, kHeight - kLine, w, kLine, Qt::white);
    p.fillRect(w - kLine, 0, kLine, kHeight, Qt::white);
    return thumb;
}

bool ensure(const QString &picturePath, ErrorLog *log)
{
    const QString thumbPath = pathFor(picturePath);
    // Done before the early return below, so a leftover goes even when the thumbnail exists.
    QFile::remove(bmpIntermediate(thumbPath));
    if (QFileInfo::exists(thumbPath))
        return true;
    JpegIO::DecodeError error = JpegIO::DecodeError::None;
    const QImage picture = decodeSmall(picturePath, &error);
    if (picture.isNull() && error == JpegIO::DecodeError::TooLarge && log)
        log->append(QStringLiteral("LoadFileException(MainForm.JpegToBmp): ") + picturePath + QStringLiteral(": ")
                    + JpegIO::errorText(error));
    // After a failed decode the picture is null, which render() passes on as null, and write()
    // then returns false without touching the thumbnail file.
    return write(picturePath, picture);
}

bool write(const QString &picturePath, const QImage &picture)
{
    const QString thumbPath = pathFor(picturePath);
    QFile::remove(bmpIntermediate(thumbPath));
    const QImage thumb = render(picture);
    if (thumb.isNull())
        return false;
    const QByteArray jpeg = JpegIO::encode(thumb, kQuality);
    if (jpeg.isEmpty())
        return false;
    return ProjectFiles::writeFile(thumbPath, jpeg);
}

QImage load(const QString &picturePath, ErrorLog *log)
{
    const QString thumbPath = pathFor(picturePath);
    // The list keeps one thumbnail per picture, so a thumbnail file far
    // larger than a thumbnail (damaged, or made by something else) is read
    // at a reduced scale and kept at thumbnail size: a header claiming
    // 1879 x 60727 pixels would otherwise hold 450 MB for every picture
    // that shows it. Thumbnails of the usual size are read as they are.
    const QSize header = JpegIO::headerSizeOfFile(thumbPath);
    QSize keep;
    if (header.isValid() && header.height() > 0
        && (header.height() > kMaxLoadedHeight || header.width() > kMaxLoadedWidth)) {
        keep = header.scaled(kMaxLoadedWidth, kHeight, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    }
    JpegIO::DecodeError error = JpegIO::DecodeError::None;
    QImage img = JpegIO::decodeFile(thumbPath, keep, &error);
    if (!img.isNull() && keep.isValid() && img.size() != keep)
        img = img.scaled(keep, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (img.isNull() && log) {
        QString line = QStringLiteral("LoadFileException(MainForm.JpegToBmp): ") + thumbPath;
        if (error == JpegIO::DecodeError::TooLarge)
            line += QStringLiteral(": ") + JpegIO::errorText(error);
        log->append(line);
    }
    return img;
}

void purge(const QString &folder)
{
    const QDir dir(folder);
    // Without QDir::Hidden, thumbnails with the hidden attribute would be left out and never
    // deleted.
    const QStringList thumbs = dir.entryList({QStringLiteral("_THUMB*")}, QDir::Files | QDir::Hidden);
    for (const QString &name : thumbs) {
        const QString prefix = QLatin1String(ProjectFiles::kThumbPrefix);
        if (!name.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        // The picture's name is what follows the prefix, taken whole: pictures
        // whose names hold "__" or start with "_" keep their thumbnails.
        const QString picture = name.mid(prefix.size());
        // "_THUMB_a.jpg" stays as long as "a.jpg" exists in the folder. A file named just like the
        // prefix belongs to no picture and is deleted.
        if (picture.isEmpty() || !QFileInfo::exists(dir.filePath(picture)))
            QFile::remove(dir.filePath(name));
    }
}

} // namespace Thumbnail
