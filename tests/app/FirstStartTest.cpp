/*
 * Checks what start-up leaves on disk for a user who has never run the program, and what a later
 * start may and may not touch. The tests that start up in-process build a FreshAccount, hand
 * ScriptedDialogs to the AppContext and only then call start, so that messages shown during
 * start-up are recorded. The expectations then read the resulting files directly. Further tests
 * cover the desktop launcher, the command that starts the player, and the real program run as a
 * separate process.
 */
#include "app/InstallTemplates.h"
#include "app/PlayerInterface.h"
#include "util/IniFile.h"
#include "util/ScriptedDialogs.h"
#include "util/TextFile.h"

#include "AppFixture.h"

#include <QFileInfo>
#include <QProcess>

namespace {

struct Case {
    const char *program;
    const char *locale;
    const char *root;
    const char *example;
    const char *title;
    const char *player;
    // Kept apart from player because the two can differ: with Melvora and fr_FR the installed file
    // is Melvoran-Player while Autorun.inf names Slideshow-Player.
    const char *autorunOpen;
};

class FirstStart : public ::testing::TestWithParam<Case> {};

} // namespace

TEST_P(FirstStart, CreatesTheUsersFoldersAndLeavesTheirWorkAlone)
{
    const Case c = GetParam();
    FreshAccount account;
    const QString docs = account.home.file("Documents/");
    const QString root = docs + c.root + "/";
    {
        // The inner scope ends the first context before the files are changed, so the second start
        // begins with a new one and can learn of the user's work only from disk.
        AppContext ctx;
        ScriptedDialogs dialogs;
        ctx.dialogs = &dialogs;
        account.start(ctx, c.program, c.locale);
        EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join("\n").toStdString();
        EXPECT_EQ(ctx.folders.slideshowRoot, root);
        for (const QString &folder : {root, root + "del", ctx.folders.encoderFolder, ctx.folders.videoFolder,
                                      ctx.folders.workFolder + "thumbs", ctx.folders.workFolder + "gallery"})
            EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
        EXPECT_TRUE(QFileInfo::exists(root + "del/Liesmich.txt"));
        EXPECT_TRUE(QFileInfo::exists(ctx.folders.workFolder + "FirstStart.ini"));
        const QString example = root + c.example + "/";
        EXPECT_EQ(IniFile(example + "Diashow.ini").ReadString("DIASHOW", "Titel"), QString::fromUtf8(c.title));
        EXPECT_EQ(TextFile::readLines(example + "Pictures.ini").size(), 9);
        EXPECT_TRUE(QFileInfo::exists(example + "Herbstmelodie.mp3"));
        EXPECT_TRUE(QFileInfo(root + c.player).isExecutable());
        EXPECT_EQ(IniFile(root + "Autorun.inf").ReadString("autorun", "open"), c.autorunOpen);
        EXPECT_TRUE(QFileInfo::exists(root + "Settings.ini"));
        EXPECT_TRUE(QFileInfo::exists(account.home.file(QString("Desktop/") + c.player + ".desktop")));
        // The player's language file and the settings files.
        const IniFile playerLang(root + "Language.ini");
        EXPECT_EQ(playerLang.ReadString("PLAYER", "Language"), ctx.languageWord);
        EXPECT_FALSE(playerLang.ReadString("PLAYER", "100005").isEmpty());
        EXPECT_EQ(playerLang.ReadString("PLAYER", "FIsMeVo"), ctx.melvoraEdition ? "TRUE" : "FALSE");
        for (const char *name : {"LanguageIsSet.ini", "Language.ini", "ver.ini"})
            EXPECT_TRUE(QFileInfo::exists(ctx.folders.settingsFolder + name)) << name;
    }

    // The user changes the example and the player settings; a stale player
    // and autorun file are refreshed on the next start.
    const QString example = root + c.example + "/";
    IniFile d(example + "Diashow.ini");
    d.WriteString("DIASHOW", "Titel", "Meine Änderung");
    ASSERT_TRUE(d.UpdateFile());
    testsupport::writeFile(root + "Settings.ini", "[SETTINGS]\r\nFullscreen=FALSE\r\n");
    testsupport::writeFile(root + c.player, "old");
    testsupport::writeFile(root + "Autorun.inf", "old");
    // A picture taken out of the example stays out, because an example folder that is already
    // there is not filled up again.
    QFile::remove(example + "Waldweg.jpg");
    {
        AppContext ctx;
        ScriptedDialogs dialogs;
        ctx.dialogs = &dialogs;
        account.start(ctx, c.program, c.locale);
    }
    EXPECT_EQ(IniFile(example + "Diashow.ini").ReadString("DIASHOW", "Titel"), QString::fromUtf8("Meine Änderung"));
    EXPECT_FALSE(QFileInfo::exists(example + "Waldweg.jpg"));
    EXPECT_EQ(testsupport::readFile(root + "Settings.ini"), "[SETTINGS]\r\nFullscreen=FALSE\r\n");
    EXPECT_NE(testsupport::readFile(root + c.player), "old");
    EXPECT_NE(testsupport::readFile(root + "Autorun.inf"), "old");
}

