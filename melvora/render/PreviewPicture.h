#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// The pictures of the transition previews: decoded at a reduced scale chosen
// by file size, fitted into 440 x 329 by whole-number proportions and put on
// a black background.
namespace preview {

constexpr int kWidth = 440;
constexpr int kHeight = 329;

// The JPEG decoder's scale for a file of this many bytes: full size below
// 400 KiB, half size from 400 KiB up to 3000 KiB, a quarter above.
int decodeDenominator(qint64 fileBytes);

// The size a picture of `picture` size takes inside 440 x 329, kept in
// proportion (height x 10,000,000 div width) with whole-number arithmetic.
// Empty for an empty picture.
QSize fittedSize(QSize picture);

// Decodes the file at its scale (once more at full size when that fails),
// stretches it to fittedSize() by dropping pixels, and centres it on a black
// 440 x 329 picture. A null image when the file cannot be decoded.
QImage preparePicture(const QString &path);

// The black picture that stands before the first row of a slideshow.
QImage blackPicture();

} // namespace preview
