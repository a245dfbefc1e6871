// Masks: each style is an order in which the pixels change from the old to
// the new picture. The order is worked out once per frame size (in double
// precision from + - * / and sqrt only, then quantised to 16 bits); a frame
// is then one compare and select per pixel, row by row.
//
// Styles with shreds, speckles and random pieces take their randomness from
// a generator seeded with the style number, so a style looks the same every
// time and everywhere.

#include "DeterministicMath.h"
#include "RenderFamilies.h"

#include <algorithm>
#include <cmath>

namespace transitions::detail {

namespace {

using detmath::kPi;
using detmath::kTwoPi;

// A random value 0 … 1 for a cell of some grid, the same for the same cell.
double cellRandom(std::uint64_t seed, qint64 a, qint64 b = 0, qint64 c = 0)
{
    // Each coordinate is multiplied by its own odd constant before the XOR, so that cells (1, 2)
    // and (2, 1) get different seeds. Drawing once from a fresh generator makes the value depend
    // on the cell alone, not on the order in which pixels are visited.
    detmath::Random r(seed ^ (std::uint64_t(a) * 0xD6E8FEB86659FD93ull) ^ (std::uint64_t(b) * 0xA0761D6478BD642Full)
                      ^ (std::uint64_t(c) * 0xE7037ED1A0B428DBull));
    return r.unit();
}

// Remainder for a positive period that does not turn negative for negative values, unlike fmod:
// wrap(-0.25, 1) = -0.25 + 1 = 0.75. The angle styles need this, as their angles may be below
// zero.
double wrap(double value, double period)
{
    return value - period * std::floor(value / period);
}

// Triangle wave of period 1: it is 1 at whole numbers and 0 halfway between. tri(0.25) = |0.5 - 1|
// = 0.5.
double tri(double t)
{
    return std::fabs(2.0 * wrap(t, 1.0) - 1.0);
}

// Splits a length into n pieces of random size (between half and one and a
// half of the average); answers the n + 1 boundaries.
std::vector<int> unevenCuts(int length, int n, detmath::Random &rng)
{
    std::vector<double> weights(n);
    double total = 0;
    for (double &w : weights)
        total += (w = 0.5 + rng.unit());
    std::vector<int> cuts{0};
    double acc = 0;
    for (int i = 0; i < n; ++i) {
        acc += weights[i];
        // The last boundary is set to length outright, so rounding cannot leave pixels at the end
        // without a piece. Length 100 with weights 0.5 and 1.0 gives the cuts 0, 33, 100. If
        // length is small, neighbouring cuts may be equal and enclose an empty piece.
        cuts.push_back(i + 1 == n ? length : int(length * acc / total));
    }
    return cuts;
}

// Index of the piece that holds position p, and p's place in it (0 … 1).
std::pair<int, double> pieceOf(const std::vector<int> &cuts, int p)
{
    // upper_bound finds the first boundary beyond p, so the one before it opens the piece; empty
    // pieces are passed over. p must be at least 0 and below the last cut, or cuts[i + 1] lies
    // outside the vector. With cuts 0, 33, 100 and p = 40, i is 1 and the place is 7.5 / 67, about
    // 0.11.
    const int i = int(std::upper_bound(cuts.begin(), cuts.end(), p) - cuts.begin()) - 1;
    const int len = std::max(1, cuts[i + 1] - cuts[i]);
    return {i, (p - cuts[i] + 0.5) / len};
}

// Random offsets per band of rows (or columns), the bands themselves of
// random height: the ragged edge of a shred.
std::vector<double> raggedEdge(int length, detmath::Random &rng)
{
    std::vector<double> edge(length);
    // A length of 1080 allows bands of 1 to 27 pixels. The lower limit of 1 matters for lengths
    // under 40, where below() would otherwise divide by zero.
    const int maxBand = std::max(1, length / 40);
    for (int i = 0; i < length;) {
        const int band = 1 + rng.below(maxBand);
        const double value = rng.unit();
        for (int k = 0; k < band && i < length; ++k)
            edge[i++] = value;
    }
    return edge;
}

// One front of a shred (see the variant codes in the registry).
double shredFront(int code, double nx, double ny, double rowJag, double colJag)
{
    // The jag is only added, so it delays the front by up to 0.22 of the way. Fronts that move
    // sideways take it per row, those that move up or down per column. Codes 5, 7 and 9 open from
    // the middle, where their value is lowest; 6, 8 and 10 close in from the edges.
    constexpr double J = 0.22;
    switch (code) {
    case 1: return nx + J * rowJag;
    case 2: return 1 - nx + J * rowJag;
    case 3: return ny + J * colJag;
    case 4: return 1 - ny + J * colJag;
    case 5: return std::fabs(2 * nx - 1) + J * rowJag;
    case 6: return 1 - std::fabs(2 * nx - 1) + J * rowJag;
    case 7: return std::fabs(2 * ny - 1) + J * colJag;
    case 8: return 1 - std::fabs(2 * ny - 1) + J * colJag;
    case 9: return std::max(std::fabs(2 * nx - 1), std::fabs(2 * ny - 1)) + J * (rowJag + colJag) / 2;
    case 10: return 1 - std::max(std::fabs(2 * nx - 1), std::fabs(2 * ny - 1)) + J * (rowJag + colJag) / 2;
    default: return 0;
    }
}

// Position 0 … 1 along a wipe that starts at the given side.
double along(Dir dir, double nx, double ny)
{
    // Only the four sides have a position; any other direction gives 0 everywhere and so adds no
    // order.
    switch (dir) {
    case Dir::Left: return nx;
    case Dir::Right: return 1 - nx;
    case Dir::Top: return ny;
    case Dir::Bottom: return 1 - ny;
    default: return 0;
    }
}

// Directions other than the four sides come back unchanged.
Dir opposite(Dir dir)
{
    switch (dir) {
    case Dir::Left: return Dir::Right;
    case Dir::Right: return Dir::Left;
    case Dir::Top: return Dir::Bottom;
    case Dir::Bottom: return Dir::Top;
    default: return dir;
    }
}

// Criss-cross bars: one set of bars (rows or columns), mode as in the registry.
double crossBar(int mode, int band, double pos)
{
    const bool even = (band & 1) == 0;
    switch (mode) {
    // One side: every other bar runs half a length behind, so the two sets
    // of bars comb through each other.
    case 0: return pos + (even ? 0.0 : 0.5);
    case 1: return 1 - pos + (even ? 0.0 : 0.5);
    // Modes 2 and 3 run even and odd bars against each other at the same time, so both sets finish
    // together.
    case 2: return even ? pos : 1 - pos;
    case 3: return even ? 1 - pos : pos;
    // Modes 4 and 5 run one after the other: even bars take 0 … 1, odd bars 1 … 2 in the opposite
    // direction. In mode 4 at pos 0.25 an even bar gets 0.25 and an odd one 1.75.
    case 4: return even ? pos : 2 - pos;
    case 5: return even ? 1 - pos : 1 + pos;
    default: return pos;
    }
}

// Number of rows that makes the cells about square, rounded to nearest by adding w / 2: 12 columns
// at 1920 x 1080 give (12960 + 960) / 1920 = 7. A very flat frame still gets one row, so callers
// can divide by the result.
int gridRows(int cols, int w, int h)
{
    return std::max(1, int((qint64(cols) * h + w / 2) / std::max(1, w)));
}

// Order of the cells of a cols x rows grid along a square spiral that starts
// in the middle.
std::vector<int> spiralOrder(int cols, int rows)
{
    std::vector<int> order(size_t(cols) * rows, -1);
    int x = (cols - 1) / 2, y = (rows - 1) / 2, placed = 0, step = 1;
    const int dx[4] = {1, 0, -1, 0}, dy[4] = {0, 1, 0, -1};
    auto visit = [&] {
        // The walk may leave the grid, as it does when the grid is not square. Cells outside take
        // no number, so the numbers run from 0 to cols * rows - 1 without gaps.
        if (x >= 0 && x < cols && y >= 0 && y < rows && order[size_t(y) * cols + x] < 0)
            order[size_t(y) * cols + x] = placed++;
    };
    visit();
    for (int d = 0; placed < cols * rows; d = (d + 1) % 4) {
        for (int k = 0; k < step; ++k) {
            x += dx[d];
            y += dy[d];
            visit();
        }
        // The arms are 1, 1, 2, 2, 3, 3 … cells long, so the step grows after every second turn.
        // On a 3 x 3 grid the walk starts at (1, 1), then goes right to (2, 1), down to (2, 2) and
        // left to (1, 2) and (0, 2).
        if (d % 2 == 1)
            ++step;
    }
    return order;
}

// Calls f for each pixel with its indices and the position of its middle as a share of the frame.
// For w = 4, nx is 0.125, 0.375, 0.625 and 0.875; as it stays below 1, int(nx * cols) is a valid
// column. raw must already hold w * h values.
template <typename F>
void fill(std::vector<double> &raw, int w, int h, F &&f)
{
    for (int y = 0; y < h; ++y) {
        const double ny = (y + 0.5) / h;
        double *row = raw.data() + size_t(y) * w;
        for (int x = 0; x < w; ++x)
            row[x] = f(x, y, (x + 0.5) / w, ny);
    }
}

// Gives each pixel its place in the order of change; lower values change first. The scale is free,
// because buildMask() stretches the lowest to the highest value over the 16 bits, so a style may
// return negative values, angles or plain cell numbers.
void buildRaw(const TransitionStyle &s, int w, int h, std::vector<double> &raw)
{
    const std::uint64_t seed = std::uint64_t(s.number);
    detmath::Random rng(seed);
    const double cx = w / 2.0, cy = h / 2.0;
    const double maxRadius = std::sqrt(cx * cx + cy * cy);
    // y grows downwards, so these angles grow clockwise, with 0 pointing right.
    auto angle = [&](int x, int y) { return detmath::atan2(y + 0.5 - cy, x + 0.5 - cx); };

    switch (MaskKind(s.kind)) {
    case MaskKind::Curved:
        fill(raw, w, h, [&](int, int, double nx, double ny) {
            // 0 on the middle line and 1 or -1 at the edges; its square holds the edges back by up
            // to 0.35, which bends the front with the middle ahead.
            const double across = s.dir == Dir::Left || s.dir == Dir::Right ? 2 * ny - 1 : 2 * nx - 1;
            return along(s.dir, nx, ny) + 0.35 * across * across;
        });
        break;
    case MaskKind::Bars: {
        constexpr int kBars = 16;
        const bool rowsMove = s.dir == Dir::Left || s.dir == Dir::Right;
        fill(raw, w, h, [&](int x, int y, double nx, double ny) {
            const int bar = rowsMove ? y * kBars / h : x * kBars / w;
            const bool odd = bar & 1;
            // Variant 1 sends the odd bars back once the even ones are through, variant 2 runs
            // both sets against each other at once, and any other lets the odd bars follow half a
            // length behind.
            switch (s.variant) {
            case 1: return odd ? 1 + along(opposite(s.dir), nx, ny) : along(s.dir, nx, ny);
            case 2: return odd ? along(opposite(s.dir), nx, ny) : along(s.dir, nx, ny);
            default: return along(s.dir, nx, ny) + (odd ? 0.5 : 0.0);
            }
        });
        break;
    }
    case MaskKind::Shred: {
        // Both edges draw from the same generator, so swapping these two lines would change how
        // the style looks.
        const std::vector<double> rowJag = raggedEdge(h, rng);
        const std::vector<double> colJag = raggedEdge(w, rng);
        // The variant packs two front codes: 33 = 2 * 16 + 1 means front 1 and front 2, closing in
        // from left and right. A second code of 0 means a single front; with two, the minimum lets
        // whichever arrives first change the pixel.
        const int first = s.variant % 16, second = s.variant / 16;
        fill(raw, w, h, [&](int x, int y, double nx, double ny) {
            double v = shredFront(first, nx, ny, rowJag[y], colJag[x]);
            if (second)
                v = std::min(v, shredFront(second, nx, ny, rowJag[y], colJag[x]));
            return v;
        });
        break;
    }
    case MaskKind::EllipseCorner:
        fill(raw, w, h, [&](int, int, double nx, double ny) {
            // Mirrors the axes so that the chosen corner becomes (0, 0); top left needs no
            // mirroring.
            const double u = s.dir == Dir::TopRight || s.dir == Dir::BottomRight ? 1 - nx : nx;
            const double v = s.dir == Dir::BottomLeft || s.dir == Dir::BottomRight ? 1 - ny : ny;
            return std::sqrt(u * u + v * v);
        });
        break;
    case MaskKind::Ellipse:
        fill(raw, w, h, [&](int, int, double nx, double ny) {
            // Measured in shares of width and height, so the ellipse follows the shape of the
            // frame. The negated radius reverses the order and closes in from the corners.
            const double r = std::sqrt((2 * nx - 1) * (2 * nx - 1) + (2 * ny - 1) * (2 * ny - 1));
            return s.dir == Dir::Out ? r : -r;
        });
        break;
    case MaskKind::CrissCross: {
        // The tens digit is the mode of the row bars, the units digit that of the column bars: 24
        // gives rows mode 2 and columns mode 4.
        const int rowMode = s.variant / 10, colMode = s.variant % 10;
        fill(raw, w, h, [&](int x, int y, double nx, double ny) {
            return std::min(crossBar(rowMode, y * 12 / h, nx), crossBar(colMode, x * 16 / w, ny));
        });
        break;
    }
    case MaskKind::Diagonal:
        fill(raw, w, h, [&](int, int, double nx, double ny) {
            const double u = s.dir == Dir::TopRight || s.dir == Dir::BottomRight ? 1 - nx : nx;
            const double v = s.dir == Dir::BottomLeft || s.dir == Dir::BottomRight ? 1 - ny : ny;
            return u + v;
        });
        break;
    case MaskKind::DiagonalSweep: {
        // A line through the centre turns from the top-left/bottom-right
        // diagonal; both halves of the picture are swept at once.
        const double diagonal = detmath::atan2(h, w);
        fill(raw, w, h, [&](int x, int y, double, double) {
            const double a = angle(x, y);
            // Points opposite each other across the centre differ by pi, so wrapping at pi instead
            // of a full turn gives them the same rank.
            return wrap(s.dir == Dir::Clockwise ? a - diagonal : diagonal - a, kPi);
        });
        break;
    }
    case MaskKind::Starburst: {
        constexpr int kRays = 8;
        const double sector = kTwoPi / kRays;
        fill(raw, w, h, [&](int x, int y, double, double) {
            // The quarter turn moves the zero from right to top. a is then the share of the way
            // through one of the eight 45-degree sectors, and the distance term lets the outer
            // parts lag, which bends the rays.
            const double fromTop = angle(x, y) + kPi / 2;
            const double a = wrap(s.dir == Dir::Clockwise ? fromTop : -fromTop, sector) / sector;
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            return 0.75 * a + 0.25 * std::sqrt(dx * dx + dy * dy) / maxRadius;
        });
        break;
    }
    case MaskKind::Sweep:
        fill(raw, w, h, [&](int x, int y, double, double) {
            const double fromTop = angle(x, y) + kPi / 2;
            // A pixel straight to the right of the centre has fromTop = pi / 2: it changes after a
            // quarter of a clockwise sweep, or after three quarters the other way round.
            return wrap(s.dir == Dir::Clockwise ? fromTop : -fromTop, kTwoPi);
        });
        break;
    case MaskKind::TriangleShred: {
        const int cols = 12, rows = gridRows(cols, w, h);
        fill(raw, w, h, [&](int, int, double nx, double ny) {
            const double gx = nx * cols, gy = ny * rows;
            const int cx_ = int(gx), cy_ = int(gy);
            const double u = gx - cx_, v = gy - cy_;
            // Cells are split along alternating diagonals, as on a chequerboard, and the half goes
            // into the key as a third coordinate, so each triangle gets its own random value.
            const int half = ((cx_ + cy_) & 1) ? (u > v) : (u + v > 1);
            return cellRandom(seed, cx_, cy_, half);
        });
        break;
    }
    case MaskKind::Speckle: {
        const int speck = std::max(1, std::min(w, h) / 120);
        fill(raw, w, h, [&](int x, int y, double nx, double ny) {
            // Half wipe, half chance: a pixel at position 0.2 ranks between 0.1 and 0.6, so the
            // front is a broad zone of speckles.
            return 0.5 * along(s.dir, nx, ny) + 0.5 * cellRandom(seed, x / speck, y / speck);
        });
        break;
    }
    case MaskKind::RandomSquares: {
        const int side = std::max(2, std::max(w, h) / 20);
        fill(raw, w, h, [&](int x, int y, double, double) { return cellRandom(seed, x / side, y / side); });
        break;
    }
    case MaskKind::Blind: {
        constexpr int kSlats = 12;
        const bool vertical = s.dir == Dir::Vertical;
        fill(raw, w, h, [&](int x, int y, double, double) {
            const int len = vertical ? w : h, pos = vertical ? x : y;
            // The remainder gives the place within a slat without rounding the slat width first.
            // With len = 100 and pos = 10, 120 % 100 = 20, so the pixel is 0.2 into the second
            // slat.
            return double((qint64(pos) * kSlats) % len) / len;
        });
        break;
    }
    case MaskKind::UnevenBlind: {
        const bool vertical = s.dir == Dir::Left || s.dir == Dir::Right;
        const bool reversed = s.dir == Dir::Right || s.dir == Dir::Bottom;
        const std::vector<int> cuts = unevenCuts(vertical ? w : h, 10, rng);
        fill(raw, w, h, [&](int x, int y, double, double) {
            // Only the place within the piece counts, so narrow and wide slats open at the same
            // time and finish together.
            const double t = pieceOf(cuts, vertical ? x : y).second;
            return reversed ? 1 - t : t;
        });
        break;
    }
    case MaskKind::RectShred: {
        // The column cuts must be drawn before the row cuts to keep the look, since both take
        // their numbers from rng in turn.
        const std::vector<int> colCuts = unevenCuts(w, 10, rng);
        const std::vector<int> rowCuts = unevenCuts(h, gridRows(10, w, h), rng);
        fill(raw, w, h, [&](int x, int y, double, double) {
            return cellRandom(seed, pieceOf(colCuts, x).first, pieceOf(rowCuts, y).first);
        });
        break;
    }
    case MaskKind::RectanglesAppear: {
        // Each cell grows from its own middle; the cells start one column
        // (or row) after the other.
        const int cols = 8, rows = gridRows(cols, w, h);
        const bool byColumn = s.dir == Dir::Left || s.dir == Dir::Right;
        const bool reversed = s.dir == Dir::Right || s.dir == Dir::Bottom;
        fill(raw, w, h, [&](int, int, double nx, double ny) {
            const double gx = nx * cols, gy = ny * rows;
            const double local = std::max(std::fabs(2 * (gx - std::floor(gx)) - 1), std::fabs(2 * (gy - std::floor(gy)) - 1));
            const int n = byColumn ? cols : rows;
            int index = byColumn ? int(gx) : int(gy);
            if (reversed)
                index = n - 1 - index;
            // The start takes 0.6 of the range and the growth 0.4. With 8 columns each starts
            // 0.075 after its neighbour, so about five grow at once; the last starts at 0.525 and
            // is full near 0.925.
            return 0.6 * index / n + 0.4 * local;
        });
        break;
    }
    case MaskKind::Spiral: {
        const int cols = 16, rows = gridRows(cols, w, h);
        const std::vector<int> order = spiralOrder(cols, rows);
        fill(raw, w, h, [&](int x, int y, double, double) {
            return double(order[size_t(y * rows / h) * cols + x * cols / w]);
        });
        break;
    }
    case MaskKind::CircularShred:
        fill(raw, w, h, [&](int x, int y, double, double) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            // Eight rings; the limit of 7 catches rounding at the corners. The sectors rise from 6
            // in the inner ring to 34 in the outer one, so that the pieces do not become too long
            // further out.
            const int ring = std::min(7, int(8 * std::sqrt(dx * dx + dy * dy) / maxRadius));
            const int sector = int(wrap(angle(x, y), kTwoPi) / kTwoPi * (6 + 4 * ring));
            return cellRandom(seed, ring, sector);
        });
        break;
    case MaskKind::VShape:
        fill(raw, w, h, [&](int, int, double nx, double ny) {
            const double across = s.dir == Dir::Left || s.dir == Dir::Right ? 2 * ny - 1 : 2 * nx - 1;
            // The linear lag of up to 0.5 at the edges gives straight arms with the tip in the
            // middle ahead.
            return along(s.dir, nx, ny) + 0.5 * std::fabs(across);
        });
        break;
    case MaskKind::BowTie:
        fill(raw, w, h, [&](int, int, double nx, double ny) {
            // The first term is 0 at two opposite edges and 1 halfway between, so two wedges start
            // there and meet in the middle, tips first.
            return s.dir == Dir::Horizontal ? 2 * std::min(nx, 1 - nx) + 0.5 * std::fabs(2 * ny - 1)
                                            : 2 * std::min(ny, 1 - ny) + 0.5 * std::fabs(2 * nx - 1);
        });
        break;
    case MaskKind::DiagonalCross:
        fill(raw, w, h, [&](int, int, double nx, double ny) {
            // 0 on either diagonal and 0.5 at the middle of each side, which therefore lies
            // furthest from the cross.
            const double toDiagonal = std::min(std::fabs(nx - ny), std::fabs(nx + ny - 1));
            const double fromCentre = std::max(std::fabs(2 * nx - 1), std::fabs(2 * ny - 1));
            // The arms of the cross thicken while it grows along the diagonals.
            return 2 * toDiagonal + 0.5 * (s.dir == Dir::Out ? fromCentre : 1 - fromCentre);
        });
        break;
    case MaskKind::Zigzag:
        fill(raw, w, h, [&](int, int, double nx, double ny) {
            // A straight front with teeth 0.08 deep: ten across the width, or eight down the
            // height.
            return s.dir == Dir::Horizontal ? ny + 0.08 * tri(nx * 10) : nx + 0.08 * tri(ny * 8);
        });
        break;
    case MaskKind::DiamondShred: {
        const int side = std::max(4, std::max(w, h) / 12);
        fill(raw, w, h, [&](int x, int y, double, double) {
            // x + y and x - y number strips along the two diagonals. x - y can fall to 1 - h; the
            // added amount keeps it positive, because integer division rounds towards zero and
            // would merge the strips on both sides of 0 into one of double width.
            return cellRandom(seed, (x + y) / side, (x - y + h + side * 64) / side);
        });
        break;
    }
    case MaskKind::Diamond:
        fill(raw, w, h, [&](int, int, double nx, double ny) {
            const double d = std::fabs(2 * nx - 1) + std::fabs(2 * ny - 1);
            return s.dir == Dir::Out ? d : -d;
        });
        break;
    case MaskKind::DiamondBox:
        fill(raw, w, h, [&](int, int, double nx, double ny) {
            // 0 on the diamond through the middles of the four sides. The change spreads from that
            // outline both ways and reaches the centre and the corners last, at 1.
            return std::fabs(std::fabs(2 * nx - 1) + std::fabs(2 * ny - 1) - 1);
        });
        break;
    case MaskKind::Dissolve:
        fill(raw, w, h, [&](int x, int y, double, double) { return cellRandom(seed, x, y); });
        break;
    case MaskKind::RandomBars:
        fill(raw, w, h, [&](int x, int y, double, double) {
            // The key is a single row or column, so the bars are one pixel thick.
            return cellRandom(seed, s.dir == Dir::Horizontal ? y : x);
        });
        break;
    }
}

} // namespace

