#pragma once

#include <QImage>

#include <array>
#include <cstdint>

// The editor's own pixel effects. Every function works on a 24-bit picture
// (QImage::Format_BGR888: three bytes per pixel, blue, green, red, rows from
// the top) in place, one row pointer per row, and keeps its size. Effects
// whose pixels do not depend on each other are split over the cores by
// rows; those whose order matters (blur, twist, fish-eye) keep it.
//
// Integer arithmetic throughout: "div" truncates toward zero, rounding is
// to the nearest integer with halves to even, channels are limited to
// 0 ... 255. Pictures too small for an effect's neighbourhood are left
// unchanged or sampled at clamped positions, never read out of bounds.
class TzelPaintFX
{
public:
    // The working format of every effect.
    static constexpr QImage::Format kFormat = QImage::Format_BGR888;
    // A copy in the working format (white under transparent pixels).
    static QImage toWorkFormat(const QImage &picture);

    // b in -255 ... 255: every channel moves toward 255 (or 0) by b / 255.
    static void Brightness(QImage &img, int b);
    // c in 0 ... 500, 255 unchanged: distance of each channel from the
    // pixel's integer mean scaled by c / 255.
    static void Saturation(QImage &img, int c);
    // k in -255 ... 255: distance from 127 scaled by 1 + k / 255.
    static void Contrast(QImage &img, int k);
    // Brightness, saturation and contrast in one pass, in that order.
    static void BrightnessColorContrast(QImage &img, int b, int c, int k);

    // "Licht-Teilen": every channel through the light table, passes times.
    static void LightTable(QImage &img, int passes);
    // "Relief".
    static void Emboss(QImage &img);
    // "Schräge": rows shifted and squeezed; background shows where no
    // pixel lands.
    static void Skew(QImage &img, int v, QRgb background = qRgb(255, 255, 255));
    // "Plasma": pixels displaced by a table indexed with their blue value.
    static void Plasma(QImage &img, int v);
    static void Solarize(QImage &img, int v);
    static void Posterize(QImage &img, int v);
    // Four-neighbour blur at distance d, in place from the top left.
    static void SplitBlur(QImage &img, int d);
    // "Unschärfe": SplitBlur at distance 3, v + 1 times.
    static void Blur(QImage &img, int v);
    // Random values from seed, so a preview and the applied effect agree.
    static void ColorNoise(QImage &img, int v, std::uint64_t seed);
    static void GreyNoise(QImage &img, int v, std::uint64_t seed);
    // "Bewegung": edges blended so the picture tiles without seams.
    static void SeamlessEdges(QImage &img, int v);
    static void Mosaic(QImage &img, int v);
    static void Twist(QImage &img, int v);
    static void FishEye(QImage &img, int v);
    enum class Channel { Red, Green, Blue };
    // 255 where 1 < x < v, else 0, in the named channel; the other two are
    // cleared unless keepOthers.
    static void ChannelKey(QImage &img, Channel channel, int v, bool keepOthers);
    // The picture shrunk to a tile and repeated, side by side or
    // overlapping by a third.
    static void Tiles(QImage &img, int v, bool overlapping);

    // The light table: entry i = rnd(sin(i / 255 * pi / 2) * 255).
    static const std::array<std::uint8_t, 256> &lightTable();

    // The colour and sharpness tools.
    // Channel percentages (diagonal colour matrix), 0 ... 100 each.
    static void ColorBalance(QImage &img, int redPercent, int greenPercent, int bluePercent);
    // 8-bit grey (ITU-R 601 weights), kept as three equal channels.
    static void Grey(QImage &img);
    // Gaussian blur whose kernel reaches radius pixels (sigma = radius / 3),
    // worked as three box blurs per direction; radius 0 changes nothing.
    static void GaussianBlur(QImage &img, int radius);
    // Unsharp masking; strength 0 ... 1000, 0 changes nothing.
    static void Sharpen(QImage &img, int strength);

    // Rounding to the nearest integer with halves to even.
    static int rnd(double x);
};
