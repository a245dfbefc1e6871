// The frames tool's arithmetic on small made pictures: the zoom minimum and
// bar ranges of the cases worked out by hand, the magenta window, exact
// quarter turns.
#include "editor/FrameRender.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

QImage filled(int w, int h, QRgb colour)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}

struct ZoomCase {
    QSize picture, frame;
    int minimum;
    QSize scaledAtMinimum;
    int leftMax, topMax;
};

TEST(FrameRender, ZoomMinimumMakesThePictureCoverTheFrame)
{
    const ZoomCase cases[] = {
        {{1000, 800}, {600, 800}, 1001, {1001, 800}, 401, 0},   // a 1.25 over f 0.75
        {{600, 900}, {500, 800}, 534, {534, 801}, 34, 1},       // rnd(533.3) + 1
        {{800, 600}, {400, 300}, 400, {400, 300}, 0, 0},        // same proportions: the frame's width
        {{300, 900}, {500, 500}, 500, {500, 1500}, 0, 1000},    // narrower picture: the frame's width
    };
    for (const ZoomCase &c : cases) {
        const int minimum = FrameRender::ZoomMinimum(c.picture, c.frame);
        EXPECT_EQ(minimum, c.minimum) << c.picture.width() << "x" << c.picture.height();
        const QImage scaled = FrameRender::Scaled(filled(c.picture.width(), c.picture.height(), qRgb(1, 2, 3)), minimum);
        EXPECT_EQ(scaled.size(), c.scaledAtMinimum);
        EXPECT_GE(scaled.width(), c.frame.width());
        EXPECT_GE(scaled.height(), c.frame.height());
        EXPECT_EQ(scaled.width() - c.frame.width(), c.leftMax);
        EXPECT_EQ(scaled.height() - c.frame.height(), c.topMax);
    }
}

TEST(FrameRender, MagentaLetsThePictureThroughAtTheOffset)
{
    QImage picture(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            picture.setPixel(x, y, qRgb(x, y, 77));
    QImage frame = filled(10, 8, qRgb(200, 10, 10));
    for (int y = 2; y < 6; ++y)
        for (int x = 3; x < 7; ++x)
            frame.setPixel(x, y, qRgb(255, 0, 255));
    const QImage out = FrameRender::Paint(picture, frame, 5, 4);
    ASSERT_EQ(out.size(), QSize(10, 8));
    EXPECT_EQ(out.pixel(0, 0), qRgb(200, 10, 10));
    EXPECT_EQ(out.pixel(3, 2), qRgb(5 + 3, 4 + 2, 77));
    EXPECT_EQ(out.pixel(6, 5), qRgb(5 + 6, 4 + 5, 77));
    // Nearly magenta is frame, not window.
    frame.setPixel(0, 0, qRgb(255, 1, 255));
    EXPECT_EQ(FrameRender::Paint(picture, frame, 0, 0).pixel(0, 0), qRgb(255, 1, 255));
    // A window beyond the picture shows white.
    EXPECT_EQ(FrameRender::Paint(picture, frame, 38, 0).pixel(4, 3), qRgb(255, 255, 255));
    // A frame without magenta is the whole result.
    const QImage plain = filled(10, 8, qRgb(9, 9, 9));
    EXPECT_EQ(FrameRender::Paint(picture, plain, 3, 3), plain);
}

TEST(FrameRender, QuarterTurnsAreExact)
{
    QImage frame(3, 2, QImage::Format_RGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            frame.setPixel(x, y, qRgb(10 * x, 10 * y, 255));
    const QImage turned = FrameRender::TurnedClockwise(frame);
    ASSERT_EQ(turned.size(), QSize(2, 3));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(turned.pixel(2 - 1 - y, x), frame.pixel(x, y)) << x << "," << y;
    QImage round = frame;
    for (int i = 0; i < 4; ++i)
        round = FrameRender::TurnedClockwise(round);
    EXPECT_EQ(round, frame);
}

} // namespace
