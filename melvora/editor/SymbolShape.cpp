/*
 * Turns a symbol's settings into a 500 x 500 picture and, when wanted, a mask that matches it
 * pixel for pixel. SymbolOutline works out the cornered shapes and SymbolPath the curved ones, and
 * each asks the other for the rest. One stroke routine draws that path with the same pen into the
 * picture, the mask and a scratch outline. The scratch outline bounds a flood fill from the
 * centre, and the pixels it reaches are painted into picture and mask alike. Line width, corner
 * value and spike length are clamped where they are used, so the caller's settings stay unchanged.
 */
#include "SymbolShape.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr int kS = SymbolSpec::Side;
constexpr int kC = kS / 2;

// Integer division: width 5 gives 2 and width 1 gives 0. The closed shapes are drawn in by this
// much to make room for the outer half of the pen.
int halfWidth(const SymbolSpec &design)
{
    return std::clamp(design.lineWidth, 1, 250) / 2;
}

int countOf(const SymbolSpec &design)
{
    return std::clamp(design.corner, 3, 100);
}

// Corners on a circle of radius 240 - h around (260, 260), beginning at the top: with h = 2 the
// radius is 238 and the first point (260, 22). The loop includes i == n, which repeats the first
// point and so closes the outline.
QPolygon polygonPoints(int n, int h)
{
    const double r = 240 - h;
    QPolygon points;
    for (int i = 0; i <= n; ++i) {
        const double t = 2 * std::numbers::pi * i / n + std::numbers::pi / 2;
        points << QPoint(SymbolRound(std::cos(t) * r + 250) + 10, SymbolRound(250 - std::sin(t) * r) + 10);
    }
    return points;
}

QPolygon starPoints(int n, int length, int h)
{
    const double r = 240 - h;
    QPolygon points;
    for (int i = 0; i <= 2 * n; ++i) {
        const double t = i * 2 * std::numbers::pi / (2 * n);
        // Odd steps are the spike tips, even ones the notches between them: with h = 2 and length
        // 120 they lie 238 and 118 from the centre.
        const double radius = i % 2 == 1 ? r : r - length;
        points << QPoint(250 + SymbolRound(std::cos(t) * radius), 250 - SymbolRound(std::sin(t) * radius));
    }
    return points;
}

// The pixels a flood fill from the centre reaches without stepping on the
// outline (4-connected), as a bitmap of 0/1.
std::vector<unsigned char> insideOf(const QImage &outline)
{
    const int w = outline.width(), h = outline.height();
    std::vector<unsigned char> inside(size_t(w) * size_t(h), 0);
    auto blocked = [&](int x, int y) { return qRed(outline.pixel(x, y)) != 0; };
    // When the pen covers the centre there is no inside: the map stays all zero and nothing is
    // filled.
    if (blocked(kC, kC))
        return inside;
    std::vector<QPoint> stack{QPoint(kC, kC)};
    while (!stack.empty()) {
        const QPoint p = stack.back();
        stack.pop_back();
        int x = p.x();
        const int y = p.y();
        // Several runs can seed the same pixel before it is reached; the later seeds end here.
        if (inside[size_t(y) * w + x])
            continue;
        // Backs up to the left end of the free run, so that one seed fills the whole run.
        while (x > 0 && !blocked(x - 1, y) && !inside[size_t(y) * w + x - 1])
            --x;
        bool upOpen = false, downOpen = false;
        for (; x < w && !blocked(x, y) && !inside[size_t(y) * w + x]; ++x) {
            inside[size_t(y) * w + x] = 1;
            for (int dy : {-1, 1}) {
                const int ny = y + dy;
                bool &open = dy < 0 ? upOpen : downOpen;
                if (ny < 0 || ny >= h)
                    continue;
                const bool free = !blocked(x, ny) && !inside[size_t(ny) * w + x];
                // Only the first pixel of a free stretch in the neighbouring row becomes a seed;
                // open remembers whether the pixel before it was free too.
                if (free && !open)
                    stack.push_back(QPoint(x, ny));
                open = free;
            }
        }
    }
    return inside;
}

void stroke(QImage &image, const SymbolSpec &design, const QColor &colour)
{
    QPainter p(&image);
    // Without antialiasing a pixel either takes the pen's colour or stays as it was. Blended edges
    // would count as outline in insideOf, which stops at any red above zero, and would blur the
    // mask's exact 254.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(colour, std::clamp(design.lineWidth, 1, 250), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(SymbolPath(design));
}

// The map is indexed by the image's own width, so the image must be as large as the outline the
// map came from. The cast to QRgb needs a 32-bit format.
void paintInside(QImage &image, const std::vector<unsigned char> &inside, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (inside[size_t(y) * image.width() + x])
                line[x] = colour;
    }
}

