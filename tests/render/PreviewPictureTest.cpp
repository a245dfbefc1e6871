/*
 * Tests the way from a picture file to a 440 x 329 canvas: picking a decode scale from the file
 * size, fitting the proportions, and painting the result centred on black. The first two steps are
 * plain calculations checked through value tables. preparePicture then runs on real files in a
 * temporary folder and is judged by single pixels inside and just beside the expected rectangle,
 * so the sizes in the fit table and in the centring cases belong together.
 */
#include "render/PreviewPicture.h"

#include "TestSupport.h"

#include <QImage>
#include <QFileInfo>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

struct ScaleCase {
    qint64 bytes;
    int denominator;
};

class DecodeScale : public testing::TestWithParam<ScaleCase> {};

TEST_P(DecodeScale, ChosenByWholeKibibytes)
{
    EXPECT_EQ(preview::decodeDenominator(GetParam().bytes), GetParam().denominator) << GetParam().bytes;
}

// The size is cut to whole kibibytes before the limits apply: 409599 / 1024 gives 399 and full
// size, 409600 gives 400 and half size. 3000 KiB plus 1023 bytes still counts as 3000.
INSTANTIATE_TEST_SUITE_P(FileSizes, DecodeScale, testing::Values(
    ScaleCase{0, 1}, ScaleCase{409599, 1}, ScaleCase{409600, 2},
    ScaleCase{3000 * 1024 + 1023, 2}, ScaleCase{3001 * 1024, 4}, ScaleCase{50'000'000, 4}));

struct FitCase {
    QSize picture;
    QSize fitted;
};

class FitSize : public testing::TestWithParam<FitCase> {};

TEST_P(FitSize, WholeNumberProportions)
{
    EXPECT_EQ(preview::fittedSize(GetParam().picture), GetParam().fitted);
}

// Fractions are dropped: 1600 x 900 at 440 wide would be 247.5 high and becomes 247. A picture
// without width gives a default QSize, which is invalid rather than 0 x 0.
INSTANTIATE_TEST_SUITE_P(Pictures, FitSize, testing::Values(
    FitCase{{800, 600}, {438, 329}},   // 4:3 would be 330 high: height wins
    FitCase{{1600, 900}, {440, 247}},  // 16:9
    FitCase{{1000, 1000}, {329, 329}}, // square: 440 high is too much
    FitCase{{600, 800}, {246, 329}},   // portrait
    FitCase{{1000, 200}, {440, 88}},
    FitCase{{0, 10}, {}}));

// A JPEG of the given size whose content is noise, so its file is large.
QString writeJpeg(const testsupport::TempFolder &dir, const QString &name, QSize size, bool noisy)
{
    QImage img(size, QImage::Format_RGB32);
    // A fixed seed makes the noise, and with it the file size, repeatable.
    QRandomGenerator rng(7);
    for (int y = 0; y < size.height(); ++y) {
        auto *row = reinterpret_cast<quint32 *>(img.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            row[x] = noisy ? rng.generate() | 0xFF000000u : qRgb(200, 50, 50);
    }
    const QString path = dir.file(name);
    EXPECT_TRUE(img.save(path, "JPEG", 100));
    return path;
}

TEST(PreparePicture, CentresThePictureOnBlack)
{
    testsupport::TempFolder dir;
    struct Case {
        QSize size;
        bool noisy;
        QRect inside; // where the picture lands on the 440 x 329 canvas
    };
    // Small files decode at full size, files of some hundred KiB at half size,
    // both land in the same place.
    for (const Case &c : {Case{{800, 600}, false, {1, 0, 438, 329}}, Case{{600, 800}, false, {97, 0, 246, 329}},
                          Case{{1000, 200}, false, {0, 120, 440, 88}}, Case{{1200, 900}, true, {1, 0, 438, 329}}}) {
        const QString path = writeJpeg(dir, QStringLiteral("p%1x%2.jpg").arg(c.size.width()).arg(c.size.height()), c.size,
                                       c.noisy);
        const QImage prepared = preview::preparePicture(path);
        ASSERT_EQ(prepared.size(), QSize(440, 329)) << path.toStdString();
        const QRect r = c.inside;
        // QRect::right() is the last column inside, so one more is the first border column. The
        // 246 wide picture starts at (440 - 246) / 2 = 97.
        if (r.left() > 0) {
            EXPECT_EQ(prepared.pixel(r.left() - 1, 164), qRgb(0, 0, 0));
            EXPECT_EQ(prepared.pixel(r.right() + 1, 164), qRgb(0, 0, 0));
        }
        if (r.top() > 0) {
            EXPECT_EQ(prepared.pixel(220, r.top() - 1), qRgb(0, 0, 0));
            EXPECT_EQ(prepared.pixel(220, r.bottom() + 1), qRgb(0, 0, 0));
        }
        // Noise has no colour to predict; the flat colour may drift a little through JPEG loss.
        if (!c.noisy) {
            const QRgb inside = prepared.pixel(r.center());
            EXPECT_NEAR(qRed(inside), 200, 6);
            EXPECT_NEAR(qGreen(inside), 50, 6);
        }
    }
}

TEST(PreparePicture, ReducedScaleDecodeOfALargeFileStillFills)
{
    testsupport::TempFolder dir;
    const QString path = writeJpeg(dir, QStringLiteral("big.jpg"), {1600, 1200}, true);
    // Below 400 KiB the file would be decoded at full size and the test would miss its subject.
    ASSERT_GE(QFileInfo(path).size(), 400 * 1024);
    const QImage prepared = preview::preparePicture(path);
    ASSERT_FALSE(prepared.isNull());
    EXPECT_NE(prepared.pixel(5, 5), qRgb(0, 0, 0));
}

TEST(PreparePicture, OtherFormatsAndDamagedFiles)
{
    testsupport::TempFolder dir;
    QImage png(300, 300, QImage::Format_RGB32);
    png.fill(qRgb(10, 200, 10));
    ASSERT_TRUE(png.save(dir.file(QStringLiteral("really-a-png.jpg")), "PNG"));
    const QImage fromPng = preview::preparePicture(dir.file(QStringLiteral("really-a-png.jpg")));
    ASSERT_EQ(fromPng.size(), QSize(440, 329));
    EXPECT_EQ(fromPng.pixel(220, 164), qRgb(10, 200, 10));

    const QString path = writeJpeg(dir, QStringLiteral("cut.jpg"), {400, 300}, false);
    // The bytes are in memory before the same file is overwritten with its first 200. A damaged or
    // missing file has to give a null image, not a black canvas.
    QByteArray bytes = testsupport::readFile(path).left(200);
    ASSERT_TRUE(testsupport::writeFile(dir.file(QStringLiteral("cut.jpg")), bytes));
    EXPECT_TRUE(preview::preparePicture(dir.file(QStringLiteral("cut.jpg"))).isNull());
    EXPECT_TRUE(preview::preparePicture(dir.file(QStringLiteral("missing.jpg"))).isNull());
    EXPECT_EQ(preview::blackPicture().pixel(0, 0), qRgb(0, 0, 0));
}

} // namespace
