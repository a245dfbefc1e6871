/*
 * Loads a picture file and fits it onto a fixed-size black canvas. preparePicture() drives the
 * work: the byte count picks a JPEG scale, decodeJpeg() tries libjpeg-turbo, and QImage's own
 * reader is the last resort. fittedSize() then works on the decoded size, not on the size stored
 * in the file. Failure travels as a null QImage, and no state is kept between calls.
 */
#include "PreviewPicture.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <turbojpeg.h>

#include <memory>

namespace preview {

namespace {

constexpr qint64 kProportionScale = 10000000;

// Lets unique_ptr release the decompressor on each early return of decodeJpeg().
struct TjCloser {
    void operator()(void *handle) const { tjDestroy(handle); }
};

// Decodes a JPEG through libjpeg-turbo at 1/denominator of its size.
QImage decodeJpeg(const QByteArray &data, int denominator)
{
    std::unique_ptr<void, TjCloser> tj(tjInitDecompress());
    if (!tj)
        return {};
    auto *bytes = reinterpret_cast<unsigned char *>(const_cast<char *>(data.constData()));
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    if (tjDecompressHeader3(tj.get(), bytes, static_cast<unsigned long>(data.size()), &width, &height, &subsampling,
                            &colourspace)
        != 0)
        return {};
    const tjscalingfactor factor{1, denominator};
    // TJSCALED rounds up, so 1001 pixels at a quarter give 251; the image must have exactly this
    // size for the decoder's output to fit.
    const int w = TJSCALED(width, factor), h = TJSCALED(height, factor);
    if (w <= 0 || h <= 0)
        return {};
    QImage image(w, h, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    // Format_RGB32 is B, G, R, X in memory on little-endian machines.
    const int pixelFormat = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? TJPF_BGRX : TJPF_XRGB;
    if (tjDecompress2(tj.get(), bytes, static_cast<unsigned long>(data.size()), image.bits(), w,
                      int(image.bytesPerLine()), h, pixelFormat, TJFLAG_ACCURATEDCT)
        != 0)
        return {};
    return image;
}

} // namespace

int decodeDenominator(qint64 fileBytes)
{
    // Rounded down to whole KiB: 409,599 bytes count as 399 and decode at full size, 409,600 count
    // as 400 and are halved.
    const qint64 kib = fileBytes / 1024;
    if (kib > 3000)
        return 4;
    if (kib >= 400)
        return 2;
    return 1;
}

QSize fittedSize(QSize picture)
{
    if (picture.width() <= 0 || picture.height() <= 0)
        return {};
    const qint64 proportion = qint64(picture.height()) * kProportionScale / picture.width();
    if (proportion <= 0)
        return {kWidth, 1};
    qint64 width = kWidth, height = kHeight;
    if (picture.width() >= picture.height()) {
        height = kWidth * proportion / kProportionScale;
        // A 4000 x 3000 picture has proportion 7,500,000 and would be 330 high, so height becomes
        // 329 and width 438.
        if (height > kHeight) {
            height = kHeight;
            width = kHeight * kProportionScale / proportion;
        }
    } else {
        // Taller than wide, so at full height the width stays below 329 and needs no second check.
        width = kHeight * kProportionScale / proportion;
    }
    // Extreme proportions can round a side down to 0; one pixel is kept.
    return {int(std::max<qint64>(1, width)), int(std::max<qint64>(1, height))};
}

QImage preparePicture(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    QImage decoded = decodeJpeg(data, decodeDenominator(data.size()));
    if (decoded.isNull()) {
        // Once more at full size; the general reader also takes a file that
        // is not JPEG inside.
        decoded = decodeJpeg(data, 1);
        if (decoded.isNull())
            decoded = QImage::fromData(data);
    }
    if (decoded.isNull())
        return {};
    const QSize size = fittedSize(decoded.size());
    const QImage scaled = decoded.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QImage canvas = blackPicture();
    // fittedSize() fills at least one side, so only the other needs centring: 438 x 329 lands at
    // (1, 0).
    const QPoint at = size.width() < kWidth ? QPoint((kWidth - size.width()) / 2, 0)
                                            : QPoint(0, (kHeight - size.height()) / 2);
    QPainter painter(&canvas);
    painter.drawImage(at, scaled);
    return canvas;
}

QImage blackPicture()
{
    QImage black(kWidth, kHeight, QImage::Format_RGB32);
    black.fill(Qt::black);
    return black;
}

} // namespace preview
