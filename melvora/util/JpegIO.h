#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

// JPEG reading and writing over libjpeg-turbo. Pictures of many megapixels
// are decoded at a reduced DCT scale when only a small copy is needed, which
// is several times faster than decoding in full and scaling down.
namespace JpegIO {

// The largest picture decoded into memory, in pixels (480 MB at 32 bits):
// far beyond any camera, small enough that a damaged or hostile header
// cannot ask for tens of gigabytes.
inline constexpr qint64 kMaxPixels = 120'000'000;
// The largest stored size accepted at all, even when a reduced scale would
// decode it within the cap above.
inline constexpr qint64 kMaxStoredPixels = 1'000'000'000;

enum class DecodeError {
    None,
    Unreadable,   // the file cannot be read, or is not a regular file
    NotAPicture,  // no JPEG (or no picture Qt reads), or damaged beyond use
    TooLarge,     // the picture would pass the pixel caps above
};

// "picture too large" and the like, for logs and the command line.
QString errorText(DecodeError error);

// Width and height from the JPEG header, without decoding; an invalid size
// when the data is not a JPEG the library understands.
QSize headerSize(const QByteArray &jpeg);
QSize headerSizeOfFile(const QString &path);

// True when the bytes start like a JPEG stream (SOI marker).
bool looksLikeJpeg(const QByteArray &bytes);

// Decodes to Format_RGB32. With a valid minSize the decoder picks the
// smallest DCT scale (1/8 ... 1) whose result is still at least minSize in
// both directions; otherwise the picture is decoded in full. A picture is
// never enlarged. A null image when decoding fails or the picture passes the
// pixel caps; `error` says which.
QImage decode(const QByteArray &jpeg, QSize minSize = {}, DecodeError *error = nullptr);
QImage decodeFile(const QString &path, QSize minSize = {}, DecodeError *error = nullptr);

// Reads a picture file as 32-bit RGB: a JPEG through the decoder above,
// any other format through Qt's readers. For a JPEG, `atLeastFor` is asked
// with the stored size for the least size the picture is needed at, which
// lets the decoder scale down by a DCT factor. `originalSize` receives the
// stored size. A null image when the file cannot be read.
QImage loadPicture(const QString &path, const std::function<QSize(QSize)> &atLeastFor = {},
                   QSize *originalSize = nullptr, DecodeError *error = nullptr);

// Encodes as 24-bit JPEG with 4:2:2 chroma subsampling; quality 1 ... 100.
// An empty array when encoding fails.
QByteArray encode(const QImage &image, int quality);

// Encodes and writes a JPEG through a temporary file beside the target, so
// a failed write never leaves a damaged picture behind.
bool saveFile(const QImage &image, const QString &path, int quality);

} // namespace JpegIO
