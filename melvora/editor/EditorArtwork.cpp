// Draws the artwork the picture editor ships, at build time:
//
//   editor-artwork ARTWORK_SOURCES PROGRAM_FOLDER
//
// - cliparts: every ARTWORK_SOURCES/cliparts/**/<name>.svg becomes, in the
//   same sub-folder of PROGRAM_FOLDER/cliparts/, the picture <name>.jpg, its
//   mask <name>-mask.jpg (the drawing's coverage: white opaque, black
//   transparent) and the gallery thumbnail <name>-thumb.jpg;
// - masks: grey-level masks drawn here, PROGRAM_FOLDER/masks/<name>.jpg and
//   <name>-thumb.jpg (white keeps the picture, black shows the background);
// - frames: frame pictures drawn here, PROGRAM_FOLDER/frames/<name>.bmp in
//   landscape and portrait, with the window in exact magenta.
//
// The three output folders are emptied first, so a renamed source leaves
// nothing behind.
#include "util/JpegIO.h"

#include <QDir>
#include <QDirIterator>
#include <QFont>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSvgRenderer>
#include <QTextStream>
#include <QtMath>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

namespace {

// One shared stream, made at first use. It buffers its text, which is written out at the latest
// when the static object is destroyed at program exit.
QTextStream &err()
{
    static QTextStream s(stderr);
    return s;
}

// Reports a failed write itself, so callers just pass the failure on.
bool saveJpeg(const QImage &img, const QString &path)
{
    if (JpegIO::saveFile(img, path, 92))
        return true;
    err() << "editor-artwork: cannot write " << path << '\n';
    return false;
}

// Fits the picture into a square of the given side and keeps its proportions: a 640 × 480 mask
// with side 100 gives 100 × 75.
QImage thumbnail(const QImage &img, int side)
{
    return img.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// ---- cliparts ---------------------------------------------------------------

// Fully transparent pixels take the colour of a covered neighbour (a few
// pixels deep), so the picture's edge colours stay those of the drawing when
// the layer is scaled or the JPEG blurs the edge; further out white.
QImage clipartColours(const QImage &argb)
{
    const int w = argb.width(), h = argb.height();
    QImage out(w, h, QImage::Format_RGB32);
    std::vector<char> known(size_t(w) * h, 0);
    for (int y = 0; y < h; ++y) {
        // The input must be plain ARGB32, not premultiplied. Premultiplied, a half-covered pure
        // red would hold about 128 in its red channel and come out as dark red once alpha is
        // forced to opaque below.
        const QRgb *in = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        QRgb *o = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            known[size_t(y) * w + x] = qAlpha(in[x]) > 0;
            o[x] = qAlpha(in[x]) > 0 ? (in[x] | 0xFF000000) : 0xFFFFFFFF;
        }
    }
    // Each pass widens the coloured area by one pixel, so six passes reach six pixels beyond the
    // drawing.
    for (int pass = 0; pass < 6; ++pass) {
        // Newly filled pixels are marked in a copy. Marked in known itself, they would feed their
        // right and lower neighbours within the same pass, and the colour would run across the
        // whole picture at once.
        std::vector<char> next = known;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (known[size_t(y) * w + x])
                    continue;
                // Neighbours are tried in the order right, left, below, above; the first one with
                // a known colour wins.
                static const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
                for (int k = 0; k < 4; ++k) {
                    const int nx = x + dx[k], ny = y + dy[k];
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h || !known[size_t(ny) * w + nx])
                        continue;
                    out.setPixel(x, y, out.pixel(nx, ny));
                    next[size_t(y) * w + x] = 1;
                    break;
                }
            }
        known.swap(next);
    }
    return out;
}

// Renders one drawing and writes its three files. base is the output path without an extension,
// and its folder must exist already.
bool makeClipart(const QString &svg, const QString &base)
{
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) {
        err() << "editor-artwork: cannot read " << svg << '\n';
        return false;
    }
    // The drawing's own size sets the pixel size of picture and mask, so the two match pixel for
    // pixel.
    const QSize size = renderer.defaultSize();
    QImage drawn(size, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    {
        // The surrounding block ends the painter before the image is read below.
        QPainter p(&drawn);
        p.setRenderHint(QPainter::Antialiasing);
        renderer.render(&p);
    }
    // Undoes the premultiplication, as clipartColours() needs the true colours of half-covered
    // pixels.
    const QImage argb = drawn.convertToFormat(QImage::Format_ARGB32);
    QImage mask(size, QImage::Format_RGB32);
    QImage onWhite(size, QImage::Format_RGB32);
    onWhite.fill(Qt::white);
    for (int y = 0; y < size.height(); ++y) {
        const QRgb *in = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        QRgb *m = reinterpret_cast<QRgb *>(mask.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            // Coverage becomes grey: alpha 128 on a soft edge gives (128, 128, 128).
            const int a = qAlpha(in[x]);
            m[x] = qRgb(a, a, a);
        }
    }
    {
        // The version on white serves the thumbnail alone; the full picture keeps unblended edge
        // colours, since its mask does the blending later.
        QPainter p(&onWhite);
        p.drawImage(0, 0, drawn);
    }
    // The chain stops at the first file that cannot be written, so a failure can leave some of the
    // three behind.
    return saveJpeg(clipartColours(argb), base + QStringLiteral(".jpg"))
        && saveJpeg(mask, base + QStringLiteral("-mask.jpg"))
        && saveJpeg(thumbnail(onWhite, 80), base + QStringLiteral("-thumb.jpg"));
}

// Returns the number of drawings made, 0 when there are none, or -1 at the first failure. target
// must end with a slash, because names are appended to it directly.
int makeCliparts(const QString &sources, const QString &target)
{
    const QDir from(sources);
    int made = 0;
    QStringList files;
    QDirIterator it(sources, {QStringLiteral("*.svg")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    // The directory iterator promises no order; sorting makes each run work through the files, and
    // so meet an error, in the same order.
    files.sort();
    for (const QString &svg : files) {
        const QString relative = from.relativeFilePath(svg);
        // Drops the four characters of ".svg": animals/cat.svg below sources gives animals/cat
        // below target, to which makeClipart() adds its endings.
        const QString base = target + relative.left(relative.size() - 4);
        QDir().mkpath(QFileInfo(base).path());
        if (!makeClipart(svg, base))
            return -1;
        ++made;
    }
    return made;
}

// A picture of one colour.
QImage plainCard(int w, int h, QColor colour)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}

// ---- grey helpers -------------------------------------------------------------

// One channel of a grey picture as numbers 0..255.
struct Grey {
    int w = 0, h = 0;
    // Row by row, the value of pixel (x, y) at y * w + x. Floats keep the fractions between blur
    // passes, which whole grey levels would lose.
    std::vector<float> v;
    // Reads the green channel for all three, which is right as long as the picture is grey.
    static Grey of(const QImage &img)
    {
        Grey g{img.width(), img.height(), std::vector<float>(size_t(img.width()) * img.height())};
        const QImage rgb = img.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < g.h; ++y)
            for (int x = 0; x < g.w; ++x)
                g.v[size_t(y) * g.w + x] = float(qGreen(rgb.pixel(x, y)));
        return g;
    }
    QImage image() const
    {
        QImage out(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y) {
            QRgb *o = reinterpret_cast<QRgb *>(out.scanLine(y));
            for (int x = 0; x < w; ++x) {
                // Adding 0.5 rounds to the nearest level, so 126.6 becomes 127; the clamp catches
                // small float errors beyond either end.
                const int g = std::clamp(int(v[size_t(y) * w + x] + 0.5f), 0, 255);
                o[x] = qRgb(g, g, g);
            }
        }
        return out;
    }
};

