/*
 * Plays transitions between two small flat pictures in real time and watches the preview through
 * its current frame, its playing state and its finished signal. A single run has to signal once
 * and rest on the second picture, while a loop keeps turning round without signalling until stop()
 * is called. Both need a running event loop, which the waiting calls provide.
 */
#include "render/TransitionPreview.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QImage filled(QRgb colour)
{
    QImage img(44, 33, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}

TEST(TransitionPreview, PlaysOnceAndEndsOnTheNewPicture)
{
    TransitionPreview preview;
    preview.setStyle(119);
    preview.setDuration(200);
    const QImage from = filled(qRgb(0, 0, 0)), to = filled(qRgb(255, 255, 255));
    // The spy has to exist before play(), or an early signal would go uncounted.
    QSignalSpy finished(&preview, &TransitionPreview::finished);
    preview.play(from, to);
    EXPECT_TRUE(preview.isPlaying());
    EXPECT_EQ(preview.currentFrame(), from);
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_FALSE(preview.isPlaying());
    EXPECT_EQ(preview.currentFrame(), to);
    EXPECT_EQ(finished.count(), 1);
}

TEST(TransitionPreview, LoopGoesBackAndForthUntilStopped)
{
    TransitionPreview preview;
    preview.setStyle(5);
    preview.setDuration(80); // two frames a run
    QSignalSpy finished(&preview, &TransitionPreview::finished);
    const QImage from = filled(qRgb(255, 0, 0)), to = filled(qRgb(0, 0, 255));
    preview.play(from, to, true);
    // After the first run ends, the loop starts back towards the first picture.
    bool sawTo = false, sawFromAgain = false;
    // The first picture counts only after the second was seen, because the run also begins with
    // it. 200 polls bound the wait if the loop never turns.
    for (int i = 0; i < 200 && !(sawTo && sawFromAgain); ++i) {
        QTest::qWait(preview.frameInterval());
        if (preview.currentFrame() == to)
            sawTo = true;
        else if (sawTo && preview.currentFrame() == from)
            sawFromAgain = true;
    }
    EXPECT_TRUE(sawTo);
    EXPECT_TRUE(sawFromAgain);
    EXPECT_TRUE(preview.isPlaying());
    EXPECT_EQ(finished.count(), 0);
    preview.stop();
    EXPECT_FALSE(preview.isPlaying());
}

TEST(TransitionPreview, StillPictureAndIgnoredStyle)
{
    TransitionPreview preview;
    preview.setStyle(42);
    preview.setStyle(500);
    EXPECT_EQ(preview.style(), 42);
    const QImage still = filled(qRgb(1, 2, 3));
    preview.showPicture(still);
    EXPECT_FALSE(preview.isPlaying());
    EXPECT_EQ(preview.currentFrame(), still);
    // A null starting picture leaves nothing to blend from, so play() must not start.
    preview.play(QImage(), still);
    EXPECT_FALSE(preview.isPlaying());
}

} // namespace
