/*
 * Computes picture sizes and pixels for the editor's tools and keeps the numbers behind the size
 * dialog. Rotated and Resized work on RGB32 and answer a null image on failure; the size functions
 * are plain arithmetic that never rounds a side down to 0. SizeDialogModel holds a size twice, as
 * pixels and as length fields. In pixel mode the pixels lead; otherwise the fields do, and the
 * pixels may lag behind them until the unit changes or accept runs.
 */
#include "Geometry.h"

#include "PictureDocument.h"
#include "PictureFiles.h"
#include "gallery/GalleryPictures.h"

extern "C" {
#include <libswscale/swscale.h>
}

#include <QtConcurrent>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace Geometry {

// Ties go to the even neighbour under the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int rnd(double x)
{
    return int(std::nearbyint(x));
}

namespace {

// Rows of a picture split into a few bands, one per core.
template <typename F>
void forBands(int rows, F &&work)
{
    const int bands = std::clamp(QThread::idealThreadCount(), 1, 8);
    if (bands == 1 || rows < 64) {
        work(0, rows);
        return;
    }
    std::vector<std::pair<int, int>> parts;
    // Multiplying before dividing leaves no gap or overlap: 100 rows in 8 bands run 0 to 12, 12 to
    // 25 and so on up to 87 to 100, the end excluded.
    for (int b = 0; b < bands; ++b)
        parts.emplace_back(rows * b / bands, rows * (b + 1) / bands);
    // Blocks until every band is done, so work may use the caller's locals by reference. Bands run
    // at the same time and must write only their own rows.
    QtConcurrent::blockingMap(parts, [&](const std::pair<int, int> &p) { work(p.first, p.second); });
}

// fmod keeps the sign, so a negative angle is lifted by a full turn: -90 becomes 270, and 450
// becomes 90.
double normalised(double degrees)
{
    double d = std::fmod(degrees, 360.0);
    if (d < 0)
        d += 360.0;
    return d;
}

} // namespace

namespace {
// Results are held in memory whole, and swscale addresses a picture with
// int offsets: nothing larger than a picture file may be.
bool withinCap(QSize size)
{
    // Widened before multiplying, since 50000 x 50000 would overflow an int.
    return qint64(size.width()) * size.height() <= PictureFiles::kMaxPixels;
}
} // namespace

// Bounding box of the turned picture: 100 x 50 at 45 degrees needs 106.07 each way, rounded up to
// 107, and the parity step makes it 108 x 108.
QSize RotatedSize(QSize size, double degrees)
{
    const double d = normalised(degrees);
    if (d == 0 || d == 180)
        return size;
    if (d == 90 || d == 270)
        return size.transposed();
    const double a = d * M_PI / 180.0;
    const double c = std::abs(std::cos(a)), s = std::abs(std::sin(a));
    // The small subtraction keeps rounding noise from pushing an exact whole number up to the next
    // pixel.
    int w = int(std::ceil(size.width() * c + size.height() * s - 1e-9));
    int h = int(std::ceil(size.width() * s + size.height() * c - 1e-9));
    // The same parity as the picture keeps the centres on the same grid,
    // so the centre pixel is sampled exactly.
    if ((w - size.width()) % 2)
        ++w;
    if ((h - size.height()) % 2)
        ++h;
    return {w, h};
}

