// The symbol chooser's shapes: outline points and boxes, and the pixels of
// the symbol picture and its mask.
#include "editor/SymbolShape.h"

#include "TestSupport.h"

namespace {

// Starts from the default spec and then sets the corner value that belongs to the kind. The one
// field serves several shapes: corner rounding for the rectangle, the number of corners for the
// polygon and of spikes for the star. Without the StartCorner step a polygon or star would keep
// the rectangle's 0 instead of 5.
SymbolSpec design(SymbolKind kind, int lineWidth = 5)
{
    SymbolSpec s;
    s.shape = kind;
    s.lineWidth = lineWidth;
    s.corner = SymbolSpec::StartCorner(kind);
    return s;
}

TEST(SymbolShape, StartValues)
{
    const SymbolSpec s;
    EXPECT_EQ(s.shape, SymbolKind::Rectangle);
    EXPECT_EQ(s.lineColour, QColor(0, 0, 0));
    EXPECT_EQ(s.fillColour, QColor(255, 0, 0));
    EXPECT_TRUE(s.fill);
    EXPECT_EQ(s.lineWidth, 5);
    EXPECT_DOUBLE_EQ(s.aspect(), 1.0);
    EXPECT_EQ(s.corner, 0);
    EXPECT_EQ(s.spikeLength, 120);
    EXPECT_EQ(SymbolSpec::StartCorner(SymbolKind::Polygon), 5);
    EXPECT_EQ(SymbolSpec::StartCorner(SymbolKind::Star), 5);
}

TEST(SymbolShape, RectangleBoxHalvesToEven)
{
    // Here h is half the line width in whole numbers (5 gives 2, 1 gives 0), and a is the aspect:
    // 1, 2 and 3 for bar values 0, 15 and 30. With width 4 and bar 15, f = (498 / 2 - 2 * 2) / 2 =
    // 122.5. That half goes down to 122 while 117.5 goes up to 118, so ordinary rounding up of
    // halves would fail the third case.
    struct Case {
        int lineWidth, aspectBar;
        QRect box;
    };
    // f = rnd(((500 - h) / a - a * h) / 2), box (250 - f, h) .. (250 + f, 500 - h)
    const Case cases[] = {
        {5, 0, QRect(QPoint(2, 2), QPoint(498, 498))},        // f = 248
        {1, 0, QRect(QPoint(0, 0), QPoint(500, 500))},        // f = 250
        {4, 15, QRect(QPoint(128, 2), QPoint(372, 498))},     // 122.5 -> 122
        {12, 15, QRect(QPoint(132, 6), QPoint(368, 494))},    // 117.5 -> 118
        {1, 30, QRect(QPoint(167, 0), QPoint(333, 500))},     // 83.33 -> 83
    };
    for (const Case &c : cases) {
        SymbolSpec s = design(SymbolKind::Rectangle, c.lineWidth);
        s.aspectBar = c.aspectBar;
        EXPECT_EQ(SymbolBox(s), c.box) << c.lineWidth << " " << c.aspectBar;
        s.shape = SymbolKind::Ellipse;
        EXPECT_EQ(SymbolBox(s), c.box);
        // The outline has to touch all four sides of the box, so an ellipse that is one pixel
        // short also fails here.
        EXPECT_EQ(SymbolOutline(s).boundingRect(), c.box) << "ellipse outline";
    }
}

TEST(SymbolShape, PolygonOfThreeIsTheTriangle)
{
    SymbolSpec polygon = design(SymbolKind::Polygon, 9);
    polygon.corner = 3;
    SymbolSpec triangle = design(SymbolKind::Triangle, 9);
    triangle.corner = 77;   // the triangle has no parameter
    const QPolygon p = SymbolOutline(polygon);
    // Three corners and the first one again to close the line. The indexing below relies on this
    // size, hence ASSERT.
    ASSERT_EQ(p.size(), 4);
    EXPECT_EQ(p, SymbolOutline(triangle));
    EXPECT_EQ(p.first(), p.last());
    // r = 240 - 4; the first corner at the top, shifted by 10 both ways.
    EXPECT_EQ(p[0], QPoint(260, 24));
    // The second corner is at the lower left. x is 250 - 204.38 = 45.62, rounded to 46 and then
    // shifted to 56; y is 368 + 10 = 378. The shift comes after the rounding.
    EXPECT_EQ(p[1], QPoint(SymbolRound(-236 * std::sqrt(3.0) / 2 + 250) + 10, SymbolRound(250 + 118.0) + 10));
    EXPECT_EQ(RenderSymbol(polygon).picture, RenderSymbol(triangle).picture);

    const QPolygon five = SymbolOutline(design(SymbolKind::Polygon));
    EXPECT_EQ(five.size(), 6);
    // Width 5 gives r = 240 - 2 = 238, so the top corner is at y = 250 - 238 + 10 = 22.
    EXPECT_EQ(five[0], QPoint(260, 22));
}

TEST(SymbolShape, StarPointsAndNegativeInnerRadius)
{
    SymbolSpec s = design(SymbolKind::Star, 250);
    s.spikeLength = 200;
    const QPolygon p = SymbolOutline(s);
    // Five spikes give ten points, inner and outer in turn, and the first one again at the end.
    // Even indices are inner points, odd ones are tips, each 36 degrees further on.
    ASSERT_EQ(p.size(), 11);
    EXPECT_EQ(p.first(), p.last());
    // h = 125, r = 115, inner radius 115 - 200 = -85: the inner point at
    // angle 0 falls left of the centre.
    EXPECT_EQ(p[0], QPoint(165, 250));
    EXPECT_EQ(p[1], QPoint(250 + SymbolRound(std::cos(M_PI / 5) * 115), 250 - SymbolRound(std::sin(M_PI / 5) * 115)));
    EXPECT_EQ(p[1], QPoint(343, 182));
    // At 72 degrees the radius of -85 turns both offsets round: x = 250 - 26 = 224 and y = 250 +
    // 81 = 331.
    EXPECT_EQ(p[2], QPoint(250 + SymbolRound(std::cos(2 * M_PI / 5) * -85), 250 - SymbolRound(std::sin(2 * M_PI / 5) * -85)));
    EXPECT_GT(p[2].y(), 250);   // drawn below the centre although its angle points up

    const QPolygon usual = SymbolOutline(design(SymbolKind::Star));
    // With width 5 the radius is 238 and the inner radius 238 - 120 = 118, so point 0 is at x =
    // 368. Point 5 is the tip at 180 degrees, x = 12.
    EXPECT_EQ(usual[0], QPoint(250 + 238 - 120, 250));
    EXPECT_EQ(usual[5], QPoint(250 - 238, 250));
}

TEST(SymbolShape, FillReachesTheCentreButNotBeyondTheOutline)
{
    SymbolSpec s = design(SymbolKind::Rectangle, 4);
    s.aspectBar = 15;   // box x 128 .. 372
    s.lineColour = QColor(0, 0, 255);
    s.fillColour = QColor(0, 200, 0);
    // Rectangle and ellipse share the box, so on the middle row y = 250 both have their left and
    // right edges at 128 and 372 and the same probes fit both.
    for (SymbolKind kind : {SymbolKind::Rectangle, SymbolKind::Ellipse}) {
        s.shape = kind;
        const SymbolPictures out = RenderSymbol(s);
        ASSERT_EQ(out.picture.size(), QSize(500, 500));
        ASSERT_EQ(out.mask.size(), QSize(500, 500));
        EXPECT_EQ(out.picture.pixel(250, 250), qRgb(0, 200, 0));
        EXPECT_EQ(out.picture.pixel(140, 250), qRgb(0, 200, 0));
        EXPECT_EQ(out.picture.pixel(128, 250), qRgb(0, 0, 255));
        EXPECT_EQ(out.picture.pixel(372, 250), qRgb(0, 0, 255));
        EXPECT_EQ(out.picture.pixel(100, 250), qRgb(255, 255, 255));
        EXPECT_EQ(out.picture.pixel(400, 250), qRgb(255, 255, 255));
        EXPECT_EQ(out.mask.pixel(250, 250), qRgb(255, 255, 255));
        // The mask keeps three values apart: 255 for the filled inside, 254 for the outline and 0
        // outside. A mask that drew the outline in plain white would fail here.
        EXPECT_EQ(out.mask.pixel(128, 250), qRgb(254, 254, 254));
        EXPECT_EQ(out.mask.pixel(100, 250), qRgb(0, 0, 0));
        // Nothing of the fill colour outside the box.
        for (int y = 0; y < 500; y += 7)
            for (int x : {0, 60, 120, 380, 440, 499})
                ASSERT_NE(out.picture.pixel(x, y), qRgb(0, 200, 0)) << x << "," << y;
    }
    // The ellipse leaves the box's corners out.
    s.shape = SymbolKind::Ellipse;
    EXPECT_EQ(RenderSymbol(s).picture.pixel(135, 10), qRgb(255, 255, 255));
    s.shape = SymbolKind::Rectangle;
    // The same pixel lies inside the box, 7 right of its left edge and 8 below its top. With
    // corner still 0 the rectangle fills it, which shows that the white above comes from the
    // ellipse's curve.
    EXPECT_EQ(RenderSymbol(s).picture.pixel(135, 10), qRgb(0, 200, 0));

    // Without filling only the outline is drawn.
    s.fill = false;
    const SymbolPictures empty = RenderSymbol(s);
    EXPECT_EQ(empty.picture.pixel(250, 250), qRgb(255, 255, 255));
    EXPECT_EQ(empty.mask.pixel(250, 250), qRgb(0, 0, 0));
    EXPECT_EQ(empty.mask.pixel(128, 250), qRgb(254, 254, 254));
}

TEST(SymbolShape, RoundCornersStayOutside)
{
    SymbolSpec s = design(SymbolKind::Rectangle, 4);
    s.aspectBar = 15;
    s.corner = 200;
    const SymbolPictures out = RenderSymbol(s);
    EXPECT_EQ(out.picture.pixel(135, 10), qRgb(255, 255, 255));
    EXPECT_EQ(out.mask.pixel(135, 10), qRgb(0, 0, 0));
    // The middle of the top edge is still straight, and 8 pixels below it the fill, in its start
    // colour red, has to be there.
    EXPECT_EQ(out.picture.pixel(250, 10), qRgb(255, 0, 0));
}

TEST(SymbolShape, LineAndStarAndThickOutlines)
{
    const SymbolPictures line = RenderSymbol(design(SymbolKind::Line, 10));
    EXPECT_EQ(line.picture.pixel(3, 250), qRgb(0, 0, 0));
    // The line runs along y = 250 with half a width of 5, so 254 is still on it and 240 is not.
    EXPECT_EQ(line.picture.pixel(496, 254), qRgb(0, 0, 0));
    EXPECT_EQ(line.picture.pixel(250, 240), qRgb(255, 255, 255));
    EXPECT_EQ(line.mask.pixel(250, 250), qRgb(254, 254, 254));
    EXPECT_EQ(line.mask.pixel(250, 100), qRgb(0, 0, 0));

    const SymbolPictures star = RenderSymbol(design(SymbolKind::Star));
    // The inner radius of 118 leaves the centre well inside the outline, so it is filled.
    EXPECT_EQ(star.picture.pixel(250, 250), qRgb(255, 0, 0));
    EXPECT_EQ(star.picture.pixel(20, 20), qRgb(255, 255, 255));
    EXPECT_EQ(star.mask.pixel(20, 20), qRgb(0, 0, 0));

    // An outline that covers the centre leaves nothing to fill.
    SymbolSpec thick = design(SymbolKind::Star, 250);
    thick.spikeLength = 200;
    // The pen is 250 wide and reaches 125 to either side of the outline. The inner point (165,
    // 250) is only 85 from the centre, so the centre belongs to the line and has 254 in the mask.
    const SymbolPictures t = RenderSymbol(thick);
    EXPECT_EQ(t.picture.pixel(250, 250), qRgb(0, 0, 0));
    EXPECT_EQ(t.mask.pixel(250, 250), qRgb(254, 254, 254));
}

} // namespace
