#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

// Reading and writing the production's pictures. JPEG goes through
// libjpeg-turbo; other formats through Qt's readers.
namespace JpegFile {

// Reads a picture as 32-bit RGB. For a JPEG, `atLeast` (when not empty) lets the
// decoder scale down by a DCT factor while both sides stay at least that
// large; `originalSize` receives the size stored in the file.
QImage load(const QString &path, QSize atLeast = {}, QSize *originalSize = nullptr);

// The same, with the least size chosen from the stored size once it is known.
QImage load(const QString &path, const std::function<QSize(QSize)> &atLeastFor, QSize *originalSize = nullptr);

// Writes a baseline JPEG through a temporary file beside the target.
bool save(const QImage &image, const QString &path, int quality = 100);

} // namespace JpegFile
