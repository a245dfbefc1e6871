/*
 * Draws single frames of a transition by combining two equally sized pictures according to a style
 * and a progress value. render() brings both pictures to one 32-bit format, answers the end points
 * and the hard cut with a plain copy, and passes everything between to the routine of the style's
 * family. Masks and polar maps come from a cache that prepare() can fill ahead of time; since both
 * calls change that cache, they must not overlap.
 */
#include "TransitionRenderer.h"

#include "RenderFamilies.h"
#include "TransitionStyles.h"

#include <algorithm>
#include <cstring>
#include <list>

using namespace transitions;
using namespace transitions::detail;

namespace {

constexpr int kMaxCachedMasks = 8;

struct CachedMask {
    int style;
    QSize size;
    Mask mask;
};

// Goes row by row because the two images may pad their lines differently; both must have the same
// size and 4 bytes per pixel.
void copyRows(const QImage &src, QImage &out)
{
    const size_t bytes = size_t(src.width()) * 4;
    for (int y = 0; y < src.height(); ++y)
        std::memcpy(out.scanLine(y), src.constScanLine(y), bytes);
}

} // namespace

struct TransitionRenderer::Cache {
    std::list<CachedMask> masks; // most recently used first
    QSize polarSize;
    PolarMap polar;

    // A hit moves to the front by relinking its list node, so the mask is neither copied nor
    // rebuilt. On a miss with eight entries stored, the one unused longest is dropped first. The
    // returned reference holds until a later call drops that entry.
    const Mask &mask(const TransitionStyle &style, QSize size)
    {
        for (auto it = masks.begin(); it != masks.end(); ++it) {
            if (it->style == style.number && it->size == size) {
                masks.splice(masks.begin(), masks, it);
                return masks.front().mask;
            }
        }
        if (int(masks.size()) >= kMaxCachedMasks)
            masks.pop_back();
        masks.push_front({style.number, size, buildMask(style, size.width(), size.height())});
        return masks.front().mask;
    }

    const PolarMap &polarMap(QSize size)
    {
        // polarSize starts as an invalid QSize, so the first real size builds the map. Only one
        // map is held, and alternating sizes rebuild it each time.
        if (size != polarSize) {
            polar = buildPolarMap(size.width(), size.height());
            polarSize = size;
        }
        return polar;
    }
};

TransitionRenderer::TransitionRenderer() : m_cache(std::make_unique<Cache>()) {}

TransitionRenderer::~TransitionRenderer() = default;

bool TransitionRenderer::setStyle(int style)
{
    if (style < kHardCutStyle || style > kStyleCount)
        return false;
    m_style = style;
    return true;
}

void TransitionRenderer::prepare(QSize size)
{
    const TransitionStyle *style = transitionStyle(m_style);
    if (!style || size.isEmpty())
        return;
    if (style->family == Family::Mask)
        m_cache->mask(*style, size);
    else if (style->family == Family::Rotate)
        m_cache->polarMap(size);
}

QImage::Format TransitionRenderer::workingFormat(const QImage &picture)
{
    const QImage::Format f = picture.format();
    return f == QImage::Format_ARGB32_Premultiplied ? f : QImage::Format_RGB32;
}

bool TransitionRenderer::render(const QImage &fromPicture, const QImage &toPicture, int progress, QImage &out)
{
    if (fromPicture.isNull() || toPicture.isNull() || fromPicture.size() != toPicture.size())
        return false;
    const QImage::Format format = workingFormat(fromPicture);
    // The old picture's format decides for both, so the family routines meet one pixel layout.
    const QImage from = fromPicture.format() == format ? fromPicture : fromPicture.convertToFormat(format);
    const QImage to = toPicture.format() == format ? toPicture : toPicture.convertToFormat(format);
    if (out.size() != from.size() || out.format() != format)
        out = QImage(from.size(), format);
    progress = std::clamp(progress, 0, 100);

    const TransitionStyle *style = transitionStyle(m_style);
    // A null style is the hard cut: at progress 0 the old picture is copied, from 1 on the new
    // one.
    if (progress == 0 || (!style && progress < 100)) {
        copyRows(progress == 0 ? from : to, out);
        return true;
    }
    if (progress == 100 || !style) {
        copyRows(to, out);
        return true;
    }
    // Strides in Frame count pixels, not bytes, hence the division by 4. out.bits() first detaches
    // out from copies that share its data, so those are not painted over.
    const Frame frame{reinterpret_cast<const quint32 *>(from.constBits()),
                      reinterpret_cast<const quint32 *>(to.constBits()),
                      reinterpret_cast<quint32 *>(out.bits()),
                      from.bytesPerLine() / 4,
                      to.bytesPerLine() / 4,
                      out.bytesPerLine() / 4,
                      from.width(),
                      from.height()};
    switch (style->family) {
    case Family::Move:
        renderMove(*style, frame, progress);
        break;
    case Family::Mask:
        renderMask(m_cache->mask(*style, from.size()), frame, progress);
        break;
    case Family::Blend:
        renderBlend(*style, frame, progress);
        break;
    case Family::Rotate:
        renderRotate(*style, frame, progress, m_cache->polarMap(from.size()));
        break;
    }
    return true;
}

QImage TransitionRenderer::render(const QImage &from, const QImage &to, int progress)
{
    QImage out;
    render(from, to, progress, out);
    return out;
}