// Stretches the raw order to ranks from 0 for the first pixels to 65535 for the last. With raw
// values from 0 to 2, a value of 0.5 becomes 0.5 * 32767.5, cut to 16383.
Mask buildMask(const TransitionStyle &style, int w, int h)
{
    std::vector<double> raw(size_t(w) * h, 0.0);
    buildRaw(style, w, h, raw);
    const auto [lo, hi] = std::minmax_element(raw.begin(), raw.end());
    // For an empty frame lo and hi are end iterators and must not be read.
    const double low = raw.empty() ? 0 : *lo;
    const double span = raw.empty() ? 0 : *hi - low;
    Mask mask(raw.size(), 0);
    // When all values are equal there is no span to divide by; the ranks stay 0 and the whole
    // picture changes at once.
    if (span > 0) {
        const double scale = 65535.0 / span;
        for (size_t i = 0; i < raw.size(); ++i)
            mask[i] = quint16(std::clamp((raw[i] - low) * scale, 0.0, 65535.0));
    }
    return mask;
}

// The mask must have been built for the size of this frame, as its rows are f.w apart. At 500 per
// mille the threshold is 32768; at 1000 it is 65536, one above the highest rank, so the last
// pixels change too. At 0 no rank lies below it and the old picture stays whole.
void renderMask(const Mask &mask, const Frame &f, int progress)
{
    // Ranks below the threshold show the new picture.
    const quint32 threshold = quint32(perMille(progress)) * 65536u / 1000u;
    for (int y = 0; y < f.h; ++y) {
        const quint16 *m = mask.data() + size_t(y) * f.w;
        const quint32 *a = f.row(kFrom, y);
        const quint32 *b = f.row(kTo, y);
        quint32 *o = f.outRow(y);
        // Branch-free select: random masks would defeat branch prediction.
        for (int x = 0; x < f.w; ++x) {
            // The comparison gives 1 or 0; subtracted from 0u it becomes all bits set or none,
            // which takes the whole pixel from b or from a.
            const quint32 pick = 0u - quint32(m[x] < threshold);
            o[x] = (b[x] & pick) | (a[x] & ~pick);
        }
    }
}

} // namespace transitions::detail
