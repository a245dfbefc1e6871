// The player's reading of a slideshow, its timing and its command line,
// without a window.
#include "PlayerFixture.h"

#include "core/PlayerCommandLine.h"
#include "core/PlayerSequence.h"
#include "core/PlayerShow.h"
#include "util/IniFile.h"

#include <QDir>
#include <QFile>

using namespace playertest;

TEST(PlayerShowTest, ReadsTheExampleSlideshow)
{
    testsupport::TempFolder t;
    ASSERT_TRUE(copyFolder(exampleFolder(), t.file("Diashow_0001")));
    const PlayerShow show = ReadPlayerShow(t.file("Diashow_0001"));
    ASSERT_EQ(show.pictures.size(), 9u);
    EXPECT_EQ(show.title, "Beispiel Diashow: Wasser, Wald und Himmel");
    EXPECT_EQ(show.pictures[0].fileName, "Bootssteg.jpg");
    EXPECT_EQ(show.pictures[0].text, "Morgens am Bootssteg");
    EXPECT_EQ(show.pictures[4].text, QString::fromUtf8("Abendrot über dem See"));
    EXPECT_EQ(show.pictures[8].seconds, 4);
    EXPECT_EQ(show.pictures[8].effect, "Zufall");
    EXPECT_EQ(show.fontName, "Arial");
    EXPECT_EQ(show.fontSize, 16);
    EXPECT_FALSE(show.bold);
    EXPECT_TRUE(show.branding);
    EXPECT_TRUE(show.settings.pictureTextVisible);
    EXPECT_FALSE(show.settings.endlessPlay);
    EXPECT_TRUE(show.settings.fullscreen);
    EXPECT_FALSE(show.settings.manual);
    ASSERT_EQ(show.audioFiles.size(), 1);
    EXPECT_TRUE(show.audioFiles[0].endsWith("/Herbstmelodie.mp3"));
}

TEST(PlayerShowTest, MissingPictureKeepsTheKeysOfItsLine)
{
    testsupport::TempFolder t;
    const QString folder = makeShow(t.path(), "Diashow_0001", "Drei", {{64, 48}, {64, 48}, {64, 48}}, 4, {});
    // Reopens the file makeShow has written and gives the first and third lines values of their
    // own. The second keeps 4 seconds, so a mix-up of lines would show in the numbers.
    IniFile options(folder + "/Options.ini");
    options.WriteString("Slideshow", "Time0", "2");
    options.WriteString("Slideshow", "Time2", "7");
    options.WriteString("Slideshow", "Effect2", "Fade");
    options.UpdateFile();
    // With the middle picture gone, bild3.jpg moves up to position 1 in the result but must still
    // take Time2 and Effect2. The keys belong to the line in Pictures.ini, not to the position
    // among the pictures that are left.
    QFile::remove(folder + "/bild2.jpg");
    const PlayerShow show = ReadPlayerShow(folder);
    ASSERT_EQ(show.pictures.size(), 2u);
    EXPECT_EQ(show.pictures[0].seconds, 2);
    EXPECT_EQ(show.pictures[1].fileName, "bild3.jpg");
    EXPECT_EQ(show.pictures[1].seconds, 7);
    EXPECT_EQ(show.pictures[1].effect, "Fade");
}

TEST(PlayerShowTest, WithoutSettingsOfItsOwnTheRootsCopyCounts)
{
    testsupport::TempFolder t;
    const QString own = makeShow(t.path(), "Diashow_0001", "Eigene", {{64, 48}}, 1, {"BKGColor=255"});
    const QString none = makeShow(t.path(), "Diashow_0002", "Keine", {{64, 48}}, 1, {});
    // makeShow writes a Settings.ini even for an empty list, so it has to be deleted to reach the
    // fallback to the root's file.
    QFile::remove(none + "/Settings.ini");
    IniFile root(t.file("Settings.ini"));
    root.WriteString("SETTINGS", "BKGColor", "65280");
    // The key has the opposite sense of the field: FALSE for stopping at the end reads as
    // endlessPlay being true.
    root.WriteString("SETTINGS", "StopDiashowAtEnd", "FALSE");
    ASSERT_TRUE(root.UpdateFile());
    EXPECT_EQ(ReadPlayerShow(own).settings.bkgColor, 255);
    // The show's own file does not mention StopDiashowAtEnd, and the root's FALSE must not leak
    // in. The root file replaces a missing one as a whole; the two are not merged key by key.
    EXPECT_FALSE(ReadPlayerShow(own).settings.endlessPlay);
    EXPECT_EQ(ReadPlayerShow(none).settings.bkgColor, 65280);
    EXPECT_TRUE(ReadPlayerShow(none).settings.endlessPlay);
}

