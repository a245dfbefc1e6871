#pragma once

#include "util/JpegIO.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

// One picture drawn onto a video frame: fitted to the frame width (or height
// for portrait pictures), on the background colour, with the picture text in
// a band near the bottom edge when it has one.
namespace KeyFrame {

struct Caption {
    bool visible = false;
    QString fontName;
    QColor color = Qt::white;
    int pointSize = 18;
    bool bold = false;
    int offset = 0;       // pixels between the band and the bottom edge
};

// Where a picture of `picture` size lands on a frame: landscape and square
// pictures take the full width (cropped at top and bottom when taller than
// the frame), portrait pictures the full height.
QRect fitRect(QSize picture, QSize frame);

// Point size of the picture text by resolution (or, for 3GP, by 3GP index).
int captionPointSize(const QString &code, int resolutionIndex, int gp3Index);

// Draws a frame. A null picture gives the background alone (and the band).
QImage render(const QImage &picture, QSize frame, const QColor &background, const Caption &caption,
              const QString &text);

// Loads a picture file scaled for the frame; null when it cannot be read.
QImage loadForFrame(const QString &path, QSize frame, JpegIO::DecodeError *error = nullptr);

} // namespace KeyFrame