SymbolPictures render(const SymbolSpec &design, bool withMask)
{
    SymbolPictures out;
    out.picture = QImage(kS, kS, QImage::Format_RGB32);
    out.picture.fill(Qt::white);
    stroke(out.picture, design, design.lineColour);
    if (withMask) {
        out.mask = QImage(kS, kS, QImage::Format_RGB32);
        out.mask.fill(Qt::black);
        stroke(out.mask, design, QColor(254, 254, 254));
    }
    if (design.fill && design.shape != SymbolKind::Line) {
        // The inside is found on an outline of its own, so a line colour
        // equal to the background or the fill colour cannot change it.
        QImage outline(kS, kS, QImage::Format_RGB32);
        outline.fill(Qt::black);
        // The same path and pen as above, so the inside found here leaves out the outline pixels
        // already drawn.
        stroke(outline, design, QColor(255, 255, 255));
        const std::vector<unsigned char> inside = insideOf(outline);
        paintInside(out.picture, inside, design.fillColour.rgb());
        if (withMask)
            paintInside(out.mask, inside, qRgb(255, 255, 255));
    }
    return out;
}

// The box between its corner points (QRect counts the last pixel in).
QRectF boxF(const SymbolSpec &design)
{
    const QRect box = SymbolBox(design);
    return QRectF(QPointF(box.topLeft()), QPointF(box.bottomRight()));
}

} // namespace

int SymbolSpec::StartCorner(SymbolKind kind)
{
    return kind == SymbolKind::Polygon || kind == SymbolKind::Star ? 5 : 0;
}

int SymbolSpec::CornerMin(SymbolKind kind)
{
    switch (kind) {
    case SymbolKind::Rectangle:
        return 0;
    case SymbolKind::Polygon:
    case SymbolKind::Star:
        return 3;
    default:
        return 1;
    }
}

int SymbolSpec::CornerMax(SymbolKind kind)
{
    switch (kind) {
    case SymbolKind::Rectangle:
        return 500;
    case SymbolKind::Polygon:
    case SymbolKind::Star:
        return 100;
    default:
        return 0;
    }
}

int SymbolRound(double v)
{
    return int(std::nearbyint(v));
}

// Example: line width 5 and aspectBar 15 give h = 2 and an aspect of 2, so f is (498 / 2 - 2 * 2)
// / 2 = 122.5, rounded to 122, and the box runs from (128, 2) to (372, 498). A wide pen with a
// large aspect makes f negative, which normalized() turns round.
QRect SymbolBox(const SymbolSpec &design)
{
    const int h = halfWidth(design);
    const double a = design.aspect();
    const int f = SymbolRound(((kS - h) / a - a * h) / 2);
    return QRect(QPoint(kC - f, h), QPoint(kC + f, kS - h)).normalized();
}

QPainterPath SymbolPath(const SymbolSpec &design)
{
    QPainterPath path;
    switch (design.shape) {
    case SymbolKind::Rectangle: {
        const QRectF box = boxF(design);
        const int corner = std::clamp(design.corner, 0, 500);
        // The corner size spans the whole rounding, so 40 gives a radius of 20.
        if (corner > 0)
            path.addRoundedRect(box, corner / 2.0, corner / 2.0);
        else
            path.addRect(box);
        break;
    }
    case SymbolKind::Ellipse:
        path.addEllipse(boxF(design));
        break;
    case SymbolKind::Line:
        path.moveTo(0, kC);
        path.lineTo(kS, kC);
        break;
    default:
        path.addPolygon(QPolygonF(SymbolOutline(design)));
        break;
    }
    return path;
}

// This and SymbolPath call each other, so each kind must be built directly in one of the two. A
// new kind handled in neither would recurse without end.
QPolygon SymbolOutline(const SymbolSpec &design)
{
    const int h = halfWidth(design);
    switch (design.shape) {
    case SymbolKind::Polygon:
        return polygonPoints(countOf(design), h);
    case SymbolKind::Triangle:
        return polygonPoints(3, h);
    case SymbolKind::Star:
        return starPoints(countOf(design), std::clamp(design.spikeLength, 1, 200), h);
    case SymbolKind::Line:
        return QPolygon({QPoint(0, kC), QPoint(kS, kC)});
    case SymbolKind::Rectangle:
    case SymbolKind::Ellipse:
        break;
    }
    QPolygon outline = SymbolPath(design).toFillPolygon().toPolygon();
    return outline;
}

SymbolPictures RenderSymbol(const SymbolSpec &design)
{
    return render(design, true);
}

QImage RenderSymbolPicture(const SymbolSpec &design)
{
    return render(design, false).picture;
}