TEST(PlayerShowTest, ReadsTheLanguageFileOfTheRoot)
{
    testsupport::TempFolder t;
    IniFile ini(t.file("Language.ini"));
    ini.WriteString("PLAYER", "Language", "ENGLISH");
    ini.WriteString("PLAYER", "100002", "Pause");
    ini.WriteString("PLAYER", "100006", "Press Esc to quit");
    ini.WriteString("PLAYER", "FIsMeVo", "TRUE");
    ASSERT_TRUE(ini.UpdateFile());
    const PlayerTexts texts = ReadPlayerTexts(t.path());
    EXPECT_FALSE(texts.german());
    EXPECT_TRUE(texts.melvoraEdition);
    EXPECT_EQ(texts.text(100006), "Press Esc to quit");
    // A number without an entry gives an empty text, not an error.
    EXPECT_EQ(texts.text(100007), "");
    // A root that has no language file falls back to German.
    EXPECT_TRUE(ReadPlayerTexts(t.file("nowhere")).german());
}

// Two pictures held 2 s and 3 s, each entered through a 1 s transition.
struct TimeCase {
    bool endless;
    qint64 ms;
    PlayerSequence::View expected;
};

// Holds no state, so each parameter set runs against a sequence built afresh in the test body and
// one time point cannot influence the next.
class SequenceTimes : public ::testing::TestWithParam<TimeCase> {};

TEST_P(SequenceTimes, ShowsThePictureAndProgressOfTheMoment)
{
    const TimeCase c = GetParam();
    PlayerSequence seq({2000, 3000}, c.endless, false);
    const PlayerSequence::View v = seq.advanceTo(c.ms);
    EXPECT_EQ(v.from, c.expected.from) << c.ms;
    EXPECT_EQ(v.to, c.expected.to) << c.ms;
    EXPECT_EQ(v.progress, c.expected.progress) << c.ms;
    EXPECT_EQ(v.finished, c.expected.finished) << c.ms;
}

// One pass lasts 7000 ms: picture 0 fades in until 1000 and holds until 3000, picture 1 fades in
// until 4000 and holds until 7000. So 3250 is 250 ms into the second transition, 25 percent. At
// 7000 a single pass stays on the last picture and is finished, while endless play fades from
// picture 1 back to 0. Only the very first entry has -1 as its origin. The last case lies 100 ms
// into the eighth pass, giving 10 percent.
INSTANTIATE_TEST_SUITE_P(
    Player, SequenceTimes,
    ::testing::Values(TimeCase{false, 0, {-1, 0, 0, false}}, TimeCase{false, 500, {-1, 0, 50, false}},
                      TimeCase{false, 1000, {-1, 0, 100, false}}, TimeCase{false, 2999, {-1, 0, 100, false}},
                      TimeCase{false, 3000, {0, 1, 0, false}}, TimeCase{false, 3250, {0, 1, 25, false}},
                      TimeCase{false, 6999, {0, 1, 100, false}}, TimeCase{false, 7000, {0, 1, 100, true}},
                      TimeCase{true, 7000, {1, 0, 0, false}}, TimeCase{true, 7000 + 3500, {0, 1, 50, false}},
                      TimeCase{true, 7 * 7000 + 100, {1, 0, 10, false}}));