// Three box passes along each axis, close to a Gaussian of about radius r.
void blur(Grey &g, int r)
{
    // A radius of zero or less leaves the picture as it is.
    if (r <= 0)
        return;
    std::vector<float> line;
    // Blurs count lines of the given length. at(i, k) gives a reference to value k of line i, so
    // the same code serves rows and columns. Three rounds of radius r spread a value up to 3r
    // pixels each way.
    auto pass = [&](int count, int length, auto at) {
        line.resize(size_t(length));
        for (int i = 0; i < count; ++i)
            for (int round = 0; round < 3; ++round) {
                // The line is copied first because results go straight back into the picture; the
                // running sum must still see the old values.
                for (int k = 0; k < length; ++k)
                    line[size_t(k)] = at(i, k);
                // The first sum covers the 2r + 1 values around position 0. Positions outside the
                // line take the nearest end value, so the border does not darken.
                float sum = 0;
                for (int k = -r; k <= r; ++k)
                    sum += line[size_t(std::clamp(k, 0, length - 1))];
                for (int k = 0; k < length; ++k) {
                    at(i, k) = sum / float(2 * r + 1);
                    // Slides the window by one: the value entering on the right is added and the
                    // one leaving on the left taken off, so the cost does not grow with r. With r
                    // = 1 the sum at k = 0 is v0 + v0 + v1; adding v2 and removing v0 gives v0 +
                    // v1 + v2 for k = 1.
                    sum += line[size_t(std::clamp(k + r + 1, 0, length - 1))] - line[size_t(std::clamp(k - r, 0, length - 1))];
                }
            }
    };
    // Rows first, then columns on the result; together they blur in both directions.
    pass(g.h, g.w, [&](int y, int x) -> float & { return g.v[size_t(y) * g.w + x]; });
    pass(g.w, g.h, [&](int x, int y) -> float & { return g.v[size_t(y) * g.w + x]; });
}

// A shape filled white on black, softened by radius soft.
QImage shapeMask(QSize size, const QPainterPath &shape, int soft)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::black);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(shape, Qt::white);
    }
    // Without softening, the antialiased edge is the finished mask.
    if (soft <= 0)
        return img;
    Grey g = Grey::of(img);
    blur(g, soft);
    return g.image();
}

