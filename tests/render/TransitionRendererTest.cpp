/*
 * Checks the frames drawn for every transition style, from invariants that hold for all of them
 * down to exact values for a few. Two generated pictures go through TransitionRenderer at chosen
 * progress values from 0 to 100, and the frames are compared byte by byte or by SHA-256 digest.
 * Renderers are reused from style to style on purpose, so state left behind by an earlier style
 * shows up as a difference. The pinned digests depend on the generated pictures as well as on the
 * renderer, so a change to either breaks them.
 */
#include "render/TransitionRenderer.h"
#include "render/TransitionStyles.h"

#include <QCryptographicHash>
#include <QImage>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <thread>

using namespace transitions;

namespace {

// Two pictures that differ in every pixel: colour ramps running different
// ways, the second with a blue cast the first never has.
QImage picture(QSize size, bool second)
{
    QImage img(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *row = reinterpret_cast<quint32 *>(img.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const int r = x * 255 / size.width(), g = y * 255 / size.height();
            // Blue stays below 100 in the first picture and runs from 200 to 249 in the second, so
            // no pixel can match by chance, not even in a 1 x 1 picture.
            row[x] = second ? qRgb(g / 2, r / 2, 200 + (x + y) % 50) : qRgb(r, g, (x * y) % 100);
        }
    }
    return img;
}

// Expects four bytes a pixel and compares the alpha or unused byte too. The formats themselves are
// not compared, so tests that care about them check them separately.
bool samePixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        if (memcmp(a.constScanLine(y), b.constScanLine(y), size_t(a.width()) * 4) != 0)
            return false;
    return true;
}

QByteArray digest(const QImage &img)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Hashing row by row over the visible width keeps any padding at the end of a scan line out of
    // the digest.
    for (int y = 0; y < img.height(); ++y)
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(img.constScanLine(y)), img.width() * 4));
    return hash.result();
}

class EveryStyle : public testing::TestWithParam<QSize> {};

TEST_P(EveryStyle, EndsAreTheTwoPicturesAndTheMiddleIsAMix)
{
    const QSize size = GetParam();
    const QImage from = picture(size, false), to = picture(size, true);
    TransitionRenderer renderer;
    // Progress 0 and 100 must return the pictures untouched. Style 0 is left out because a hard
    // cut has no mixed middle.
    for (int style = 1; style <= kStyleCount; ++style) {
        SCOPED_TRACE(style);
        ASSERT_TRUE(renderer.setStyle(style));
        EXPECT_TRUE(samePixels(renderer.render(from, to, 0), from));
        EXPECT_TRUE(samePixels(renderer.render(from, to, 100), to));
        const QImage middle = renderer.render(from, to, 50);
        EXPECT_FALSE(samePixels(middle, from));
        EXPECT_FALSE(samePixels(middle, to));
    }
}

TEST_P(EveryStyle, TwoRunsGiveTheSameBytes)
{
    const QSize size = GetParam();
    const QImage from = picture(size, false), to = picture(size, true);
    // The second renderer runs the styles in the opposite order, so nothing
    // worked out for one style can leak into another.
    TransitionRenderer first, second;
    // One extra entry lets the style number serve as the index; entry 0 stays empty.
    std::vector<QByteArray> firstRun(kStyleCount + 1), secondRun(kStyleCount + 1);
    for (int style = 1; style <= kStyleCount; ++style) {
        first.setStyle(style);
        // Two moments are joined into one key, so styles that happen to look alike at 50 can still
        // be told apart at 25.
        firstRun[style] = digest(first.render(from, to, 50)) + digest(first.render(from, to, 25));
    }
    for (int style = kStyleCount; style >= 1; --style) {
        second.setStyle(style);
        // Every other style is worked out ahead on another thread, as the
        // player does before a transition.
        if (style % 2)
            std::thread([&] { second.prepare(size); }).join();
        secondRun[style] = digest(second.render(from, to, 50)) + digest(second.render(from, to, 25));
    }
    std::map<QByteArray, int> seen;
    for (int style = 1; style <= kStyleCount; ++style) {
        EXPECT_EQ(firstRun[style], secondRun[style]) << style;
        // Only 33 and 34 repeat other styles (18 and 25).
        const auto [it, fresh] = seen.emplace(firstRun[style], style);
        if (style != 33 && style != 34)
            EXPECT_TRUE(fresh) << "style " << style << " draws like style " << it->second;
    }
}

