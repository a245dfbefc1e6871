// Moves: every frame is a short list of rectangles copied from the old or
// the new picture, stretched or squeezed with nearest-neighbour sampling.
// Whole rows are copied with memcpy wherever a rectangle is not scaled.

#include "RenderFamilies.h"

#include <algorithm>
#include <cstring>

namespace transitions::detail {

namespace {

struct Blit {
    int picture;
    int sx, sy, sw, sh; // source rectangle
    int dx, dy, dw, dh; // where it lands (may reach outside the frame)
    bool flipX = false;
    bool flipY = false;
};

using Blits = std::vector<Blit>;

int part(int length, int pm)
{
    return int(qint64(length) * pm / 1000);
}

Blit whole(int picture, int w, int h)
{
    return {picture, 0, 0, w, h, 0, 0, w, h};
}

// Same rectangle in picture and frame: a piece of the picture in its place.
Blit piece(int picture, int x, int y, int w, int h)
{
    return {picture, x, y, w, h, x, y, w, h};
}

// Moves that run along one axis are written once, entering from the right
// edge, and turned for the other directions: mirrored for the left,
// transposed for the bottom, both for the top.
Blits alongAxis(MoveKind kind, int W, int H, int pm)
{
    const int w = part(W, pm);
    const int rest = W - w;
    Blits b;
    switch (kind) {
    case MoveKind::ExpandFrom:
        b = {whole(kFrom, W, H), {kTo, 0, 0, W, H, rest, 0, w, H}};
        break;
    case MoveKind::SlideIn:
        b = {whole(kFrom, W, H), {kTo, 0, 0, W, H, rest, 0, W, H}};
        break;
    case MoveKind::Wipe:
        b = {whole(kFrom, W, H), piece(kTo, rest, 0, w, H)};
        break;
    case MoveKind::ExpandIn: // the old picture is pressed together towards the far side
        b = {whole(kTo, W, H), {kFrom, 0, 0, W, H, 0, 0, rest, H}};
        break;
    case MoveKind::ExpandInToMiddle:
        b = {whole(kTo, W, H), {kFrom, 0, 0, W, H, w / 2, 0, rest, H}};
        break;
    case MoveKind::ExpandOutFromMiddle:
        b = {whole(kFrom, W, H), {kTo, 0, 0, W, H, rest / 2, 0, w, H}};
        break;
    case MoveKind::RevealOutFromMiddle:
        b = {whole(kFrom, W, H), piece(kTo, rest / 2, 0, w, H)};
        break;
    case MoveKind::RevealInFromSides:
        b = {whole(kFrom, W, H), piece(kTo, 0, 0, w / 2, H), piece(kTo, W - (w - w / 2), 0, w - w / 2, H)};
        break;
    case MoveKind::ExpandInFromSides: {
        const int half = W / 2;
        b = {whole(kFrom, W, H), {kTo, 0, 0, half, H, 0, 0, w / 2, H},
             {kTo, half, 0, W - half, H, W - (w - w / 2), 0, w - w / 2, H}};
        break;
    }
    case MoveKind::SlideInFromSides: {
        const int half = W / 2;
        const int left = part(half, pm), right = part(W - half, pm);
        b = {whole(kFrom, W, H), {kTo, 0, 0, half, H, left - half, 0, half, H},
             {kTo, half, 0, W - half, H, W - right, 0, W - half, H}};
        break;
    }
    case MoveKind::Unroll: {
        // The new picture lies flat behind the roll; the roll itself shows a
        // squeezed, mirrored strip, as the curled-up end of a sheet would.
        const int band = std::min(W / 10, rest);
        const int srcStart = std::max(0, rest - 2 * band);
        b = {whole(kFrom, W, H), piece(kTo, rest, 0, w, H)};
        if (band > 0)
            b.push_back({kTo, srcStart, 0, rest - srcStart, H, rest - band, 0, band, H, true, false});
        break;
    }
    case MoveKind::BuildUp: {
        // Strips fly in from the right edge one after another and stack up
        // from the left.
        constexpr int kStrips = 8;
        constexpr int kFlight = 220; // per mille of the run each strip takes
        b = {whole(kFrom, W, H)};
        for (int i = 0; i < kStrips; ++i) {
            const int x0 = int(qint64(W) * i / kStrips);
            const int x1 = int(qint64(W) * (i + 1) / kStrips);
            const int start = i * (1000 - kFlight) / (kStrips - 1);
            const int local = std::clamp((pm - start) * 1000 / kFlight, 0, 1000);
            if (local == 0)
                continue;
            const int x = x0 + int(qint64(W - x0) * (1000 - local) / 1000);
            b.push_back({kTo, x0, 0, x1 - x0, H, x, 0, x1 - x0, H});
        }
        break;
    }
    case MoveKind::Push:
        b = {{kFrom, 0, 0, W, H, -w, 0, W, H}, {kTo, 0, 0, W, H, rest, 0, W, H}};
        break;
    case MoveKind::PushSqueeze:
        b = {{kFrom, 0, 0, W, H, 0, 0, rest, H}, {kTo, 0, 0, W, H, rest, 0, w, H}};
        break;
    case MoveKind::SlideOut:
        b = {whole(kTo, W, H), {kFrom, 0, 0, W, H, w, 0, W, H}};
        break;
    default:
        break;
    }
    return b;
}

void mirrorX(Blits &blits, int W)
{
    for (Blit &b : blits) {
        b.dx = W - b.dx - b.dw;
        b.sx = W - b.sx - b.sw;
    }
}

void transpose(Blits &blits)
{
    for (Blit &b : blits) {
        std::swap(b.sx, b.sy);
        std::swap(b.sw, b.sh);
        std::swap(b.dx, b.dy);
        std::swap(b.dw, b.dh);
        std::swap(b.flipX, b.flipY);
    }
}

// Moves in two dimensions: corners, centre and quarters.
Blits inPlane(MoveKind kind, Dir dir, int W, int H, int pm)
{
    const int w = part(W, pm), h = part(H, pm);
    const bool right = dir == Dir::TopRight || dir == Dir::BottomRight;
    const bool bottom = dir == Dir::BottomLeft || dir == Dir::BottomRight;
    // x, y of a rectangle of size rw x rh put into the chosen corner
    auto cornerX = [&](int rw) { return right ? W - rw : 0; };
    auto cornerY = [&](int rh) { return bottom ? H - rh : 0; };
    Blits b;
    switch (kind) {
    case MoveKind::ExpandCorner:
        b = {whole(kFrom, W, H), {kTo, 0, 0, W, H, cornerX(w), cornerY(h), w, h}};
        break;
    case MoveKind::SlideCorner:
        b = {whole(kFrom, W, H), {kTo, 0, 0, W, H, right ? W - w : w - W, bottom ? H - h : h - H, W, H}};
        break;
    case MoveKind::RevealCorner:
        b = {whole(kFrom, W, H), piece(kTo, cornerX(w), cornerY(h), w, h)};
        break;
    case MoveKind::ContractCorner:
        b = {whole(kTo, W, H), {kFrom, 0, 0, W, H, cornerX(W - w), cornerY(H - h), W - w, H - h}};
        break;
    case MoveKind::ContractMiddle:
        b = {whole(kTo, W, H), {kFrom, 0, 0, W, H, w / 2, h / 2, W - w, H - h}};
        break;
    case MoveKind::ExpandCentre:
        b = {whole(kFrom, W, H), {kTo, 0, 0, W, H, (W - w) / 2, (H - h) / 2, w, h}};
        break;
    case MoveKind::RevealCentre:
        b = {whole(kFrom, W, H), piece(kTo, (W - w) / 2, (H - h) / 2, w, h)};
        break;
    case MoveKind::RevealInCentre:
        b = {whole(kTo, W, H), piece(kFrom, w / 2, h / 2, W - w, H - h)};
        break;
    case MoveKind::QuartersReveal:
    case MoveKind::QuartersExpand:
    case MoveKind::QuartersSlide: {
        b = {whole(kFrom, W, H)};
        const int halfW = W / 2, halfH = H / 2;
        for (int q = 0; q < 4; ++q) {
            const bool qr = q & 1, qb = q & 2;
            const int ox = qr ? halfW : 0, oy = qb ? halfH : 0;
            const int qw = qr ? W - halfW : halfW, qh = qb ? H - halfH : halfH;
            const int aw = part(qw, pm), ah = part(qh, pm);
            // the rectangle grows from the quarter's outer corner
            const int rx = qr ? W - aw : 0, ry = qb ? H - ah : 0;
            if (kind == MoveKind::QuartersReveal)
                b.push_back(piece(kTo, rx, ry, aw, ah));
            else if (kind == MoveKind::QuartersExpand)
                b.push_back({kTo, ox, oy, qw, qh, rx, ry, aw, ah});
            else
                b.push_back({kTo, ox, oy, qw, qh, ox + (qr ? qw - aw : aw - qw), oy + (qb ? qh - ah : ah - qh), qw, qh});
        }
        break;
    }
    default:
        break;
    }
    return b;
}

bool isPlanar(MoveKind kind)
{
    switch (kind) {
    case MoveKind::ExpandCorner: case MoveKind::SlideCorner: case MoveKind::RevealCorner:
    case MoveKind::ContractCorner: case MoveKind::ContractMiddle: case MoveKind::ExpandCentre:
    case MoveKind::RevealCentre: case MoveKind::RevealInCentre: case MoveKind::QuartersReveal:
    case MoveKind::QuartersExpand: case MoveKind::QuartersSlide:
        return true;
    default:
        return false;
    }
}

// Nearest-neighbour copy of one rectangle; source positions are taken at
// the centre of each target pixel, all in integers.
void draw(const Blit &b, const Frame &f, std::vector<int> &xmap)
{
    if (b.dw <= 0 || b.dh <= 0 || b.sw <= 0 || b.sh <= 0)
        return;
    const int x0 = std::max(0, b.dx), x1 = std::min(f.w, b.dx + b.dw);
    const int y0 = std::max(0, b.dy), y1 = std::min(f.h, b.dy + b.dh);
    if (x0 >= x1 || y0 >= y1)
        return;
    const int n = x1 - x0;
    const int srcStart = b.sx + (x0 - b.dx);
    const bool straight = b.sw == b.dw && !b.flipX && srcStart >= 0 && srcStart + n <= f.w;
    if (!straight) {
        xmap.resize(n);
        for (int k = 0; k < n; ++k) {
            const int i = x0 + k - b.dx;
            int s = int((qint64(2 * i + 1) * b.sw) / (2 * qint64(b.dw)));
            if (b.flipX)
                s = b.sw - 1 - s;
            xmap[k] = std::clamp(b.sx + s, 0, f.w - 1);
        }
    }
    for (int y = y0; y < y1; ++y) {
        const int j = y - b.dy;
        int s = int((qint64(2 * j + 1) * b.sh) / (2 * qint64(b.dh)));
        if (b.flipY)
            s = b.sh - 1 - s;
        const quint32 *src = f.row(b.picture, std::clamp(b.sy + s, 0, f.h - 1));
        quint32 *dst = f.outRow(y) + x0;
        if (straight) {
            std::memcpy(dst, src + srcStart, size_t(n) * sizeof(quint32));
        } else {
            const int *map = xmap.data();
            for (int k = 0; k < n; ++k)
                dst[k] = src[map[k]];
        }
    }
}

} // namespace

void renderMove(const TransitionStyle &style, const Frame &frame, int progress)
{
    const auto kind = MoveKind(style.kind);
    const int pm = perMille(progress);
    Blits blits;
    if (isPlanar(kind)) {
        blits = inPlane(kind, style.dir, frame.w, frame.h, pm);
    } else {
        const bool mirror = style.dir == Dir::Left || style.dir == Dir::Top;
        const bool turned = style.dir == Dir::Top || style.dir == Dir::Bottom || style.dir == Dir::Vertical;
        const int W = turned ? frame.h : frame.w;
        const int H = turned ? frame.w : frame.h;
        blits = alongAxis(kind, W, H, pm);
        if (mirror)
            mirrorX(blits, W);
        if (turned)
            transpose(blits);
    }
    std::vector<int> xmap;
    for (const Blit &b : blits)
        draw(b, frame, xmap);
}

} // namespace transitions::detail