// A star has 2 * points corners that alternate between the outer and inner radius, π / points
// apart: 36° for five points. As y grows downwards, the default turn of -π/2 puts the first tip at
// the top.
QPainterPath starPath(QPointF c, double outer, double inner, int points, double turn = -M_PI / 2)
{
    QPainterPath path;
    for (int i = 0; i < 2 * points; ++i) {
        const double r = i % 2 ? inner : outer;
        const double a = turn + i * M_PI / points;
        const QPointF q(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        i ? path.lineTo(q) : path.moveTo(q);
    }
    path.closeSubpath();
    return path;
}

// Starts at the bottom tip, climbs the left side to the notch at a fifth of the height and comes
// down the right. The right half mirrors the left, 0.3 against 0.7 and 0.28 against 0.72, so a
// change to one side needs its counterpart on the other.
QPainterPath heartPath(QRectF r)
{
    const double w = r.width(), h = r.height(), x = r.left(), y = r.top();
    QPainterPath p;
    p.moveTo(x + w / 2, y + h);
    p.cubicTo(x + w * 0.3, y + h * 0.8, x, y + h * 0.6, x, y + h * 0.3);
    p.cubicTo(x, y + h * 0.1, x + w * 0.15, y, x + w * 0.28, y);
    p.cubicTo(x + w * 0.4, y, x + w * 0.48, y + h * 0.08, x + w / 2, y + h * 0.2);
    p.cubicTo(x + w * 0.52, y + h * 0.08, x + w * 0.6, y, x + w * 0.72, y);
    p.cubicTo(x + w * 0.85, y, x + w, y + h * 0.1, x + w, y + h * 0.3);
    p.cubicTo(x + w, y + h * 0.6, x + w * 0.7, y + h * 0.8, x + w / 2, y + h);
    p.closeSubpath();
    return p;
}

// A rectangle whose four edges are torn: points along each edge wander
// inwards and outwards by up to depth.
QPainterPath tornRect(QRectF r, double depth, double step, std::mt19937 &rng)
{
    std::uniform_real_distribution<double> jitter(-depth, depth);
    QPainterPath p;
    auto edge = [&](QPointF a, QPointF b, QPointF inward, bool first) {
        const double length = QLineF(a, b).length();
        // About one point per step, but at least two. An edge of 550 pixels with step 5 gets 110
        // points.
        const int n = std::max(2, int(length / step));
        // The loop stops short of the end corner, because the next edge begins there.
        for (int i = 0; i < n; ++i) {
            const double t = double(i) / n;
            // On top of the random offset lies a slow wave of up to 0.3 × depth, so depth 9 can
            // move a point by as much as 11.7 pixels. Positive values go inwards.
            const double d = jitter(rng) + depth * 0.3 * std::sin(t * 17.0);
            const QPointF q = a + (b - a) * t + inward * d;
            if (first && i == 0)
                p.moveTo(q);
            else
                p.lineTo(q);
        }
    };
    // The four edges run clockwise and form one outline. The first one alone opens the path; a
    // second moveTo would break it into separate pieces.
    edge(r.topLeft(), r.topRight(), {0, 1}, true);
    edge(r.topRight(), r.bottomRight(), {-1, 0}, false);
    edge(r.bottomRight(), r.bottomLeft(), {0, -1}, false);
    edge(r.bottomLeft(), r.topLeft(), {1, 0}, false);
    p.closeSubpath();
    return p;
}

// ---- masks ------------------------------------------------------------------

struct Art {
    // Becomes the stem of the output file name.
    const char *name;
    std::function<QImage(int w, int h)> draw;
};

// Draws an ellipse that is white in the middle and fades to black outwards. inner is the share of
// the radius that stays fully white, and must lie below 0.97, where black is reached.
QImage radialVignette(int w, int h, double inner)
{
    QImage img = plainCard(w, h, Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Moves the origin to the centre and scales half the width and height to 1, so a unit circle
    // becomes an ellipse touching all four sides.
    p.translate(w / 2.0, h / 2.0);
    p.scale(w / 2.0, h / 2.0);
    QRadialGradient g(QPointF(0, 0), 1.0);
    g.setColorAt(0, Qt::white);
    g.setColorAt(inner, Qt::white);
    // Black is reached just inside the rim, so the ellipse's edge does not show against the black
    // card.
    g.setColorAt(0.97, Qt::black);
    g.setColorAt(1, Qt::black);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QPointF(0, 0), 1.0, 1.0);
    return img;
}

// Lists the masks with their drawing code; nothing is drawn until makeMasks() calls an entry. Most
// shapes scale with w and h, but the softening radii are in pixels and would look weaker on a
// larger picture.
std::vector<Art> masks()
{
    return {
        {"vignette-oval", [](int w, int h) { return radialVignette(w, h, 0.55); }},
        {"vignette-soft", [](int w, int h) { return radialVignette(w, h, 0.35); }},
        {"oval", [](int w, int h) {
             QPainterPath p;
             p.addEllipse(QRectF(w * 0.06, h * 0.06, w * 0.88, h * 0.88));
             return shapeMask({w, h}, p, 1);
         }},
        {"circle-soft", [](int w, int h) {
             QPainterPath p;
             // At 640 × 480 the radius is 172.8. Softening by 18 spreads up to 54 pixels further,
             // to 226.8, which still stays within the half height of 240.
             const double r = std::min(w, h) * 0.36;
             p.addEllipse(QPointF(w / 2.0, h / 2.0), r, r);
             return shapeMask({w, h}, p, 18);
         }},
        {"rectangle-soft", [](int w, int h) {
             QPainterPath p;
             // The different fractions give nearly equal margins at 640 × 480: 57.6 pixels at the
             // sides, 52.8 at top and bottom.
             p.addRect(QRectF(w * 0.09, h * 0.11, w * 0.82, h * 0.78));
             return shapeMask({w, h}, p, 22);
         }},
        {"rounded", [](int w, int h) {
             QPainterPath p;
             p.addRoundedRect(QRectF(w * 0.07, h * 0.08, w * 0.86, h * 0.84), h * 0.14, h * 0.14);
             return shapeMask({w, h}, p, 3);
         }},
        {"heart", [](int w, int h) {
             // Sized by the shorter side so the heart fits either orientation, a tenth wider than
             // high, and centred.
             const double s = std::min(w, h) * 0.86;
             return shapeMask({w, h}, heartPath(QRectF((w - s * 1.1) / 2, (h - s) / 2, s * 1.1, s)), 5);
         }},
        {"star", [](int w, int h) {
             // The centre sits below the middle because the top tip reaches the full radius while
             // the two lowest reach about 0.81 of it. At 640 × 480 this leaves about 14 pixels
             // above the star and 31 below.
             return shapeMask({w, h}, starPath({w / 2.0, h * 0.53}, std::min(w, h) * 0.5, std::min(w, h) * 0.22, 5), 4);
         }},
        {"diamond", [](int w, int h) {
             QPainterPath p;
             p.moveTo(w / 2.0, h * 0.04);
             p.lineTo(w * 0.96, h / 2.0);
             p.lineTo(w / 2.0, h * 0.96);
             p.lineTo(w * 0.04, h / 2.0);
             p.closeSubpath();
             return shapeMask({w, h}, p, 10);
         }},
        {"cloud", [](int w, int h) {
             QPainterPath p;
             // With the default odd-even rule, areas covered by two puffs would turn into holes;
             // winding fill joins them all into one shape.
             p.setFillRule(Qt::WindingFill);
             const struct { double x, y, r; } puffs[] = {{0.3, 0.58, 0.2}, {0.5, 0.42, 0.26}, {0.7, 0.55, 0.22},
                                                         {0.42, 0.68, 0.2}, {0.6, 0.7, 0.2}, {0.2, 0.7, 0.13}, {0.82, 0.68, 0.13}};
             for (const auto &q : puffs)
                 p.addEllipse(QPointF(w * q.x, h * q.y), h * q.r * 1.15, h * q.r);
             return shapeMask({w, h}, p, 8);
         }},
        {"torn-edges", [](int w, int h) {
             // The fixed seed gives the same tear on repeated builds.
             std::mt19937 rng(23);
             return shapeMask({w, h}, tornRect(QRectF(w * 0.07, h * 0.08, w * 0.86, h * 0.84), 9, 5, rng), 1);
         }},
        {"brush-strokes", [](int w, int h) {
             QImage img(w, h, QImage::Format_RGB32);
             img.fill(Qt::black);
             // A fixed seed again. The numbers are drawn in sequence, so an extra u(rng) anywhere
             // changes everything drawn after it.
             std::mt19937 rng(7);
             std::uniform_real_distribution<double> u(-1, 1);
             QPainter p(&img);
             p.setRenderHint(QPainter::Antialiasing);
             // Four broad overlapping strokes from left to right: a solid
             // body with wavy edges, and at both ends bristle lines of
             // different lengths, so the ends fray like a real brush.
             const int strokes = 4;
             const double half = h * 0.12;
             for (int s = 0; s < strokes; ++s) {
                 // Stroke centres run from 0.22 to 0.78 of the height. At 480 pixels they lie 89.6
                 // apart while a stroke is 115.2 high, so neighbours overlap by about 25 pixels
                 // before tilt and wobble.
                 const double yc = h * (0.22 + 0.56 * s / (strokes - 1));
                 const double x0 = w * (0.16 + 0.03 * u(rng)), x1 = w * (0.84 + 0.03 * u(rng));
                 const double tilt = h * 0.03 * u(rng);
                 // The stroke's middle line: it passes through yc at the centre of the picture and
                 // is off by tilt at the right side and by -tilt at the left.
                 auto centre = [&](double x) { return yc + tilt * (x - w / 2.0) / (w / 2.0); };
                 QPainterPath body;
                 const int n = 40;
                 // The upper edge runs from left to right and the lower one back again, so both
                 // join into one closed outline. Each point wobbles by up to 0.008 of the height,
                 // just under 4 pixels.
                 for (int i = 0; i <= n; ++i) {
                     const double x = x0 + (x1 - x0) * i / n;
                     const QPointF q(x, centre(x) - half + h * 0.008 * u(rng));
                     i ? body.lineTo(q) : body.moveTo(q);
                 }
                 for (int i = n; i >= 0; --i) {
                     const double x = x0 + (x1 - x0) * i / n;
                     body.lineTo(x, centre(x) + half + h * 0.008 * u(rng));
                 }
                 body.closeSubpath();
                 p.fillPath(body, Qt::white);
                 for (int b = 0; b < 70; ++b) {
                     // Spreads 70 bristles evenly over the stroke's height, each in the middle of
                     // its own slice.
                     const double y = -half + 2 * half * (b + 0.5) / 70;
                     // A bristle sticks out by 0.02 to 0.09 of the width, 12.8 to 57.6 pixels at
                     // 640.
                     const double reach = w * (0.02 + 0.07 * std::abs(u(rng)));
                     p.setPen(QPen(Qt::white, 1.5 + 2.5 * std::abs(u(rng)), Qt::SolidLine, Qt::RoundCap));
                     // Starts 2 pixels inside the body so that no gap shows, and fans out slightly
                     // through the factor 1.05.
                     p.drawLine(QPointF(x0 + 2, centre(x0) + y), QPointF(x0 - reach, centre(x0 - reach) + y * 1.05));
                     const double back = w * (0.02 + 0.07 * std::abs(u(rng)));
                     p.drawLine(QPointF(x1 - 2, centre(x1) + y), QPointF(x1 + back, centre(x1 + back) + y * 1.05));
                 }
             }
             // The painter lives until the function ends, so it has to be closed by hand before
             // the image is read.
             p.end();
             Grey g = Grey::of(img);
             blur(g, 1);
             return g.image();
         }},
        {"film-strip", [](int w, int h) {
             QImage img(w, h, QImage::Format_RGB32);
             img.fill(Qt::black);
             QPainter p(&img);
             p.setRenderHint(QPainter::Antialiasing);
             p.setPen(Qt::NoPen);
             p.setBrush(Qt::white);
             const double band = h * 0.13;
             // The picture area keeps clear of the two hole bands by 0.03 of the height, on top of
             // the band itself.
             p.drawRoundedRect(QRectF(w * 0.04, band + h * 0.03, w * 0.92, h - 2 * band - h * 0.06), 8, 8);
             const double hole = band * 0.42, pitch = w / 16.0;
             // Holes are white as well, so the picture shows through them. At width 640 the pitch
             // is 40 and the first hole starts at 12, which gives 16 holes per band.
             for (double x = pitch * 0.3; x < w; x += pitch) {
                 p.drawRoundedRect(QRectF(x, (band - hole) / 2, pitch * 0.45, hole), 3, 3);
                 p.drawRoundedRect(QRectF(x, h - band + (band - hole) / 2, pitch * 0.45, hole), 3, 3);
             }
             return img;
         }},
        {"halftone", [](int w, int h) {
             // Dots that shrink towards the edges: the picture breaks up
             // into a screen of dots.
             QImage img(w, h, QImage::Format_RGB32);
             img.fill(Qt::black);
             QPainter p(&img);
             p.setRenderHint(QPainter::Antialiasing);
             p.setPen(Qt::NoPen);
             p.setBrush(Qt::white);
             const double pitch = 16;
             for (double y = pitch / 2; y < h; y += pitch)
                 for (double x = pitch / 2; x < w; x += pitch) {
                     // Distance from the centre in half widths and half heights: 1 in the middle
                     // of each side, about 1.41 in the corners.
                     const double dx = (x - w / 2.0) / (w / 2.0), dy = (y - h / 2.0) / (h / 2.0);
                     const double d = std::sqrt(dx * dx + dy * dy);
                     // Up to 0.55 a radius of 16 exceeds half the diagonal of a 16 pixel cell,
                     // about 11.3, so the dots merge into solid white. From there the radius falls
                     // from 12 to 0 at distance 1.05; below 8, at about 0.72, neighbouring dots
                     // separate. The max keeps the corners from getting a negative radius.
                     const double r = d < 0.55 ? pitch : pitch * 0.75 * std::max(0.0, 1.0 - (d - 0.55) / 0.5);
                     p.drawEllipse(QPointF(x, y), r, r);
                 }
             return img;
         }},
        {"fade-right", [](int w, int h) {
             QImage img(w, h, QImage::Format_RGB32);
             QPainter p(&img);
             QLinearGradient g(0, 0, w, 0);
             g.setColorAt(0, Qt::white);
             // Fully white up to 45 % of the width, fully black from 95 %: pixels 288 and 608 at
             // width 640.
             g.setColorAt(0.45, Qt::white);
             g.setColorAt(0.95, Qt::black);
             g.setColorAt(1, Qt::black);
             p.fillRect(img.rect(), g);
             return img;
         }},
    };
}

// Returns the number of masks written, or -1 at the first file that fails. target must end with a
// slash.
int makeMasks(const QString &target)
{
    int made = 0;
    for (const Art &m : masks()) {
        // All masks are drawn in landscape at this one size.
        const QImage img = m.draw(640, 480);
        const QString base = target + QString::fromLatin1(m.name);
        if (!saveJpeg(img, base + QStringLiteral(".jpg")) || !saveJpeg(thumbnail(img, 100), base + QStringLiteral("-thumb.jpg")))
            return -1;
        ++made;
    }
    return made;
}

// ---- frames -----------------------------------------------------------------

const QColor kMagenta(255, 0, 255);

// Punches the window into the finished frame: exact magenta, no smoothing,
// so no half-magenta pixel tints the picture's edge.
void punch(QImage &img, const QPainterPath &window)
{
    // Call this after the frame's own painter has ended, as an image takes one active painter at a
    // time. Antialiased drawing over the window afterwards could mix the key colour into its
    // edges.
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    // Replaces the pixels under the window instead of blending with them.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillPath(window, kMagenta);
}

QPainterPath rectPath(QRectF r)
{
    QPainterPath p;
    p.addRect(r);
    return p;
}

// A frame-sized card filled with a gradient from the top left to the bottom
// right (or from top to bottom).
QImage gradientCard(int w, int h, QColor from, QColor to, bool diagonal = true)
{
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    // Without diagonal the gradient's end point lies straight below its start, which makes the
    // colour change from top to bottom.
    QLinearGradient g(0, 0, diagonal ? w : 0, h);
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    p.fillRect(img.rect(), g);
    return img;
}

// A border of width b drawn as four mitred strips, each filled by paintStrip
// (horizontal for top and bottom, vertical for the sides), with a light edge
// to the top left and a dark one to the bottom right of each strip.
void mitredBorder(QPainter &p, int w, int h, int b, const std::function<void(QPainter &, QRectF, bool)> &paintStrip)
{
    // Outer and inner corners, both clockwise from the top left. Strip k runs from corner k to the
    // next, so 0 is the top, 1 the right, 2 the bottom and 3 the left.
    const QPointF o[4] = {{0, 0}, {double(w), 0}, {double(w), double(h)}, {0, double(h)}};
    const QPointF i[4] = {{double(b), double(b)}, {double(w - b), double(b)}, {double(w - b), double(h - b)}, {double(b), double(h - b)}};
    for (int k = 0; k < 4; ++k) {
        QPainterPath strip;
        strip.moveTo(o[k]);
        strip.lineTo(o[(k + 1) % 4]);
        strip.lineTo(i[(k + 1) % 4]);
        strip.lineTo(i[k]);
        strip.closeSubpath();
        p.save();
        // paintStrip() may fill the whole bounding rectangle; the clip cuts it to the slanted
        // ends. Save and restore keep the clip from reaching the next strip.
        p.setClipPath(strip);
        paintStrip(p, strip.boundingRect(), k % 2 == 0);
        // Shade: top and left strips lit, bottom and right in shadow.
        p.fillPath(strip, k == 0 || k == 3 ? QColor(255, 255, 255, 40) : QColor(0, 0, 0, 60));
        p.restore();
        // Drawn after the restore, so that the clip does not cut away half of the joint line.
        p.setPen(QPen(QColor(0, 0, 0, 90), 1.5));
        p.drawLine(o[k], i[k]);
    }
}

QImage woodFrame(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Both frame sizes have a shorter side of 600, so the border is 66 pixels wide in landscape
    // and portrait alike.
    const int b = std::min(w, h) / 9;
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(0, 1);
    mitredBorder(p, w, h, b, [&](QPainter &q, QRectF r, bool horizontal) {
        q.fillRect(r, QColor(132, 82, 40));
        // Grain: wavy lines along the strip in darker and lighter browns.
        const double length = horizontal ? r.width() : r.height();
        const double across = horizontal ? r.height() : r.width();
        for (int n = 0; n < 46; ++n) {
            const double pos = across * u(rng);
            // Each grain line gets its own wave: 1.5 to 4.5 pixels high and, at 0.01 to 0.03
            // radians per pixel, roughly 210 to 630 pixels long.
            const double amp = 1.5 + 3 * u(rng), freq = 0.01 + 0.02 * u(rng), phase = 6.28 * u(rng);
            QPainterPath line;
            // t runs along the strip in steps of 6 pixels; the horizontal flag decides whether it
            // is used as x or y.
            for (double t = 0; t <= length; t += 6) {
                const double a = pos + amp * std::sin(t * freq + phase);
                const QPointF pt = horizontal ? QPointF(r.left() + t, r.top() + a) : QPointF(r.left() + a, r.top() + t);
                t ? line.lineTo(pt) : line.moveTo(pt);
            }
            const int shade = int(60 * u(rng));
            // Every third line is light and the others are dark, with shade varying the dark ones.
            q.setPen(QPen(n % 3 ? QColor(90 - shade / 2, 50 - shade / 3, 20, 150) : QColor(175, 120, 70, 120), 1 + 2 * u(rng)));
            q.drawPath(line);
        }
    });
    // A dark groove around the window.
    p.setPen(QPen(QColor(60, 34, 14), 4));
    p.setBrush(Qt::NoBrush);
    // The 4 pixel pen is centred 2 pixels outside the window, so the groove ends exactly where the
    // window begins.
    p.drawRect(QRectF(b - 2, b - 2, w - 2 * b + 4, h - 2 * b + 4));
    p.end();
    punch(img, rectPath(QRectF(b, b, w - 2 * b, h - 2 * b)));
    return img;
}

QImage goldFrame(int w, int h)
{
    QImage img = plainCard(w, h, QColor(120, 84, 10));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const int b = std::min(w, h) / 10;
    // Concentric bands of a moulding: light and dark gold in turn.
    const QColor bands[] = {{96, 64, 8}, {214, 170, 60}, {250, 226, 140}, {190, 140, 30}, {140, 98, 16},
                            {236, 200, 96}, {255, 240, 180}, {176, 126, 26}, {110, 76, 10}};
    const int n = int(std::size(bands));
    // Each band is a filled rectangle laid over the one before, so a ring of b / n remains
    // visible, about 6.7 pixels for a border of 60. The order from outside to inside matters. The
    // filled middle is punched out at the end.
    for (int k = 0; k < n; ++k) {
        const double inset = double(b) * k / n;
        // The gradient spans the whole frame rather than one band, which makes the light fall from
        // the top left on all bands together.
        QLinearGradient g(0, 0, w, h);
        g.setColorAt(0, bands[k].lighter(115));
        g.setColorAt(0.5, bands[k]);
        g.setColorAt(1, bands[k].darker(120));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRect(QRectF(inset, inset, w - 2 * inset, h - 2 * inset));
    }
    // Beads along the middle of the moulding.
    const double mid = b * 0.55;
    p.setBrush(QColor(255, 236, 160));
    p.setPen(QPen(QColor(120, 84, 10), 1));
    for (double x = mid; x < w - mid; x += 16) {
        p.drawEllipse(QPointF(x, mid), 3.2, 3.2);
        p.drawEllipse(QPointF(x, h - mid), 3.2, 3.2);
    }
    // Starts one bead down and stops early, since the rows above have already set the corner
    // beads.
    for (double y = mid + 16; y < h - mid - 8; y += 16) {
        p.drawEllipse(QPointF(mid, y), 3.2, 3.2);
        p.drawEllipse(QPointF(w - mid, y), 3.2, 3.2);
    }
    // Corner rosettes.
    for (QPointF c : {QPointF(mid, mid), QPointF(w - mid, mid), QPointF(w - mid, h - mid), QPointF(mid, h - mid)}) {
        p.setBrush(QColor(250, 220, 120));
        p.setPen(QPen(QColor(110, 76, 10), 2));
        // With b = 60 the centre lies 33 pixels in and the outer radius is 25.2, so the tips end
        // at 58.2, just short of the window.
        p.drawPath(starPath(c, b * 0.42, b * 0.2, 8));
        p.setBrush(QColor(160, 110, 20));
        p.drawEllipse(c, b * 0.12, b * 0.12);
    }
    p.end();
    punch(img, rectPath(QRectF(b, b, w - 2 * b, h - 2 * b)));
    return img;
}

QImage passePartout(int w, int h)
{
    QImage img = plainCard(w, h, QColor(30, 30, 32));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // With a shorter side of 600 the dark frame is 21 pixels and the mat 85, which puts the window
    // 106 pixels in.
    const int frame = std::min(w, h) / 28, mat = std::min(w, h) / 7, bevel = 6;
    p.fillRect(QRectF(frame, frame, w - 2 * frame, h - 2 * frame), QColor(242, 236, 220));
    const QRectF window(frame + mat, frame + mat, w - 2 * (frame + mat), h - 2 * (frame + mat));
    // The bevelled cut of the mat: a white edge lit from the top left.
    const QRectF cut = window.adjusted(-bevel, -bevel, bevel, bevel);
    p.fillRect(cut, QColor(255, 255, 250));
    // An L-shaped area between cut and window, along the right and bottom. Its ends run diagonally
    // between the two rectangles' corners, like a mitred bevel.
    QPainterPath shade;
    shade.moveTo(cut.topRight());
    shade.lineTo(cut.bottomRight());
    shade.lineTo(cut.bottomLeft());
    shade.lineTo(window.bottomLeft());
    shade.lineTo(window.bottomRight());
    shade.lineTo(window.topRight());
    shade.closeSubpath();
    p.fillPath(shade, QColor(214, 206, 188));
    p.setPen(QPen(QColor(0, 0, 0, 60), 1));
    p.setBrush(Qt::NoBrush);
    // The half pixel puts the 1 pixel pen on pixel centres, so the antialiased line stays sharp.
    p.drawRect(QRectF(frame + 0.5, frame + 0.5, w - 2 * frame - 1, h - 2 * frame - 1));
    p.end();
    punch(img, rectPath(window));
    return img;
}

QImage polaroid(int w, int h)
{
    QImage img = gradientCard(w, h, QColor(252, 252, 248), QColor(232, 230, 224));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(190, 188, 182), 2));
    p.drawRect(QRectF(1, 1, w - 2, h - 2));
    // The lower margin is much wider, as on an instant photo: 150 pixels against 37 on the other
    // sides.
    const int side = std::min(w, h) / 16, bottom = std::min(w, h) / 4;
    // A strip of tape across the top edge.
    p.save();
    // Moves the origin to the middle of the tape first, so the slight turn pivots there and not
    // around the picture's corner. Where the tape hangs into the window, punch() cuts it off
    // later.
    p.translate(w / 2.0, side * 0.6);
    p.rotate(-4);
    p.fillRect(QRectF(-w * 0.12, -side * 0.7, w * 0.24, side * 1.4), QColor(236, 226, 170, 200));
    p.restore();
    // Inner shadow line where the picture sits in the card.
    const QRectF window(side, side, w - 2 * side, h - side - bottom);
    p.setPen(QPen(QColor(150, 150, 146), 3));
    // A 3 pixel pen centred 1.5 pixels outside the window touches its edge without being cut by
    // punch().
    p.drawRect(window.adjusted(-1.5, -1.5, 1.5, 1.5));
    p.end();
    punch(img, rectPath(window));
    return img;
}

