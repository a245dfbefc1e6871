// The effect engine on hand-made pictures whose results follow from the
// effects' definitions worked out by hand, and property checks on a real
// photograph.
#include "editor/TzelDrawImage.h"
#include "editor/TzelPaintFX.h"

#include "TestSupport.h"

#include <QFile>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>

namespace {

using FX = TzelPaintFX;

// 4 x 4 grey gradient: pixel (x, y) = 17 * (4y + x), 0 ... 255.
QImage gradient()
{
    // Each pixel has a grey of its own, so a grey found in a result names the pixel it came from:
    // 170 = 17 * 10 can only be (2, 2). The mosaic and skew rows of the table rely on this.
    QImage img(4, 4, FX::kFormat);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const int v = 17 * (4 * y + x);
            img.setPixel(x, y, qRgb(v, v, v));
        }
    return img;
}

QImage filled(int w, int h, QRgb colour)
{
    QImage img(w, h, FX::kFormat);
    img.fill(QColor::fromRgb(colour));   // fill(uint) would take raw bytes
    return img;
}

// A single white pixel on black.
QImage whiteDot(int w, int h, int x, int y)
{
    QImage img = filled(w, h, qRgb(0, 0, 0));
    img.setPixel(x, y, qRgb(255, 255, 255));
    return img;
}

// The standard fixes the output of mt19937 for a given seed, so a seed and size give the same
// picture on every run and a failure can be repeated. Only the 3 * w colour bytes of a row are
// filled; QImage may pad the row beyond them to a multiple of four bytes.
QImage randomPicture(int w, int h, unsigned seed)
{
    std::mt19937 gen(seed);
    QImage img(w, h, FX::kFormat);
    for (int y = 0; y < h; ++y)
        for (int i = 0; i < 3 * w; ++i)
            img.scanLine(y)[i] = uchar(gen() & 0xFF);
    return img;
}