// The lambda names each instance from program and locale, for example Lumetra_de_DE. Test names
// must be unique within the suite and hold only letters, digits and underscores, so a new row
// needs a pair not used yet.
INSTANTIATE_TEST_SUITE_P(
    EditionsAndLanguages, FirstStart,
    ::testing::Values(
        Case{"Lumetra", "de_DE", "Eigene Diashows", "Diashow_0001", "Beispiel Diashow: Wasser, Wald und Himmel",
             "Diashow-Player", "Diashow-Player"},
        Case{"Lumetra", "en_US", "Slideshows", "Slideshow_0001", "Example Slideshow", "Slideshow-Player",
             "Slideshow-Player"},
        Case{"Melvora", "fr_FR", "Slideshows", "Slideshow_0001", "Example Melvoran", "Melvoran-Player",
             "Slideshow-Player"},
        Case{"Melvora", "de_CH", "Eigene Diashows", "Diashow_0001", "Beispiel Diashow: Wasser, Wald und Himmel",
             "Melvora-Player", "Diashow-Player"}),
    [](const auto &info) { return std::string(info.param.program) + "_" + std::string(info.param.locale); });

TEST(FirstStartFailures, AMissingTranslationTableIsReportedAndStartUpGoesOn)
{
    FreshAccount account;
    // Only the copy in the account's program folder loses the table; the source data stays whole
    // for other tests.
    QFile::remove(account.program.file("Language.ini"));
    AppContext ctx;
    ScriptedDialogs dialogs;
    ctx.dialogs = &dialogs;
    account.start(ctx, "Lumetra", "en_GB");
    // Asserted rather than expected, since first() must not be called on an empty list.
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_EQ(dialogs.texts().first(), ctx.folders.settingsFolder + "Language.ini not found!");
    EXPECT_EQ(ctx.languageWord, "ENGLISH");
    // Without the table a text number yields an empty string, yet the language word still follows
    // from the locale: en_GB gives ENGLISH.
    EXPECT_EQ(ctx.Translate(7001), "");
    EXPECT_TRUE(QFileInfo(ctx.folders.slideshowRoot + "Slideshow_0001").isDir());
}

TEST(PlayerShortcut, OneOfAnyEditionOrLanguageIsEnough)
{
    FreshAccount account;
    AppContext ctx;
    ScriptedDialogs dialogs;
    ctx.dialogs = &dialogs;
    account.start(ctx, "Lumetra", "de_DE");
    const QString desktop = account.home.file("Desktop/");
    QFile::remove(desktop + "Diashow-Player.desktop");
    testsupport::writeFile(desktop + "Melvoran-Player.desktop", "x");
    // Reports success without writing anything: the Melvoran launcher on the desktop already
    // counts, although these arguments would name a new one Diashow-Player.
    EXPECT_TRUE(CreatePlayerShortcut(ctx.folders, "GERMAN", false, desktop));
    EXPECT_FALSE(QFileInfo::exists(desktop + "Diashow-Player.desktop"));

    QFile::remove(desktop + "Melvoran-Player.desktop");
    EXPECT_TRUE(CreatePlayerShortcut(ctx.folders, "GERMAN", false, desktop));
    const QString launcher = QString::fromUtf8(testsupport::readFile(desktop + "Diashow-Player.desktop"));
    EXPECT_TRUE(launcher.contains("Exec=")) << launcher.toStdString();
    EXPECT_TRUE(launcher.contains("Diashow-Player")) << launcher.toStdString();
    EXPECT_TRUE(launcher.contains("Path=" + QDir(ctx.folders.slideshowRoot).absolutePath())) << launcher.toStdString();
}

