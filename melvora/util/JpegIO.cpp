/*
 * Decodes, measures and writes JPEG pictures through the TurboJPEG C interface, and hands other
 * formats to Qt. A file is read whole under a size limit, and openHeader then checks the first
 * bytes and parses the header before any pixel memory is allocated. decode goes on with the handle
 * that openHeader made, picks an output scale and applies the pixel caps. Failures travel as a
 * null image, an invalid size or an empty array, with the reason in an optional error argument.
 * Nothing is shared between calls, since each one makes and frees its own codec handle.
 */
#include "JpegIO.h"

#include "SafeFiles.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QSaveFile>

#include <turbojpeg.h>

#include <algorithm>
#include <memory>

namespace JpegIO {

namespace {

// tjDestroy closes compressors and decompressors alike, so one owner type serves both decode and
// encode. unique_ptr skips the deleter for a null pointer, so a failed init needs no special case.
struct HandleCloser {
    void operator()(void *h) const { tjDestroy(h); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

QByteArray readFile(const QString &path)
{
    return SafeFiles::readRegular(path, SafeFiles::kPictureFileLimit);
}

// The header is near the start of the file unless a large EXIF block or
// embedded preview precedes it, so read a little first and more on demand.
QByteArray readHead(const QString &path, qint64 bytes)
{
    QFile f;
    if (!SafeFiles::openRegular(f, path))
        return {};
    return f.read(bytes);
}

// Lets a failing path set the reason and return the null image in one statement. The error pointer
// is optional, hence the test.
QImage failed(DecodeError *error, DecodeError why)
{
    if (error)
        *error = why;
    return {};
}

} // namespace

bool looksLikeJpeg(const QByteArray &bytes);

namespace {

// A decompressor that has read the header of jpeg, and the picture's size;
// null when the data is no JPEG or its header is damaged.
Handle openHeader(const QByteArray &jpeg, int *w, int *ht)
{
    // The cheap signature test comes first, so other data costs no decompressor. Callers may read
    // w and ht only when the returned handle is non-null, because a rejected header can already
    // have written them.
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
    // The size test must stay first, as it guards the three index reads. The casts matter where
    // char is signed: 0xFF would otherwise compare as -1 and never match.
    return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF
        && static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF;
}

QSize headerSize(const QByteArray &jpeg)
{
    int w = 0, ht = 0;
    // The condition is evaluated before QSize is built, so w and ht are already filled in when
    // they are used.
    return openHeader(jpeg, &w, &ht) ? QSize(w, ht) : QSize();
}

QSize headerSizeOfFile(const QString &path)
{
    QByteArray head = readHead(path, 64 * 1024);
    // Data without the JPEG signature stops here. Only a real JPEG whose header did not parse from
    // the first 64 KB is worth the full read below.
    if (!looksLikeJpeg(head))
        return {};
    QSize size = headerSize(head);
    if (!size.isValid())
        size = headerSize(readFile(path));
    return size;
}

QString errorText(DecodeError error)
{
    switch (error) {
    case DecodeError::None: return {};
    case DecodeError::Unreadable: return QStringLiteral("file cannot be read");
    case DecodeError::NotAPicture: return QStringLiteral("not a picture");
    case DecodeError::TooLarge: return QStringLiteral("picture too large");
    }
    return {};
}

QImage decode(const QByteArray &jpeg, QSize minSize, DecodeError *error)
{
    int w = 0, ht = 0;
    Handle h = openHeader(jpeg, &w, &ht);
    if (!h)
        return failed(error, DecodeError::NotAPicture);
    // This cap is on the stored size and comes before scaling. A 20000 x 10000 picture (200
    // million pixels) passes here; it fails the later kMaxPixels test at full size but fits at
    // 1/2, which is 50 million.
    if (qint64(w) * ht > kMaxStoredPixels)
        return failed(error, DecodeError::TooLarge);

    // Sizes are compared in 64 bits: a header may claim 65500 x 65500.
    int outW = w, outH = ht;
    // Without a usable minSize, or when no factor reaches it, outW and outH keep the stored size.
    if (minSize.isValid() && !minSize.isEmpty()) {
        int count = 0;
        const tjscalingfactor *factors = tjGetScalingFactors(&count);
        for (int i = 0; factors && i < count; ++i) {
            const tjscalingfactor f = factors[i];
            if (f.num <= 0 || f.denom <= 0 || f.num > f.denom)
                continue;  // only ever scale down
            const int sw = TJSCALED(w, f), sh = TJSCALED(ht, f);
            // Keeps the smallest result that still covers minSize both ways, whatever order the
            // factors come in. For 4000 x 3000 and a minSize of 900 x 600, 1/4 gives 1000 x 750
            // and wins, while 1/8 gives 500 x 375 and is rejected.
            if (sw >= minSize.width() && sh >= minSize.height() && qint64(sw) * sh < qint64(outW) * outH) {
                outW = sw;
                outH = sh;
            }
        }
    }
    if (qint64(outW) * outH > kMaxPixels)
        return failed(error, DecodeError::TooLarge);

    QImage image(outW, outH, QImage::Format_RGB32);
    if (image.isNull())
        return failed(error, DecodeError::TooLarge);
    // The library gets only the target dimensions and finds the scale itself, so outW and outH
    // must be the stored size or come from TJSCALED. TJPF_BGRX is the byte order of Format_RGB32
    // on a little-endian machine.
    const int rc = tjDecompress2(h.get(), reinterpret_cast<const unsigned char *>(jpeg.constData()),
                                 static_cast<unsigned long>(jpeg.size()), image.bits(), outW,
                                 static_cast<int>(image.bytesPerLine()), outH, TJPF_BGRX,
                                 0);
    // A warning (truncated data, extraneous bytes) still leaves a usable
    // picture; only a hard error fails.
    if (rc != 0 && tjGetErrorCode(h.get()) == TJERR_FATAL)
        return failed(error, DecodeError::NotAPicture);
    if (error)
        *error = DecodeError::None;
    return image;
}

QImage decodeFile(const QString &path, QSize minSize, DecodeError *error)
{
    SafeFiles::ReadStatus status = SafeFiles::ReadStatus::Ok;
    // The status tells an oversized file from an unreadable one. An empty file read with status Ok
    // goes on to decode, which reports NotAPicture.
    const QByteArray bytes = SafeFiles::readRegular(path, SafeFiles::kPictureFileLimit, &status);
    if (status == SafeFiles::ReadStatus::TooLarge)
        return failed(error, DecodeError::TooLarge);
    if (status != SafeFiles::ReadStatus::Ok)
        return failed(error, DecodeError::Unreadable);
    return decode(bytes, minSize, error);
}

QImage loadPicture(const QString &path, const std::function<QSize(QSize)> &atLeastFor, QSize *originalSize,
                   DecodeError *error)
{
    SafeFiles::ReadStatus status = SafeFiles::ReadStatus::Ok;
    QByteArray bytes = SafeFiles::readRegular(path, SafeFiles::kPictureFileLimit, &status);
    if (status == SafeFiles::ReadStatus::TooLarge)
        return failed(error, DecodeError::TooLarge);
    if (status != SafeFiles::ReadStatus::Ok || bytes.isEmpty())
        return failed(error, status == SafeFiles::ReadStatus::Ok ? DecodeError::NotAPicture : DecodeError::Unreadable);
    if (!looksLikeJpeg(bytes)) {
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer);
        reader.setDecideFormatFromContent(true);
        // When the format reports its size up front, the cap is applied before read() allocates
        // any pixels. This path decodes in full and does not call atLeastFor.
        const QSize size = reader.size();
        if (size.isValid() && qint64(size.width()) * size.height() > kMaxPixels)
            return failed(error, DecodeError::TooLarge);
        QImage image = reader.read();
        if (image.isNull())
            return failed(error, DecodeError::NotAPicture);
        if (originalSize)
            *originalSize = image.size();
        if (error)
            *error = DecodeError::None;
        return image.convertToFormat(QImage::Format_RGB32);
    }
    const QSize size = headerSize(bytes);
    if (!size.isValid())
        return failed(error, DecodeError::NotAPicture);
    // Set before decoding, so the caller learns the stored size even when decode then fails, and
    // never mistakes the reduced size for it.
    if (originalSize)
        *originalSize = size;
    return decode(bytes, atLeastFor ? atLeastFor(size) : QSize(), error);
}

QByteArray encode(const QImage &image, int quality)
{
    if (image.isNull())
        return {};
    // The conversion guarantees the four-byte pixel layout that TJPF_BGRX describes, whatever
    // format the caller passes.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    Handle h(tjInitCompress());
    if (!h)
        return {};
    // With a null buffer and no flags, the library allocates the output itself. It must therefore
    // be released with tjFree, after the bytes have been copied into out.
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
    // commit() runs only after every byte was written. On a short write the chain stops, and the
    // QSaveFile destructor discards the temporary file and leaves the old target as it was.
    return out.open(QIODevice::WriteOnly) && out.write(jpeg) == jpeg.size() && out.commit();
}

} // namespace JpegIO