QImage roundedFrame(int w, int h)
{
    QImage img = gradientCard(w, h, QColor(40, 150, 160), QColor(16, 90, 110), false);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const int b = std::min(w, h) / 12, radius = std::min(w, h) / 8;
    const QRectF window(b, b, w - 2 * b, h - 2 * b);
    p.setPen(QPen(QColor(255, 255, 255), 6));
    p.setBrush(Qt::NoBrush);
    // The corner radius grows by the same 7 pixels as the rectangle, which keeps the line parallel
    // to the window around the corners. The 6 pixel pen leaves a gap of 4 to the window.
    p.drawRoundedRect(window.adjusted(-7, -7, 7, 7), radius + 7, radius + 7);
    p.setPen(QPen(QColor(255, 255, 255, 110), 2));
    p.drawRoundedRect(window.adjusted(-b * 0.6, -b * 0.6, b * 0.6, b * 0.6), radius + b * 0.6, radius + b * 0.6);
    p.end();
    // The same rectangle and radius as the base of the lines above; change them together or the
    // gap becomes uneven.
    QPainterPath path;
    path.addRoundedRect(window, radius, radius);
    punch(img, path);
    return img;
}

QImage ovalFrame(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // At 800 × 600 the radius is 560 and the corners are 500 from the centre, so even they stay a
    // little lighter than the end colour.
    QRadialGradient g(QPointF(w / 2.0, h / 2.0), std::max(w, h) * 0.7);
    g.setColorAt(0, QColor(40, 110, 70));
    g.setColorAt(1, QColor(10, 44, 26));
    p.fillRect(img.rect(), g);
    const QRectF window(w * 0.11, h * 0.11, w * 0.78, h * 0.78);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(212, 170, 60), 8));
    // The 8 pixel pen covers 4 to 12 pixels outside the window, and the thin line below 13 to 15,
    // so neither touches the oval or the other.
    p.drawEllipse(window.adjusted(-8, -8, 8, 8));
    p.setPen(QPen(QColor(255, 230, 150), 2));
    p.drawEllipse(window.adjusted(-14, -14, 14, 14));
    p.setPen(QPen(QColor(212, 170, 60), 3));
    p.drawRect(QRectF(12, 12, w - 24, h - 24));
    p.end();
    QPainterPath path;
    path.addEllipse(window);
    punch(img, path);
    return img;
}