// One size divides evenly into many strips and blocks, the other has two odd prime sides and
// leaves remainders.
INSTANTIATE_TEST_SUITE_P(Sizes, EveryStyle, testing::Values(QSize(160, 120), QSize(97, 61)));

TEST(TransitionRenderer, TinyAndLopsidedFramesWork)
{
    for (QSize size : {QSize(1, 1), QSize(2, 3), QSize(3, 1), QSize(500, 4), QSize(5, 300)}) {
        const QImage from = picture(size, false), to = picture(size, true);
        TransitionRenderer renderer;
        for (int style = 1; style <= kStyleCount; ++style) {
            renderer.setStyle(style);
            // These values avoid both ends, where the frame is simply one of the pictures, so the
            // drawing itself has to cope with a side of a few pixels.
            for (int progress : {1, 33, 66, 99})
                ASSERT_EQ(renderer.render(from, to, progress).size(), size) << style;
            EXPECT_TRUE(samePixels(renderer.render(from, to, 100), to)) << style;
        }
    }
}

TEST(TransitionRenderer, BarOnlyStylesDrawLikeTheirNamesakes)
{
    const QImage from = picture({120, 90}, false), to = picture({120, 90}, true);
    TransitionRenderer a, b;
    // This pairing is the counterpart of the exception made for 33 and 34 in the uniqueness check;
    // the two places have to agree.
    for (auto [bar, named] : {std::pair{33, 18}, std::pair{34, 25}}) {
        a.setStyle(bar);
        b.setStyle(named);
        EXPECT_TRUE(samePixels(a.render(from, to, 40), b.render(from, to, 40))) << bar;
    }
}

TEST(TransitionRenderer, StyleOutOfRangeKeepsTheCurrentOne)
{
    TransitionRenderer renderer;
    EXPECT_TRUE(renderer.setStyle(119));
    EXPECT_FALSE(renderer.setStyle(177));
    EXPECT_FALSE(renderer.setStyle(1000));
    EXPECT_FALSE(renderer.setStyle(-1));
    EXPECT_EQ(renderer.style(), 119);
    // 176 is the last valid number, as 177 was refused above. A refused number must leave the
    // earlier style in force.
    EXPECT_TRUE(renderer.setStyle(176));
    EXPECT_EQ(renderer.style(), 176);
}

TEST(TransitionRenderer, HardCutShowsTheNewPictureAtOnce)
{
    const QImage from = picture({64, 48}, false), to = picture({64, 48}, true);
    TransitionRenderer renderer;
    // Style 0 is accepted by the renderer although the registry has no entry for it. The change
    // comes with the first step: progress 0 is still the old picture, 1 is already the new one.
    renderer.setStyle(0);
    EXPECT_TRUE(samePixels(renderer.render(from, to, 0), from));
    for (int p : {1, 50, 99, 100})
        EXPECT_TRUE(samePixels(renderer.render(from, to, p), to)) << p;
}

TEST(TransitionRenderer, FadeMixesEvenlyAtHalfWay)
{
    QImage from(8, 8, QImage::Format_RGB32), to(8, 8, QImage::Format_RGB32);
    from.fill(qRgb(0, 100, 200));
    to.fill(qRgb(200, 0, 100));
    TransitionRenderer renderer;
    renderer.setStyle(119);
    const QRgb mid = renderer.render(from, to, 50).pixel(3, 3);
    // Halfway is the plain average of each channel: red (0 + 200) / 2 = 100, green (100 + 0) / 2 =
    // 50, blue (200 + 100) / 2 = 150.
    EXPECT_EQ(qRed(mid), 100);
    EXPECT_EQ(qGreen(mid), 50);
    EXPECT_EQ(qBlue(mid), 150);
}

TEST(TransitionRenderer, WipeFromLeftShowsTheNewPictureOnTheLeft)
{
    const QImage from = picture({100, 50}, false), to = picture({100, 50}, true);
    TransitionRenderer renderer;
    renderer.setStyle(5); // Reveal from left
    const QImage frame = renderer.render(from, to, 30);
    // At 30 of 100 on a picture 100 wide, columns 10 and 90 lie well to either side of the edge,
    // so its exact position is not fixed here.
    EXPECT_EQ(frame.pixel(10, 25), to.pixel(10, 25));
    EXPECT_EQ(frame.pixel(90, 25), from.pixel(90, 25));
}

