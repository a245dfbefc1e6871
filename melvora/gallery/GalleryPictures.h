#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// Turning one source picture into the gallery's thumbnail and large picture.

namespace GalleryPictures {

// The size of a picture of sourceSize whose shorter side is `size`:
// landscape and square pictures get width round(w / h * size), portrait
// pictures width `size`; the height is round(width * h / w). Rounding is to
// the nearest integer, ties to even.
QSize targetSize(QSize sourceSize, int size);

// Bicubic resampling of a 32-bit picture to exactly `size` (libswscale).
// A null image when the scaler refuses the sizes.
QImage resample(const QImage &source, QSize size);

// Draws the raised frame with its drop shadow over the whole picture: a
// 1-pixel silver border, a raised outer and inner band of 5 pixels each, a
// shadow 4 pixels right and down in the background colour darkened to 90 %,
// and the two corners the shadow leaves open in the background colour.
void drawFrame(QImage &picture, int backgroundColor);

// The gallery's quality factor is that of the image library the pictures
// were first made with: 2 (best) to 255. Mapped onto the 1-100 scale of the
// JPEG encoder: 2 -> 100, each step costs 2.5 points, so the factor 4 of the
// gallery gives 95.
int jpegQualityOf(int qualityFactor);
constexpr int kGalleryQualityFactor = 4;

} // namespace GalleryPictures
