// The layer canvas of the picture-in-picture and masks tools on small made
// pictures: canvas size and placement, alpha from masks, placement of new
// layers, the enable rules, rotation, turns, and the merged pixels.
#include "editor/LayerCanvas.h"

#include <gtest/gtest.h>

#include <QImage>

using namespace LayerCanvas;

namespace {

// RGB32 has no stored alpha, so every pixel reads back with alpha 255. A colour of plain 0
// therefore gives opaque black, not a transparent picture.
QImage filled(int w, int h, QRgb colour)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}

// Adds up the opacity of a whole bitmap, so a turn can be checked for lost content without knowing
// where each pixel landed. An opaque 300 x 400 picture counts 300 * 400 * 255 = 30,600,000,
// wherever it sits on its canvas.
qint64 alphaSum(const QImage &img)
{
    const QImage a = img.convertToFormat(QImage::Format_ARGB32);
    qint64 sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            sum += qAlpha(a.pixel(x, y));
    return sum;
}

// Compares red, green and blue one by one and leaves alpha out. The label tells which blend
// failed, as one test may call this several times.
void expectNear(QRgb got, QRgb want, int tolerance, const char *what)
{
    EXPECT_LE(std::abs(qRed(got) - qRed(want)), tolerance) << what;
    EXPECT_LE(std::abs(qGreen(got) - qGreen(want)), tolerance) << what;
    EXPECT_LE(std::abs(qBlue(got) - qBlue(want)), tolerance) << what;
}

} // namespace

TEST(LayerCanvas, SideIsTheRoundedDiagonal)
{
    // The side is rounded to the nearest whole number, not up: 5 x 5 has a diagonal of 7.07 and
    // gets 7, and 2 x 1 has 2.24 and gets 2. A canvas can thus be a fraction of a pixel shorter
    // than the true diagonal.
    const struct { QSize picture; int side; } cases[] = {
        {{300, 400}, 500}, {{1600, 1200}, 2000}, {{1, 1}, 1}, {{2, 1}, 2}, {{5, 5}, 7}, {{10, 1}, 10}, {{3, 3}, 4},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Side(c.picture), c.side) << c.picture.width() << "x" << c.picture.height();
    // The picture is centred on its square canvas: (500 - 300) / 2 = 100 from the left and (500 -
    // 400) / 2 = 50 from the top.
    EXPECT_EQ(PictureRect({300, 400}), QRect(100, 50, 300, 400));
}

TEST(LayerCanvas, AlphaComesFromTheMaskGreyLevel)
{
    EXPECT_EQ(AlphaFromMask(qRgb(0, 0, 0)), 0);
    // White must reach exactly 255, or a fully white mask would leave a layer slightly
    // see-through. The three pure colours below give 60, 173 and 20, together only 253, so the
    // weighted channels have to be summed before the shift drops the fraction.
    EXPECT_EQ(AlphaFromMask(qRgb(255, 255, 255)), 255);
    EXPECT_EQ(AlphaFromMask(qRgb(128, 128, 128)), 128);
    EXPECT_EQ(AlphaFromMask(qRgb(255, 0, 0)), 60);     // 61 * 255 >> 8
    EXPECT_EQ(AlphaFromMask(qRgb(0, 255, 0)), 173);
    EXPECT_EQ(AlphaFromMask(qRgb(0, 0, 255)), 20);
    // Colours stay as they were; only the alpha channel changes.
    const QImage out = WithAlphaFromMask(filled(2, 1, qRgb(10, 20, 30)), filled(2, 1, qRgb(128, 128, 128)));
    EXPECT_EQ(out.format(), QImage::Format_ARGB32);
    EXPECT_EQ(out.pixel(1, 0), qRgba(10, 20, 30, 128));
    // A mask of another size is refused with a null image. Nothing is stretched at this level;
    // Layered and ComposeOnBackground accept masks of other sizes.
    EXPECT_TRUE(WithAlphaFromMask(filled(2, 1, 0), filled(1, 1, 0)).isNull());
}