// Quarter turns only move pixels and never use fill. For other angles each output pixel is traced
// back to its place in the source and blended from the four neighbours there, which leaves no
// holes as pushing source pixels forward would.
QImage Rotated(const QImage &picture, double degrees, QRgb fill)
{
    if (picture.isNull())
        return {};
    const QImage src = picture.format() == QImage::Format_RGB32 ? picture : picture.convertToFormat(QImage::Format_RGB32);
    const double d = normalised(degrees);
    if (d == 0)
        return src;
    if (d == 90)
        return PictureOps::Turned(src, PictureOps::Turn::Right);
    if (d == 180)
        return PictureOps::Turned(src, PictureOps::Turn::Half);
    if (d == 270)
        return PictureOps::Turned(src, PictureOps::Turn::Left);

    const QSize outSize = RotatedSize(src.size(), d);
    if (!withinCap(outSize))
        return {};
    QImage out(outSize, QImage::Format_RGB32);
    if (out.isNull())
        return {};
    const int sw = src.width(), sh = src.height();
    const double a = d * M_PI / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    // Pixel centres lie on whole coordinates, so the middle of a row of 5 is 2 and that of a row
    // of 4 is 1.5.
    const double scx = (sw - 1) / 2.0, scy = (sh - 1) / 2.0;
    const double dcx = (outSize.width() - 1) / 2.0, dcy = (outSize.height() - 1) / 2.0;
    const int fr = qRed(fill), fg = qGreen(fill), fb = qBlue(fill);

    forBands(outSize.height(), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
            const double dy = y - dcy;
            for (int x = 0; x < outSize.width(); ++x) {
                const double dx = x - dcx;
                // Inverse of a clockwise turn (y runs downwards).
                const double sx = c * dx + s * dy + scx;
                // At 30 degrees the output pixel 10 to the right of the centre reads the source
                // 8.66 to the right and 5 above.
                const double sy = -s * dx + c * dy + scy;
                const int x0 = int(std::floor(sx)), y0s = int(std::floor(sy));
                // -1 is let through because the next column or row is inside: sx = -0.25 mixes a
                // quarter of fill with three quarters of column 0, which smooths the edge.
                if (x0 < -1 || y0s < -1 || x0 >= sw || y0s >= sh) {
                    line[x] = fill;
                    continue;
                }
                const double fx = sx - x0, fy = sy - y0s;
                double r = 0, g = 0, b = 0;
                auto add = [&](int px, int py, double w) {
                    if (w == 0)
                        return;
                    if (px < 0 || py < 0 || px >= sw || py >= sh) {
                        r += w * fr;
                        g += w * fg;
                        b += w * fb;
                        return;
                    }
                    const QRgb p = reinterpret_cast<const QRgb *>(src.constScanLine(py))[px];
                    r += w * qRed(p);
                    g += w * qGreen(p);
                    b += w * qBlue(p);
                };
                add(x0, y0s, (1 - fx) * (1 - fy));
                add(x0 + 1, y0s, fx * (1 - fy));
                add(x0, y0s + 1, (1 - fx) * fy);
                add(x0 + 1, y0s + 1, fx * fy);
                line[x] = qRgb(std::clamp(rnd(r), 0, 255), std::clamp(rnd(g), 0, 255), std::clamp(rnd(b), 0, 255));
            }
        }
    });
    return out;
}

QImage Resized(const QImage &picture, QSize size, Filter filter)
{
    if (picture.isNull() || size.isEmpty() || !withinCap(size))
        return {};
    const QImage src = picture.format() == QImage::Format_RGB32 ? picture : picture.convertToFormat(QImage::Format_RGB32);
    if (src.size() == size)
        return src;
    // Shrinking averages over every source pixel (area); enlarging and the
    // conversion's bicubic mode interpolate.
    const bool shrinking = size.width() <= src.width() && size.height() <= src.height();
    int flags = SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT;
    // Both sides must shrink for the area filter: 800 x 600 to 400 x 900 counts as enlarging and
    // takes Lanczos.
    flags |= filter == Filter::Bicubic ? SWS_BICUBIC : (shrinking ? SWS_AREA : SWS_LANCZOS);
    // On little-endian machines RGB32 lies in memory as blue, green, red and a filler byte, which
    // matches BGRA on both sides.
    SwsContext *sws = sws_getContext(src.width(), src.height(), AV_PIX_FMT_BGRA, size.width(), size.height(),
                                     AV_PIX_FMT_BGRA, flags, nullptr, nullptr, nullptr);
    if (!sws)
        return {};
    QImage out(size, QImage::Format_RGB32);
    if (out.isNull()) {
        sws_freeContext(sws);
        return {};
    }
    const uint8_t *srcPlanes[4] = {src.constBits(), nullptr, nullptr, nullptr};
    const int srcStrides[4] = {int(src.bytesPerLine()), 0, 0, 0};
    uint8_t *dstPlanes[4] = {out.bits(), nullptr, nullptr, nullptr};
    const int dstStrides[4] = {int(out.bytesPerLine()), 0, 0, 0};
    const int rows = sws_scale(sws, srcPlanes, srcStrides, 0, src.height(), dstPlanes, dstStrides);
    sws_freeContext(sws);
    return rows == size.height() ? out : QImage();
}