// One row of the table: build a picture, run one effect on it in place, then look at the single
// pixel (x, y). Picture and effect are functions, so each test builds its own image and no case
// sees what another one left behind.
struct PixelCase {
    const char *name;
    std::function<QImage()> picture;
    std::function<void(QImage &)> effect;
    int x, y;
    QRgb expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PixelCase. Without it a failing parameter would be printed as raw bytes instead of its name.
void PrintTo(const PixelCase &c, std::ostream *os) { *os << c.name; }

class EffectPixels : public testing::TestWithParam<PixelCase> {};

// Runs once per row of the table. The channels are compared one by one, so a failure tells which
// of them is off, and alpha plays no part.
TEST_P(EffectPixels, GivesTheHandWorkedValue)
{
    const PixelCase &c = GetParam();
    QImage img = c.picture();
    const QSize before = img.size();
    c.effect(img);
    EXPECT_EQ(img.size(), before);
    const QRgb got = img.pixel(c.x, c.y);
    EXPECT_EQ(qRed(got), qRed(c.expected)) << c.name;
    EXPECT_EQ(qGreen(got), qGreen(c.expected)) << c.name;
    EXPECT_EQ(qBlue(got), qBlue(c.expected)) << c.name;
}

QRgb grey(int v) { return qRgb(v, v, v); }
QImage colourPixel() { return filled(1, 1, qRgb(240, 120, 60)); }

// The divisions drop the fraction towards zero, on both sides of the centre. Contrast 100 on 85:
// 42 * 100 / 255 = 16, and 85 - 16 = 69. Saturation 250 on green 120: -20 * 250 / 255 = -19, so
// 140 - 19 = 121. Results are then held to 0 ... 255, as with saturation 500 on red: 140 + 196 =
// 336 gives 255. Posterise rounds instead: 250 / 100 = 2.5 goes to the even 2 and gives 200, while
// 255 / 100 goes to 3 and the 300 is cut to 255.
INSTANTIATE_TEST_SUITE_P(
    Table, EffectPixels,
    testing::Values(
        // Brightness: x + b * (255 - x) div 255.
        PixelCase{"brightness +255 makes white", gradient, [](QImage &i) { FX::Brightness(i, 255); }, 0, 0, grey(255)},
        PixelCase{"brightness -255 maps 136 to 17", gradient, [](QImage &i) { FX::Brightness(i, -255); }, 0, 2, grey(17)},
        PixelCase{"brightness -255 maps 119 to 0", gradient, [](QImage &i) { FX::Brightness(i, -255); }, 3, 1, grey(0)},
        PixelCase{"brightness -255 keeps 255", gradient, [](QImage &i) { FX::Brightness(i, -255); }, 3, 3, grey(255)},
        PixelCase{"brightness -255 maps 128 to 1", [] { return filled(1, 1, grey(128)); },
                  [](QImage &i) { FX::Brightness(i, -255); }, 0, 0, grey(1)},
        PixelCase{"brightness 100 maps 51 to 131", gradient, [](QImage &i) { FX::Brightness(i, 100); }, 3, 0, grey(131)},
        // Contrast: d = |127 - x| * k div 255.
        PixelCase{"contrast 100 maps 85 to 69", gradient, [](QImage &i) { FX::Contrast(i, 100); }, 1, 1, grey(69)},
        PixelCase{"contrast 100 maps 170 to 186", gradient, [](QImage &i) { FX::Contrast(i, 100); }, 2, 2, grey(186)},
        PixelCase{"contrast 255 maps 136 to 145", gradient, [](QImage &i) { FX::Contrast(i, 255); }, 0, 2, grey(145)},
        PixelCase{"contrast 255 maps 119 to 111", gradient, [](QImage &i) { FX::Contrast(i, 255); }, 3, 1, grey(111)},
        // Saturation around the integer mean 140 of (240, 120, 60).
        PixelCase{"saturation 0 gives the mean", colourPixel, [](QImage &i) { FX::Saturation(i, 0); }, 0, 0, grey(140)},
        PixelCase{"saturation 250 changes slightly", colourPixel, [](QImage &i) { FX::Saturation(i, 250); }, 0, 0,
                  qRgb(238, 121, 62)},
        PixelCase{"saturation 500 doubles the distance", colourPixel, [](QImage &i) { FX::Saturation(i, 500); }, 0, 0,
                  qRgb(255, 101, 0)},
        // Light table: rnd(sin(i / 255 * pi / 2) * 255).
        PixelCase{"light table once: 17 -> 27", gradient, [](QImage &i) { FX::LightTable(i, 1); }, 1, 0, grey(27)},
        PixelCase{"light table twice: 17 -> 42", gradient, [](QImage &i) { FX::LightTable(i, 2); }, 1, 0, grey(42)},
        PixelCase{"light table: 136 -> 190", gradient, [](QImage &i) { FX::LightTable(i, 1); }, 0, 2, grey(190)},
        // Solarise inverts where the mean exceeds v.
        PixelCase{"solarise 0 inverts the white dot", [] { return whiteDot(3, 3, 1, 1); },
                  [](QImage &i) { FX::Solarize(i, 0); }, 1, 1, grey(0)},
        PixelCase{"solarise 0 keeps black", [] { return whiteDot(3, 3, 1, 1); },
                  [](QImage &i) { FX::Solarize(i, 0); }, 0, 0, grey(0)},
        PixelCase{"solarise 100 inverts 153", gradient, [](QImage &i) { FX::Solarize(i, 100); }, 1, 2, grey(102)},
        // Posterise: v * rnd(x / v), at most 255; halves go to even.
        PixelCase{"posterise 100: 255 stays 255", gradient, [](QImage &i) { FX::Posterize(i, 100); }, 3, 3, grey(255)},
        PixelCase{"posterise 100: 250 becomes 200", [] { return filled(1, 1, grey(250)); },
                  [](QImage &i) { FX::Posterize(i, 100); }, 0, 0, grey(200)},
        PixelCase{"posterise 100: 51 becomes 100", gradient, [](QImage &i) { FX::Posterize(i, 100); }, 3, 0, grey(100)},
        PixelCase{"posterise 2: 5 (2.5) becomes 4", [] { return filled(1, 1, grey(5)); },
                  [](QImage &i) { FX::Posterize(i, 2); }, 0, 0, grey(4)},
        PixelCase{"posterise 2: 3 (1.5) becomes 4", [] { return filled(1, 1, grey(3)); },
                  [](QImage &i) { FX::Posterize(i, 2); }, 0, 0, grey(4)},
        // Channel key: 255 where 1 < x < v.
        PixelCase{"red key 128: 17 -> 255, others cleared", gradient,
                  [](QImage &i) { FX::ChannelKey(i, FX::Channel::Red, 128, false); }, 1, 0, qRgb(255, 0, 0)},
        PixelCase{"red key 128: 136 -> 0", gradient,
                  [](QImage &i) { FX::ChannelKey(i, FX::Channel::Red, 128, false); }, 0, 2, qRgb(0, 0, 0)},
        PixelCase{"red key 128: 0 -> 0", gradient,
                  [](QImage &i) { FX::ChannelKey(i, FX::Channel::Red, 128, false); }, 0, 0, qRgb(0, 0, 0)},
        PixelCase{"xblue key 128 keeps red and green", gradient,
                  [](QImage &i) { FX::ChannelKey(i, FX::Channel::Blue, 128, true); }, 3, 1, qRgb(119, 119, 255)},
        PixelCase{"green key 18: 17 -> 255", gradient,
                  [](QImage &i) { FX::ChannelKey(i, FX::Channel::Green, 18, false); }, 1, 0, qRgb(0, 255, 0)},
        // Mosaic: every block takes its top-left pixel.
        PixelCase{"mosaic 2: (1,1) takes (0,0)", gradient, [](QImage &i) { FX::Mosaic(i, 2); }, 1, 1, grey(0)},
        PixelCase{"mosaic 2: (3,1) takes (2,0)", gradient, [](QImage &i) { FX::Mosaic(i, 2); }, 3, 1, grey(34)},
        PixelCase{"mosaic 2: (2,3) takes (2,2)", gradient, [](QImage &i) { FX::Mosaic(i, 2); }, 2, 3, grey(170)},
        // Emboss: ((255 - x(col + 3, row + 1)) + x(col, row)) shr 1 for
        // column 0 only on a 4-pixel-wide picture; the last row stays.
        PixelCase{"emboss (0,0)", gradient, [](QImage &i) { FX::Emboss(i); }, 0, 0, grey(68)},
        PixelCase{"emboss (0,2)", gradient, [](QImage &i) { FX::Emboss(i); }, 0, 2, grey(68)},
        PixelCase{"emboss keeps the last row", gradient, [](QImage &i) { FX::Emboss(i); }, 0, 3, grey(204)},
        PixelCase{"emboss keeps the last three columns", gradient, [](QImage &i) { FX::Emboss(i); }, 1, 0, grey(17)},
        // Skew 100: s = 1, factor 4 / 8, later pixels overwrite earlier.
        PixelCase{"skew row 0 col 0 takes x 1", gradient, [](QImage &i) { FX::Skew(i, 100); }, 0, 0, grey(17)},
        PixelCase{"skew row 0 col 3 stays empty", gradient, [](QImage &i) { FX::Skew(i, 100); }, 3, 0, grey(255)},
        PixelCase{"skew row 1 col 2 takes x 3", gradient, [](QImage &i) { FX::Skew(i, 100); }, 2, 1, grey(119)},
        PixelCase{"skew row 2 col 0 stays empty", gradient, [](QImage &i) { FX::Skew(i, 100); }, 0, 2, grey(255)},
        PixelCase{"skew row 2 col 1 takes x 0", gradient, [](QImage &i) { FX::Skew(i, 100); }, 1, 2, grey(136)},
        PixelCase{"skew row 3 col 2 takes x 2", gradient, [](QImage &i) { FX::Skew(i, 100); }, 2, 3, grey(238)},
        // Seamless edges 2 on the gradient (rowStep = colStep = 2).
        PixelCase{"edges: row 0 is the last row, blended", gradient, [](QImage &i) { FX::SeamlessEdges(i, 2); }, 2, 0,
                  grey(221)},
        PixelCase{"edges: last pixel is the first", gradient, [](QImage &i) { FX::SeamlessEdges(i, 2); }, 3, 1, grey(170)},
        PixelCase{"edges: row 1 halfway to row 2", gradient, [](QImage &i) { FX::SeamlessEdges(i, 2); }, 1, 1, grey(187)},
        PixelCase{"edges: row 2 blended at column 2", gradient, [](QImage &i) { FX::SeamlessEdges(i, 2); }, 2, 2,
                  grey(153)},
        // SplitBlur 3 on 8 x 8 with a white dot at (3,3), in place from the
        // top left; a right column beyond the edge is read at W - x.
        PixelCase{"split blur (0,0)", [] { return whiteDot(8, 8, 3, 3); }, [](QImage &i) { FX::SplitBlur(i, 3); }, 0, 0,
                  grey(63)},
        PixelCase{"split blur (3,0) reads the blurred (0,0)", [] { return whiteDot(8, 8, 3, 3); },
                  [](QImage &i) { FX::SplitBlur(i, 3); }, 3, 0, grey(15)},
        PixelCase{"split blur (6,0) reads column W - x", [] { return whiteDot(8, 8, 3, 3); },
                  [](QImage &i) { FX::SplitBlur(i, 3); }, 6, 0, grey(67)},
        // Plasma on blue 0: every pixel takes the one 5 rows below (c = 5).
        PixelCase{"plasma moves up by dy[0] = 5",
                  [] {
                      // Red is 30 times the row number, so the result tells the source row: row 1
                      // reads row 6 and must become 180. The last row holds 210, still within a
                      // byte.
                      QImage i(2, 8, FX::kFormat);
                      for (int y = 0; y < 8; ++y)
                          for (int x = 0; x < 2; ++x)
                              i.setPixel(x, y, qRgb(30 * y, 0, 0));
                      return i;
                  },
                  [](QImage &i) { FX::Plasma(i, 1); }, 0, 1, qRgb(180, 0, 0)},
        PixelCase{"plasma keeps pixels whose source is outside",
                  [] {
                      // Same picture as above, but row 4 would have to read row 9 of 8, so it must
                      // keep its own 120.
                      QImage i(2, 8, FX::kFormat);
                      for (int y = 0; y < 8; ++y)
                          for (int x = 0; x < 2; ++x)
                              i.setPixel(x, y, qRgb(30 * y, 0, 0));
                      return i;
                  },
                  [](QImage &i) { FX::Plasma(i, 1); }, 1, 4, qRgb(120, 0, 0)}));

TEST(EffectEngine, MosaicBlocksAreCutAtTheRightEdge)
{
    // The width is no multiple of 30: blocks start at 0, 30, 60 and 90, and the last is only 10
    // pixels wide. Pixel 95 must read 95 / 30 * 30 = 90. With a height of 1 the blocks are cut at
    // the bottom as well.
    QImage img(100, 1, FX::kFormat);
    for (int x = 0; x < 100; ++x)
        img.setPixel(x, 0, qRgb(x, 0, 0));
    FX::Mosaic(img, 30);
    for (int x = 0; x < 100; ++x)
        EXPECT_EQ(qRed(img.pixel(x, 0)), x / 30 * 30) << x;
}

TEST(EffectEngine, TilesUseAtMostHalfThePicture)
{
    QImage img = randomPicture(640, 480, 7);
    // A deep copy, since Tiles works in place and both the comparison and the second run below
    // need the untouched picture.
    const QImage before = img.copy();
    FX::Tiles(img, 500, false);
    // t = min(320, 240, 500) = 240: the tile repeats every 240 pixels and
    // shows the whole picture shrunk, so its (0,0) is the picture's.
    EXPECT_EQ(img.pixel(0, 0), before.pixel(0, 0));
    EXPECT_EQ(img.pixel(240, 0), img.pixel(0, 0));
    EXPECT_EQ(img.pixel(480, 240), img.pixel(0, 0));
    EXPECT_EQ(img.pixel(241, 1), img.pixel(1, 1));
    // Guards against a result that passes the equalities above only because it is flat: the last
    // column of a tile must differ from its first. The fixed seed keeps this from depending on
    // luck.
    EXPECT_NE(img.pixel(239, 0), img.pixel(0, 0));

    QImage over = before.copy();
    FX::Tiles(over, 500, true);   // step = rnd(2 * 240 / 3) = 160
    EXPECT_EQ(over.pixel(160, 0), over.pixel(0, 0));
    EXPECT_EQ(over.pixel(161, 161), over.pixel(1, 1));
}

TEST(EffectEngine, ReliefIgnoresTheSlider)
{
    // Runs effect 25 at two far-apart slider values from one source; the two work bitmaps must
    // match in every pixel. The first is held in its own QImage before the second run replaces the
    // host's result.
    TzelDrawImage host;
    host.setSource(randomPicture(40, 30, 3).convertToFormat(QImage::Format_RGB32));
    host.ApplyEffect(25, 0);
    const QImage a = host.workBitmap();
    host.ApplyEffect(25, 100);
    EXPECT_EQ(a, host.workBitmap());
}

TEST(EffectEngine, EveryRunStartsFromTheSource)
{
    TzelDrawImage host;
    const QImage source = randomPicture(50, 40, 5);
    host.setSource(source);
    host.ApplyEffect(54, 100);
    // If this run started from the posterised result of the one before, the identity would leave
    // that result standing and the comparison with the source would fail. A number the host does
    // not know, such as 99, must be answered with false.
    host.ApplyEffect(54, 1);   // posterise 1 is the identity
    EXPECT_EQ(host.workBitmap(), source);
    EXPECT_FALSE(host.ApplyEffect(99, 1));
}

TEST(EffectEngine, EffectListMatchesTheDialog)
{
    const auto &list = EffectList();
    EXPECT_STREQ(list[0].german, "Licht-Teilen");
    EXPECT_EQ(list[0].number, 16);
    EXPECT_EQ(list[10].start, 15);
    EXPECT_EQ(list[20].number, 50);
    for (int i = 0; i < kEffectCount; ++i) {
        EXPECT_EQ(list[size_t(i)].position, i);
        EXPECT_LE(list[size_t(i)].minimum, list[size_t(i)].start);
        EXPECT_LE(list[size_t(i)].start, list[size_t(i)].maximum);
        // Compares addresses, not contents: the lookup must return the entry inside this very
        // list. That also proves the numbers unique, because two entries sharing one number would
        // get the same address back and one of them would fail.
        EXPECT_EQ(EffectByNumber(list[size_t(i)].number), &list[size_t(i)]);
    }
}

// SplitBlur written out as its definition, one pixel after the other.
void splitBlurByDefinition(QImage &img, int d)
{
    const int w = img.width(), h = img.height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int up = y - d < 0 ? y : y - d, down = y + d >= h ? h - y : y + d;
            // White dot at (3, 3) on 8 x 8 with d = 3: (0, 0) gets 255 >> 2 = 63, and (3, 0) reads
            // that 63 and gets 15. For (6, 0) the left column is 3 and the right one, 9, becomes 8
            // - 6 = 2, so the sum is 15 + 255 = 270 and the result 67.
            const int left = x - d < 0 ? x : x - d, right = x + d >= w ? w - x : x + d;
            for (int c = 0; c < 3; ++c) {
                const int sum = img.scanLine(up)[3 * left + c] + img.scanLine(down)[3 * left + c]
                    + img.scanLine(up)[3 * right + c] + img.scanLine(down)[3 * right + c];
                // The sum is at most 4 * 255 = 1020, so the shifted value fits a byte.
                img.scanLine(y)[3 * x + c] = uchar(sum >> 2);
            }
        }
}

