#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>

#include <functional>

// The shipped preview photograph at width x height (a pattern when it is
// missing), for benches that paint views.
inline QImage BenchPicture(int width, int height)
{
    const QImage base(QStringLiteral(MELVORA_SOURCE_DIR "/data/preview1.jpg"));
    if (!base.isNull())
        return base.convertToFormat(QImage::Format_RGB32).scaled(width, height, Qt::IgnoreAspectRatio,
                                                                  Qt::SmoothTransformation);
    QImage img(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            img.setPixel(x, y, qRgb(x % 256, y % 256, (x ^ y) % 256));
    return img;
}

// Frames per second of frames calls of frame(k), each followed by the
// painting it asked for.
inline double FramesPerSecond(int frames, const std::function<void(int)> &frame)
{
    QElapsedTimer t;
    t.start();
    for (int k = 0; k < frames; ++k) {
        frame(k);
        QCoreApplication::processEvents();
    }
    return frames / (double(t.nsecsElapsed()) / 1e9);
}
