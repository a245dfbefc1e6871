#include "ProbeSupport.h"
#include "TestSupport.h"
#include "production/FrameFeed.h"
#include "production/FrameList.h"
#include "production/KeyFrame.h"
#include "production/VideoFormats.h"
#include "production/VideoProduction.h"
#include "project/TransitionCatalogue.h"
#include "util/ErrorLog.h"
#include "util/JpegIO.h"
#include "util/TextFile.h"

#include <QPainter>

#include <cmath>

#include <gtest/gtest.h>

namespace {

// The work pictures of 3 pictures with the closing picture: key frames
// 0000 ... 0004 and four transitions of 20 frames.
QStringList workNames(int pictures, bool closing)
{
    QStringList names;
    const int last = pictures + (closing ? 1 : 0);
    for (int p = 0; p <= last; ++p) {
        names << FrameList::keyFrameName(p);
        if (p < last)
            for (int f = 1; f <= 20; ++f)
                names << FrameList::transitionFrameName(p, f);
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FrameList, RepeatCountsPerNorm)
{
    const auto seconds = [](int position) { return position == 0 ? 1.0 : position <= 3 ? 5.0 : 4.0; };
    const FrameList::Runs pal = FrameList::build(workNames(3, true), seconds, VideoFormats::Rate{25, 1}.frameMs());
    EXPECT_EQ(FrameList::frameCount(pal), 580);
    EXPECT_EQ(FrameList::lengthUs(FrameList::frameCount(pal), 40.0), (579 * 40 + 1) * 1000LL);
    const FrameList::Index index(pal);
    EXPECT_EQ(pal[index.runOf(0)].name, "inp0000000Key.jpg");
    EXPECT_EQ(pal[index.runOf(24)].name, "inp0000000Key.jpg");
    EXPECT_EQ(pal[index.runOf(25)].name, "inp0000001.jpg");
    EXPECT_EQ(pal[index.runOf(579)].name, "inp0004000Key.jpg");
    EXPECT_EQ(index.runOf(580), -1);
    // One run per work picture, however long a picture is shown.
    EXPECT_EQ(pal.size(), size_t(workNames(3, true).size()));

    const double ntsc = VideoFormats::Rate{30, 1}.frameMs();
    EXPECT_EQ(FrameList::repeatCount(5, ntsc), 149);
    EXPECT_EQ(FrameList::repeatCount(1, ntsc), 29);
    EXPECT_EQ(FrameList::repeatCount(4, ntsc), 119);
    EXPECT_EQ(FrameList::repeatCount(1, 40), 25);
    EXPECT_EQ(FrameList::repeatCount(0, 40), 1);
    EXPECT_EQ(FrameList::repeatCount(4, VideoFormats::Rate{15, 1}.frameMs()), 59);

    EXPECT_EQ(FrameList::secondsOfTimeText("5 sec"), 5);
    EXPECT_EQ(FrameList::secondsOfTimeText("12 SEC"), 12);
    EXPECT_EQ(FrameList::secondsOfTimeText("abc"), 4);
    EXPECT_EQ(FrameList::secondsOfTimeText("nan sec"), 4);
    EXPECT_EQ(FrameList::secondsOfTimeText("inf"), 4);
    EXPECT_EQ(FrameList::secondsOfTimeText("-3 sec"), 4);
    EXPECT_EQ(FrameList::keyPosition("inp0012000Key.jpg"), 12);
    EXPECT_EQ(FrameList::keyPosition("inp0012007.jpg"), -1);
}

// The engine path's frame list comes from the key frames alone: their
// names and the transition frames between neighbours, in the file order.
TEST(FrameList, WorkNamesFromTheKeyFrames)
{
    EXPECT_EQ(FrameList::workNames({0, 1, 2, 3, 4}, 20), workNames(3, true));
    EXPECT_EQ(FrameList::workNames({0, 1, 2, 3}, 20), workNames(3, false));
    // A missing key frame leaves no transition into or out of it.
    EXPECT_EQ(FrameList::workNames({0, 2}, 20), QStringList({"inp0000000Key.jpg", "inp0002000Key.jpg"}));

    const struct {
        const char *name;
        bool transition;
        int position;
        int frame;
    } cases[] = {
        {"inp0003017.jpg", true, 3, 17},
        {"inp0012-001.jpg", true, 12, 1},
        {"INP0000020.JPG", true, 0, 20},
        {"inp0003000Key.jpg", false, 0, 0},
        {"Temp.jpg", false, 0, 0},
        {"inp003017.jpg", false, 0, 0},
    };
    for (const auto &c : cases) {
        int position = 0, frame = 0;
        EXPECT_EQ(FrameList::transitionOf(c.name, &position, &frame), c.transition) << c.name;
        EXPECT_EQ(position, c.position) << c.name;
        EXPECT_EQ(frame, c.frame) << c.name;
    }
}

// The feed hands each run's picture over in whatever order the reader asks:
// key frames as read from their files, transition frames drawn from the
// key frames around them. A key frame that cannot be read is logged; as a
// transition's end it is the background.
TEST(FrameFeed, PicturesOfTheRuns)
{
    testsupport::TempFolder folder;
    const QString dir = folder.path() + '/';
    const QSize size(72, 56);
    for (const auto &[position, colour] : {std::pair{0, QColor(Qt::red)}, std::pair{1, QColor(Qt::blue)}}) {
        QImage key(size, QImage::Format_RGB32);
        key.fill(colour);
        ASSERT_TRUE(JpegIO::saveFile(key, dir + FrameList::keyFrameName(position), 100));
    }
    ErrorLog errors(dir + "ErrorLog.txt", "Melvora");
    FrameFeed::Setup setup;
    // Key frame 2 is named but missing.
    setup.runs = FrameList::build(FrameList::workNames({0, 1, 2}, 20), [](int) { return 1.0; }, 40);
    ASSERT_EQ(setup.runs.size(), 43u);
    setup.folder = dir;
    setup.size = size;
    setup.background = Qt::white;
    setup.styles = {{0, transitions::kFade}, {1, transitions::kFade}};
    setup.errors = &errors;

    auto colourOf = [](const FrameFeed::Frame &f) { return f.image.isNull() ? QColor() : f.image.pixelColor(36, 28); };
    auto near = [](QColor got, QColor want) {
        return std::abs(got.red() - want.red()) < 12 && std::abs(got.green() - want.green()) < 12
            && std::abs(got.blue() - want.blue()) < 12;
    };
    {
        FrameFeed feed(setup);
        EXPECT_TRUE(near(colourOf(feed.take(0)), Qt::red));
        const QColor half = colourOf(feed.take(10));   // frame 10 of 20: progress 49
        EXPECT_TRUE(half.red() > 90 && half.red() < 165 && half.blue() > 90 && half.blue() < 165 && half.green() < 12)
            << half.name().toStdString();
        EXPECT_TRUE(near(colourOf(feed.take(21)), Qt::blue));
        EXPECT_TRUE(near(colourOf(feed.take(41)), Qt::white));   // blue into the missing key frame
        const FrameFeed::Frame missing = feed.take(42);
        EXPECT_TRUE(missing.image.isNull());
        EXPECT_FALSE(missing.failed);
        // Back to a run the feed has passed: made anew.
        EXPECT_TRUE(near(colourOf(feed.take(10)), half));
        EXPECT_EQ(feed.take(10).image.size(), size);
    }
    const QStringList log = TextFile::readLines(dir + "ErrorLog.txt");
    EXPECT_TRUE(log.filter("LoadFileException(CaptureForm.FormActivate): " + dir + "inp0002000Key.jpg").size() >= 1)
        << log.join('\n').toStdString();
    EXPECT_EQ(log.filter("LoadFileException(DVDForm.FIAReadFrameCanvas-0): " + dir + "inp0002000Key.jpg").size(), 1)
        << log.join('\n').toStdString();

    // A feed that goes while its thread is still ahead of the reader ends at once.
    FrameFeed early(setup);
    EXPECT_FALSE(early.take(1).image.isNull());
}

// Times that damaged files hold: the counts stay exact or saturate, and
// a list of ten-million-second stills costs one entry per picture.
TEST(FrameList, HostileTimes)
{
    const struct {
        double seconds;
        qint64 frames;
    } cases[] = {
        {999999999, 24999999975LL},
        {1e7, 250000000},
        {std::nan(""), 1},
        {HUGE_VAL, 1},
        {-HUGE_VAL, 1},
        {-5, 1},
        {1e300, 1000000000000000LL},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FrameList::repeatCount(c.seconds, 40), c.frames) << c.seconds;
    const FrameList::Runs runs = FrameList::build(workNames(3, false), [](int) { return 1e7; }, 40);
    EXPECT_EQ(runs.size(), size_t(workNames(3, false).size()));
    EXPECT_EQ(FrameList::frameCount(runs), 4 * 250000000LL + 3 * 20);
}

struct FitCase {
    QSize picture;
    QSize frame;
    QRect expected;
};

TEST(KeyFrame, FitRule)
{
    const FitCase cases[] = {
        // 4:3 in 16:9 fills the width and loses top and bottom
        {{1600, 1200}, {1920, 1080}, {0, -180, 1920, 1440}},
        // wider than the frame: letterboxed
        {{2000, 500}, {720, 576}, {0, 198, 720, 180}},
        // portrait: full height, centred
        {{600, 900}, {720, 576}, {168, 0, 384, 576}},
        // square counts as landscape
        {{500, 500}, {352, 288}, {0, -32, 352, 352}},
    };
    for (const FitCase &c : cases)
        EXPECT_EQ(KeyFrame::fitRect(c.picture, c.frame), c.expected) << c.picture.width() << "x" << c.picture.height();
}

TEST(KeyFrame, CaptionSizesAndBand)
{
    EXPECT_EQ(KeyFrame::captionPointSize("MP4", 0, 2), 28);
    EXPECT_EQ(KeyFrame::captionPointSize("DVD", 4, 2), 18);
    EXPECT_EQ(KeyFrame::captionPointSize("SVCD", 13, 2), 8);
    EXPECT_EQ(KeyFrame::captionPointSize("MP4", 17, 2), 14);
    EXPECT_EQ(KeyFrame::captionPointSize("3GP", 0, 3), 6);
    EXPECT_EQ(KeyFrame::captionPointSize("3GP", 0, 0), 18);

    // A white picture filling the frame; the band near the bottom is cut out
    // in the background colour and holds the text in the text colour.
    QImage picture(720, 576, QImage::Format_RGB888);
    picture.fill(Qt::white);
    KeyFrame::Caption caption;
    caption.visible = true;
    caption.fontName = "DejaVu Sans";
    caption.color = Qt::red;
    caption.pointSize = 18;
    caption.offset = 40;
    const QImage frame = KeyFrame::render(picture, {720, 576}, Qt::blue, caption, "Hallo Welt");
    EXPECT_EQ(frame.size(), QSize(720, 576));
    EXPECT_EQ(frame.pixelColor(5, 576 - 41), QColor(Qt::blue));   // band, left edge
    EXPECT_EQ(frame.pixelColor(5, 576 - 39), QColor(Qt::white));  // below the band: the picture
    EXPECT_EQ(frame.pixelColor(5, 10), QColor(Qt::white));
    int red = 0;
    for (int y = 576 - 80; y < 576 - 40; ++y)
        for (int x = 300; x < 420; ++x)
            red += frame.pixelColor(x, y).red() > 200 && frame.pixelColor(x, y).blue() < 100;
    EXPECT_GT(red, 20);

    caption.visible = false;
    EXPECT_EQ(KeyFrame::render(picture, {720, 576}, Qt::blue, caption, "x").pixelColor(5, 576 - 41), QColor(Qt::white));
}

// A picture without a caption keeps its bottom: no band. The caption takes
// the chosen family and weight.
TEST(KeyFrame, NoCaptionNoBandAndTheChosenFont)
{
    QImage picture(720, 576, QImage::Format_RGB888);
    picture.fill(Qt::white);
    KeyFrame::Caption caption;
    caption.visible = true;
    caption.fontName = "Liberation Serif";
    caption.color = Qt::red;
    caption.pointSize = 18;
    caption.offset = 40;
    for (const char *empty : {"", "   "}) {
        const QImage frame = KeyFrame::render(picture, {720, 576}, Qt::blue, caption, empty);
        EXPECT_EQ(frame.pixelColor(5, 576 - 41), QColor(Qt::white)) << '"' << empty << '"';
    }

    auto textPixels = [&](const KeyFrame::Caption &c) {
        const QImage frame = KeyFrame::render(picture, {720, 576}, Qt::blue, c, "Hallo Welt");
        QImage cut = frame.copy(0, 576 - 100, 720, 60);
        int n = 0;
        for (int y = 0; y < cut.height(); ++y)
            for (int x = 0; x < cut.width(); ++x)
                n += cut.pixelColor(x, y).red() > 200 && cut.pixelColor(x, y).blue() < 100;
        return std::make_pair(n, cut);
    };
    const auto [serif, serifImage] = textPixels(caption);
    KeyFrame::Caption bold = caption;
    bold.bold = true;
    EXPECT_GT(textPixels(bold).first, serif * 11 / 10);
    KeyFrame::Caption sans = caption;
    sans.fontName = "DejaVu Sans";
    EXPECT_NE(textPixels(sans).second, serifImage);
}

TEST(VideoProductionTexts, PercentAndClosingNames)
{
    EXPECT_EQ(VideoProduction::percentText(100.0 / 3), "33.3%");
    EXPECT_EQ(VideoProduction::percentText(5.5), "5.5%");
    EXPECT_EQ(VideoProduction::percentText(90), "90%");
    EXPECT_EQ(VideoProduction::percentText(0), "0%");
    EXPECT_EQ(VideoProduction::closingPictureName(true, true, true), "Melvora_DE_HD.jpg");
    EXPECT_EQ(VideoProduction::closingPictureName(false, false, false), "Lumetra_EN_SD.jpg");
}

} // namespace
