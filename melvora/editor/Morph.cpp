/*
 * Bends a picture by letting brush strokes change a field of per-pixel displacements and then
 * sampling the source through that field. The setters turn brush and tool into two meshes, one per
 * mouse button, covering the brush square. A stroke starts with press(); move() and repeat() then
 * go through applyAt(), which folds the mesh into the field and renders. Strokes leave the source
 * alone, so strength changes and reset() start from the same pixels. setSource() comes first:
 * without a picture applyAt() does nothing.
 */
#include "Morph.h"

#include <algorithm>
#include <cmath>

namespace Morph {

namespace {
int rnd(double x)
{
    // Uses the current rounding mode, by default halves to even, so 0.5 gives 0 and 1.5 gives 2.
    return int(std::nearbyint(x));
}
std::int32_t toFixed(double v)
{
    // Unlike rnd(), lround takes halves away from zero.
    return std::int32_t(std::lround(v * kOne));
}
} // namespace

double BrushWeight(double x, double y, double pressure, double pinch, double feather)
{
    // From distance 1 on the weight is 0, so the corners of the brush square bend nothing.
    const double d = std::sqrt(x * x + y * y);
    double pinchPart = 0;
    if (d >= 1)
        pinchPart = 0;
    else if (pinch >= 1)
        pinchPart = 1;
    else if (pinch <= -1)
        pinchPart = rnd(d) == 0 ? 1 : 0;
    else {
        // The exponent is 1 at pinch 0, a straight cone 1 - d. Pinch 0.5 gives f = 2, so d = 0.6
        // weighs 0.8; pinch -0.5 gives f = 0.5, so d = 0.25 weighs only 0.25. The branches above
        // keep f from dividing by zero or becoming zero.
        const double f = pinch > 0 ? 1 / (1 - pinch) : pinch + 1;
        pinchPart = std::pow(1 - std::pow(d, f), 1 / f);
    }
    // Feather 0 would divide by zero and means a hard rim. With 0.5 the weight is untouched up to
    // d = 0.5 and halved at d = 0.75.
    const double featherPart = feather == 0 ? 1 : std::clamp((1 - d) / feather, 0.0, 1.0);
    return std::clamp(pinchPart * featherPart * pressure, 0.0, 1.0);
}

int Petals(int param)
{
    // Runs from 1 petal at param 0 to 17 at 100; param 20 gives 4.2, so 4.
    return rnd(param / 100.0 * 16 + 1);
}

int RepeatInterval(Tool tool, int rate)
{
    if (tool == Tool::Warp || rate <= 0)
        return 0;
    return 400 - rate;
}

QPolygon Outline(QPoint centre, int radius)
{
    // The count is even for any radius from 0 up, which lets two alternating colours meet properly
    // at the start. Radius 5 gives 10 corners; k running to n adds the first one again to close
    // the outline.
    const int n = radius + radius % 2 + 4;
    QPolygon p;
    for (int k = 0; k <= n; ++k) {
        const double a = 2 * M_PI * k / n;
        p << QPoint(centre.x() + rnd(radius * std::cos(a)), centre.y() + rnd(radius * std::sin(a)));
    }
    return p;
}

void Engine::setSource(const QImage &picture)
{
    m_source = picture.convertToFormat(QImage::Format_ARGB32);
    m_width = m_source.width();
    m_height = m_source.height();
    // The outermost ring is made transparent (its colour kept), so pixels
    // pulled in from beyond the edge fade out instead of smearing.
    for (int y = 0; y < m_height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(m_source.scanLine(y));
        for (int x = 0; x < m_width; ++x)
            if (y == 0 || x == 0 || y == m_height - 1 || x == m_width - 1)
                line[x] &= 0x00FFFFFFu;
    }
    // A field of zeros shows the source unchanged at any strength, so a plain copy serves as
    // destination without rendering.
    m_field.assign(size_t(m_width) * size_t(m_height), {});
    m_destination = m_source.copy();
    rebuildMeshes();
}

void Engine::setBrush(double pressure, double pinch, double feather)
{
    m_pressure = std::clamp(pressure, 0.0, 1.0);
    m_pinch = std::clamp(pinch, -1.0, 1.0);
    m_feather = std::clamp(feather, 0.0, 1.0);
    rebuildMeshes();
}

void Engine::setSize(int size)
{
    // The lower limit also keeps s - 1 in rebuildMeshes() away from zero.
    m_size = std::clamp(size, 5, 500);
    rebuildMeshes();
}

void Engine::setTool(Tool tool, int param)
{
    m_tool = tool;
    m_param = std::clamp(param, 0, 100);
    rebuildMeshes();
}

void Engine::rebuildMeshes()
{
    const int s = m_size;
    for (auto &m : m_mesh)
        m.assign(size_t(s) * size_t(s), {});
    m_scratch.assign(size_t(s) * size_t(s), {});
    const double half = (s - 1) / 2.0;
    for (int j = 0; j < s; ++j)
        for (int i = 0; i < s; ++i) {
            // Maps the indices 0 ... s - 1 to -1 ... 1; `half` below undoes this to get back to
            // pixels.
            const double x = i * 2.0 / (s - 1) - 1, y = j * 2.0 / (s - 1) - 1;
            const double w = BrushWeight(x, y, m_pressure, m_pinch, m_feather);
            const size_t c = size_t(j) * size_t(s) + size_t(i);
            if (m_tool == Tool::Warp) {
                // Warp has no shape of its own: the mesh holds bare weights, which applyAt()
                // multiplies by the pointer's movement. Both buttons act alike.
                m_mesh[0][c] = m_mesh[1][c] = {toFixed(w), toFixed(w)};
                continue;
            }
            for (int button = 0; button < 2; ++button) {
                double r = std::sqrt(x * x + y * y), a = std::atan2(y, x);
                switch (m_tool) {
                case Tool::Zoom: {
                    const double p = 1 - m_param / 100.0;
                    // At param 20, p is 0.8 and a point at r = 0.5 moves by 0.06. The left button
                    // samples nearer the centre and so enlarges; the right one samples farther out
                    // and shrinks.
                    const double step = (1 - (1 - r) * p) * 0.1;
                    r = button == 0 ? r - step : r + step;
                    break;
                }
                case Tool::Twirl: {
                    // The angle is in radians: param 100 turns by 1, about 57 degrees, before
                    // weighting.
                    const double p = m_param / 100.0;
                    a = button == 0 ? a + p : a - p;
                    break;
                }
                case Tool::Flower: {
                    // A whole petal count makes the sine join without a seam where atan2 jumps
                    // from pi to -pi. Negative values send the left button's sample across the
                    // centre; the right button stops at the centre.
                    const double s2 = std::sin(a * Petals(m_param));
                    r = button == 0 ? r * s2 : r * std::max(0.0, s2);
                    break;
                }
                case Tool::Warp:
                    break;
                }
                // Subtracting the point's own index leaves a displacement in pixels, zero where
                // the tool changes nothing.
                m_mesh[button][c] = {toFixed(w * ((r * std::cos(a) + 1) * half - i)),
                                     toFixed(w * ((r * std::sin(a) + 1) * half - j))};
            }
        }
}

void Engine::press(QPoint pointer, int button)
{
    m_button = button & 1;
    // Positions are kept as the square's top-left corner, not as the pointer.
    m_last = pointer - QPoint(m_size / 2, m_size / 2);
    // Otherwise the direction of the previous stroke would leak into the first move of this one.
    m_smoothed = {};
}

QRect Engine::move(QPoint pointer)
{
    return applyAt(pointer - QPoint(m_size / 2, m_size / 2));
}

QRect Engine::repeat()
{
    return applyAt(m_last);
}

Fixed2 Engine::fieldAt(std::int64_t fx, std::int64_t fy) const
{
    // Bilinear between the four field vectors around the position; outside
    // the picture the nearest edge vector.
    const std::int64_t maxX = std::int64_t(m_width - 1) << 16, maxY = std::int64_t(m_height - 1) << 16;
    fx = std::clamp<std::int64_t>(fx, 0, maxX);
    fy = std::clamp<std::int64_t>(fy, 0, maxY);
    const int x0 = int(fx >> 16), y0 = int(fy >> 16);
    // In the last column or row the neighbour is the pixel itself, so no read leaves the field.
    const int x1 = std::min(x0 + 1, m_width - 1), y1 = std::min(y0 + 1, m_height - 1);
    const std::int64_t ax = fx & 0xFFFF, ay = fy & 0xFFFF;
    auto at = [&](int x, int y) { return m_field[size_t(y) * size_t(m_width) + size_t(x)]; };
    const Fixed2 a = at(x0, y0), b = at(x1, y0), c = at(x0, y1), d = at(x1, y1);
    auto mix = [&](std::int64_t va, std::int64_t vb, std::int64_t vc, std::int64_t vd) {
        const std::int64_t top = va + (((vb - va) * ax) >> 16);
        const std::int64_t bottom = vc + (((vd - vc) * ax) >> 16);
        return std::int32_t(top + (((bottom - top) * ay) >> 16));
    };
    return {mix(a.x, b.x, c.x, d.x), mix(a.y, b.y, c.y, d.y)};
}

QRect Engine::applyAt(QPoint q)
{
    if (m_source.isNull())
        return {};
    // The other tools have complete displacements in their mesh, so they are multiplied by 1.
    std::int64_t fx = kOne, fy = kOne;
    if (m_tool == Tool::Warp) {
        // Old minus new position, because the field points from a destination pixel back to its
        // source. Averaging with the previous step smooths the stroke: two moves of 10 pixels to
        // the right give -5, then -7.5.
        fx = rnd((double(std::int64_t(m_last.x() - q.x()) << 16) + m_smoothed.x) / 2);
        fy = rnd((double(std::int64_t(m_last.y() - q.y()) << 16) + m_smoothed.y) / 2);
        m_smoothed = {std::int32_t(fx), std::int32_t(fy)};
    }
    const std::vector<Fixed2> &mesh = m_mesh[m_button];
    const int s = m_size;
    const QRect square = QRect(q, QSize(s, s)) & QRect(0, 0, m_width, m_height);
    for (int y = square.top(); y <= square.bottom(); ++y)
        for (int x = square.left(); x <= square.right(); ++x) {
            const int i = x - q.x(), j = y - q.y();
            const Fixed2 m = mesh[size_t(j) * size_t(s) + size_t(i)];
            const std::int64_t bx = (fx * m.x) >> 16, by = (fy * m.y) >> 16;
            // The old field is read at the displaced point and the new step added, so strokes
            // build on each other instead of replacing what was there.
            const Fixed2 f = fieldAt((std::int64_t(x) << 16) + bx, (std::int64_t(y) << 16) + by);
            m_scratch[size_t(j) * size_t(s) + size_t(i)] = {std::int32_t(f.x + bx), std::int32_t(f.y + by)};
        }
    // Copied back only now, since fieldAt() reads neighbours that must still hold their old
    // vectors while the square is computed.
    for (int y = square.top(); y <= square.bottom(); ++y)
        for (int x = square.left(); x <= square.right(); ++x)
            m_field[size_t(y) * size_t(m_width) + size_t(x)] =
                m_scratch[size_t(y - q.y()) * size_t(s) + size_t(x - q.x())];
    render(square);
    m_last = q;
    return square;
}

void Engine::render(QRect rect)
{
    if (m_source.isNull())
        return;
    if (rect.isNull())
        rect = m_source.rect();
    rect &= m_source.rect();
    const std::int64_t scale = std::llround(m_scale * kOne);
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        auto *out = reinterpret_cast<QRgb *>(m_destination.scanLine(y));
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const Fixed2 f = m_field[size_t(y) * size_t(m_width) + size_t(x)];
            // Nearest neighbour: the source pixel whose square holds the point.
            const std::int64_t sx = (std::int64_t(x) << 16) + ((scale * f.x) >> 16) + (kOne / 2);
            const std::int64_t sy = (std::int64_t(y) << 16) + ((scale * f.y) >> 16) + (kOne / 2);
            const std::int64_t px = sx >> 16, py = sy >> 16;
            // The shifts round down, so a point just left of or above the picture gets index -1
            // and turns transparent rather than landing on pixel 0.
            out[x] = px < 0 || py < 0 || px >= m_width || py >= m_height
                ? 0u
                : reinterpret_cast<const QRgb *>(m_source.constScanLine(int(py)))[px];
        }
    }
}

void Engine::setScale(double scale)
{
    // The field keeps its full displacements; at 0.5 a vector of 10 pixels samples 5 away, and
    // going back to 1 loses nothing.
    m_scale = scale;
    render();
}

void Engine::reset()
{
    // Brush, tool and meshes stay as they are.
    std::fill(m_field.begin(), m_field.end(), Fixed2{});
    m_scale = 1;
    m_destination = m_source.copy();
}

} // namespace Morph
