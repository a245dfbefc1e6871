#pragma once

#include <QImage>
#include <QString>

#include "util/JpegIO.h"

class ErrorLog;

// The thumbnail file of a picture copy: "_THUMB_" + the picture's file name
// in the same folder (the picture's extension is kept, the content is always
// JPEG), 70 pixels high with a 2-pixel white line along the bottom and right
// edges.
namespace Thumbnail {

inline constexpr int kHeight = 70;
// A thumbnail file larger than this is shrunk when it is read (to kHeight
// high, at most kMaxLoadedWidth wide, keeping its proportions).
inline constexpr int kMaxLoadedHeight = 2 * kHeight;
inline constexpr int kMaxLoadedWidth = 16 * kHeight;

QString pathFor(const QString &picturePath);

// The thumbnail picture made from a decoded picture of any size.
QImage render(const QImage &picture);

// The picture decoded at the smallest size that still gives a sharp
// thumbnail (JPEG at a reduced DCT scale, other formats in full); null when
// it does not decode or is too large to decode; `error` says why.
QImage decodeSmall(const QString &picturePath, JpegIO::DecodeError *error = nullptr);

// Writes the thumbnail of picturePath from the decoded picture (any size),
// replacing an existing one. False when it cannot be written.
bool write(const QString &picturePath, const QImage &picture);

// Writes the thumbnail of picturePath unless it exists; deletes a leftover
// ".bmp" intermediate either way. False when the picture cannot be decoded
// or the file cannot be written. A picture too large to decode is noted in
// the error log when one is given.
bool ensure(const QString &picturePath, ErrorLog *log = nullptr);

// Reads the thumbnail of picturePath. A thumbnail that does not decode is
// noted in the error log and gives a null image.
QImage load(const QString &picturePath, ErrorLog *log);

// Deletes every thumbnail of folder whose picture no longer exists.
void purge(const QString &folder);

} // namespace Thumbnail
