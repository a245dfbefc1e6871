// The geometry operations on real pixels: exact quarter turns, a free turn
// that keeps the centre and fills the corners, the resize rules of the size
// dialog, the batch and the conversion, and the shadow frame.
#include "editor/Geometry.h"

#include "TestSupport.h"

#include <QImage>

namespace {

using Geometry::SizeDialogModel;

// Every pixel different, so a wrong mapping shows.
QImage numbered(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x * 7 % 256, y * 11 % 256, (x + y * w) % 256));
    return img;
}

TEST(Rotation, QuarterTurnsAreExactPixelMoves)
{
    const QImage src = numbered(7, 4);
    struct Case {
        double degrees;
        QSize size;
        // where source pixel (x, y) lands
        QPoint (*to)(int x, int y, int w, int h);
    };
    const Case cases[] = {
        {90, {4, 7}, [](int x, int y, int w, int h) { return QPoint(h - 1 - y, x); }},
        {-270, {4, 7}, [](int x, int y, int w, int h) { return QPoint(h - 1 - y, x); }},
        {180, {7, 4}, [](int x, int y, int w, int h) { return QPoint(w - 1 - x, h - 1 - y); }},
        {270, {4, 7}, [](int x, int y, int w, int h) { return QPoint(y, w - 1 - x); }},
        {-90, {4, 7}, [](int x, int y, int w, int h) { return QPoint(y, w - 1 - x); }},
        {360, {7, 4}, [](int x, int y, int w, int h) { return QPoint(x, y); }},
    };
    for (const Case &c : cases) {
        const QImage out = Geometry::Rotated(src, c.degrees);
        ASSERT_EQ(out.size(), c.size) << c.degrees;
        for (int y = 0; y < src.height(); ++y)
            for (int x = 0; x < src.width(); ++x)
                ASSERT_EQ(out.pixel(c.to(x, y, 7, 4)), src.pixel(x, y)) << c.degrees << " at " << x << "," << y;
    }
}

TEST(Rotation, ThirtyDegreesKeepsTheCentreAndFillsTheCorners)
{
    QImage src(101, 61, QImage::Format_RGB32);
    src.fill(qRgb(20, 120, 220));
    src.setPixel(50, 30, qRgb(250, 10, 10));   // the centre pixel
    const QRgb fill = qRgb(0, 255, 0);
    const QImage right = Geometry::Rotated(src, 30, fill);
    // The canvas holds the whole turned picture: w cos + h sin by w sin + h cos.
    EXPECT_EQ(right.size(), QSize(119, 105));   // 117.97 x 103.33, grown to the picture's parity
    EXPECT_EQ(right.pixel(59, 52), qRgb(250, 10, 10));
    for (QPoint corner : {QPoint(0, 0), QPoint(118, 0), QPoint(0, 104), QPoint(118, 104)})
        EXPECT_EQ(right.pixel(corner), fill) << corner.x() << "," << corner.y();
    // Inside the picture the colour is the picture's.
    EXPECT_EQ(right.pixel(59, 20), qRgb(20, 120, 220));

    // Clockwise the picture's top-left corner becomes its highest point, left
    // of the middle; counter-clockwise the top-right corner, right of it.
    auto firstPictureColumn = [](const QImage &img, int row) {
        for (int x = 0; x < img.width(); ++x)
            if (qBlue(img.pixel(x, row)) > 200)
                return x;
        return -1;
    };
    const QImage left = Geometry::Rotated(src, -30, fill);
    EXPECT_EQ(left.size(), right.size());
    EXPECT_EQ(left.pixel(59, 52), qRgb(250, 10, 10));
    EXPECT_GT(firstPictureColumn(left, 3), 59);
    EXPECT_LT(firstPictureColumn(right, 3), 59);
    EXPECT_GT(firstPictureColumn(right, 3), 0);
}

