// The player's window over real slideshow folders: its frames against the
// renderer's, each setting of Settings.ini, and the program ending by itself.
#include "PlayerFixture.h"

#include "PlayerWindow.h"
#include "core/PlayerFrames.h"
#include "production/KeyFrame.h"
#include "render/TransitionRenderer.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

using namespace playertest;

namespace {

const QSize kFrame(480, 270);

PlayerWindow::Options fixedOptions(int pictures, QSize frame = kFrame)
{
    PlayerWindow::Options o;
    o.audio = false;
    o.frameSize = frame;
    for (int i = 0; i < pictures; ++i)
        o.styles.push_back(1 + (i * 37) % 176);  // a spread of styles, the same on every run
    return o;
}

// What the window must show for a picture once its transition is over,
// made without the player's frame cache.
QImage expectedKeyFrame(const PlayerShow &show, int i, QSize frame)
{
    return ComposeKeyFrame(show, show.pictures[i], KeyFrame::loadForFrame(show.pictures[i].path, frame), frame);
}

int countColour(const QImage &img, const QRect &r, QRgb colour)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += (img.pixel(x, y) & 0xffffff) == (colour & 0xffffff);
    return n;
}

} // namespace

TEST(PlayerWindowTest, FramesOfTheExampleMatchTheRenderer)
{
    testsupport::TempFolder t;
    ASSERT_TRUE(copyFolder(exampleFolder(), t.file("Diashow_0001")));
    PlayerShow show = ReadPlayerShow(t.file("Diashow_0001"));
    show.settings.fullscreen = false;
    ASSERT_EQ(show.pictures.size(), 9u);
    const PlayerWindow::Options options = fixedOptions(10);
    PlayerWindow window(show, PlayerTexts{}, options);

    QImage background(kFrame, QImage::Format_RGB32);
    background.fill(Qt::black);
    TransitionRenderer renderer;
    // Each picture takes 1 s of transition and 4 s of showing.
    const struct {
        qint64 ms;
        int from, to, progress;
    } moments[] = {{0, -1, 0, 0},      {400, -1, 0, 40},   {3000, -1, 0, 100}, {5250, 0, 1, 25},
                   {5500, 0, 1, 50},   {7000, 0, 1, 100},  {10900, 1, 2, 90},  {40600, 7, 8, 60},
                   {44000, 7, 8, 100}};
    for (const auto &m : moments) {
        window.showAt(m.ms);
        const PlayerSequence::View v = window.sequence().view();
        ASSERT_EQ(v.from, m.from) << m.ms;
        ASSERT_EQ(v.to, m.to) << m.ms;
        ASSERT_EQ(v.progress, m.progress) << m.ms;
        const QImage to = expectedKeyFrame(show, m.to, kFrame);
        QImage expected = to;
        if (m.progress < 100) {
            const QImage from = m.from < 0 ? background : expectedKeyFrame(show, m.from, kFrame);
            renderer.setStyle(options.styles[m.to]);
            expected = renderer.render(from, to, m.progress);
        }
        EXPECT_EQ(window.currentFrame().convertToFormat(QImage::Format_RGB32), expected) << m.ms;
        // What the widget paints is that frame.
        const QImage painted = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(painted, expected.convertToFormat(QImage::Format_RGB32)) << m.ms;
    }
    // The closing picture follows the last one and fades in.
    EXPECT_EQ(window.frames().count(), 10);
    window.showAt(45000 + 500);
    EXPECT_EQ(window.sequence().view().to, 9);
}