TEST(EffectEngine, BlurOverBothCoresEqualsOnePassFromTheTop)
{
    // Also the passes worked one behind the other down the picture: from
    // the least height that does so (16) up, and the slider's 21 passes.
    for (QSize size : {QSize(400, 300), QSize(260, 37), QSize(9, 16), QSize(40, 15), QSize(7, 17)})
        for (int v : {0, 1, 2, 20}) {
            QImage fast = randomPicture(size.width(), size.height(), 11);
            QImage slow = fast.copy();
            FX::Blur(fast, v);
            // A slider value v means v + 1 passes, so 0 still blurs once. Each pass must be
            // complete before the next, as it works on the picture the last one left.
            for (int i = 0; i <= v; ++i)
                splitBlurByDefinition(slow, 3);
            EXPECT_EQ(fast, slow) << size.width() << "x" << size.height() << ", " << v + 1 << " passes";
        }
}

// Twist and fish-eye as their definition reads: the arc tangent, one pass
// from the top, in place, bilinear sampling with the wrap-around.
void sampleByDefinition(const QImage &img, double sx, double sy, uchar *out)
{
    const int w = img.width(), h = img.height();
    const double txd = std::trunc(sx), tyd = std::trunc(sy);
    const double fx = std::fabs(sx - txd), fy = std::fabs(sy - tyd);
    double wx0 = 1 - fx, wx1 = fx, wy0 = 1 - fy, wy1 = fy;
    // Truncation goes towards zero, so left of zero the whole number lies on the other side of the
    // point and the weights change places. At -1.25 on a width of 10, txd is -1 and fx 0.25; wrap
    // gives 10 - 1 - 1 = 8 with neighbour 9, and after the swap column 8 weighs 0.25 and column 9
    // weighs 0.75.
    if (sx < 0)
        std::swap(wx0, wx1);
    if (sy < 0)
        std::swap(wy0, wy1);
    // The wrap worked on the real number: a source point may lie further
    // out than an integer reaches.
    auto wrap = [](double t, int n) {
        // The remainder is taken before the conversion, because converting a double beyond the
        // range of int is undefined. Each branch ends in 0 ... n - 1, so the result can index a
        // row directly.
        return t < 0 ? n - int(std::fmod(-t, n)) - 1 : (t > n - 1 ? int(std::fmod(t, n)) : int(t));
    };
    const int tx = wrap(txd, w), ty = wrap(tyd, h);
    // Only the last column or row has its neighbour outside, and w - tx - 1 is then 0, so the far
    // edge blends into the first one. On a picture one pixel wide the neighbour is the pixel
    // itself.
    const int tx1 = tx + 1 >= w ? w - tx - 1 : tx + 1, ty1 = ty + 1 >= h ? h - ty - 1 : ty + 1;
    // nearbyint sends halves to the even number in the default rounding mode. The weights add up
    // to 1, so the clamp only has to catch rounding errors at the ends.
    for (int c = 0; c < 3; ++c)
        out[c] = uchar(std::clamp(int(std::nearbyint(wx0 * wy0 * img.constScanLine(ty)[3 * tx + c]
                                                     + wx1 * wy0 * img.constScanLine(ty)[3 * tx1 + c]
                                                     + wx0 * wy1 * img.constScanLine(ty1)[3 * tx + c]
                                                     + wx1 * wy1 * img.constScanLine(ty1)[3 * tx1 + c])),
                                  0, 255));
}