TEST(LayerCanvas, PictureSitsOpaqueInTheMiddleWithTransparentCorners)
{
    const QImage layer = Layered(filled(300, 400, qRgb(0, 128, 255)));
    ASSERT_EQ(layer.size(), QSize(500, 500));
    EXPECT_EQ(layer.pixel(250, 250), qRgba(0, 128, 255, 255));
    // First and last pixel of the picture's rectangle: it starts at (100, 50) and ends at 100 +
    // 300 - 1 = 399 and 50 + 400 - 1 = 449. The transparent points below lie one pixel beyond each
    // edge, so an offset wrong by one is caught.
    EXPECT_EQ(layer.pixel(100, 50), qRgba(0, 128, 255, 255));
    EXPECT_EQ(layer.pixel(399, 449), qRgba(0, 128, 255, 255));
    for (QPoint p : {QPoint(0, 0), QPoint(499, 0), QPoint(0, 499), QPoint(499, 499), QPoint(99, 250), QPoint(400, 250),
                     QPoint(250, 49), QPoint(250, 450)})
        EXPECT_EQ(qAlpha(layer.pixel(p)), 0) << p.x() << "," << p.y();
    // An effect mask is stretched over the picture's rectangle: its left
    // half black, its right half white.
    QImage mask = filled(2, 2, qRgb(0, 0, 0));
    mask.setPixel(1, 0, qRgb(255, 255, 255));
    mask.setPixel(1, 1, qRgb(255, 255, 255));
    const QImage faded = Layered(filled(300, 400, qRgb(9, 9, 9)), mask);
    // Both points are 10 pixels inside the outer edges, far from the middle at x = 250, so they
    // hold whether or not the stretched mask has a soft transition there.
    EXPECT_EQ(qAlpha(faded.pixel(110, 250)), 0);
    EXPECT_EQ(qAlpha(faded.pixel(390, 250)), 255);
    // The mask canvas has the same layout as the layer: white where the picture lies and black
    // around it, which becomes alpha 255 and 0.
    const QImage canvas = MaskCanvas({300, 400});
    EXPECT_EQ(canvas.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(canvas.pixel(250, 250), qRgb(255, 255, 255));
}

TEST(LayerCanvas, RotatingTheSquareCanvasClipsNothing)
{
    Document doc;
    doc.setBase(filled(1000, 1000, qRgb(255, 255, 255)));
    ASSERT_EQ(doc.addPicture(filled(300, 400, qRgb(200, 0, 0))), 0);
    // Taken before any turn, as the measure for all angles. The canvas side is the picture's
    // diagonal, 500, so the corners stay on the canvas at every angle and the opacity can only
    // shift at the edges.
    const qint64 before = alphaSum(doc.layer(0).bitmap);
    EXPECT_EQ(before, 300LL * 400 * 255);
    for (int degrees : {45, 30, 90, 135}) {
        doc.setRotation(degrees);
        ASSERT_EQ(doc.layer(0).bitmap.size(), QSize(500, 500));
        // Half a percent is 153,000 here, the opacity of 600 full pixels. That leaves room for
        // softened edges, while a clipped corner region would cost more.
        EXPECT_NEAR(double(alphaSum(doc.layer(0).bitmap)), double(before), before * 0.005) << degrees;
    }
    // Rotation always starts from the bitmap as it was when selected.
    doc.setRotation(0);
    // Exact equality shows that the angles before did not add up: had 0 been applied to the
    // already turned bitmap, its blurred edges would remain. The pixel next to the left edge, at x
    // = 101, confirms it.
    EXPECT_EQ(alphaSum(doc.layer(0).bitmap), before);
    EXPECT_EQ(doc.layer(0).bitmap.pixel(101, 250), qRgb(200, 0, 0));
}

TEST(LayerCanvas, NewLayersGoTopLeftAtHalfTheSmallerSide)
{
    Document doc;
    // Placement is derived from the size of the base, so adding a layer without one fails with -1
    // and no layer is made.
    EXPECT_EQ(doc.addPicture(filled(10, 10, 0)), -1);   // no base yet
    doc.setBase(filled(1600, 1200, qRgb(255, 255, 255)));
    EXPECT_FALSE(doc.modified);
    ASSERT_EQ(doc.addPicture(filled(300, 400, 0)), 0);
    // Half the smaller side, 1200 / 2 = 600, is the coordinate of the far corner and not the
    // width: the square runs from 10 to 600 and is 590 wide. It stays square although the base is
    // not.
    EXPECT_EQ(doc.layer(0).location, QRectF(QPointF(10, 10), QPointF(600, 600)));
    EXPECT_EQ(doc.selected(), 0);
    EXPECT_TRUE(doc.modified);
    // A null bitmap returns -1 and leaves the stack as it was, so a picture that failed to load
    // cannot become an empty layer.
    EXPECT_EQ(doc.addBitmap(QImage()), -1);
    EXPECT_EQ(doc.count(), 1);
}

TEST(LayerCanvas, TextFontSizeDependsOnTheLength)
{
    // From three characters on the sizes fit 3000 / length: 3000 / 3 = 1000, 3000 / 5 = 600, 3000
    // / 8 = 375. Shorter texts, the empty one included, stay at 500, which also avoids a division
    // by zero.
    const struct { const char *text; int size; } cases[] = {
        {"Hallo", 600}, {"A", 500}, {"AB", 500}, {"ABC", 1000}, {"Ihr Text", 375}, {"", 500},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TextFontSize(QString::fromUtf8(c.text)), c.size) << c.text;
}

TEST(LayerCanvas, TextLayerIsWhiteWithShadowAndAMatchingMask)
{
    const TextLayer t = RenderText(QStringLiteral("Hi"), QStringLiteral("DejaVu Sans"), QColor(255, 0, 0),
                                   QColor(0, 0, 255), 8);
    ASSERT_FALSE(t.bitmap.isNull());
    ASSERT_EQ(t.bitmap.size(), t.mask.size());
    EXPECT_GT(t.bitmap.height(), 300);   // 500 point text
    // The bottom left corner is free of letters: white in the bitmap but black in the mask, so the
    // white ground vanishes when the mask becomes alpha.
    EXPECT_EQ(t.bitmap.pixel(0, t.bitmap.height() - 1), qRgb(255, 255, 255));
    EXPECT_EQ(t.mask.pixel(0, t.mask.height() - 1), qRgb(0, 0, 0));
    int red = 0, blue = 0, nearWhite = 0, white = 0;
    for (int y = 0; y < t.bitmap.height(); ++y)
        for (int x = 0; x < t.bitmap.width(); ++x) {
            const QRgb b = t.bitmap.pixel(x, y), m = t.mask.pixel(x, y);
            red += b == qRgb(255, 0, 0);
            blue += b == qRgb(0, 0, 255);
            nearWhite += m == qRgb(254, 254, 254);
            white += m == qRgb(255, 255, 255);
        }
    EXPECT_GT(red, 1000);
    EXPECT_GT(blue, 100);
    // Each pure text or shadow pixel needs an opaque place in the mask, so the mask must have at
    // least as many. Letters are marked 254 and not 255, hence the count of full white stays 0.
    EXPECT_GE(nearWhite, red + blue);
    EXPECT_EQ(white, 0);
}

TEST(LayerCanvas, UpAndDownFollowThePlaceInTheStack)
{
    Document doc;
    doc.setBase(filled(100, 100, 0));
    for (int i = 0; i < 3; ++i)
        doc.addPicture(filled(10, 10, qRgb(i, 0, 0)));
    // A new layer goes on top and becomes the selected one. The index is the place in the stack,
    // with 0 at the bottom.
    ASSERT_EQ(doc.selected(), 2);
    EXPECT_FALSE(doc.canMoveUp());   // the topmost layer
    EXPECT_FALSE(doc.moveUp());
    EXPECT_TRUE(doc.canMoveDown());
    EXPECT_TRUE(doc.moveDown());
    // The selection follows the moved layer to its new index instead of staying on place 2. Its
    // red value of 2 identifies it; (7, 7) is the middle of the 14 x 14 canvas and so lies inside
    // the picture.
    EXPECT_EQ(doc.selected(), 1);
    EXPECT_EQ(qRed(doc.layer(1).bitmap.pixel(7, 7)), 2);
    EXPECT_TRUE(doc.canMoveUp());
    doc.select(0);
    EXPECT_FALSE(doc.canMoveDown());
    EXPECT_TRUE(doc.removeSelected());
    EXPECT_EQ(doc.count(), 2);
    // Removing clears the selection rather than passing it to a neighbour, so moving and removing
    // must cope with having no layer selected.
    EXPECT_EQ(doc.selected(), -1);
    EXPECT_FALSE(doc.canMoveUp());
    EXPECT_FALSE(doc.canMoveDown());
    EXPECT_FALSE(doc.removeSelected());
}

TEST(LayerCanvas, TurnsAndMirrorsAreExact)
{
    Document doc;
    doc.setBase(filled(100, 100, 0));
    QImage bitmap(2, 1, QImage::Format_ARGB32);
    bitmap.setPixel(0, 0, qRgba(255, 0, 0, 255));
    bitmap.setPixel(1, 0, qRgba(0, 0, 255, 255));
    doc.addBitmap(bitmap);
    doc.setLocation(QRectF(10, 20, 40, 10));
    doc.turnRight();
    // Width and height swap around the fixed centre: 30 - 10 / 2 = 25 and 25 - 40 / 2 = 5. The
    // bitmap turns with it, and its left pixel, red, comes to the top.
    EXPECT_EQ(doc.layer(0).location, QRectF(25, 5, 10, 40));   // about the centre (30, 25)
    ASSERT_EQ(doc.layer(0).bitmap.size(), QSize(1, 2));
    EXPECT_EQ(doc.layer(0).bitmap.pixel(0, 0), qRgb(255, 0, 0));
    doc.turnRight();
    doc.mirrorLeftRight();   // back to red, blue
    EXPECT_EQ(doc.layer(0).bitmap.pixel(0, 0), qRgb(255, 0, 0));
    // The half turn puts blue first again. The mirror after it flips a picture only one row high,
    // so blue has to stay where it is.
    doc.turnHalf();
    EXPECT_EQ(doc.layer(0).bitmap.pixel(0, 0), qRgb(0, 0, 255));
    doc.mirrorTopBottom();
    EXPECT_EQ(doc.layer(0).bitmap.pixel(0, 0), qRgb(0, 0, 255));
}

TEST(LayerCanvas, MergeBlendsMasterAlphaOverTheBase)
{
    Document doc;
    doc.setBase(filled(20, 20, qRgb(200, 0, 0)));
    doc.addBitmap(filled(20, 20, qRgb(0, 0, 200)));
    doc.setLocation(QRectF(0, 0, 20, 20));
    doc.setMasterAlpha(128);
    // 128 / 255 is about 0.502, so red keeps 200 * 0.498 = 99.6 and blue gets 100.4. The tolerance
    // of 2 covers rounding.
    expectNear(doc.merged().pixel(5, 5), qRgb(100, 0, 100), 2, "half master alpha");
    // Per-pixel alpha times master alpha: a quarter.
    doc.addBitmap(WithAlphaFromMask(filled(20, 20, qRgb(0, 200, 0)), filled(20, 20, qRgb(128, 128, 128))));
    doc.setLocation(QRectF(0, 0, 10, 20));
    doc.setMasterAlpha(128);
    // Both alphas multiply: 0.502 * 0.502 = 0.252. Red and blue fall from 100 to about 75, and
    // green rises to 200 * 0.252 = 50.
    expectNear(doc.merged().pixel(5, 5), qRgb(75, 50, 75), 3, "quarter alpha over the mix");
    expectNear(doc.merged().pixel(15, 5), qRgb(100, 0, 100), 2, "outside the second layer");
    doc.merge();
    // Merging moves the result into the base and empties the stack, so the same layers cannot be
    // blended twice.
    EXPECT_EQ(doc.count(), 0);
    expectNear(doc.base().pixel(5, 5), qRgb(75, 50, 75), 3, "merged base");
}

TEST(LayerCanvas, LayersScaleWithNearestNeighbour)
{
    Document doc;
    doc.setBase(filled(8, 8, qRgb(1, 1, 1)));
    QImage two(2, 2, QImage::Format_RGB32);
    two.setPixel(0, 0, qRgb(255, 0, 0));
    two.setPixel(1, 0, qRgb(0, 255, 0));
    two.setPixel(0, 1, qRgb(0, 0, 255));
    two.setPixel(1, 1, qRgb(255, 255, 0));
    doc.addBitmap(two);
    doc.setLocation(QRectF(2, 2, 4, 4));
    const QImage out = doc.merged();
    const QRgb want[4][4] = {
        {two.pixel(0, 0), two.pixel(0, 0), two.pixel(1, 0), two.pixel(1, 0)},
        {two.pixel(0, 0), two.pixel(0, 0), two.pixel(1, 0), two.pixel(1, 0)},
        {two.pixel(0, 1), two.pixel(0, 1), two.pixel(1, 1), two.pixel(1, 1)},
        {two.pixel(0, 1), two.pixel(0, 1), two.pixel(1, 1), two.pixel(1, 1)},
    };
    // Doubling the size turns each source pixel into a block of 2 x 2 of the same colour. A smooth
    // filter would mix neighbours and miss the exact values.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(out.pixel(2 + x, 2 + y), want[y][x]) << x << "," << y;
    EXPECT_EQ(out.pixel(1, 1), qRgb(1, 1, 1));
    EXPECT_EQ(out.pixel(6, 6), qRgb(1, 1, 1));
}

TEST(LayerCanvas, ALayerOutsideThePictureChangesNothing)
{
    QImage base(30, 20, QImage::Format_RGB32);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            base.setPixel(x, y, qRgb(x * 8, y * 12, 50));
    Document doc;
    doc.setBase(base);
    doc.addPicture(filled(10, 10, qRgb(0, 255, 0)));
    doc.setLocation(QRectF(-50, 40, 20, 20));
    EXPECT_EQ(doc.merged(), base);
    doc.setLocation(QRectF(31, 0, 20, 20));
    EXPECT_EQ(doc.merged(), base);
    // Hit testing goes by the layer's rectangle, not by the visible picture: (35, 5) is beyond the
    // 30 pixel wide base but still finds the layer, so one that was dragged out can be fetched
    // back.
    EXPECT_EQ(doc.layerAt(QPointF(35, 5)), 0);
    EXPECT_EQ(doc.layerAt(QPointF(5, 5)), -1);
}

TEST(LayerCanvas, MasksFadeThePictureIntoTheBackground)
{
    QImage picture(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            picture.setPixel(x, y, qRgb(x * 6, y * 8, 200));
    const QImage background = filled(40, 30, qRgb(0, 100, 0));
    const QImage black = ComposeOnBackground(picture, filled(7, 7, qRgb(0, 0, 0)), background);
    // Black and white masks must give the background and the picture exactly, without a rounding
    // loss. The 7 x 7 mask shows that it is stretched to the picture first.
    EXPECT_EQ(black, background);
    const QImage white = ComposeOnBackground(picture, filled(7, 7, qRgb(255, 255, 255)), background);
    EXPECT_EQ(white, picture);
    const QImage grey = ComposeOnBackground(picture, filled(7, 7, qRgb(128, 128, 128)), background);
    ASSERT_EQ(grey.size(), picture.size());
    for (QPoint p : {QPoint(0, 0), QPoint(39, 29), QPoint(20, 10)}) {
        const QRgb a = picture.pixel(p), b = background.pixel(p);
        expectNear(grey.pixel(p), qRgb((qRed(a) + qRed(b)) / 2, (qGreen(a) + qGreen(b)) / 2, (qBlue(a) + qBlue(b)) / 2),
                   2, "grey mask");
    }
}

TEST(LayerCanvas, MaskedPictureLiesOnTheMiddleOfALargerBackground)
{
    QImage mask = filled(2, 1, qRgb(0, 0, 0));
    mask.setPixel(1, 0, qRgb(255, 255, 255));
    // The result takes the background's size. The picture starts at ((60 - 40) / 2, (40 - 20) / 2)
    // = (10, 10) and ends at (49, 29); the mask's white half begins at x = 30.
    const QImage out = ComposeOnBackground(filled(40, 20, qRgb(0, 0, 250)), mask, filled(60, 40, qRgb(9, 9, 9)));
    ASSERT_EQ(out.size(), QSize(60, 40));
    EXPECT_EQ(out.pixel(9, 20), qRgb(9, 9, 9));      // left of the picture
    EXPECT_EQ(out.pixel(12, 20), qRgb(9, 9, 9));     // the mask's black half
    EXPECT_EQ(out.pixel(45, 20), qRgb(0, 0, 250));   // the white half
    EXPECT_EQ(out.pixel(45, 9), qRgb(9, 9, 9));      // above the picture
    EXPECT_EQ(out.pixel(49, 29), qRgb(0, 0, 250));   // its last pixel
    EXPECT_EQ(out.pixel(50, 29), qRgb(9, 9, 9));
}

TEST(LayerCanvas, APendingRotationDrawsLikeTheRotatedBitmap)
{
    Document doc;
    doc.setBase(filled(400, 300, qRgb(255, 255, 255)));
    QImage picture(60, 20, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 200));
    doc.addPicture(picture);
    doc.setLocation(QRectF(100, 50, 250, 200));   // not square: turned first, then stretched
    doc.previewRotation(30);
    // The preview only notes the angle and leaves the turning to the drawing. setRotation then
    // puts the turn into the bitmap and clears the flag, so the two merges take different paths to
    // the same picture.
    EXPECT_TRUE(doc.layer(0).rotationPending);
    const QImage pending = doc.merged();
    doc.setRotation(30);
    EXPECT_FALSE(doc.layer(0).rotationPending);
    const QImage rotated = doc.merged();
    int differ = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            differ += std::abs(qBlue(pending.pixel(x, y)) - qBlue(rotated.pixel(x, y))) > 60
                   || std::abs(qRed(pending.pixel(x, y)) - qRed(rotated.pixel(x, y))) > 60;
    int bluePending = 0, blueRotated = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) {
            // The base is white and the layer has no red, so red below 128 marks pixels mostly
            // covered by the layer. Comparing these areas finds a wrong scale or a turn made after
            // the stretch.
            bluePending += qRed(pending.pixel(x, y)) < 128;
            blueRotated += qRed(rotated.pixel(x, y)) < 128;
        }
    EXPECT_NEAR(bluePending, blueRotated, blueRotated * 0.03);
    EXPECT_LT(differ, blueRotated / 8) << "edge pixels only, of " << blueRotated;
    // (225, 150) is the centre of the layer's rectangle, 100 + 250 / 2 and 50 + 200 / 2. It stays
    // fixed under any turn, so both paths must agree exactly.
    EXPECT_EQ(pending.pixel(225, 150), rotated.pixel(225, 150));
    // Choosing another layer (or none) settles the angle into the bitmap.
    doc.previewRotation(90);
    doc.select(-1);
    EXPECT_FALSE(doc.layer(0).rotationPending);
    EXPECT_EQ(doc.layer(0).rotation, 90);
    doc.select(0);
    doc.previewRotation(45);
    // Merging must also work while an angle is still pending, without a settling call before it.
    doc.merge();
    EXPECT_EQ(doc.count(), 0);
}