// 1600 x 1200 at width 800 gives 800 x 600; a very flat picture keeps one row.
QSize BatchSize(QSize picture, int width)
{
    if (picture.isEmpty() || width < 1)
        return {};
    const double aspect = double(picture.width()) / picture.height();
    return {width, std::max(1, rnd(width / aspect))};
}

// 3000 x 4000 with a longer side of 1000 gives 750 x 1000.
QSize LongerSideSize(QSize picture, int longerSide)
{
    if (picture.isEmpty() || longerSide < 1)
        return {};
    const double aspect = double(picture.width()) / picture.height();
    if (picture.width() >= picture.height())
        return {longerSide, std::max(1, rnd(longerSide / aspect))};
    return {std::max(1, rnd(aspect * longerSide)), longerSide};
}

void AddShadow(QImage &picture, int backgroundColour)
{
    if (picture.format() != QImage::Format_RGB32)
        picture = picture.convertToFormat(QImage::Format_RGB32);
    GalleryPictures::drawFrame(picture, backgroundColour);
}

// "200" gives 180 and "-5" gives 0; text that is no whole number gives -1, which the clamp can
// never produce.
int RotationFieldValue(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok)
        return -1;
    return std::clamp(v, 0, 180);
}

// The preview takes half the panel's height and the width follows without a limit: 1600 x 1200 in
// a panel of 400 gives 267 x 200.
QSize RotationPreviewSize(QSize picture, int panelHeight)
{
    if (picture.isEmpty() || panelHeight < 2)
        return {};
    const double h = panelHeight / 2.0;
    return {std::max(1, rnd(picture.width() * h / picture.height())), std::max(1, rnd(h))};
}

// ---- size dialog ----

const int SizeDialogModel::kResolutions[7] = {72, 96, 150, 200, 300, 400, 600};

namespace {
double twoDecimals(double v)
{
    return std::nearbyint(v * 100.0) / 100.0;
}
} // namespace

// Raising both sides to at least 1 first keeps the ratio, height over width, from dividing by
// zero. The resolution is not reset, so a reopened model keeps the last one.
void SizeDialogModel::open(int givenWidth, int givenHeight, bool aspectVisible, bool aspectTicked)
{
    m_givenWidth = std::max(1, givenWidth);
    m_givenHeight = std::max(1, givenHeight);
    m_ratio = double(m_givenHeight) / m_givenWidth;
    m_width = m_givenWidth;
    m_height = m_givenHeight;
    m_unit = Unit::Pixel;
    m_aspectVisible = aspectVisible;
    m_aspectTicked = aspectTicked;
    m_preset = Preset::None;
    m_landscape = false;
    fieldsFromPixels();
}

// 300 pixels at 150 dpi give 5.08 in centimetres or 50.8 in millimetres. In pixel mode the fields
// are filled in centimetres.
void SizeDialogModel::fieldsFromPixels()
{
    const double factor = 2.54 * (m_unit == Unit::Mm ? 10 : 1) / m_dpi;
    m_fieldWidth = twoDecimals(m_width * factor);
    m_fieldHeight = twoDecimals(m_height * factor);
}

// With the ratio kept, the height comes from the rounded width and the height field is ignored.
void SizeDialogModel::pixelsFromFields()
{
    const double factor = double(m_dpi) / 2.54 / unitFactor();
    m_width = std::max(1, rnd(m_fieldWidth * factor));
    if (keepsRatio())
        m_height = std::max(1, rnd(m_width * m_ratio));
    else
        m_height = std::max(1, rnd(m_fieldHeight * factor));
}