// turnBySine: the turn as the engine works it, by sin(r / v) and
// cos(r / v) of the offset instead of through the arc tangent.
void warpByDefinition(QImage &img, bool twist, int v, bool turnBySine = false)
{
    const int w = img.width(), h = img.height();
    const double cx = w / 2.0, cy = h / 2.0, R = v / 100.0 * w;
    // These live outside the loops on purpose of the definition: a pixel exactly on the radius R
    // has no finite k and uses the s of the pixel before it. Moving them inside would change such
    // pixels.
    double k = 0, s = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // With even sides one pixel has r = 0. It keeps the source point (cx, cy), its own
            // position, and so stays unchanged, and the divisions by r below are never reached for
            // it.
            const double dx = x - cx, dy = y - cy, r = std::sqrt(dx * dx + dy * dy);
            double sx = cx, sy = cy;
            if (r != 0 && twist && turnBySine) {
                // Turning by a = pi / 2 - r / v gives cos a = sin(r / v) and sin a = cos(r / v),
                // hence the crossed names. The photograph test compares exactly, so these sums
                // must keep their form: regrouping can shift the last bit, tip a rounding, and
                // carry on into later pixels that read the changed one.
                const double ca = std::sin(r / v), sa = std::cos(r / v);
                sx = dx * ca - dy * sa + cx;
                sy = dx * sa + dy * ca + cy;
            } else if (r != 0 && twist) {
                // atan covers only the right half-plane, so dx < 0 adds half a turn, and dx = 0 is
                // taken apart to avoid the division. Near the centre the turn is about a quarter
                // circle and it falls as r grows; with v = 10 it reaches zero at r = 15.7, where a
                // pixel reads its own place.
                double theta = dx == 0 ? (dy < 0 ? -M_PI / 2 : M_PI / 2) : std::atan(dy / dx);
                if (dx < 0)
                    theta += M_PI;
                const double phi = theta - r / v + M_PI / 2;
                sx = r * std::cos(phi) + cx;
                sy = r * std::sin(phi) + cy;
            } else if (r != 0) {
                if (r != R && R != 0) {
                    // s is the distance from the centre at which to sample. At r = R / 4, k is 1/3
                    // and s is R / 6, so the middle is enlarged; at r = R / 2, k is 1 and s equals
                    // r. Outside R, k turns negative and the source lies across the centre: r = 2R
                    // gives k = -2 and s = -R.
                    k = 1 / (1 - r / R) - 1;
                    if (k != 0)
                        s = k * R / 2;
                }
                sx = dx * s / r + cx;
                sy = dy * s / r + cy;
            }
            uchar px[3];
            sampleByDefinition(img, sx, sy, px);
            std::memcpy(img.scanLine(y) + 3 * x, px, 3);
        }
}