TEST(PlayerWindowTest, HonoursEverySetting)
{
    testsupport::TempFolder t;
    // A portrait picture leaves the background visible left and right.
    const QList<QSize> pictures{{90, 160}, {90, 160}};
    struct Case {
        QStringList settings;
        bool bold;
        void (*check)(PlayerWindow &w, const QImage &frame);
    };
    const Case cases[] = {
        {{"BKGColor=255"}, false, // red in the lowest byte
         [](PlayerWindow &, const QImage &f) { EXPECT_EQ(f.pixel(5, 135) & 0xffffff, 0xff0000u); }},
        {{"BKGColor=16711680"}, false,
         [](PlayerWindow &, const QImage &f) { EXPECT_EQ(f.pixel(5, 135) & 0xffffff, 0x0000ffu); }},
        {{"PictureTextVisible=TRUE", "TextColor=65280"}, false,
         [](PlayerWindow &, const QImage &f) { EXPECT_GT(countColour(f, {0, 230, 480, 40}, 0x00ff00), 10); }},
        {{"PictureTextVisible=FALSE", "TextColor=65280"}, false,
         [](PlayerWindow &, const QImage &f) { EXPECT_EQ(countColour(f, {0, 0, 480, 270}, 0x00ff00), 0); }},
        // The file name is drawn by the window over the picture.
        {{"FileNameVisible=TRUE", "TextColor=65280"}, false,
         [](PlayerWindow &w, const QImage &) {
             const QImage shown = w.grab().toImage();
             EXPECT_GT(countColour(shown, {0, 0, 200, 40}, 0x00ff00), 10);
         }},
        {{"FileNameVisible=FALSE", "TextColor=65280"}, false,
         [](PlayerWindow &w, const QImage &) {
             const QImage shown = w.grab().toImage();
             EXPECT_EQ(countColour(shown, {0, 0, 200, 40}, 0x00ff00), 0);
         }},
        {{"Fullscreen=TRUE", "Manuell=FALSE"}, false,
         [](PlayerWindow &w, const QImage &) { EXPECT_TRUE(w.windowState() & Qt::WindowFullScreen); }},
        {{"Fullscreen=FALSE", "Manuell=FALSE"}, false,
         [](PlayerWindow &w, const QImage &) { EXPECT_FALSE(w.windowState() & Qt::WindowFullScreen); }},
        {{"Manuell=TRUE", "StopDiashowAtEnd=TRUE"}, false, // manual advance still moves on by itself
         [](PlayerWindow &w, const QImage &) {
             w.showAt(2500);
             EXPECT_EQ(w.sequence().view().to, 1);
             EXPECT_FALSE(w.sequence().view().finished);
         }},
        {{"Manuell=FALSE", "StopDiashowAtEnd=FALSE"}, false, // endless play comes round again
         [](PlayerWindow &w, const QImage &) {
             QSignalSpy ended(&w, &PlayerWindow::finished);
             w.showAt(2 * 2000 + 1500);
             EXPECT_EQ(w.sequence().view().to, 0);
             EXPECT_EQ(w.sequence().view().from, 1);
             EXPECT_EQ(ended.count(), 0);
         }},
        {{"Manuell=FALSE", "StopDiashowAtEnd=TRUE"}, false,
         [](PlayerWindow &w, const QImage &) {
             QSignalSpy ended(&w, &PlayerWindow::finished);
             w.showAt(2 * 2000 + 1500);
             EXPECT_EQ(ended.count(), 1);
         }},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.settings.join(' ').toStdString());
        const QString folder = makeShow(t.path(), QStringLiteral("Diashow_%1").arg(++n, 4, 10, QChar('0')), "Test",
                                        pictures, 1, c.settings);
        PlayerShow show = ReadPlayerShow(folder);
        show.bold = c.bold;
        PlayerWindow window(show, PlayerTexts{}, fixedOptions(2));
        window.start();
        window.showAt(1500);  // the first picture, its transition over
        c.check(window, window.currentFrame());
        window.close();
    }
}

TEST(PlayerWindowTest, BoldCaptionLooksBold)
{
    testsupport::TempFolder t;
    const QString folder =
        makeShow(t.path(), "Diashow_0001", "Test", {{90, 160}}, 1, {"PictureTextVisible=TRUE", "TextColor=65280"});
    PlayerShow show = ReadPlayerShow(folder);
    const QImage plain = ComposeKeyFrame(show, show.pictures[0], {}, kFrame);
    show.bold = true;
    const QImage bold = ComposeKeyFrame(show, show.pictures[0], {}, kFrame);
    EXPECT_GT(countColour(bold, bold.rect(), 0x00ff00), countColour(plain, plain.rect(), 0x00ff00));
}

TEST(PlayerProgramTest, EndsByItselfAtTheEndAndPlaysByIndex)
{
    testsupport::TempFolder t;
    makeShow(t.path(), "Diashow_0001", "Eins", {{64, 48}, {64, 48}}, 1,
             {"StopDiashowAtEnd=TRUE", "Fullscreen=FALSE", "Manuell=FALSE"});
    const QString player = testsupport::binDir() + "/diashow/Diashow-Player";
    ASSERT_TRUE(QFileInfo(player).isExecutable());
    // Two pictures of 1 s plus their transitions: the program ends by itself.
    EXPECT_EQ(testsupport::runProgram(player, {"--root", t.path(), "1"}, nullptr, 60000), 0);
    // An index past the list ends at once.
    EXPECT_EQ(testsupport::runProgram(player, {"--root", t.path(), "7"}, nullptr, 60000), 0);
}

