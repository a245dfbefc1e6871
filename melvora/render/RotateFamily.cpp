// Turning shapes: the new picture swinging in about a corner, and a
// rectangle or star that grows while it turns. Angles come from the
// deterministic sine and cosine; the per-pixel work is integer.

#include "DeterministicMath.h"
#include "RenderFamilies.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace transitions::detail {

namespace {

using detmath::kPi;
using detmath::kTwoPi;

constexpr int kAngleSteps = 4096; // the polar shape table: one entry per 1/4096 turn

// The new picture turns about a corner of the frame into place; it starts a
// quarter turn away, outside the frame.
void pivot(const TransitionStyle &s, const Frame &f, int pm)
{
    const bool mx = s.dir == Dir::TopRight || s.dir == Dir::BottomRight;
    const bool my = s.dir == Dir::BottomLeft || s.dir == Dir::BottomRight;
    double sn, cs;
    detmath::sinCos(-kPi / 2 * (1000 - pm) / 1000.0, &sn, &cs);
    const qint64 C = std::llround(cs * 65536), S = std::llround(sn * 65536);
    const qint64 W2 = 2 * qint64(f.w), H2 = 2 * qint64(f.h);
    // Position in the new picture, in 1/65536 of half pixels, of the centre
    // of frame pixel (x, y). Mirroring serves the other three corners.
    auto source = [&](qint64 x, qint64 y, qint64 *ux, qint64 *uy) {
        const qint64 vx = mx ? W2 - (2 * x + 1) : 2 * x + 1;
        const qint64 vy = my ? H2 - (2 * y + 1) : 2 * y + 1;
        const qint64 rx = C * vx + S * vy, ry = -S * vx + C * vy;
        *ux = mx ? (W2 << 16) - rx : rx;
        *uy = my ? (H2 << 16) - ry : ry;
    };
    for (int y = 0; y < f.h; ++y) {
        qint64 ux, uy, ux1, uy1;
        source(0, y, &ux, &uy);
        source(1, y, &ux1, &uy1);
        const qint64 dux = ux1 - ux, duy = uy1 - uy;
        const quint32 *a = f.row(kFrom, y);
        quint32 *o = f.outRow(y);
        for (int x = 0; x < f.w; ++x, ux += dux, uy += duy) {
            const qint64 col = ux >> 17, row = uy >> 17;
            o[x] = (quint64(col) < quint64(f.w) && quint64(row) < quint64(f.h)) ? f.row(kTo, int(row))[col] : a[x];
        }
    }
}

// Distance from the centre to the edge of a shape, per direction, in 1/16
// pixel.
using ShapeTable = std::array<quint16, kAngleSteps>;

quint16 clampRadius(double r)
{
    return quint16(std::clamp(r * 16.0, 0.0, 65535.0));
}

void rectangleTable(ShapeTable &table, double halfW, double halfH, double turn)
{
    for (int i = 0; i < kAngleSteps; ++i) {
        double sn, cs;
        detmath::sinCos(kTwoPi * i / kAngleSteps - turn, &sn, &cs);
        const double ax = std::fabs(cs), ay = std::fabs(sn);
        const double rx = ax > 0 ? halfW / ax : 1e9, ry = ay > 0 ? halfH / ay : 1e9;
        table[i] = clampRadius(std::min(rx, ry));
    }
}

void starTable(ShapeTable &table, double outer, double inner, double turn)
{
    constexpr int kPoints = 5;
    const double arm = kTwoPi / kPoints;
    double s1, c1;
    detmath::sinCos(arm / 2, &s1, &c1);
    for (int i = 0; i < kAngleSteps; ++i) {
        // Within one arm: the tip on angle 0, the notch on half an arm. The
        // edge is the straight line between them (or its mirror image).
        double local = kTwoPi * i / kAngleSteps - turn;
        local -= arm * std::floor(local / arm);
        if (local > arm / 2)
            local = arm - local;
        double sn, cs;
        detmath::sinCos(local, &sn, &cs);
        const double px = outer, py = 0, qx = inner * c1, qy = inner * s1;
        const double dx = qx - px, dy = qy - py;
        const double denom = cs * dy - sn * dx;
        table[i] = clampRadius(denom != 0 ? (px * dy - py * dx) / denom : outer);
    }
}

void polarShape(const TransitionStyle &s, const Frame &f, int pm, const PolarMap &polar)
{
    const double growth = pm / 1000.0;
    const double turn = kPi * growth;
    const double cornerDistance = std::sqrt(double(f.w) * f.w + double(f.h) * f.h) / 2;
    ShapeTable table;
    if (RotateKind(s.kind) == RotateKind::RotatingRectangle) {
        rectangleTable(table, growth * f.w / 2, growth * f.h / 2, turn);
    } else {
        // The notches reach the frame's corners when the run ends.
        const double inner = growth * cornerDistance * 1.02;
        starTable(table, inner * 2.2, inner, turn);
    }
    for (int y = 0; y < f.h; ++y) {
        const size_t base = size_t(y) * f.w;
        const quint16 *radius = polar.radius.data() + base;
        const quint16 *angle = polar.angle.data() + base;
        const quint32 *a = f.row(kFrom, y), *b = f.row(kTo, y);
        quint32 *o = f.outRow(y);
        for (int x = 0; x < f.w; ++x) {
            const quint32 pick = 0u - quint32(radius[x] < table[angle[x] >> 4]);
            o[x] = (b[x] & pick) | (a[x] & ~pick);
        }
    }
}

} // namespace

PolarMap buildPolarMap(int w, int h)
{
    PolarMap map;
    map.radius.resize(size_t(w) * h);
    map.angle.resize(size_t(w) * h);
    const double cx = w / 2.0, cy = h / 2.0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            double a = detmath::atan2(dy, dx);
            if (a < 0)
                a += kTwoPi;
            const size_t i = size_t(y) * w + x;
            map.radius[i] = clampRadius(std::sqrt(dx * dx + dy * dy));
            map.angle[i] = quint16(std::min(65535.0, a / kTwoPi * 65536.0));
        }
    }
    return map;
}

void renderRotate(const TransitionStyle &style, const Frame &frame, int progress, const PolarMap &polar)
{
    if (RotateKind(style.kind) == RotateKind::Pivot)
        pivot(style, frame, perMille(progress));
    else
        polarShape(style, frame, perMille(progress), polar);
}

} // namespace transitions::detail
