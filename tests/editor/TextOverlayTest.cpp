// Text burned into small made pictures: which pixels each 3-D style gives
// in the text, light and shadow colours, rotation, several lines, and the
// dialog's settings file and rules.
#include "editor/TextOverlay.h"

#include "TestSupport.h"

#include <QPainter>

namespace {

using namespace TextOverlay;

const QRgb kText = qRgb(255, 0, 0);
const QRgb kLight = qRgb(0, 255, 0);
const QRgb kShadow = qRgb(0, 0, 255);

Job job(int style, const QString &text = QStringLiteral("HIH"), int distance = 4, int angle = 0)
{
    Job j;
    j.text = text;
    j.rect = InitialRect(QSize(240, 120));
    j.fontName = QStringLiteral("DejaVu Sans");
    j.size = 40;
    j.colour = QColor(kText);
    j.light = QColor(kLight);
    j.shadow = QColor(kShadow);
    j.distance = distance;
    j.style = style;
    j.angle = angle;
    return j;
}

QImage drawn(const Job &j)
{
    QImage picture(240, 120, QImage::Format_RGB32);
    picture.fill(Qt::white);
    Draw(picture, j);
    return picture;
}

// The exact pixels of one colour.
std::vector<QPoint> pixelsOf(const QImage &img, QRgb colour)
{
    std::vector<QPoint> out;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) == colour)
                out.emplace_back(x, y);
    return out;
}

// Pixels where channel (0 red, 1 green, 2 blue) is strong and the others weak.
std::vector<QPoint> mostlyOf(const QImage &img, int channel)
{
    std::vector<QPoint> out;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = img.pixel(x, y);
            const int v[3] = {qRed(c), qGreen(c), qBlue(c)};
            if (v[channel] > 180 && v[(channel + 1) % 3] < 90 && v[(channel + 2) % 3] < 90)
                out.emplace_back(x, y);
        }
    return out;
}

QPointF meanOf(const std::vector<QPoint> &points)
{
    QPointF sum;
    for (const QPoint &p : points)
        sum += p;
    return points.empty() ? sum : sum / double(points.size());
}

QRect boundsOf(const std::vector<QPoint> &points)
{
    QRect r;
    for (const QPoint &p : points)
        r |= QRect(p, QSize(1, 1));
    return r;
}

// Pixels the text covers at all (not white) in the plain style.
QImage coverage(const Job &j)
{
    Job plain = j;
    plain.style = NoEffect;
    return drawn(plain);
}

TEST(TextOverlayStyles, NoEffectHasNoShadowOrLightAnywhere)
{
    Job j = job(NoEffect);
    const QImage img = drawn(j);
    const std::vector<QPoint> text = pixelsOf(img, kText);
    ASSERT_GT(text.size(), 100u);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            ASSERT_EQ(qRed(img.pixel(x, y)), 255) << x << "," << y;   // only red, white and their blends
    // Centred in the rectangle, i.e. in the picture.
    const QPointF mid = boundsOf(text).toRectF().center();
    EXPECT_NEAR(mid.x(), 120, 3);
    EXPECT_NEAR(mid.y(), 60, 4);
    // From the settings, style 0 lights with the text colour.
    Settings s;
    s.effect = NoEffect;
    s.fontColour = QColor(10, 20, 30);
    EXPECT_EQ(JobFor(s, "x", {}).light, QColor(10, 20, 30));
    s.effect = RaisedLight;
    EXPECT_EQ(JobFor(s, "x", {}).light, QColor(255, 255, 255));
}