// A 35 mm negative: black film, sprocket holes along the long edges, the
// frame number printed in orange beside them.
QImage filmFrame(int w, int h)
{
    // A square counts as landscape.
    const bool landscape = w >= h;
    // Draw it lying and turn it upright for a portrait frame.
    const int lw = landscape ? w : h, lh = landscape ? h : w;
    QImage img(lw, lh, QImage::Format_RGB32);
    img.fill(QColor(18, 16, 14));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double band = lh * 0.14, hole = band * 0.42, pitch = lw / 14.0;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(238, 232, 220));
    // Each band gets 14 holes, as the pitch is a fourteenth of the length and the first one starts
    // 0.3 of a pitch in.
    for (double x = pitch * 0.3; x < lw; x += pitch) {
        p.drawRoundedRect(QRectF(x, (band - hole) / 2, pitch * 0.48, hole), 3, 3);
        p.drawRoundedRect(QRectF(x, lh - band + (band - hole) / 2, pitch * 0.48, hole), 3, 3);
    }
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(int(band * 0.22));
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(240, 140, 30));
    // A point given to drawText() is the start of the baseline, so these digits stand just above
    // the film's lower edge, below the holes.
    p.drawText(QPointF(lw * 0.06, lh - band * 0.08), QStringLiteral("12"));
    p.drawText(QPointF(lw * 0.5, lh - band * 0.08), QStringLiteral("12A"));
    p.drawText(QPointF(lw * 0.8, band * 0.27), QStringLiteral("400"));
    p.end();
    QPainterPath window;
    window.addRoundedRect(QRectF(lw * 0.03, band + lh * 0.02, lw * 0.94, lh - 2 * band - lh * 0.04), 6, 6);
    punch(img, window);
    // A quarter turn swaps width and height back to those asked for, which makeFrames() checks. It
    // moves pixels without blending, so the window stays exact magenta.
    return landscape ? img : img.transformed(QTransform().rotate(90));
}

