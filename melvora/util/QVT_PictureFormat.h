#pragma once

#include <QByteArray>
#include <QString>

// Picture file formats the program reads, as the picture editor names them
// for a loaded picture. The numbers are stable: they may be kept in files.
enum class PictureFormat : int {
    Unknown = 0,
    Bmp = 1,
    BmpCompressed = 2,     // run-length encoded
    Gif = 3,
    Jfif = 4,              // JPEG without chroma subsampling
    Jfif422 = 5,
    Jfif411 = 6,           // 4:2:0, both directions halved
    Exif = 7,
    Exif422 = 8,
    Exif411 = 9,
    Tiff = 10,
    Png = 11,
    Pcx = 12,
    Tga = 13,
};

// Text of a format code; "NOT SUPPORTED" for a code without one.
QString PictureFormatText(int code);
inline QString PictureFormatText(PictureFormat f) { return PictureFormatText(int(f)); }

// The format of a file, told by its first bytes (and for JPEG files by
// their segments). Unknown when the file cannot be read or is none of the
// formats above. TGA files carry no signature and are never recognised.
PictureFormat DetectPictureFormat(const QString &fileName);
// The same on the first bytes of a file (256 KiB are always enough).
PictureFormat DetectPictureFormatOfData(const QByteArray &head);