TEST(PlayerStart, FromTheSlideshowRootWithOneDecimalParameter)
{
    FolderSet f;
    f.slideshowRoot = "/h/Documents/Eigene Diashows/";
    const PlayerStart s = PlayerStartFor(f, "GERMAN", true, 12);
    EXPECT_EQ(s.program, "/h/Documents/Eigene Diashows/Melvora-Player");
    EXPECT_EQ(s.arguments, QStringList{"12"});
    EXPECT_EQ(s.workingFolder, f.slideshowRoot);
    // The callback flattens its three arguments into one list, so a single comparison covers
    // program, parameter and working folder. ITALIAN gets the name Slideshow-Player, and position
    // 0 is passed on as "0" rather than left out.
    QStringList seen;
    EXPECT_TRUE(RunPlayer(PlayerStartFor(f, "ITALIAN", false, 0), [&](const QString &p, const QStringList &a, const QString &w) {
        seen << p << a << w;
        return true;
    }));
    EXPECT_EQ(seen, (QStringList{f.slideshowRoot + "Slideshow-Player", "0", f.slideshowRoot}));
}

TEST(PlayerStart, RunningThePlayerRefreshesTheTemplatesFirst)
{
    FreshAccount account;
    AppContext ctx;
    ScriptedDialogs dialogs;
    ctx.dialogs = &dialogs;
    account.start(ctx, "Lumetra", "en_US");
    // Start-up is already over here, so only RunSlideshowPlayer can bring the example folder back.
    QDir(ctx.folders.slideshowRoot + "Slideshow_0001").removeRecursively();
    QStringList seen;
    // Takes the place of the real process start. Its result tells whether the player file was
    // executable at the moment of the call, so the file must be in place by then.
    ctx.runProgram = [&](const QString &p, const QStringList &a, const QString &w) {
        seen << p << a << w;
        return QFileInfo(p).isExecutable();
    };
    EXPECT_TRUE(ctx.RunSlideshowPlayer(3));
    EXPECT_EQ(seen, (QStringList{ctx.folders.slideshowRoot + "Slideshow-Player", "3", ctx.folders.slideshowRoot}));
    EXPECT_TRUE(QFileInfo(ctx.folders.slideshowRoot + "Slideshow_0001/Diashow.ini").exists());
}

// The program started as a user starts it writes no debugging lines of its
// libraries (Qt's FFmpeg plugin lists its codecs at start otherwise).
TEST(ProgramStart, WritesNoLibraryDebuggingLines)
{
    FreshAccount account;
    QProcess program;
    // Read after the account is built, because FreshAccount sets HOME and the XDG variables in
    // this process and the child has to inherit them.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A rule set by the test runner could silence the very lines this test looks for.
    env.remove("QT_LOGGING_RULES");
    program.setProcessEnvironment(env);
    program.start(testsupport::binDir() + "/Melvora", {});
    ASSERT_TRUE(program.waitForStarted(10000));
    // Long enough for the main window and its media objects to come up.
    program.waitForFinished(6000);
    // The wait above times out when the program keeps running as it should, so it is ended here;
    // the second wait lets it finish before its output is read.
    program.kill();
    program.waitForFinished(10000);
    const QByteArray err = program.readAllStandardError();
    EXPECT_FALSE(err.contains(">>>>")) << err.constData();
}
