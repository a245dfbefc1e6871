/*
 * Loads pictures as 32-bit RGB and saves them as JPEG through JpegIO. Both load overloads end in
 * the callback form, which reads the whole file and lets its bytes, not its name, decide between
 * JpegIO and Qt's readers.
 */
#include "JpegFile.h"

#include "util/JpegIO.h"

#include <QFile>
#include <QSaveFile>

namespace JpegFile {

QImage load(const QString &path, QSize atLeast, QSize *originalSize)
{
    return load(path, [atLeast](QSize) { return atLeast; }, originalSize);
}

QImage load(const QString &path, const std::function<QSize(QSize)> &atLeastFor, QSize *originalSize)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    if (!JpegIO::looksLikeJpeg(bytes)) {
        QImage image;
        if (!image.loadFromData(bytes))
            return {};
        if (originalSize)
            *originalSize = image.size();
        return image.convertToFormat(QImage::Format_RGB32);
    }
    const QSize size = JpegIO::headerSize(bytes);
    if (!size.isValid())
        return {};
    if (originalSize)
        *originalSize = size;
    // An empty std::function throws when called, so without a callback a default QSize is passed.
    return JpegIO::decode(bytes, atLeastFor ? atLeastFor(size) : QSize());
}

bool save(const QImage &image, const QString &path, int quality)
{
    const QByteArray jpeg = JpegIO::encode(image, quality);
    if (jpeg.isEmpty())
        return false;
    QSaveFile out(path);
    // The && order keeps commit() from replacing the target after a short write.
    return out.open(QIODevice::WriteOnly) && out.write(jpeg) == jpeg.size() && out.commit();
}

} // namespace JpegFile