// Manual advance keeps the show going by itself; the arrow keys step at any
// time, and each step gives the picture its full time again.
TEST(PlayerSequenceTest, ManualShowAdvancesAndTheArrowKeysStep)
{
    // Each picture takes 2000 ms, 1000 for the transition and 1000 held. The times passed to the
    // calls below must be read as one running clock, since every step restarts the count at the
    // moment of the key.
    PlayerSequence seq({1000, 1000, 1000}, false, true);
    EXPECT_EQ(seq.advanceTo(1999), (PlayerSequence::View{-1, 0, 100, false}));
    EXPECT_EQ(seq.advanceTo(2000), (PlayerSequence::View{0, 1, 0, false}));   // by itself
    EXPECT_TRUE(seq.next(2500));
    // The step at 2500 begins a new transition at once, so 400 ms later it stands at 40 percent.
    // Picture 2 would therefore last until 4500.
    EXPECT_EQ(seq.advanceTo(2900), (PlayerSequence::View{1, 2, 40, false}));
    EXPECT_EQ(seq.advanceTo(4499).to, 2);   // its full time counts from the key
    EXPECT_TRUE(seq.previous(4499));
    // Stepping back runs a normal transition too, here from 2 to 1. Counted from 4499, the 2000 ms
    // end at 6499, where the show moves forward again by itself.
    EXPECT_EQ(seq.advanceTo(6498), (PlayerSequence::View{2, 1, 100, false}));
    EXPECT_EQ(seq.advanceTo(6499), (PlayerSequence::View{1, 2, 0, false}));
    EXPECT_TRUE(seq.previous(7000));
    EXPECT_TRUE(seq.previous(7100));
    EXPECT_EQ(seq.view().to, 0);
    // Picture 0 was entered at 7100 and would have given way at 9100. Pressing the key at 8500
    // renews only the 1000 ms of holding, without another transition, so the change comes at 9500.
    EXPECT_TRUE(seq.previous(8500));   // at the first picture without endless play: its time starts again
    EXPECT_EQ(seq.advanceTo(9499).to, 0);
    EXPECT_EQ(seq.advanceTo(9500).to, 1);
    EXPECT_TRUE(seq.next(9600));
    // The first of these two steps reaches the last picture. The second has nowhere to go without
    // endless play, so it ends the show and still returns true.
    EXPECT_TRUE(seq.next(9700));
    EXPECT_TRUE(seq.view().finished);
}

// Without manual advance the arrow keys step only out of a pause, which
// they end.
TEST(PlayerSequenceTest, ArrowKeysStepFromAPauseOnly)
{
    PlayerSequence seq({1000, 1000, 1000}, false, false);
    seq.advanceTo(500);
    // A refused step returns false and leaves the view as it was.
    EXPECT_FALSE(seq.next(500));
    EXPECT_EQ(seq.view().to, 0);
    seq.setPaused(true, 600);
    // The step is taken at 5000, so the new transition starts there and not at the pause time of
    // 600. At 5500 it is half done.
    EXPECT_TRUE(seq.next(5000));
    EXPECT_FALSE(seq.paused());
    EXPECT_EQ(seq.advanceTo(5500), (PlayerSequence::View{0, 1, 50, false}));
}

TEST(PlayerSequenceTest, PausedTimeDoesNotCount)
{
    PlayerSequence seq({2000, 2000}, false, false);
    seq.advanceTo(500);
    seq.setPaused(true, 500);
    // However late the clock is, the progress stays at the 500 ms reached when the pause began.
    EXPECT_EQ(seq.advanceTo(100000).progress, 50);
    seq.setPaused(false, 100000);
    // Counting resumes from the 500 ms already played: 250 more make 75 percent. Another 2250
    // bring the total to 3000, which is 1000 of transition plus 2000 held, so picture 1 begins.
    EXPECT_EQ(seq.advanceTo(100250).progress, 75);
    EXPECT_EQ(seq.advanceTo(100000 + 2500).to, 1);
    // The length of a pass is two pictures of 2000 ms plus a 1000 ms transition each. The long
    // pause does not add to it.
    EXPECT_EQ(seq.passMs(), 6000);
}

TEST(PlayerCommandTest, ParsesTheParameter)
{
    struct Case {
        QStringList args;
        PlayerCommand::Mode mode;
        int index;
        QString root;
    };
    const QString here = QDir("/tmp").absolutePath();
    // A missing, zero or non-numeric parameter leads to the menu, and a positive number selects
    // one show. The screensaver switch is accepted with a slash or a dash and in either case. A
    // folder after --root replaces the default, and the number behind it is still read.
    const Case cases[] = {
        {{"0"}, PlayerCommand::Mode::Menu, 0, here},
        {{}, PlayerCommand::Mode::Menu, 0, here},
        {{"3"}, PlayerCommand::Mode::One, 3, here},
        {{"x"}, PlayerCommand::Mode::Menu, 0, here},
        {{"/s"}, PlayerCommand::Mode::Screensaver, 0, here},
        {{"-S"}, PlayerCommand::Mode::Screensaver, 0, here},
        {{"--root", "/var", "2"}, PlayerCommand::Mode::One, 2, "/var"},
    };
    for (const Case &c : cases) {
        const PlayerCommand cmd = ParsePlayerCommand(c.args, "/tmp");
        EXPECT_EQ(cmd.mode, c.mode) << c.args.join(' ').toStdString();
        EXPECT_EQ(cmd.index, c.index) << c.args.join(' ').toStdString();
        EXPECT_EQ(cmd.slideshowRoot, c.root);
    }
}

