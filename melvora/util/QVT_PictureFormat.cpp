/*
 * Recognises picture formats by their leading bytes and turns format codes into display text.
 * Detection on a file reads a bounded head and passes it to detection on data, which compares
 * signatures in turn; JPEG data goes on to a walk over its segments. A byte read past the end
 * counts as 0, so short data ends as Unknown or as the plain variant of its format.
 */
#include "QVT_PictureFormat.h"

#include <QFile>

namespace {

constexpr qint64 kHeadBytes = 256 * 1024;   // far enough for JPEG headers with thumbnails

// Only the upper end is checked; i must not be negative.
quint8 u8(const QByteArray &d, qsizetype i) { return i < d.size() ? quint8(d[i]) : 0; }
quint16 be16(const QByteArray &d, qsizetype i) { return quint16(u8(d, i) << 8 | u8(d, i + 1)); }
quint32 le32(const QByteArray &d, qsizetype i)
{
    // Each byte is widened before its shift, because a promoted int shifted by 24 could run into
    // the sign bit.
    return quint32(u8(d, i)) | quint32(u8(d, i + 1)) << 8 | quint32(u8(d, i + 2)) << 16 | quint32(u8(d, i + 3)) << 24;
}

// Walks the segments up to the first frame header: whether an EXIF block
// came before it, and the sampling factors of the first component.
PictureFormat jpegFormat(const QByteArray &d)
{
    bool exif = false;
    qsizetype pos = 2;
    while (pos + 4 <= d.size()) {
        if (u8(d, pos) != 0xFF)
            return PictureFormat::Unknown;
        const quint8 marker = u8(d, pos + 1);
        if (marker == 0xFF) {   // fill byte
            ++pos;
            continue;
        }
        // The length counts its own two bytes but not the marker: a segment at 2 with length 16 is
        // followed by one at 20.
        const quint16 len = be16(d, pos + 2);
        if (len < 2)
            return PictureFormat::Unknown;
        // Other data, such as XMP, uses this marker too, so the name decides; the explicit size
        // keeps its two zero bytes in the comparison.
        if (marker == 0xE1 && d.mid(pos + 4, 6) == QByteArray("Exif\0\0", 6))
            exif = true;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Subsampling is the ratio of the brightness factors to those of
            // the colour components: 2x1 is 4:2:2, 2x2 is 4:2:0.
            const quint8 components = u8(d, pos + 9);
            int kind = 0;
            if (components >= 3) {
                // A sampling byte holds the horizontal factor in its high half and the vertical
                // one in its low half. With 0x22 for the first component and 0x11 for the second,
                // both ratios are 2 and kind is 2; 0x21 gives kind 1.
                const quint8 y = u8(d, pos + 11), c = u8(d, pos + 14);
                // A factor of 0 in damaged data would otherwise divide by zero.
                const int ch = qMax(1, c >> 4), cv = qMax(1, c & 0x0F);
                const int h = (y >> 4) / ch, v = (y & 0x0F) / cv;
                kind = h == 2 && v == 1 ? 1 : h == 2 && v == 2 ? 2 : 0;
            }
            static const PictureFormat kJfif[] = {PictureFormat::Jfif, PictureFormat::Jfif422, PictureFormat::Jfif411};
            static const PictureFormat kExif[] = {PictureFormat::Exif, PictureFormat::Exif422, PictureFormat::Exif411};
            return exif ? kExif[kind] : kJfif[kind];
        }
        pos += 2 + len;
    }
    return PictureFormat::Unknown;
}

} // namespace

QString PictureFormatText(int code)
{
    switch (PictureFormat(code)) {
    case PictureFormat::Bmp: return QStringLiteral("Windows BMP");
    case PictureFormat::BmpCompressed: return QStringLiteral("compressed Windows BMP");
    case PictureFormat::Gif: return QStringLiteral("CompuServe GIF");
    case PictureFormat::Jfif: return QStringLiteral("Jpeg File Interchange Format");
    case PictureFormat::Jfif422: return QStringLiteral("JPEG  4:2:2");
    case PictureFormat::Jfif411: return QStringLiteral("JPEG  4:1:1");
    case PictureFormat::Exif: return QStringLiteral("JPEG compressed Exif file");
    case PictureFormat::Exif422: return QStringLiteral("JPEG 4:2:2 compressed Exif file");
    case PictureFormat::Exif411: return QStringLiteral("JPEG 4:1:1 compressed Exif file");
    case PictureFormat::Tiff: return QStringLiteral("Tagged Image File Format");
    case PictureFormat::Png: return QStringLiteral("Portable Network Graphics");
    case PictureFormat::Pcx: return QStringLiteral("ZSoft PCX");
    case PictureFormat::Tga: return QStringLiteral("Truevision TARGA");
    case PictureFormat::Unknown: break;
    }
    return QStringLiteral("NOT SUPPORTED");
}

PictureFormat DetectPictureFormat(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return PictureFormat::Unknown;
    return DetectPictureFormatOfData(file.read(kHeadBytes));
}

PictureFormat DetectPictureFormatOfData(const QByteArray &d)
{
    if (d.startsWith("\xFF\xD8"))
        return jpegFormat(d);
    // The compression field fills bytes 30 to 33, hence the minimum of 34.
    if (d.startsWith("BM") && d.size() >= 34) {
        const quint32 compression = le32(d, 30);
        return compression == 1 || compression == 2 ? PictureFormat::BmpCompressed : PictureFormat::Bmp;
    }
    if (d.startsWith("GIF87a") || d.startsWith("GIF89a"))
        return PictureFormat::Gif;
    if (d.startsWith("\x89PNG\r\n\x1A\n"))
        return PictureFormat::Png;
    if (d.startsWith(QByteArray("II*\0", 4)) || d.startsWith(QByteArray("MM\0*", 4)))
        return PictureFormat::Tiff;
    // One signature byte proves little, so the header size, version and encoding byte must fit
    // too.
    if (d.size() >= 128 && u8(d, 0) == 0x0A && u8(d, 1) <= 5 && u8(d, 2) == 1)
        return PictureFormat::Pcx;
    return PictureFormat::Unknown;
}
