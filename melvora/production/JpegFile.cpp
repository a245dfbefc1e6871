#include "JpegFile.h"

#include <QFile>
#include <QSaveFile>

#include <turbojpeg.h>

#include <memory>

namespace JpegFile {

namespace {

struct TjHandle {
    tjhandle h;
    explicit TjHandle(bool compress) : h(compress ? tjInitCompress() : tjInitDecompress()) {}
    ~TjHandle() { if (h) tjDestroy(h); }
};

bool isJpeg(const QByteArray &bytes)
{
    return bytes.size() > 3 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xD8 && uchar(bytes[2]) == 0xFF;
}

} // namespace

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
    if (!isJpeg(bytes)) {
        QImage image;
        if (!image.loadFromData(bytes))
            return {};
        if (originalSize)
            *originalSize = image.size();
        return image.convertToFormat(QImage::Format_RGB32);
    }
    TjHandle tj(false);
    if (!tj.h)
        return {};
    int w = 0, h = 0, subsamp = 0, colorspace = 0;
    auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    if (tjDecompressHeader3(tj.h, data, bytes.size(), &w, &h, &subsamp, &colorspace) != 0 || w <= 0 || h <= 0)
        return {};
    if (originalSize)
        *originalSize = QSize(w, h);
    const QSize atLeast = atLeastFor ? atLeastFor(QSize(w, h)) : QSize();
    int outW = w, outH = h;
    if (!atLeast.isEmpty()) {
        int count = 0;
        const tjscalingfactor *factors = tjGetScalingFactors(&count);
        for (int i = 0; i < count; ++i) {
            const int sw = TJSCALED(w, factors[i]);
            const int sh = TJSCALED(h, factors[i]);
            if (sw >= atLeast.width() && sh >= atLeast.height() && sw * sh < outW * outH) {
                outW = sw;
                outH = sh;
            }
        }
    }
    QImage image(outW, outH, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    if (tjDecompress2(tj.h, data, bytes.size(), image.bits(), outW, int(image.bytesPerLine()), outH, TJPF_BGRX,
                      TJFLAG_FASTDCT)
        != 0) {
        // A warning (for example a truncated file) still leaves a usable picture.
        if (tjGetErrorCode(tj.h) != TJERR_WARNING)
            return {};
    }
    return image;
}

bool save(const QImage &source, const QString &path, int quality)
{
    // 32-bit pixels are taken as they are (B, G, R, X in memory), 24-bit
    // ones too; anything else is converted first.
    const bool native = source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_RGB888;
    const QImage image = native ? source : source.convertToFormat(QImage::Format_RGB32);
    const int pixelFormat = image.format() == QImage::Format_RGB888 ? TJPF_RGB : TJPF_BGRX;
    TjHandle tj(true);
    if (!tj.h || image.isNull())
        return false;
    unsigned char *jpeg = nullptr;
    unsigned long size = 0;
    if (tjCompress2(tj.h, image.constBits(), image.width(), int(image.bytesPerLine()), image.height(), pixelFormat,
                    &jpeg, &size, TJSAMP_420, quality, TJFLAG_FASTDCT)
        != 0) {
        tjFree(jpeg);
        return false;
    }
    std::unique_ptr<unsigned char, void (*)(unsigned char *)> owned(jpeg, tjFree);
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (out.write(reinterpret_cast<const char *>(jpeg), qint64(size)) != qint64(size))
        return false;
    return out.commit();
}

} // namespace JpegFile