TEST(TextOverlayStyles, DropShadowAndBlockLieToTheLowerRight)
{
    for (int d : {2, 4, 7}) {
        const Job j = job(DropShadow, "HIH", d);
        const QImage plain = coverage(j);
        const QImage img = drawn(j);
        const std::vector<QPoint> shadow = pixelsOf(img, kShadow);
        ASSERT_GT(shadow.size(), 20u) << d;
        // Every full shadow pixel is the text's own pixel moved by (d, d).
        for (const QPoint &p : shadow)
            ASSERT_EQ(plain.pixel(p - QPoint(d, d)), kText) << d << ": " << p.x() << "," << p.y();
        // The text stays on top, unchanged.
        EXPECT_EQ(pixelsOf(img, kText), pixelsOf(plain, kText));
        EXPECT_EQ(boundsOf(pixelsOf(img, kShadow)).topLeft(), boundsOf(pixelsOf(plain, kText)).topLeft() + QPoint(d, d));
    }
    // The block fills every step between text and shadow: from a full text
    // pixel each of the five steps to the lower right is shadow or text.
    const Job j = job(ShadowBlock, "HIH", 5);
    const QImage plain = coverage(j);
    const QImage img = drawn(j);
    const std::vector<QPoint> text = pixelsOf(plain, kText);
    EXPECT_EQ(boundsOf(pixelsOf(img, kShadow)).bottomRight(), boundsOf(text).bottomRight() + QPoint(5, 5));
    for (const QPoint &p : text)
        for (int k = 1; k <= 5; ++k) {
            const QRgb c = img.pixel(p + QPoint(k, k));
            ASSERT_TRUE(qGreen(c) == 0 && qRed(c) + qBlue(c) >= 250) << p.x() << "," << p.y() << " +" << k;
        }
}

TEST(TextOverlayStyles, RaisedAndInsetLightOppositeEdges)
{
    struct Case {
        int style;
        bool raised;
    };
    const Case cases[] = {{InsetLight, false},  {InsetExtraLight, false}, {InsetHeavy, false},
                          {InsetExtraHeavy, false}, {RaisedLight, true}, {RaisedHeavy, true},
                          {RaisedExtraHeavy, true}, {RaisedExtraLight, true}};
    size_t lastLight = 0;
    for (const Case &c : cases) {
        Job j = job(c.style);
        j.size = 64;   // strokes wide enough for the heaviest edges
        const QImage plain = coverage(j);
        const QImage img = drawn(j);
        // Thin edges are mostly smoothed: the pixels where a colour dominates.
        const std::vector<QPoint> light = mostlyOf(img, 1), shadow = mostlyOf(img, 2);
        ASSERT_GT(light.size(), 20u) << c.style;
        ASSERT_GT(shadow.size(), 20u) << c.style;
        // Both lie around the letters, whose face stays whole.
        for (const auto *set : {&light, &shadow})
            for (const QPoint &p : *set)
                ASSERT_NE(plain.pixel(p), kText) << c.style;
        EXPECT_EQ(pixelsOf(img, kText), pixelsOf(plain, kText)) << c.style;
        // Raised: lit on the top left edges, shaded on the bottom right; inset the reverse.
        const QPointF l = meanOf(light), s = meanOf(shadow);
        if (c.raised) {
            EXPECT_LT(l.x(), s.x()) << c.style;
            EXPECT_LT(l.y(), s.y()) << c.style;
        } else {
            EXPECT_GT(l.x(), s.x()) << c.style;
            EXPECT_GT(l.y(), s.y()) << c.style;
        }
        if (c.style == InsetHeavy || c.style == RaisedHeavy) {
            EXPECT_GT(light.size(), lastLight) << "heavy edges are wider";
        }
        lastLight = light.size();
    }
}

TEST(TextOverlayStyles, ShadowAndBorderUsesTheLightColourAroundTheText)
{
    const Job j = job(ShadowAndBorder, "HIH", 3);
    const QImage plain = coverage(j);
    const QImage img = drawn(j);
    const std::vector<QPoint> border = pixelsOf(img, kLight);
    ASSERT_GT(border.size(), 20u);
    EXPECT_GT(pixelsOf(img, kShadow).size(), 10u);
    // The border hugs the outline: never in the middle of a stroke.
    for (const QPoint &p : border) {
        bool nearEdge = false;
        for (int dy = -2; dy <= 2 && !nearEdge; ++dy)
            for (int dx = -2; dx <= 2 && !nearEdge; ++dx)
                nearEdge = plain.pixel(p + QPoint(dx, dy)) != kText;
        ASSERT_TRUE(nearEdge) << p.x() << "," << p.y();
    }
}