void SizeDialogModel::setWidth(int width)
{
    m_width = std::max(1, width);
    if (keepsRatio())
        m_height = std::max(1, rnd(m_width * m_ratio));
    fieldsFromPixels();
    m_aspectVisible = true;   // every change of a value shows the box again
}

void SizeDialogModel::setHeight(int height)
{
    m_height = std::max(1, height);
    if (keepsRatio())
        m_width = std::max(1, rnd(m_height / m_ratio));
    fieldsFromPixels();
    m_aspectVisible = true;   // every change of a value shows the box again
}

// Only the fields change here; m_width and m_height keep their old values until pixelsFromFields
// runs.
void SizeDialogModel::setFieldWidth(double value)
{
    m_fieldWidth = value;
    if (keepsRatio())
        m_fieldHeight = twoDecimals(value * m_ratio);
    m_aspectVisible = true;   // every change of a value shows the box again
}

void SizeDialogModel::setFieldHeight(double value)
{
    m_fieldHeight = value;
    if (keepsRatio())
        m_fieldWidth = twoDecimals(value / m_ratio);
    m_aspectVisible = true;   // every change of a value shows the box again
}

// The pixels are the bridge between two units. The fields are still in the old unit, so they must
// be converted before m_unit changes, and are then refilled in the new one.
void SizeDialogModel::setUnit(Unit unit)
{
    if (unit == m_unit)
        return;
    // Leaving centimetres or millimetres: the pixels follow from the fields.
    if (m_unit != Unit::Pixel)
        pixelsFromFields();
    m_unit = unit;
    if (m_unit != Unit::Pixel)
        fieldsFromPixels();
}

void SizeDialogModel::setDpi(int dpi)
{
    if (dpi <= 0)
        return;
    // The centimetre values stay; the pixels follow from them later.
    if (m_unit == Unit::Pixel) {
        m_dpi = dpi;
        fieldsFromPixels();
    } else {
        m_dpi = dpi;
    }
}

void SizeDialogModel::setAspect(bool ticked)
{
    m_aspectTicked = ticked;
}

// Landscape swaps the upright sides, so P1024x768 gives 768 x 1024 upright and 1024 x 768 in
// landscape. Paper formats set the fields and derive the pixels at 150 dpi; screen formats set the
// pixels and derive the fields. A preset outside the table is only remembered.
void SizeDialogModel::choosePreset(Preset preset, bool landscape)
{
    m_preset = preset;
    m_landscape = landscape;
    struct Format {
        Preset preset;
        bool millimetres;
        int w, h;   // upright
    };
    static const Format kFormats[] = {
        {Preset::A4, true, 210, 297},          {Preset::A5, true, 148, 210},
        {Preset::P1024x768, false, 768, 1024}, {Preset::P1280x1024, false, 1024, 1280},
        {Preset::P320x200, false, 200, 320},   {Preset::P640x480, false, 480, 640},
        {Preset::P800x600, false, 600, 800},
    };
    for (const Format &f : kFormats) {
        if (f.preset != preset)
            continue;
        const int w = landscape ? f.h : f.w, h = landscape ? f.w : f.h;
        if (f.millimetres) {
            m_unit = Unit::Mm;
            m_dpi = 150;
            m_aspectVisible = false;
            m_fieldWidth = w;
            m_fieldHeight = h;
            pixelsFromFields();
        } else {
            m_unit = Unit::Pixel;
            m_aspectVisible = true;
            m_width = w;
            m_height = h;
            fieldsFromPixels();
        }
        return;
    }
}

// Brings the pixels up to date with the last field edits before they are checked. False means too
// many pixels; the entered values stay, so they can be corrected.
bool SizeDialogModel::accept()
{
    if (m_unit != Unit::Pixel)
        pixelsFromFields();
    return qint64(m_width) * m_height <= kMaxPixels;
}

} // namespace Geometry
