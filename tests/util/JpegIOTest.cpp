// JPEG reading and writing over libjpeg-turbo, on real JPEG streams.

#include "util/JpegIO.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <turbojpeg.h>

#include <TestSupport.h>

#include <gtest/gtest.h>

namespace {

// Draws a blue picture whose upper left quarter is yellow. Large flat areas survive JPEG nearly
// unchanged, so tests can check a pixel well inside one of them against the painted colour with a
// small tolerance.
QImage pattern(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    p.fillRect(img.rect(), QColor(30, 120, 200));
    p.fillRect(0, 0, w / 2, h / 2, QColor(250, 200, 40));
    return img;
}

// Asks libjpeg-turbo directly for the chroma subsampling, so the encoder is not checked by its own
// code. The value starts at -1, which differs from TJSAMP_422, so a header that cannot be read
// does not pass as 4:2:2.
int subsamplingOf(const QByteArray &jpeg)
{
    tjhandle h = tjInitDecompress();
    int w = 0, ht = 0, sub = -1, cs = 0;
    tjDecompressHeader3(h, reinterpret_cast<const unsigned char *>(jpeg.constData()), jpeg.size(), &w, &ht, &sub,
                        &cs);
    tjDestroy(h);
    return sub;
}

} // namespace

TEST(JpegIO, EncodesWith422AndReadsTheHeaderSize)
{
    const QByteArray jpeg = JpegIO::encode(pattern(640, 480), 90);
    ASSERT_TRUE(JpegIO::looksLikeJpeg(jpeg));
    EXPECT_EQ(subsamplingOf(jpeg), TJSAMP_422);
    EXPECT_EQ(JpegIO::headerSize(jpeg), QSize(640, 480));
    // The header alone is enough for the size.
    EXPECT_EQ(JpegIO::headerSize(jpeg.left(700)), QSize(640, 480));

    const QImage back = JpegIO::decode(jpeg);
    ASSERT_EQ(back.size(), QSize(640, 480));
    // The yellow quarter covers 320 x 240 here, so (100, 100) lies far from the colour edge, where
    // compression blurs most.
    const QColor c = back.pixelColor(100, 100);
    EXPECT_NEAR(c.red(), 250, 6);
    EXPECT_NEAR(c.green(), 200, 6);
    EXPECT_NEAR(c.blue(), 40, 8);
}

// One scaling case: the size of the stored picture, the least size asked for, and the size the
// decoder should deliver.
struct ScaleCase {
    int w, h;
    QSize min;
    QSize expected;
};

// GoogleTest finds this by argument lookup and uses it to show a failing case as, for example,
// "800x600 to 700x500" instead of raw bytes.
void PrintTo(const ScaleCase &c, std::ostream *os)
{
    *os << c.w << "x" << c.h << " to " << c.min.width() << "x" << c.min.height();
}


class JpegScale : public testing::TestWithParam<ScaleCase> {};

TEST_P(JpegScale, SmallestDctScaleThatIsStillBigEnough)
{
    const ScaleCase c = GetParam();
    // The decoder can shrink in eighths while it decodes, and takes the smallest step at which
    // both sides still reach the minimum. For 800 x 600 and a minimum of 700 x 500, 6/8 gives 600
    // x 450, which is too small, so 7/8 gives 700 x 525. An invalid minimum means full size.
    const QImage img = JpegIO::decode(JpegIO::encode(pattern(c.w, c.h), 80), c.min);
    EXPECT_EQ(img.size(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, JpegScale, testing::Values(
    ScaleCase{4000, 3000, QSize(93, 70), QSize(500, 375)},    // 1/8
    ScaleCase{4000, 3000, QSize(600, 400), QSize(1000, 750)}, // 1/4 is 1000 x 750; 3/8 would be larger
    ScaleCase{800, 600, QSize(700, 500), QSize(700, 525)},    // 7/8
    ScaleCase{800, 600, QSize(801, 10), QSize(800, 600)},     // never enlarged
    ScaleCase{800, 600, QSize(), QSize(800, 600)}));

TEST(JpegIO, DamagedDataGivesNoPicture)
{
    EXPECT_TRUE(JpegIO::decode("not a jpeg").isNull());
    // These bytes start like a JFIF stream, but no frame header with a size follows. A matching
    // signature alone must not produce a size or a picture.
    EXPECT_FALSE(JpegIO::headerSize("\xFF\xD8\xFF\xE0 junk").isValid());
    EXPECT_TRUE(JpegIO::decode(QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(100, 'x')).isNull());
    EXPECT_TRUE(JpegIO::decodeFile("/nonexistent/x.jpg").isNull());
    EXPECT_TRUE(JpegIO::encode(QImage(), 90).isEmpty());
    // A cut-off stream still gives its picture, as far as it goes.
    const QByteArray jpeg = JpegIO::encode(pattern(320, 240), 90);
    EXPECT_EQ(JpegIO::decode(jpeg.left(jpeg.size() * 2 / 3)).size(), QSize(320, 240));
}

TEST(JpegIO, SavesAndLoadsPictureFilesOfAnyFormat)
{
    testsupport::TempFolder t;
    ASSERT_TRUE(JpegIO::saveFile(pattern(1600, 1200), t.file("big.jpg"), 90));
    EXPECT_EQ(subsamplingOf(t.read("big.jpg")), TJSAMP_422);
    ASSERT_TRUE(pattern(64, 48).save(t.file("small.png")));
    ASSERT_TRUE(t.write("broken.jpg", QByteArray("\xFF\xD8\xFF\xE0 junk")));
    // "loaded" is the size of the returned image, "stored" the size reported for the picture in
    // the file. They differ only when a JPEG is shrunk during decoding. A null QImage has the size
    // 0 x 0, whereas {} is the invalid QSize of -1 x -1, hence the two spellings in the failing
    // cases.
    const struct {
        const char *name;
        QSize atLeast;
        QSize loaded, stored;
    } cases[] = {
        {"big.jpg", {}, {1600, 1200}, {1600, 1200}},
        {"big.jpg", {390, 290}, {400, 300}, {1600, 1200}},   // a DCT scale of 1/4
        {"small.png", {10, 10}, {64, 48}, {64, 48}},         // other formats come in full
        {"broken.jpg", {}, {0, 0}, {}},                     // no picture, no size
        {"missing.jpg", {}, {0, 0}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QSize asked, stored;
        // The callback receives a size and answers with the least size wanted. For big.jpg the
        // answer 390 x 290 rules out 1/8 (200 x 150), and 1/4 gives 400 x 300.
        const QImage img = JpegIO::loadPicture(
            t.file(c.name), [&](QSize s) { asked = s; return c.atLeast; }, &stored);
        EXPECT_EQ(img.size(), c.loaded);
        EXPECT_EQ(stored, c.stored);
        if (!img.isNull()) {
            // JPEG and PNG must both arrive in this one pixel layout.
            EXPECT_EQ(img.format(), QImage::Format_RGB32);
            // The yellow quarter of the pattern, within the loss of JPEG.
            EXPECT_GT(qRed(img.pixel(2, 2)), 230);
            EXPECT_LT(qBlue(img.pixel(2, 2)), 70);
        }
    }
    // Nothing is written for an empty picture, and an old file stays whole.
    EXPECT_FALSE(JpegIO::saveFile(QImage(), t.file("small.png"), 90));
    // small.png was the target of the refused save, so it must still load at its old size.
    EXPECT_EQ(JpegIO::loadPicture(t.file("small.png")).size(), QSize(64, 48));
}