// Started by the desktop's screensaver: under the screensaver's name the
// slideshows come from the screensaver folder; the window to draw into is
// the one given with -window-id, else XSCREENSAVER_WINDOW, else with -root
// the screen's own.
TEST(PlayerCommandTest, ScreensaverStartsFindTheirFolderAndWindow)
{
    struct Case {
        QStringList args;
        const char *program;
        const char *env;
        PlayerCommand::Mode mode;
        unsigned long window;
        bool rootWindow;
        QString root;
    };
    const QString here = QDir("/tmp").absolutePath();
    const QString docs = "/home/u/Dokumente";
    using M = PlayerCommand::Mode;
    // The word for screensaver in the program name selects the folder: the German one gives
    // Diashow_Screensaver, the English one Slideshow_Screensaver, and an .exe ending does no harm.
    // A window number may be hexadecimal or decimal, and junk counts as 0. A known window turns
    // rootWindow off even when -root is given. With no folder behind it, --root acts like -root;
    // with one, that folder wins over the one chosen by name. A number as parameter plays that
    // show and ignores the variable, and a name with something added is no longer recognised.
    const Case cases[] = {
        {{"-root"}, "Lumetra Bildschirmschoner", "0x1a00007", M::Screensaver, 0x1a00007, false,
         docs + "/Diashow_Screensaver"},
        {{"-root"}, "Melvoran Screensaver", "", M::Screensaver, 0, true, docs + "/Slideshow_Screensaver"},
        {{}, "Lumetrix Screensaver", "", M::Screensaver, 0, false, docs + "/Slideshow_Screensaver"},
        {{}, "Melvora Bildschirmschoner.exe", "", M::Screensaver, 0, false, docs + "/Diashow_Screensaver"},
        {{"-window-id", "4711"}, "Diashow-Player", "0x10", M::Screensaver, 4711, false, here},
        {{"/s"}, "Diashow-Player", "junk", M::Screensaver, 0, false, here},
        {{"2"}, "Diashow-Player", "0x10", M::One, 0, false, here},
        {{"--root", "/var"}, "Lumetra Bildschirmschoner", "", M::Screensaver, 0, false, "/var"},
        // The screensaver passes "-root" on as "--root".
        {{"--root"}, "Lumetra Bildschirmschoner", "0x20", M::Screensaver, 0x20, false, docs + "/Diashow_Screensaver"},
        {{"--root"}, "Melvoran Screensaver", "", M::Screensaver, 0, true, docs + "/Slideshow_Screensaver"},
        {{"--root", "--window-id", "0x30"}, "Diashow-Player", "", M::Screensaver, 0x30, false, here},
        {{}, "Lumetra Bildschirmschoner 2", "", M::Menu, 0, false, here},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.program + (" " + c.args.join(' ')).toStdString());
        // Program name, documents folder and the variable's value are passed in, so no case has to
        // change the environment of the test process.
        const PlayerCommand cmd = ParsePlayerCommand(c.args, "/tmp", {c.program, docs, c.env});
        EXPECT_EQ(cmd.mode, c.mode);
        EXPECT_EQ(cmd.window, c.window);
        EXPECT_EQ(cmd.rootWindow, c.rootWindow);
        EXPECT_EQ(cmd.slideshowRoot, c.root);
    }
}

TEST(PlayerCommandTest, IndexCountsTheSelectionListFromOne)
{
    testsupport::TempFolder t;
    makeShow(t.path(), "Diashow_0001", "Eins", {{64, 48}}, 1, {});
    makeShow(t.path(), "Diashow_0002", "Zwei", {{64, 48}}, 1, {});
    // This folder holds a complete show as well, but the selection list must leave it out, so
    // three folders give two entries.
    makeShow(t.path(), "CDROM-Diashow", "Paket", {{64, 48}}, 1, {});
    const QStringList folders = PlayerSlideshowFolders(t.path());
    ASSERT_EQ(folders.size(), 2);
    QStringList names;
    for (const QString &f : folders)
        names << QDir(f).dirName();
    // Sorting limits the check to which folders are listed; their order in the list is not tested
    // here.
    names.sort();
    EXPECT_EQ(names, (QStringList{"Diashow_0001", "Diashow_0002"}));
}