TEST(TextOverlayLayout, RotationLinesAndEmptyText)
{
    // A wide word stood on end by 90 degrees.
    const QRect flat = boundsOf(pixelsOf(drawn(job(NoEffect, "HHHH")), kText));
    const QRect turned = boundsOf(pixelsOf(drawn(job(NoEffect, "HHHH", 2, 900)), kText));
    EXPECT_GT(flat.width(), flat.height());
    EXPECT_GT(turned.height(), turned.width());
    EXPECT_NEAR(turned.center().x(), 120, 3);
    EXPECT_NEAR(turned.center().y(), 60, 3);
    // Two lines, one above the other, both centred.
    const Job two = job(NoEffect, JoinLines({"H", "HHH"}));
    EXPECT_EQ(two.text, "H\r\nHHH");
    const QRect both = boundsOf(pixelsOf(drawn(two), kText));
    EXPECT_GT(both.height(), flat.height() * 3 / 2);
    EXPECT_NEAR(both.center().x(), 120, 3);
    EXPECT_NEAR(both.center().y(), 60, 4);
    EXPECT_FALSE(RotationAllowed(2, 450));
    EXPECT_TRUE(RotationAllowed(2, 0));
    EXPECT_TRUE(RotationAllowed(1, 450));
    // An empty text draws nothing.
    QImage white(240, 120, QImage::Format_RGB32);
    white.fill(Qt::white);
    EXPECT_EQ(drawn(job(DropShadow, "")), white);
    // The text follows the pointer with its centre.
    const QSize pic(400, 300);
    EXPECT_EQ(InitialRect(pic), QRect(-200, -150, 800, 600));
    const QRect moved = MovedRect(InitialRect(pic), QPoint(100, 50), pic);
    EXPECT_EQ(moved, QRect(-300, -250, 800, 600));
    EXPECT_EQ(moved.center(), QRect(QPoint(100, 50) - QPoint(400, 300), QSize(800, 600)).center());
    Job placed = job(NoEffect, "H");
    placed.rect = MovedRect(placed.rect, QPoint(40, 30), QSize(240, 120));
    const QPointF at = boundsOf(pixelsOf(drawn(placed), kText)).toRectF().center();
    EXPECT_NEAR(at.x(), 40, 3);
    EXPECT_NEAR(at.y(), 30, 4);
}