TEST(TransitionRenderer, RefusesPicturesOfDifferentSizesAndConvertsOtherFormats)
{
    TransitionRenderer renderer;
    renderer.setStyle(119);
    QImage out;
    // This overload reports success and writes into its last argument; on a refusal the null image
    // has to stay null.
    EXPECT_FALSE(renderer.render(picture({10, 10}, false), picture({11, 10}, true), 50, out));
    EXPECT_TRUE(out.isNull());
    const QImage from = picture({30, 20}, false).convertToFormat(QImage::Format_RGB888);
    const QImage to = picture({30, 20}, true).convertToFormat(QImage::Format_RGB888);
    ASSERT_TRUE(renderer.render(from, to, 100, out));
    EXPECT_EQ(out.format(), QImage::Format_RGB32);
    // The trip through RGB888 loses nothing, since the pictures are opaque, so the result can be
    // compared with the RGB32 original.
    EXPECT_TRUE(samePixels(out, picture({30, 20}, true)));

    // Premultiplied pictures stay premultiplied.
    const QImage a = picture({30, 20}, false).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = picture({30, 20}, true).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    renderer.setStyle(169);
    ASSERT_TRUE(renderer.render(a, b, 100, out));
    EXPECT_EQ(out.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_TRUE(samePixels(out, b));
}

TEST(TransitionStyles, RegistryHasOneEntryPerStyleWithAUniqueId)
{
    std::set<std::string> ids;
    for (int style = 1; style <= kStyleCount; ++style) {
        const TransitionStyle *s = transitionStyle(style);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->number, style);
        // Collecting the ids as std::string compares their text, not their addresses.
        EXPECT_TRUE(ids.insert(s->id).second) << s->id;
    }
    EXPECT_EQ(transitionStyle(0), nullptr);
    EXPECT_EQ(transitionStyle(177), nullptr);
}

} // namespace

namespace {

// Frames pinned by their SHA-256: styles built on square roots, angles,
// sines and the seeded random source. A machine that computes any of them
// differently fails here instead of making videos whose transitions differ
// from the previews made elsewhere.
TEST(TransitionRenderer, PinnedFramesAreTheSameOnEveryMachine)
{
    // The size, the progress of 37 and the formulas in picture() are all part of the digests.
    // Changing one of them means computing every value in the table anew.
    const QImage from = picture({97, 61}, false), to = picture({97, 61}, true);
    const std::pair<int, const char *> pinned[] = {
        {84, "6669720514fd023503684d7ba2602ed82da1f944e83de9b61c0db12d50f35a45"},
        {116, "02e68f8853602f8451556073487ad755ebf830df0fa8aa755a4025243cd13897"},
        {120, "199196842bab53ac742afff3e8ba88b58bd4d851a329da988a7249173d321520"},
        {151, "72180181d57e716e6be805a415335e1846e816361ffb092878401ad358a08583"},
        {153, "c6cd34076e7292f58d126391e0ffe149e194b3f2593f935c26d24afc3d52d98b"},
        {169, "dd20b6d0a1abd2dbc5cb460dfae55dac7d2844c8a9044b02e08719d29edfbcb1"},
        {65, "98919fbf6677816917089a684dd1992e4202218f0485da1d91c0f4e16bff7b34"},
        {119, "67fe45ead88e89227bb01da197d02f3136e730352fcef4ec94fa4af482abd96f"},
        {172, "be081b17cc0a0ffe3e99ed5c0e3f7d08c2443bb4d88c6d18b89ec201a15119b9"},
        {31, "83a1d3ba8d2283f54cbb615197034d6918bfe9c308ff12723debb9a8c698c731"},
    };
    TransitionRenderer renderer;
    for (const auto &[style, hex] : pinned) {
        renderer.setStyle(style);
        EXPECT_EQ(digest(renderer.render(from, to, 37)).toHex().toStdString(), std::string(hex)) << style;
    }
}

} // namespace
