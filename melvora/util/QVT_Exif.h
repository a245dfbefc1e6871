#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// A short EXIF summary of a JPEG file, read by our own small parser: only
// little-endian ("II") EXIF data directly after the start of the file or
// after a JFIF segment is understood, and only the first entries of each
// directory are looked at (12 of IFD0, 24 of the Exif sub-directory), as
// cameras put the common tags first. Every field keeps its empty value
// when the file has no such data; reading never fails loudly.
class TExif
{
public:
    TExif() = default;
    explicit TExif(const QString &fileName) { read(fileName); }

    // Resets every field and reads the file.
    void read(const QString &fileName);
    // The same on the first bytes of a file already in memory.
    void readData(const QByteArray &head);

    // How much of a file the reader looks at: offsets inside the EXIF
    // block are 16-bit, so nothing lies further out.
    static constexpr qint64 kHeadSize = 30 + 65536;

    bool hasExif = false;          // an APP1 segment was found
    QString description;           // 270 ImageDescription
    QString make;                  // 271 Make
    QString model;                 // 272 Model
    int orientation = 1;           // 274 Orientation
    QString orientationText = QStringLiteral("Normal");
    QString rightsNotice;          // 33432
    QString dateTime;              // 306 DateTime
    QString dateTimeOriginal;      // 36867 (Exif sub-directory)
    QString dateTimeDigitized;     // 36868 (Exif sub-directory)
    QString userComment;           // 37510 (Exif sub-directory)

    // The lines the picture editor shows when hasExif is true.
    QStringList summaryLines() const;

    static QString textOfOrientation(int orientation);
};
