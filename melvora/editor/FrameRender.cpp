/*
 * Puts a picture behind a frame: the caller picks a zoom from ZoomMinimum() upwards, makes the
 * stretched picture once with Scaled(), and can then call Paint() for each new offset without
 * scaling again.
 */
#include "FrameRender.h"

#include <QTransform>

#include <cmath>

namespace FrameRender {

int ZoomMinimum(QSize picture, QSize frame)
{
    if (picture.isEmpty() || frame.isEmpty())
        return frame.width();
    const double a = double(picture.width()) / picture.height();
    const double f = double(frame.width()) / frame.height();
    if (a <= f)
        return frame.width();
    // The added 1 makes up for ScaledHeight() rounding down: 1600 x 900 behind a 400 x 400 frame
    // gives 711 + 1, and width 712 is 400 rows high where 711 would give 399.
    return int(std::nearbyint(frame.width() * a / f)) + 1;
}

int ScaledHeight(QSize picture, int zoom)
{
    return picture.width() > 0 ? int(qint64(zoom) * picture.height() / picture.width()) : 0;
}

QImage Scaled(const QImage &picture, int zoom)
{
    const int h = ScaledHeight(picture.size(), zoom);
    if (picture.isNull() || zoom < 1 || h < 1)
        return {};
    return picture.convertToFormat(QImage::Format_RGB32)
        .scaled(zoom, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage Paint(const QImage &scaled, const QImage &frame, int left, int top)
{
    const QImage f = frame.convertToFormat(QImage::Format_RGB32);
    const QImage s = scaled.convertToFormat(QImage::Format_RGB32);
    QImage out(f.size(), QImage::Format_RGB32);
    for (int y = 0; y < f.height(); ++y) {
        const auto *fl = reinterpret_cast<const QRgb *>(f.constScanLine(y));
        auto *ol = reinterpret_cast<QRgb *>(out.scanLine(y));
        const int sy = top + y;
        const QRgb *sl = sy >= 0 && sy < s.height() ? reinterpret_cast<const QRgb *>(s.constScanLine(sy)) : nullptr;
        for (int x = 0; x < f.width(); ++x) {
            // The top byte of an RGB32 pixel carries no meaning, so it is set before the
            // comparison with the opaque key colour.
            if ((fl[x] | 0xFF000000) != kKeyColour) {
                ol[x] = fl[x] | 0xFF000000;
                continue;
            }
            const int sx = left + x;
            ol[x] = sl && sx >= 0 && sx < s.width() ? sl[sx] | 0xFF000000 : 0xFFFFFFFF;
        }
    }
    return out;
}

QImage TurnedClockwise(const QImage &frame)
{
    // A quarter turn moves whole pixels without blending, so the magenta stays exact and Paint()
    // still recognises it.
    return frame.convertToFormat(QImage::Format_RGB32).transformed(QTransform().rotate(90));
}

} // namespace FrameRender
