#pragma once

#include <QSize>
#include <QString>

// What the slideshow grid shows about one picture file, read without
// decoding the picture.
namespace PictureInfo {

// Width and height from the file header; invalid when the file is no
// picture the program reads.
QSize sizeOf(const QString &path);

// Quality of a loaded picture from width + height.
int qualityOfLoaded(QSize size);
// Quality of a newly added picture from its width alone.
int qualityOfAdded(QSize size);

// EXIF DateTimeOriginal, else DateTime, else DateTimeDigitized, as
// "dd.MM.yyyy"; empty when the file has none of them (either byte order).
QString exifDate(const QString &path);
// Last write time of the file, local date, "dd.MM.yyyy".
QString fileDate(const QString &path);
// The EXIF date, else the file date.
QString pictureDate(const QString &path);

// File name without extension, in title case.
QString displayName(const QString &fileName);

} // namespace PictureInfo