QImage tornPaper(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Paper with faint fibres.
    p.fillRect(img.rect(), QColor(250, 247, 238));
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(0, 1);
    // Short faint strokes, each end up to 6 pixels away from the start in either direction.
    for (int n = 0; n < 500; ++n) {
        const QPointF a(w * u(rng), h * u(rng));
        p.setPen(QPen(QColor(200, 190, 170, 60), 1));
        p.drawLine(a, a + QPointF(12 * (u(rng) - 0.5), 12 * (u(rng) - 0.5)));
    }
    const double b = std::min(w, h) * 0.1;
    // The tear continues with the same random generator, so changing the number of fibres also
    // changes the shape of the edge.
    const QPainterPath window = tornRect(QRectF(b, b, w - 2 * b, h - 2 * b), 7, 4, rng);
    // The torn edge shows the paper's grey core and a soft shadow.
    p.setPen(QPen(QColor(170, 164, 150), 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(window);
    // Both pens follow the outline itself and punch() removes their inner halves, which leaves
    // about 4.5 pixels of light grey with 2 darker ones next to the window.
    p.setPen(QPen(QColor(120, 114, 100), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(window);
    p.setPen(QPen(QColor(120, 110, 90), 2));
    p.drawRect(QRectF(1, 1, w - 2, h - 2));
    p.end();
    punch(img, window);
    return img;
}

QImage doubleLine(int w, int h)
{
    QImage img = plainCard(w, h, QColor(250, 248, 242));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // With a shorter side of 600 the window starts 54 pixels in; the three lines lie about 16, 30
    // and 50 pixels from the edge.
    const double b = std::min(w, h) * 0.09;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(24, 36, 72), 5));
    p.drawRect(QRectF(b * 0.3, b * 0.3, w - b * 0.6, h - b * 0.6));
    p.setPen(QPen(QColor(24, 36, 72), 2));
    p.drawRect(QRectF(b * 0.55, b * 0.55, w - b * 1.1, h - b * 1.1));
    p.setPen(QPen(QColor(24, 36, 72), 1.5));
    p.drawRect(QRectF(b - 4, b - 4, w - 2 * b + 8, h - 2 * b + 8));
    p.end();
    punch(img, rectPath(QRectF(b, b, w - 2 * b, h - 2 * b)));
    return img;
}

// A postcard: an air-mail border of red and blue stripes around a white
// margin, a stamp in the top right corner over the picture's edge.
QImage postcard(int w, int h)
{
    QImage img = plainCard(w, h, Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double stripe = std::min(w, h) * 0.035;
    p.save();
    // The outer rectangle minus the inner one leaves a ring; as the clip, it confines the slanted
    // bands below to the border.
    QPainterPath border = rectPath(QRectF(0, 0, w, h)).subtracted(rectPath(QRectF(stripe, stripe, w - 2 * stripe, h - 2 * stripe)));
    p.setClipPath(border);
    p.setPen(Qt::NoPen);
    // Each band moves left by h on its way down, so the loop must go well past the right side to
    // cover the bottom right corner.
    for (int k = -h / 20; k < (w + h) / 20 + 2; ++k) {
        QPainterPath band;
        // Bands are 20 pixels wide and start every 40, which leaves white stripes of the same
        // width between them.
        const double x = k * 40.0;
        band.moveTo(x, 0);
        band.lineTo(x + 20, 0);
        band.lineTo(x + 20 - h, h);
        band.lineTo(x - h, h);
        band.closeSubpath();
        // Red for odd k, blue for even. The test also works for negative k, where the remainder is
        // -1 and still counts as true.
        p.fillPath(band, k % 2 ? QColor(200, 30, 40) : QColor(30, 60, 150));
    }
    p.restore();
    const double b = stripe * 2.4;
    const QRectF window(b, b, w - 2 * b, h - 2 * b);
    p.end();
    punch(img, rectPath(window));
    // The stamp goes on after the window, over the picture's corner; it is
    // square-edged and opaque, so no pixel of it mixes with the key colour.
    QPainter s(&img);
    s.setRenderHint(QPainter::Antialiasing, false);
    const double side = std::min(w, h) * 0.17;
    // Placed 12 pixels inside the window's top right corner: at 800 × 600 it starts at x = 635.6
    // and measures 102 × 122.4.
    const QRectF stamp(w - b - side - 12, b + 12, side, side * 1.2);
    s.fillRect(stamp, QColor(250, 246, 230));
    s.fillRect(stamp.adjusted(6, 6, -6, -6), QColor(70, 130, 180));
    // Smooth edges are fine from here on, because sun and ground lie wholly on the stamp and mix
    // with its colours alone.
    s.setRenderHint(QPainter::Antialiasing);
    s.setPen(Qt::NoPen);
    s.setBrush(QColor(250, 210, 80));
    s.drawEllipse(QPointF(stamp.center().x(), stamp.top() + side * 0.45), side * 0.18, side * 0.18);
    s.setBrush(QColor(60, 140, 80));
    s.drawRect(stamp.adjusted(6, side * 0.8, -6, -6));
    s.end();
    return img;
}

// The whole frame is a postage stamp on a dark ground: perforated edge,
// white paper, the picture inside and a value in the corner.
QImage stampFrame(int w, int h)
{
    QImage img = plainCard(w, h, QColor(54, 58, 66));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double margin = std::min(w, h) * 0.04, r = std::min(w, h) * 0.018;
    const QRectF paper(margin, margin, w - 2 * margin, h - 2 * margin);
    QPainterPath edge = rectPath(paper);
    // The holes are spaced three radii apart, so a tooth of one radius remains between two
    // neighbours.
    const double pitch = r * 3;
    // Circles centred on the paper's edge bite half-round notches out of it, top and bottom
    // together; the next loop does the same for the sides.
    for (double x = paper.left() + pitch / 2; x < paper.right(); x += pitch) {
        QPainterPath c1, c2;
        c1.addEllipse(QPointF(x, paper.top()), r, r);
        c2.addEllipse(QPointF(x, paper.bottom()), r, r);
        edge = edge.subtracted(c1).subtracted(c2);
    }
    for (double y = paper.top() + pitch / 2; y < paper.bottom(); y += pitch) {
        QPainterPath c1, c2;
        c1.addEllipse(QPointF(paper.left(), y), r, r);
        c2.addEllipse(QPointF(paper.right(), y), r, r);
        edge = edge.subtracted(c1).subtracted(c2);
    }
    p.fillPath(edge, QColor(252, 250, 244));
    // The white border is 0.07 of the shorter side, 42 pixels at 600; the value's font size and
    // text box follow from it.
    const double b = margin + std::min(w, h) * 0.07;
    const QRectF window(b, b, w - 2 * b, h - 2 * b);
    p.setPen(QPen(QColor(150, 40, 40), 3));
    p.setBrush(Qt::NoBrush);
    p.drawRect(window.adjusted(-6, -6, 6, 6));
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setPixelSize(int((b - margin) * 0.7));
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(150, 40, 40));
    // The box ends at the window's right edge and begins 4 pixels below it, so the right-aligned
    // value stays on the white paper.
    p.drawText(QRectF(window.right() - 160, window.bottom() + 4, 160, b - margin - 6), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("80"));
    p.end();
    punch(img, rectPath(window));
    return img;
}

// A slide mount: light plastic with a rounded window.
QImage slideMount(int w, int h)
{
    QImage img = gradientCard(w, h, QColor(236, 236, 232), QColor(196, 196, 190));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Margins are fractions of each side, not of the shorter one, so the window keeps the
    // proportions of the whole picture.
    const double bx = w * 0.14, by = h * 0.14;
    const QRectF window(bx, by, w - 2 * bx, h - 2 * by);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(160, 160, 154), 5));
    p.drawRoundedRect(window.adjusted(-10, -10, 10, 10), 24, 24);
    p.setPen(QPen(QColor(255, 255, 255), 2));
    p.drawRoundedRect(window.adjusted(-14, -14, 14, 14), 28, 28);
    QFont f(QStringLiteral("DejaVu Sans"));
    // Based on the smaller margin, so the text fits the bottom strip in both orientations.
    f.setPixelSize(int(std::min(bx, by) * 0.3));
    p.setFont(f);
    p.setPen(QColor(120, 120, 116));
    p.drawText(QRectF(0, h - by, w, by), Qt::AlignCenter, QStringLiteral("24 × 36"));
    p.end();
    QPainterPath path;
    path.addRoundedRect(window, 16, 16);
    punch(img, path);
    return img;
}