TEST(Resize, SizesOfTheBatchAndTheConversion)
{
    struct Case {
        QSize picture;
        int value;
        QSize batch, longer;
    };
    const Case cases[] = {
        {{3000, 2000}, 800, {800, 533}, {800, 533}},
        {{2000, 3000}, 800, {800, 1200}, {533, 800}},
        {{3000, 2000}, 1000, {1000, 667}, {1000, 667}},
        {{2000, 3000}, 1000, {1000, 1500}, {667, 1000}},
        {{500, 500}, 1000, {1000, 1000}, {1000, 1000}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Geometry::BatchSize(c.picture, c.value), c.batch);
        EXPECT_EQ(Geometry::LongerSideSize(c.picture, c.value), c.longer);
    }
}

TEST(Resize, ResamplingGivesTheAskedSizeAndKeepsColours)
{
    QImage src(400, 300, QImage::Format_RGB32);
    src.fill(qRgb(200, 100, 50));
    src.setPixelColor(0, 0, Qt::black);   // one stray pixel averages away
    for (Geometry::Filter f : {Geometry::Filter::Resample, Geometry::Filter::Bicubic})
        for (QSize s : {QSize(40, 30), QSize(1000, 750), QSize(123, 45)}) {
            const QImage out = Geometry::Resized(src, s, f);
            ASSERT_EQ(out.size(), s);
            const QRgb mid = out.pixel(s.width() / 2, s.height() / 2);
            EXPECT_NEAR(qRed(mid), 200, 1);
            EXPECT_NEAR(qGreen(mid), 100, 1);
            EXPECT_NEAR(qBlue(mid), 50, 1);
        }
    // Halving a checkerboard of single pixels averages it to grey.
    QImage checker(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            checker.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    const QImage half = Geometry::Resized(checker, {32, 32}, Geometry::Filter::Resample);
    EXPECT_NEAR(qGreen(half.pixel(16, 16)), 128, 3);
}

// A result beyond the pixel cap of the picture files is refused before any
// memory is taken: a batch width of 2000 on a picture 16 pixels wide and
// 6000 high asks for 1.5 billion pixels (swscale crashed on it), and a thin
// strip turned by 45 degrees needs a square canvas.
TEST(Resize, ResultsBeyondThePixelCapAreRefused)
{
    QImage tall(16, 6000, QImage::Format_RGB32);
    tall.fill(Qt::gray);
    const QSize huge = Geometry::BatchSize(tall.size(), 2000);
    ASSERT_EQ(huge, QSize(2000, 750000));
    for (Geometry::Filter f : {Geometry::Filter::Resample, Geometry::Filter::Bicubic})
        EXPECT_TRUE(Geometry::Resized(tall, huge, f).isNull());
    EXPECT_EQ(Geometry::Resized(tall, Geometry::BatchSize(tall.size(), 100), Geometry::Filter::Resample).size(),
              QSize(100, 37500));

    QImage strip(20000, 1, QImage::Format_RGB32);
    strip.fill(Qt::gray);
    EXPECT_TRUE(Geometry::Rotated(strip, 45).isNull());   // 14 143 x 14 143 pixels
    EXPECT_EQ(Geometry::Rotated(strip, 90).size(), QSize(1, 20000));
    const QImage small = Geometry::Rotated(strip.copy(0, 0, 2000, 1), 45);
    EXPECT_EQ(small.size(), Geometry::RotatedSize(QSize(2000, 1), 45));
}

TEST(Shadow, FrameWithDarkenedShadowAndCornerSquares)
{
    QImage img(120, 80, QImage::Format_RGB32);
    img.fill(qRgb(10, 200, 10));
    const int background = 0x3050A0;   // red 0xA0, green 0x50, blue 0x30
    Geometry::AddShadow(img, background);
    const QRgb b = qRgb(0xA0, 0x50, 0x30);
    const QRgb shadow = qRgb(144, 72, 43);   // each channel x 0.9, rounded
    for (QPoint p : {QPoint(0, 76), QPoint(3, 79), QPoint(116, 0), QPoint(119, 3)})
        EXPECT_EQ(img.pixel(p), b) << p.x() << "," << p.y();
    for (QPoint p : {QPoint(118, 40), QPoint(60, 78), QPoint(119, 79)})
        EXPECT_EQ(img.pixel(p), shadow) << p.x() << "," << p.y();
    EXPECT_EQ(img.pixel(60, 40), qRgb(10, 200, 10));   // the picture inside the frame
}

TEST(RotationDialog, FieldAndPreview)
{
    EXPECT_EQ(Geometry::RotationFieldValue("250"), 180);
    EXPECT_EQ(Geometry::RotationFieldValue(" 45 "), 45);
    EXPECT_EQ(Geometry::RotationFieldValue("abc"), -1);
    EXPECT_EQ(Geometry::RotationPreviewSize({4000, 3000}, 360), QSize(240, 180));
    EXPECT_EQ(Geometry::RotationPreviewSize({1000, 3000}, 301), QSize(50, 150));   // 150.5 -> 150
}

TEST(SizeDialog, PixelsCentimetresAndFixedFormats)
{
    SizeDialogModel m;
    // A4 at the 150 dpi it sets.
    m.open(1024, 768, false, false);
    m.choosePreset(SizeDialogModel::Preset::A4, false);
    EXPECT_EQ(m.unit(), SizeDialogModel::Unit::Mm);
    EXPECT_EQ(m.dpi(), 150);
    EXPECT_FALSE(m.aspectVisible());
    EXPECT_EQ(QSize(m.width(), m.height()), QSize(1240, 1754));
    m.setLandscape(true);
    EXPECT_EQ(QSize(m.width(), m.height()), QSize(1754, 1240));
    m.choosePreset(SizeDialogModel::Preset::P800x600, false);
    EXPECT_EQ(QSize(m.width(), m.height()), QSize(600, 800));
    EXPECT_EQ(m.unit(), SizeDialogModel::Unit::Pixel);
    EXPECT_TRUE(m.aspectVisible());

    // 1024 pixels at 600 dpi show as 4.33 cm and come back as 1023.
    m.open(1024, 768, true, false);
    m.setDpi(600);
    m.setUnit(SizeDialogModel::Unit::Cm);
    EXPECT_DOUBLE_EQ(m.fieldWidth(), 4.33);
    m.setUnit(SizeDialogModel::Unit::Pixel);
    EXPECT_EQ(m.width(), 1023);

    // Opening shows the given size in pixels whatever was shown before;
    // the resolution stays.
    m.setUnit(SizeDialogModel::Unit::Mm);
    m.open(1600, 1200, true, true);
    EXPECT_EQ(m.unit(), SizeDialogModel::Unit::Pixel);
    EXPECT_EQ(m.dpi(), 600);
    EXPECT_EQ(QSize(m.width(), m.height()), QSize(1600, 1200));
    m.setWidth(800);
    EXPECT_EQ(m.height(), 600);
    m.setHeight(1000);
    EXPECT_EQ(m.width(), 1333);
    // Centimetre fields follow each other while the box is ticked.
    m.setUnit(SizeDialogModel::Unit::Cm);
    m.setFieldWidth(10);
    EXPECT_DOUBLE_EQ(m.fieldHeight(), 7.5);
    ASSERT_TRUE(m.accept());
    EXPECT_EQ(QSize(m.width(), m.height()), QSize(2362, 1772));   // 10 cm at 600 dpi
    // Untied, each field converts on its own.
    m.setAspect(false);
    m.setFieldHeight(2.54);
    EXPECT_DOUBLE_EQ(m.fieldWidth(), 10);
    ASSERT_TRUE(m.accept());
    EXPECT_EQ(QSize(m.width(), m.height()), QSize(2362, 600));

    // The pixel limit.
    m.open(5000, 5000, true, false);
    EXPECT_TRUE(m.accept());
    m.setHeight(5001);
    EXPECT_FALSE(m.accept());
}

} // namespace
