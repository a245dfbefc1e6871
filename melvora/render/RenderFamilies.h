#pragma once

#include "TransitionStyles.h"

#include <QtGlobal>

#include <vector>

// Shared by the renderer and its families; not used outside render/.
namespace transitions::detail {

// The three pictures of one frame, as rows of 32-bit pixels.
struct Frame {
    const quint32 *from;
    const quint32 *to;
    quint32 *out;
    qsizetype fromStride; // in pixels
    qsizetype toStride;
    qsizetype outStride;
    int w;
    int h;

    const quint32 *row(int picture, int y) const
    {
        return picture == 0 ? from + y * fromStride : to + y * toStride;
    }
    quint32 *outRow(int y) const { return out + y * outStride; }
};

// Pictures for the Move family.
constexpr int kFrom = 0;
constexpr int kTo = 1;

// Progress runs 0 … 100; masks and moves work in finer steps of 1/1000.
inline int perMille(int progress) { return progress * 10; }

void renderMove(const TransitionStyle &style, const Frame &frame, int progress);

// Order in which the pixels turn: rank 0 turns first, 65535 last.
using Mask = std::vector<quint16>;
Mask buildMask(const TransitionStyle &style, int w, int h);
void renderMask(const Mask &mask, const Frame &frame, int progress);

void renderBlend(const TransitionStyle &style, const Frame &frame, int progress);

// Polar coordinates of every pixel about the frame's centre, shared by the
// rotating shapes: radius in 1/16 pixel, angle in 1/65536 of a turn.
struct PolarMap {
    std::vector<quint16> radius;
    std::vector<quint16> angle;
};
PolarMap buildPolarMap(int w, int h);
void renderRotate(const TransitionStyle &style, const Frame &frame, int progress, const PolarMap &polar);

} // namespace transitions::detail
