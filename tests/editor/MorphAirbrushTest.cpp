// The morph field and the airbrush on real pixels: brush weights, meshes,
// destination(p) = source(p + scale x field(p)) on a small picture with a
// known field, strokes at the picture's edge, and the coverage of every
// airbrush shape.
#include "editor/Airbrush.h"
#include "editor/Morph.h"

#include "TestSupport.h"

#include <QImage>

#include <cmath>

namespace {

using Morph::Fixed2;
using Morph::kOne;

// qRgb keeps only the low eight bits of each channel, so x * 20 wraps from column 13 on. The red
// values repeat after 64 columns and the green ones after 64 rows. Pictures up to 64 by 64
// therefore still have a different colour in every pixel, which the displacement checks below rely
// on.
QImage numbered(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x * 20, y * 20, 100));
    return img;
}

TEST(MorphBrush, WeightsOfPinchFeatherAndPressure)
{
    struct Case {
        double x, y, pressure, pinch, feather, weight;
    };
    // With pinch 0 and no feather the weight falls in a straight line from centre to rim: (0.3,
    // 0.4) lies at distance 0.5 and gives 0.5. With pinch 1 it stays at the pressure, and with
    // pinch -1 it drops from 1 to 0 just past 0.5. Feather lowers only the outer band: at distance
    // 0.9 the expected 0.02 is 0.1 times 0.1 / 0.5, while at 0.2 with feather 0.12 the plain 0.5 x
    // 0.8 = 0.4 remains.
    const Case cases[] = {
        {0, 0, 1, 0, 0, 1},       {0.5, 0, 1, 0, 0, 0.5},    {0, -1, 1, 0, 0, 0},    {0.3, 0.4, 1, 0, 0, 0.5},
        {0.3, 0, 0.7, 1, 0, 0.7}, {0, 0.9, 0.7, 1, 0, 0.7},  {0.5, 0, 1, -1, 0, 1},  {0.51, 0, 1, -1, 0, 0},
        {0.9, 0, 1, 0, 0.5, 0.02}, {0.2, 0, 0.5, 0, 0.12, 0.4}, {1.2, 0, 1, 1, 0, 0},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(Morph::BrushWeight(c.x, c.y, c.pressure, c.pinch, c.feather), c.weight, 1e-9)
            << c.x << "," << c.y << " pinch " << c.pinch << " feather " << c.feather;
    // Pinch 0.5: f = 2, (1 - d^2)^(1/2).
    EXPECT_NEAR(Morph::BrushWeight(0.6, 0, 1, 0.5, 0), 0.8, 1e-9);
}

TEST(MorphBrush, ToolValuesTimerAndOutline)
{
    EXPECT_EQ(Morph::Petals(20), 4);
    EXPECT_EQ(Morph::Petals(100), 17);
    EXPECT_EQ(Morph::RepeatInterval(Morph::Tool::Zoom, 350), 50);
    EXPECT_EQ(Morph::RepeatInterval(Morph::Tool::Flower, 0), 0);
    EXPECT_EQ(Morph::RepeatInterval(Morph::Tool::Warp, 350), 0);
    EXPECT_EQ(Morph::Outline({100, 100}, 100 / 2).size() - 1, 54);
    EXPECT_EQ(Morph::Outline({0, 0}, 7).size() - 1, 12);

    // "Wirbel" with parameter 20 turns a cell by 0.2 radians per application.
    Morph::Engine e;
    e.setSource(numbered(200, 200));
    e.setBrush(1, 1, 0);   // weight 1 inside the circle
    e.setSize(101);
    e.setTool(Morph::Tool::Twirl, 20);
    // The mesh is stored row by row, 101 cells to a row, with its centre at (50, 50). Column 75 is
    // (75 - 50) / 50 = 0.5 brush radii to the right.
    const Fixed2 m = e.mesh(0)[50 * 101 + 75];   // x = 0.5, y = 0
    // A cell holds a displacement in fixed point, where kOne is one pixel. The turned point is
    // scaled back to mesh coordinates and the cell's own position subtracted: x gives 74.50 - 75 =
    // -0.50, y about 4.97.
    EXPECT_NEAR(m.x / double(kOne), (0.5 * std::cos(0.2) + 1) * 50 - 75, 1e-4);
    EXPECT_NEAR(m.y / double(kOne), (0.5 * std::sin(0.2) + 1) * 50 - 50, 1e-4);
    // mesh(1) is the same tool in the opposite direction, so y changes its sign to about -4.97.
    const Fixed2 r = e.mesh(1)[50 * 101 + 75];
    EXPECT_NEAR(r.y / double(kOne), -(0.5 * std::sin(0.2)) * 50, 1e-4);
    // Warp: the weight in both directions.
    e.setTool(Morph::Tool::Warp, 20);
    EXPECT_EQ(e.mesh(0)[50 * 101 + 75].x, kOne);
    EXPECT_EQ(e.mesh(0)[0].x, 0);   // a corner lies outside the circle
}

TEST(MorphField, DestinationIsTheSourceThroughTheScaledField)
{
    const QImage src = numbered(8, 6);
    Morph::Engine e;
    e.setSource(src);
    // The outer ring is transparent, its colour kept.
    EXPECT_EQ(qAlpha(e.source().pixel(0, 3)), 0);
    EXPECT_EQ(e.source().pixel(0, 3) & 0xFFFFFF, src.pixel(0, 3) & 0xFFFFFF);
    EXPECT_EQ(e.source().pixel(3, 3), src.pixel(3, 3));

    // The field says where a destination pixel fetches its colour, not where a source pixel goes:
    // (3, 2) with (2, 1) reads source (5, 3).
    e.setField(3, 2, {2 * kOne, 1 * kOne});
    e.setField(4, 2, {kOne / 2 - 1, 0});        // just under half a pixel: stays
    e.setField(5, 2, {-10 * kOne, 0});          // outside: transparent
    // Changes made by setField reach the destination through this call. The setScale and reset
    // checks further down read the destination without calling it.
    e.render();
    EXPECT_EQ(e.destination().pixel(3, 2), src.pixel(5, 3));
    EXPECT_EQ(e.destination().pixel(4, 2), src.pixel(4, 2));
    EXPECT_EQ(e.destination().pixel(5, 2), 0u);
    EXPECT_EQ(e.destination().pixel(2, 2), src.pixel(2, 2));

    e.setScale(-1);   // every displacement reversed
    // (3 - 2, 2 - 1) is (1, 1), the first pixel inside the transparent ring, so the whole colour
    // including alpha can be compared with the original.
    EXPECT_EQ(e.destination().pixel(3, 2), src.pixel(1, 1));
    e.setScale(0);    // the unchanged picture
    EXPECT_EQ(e.destination(), e.source());
    e.setScale(0.5);
    EXPECT_EQ(e.destination().pixel(3, 2), src.pixel(4, 3));   // (3 + 1, 2 + 0.5) rounds to (4, 3)
    // Reset clears the field as well as the scale. With the scale alone put back to 1, the
    // displacement set at (3, 2) would show again.
    e.reset();
    EXPECT_EQ(e.scale(), 1);
    EXPECT_EQ(e.field(3, 2).x, 0);
    EXPECT_EQ(e.destination(), e.source());
}

TEST(MorphField, StrokesComposeAndStayInsideThePicture)
{
    Morph::Engine e;
    e.setSource(numbered(30, 30));
    e.setBrush(1, 0, 0);
    e.setSize(21);
    e.setTool(Morph::Tool::Zoom, 20);
    // A square partly outside the picture changes only the cells inside it.
    e.press({30, 30}, 0);
    // The square of 21 centred on (30, 30) reaches from 20 to 40. Only 20 to 29 exist in a picture
    // of 30, hence the returned 10 by 10 rectangle. The mouse has not moved since the press, yet
    // the zoom is applied.
    const QRect changed = e.move({30, 30});   // square from (20, 20)
    EXPECT_EQ(changed, QRect(20, 20, 10, 10));
    EXPECT_EQ(e.field(5, 5).x, 0);
    // Column 19 borders directly on the square, so a clipping error of one pixel would show here.
    EXPECT_EQ(e.field(19, 25).x, 0);
    EXPECT_NE(e.field(27, 30 - 1).x, 0);
    // The timer repeats at the same place and builds on the field.
    const Fixed2 once = e.field(25, 28);
    e.repeat();
    EXPECT_NE(e.field(25, 28).y, once.y);

    // Warp pushes the picture along the mouse.
    Morph::Engine w;
    const QImage src = numbered(60, 40);
    w.setSource(src);
    w.setBrush(1, 1, 0);
    w.setSize(21);
    w.setTool(Morph::Tool::Warp, 20);
    w.press({20, 20}, 0);
    w.move({26, 20});   // 6 pixels right: half of it (smoothed) this step
    // The sign is negative because the field points back to the source: for the content of column
    // 20 to appear at column 23, that cell has to read 3 pixels to its left. Weight 1 inside the
    // circle passes the full step on.
    EXPECT_EQ(w.field(23, 20).x, -3 * kOne);
    EXPECT_EQ(w.field(23, 20).y, 0);
    EXPECT_EQ(w.destination().pixel(23, 20), src.pixel(20, 20));
}

TEST(AirbrushShapes, EveryShapeStampsItsCoverage)
{
    using Airbrush::Shape;
    // Pixel 50 has its middle at 50.5, so the stamp is centred on a pixel and size 41 covers
    // pixels 30 to 70. Each stamp starts from the same seed, which keeps the spray's checks
    // repeatable.
    auto stamp = [](Shape shape, int opacity = 100) {
        QImage img(101, 101, QImage::Format_RGB32);
        img.fill(Qt::white);
        Airbrush::Settings s;
        s.size = 41;
        s.opacity = opacity;
        s.colour = QColor(255, 0, 0);
        s.shape = shape;
        std::uint32_t seed = 7;
        Airbrush::Stamp(img, {50.5, 50.5}, s, seed);
        return img;
    };
    // More than half covered (the round stamp's rim is smoothed).
    auto red = [](const QImage &img, int x, int y) { return qRed(img.pixel(x, y)) == 255 && qGreen(img.pixel(x, y)) < 128; };
    auto count = [&](const QImage &img) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += red(img, x, y);
        return n;
    };
    const QImage round = stamp(Shape::Round);
    EXPECT_TRUE(red(round, 50, 50));
    EXPECT_TRUE(red(round, 68, 50));
    EXPECT_FALSE(red(round, 72, 50));
    // (67, 67) is 17 pixels away in each direction, about 24 in a straight line, so it is outside
    // the radius of 20.5 though a square stamp would cover it.
    EXPECT_FALSE(red(round, 67, 67));
    EXPECT_NEAR(count(round), M_PI * 20.5 * 20.5, 25);

    const QImage square = stamp(Shape::Square);
    EXPECT_EQ(count(square), 41 * 41);
    EXPECT_TRUE(red(square, 31, 31));
    EXPECT_TRUE(red(square, 70, 70));

    const QImage horizontal = stamp(Shape::Horizontal);
    EXPECT_TRUE(red(horizontal, 32, 50));
    EXPECT_FALSE(red(horizontal, 50, 45));
    // The expected area is a bar about five rows thick; the tolerance leaves room for the shape of
    // its ends. The vertical bar must match this count exactly.
    EXPECT_NEAR(count(horizontal), 41 * 5, 45);
    const QImage vertical = stamp(Shape::Vertical);
    EXPECT_TRUE(red(vertical, 50, 32));
    EXPECT_FALSE(red(vertical, 45, 50));
    EXPECT_EQ(count(vertical), count(horizontal));

    const QImage left = stamp(Shape::SlashLeft), right = stamp(Shape::SlashRight);
    // Rows count downwards, so (40, 40) is up and to the left of the centre and (60, 40) up and to
    // the right. Each slash covers one of the two and leaves the other white.
    EXPECT_TRUE(red(left, 40, 40));
    EXPECT_FALSE(red(left, 60, 40));
    EXPECT_TRUE(red(right, 60, 40));
    EXPECT_FALSE(red(right, 40, 40));

    const QImage spray = stamp(Shape::Spray);
    const int dots = count(spray);
    EXPECT_GT(dots, 60);
    // The upper bound is 60 percent of the disc, about 792 pixels, so a spray that fills the disc
    // fails.
    EXPECT_LT(dots, int(M_PI * 20.5 * 20.5 * 0.6));
    // Distances are measured between pixel middles. The limit of 21.5 is the radius of 20.5 plus
    // one pixel of slack.
    for (int y = 0; y < 101; ++y)
        for (int x = 0; x < 101; ++x)
            if (std::hypot(x + 0.5 - 50.5, y + 0.5 - 50.5) > 21.5)
                ASSERT_FALSE(red(spray, x, y)) << x << "," << y;

    // Intensity is the stamp's opacity.
    const QRgb half = stamp(Shape::Square, 50).pixel(50, 50);
    EXPECT_EQ(qRed(half), 255);
    // Red over white at 50 percent leaves red at 255 and halves green from 255 to 127.5, which may
    // be rounded either way.
    EXPECT_NEAR(qGreen(half), 127, 1);
}