TEST(PlayerWindowTest, ItsOwnTextsComeFromTheLanguageFile)
{
    testsupport::TempFolder t;
    const QString folder = makeShow(t.path(), "Diashow_0001", "Test", {{64, 48}, {64, 48}}, 1, {"Manuell=FALSE"});
    PlayerTexts texts;
    texts.texts = QStringList{"Loading", "Pause", "Continue", "Back", "End", "Esc to quit"};
    PlayerWindow window(ReadPlayerShow(folder), texts, fixedOptions(2));
    EXPECT_EQ(window.overlayText(), "Loading");
    window.showAt(1500);
    EXPECT_EQ(window.overlayText(), "");
    QTest::keyClick(&window, Qt::Key_Space);
    EXPECT_TRUE(window.sequence().paused());
    const QString band = window.overlayText();
    for (const char *part : {"Pause", "Back", "Continue", "Esc to quit"})
        EXPECT_TRUE(band.contains(part)) << band.toStdString();
    QTest::keyClick(&window, Qt::Key_Space);
    EXPECT_EQ(window.overlayText(), "");
}

// A new slideshow has manual advance switched on: the player still goes on
// by itself, the arrow keys step back and forth, and space pauses and
// resumes.
TEST(PlayerWindowTest, ManualAdvanceStillPlaysByItself)
{
    testsupport::TempFolder t;
    const QString folder = makeShow(t.path(), "Diashow_0001", "Test", {{64, 48}, {64, 48}, {64, 48}}, 1,
                                    {"Manuell=TRUE", "Fullscreen=FALSE", "StopDiashowAtEnd=TRUE"});
    PlayerShow show = ReadPlayerShow(folder);
    ASSERT_TRUE(show.settings.manual);
    PlayerWindow window(show, PlayerTexts{}, fixedOptions(3));
    window.start();
    auto waitUntil = [&](const std::function<bool()> &done) {
        for (int i = 0; i < 400 && !done(); ++i)
            QTest::qWait(25);
        return done();
    };
    // 1 s transition and 1 s of the picture, then the second picture by itself.
    ASSERT_TRUE(waitUntil([&] { return window.sequence().view().to == 1; }));
    QTest::keyClick(&window, Qt::Key_Right);
    EXPECT_EQ(window.sequence().view().to, 2);
    QTest::keyClick(&window, Qt::Key_Left);
    EXPECT_EQ(window.sequence().view().to, 1);
    QTest::keyClick(&window, Qt::Key_Space);
    EXPECT_TRUE(window.sequence().paused());
    QTest::qWait(2500);
    EXPECT_EQ(window.sequence().view().to, 1);
    QTest::keyClick(&window, Qt::Key_Space);
    EXPECT_FALSE(window.sequence().paused());
    ASSERT_TRUE(waitUntil([&] { return window.sequence().view().to == 2; }));
    window.close();
}

// With file names on, the picture keeps its place and size, and the name
// stands over it; during a transition only the entering picture's name is
// there, never two names blended.
TEST(PlayerWindowTest, FileNameOverThePictureAndCleanDuringTransitions)
{
    testsupport::TempFolder t;
    const QList<QSize> pictures = {{1600, 1000}, {1600, 1000}};
    const QString withName = makeShow(t.path(), "Diashow_0001", "Test", pictures, 1,
                                      {"FileNameVisible=TRUE", "TextColor=65280", "Fullscreen=FALSE"});
    const QString without = makeShow(t.path(), "Diashow_0002", "Test", pictures, 1,
                                     {"FileNameVisible=FALSE", "TextColor=65280", "Fullscreen=FALSE"});
    PlayerWindow named(ReadPlayerShow(withName), PlayerTexts{}, fixedOptions(2));
    PlayerWindow plain(ReadPlayerShow(without), PlayerTexts{}, fixedOptions(2));
    named.show();
    plain.show();
    named.showAt(1500);
    plain.showAt(1500);
    // The frame itself is the same: the name takes no room of its own.
    EXPECT_EQ(named.currentFrame(), plain.currentFrame());
    const QImage shown = named.grab().toImage();
    const QImage bare = plain.grab().toImage();
    const QRect nameArea(0, 0, 240, 40);
    EXPECT_GT(countColour(shown, nameArea, 0x00ff00), 10);
    // Outside the name the window shows the same picture.
    EXPECT_EQ(shown.copy(0, 60, shown.width(), shown.height() - 60), bare.copy(0, 60, bare.width(), bare.height() - 60));

    // Halfway into the second picture, and once it is in: the same name.
    named.showAt(2000 + 500);
    ASSERT_LT(named.sequence().view().progress, 100);
    const int during = countColour(named.grab().toImage(), nameArea, 0x00ff00);
    named.showAt(2000 + 1500);
    ASSERT_EQ(named.sequence().view().progress, 100);
    EXPECT_EQ(countColour(named.grab().toImage(), nameArea, 0x00ff00), during);
    named.close();
    plain.close();
}
