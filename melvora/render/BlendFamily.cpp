// Per-pixel mixes: fade, channel mix and pixelate. Integer weights out of
// 256; two colour channels are mixed at once in one 32-bit word.

#include "RenderFamilies.h"

#include <algorithm>
#include <cstring>

namespace transitions::detail {

namespace {

inline quint32 mix(quint32 a, quint32 b, quint32 weight)
{
    const quint32 inv = 256 - weight;
    const quint32 rb = (((a & 0x00FF00FFu) * inv + (b & 0x00FF00FFu) * weight) >> 8) & 0x00FF00FFu;
    const quint32 ag = (((a >> 8) & 0x00FF00FFu) * inv + ((b >> 8) & 0x00FF00FFu) * weight) & 0xFF00FF00u;
    return rb | ag;
}

quint32 rampWeight(int pm, int start, int length)
{
    return quint32(std::clamp((pm - start) * 256 / length, 0, 256));
}

void fade(const Frame &f, int pm)
{
    const quint32 weight = quint32(pm) * 256 / 1000;
    for (int y = 0; y < f.h; ++y) {
        const quint32 *a = f.row(kFrom, y), *b = f.row(kTo, y);
        quint32 *o = f.outRow(y);
        for (int x = 0; x < f.w; ++x)
            o[x] = mix(a[x], b[x], weight);
    }
}

// Red changes first, then green, then blue, overlapping. Three whole-pixel
// mixes with the channels picked out afterwards run faster than one
// channel at a time.
void channelMix(const Frame &f, int pm)
{
    const quint32 wr = rampWeight(pm, 0, 600), wg = rampWeight(pm, 200, 600), wb = rampWeight(pm, 400, 600);
    for (int y = 0; y < f.h; ++y) {
        const quint32 *a = f.row(kFrom, y), *b = f.row(kTo, y);
        quint32 *o = f.outRow(y);
        for (int x = 0; x < f.w; ++x)
            o[x] = (mix(a[x], b[x], wr) & 0x00FF0000u) | (mix(a[x], b[x], wg) & 0xFF00FF00u)
                | (mix(a[x], b[x], wb) & 0x000000FFu);
    }
}

// The old picture breaks up into ever larger blocks, then the new one comes
// out of them.
void pixelate(const Frame &f, int pm)
{
    const int maxBlock = std::max(2, std::max(f.w, f.h) / 12);
    const int toward = pm < 500 ? pm : 1000 - pm;
    const int block = 1 + (maxBlock - 1) * toward / 500;
    const int picture = pm < 500 ? kFrom : kTo;
    for (int y0 = 0; y0 < f.h; y0 += block) {
        const int y1 = std::min(f.h, y0 + block);
        const quint32 *src = f.row(picture, (y0 + y1) / 2);
        quint32 *first = f.outRow(y0);
        for (int x0 = 0; x0 < f.w; x0 += block) {
            const int x1 = std::min(f.w, x0 + block);
            const quint32 value = src[(x0 + x1) / 2];
            std::fill(first + x0, first + x1, value);
        }
        for (int y = y0 + 1; y < y1; ++y)
            std::memcpy(f.outRow(y), first, size_t(f.w) * sizeof(quint32));
    }
}

} // namespace

void renderBlend(const TransitionStyle &style, const Frame &frame, int progress)
{
    const int pm = perMille(progress);
    switch (BlendKind(style.kind)) {
    case BlendKind::Fade: fade(frame, pm); break;
    case BlendKind::ChannelMix: channelMix(frame, pm); break;
    case BlendKind::Pixelate: pixelate(frame, pm); break;
    }
}

} // namespace transitions::detail