TEST(EffectEngine, TwistAndFishEyeOverBothCoresEqualOnePassFromTheTop)
{
    // Large enough to be split over both cores; pixels already written feed
    // later ones, so an ordering mistake shows everywhere after it.
    struct Case {
        // The last case also holds a pixel exactly on the radius: (0, 2) is 1300 from the centre
        // (1300, 2), so it depends on the s carried over from the pixel before.
        bool twist;
        int v;
        QSize size;
    } cases[] = {{true, 10, QSize(320, 240)}, {true, 125, QSize(301, 257)}, {true, 500, QSize(300, 240)},
                 {false, 1, QSize(320, 240)}, {false, 40, QSize(301, 257)}, {false, 100, QSize(300, 240)},
                 // Radius 1300: the pixel (0, 3) lies a hair outside it, and
                 // its source point some 2 * 10^9 pixels away.
                 {false, 50, QSize(2600, 4)}};
    for (const Case &c : cases) {
        QImage fast = randomPicture(c.size.width(), c.size.height(), 7);
        QImage slow = fast.copy();
        c.twist ? FX::Twist(fast, c.v) : FX::FishEye(fast, c.v);
        warpByDefinition(slow, c.twist, c.v);
        // The turn is worked without the arc tangent, so a channel may
        // round the other way where a sum lies within a hair of one half.
        int differing = 0, worst = 0;
        for (int y = 0; y < slow.height(); ++y)
            for (int i = 0; i < 3 * slow.width(); ++i) {
                const int d = std::abs(fast.constScanLine(y)[i] - slow.constScanLine(y)[i]);
                differing += d != 0;
                worst = std::max(worst, d);
            }
        // At most one channel in a thousand may differ, 230 of the 230400 at 320 x 240, and none
        // by more than 1. Both limits are needed: the first alone would let a few badly wrong
        // pixels through, the second alone a small error everywhere.
        EXPECT_LE(differing, 3 * slow.width() * slow.height() / 1000) << (c.twist ? "twist " : "fish-eye ") << c.v;
        EXPECT_LE(worst, 1) << (c.twist ? "twist " : "fish-eye ") << c.v;
    }
}

