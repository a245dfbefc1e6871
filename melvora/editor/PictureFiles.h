#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include "util/JpegIO.h"

// Reading and writing the editor's pictures. Reading recognises the format
// by content, not by name; every write goes through a temporary file
// beside the target, so a failed save never leaves a damaged picture.
namespace PictureFiles {

// JPEG quality of every JPEG the editor writes: near the best the format
// gives, as the working copies are re-edited.
inline constexpr int kJpegQuality = 95;
// Pictures above this many pixels are refused before they are decoded, so
// an oversized file gives a message instead of exhausting memory.
inline constexpr qint64 kMaxPixels = JpegIO::kMaxPixels;

enum class LoadError { None, Unreadable, NotAPicture, TooLarge };

// The stored size without decoding; invalid when the file is no picture.
QSize storedSize(const QString &path);

// Decodes a picture as Format_RGB32. With a valid minSize a JPEG may be
// decoded at a reduced DCT scale that is still at least that large.
QImage load(const QString &path, LoadError *error = nullptr, QSize minSize = {});

enum class Format { Jpeg, Tiff, Bmp, Gif };

// JPEG: 24 bits, 4:2:2 chroma subsampling, kJpegQuality. TIFF: 24 bits,
// LZW. BMP: 24 bits, uncompressed. GIF: 8 bits, a palette of the picture's
// own 256 colours. False when the picture cannot be written (error says
// why); the target is then untouched.
bool save(const QImage &picture, const QString &path, Format format, QString *error = nullptr);
// The same for the editor's own scratch files (working copies, thumbnails,
// undo snapshots): still written beside the target and renamed over it,
// but not flushed to the disk first, which would cost more than the
// picture itself when a folder of thousands is read.
bool saveScratch(const QImage &picture, const QString &path, Format format, QString *error = nullptr);

// The GIF writer alone (giflib), for the save above.
bool saveGif8(const QImage &picture, const QString &path, QString *error);

} // namespace PictureFiles
