#include "JpegIO.h"

#include <QFile>
#include <QSaveFile>

#include <turbojpeg.h>

#include <algorithm>
#include <memory>

namespace JpegIO {

namespace {

struct HandleCloser {
    void operator()(void *h) const { tjDestroy(h); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// The header is near the start of the file unless a large EXIF block or
// embedded preview precedes it, so read a little first and more on demand.
QByteArray readHead(const QString &path, qint64 bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(bytes);
}

} // namespace

bool looksLikeJpeg(const QByteArray &bytes);

namespace {

// A decompressor that has read the header of jpeg, and the picture's size;
// null when the data is no JPEG or its header is damaged.
Handle openHeader(const QByteArray &jpeg, int *w, int *ht)
{
    if (!looksLikeJpeg(jpeg))
        return {};
    Handle h(tjInitDecompress());
    int subsamp = 0, colorspace = 0;
    if (!h
        || tjDecompressHeader3(h.get(), reinterpret_cast<const unsigned char *>(jpeg.constData()),
                               static_cast<unsigned long>(jpeg.size()), w, ht, &subsamp, &colorspace) != 0
        || *w <= 0 || *ht <= 0)
        return {};
    return h;
}

} // namespace

bool looksLikeJpeg(const QByteArray &bytes)
{
    return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF
        && static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF;
}

QSize headerSize(const QByteArray &jpeg)
{
    int w = 0, ht = 0;
    return openHeader(jpeg, &w, &ht) ? QSize(w, ht) : QSize();
}

QSize headerSizeOfFile(const QString &path)
{
    QByteArray head = readHead(path, 64 * 1024);
    if (!looksLikeJpeg(head))
        return {};
    QSize size = headerSize(head);
    if (!size.isValid())
        size = headerSize(readFile(path));
    return size;
}

QImage decode(const QByteArray &jpeg, QSize minSize)
{
    int w = 0, ht = 0;
    Handle h = openHeader(jpeg, &w, &ht);
    if (!h)
        return {};

    int outW = w, outH = ht;
    if (minSize.isValid() && !minSize.isEmpty()) {
        int count = 0;
        const tjscalingfactor *factors = tjGetScalingFactors(&count);
        // Factors come largest first; keep the last (smallest) that is big enough.
        for (int i = 0; i < count; ++i) {
            const tjscalingfactor f = factors[i];
            const int sw = TJSCALED(w, f), sh = TJSCALED(ht, f);
            if (sw >= minSize.width() && sh >= minSize.height() && sw * sh < outW * outH) {
                outW = sw;
                outH = sh;
            }
        }
    }

    QImage image(outW, outH, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    const int rc = tjDecompress2(h.get(), reinterpret_cast<const unsigned char *>(jpeg.constData()),
                                 static_cast<unsigned long>(jpeg.size()), image.bits(), outW,
                                 static_cast<int>(image.bytesPerLine()), outH, TJPF_BGRX,
                                 0);
    // A warning (truncated data, extraneous bytes) still leaves a usable
    // picture; only a hard error fails.
    if (rc != 0 && tjGetErrorCode(h.get()) == TJERR_FATAL)
        return {};
    return image;
}

QImage decodeFile(const QString &path, QSize minSize)
{
    return decode(readFile(path), minSize);
}

QImage loadPicture(const QString &path, const std::function<QSize(QSize)> &atLeastFor, QSize *originalSize)
{
    const QByteArray bytes = readFile(path);
    if (!looksLikeJpeg(bytes)) {
        QImage image;
        if (bytes.isEmpty() || !image.loadFromData(bytes))
            return {};
        if (originalSize)
            *originalSize = image.size();
        return image.convertToFormat(QImage::Format_RGB32);
    }
    const QSize size = headerSize(bytes);
    if (!size.isValid())
        return {};
    if (originalSize)
        *originalSize = size;
    return decode(bytes, atLeastFor ? atLeastFor(size) : QSize());
}

QByteArray encode(const QImage &image, int quality)
{
    if (image.isNull())
        return {};
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    Handle h(tjInitCompress());
    if (!h)
        return {};
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    const int rc = tjCompress2(h.get(), rgb.constBits(), rgb.width(),
                               static_cast<int>(rgb.bytesPerLine()), rgb.height(), TJPF_BGRX,
                               &buffer, &size, TJSAMP_422, std::clamp(quality, 1, 100), 0);
    QByteArray out;
    if (rc == 0)
        out = QByteArray(reinterpret_cast<const char *>(buffer), static_cast<qsizetype>(size));
    tjFree(buffer);
    return out;
}

bool saveFile(const QImage &image, const QString &path, int quality)
{
    const QByteArray jpeg = encode(image, quality);
    if (jpeg.isEmpty())
        return false;
    QSaveFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(jpeg) == jpeg.size() && out.commit();
}

} // namespace JpegIO
