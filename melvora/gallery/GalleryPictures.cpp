#include "GalleryPictures.h"

#include "editor/Geometry.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace GalleryPictures {

QSize targetSize(QSize sourceSize, int size)
{
    const double w = sourceSize.width(), h = sourceSize.height();
    if (w <= 0 || h <= 0)
        return {};
    const int width = w >= h ? int(std::nearbyint(w / h * size)) : size;
    const int height = int(std::nearbyint(width * h / w));
    return {std::max(width, 1), std::max(height, 1)};
}

QImage resample(const QImage &source, QSize size)
{
    return Geometry::Resized(source, size, Geometry::Filter::Bicubic);
}

namespace {

QColor colourOf(int number)
{
    return QColor(number & 0xff, (number >> 8) & 0xff, (number >> 16) & 0xff);
}

// One raised band: light on its top and left edges, dark on its bottom and
// right edges, laid over the picture so that the picture still shows.
void raisedBand(QPainter &p, QRect outer, int thickness)
{
    const QColor light(255, 255, 255, 110);
    const QColor dark(0, 0, 0, 90);
    for (int i = 0; i < thickness; ++i) {
        const QRect r = outer.adjusted(i, i, -i, -i);
        if (r.width() < 2 || r.height() < 2)
            return;
        // The light falls from the top left: the band's outer half catches
        // it, the inner half turns away, which makes it look rounded.
        const bool outerHalf = i < (thickness + 1) / 2;
        p.setPen(outerHalf ? light : dark);
        p.drawLine(r.left(), r.top(), r.right() - 1, r.top());
        p.drawLine(r.left(), r.top() + 1, r.left(), r.bottom() - 1);
        p.setPen(outerHalf ? dark : light);
        p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        p.drawLine(r.right(), r.top(), r.right(), r.bottom() - 1);
    }
}

} // namespace

void drawFrame(QImage &picture, int backgroundColor)
{
    const int w = picture.width(), h = picture.height();
    if (w < 1 || h < 1)
        return;
    const QColor background = colourOf(backgroundColor);
    const QColor shadow(int(std::nearbyint(background.red() * 0.9)), int(std::nearbyint(background.green() * 0.9)),
                        int(std::nearbyint(background.blue() * 0.9)));
    constexpr int offset = 4, band = 5;
    const QRect shape(0, 0, std::max(w - offset, 1), std::max(h - offset, 1));

    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing, false);
    // The shadow: the frame shape moved 4 pixels right and down, seen only
    // where the shape does not cover it.
    p.fillRect(QRect(shape.right() + 1, offset, w - shape.width(), h - offset), shadow);
    p.fillRect(QRect(offset, shape.bottom() + 1, w - offset, h - shape.height()), shadow);
    // Outer band, the silver line, inner band.
    raisedBand(p, shape, band);
    p.setPen(QColor(192, 192, 192));
    p.drawRect(shape.adjusted(band, band, -band - 1, -band - 1));
    raisedBand(p, shape.adjusted(band + 1, band + 1, -band - 1, -band - 1), band);
    // The corners neither the shape nor its shadow reach.
    p.fillRect(QRect(0, h - offset, offset, offset), background);
    p.fillRect(QRect(w - offset, 0, offset, offset), background);
}

int jpegQualityOf(int qualityFactor)
{
    const int factor = std::clamp(qualityFactor, 2, 255);
    return std::clamp(int(std::lround(100.0 - (factor - 2) * 2.5)), 1, 100);
}

} // namespace GalleryPictures