TEST(EffectEngine, SharpeningOverBothCoresEqualsTheMaskOfTheWholePicture)
{
    // Unsharp masking against the 3 x 3 mean (across rounded, then down
    // rounded, edges repeated), worked on an untouched copy.
    for (QSize size : {QSize(400, 300), QSize(301, 7), QSize(1, 1), QSize(2, 3)}) {
        const QImage original = randomPicture(size.width(), size.height(), 5);
        for (int strength : {1, 500, 1000}) {
            QImage fast = original.copy();
            FX::Sharpen(fast, strength);
            // The amount is in 1/256 steps: strength 500 gives 256, a factor of 1, and 1000 gives
            // 512, a factor of 2. Strength 1 comes down to 0, so that run must return the
            // original.
            const int w = size.width(), h = size.height(), amount = strength * 512 / 1000;
            // Clamping the coordinates is what repeats the edges. On the 1 x 1 picture all nine
            // samples are the one pixel, so the mean equals it and nothing may change.
            auto at = [&](int x, int y, int c) {
                return int(original.constScanLine(std::clamp(y, 0, h - 1))[3 * std::clamp(x, 0, w - 1) + c]);
            };
            // Adding 1 before dividing by 3 rounds to the nearest: a sum of 4 gives 1, a sum of 5
            // gives 2. Rounding across first and then down can differ from rounding the sum of
            // nine once, so the two steps must stay apart.
            auto across = [&](int x, int y, int c) { return (at(x - 1, y, c) + at(x, y, c) + at(x + 1, y, c) + 1) / 3; };
            int wrong = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    for (int c = 0; c < 3; ++c) {
                        const int soft = (across(x, y - 1, c) + across(x, y, c) + across(x, y + 1, c) + 1) / 3;
                        const int v = at(x, y, c);
                        // With v = 100, a mean of 90 and strength 1000 this is 100 + 10 * 512 /
                        // 256 = 120. Mismatches are counted, so a broken run gives one message and
                        // not one for each channel.
                        wrong += fast.constScanLine(y)[3 * x + c] != std::clamp(v + (v - soft) * amount / 256, 0, 255);
                    }
            EXPECT_EQ(wrong, 0) << size.width() << "x" << size.height() << " strength " << strength;
        }
    }
}

