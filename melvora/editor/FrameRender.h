#pragma once

#include <QImage>
#include <QSize>

// The frames tool ("Rahmen"): the picture is scaled to a chosen width, a
// frame-sized window is cut out of it at an offset, and the frame picture is
// painted over that window; pure magenta (255, 0, 255) in the frame lets the
// picture show through. The result has the frame's pixel size.
namespace FrameRender {

inline constexpr int kZoomMaximum = 3000;
inline constexpr QRgb kKeyColour = 0xFFFF00FF;   // magenta

// The smallest width the picture may be scaled to so that it still covers
// the frame: the frame's width when the picture is no wider in proportion
// than the frame, else rnd(frame width x a / f) + 1 with a and f the
// width-to-height ratios of picture and frame.
int ZoomMinimum(QSize picture, QSize frame);

// The picture's height at width zoom (integer arithmetic).
int ScaledHeight(QSize picture, int zoom);

// The picture stretched to width zoom and ScaledHeight.
QImage Scaled(const QImage &picture, int zoom);

// The frame-sized window of scaled at (left, top) with the frame painted
// over it: every frame pixel that is not exactly magenta replaces the
// picture's; window pixels outside the scaled picture are white.
QImage Paint(const QImage &scaled, const QImage &frame, int left, int top);

// The frame turned 90 degrees clockwise (width and height swap), exactly.
QImage TurnedClockwise(const QImage &frame);

} // namespace FrameRender