TEST(TextOverlaySettings, DefaultsRoundTripAndBadValues)
{
    testsupport::TempFolder dir;
    const QString ini = dir.file("text.ini");
    const Settings first = Settings::read(ini);
    EXPECT_EQ(first.fontName, "Arial Black");
    EXPECT_EQ(first.size, 32);
    EXPECT_EQ(first.fontColour, QColor(200, 0, 0));
    EXPECT_EQ(first.hiliteColour, QColor(255, 255, 255));
    EXPECT_EQ(first.shadowColour, QColor(0, 0, 0));
    EXPECT_EQ(first.effect, 9);
    EXPECT_EQ(first.rotation, 0);
    EXPECT_EQ(first.shadow, 2);
    ASSERT_TRUE(first.write(ini));
    const QByteArray bytes = testsupport::readFile(ini);
    EXPECT_TRUE(bytes.startsWith("[Text]\r\n"));
    EXPECT_TRUE(bytes.contains("FontColor=C80000\r\n"));
    EXPECT_TRUE(bytes.contains("HiliteColor=FFFFFF\r\n"));
    EXPECT_TRUE(bytes.contains("ShadowColor=000000\r\n"));
    EXPECT_TRUE(bytes.contains("FontName=Arial Black\r\n"));

    Settings s;
    s.fontName = QStringLiteral("Gänsefüßchen Sans");
    s.size = 100;
    s.fontColour = QColor(0x12, 0xAB, 0xEF);
    s.hiliteColour = QColor(1, 2, 3);
    s.shadowColour = QColor(250, 128, 7);
    s.effect = 3;
    s.rotation = 45;
    s.shadow = 10;
    ASSERT_TRUE(s.write(ini));
    EXPECT_TRUE(testsupport::readFile(ini).contains("FontColor=12ABEF"));
    EXPECT_TRUE(testsupport::readFile(ini).contains("FontName=G\xE4nsef\xFC\xDF" "chen Sans"));   // code page 1252
    const Settings back = Settings::read(ini);
    EXPECT_EQ(back.fontName, s.fontName);
    EXPECT_EQ(back.size, 100);
    EXPECT_EQ(back.fontColour, s.fontColour);
    EXPECT_EQ(back.hiliteColour, s.hiliteColour);
    EXPECT_EQ(back.shadowColour, s.shadowColour);
    EXPECT_EQ(back.effect, 3);
    EXPECT_EQ(back.rotation, 45);
    EXPECT_EQ(back.shadow, 10);

    ASSERT_TRUE(testsupport::writeFile(ini, "[Text]\r\nSize=abc\r\nEffect=99\r\nRotation=-5\r\nShadow=40\r\n"
                                            "FontColor=12345\r\nShadowColor=zz0000\r\n"));
    const Settings bad = Settings::read(ini);
    EXPECT_EQ(bad.size, 32);
    EXPECT_EQ(bad.effect, 11);
    EXPECT_EQ(bad.rotation, 0);
    EXPECT_EQ(bad.shadow, 10);
    EXPECT_EQ(bad.fontColour, QColor(200, 0, 0));
    EXPECT_EQ(bad.shadowColour, QColor(0, 0, 0));
}

TEST(TextOverlaySettings, FieldsTextsAndMissingFonts)
{
    EXPECT_EQ(SizeFromField("abc"), 12);
    EXPECT_EQ(SizeFromField(""), 12);
    EXPECT_EQ(SizeFromField(" 48 "), 48);
    EXPECT_EQ(SizeFromField("1000"), 256);
    EXPECT_EQ(SizeFromField("2"), 6);
    EXPECT_EQ(PanelText(QColor(200, 0, 7)), "  R:200  G:0  B:7");
    EXPECT_EQ(Inverse(QColor(200, 0, 7)), QColor(55, 255, 248));
    EXPECT_EQ(StyleNames(1).size(), 12);
    EXPECT_EQ(StyleNames(1)[9], "Schatten fallend");
    EXPECT_EQ(StyleNames(2)[5], "Raised light");
    EXPECT_EQ(StylePrompt(1), "Texteffekt -bitte auswählen - ");
    EXPECT_EQ(StylePrompt(2), "Effect of Text -please select-");
    EXPECT_FALSE(StyleHasDistance(8));
    EXPECT_TRUE(StyleHasDistance(9));
    EXPECT_TRUE(StyleHasDistance(11));

    // A font that is not installed is drawn in a heavy face in its place.
    const QString missing = QStringLiteral("No Such Font 123");
    EXPECT_FALSE(FontInstalled(missing));
    EXPECT_TRUE(FontInstalled("DejaVu Sans"));
    const QFont f = FontFor(missing, 32);
    EXPECT_EQ(f.pixelSize(), 43);
    EXPECT_EQ(f.weight(), QFont::Black);
    EXPECT_EQ(FontFor("DejaVu Sans", 12).family(), "DejaVu Sans");
    Job j = job(NoEffect, "HIH");
    j.fontName = missing;
    EXPECT_GT(pixelsOf(drawn(j), kText).size(), 100u);
}

} // namespace