TEST(EffectEngine, TinyAndLopsidedPicturesAreSafe)
{
    TzelDrawImage host;
    for (QSize size : {QSize(1, 1), QSize(2, 3), QSize(3, 2), QSize(1, 50), QSize(50, 1), QSize(4, 4)}) {
        const QImage uniform = filled(size.width(), size.height(), qRgb(90, 120, 200));
        host.setSource(uniform);
        for (const EffectEntry &e : EffectList()) {
            // The two ends and the start of every slider, on pictures smaller than the distances
            // many effects reach. Only success and an unchanged size are asked for here, as the
            // pixels depend on the effect.
            for (int v : {e.minimum, e.start, e.maximum}) {
                ASSERT_TRUE(host.ApplyEffect(e.number, v));
                EXPECT_EQ(host.workBitmap().size(), size) << e.german << " " << v;
            }
        }
        // Blur, twist and fish-eye sample neighbours only: a uniform
        // picture stays uniform however small it is.
        for (int n : {3, 10, 11}) {
            host.ApplyEffect(n, EffectByNumber(n)->maximum);
            EXPECT_EQ(host.workBitmap(), uniform) << n << " at " << size.width() << "x" << size.height();
        }
    }
}

TEST(EffectEngine, NoiseStaysWithinItsRange)
{
    QImage img = filled(64, 64, grey(100));
    FX::ColorNoise(img, 10, 1);   // r in 0..9, minus 5
    int lowest = 255, highest = 0;
    for (int y = 0; y < 64; ++y)
        for (int i = 0; i < 3 * 64; ++i) {
            lowest = std::min<int>(lowest, img.scanLine(y)[i]);
            highest = std::max<int>(highest, img.scanLine(y)[i]);
        }
    // Both ends must really occur: 100 - 5 = 95 and 100 + 9 - 5 = 104. With 64 * 64 * 3 = 12288
    // channels and ten possible offsets, a missing end points to a wrong range and not to chance.
    EXPECT_EQ(lowest, 95);
    EXPECT_EQ(highest, 104);

    QImage mono = filled(64, 64, grey(100));
    FX::GreyNoise(mono, 10, 2);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const QRgb p = mono.pixel(x, y);
            // Starting from grey, the three channels stay equal only if each pixel adds one and
            // the same offset to all of them.
            EXPECT_TRUE(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p));
        }
}

// ---- a real photograph ----------------------------------------------------------------

QImage photograph()
{
    // Loaded and scaled on the first call and shared by the later ones. A file that cannot be read
    // leaves a null image, which the callers must test for, and they then fail instead of being
    // skipped.
    static const QImage picture = [] {
        const QString path = QStringLiteral("/usr/share/wallpapers/Autumn/contents/images/1280x800.jpg");
        QImage full(path);
        return full.isNull() ? QImage() : FX::toWorkFormat(full.scaled(320, 200, Qt::IgnoreAspectRatio,
                                                                       Qt::SmoothTransformation));
    }();
    return picture;
}

TEST(EffectEngineOnPhoto, ZeroStrengthChangesNothing)
{
    const QImage photo = photograph();
    ASSERT_FALSE(photo.isNull()) << "plasma-workspace-wallpapers is missing";
    // The setting that does nothing is not 0 for all: saturation works in 255ths, so 255 keeps the
    // distance to the mean; solarise 255 finds no mean above 255; mosaic 1 has blocks of one
    // pixel.
    const std::vector<std::pair<const char *, std::function<void(QImage &)>>> neutral = {
        {"brightness 0", [](QImage &i) { FX::Brightness(i, 0); }},
        {"contrast 0", [](QImage &i) { FX::Contrast(i, 0); }},
        {"saturation 255", [](QImage &i) { FX::Saturation(i, 255); }},
        {"combined 0/255/0", [](QImage &i) { FX::BrightnessColorContrast(i, 0, 255, 0); }},
        {"light table 0 passes", [](QImage &i) { FX::LightTable(i, 0); }},
        {"skew 0", [](QImage &i) { FX::Skew(i, 0); }},
        {"solarise 255", [](QImage &i) { FX::Solarize(i, 255); }},
        {"posterise 1", [](QImage &i) { FX::Posterize(i, 1); }},
        {"colour noise 0", [](QImage &i) { FX::ColorNoise(i, 0, 1); }},
        {"grey noise 1", [](QImage &i) { FX::GreyNoise(i, 1, 1); }},
        {"mosaic 1", [](QImage &i) { FX::Mosaic(i, 1); }},
        {"colour balance 100 %", [](QImage &i) { FX::ColorBalance(i, 100, 100, 100); }},
        {"gaussian blur radius 0", [](QImage &i) { FX::GaussianBlur(i, 0); }},
        {"sharpen 0", [](QImage &i) { FX::Sharpen(i, 0); }},
    };
    for (const auto &[name, effect] : neutral) {
        QImage img = photo.copy();
        effect(img);
        EXPECT_EQ(img, photo) << name;
    }
}

