/*
 * Reads a picture's size and date from its header data and derives the quality value and display
 * name shown for it. Dates come from EXIF first and the file time second, both in the same text
 * form, so callers need not know the source. The quality functions work on a size alone and touch
 * no file.
 */
#include "PictureInfo.h"

#include "util/JpegIO.h"
#include "util/QVT_Text.h"

#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>

#include <libexif/exif-data.h>
#include <libexif/exif-loader.h>

#include <memory>

namespace PictureInfo {

QSize sizeOf(const QString &path)
{
    // A JPEG is settled by its own header reader; other formats fall through to QImageReader,
    // whose size() does not decode the pixels.
    const QSize jpeg = JpegIO::headerSizeOfFile(path);
    if (jpeg.isValid())
        return jpeg;
    QImageReader reader(path);
    return reader.size();
}

int qualityOfLoaded(QSize size)
{
    // 800 x 600 sums to 1400 and gives 90; one more pixel gives 100. An invalid size (-1, -1) ends
    // at 5.
    const int sum = size.width() + size.height();
    if (sum > 1400)
        return 100;
    if (sum >= 897)
        return 90;
    if (sum >= 701)
        return 75;
    if (sum >= 401)
        return 50;
    if (sum >= 101)
        return 25;
    return 5;
}

int qualityOfAdded(QSize size)
{
    // Only the width counts here, so 800 x 601 gives 90, although qualityOfLoaded gives 100 for
    // it.
    const int w = size.width();
    if (w > 800)
        return 100;
    if (w >= 513)
        return 90;
    if (w >= 401)
        return 75;
    if (w >= 251)
        return 50;
    if (w >= 31)
        return 25;
    return 5;
}

namespace {

struct ExifDataFree {
    void operator()(ExifData *d) const { exif_data_unref(d); }
};

// "yyyy:MM:dd hh:mm:ss" -> "dd.MM.yyyy"; empty when the text has not that shape.
QString dateOfExifText(const QString &t)
{
    if (t.size() < 10 || t.at(4) != u':' || t.at(7) != u':')
        return {};
    // Blank or placeholder text without digits is refused here, which lets exifDate try its next
    // tag. "2021:07:04 10:11:12" passes and becomes "04.07.2021".
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!t.at(i).isDigit())
            return {};
    return t.mid(8, 2) + u'.' + t.mid(5, 2) + u'.' + t.left(4);
}

QString tagText(ExifData *data, ExifTag tag)
{
    // DateTime lives in IFD 0, the other two in the EXIF IFD; look everywhere.
    ExifEntry *entry = exif_data_get_entry(data, tag);
    if (!entry || entry->format != EXIF_FORMAT_ASCII || !entry->data || entry->size == 0)
        return {};
    // EXIF text need not end in a zero byte, so the length is limited by the size of the entry.
    return QString::fromLatin1(reinterpret_cast<const char *>(entry->data),
                               qstrnlen(reinterpret_cast<const char *>(entry->data), entry->size));
}

} // namespace

QString exifDate(const QString &path)
{
    ExifLoader *loader = exif_loader_new();
    if (!loader)
        return {};
    exif_loader_write_file(loader, QFile::encodeName(path).constData());
    // The data holds its own reference, released by ExifDataFree, so the loader can be let go
    // before the tags are read.
    std::unique_ptr<ExifData, ExifDataFree> data(exif_loader_get_data(loader));
    exif_loader_unref(loader);
    if (!data)
        return {};
    for (ExifTag tag : {EXIF_TAG_DATE_TIME_ORIGINAL, EXIF_TAG_DATE_TIME, EXIF_TAG_DATE_TIME_DIGITIZED}) {
        const QString date = dateOfExifText(tagText(data.get(), tag));
        if (!date.isEmpty())
            return date;
    }
    return {};
}

QString fileDate(const QString &path)
{
    const QDateTime t = QFileInfo(path).lastModified();
    return t.isValid() ? t.toLocalTime().toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QString pictureDate(const QString &path)
{
    const QString exif = exifDate(path);
    return exif.isEmpty() ? fileDate(path) : exif;
}

QString displayName(const QString &fileName)
{
    // Only the last extension goes: "a.b.jpg" keeps "a.b" before the title casing.
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return TitleCase(dot >= 0 ? fileName.left(dot) : fileName);
}

} // namespace PictureInfo