// Black with gold flourishes in the corners.
QImage ornamentFrame(int w, int h)
{
    QImage img = plainCard(w, h, QColor(16, 16, 20));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double b = std::min(w, h) * 0.1;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(214, 180, 90), 3));
    p.drawRect(QRectF(b * 0.45, b * 0.45, w - b * 0.9, h - b * 0.9));
    for (int k = 0; k < 4; ++k) {
        p.save();
        // Moves the origin to corner k, clockwise from the top left, and turns by a quarter per
        // corner. Positive coordinates then point into the picture each time, and one curl drawn
        // for the top left serves all four.
        p.translate(k == 1 || k == 2 ? w : 0, k >= 2 ? h : 0);
        p.rotate(90 * k);
        QPainterPath curl;
        // The path holds two separate curves: a long outer one and a short inner one whose middle
        // reaches slightly past the border. punch() trims that part.
        curl.moveTo(b * 0.45, b * 2.2);
        curl.cubicTo(b * 0.45, b * 1.0, b * 1.0, b * 0.45, b * 2.2, b * 0.45);
        curl.moveTo(b * 0.8, b * 1.6);
        curl.cubicTo(b * 1.2, b * 1.2, b * 1.0, b * 0.8, b * 1.6, b * 0.8);
        p.setPen(QPen(QColor(232, 200, 110), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(curl);
        p.setBrush(QColor(232, 200, 110));
        p.drawEllipse(QPointF(b * 0.8, b * 0.8), 6, 6);
        p.setBrush(Qt::NoBrush);
        p.restore();
    }
    p.end();
    punch(img, rectPath(QRectF(b, b, w - 2 * b, h - 2 * b)));
    return img;
}

// Each name becomes the start of a file name. The functions must work for any orientation and
// return exactly the size they are given.
std::vector<Art> frames()
{
    return {{"wood", woodFrame},        {"gold", goldFrame},         {"passe-partout", passePartout},
            {"polaroid", polaroid},     {"rounded", roundedFrame},   {"oval", ovalFrame},
            {"film", filmFrame},        {"torn-paper", tornPaper},   {"double-line", doubleLine},
            {"postcard", postcard},     {"stamp", stampFrame},       {"slide-mount", slideMount},
            {"ornament", ornamentFrame}};
}

// Writes each frame in both orientations, 26 files for the 13 entries, and returns the count or -1
// at the first failure.
int makeFrames(const QString &target)
{
    int made = 0;
    for (const Art &f : frames())
        for (const auto &[suffix, size] : {std::pair{"landscape", QSize(800, 600)}, std::pair{"portrait", QSize(600, 800)}}) {
            const QString path = target + QString::fromLatin1(f.name) + u'-' + QString::fromLatin1(suffix) + QStringLiteral(".bmp");
            // 24 bits per pixel without alpha. BMP stores them without loss, which keeps the
            // magenta exact; JPEG would blur it into the frame.
            const QImage img = f.draw(size.width(), size.height()).convertToFormat(QImage::Format_RGB888);
            // The size check catches a drawing function that returns another size, for example one
            // that forgets to turn its portrait version.
            if (img.size() != size || !img.save(path, "BMP")) {
                err() << "editor-artwork: cannot write " << path << '\n';
                return -1;
            }
            ++made;
        }
    return made;
}

// Deletes the folder with everything in it before making it anew, so the path must be one that
// holds nothing but output. Errors are not reported here; they show when the first file cannot be
// saved. The returned path ends with the slash the make functions rely on.
QString freshFolder(const QString &path)
{
    QDir(path).removeRecursively();
    QDir().mkpath(path);
    return path + u'/';
}

} // namespace

// Makes cliparts, masks and frames in that order. Exit code 0 means all three were made, 1 that
// something failed and 2 that the arguments were wrong.
int main(int argc, char **argv)
{
    // The frames draw text, and Qt's fonts need a GUI application object to exist first.
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program's own name counts as the first argument, hence three for two paths.
    if (args.size() != 3) {
        err() << "usage: editor-artwork ARTWORK_SOURCES PROGRAM_FOLDER\n";
        return 2;
    }
    const QString sources = args[1] + u'/', target = args[2] + u'/';
    const int cliparts = makeCliparts(sources + QStringLiteral("cliparts"), freshFolder(target + QStringLiteral("cliparts")));
    // A failure is handed on as -1, so the later steps neither run nor empty their folders.
    const int masksMade = cliparts < 0 ? -1 : makeMasks(freshFolder(target + QStringLiteral("masks")));
    const int framesMade = masksMade < 0 ? -1 : makeFrames(freshFolder(target + QStringLiteral("frames")));
    // Zero counts as failure too: an empty or mistyped source folder gives no cliparts and must
    // not pass as a good build.
    if (cliparts <= 0 || masksMade <= 0 || framesMade <= 0) {
        err() << "editor-artwork: failed\n";
        return 1;
    }
    return 0;
}