TEST(EffectEngineOnPhoto, TwistAndFishEyeGiveExactlyThePixelsOfOnePlainPass)
{
    // Split over the cores, each turn shared by four mirrored pixels, the
    // channels blended together: still exactly the pixels of one plain pass
    // from the top with the same arithmetic. Odd sides put the centre
    // between pixels; the even ones on a pixel.
    for (QSize size : {QSize(801, 501), QSize(640, 400)}) {
        // Loaded afresh because photograph() only offers 320 x 200, and scaling that up would give
        // a smoother picture than the sizes here call for.
        const QImage full(QStringLiteral("/usr/share/wallpapers/Autumn/contents/images/1280x800.jpg"));
        ASSERT_FALSE(full.isNull()) << "plasma-workspace-wallpapers is missing";
        const QImage photo = FX::toWorkFormat(full.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        // The type of the list is deduced from its first element, so that one must keep the
        // written-out std::pair; the others are converted to it.
        for (auto [twist, v] : {std::pair{true, 1}, {true, 10}, {true, 125}, {true, 500}, {false, 1}, {false, 25},
                                {false, 50}, {false, 100}}) {
            QImage fast = photo.copy(), plain = photo.copy();
            twist ? FX::Twist(fast, v) : FX::FishEye(fast, v);
            // The last argument selects the engine's own arithmetic for the twist, which is why no
            // tolerance is allowed here. It makes no difference to the fish-eye.
            warpByDefinition(plain, twist, v, true);
            EXPECT_EQ(fast, plain) << (twist ? "twist " : "fish-eye ") << v << " on " << size.width() << "x"
                                   << size.height();
        }
    }
}

TEST(EffectEngineOnPhoto, InversePairsRoundTrip)
{
    const QImage photo = photograph();
    ASSERT_FALSE(photo.isNull());
    // Solarise 0 inverts every pixel with a mean above 0; inverted again
    // where the inverted mean is still above 0: all but pure white and
    // black come back.
    QImage twice = photo.copy();
    // A grey of 100 goes to 155 and back to 100. White goes to 0, whose mean is not above 0, so
    // the second run leaves it black.
    FX::Solarize(twice, 0);
    FX::Solarize(twice, 0);
    int differ = 0;
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            if (twice.pixel(x, y) != photo.pixel(x, y))
                ++differ;
    // On 320 x 200 this allows fewer than 640 of the 64000 pixels to be lost, which leaves room
    // for highlights.
    EXPECT_LT(differ, photo.width() * photo.height() / 100);
    // Saturation 0 then anything keeps grey pixels grey.
    QImage grey = photo.copy();
    // After this each pixel holds its mean in all channels. Its distance to the mean is then 0,
    // and no factor, not even 500, can bring colour back.
    FX::Saturation(grey, 0);
    QImage again = grey.copy();
    FX::Saturation(again, 500);
    EXPECT_EQ(again, grey);
}

TEST(EffectEngineOnPhoto, EveryEffectKeepsTheSizeAndChangesThePicture)
{
    const QImage photo = photograph();
    ASSERT_FALSE(photo.isNull());
    TzelDrawImage host;
    host.setSource(photo);
    for (const EffectEntry &e : EffectList()) {
        // A slider that starts at its minimum may start where the effect does nothing, so a value
        // just past half the maximum is used: 100 gives 51. If minimum and maximum are equal, the
        // single value stays. Effect 54 has its own value, as posterise 1 would leave the
        // photograph as it is.
        const int v = e.number == 54 ? 64 : (e.start == e.minimum && e.maximum > e.minimum ? e.maximum / 2 + 1 : e.start);
        ASSERT_TRUE(host.ApplyEffect(e.number, v));
        EXPECT_EQ(host.workBitmap().size(), photo.size()) << e.german;
        EXPECT_NE(host.workBitmap(), photo) << e.german << " " << v;
    }
    // These two are called directly and not through the host, at strong settings, as the
    // counterpart to their neutral runs at 0.
    QImage blurred = photo.copy();
    FX::GaussianBlur(blurred, 20);
    EXPECT_NE(blurred, photo);
    QImage sharp = photo.copy();
    FX::Sharpen(sharp, 1000);
    EXPECT_NE(sharp, photo);
}

} // namespace