TEST(AirbrushSettings, FileFieldsAndStrokes)
{
    testsupport::TempFolder dir;
    const QString ini = dir.file("airbrush.ini");
    // The file does not exist yet, so these values are the defaults.
    Airbrush::Settings s = Airbrush::Settings::read(ini);
    EXPECT_EQ(s.size, 100);
    EXPECT_EQ(s.opacity, 5);
    EXPECT_EQ(s.colour, QColor(255, 0, 0));
    EXPECT_EQ(s.shape, Airbrush::Shape::Round);
    // Size 300 comes back as 200 and shape 9 as Spray, so values out of range are brought into
    // range instead of dropping the file. The colour is read without a leading #, although write
    // puts one in front.
    testsupport::writeFile(ini, "[SETTINGS]\r\nSize=300\r\nDeckkraft=40\r\nColor=00FF80\r\nPinselform=9\r\n");
    s = Airbrush::Settings::read(ini);
    EXPECT_EQ(s.size, 200);
    EXPECT_EQ(s.opacity, 40);
    EXPECT_EQ(s.colour, QColor(0, 255, 128));
    EXPECT_EQ(s.shape, Airbrush::Shape::Spray);
    // Pure white is not kept as chosen: it becomes #FFFFFE, one step less blue, as the written
    // file shows.
    s.colour = Airbrush::ChosenColour(Qt::white);
    s.shape = Airbrush::Shape::SlashRight;
    ASSERT_TRUE(s.write(ini));
    EXPECT_TRUE(testsupport::readFile(ini).contains("Color=#FFFFFE\r\n"));
    EXPECT_TRUE(testsupport::readFile(ini).contains("Pinselform=4\r\n"));

    EXPECT_EQ(Airbrush::SizeOnEnter("250"), 200);
    EXPECT_EQ(Airbrush::SizeOnEnter("0"), 1);
    // Text that is no number falls back to a different value on Enter than while typing: 100
    // against 80 for the size, 5 against 10 for the opacity.
    EXPECT_EQ(Airbrush::SizeOnEnter("gross"), 100);
    EXPECT_EQ(Airbrush::SizeWhileTyping("gross"), 80);
    EXPECT_EQ(Airbrush::OpacityOnEnter("x"), 5);
    EXPECT_EQ(Airbrush::OpacityWhileTyping("x"), 10);
    EXPECT_EQ(Airbrush::OpacityOnEnter("150"), 100);

    Airbrush::Settings small;
    small.size = 4;
    small.shape = Airbrush::Shape::Spray;
    // Very small sprays are drawn with another shape: size 4 becomes a round brush of 5 and size 2
    // a square, while 6 stays a spray.
    EXPECT_EQ(Airbrush::WhileDrawing(small).size, 5);
    EXPECT_EQ(Airbrush::WhileDrawing(small).shape, Airbrush::Shape::Round);
    small.size = 2;
    EXPECT_EQ(Airbrush::WhileDrawing(small).shape, Airbrush::Shape::Square);
    small.size = 6;
    EXPECT_EQ(Airbrush::WhileDrawing(small).shape, Airbrush::Shape::Spray);

    // Each stroke is taken back on its own.
    QImage img = numbered(80, 60);
    const QImage original = img.copy();
    Airbrush::StrokeHistory history;
    std::uint32_t seed = 1;
    Airbrush::Settings brush;
    brush.size = 10;
    brush.opacity = 100;
    // begin has to see the picture before the first stamp, touched gets the area each stamp
    // reports, and end closes the stroke. The seven stamps of the loop thus count as one undo
    // step.
    history.begin(img);
    for (int x = 10; x < 30; x += 3)
        history.touched(Airbrush::Stamp(img, {double(x), 20}, brush, seed));
    history.end();
    const QImage afterFirst = img.copy();
    history.begin(img);
    history.touched(Airbrush::Stamp(img, {60, 40}, brush, seed));
    history.end();
    EXPECT_EQ(history.count(), 2);
    ASSERT_TRUE(history.undo(img));
    EXPECT_EQ(img, afterFirst);
    ASSERT_TRUE(history.undo(img));
    EXPECT_EQ(img, original);
    // With both strokes taken back the history is empty, and undo reports false.
    EXPECT_FALSE(history.undo(img));
}

} // namespace
