/*
 * Tests how programs are started and waited for, how documents and addresses are handed to the
 * desktop, and how launcher files are written. Small shell scripts in a temporary folder play the
 * outside programs and leave files behind that show how they were called. Messages to the user go
 * to a ScriptedDialogs object, whose texts the tests compare. Some tests change state shared by
 * the whole process, namely the closing flag, the URL handlers and PATH, and put it back before
 * they end.
 */
#include "util/QVT_Programs.h"
#include "util/QVT_System.h"
#include "util/ScriptedDialogs.h"

#include "TestSupport.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <csignal>

using testsupport::TempFolder;

namespace {

// A shell script in the test folder, made executable.
QString script(const TempFolder &dir, const QString &name, const QByteArray &body)
{
    const QString path = dir.file(name);
    testsupport::writeFile(path, "#!/bin/sh\n" + body);
    // The kernel starts a script by its #! line only if the file has execute permission.
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
    return path;
}

// Collects the addresses that QDesktopServices would otherwise pass to real programs. The handler
// is called by its name as a string, so "open" must be a slot known to the meta-object system.
// That is why the class needs Q_OBJECT and the file includes its own moc output at the end.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

} // namespace

TEST(Programs, RunAndWaitWaitsKeepsEventsFlowingAndPassesParameters)
{
    TempFolder dir;
    // The script records its working folder and each argument in brackets, so the argument borders
    // can be seen. It then sleeps before it writes done.txt, so a call that did not wait would
    // find that file missing.
    const QString prog = script(dir, "prog.sh",
                                "pwd > args.txt\nfor a in \"$@\"; do echo \"[$a]\" >> args.txt; done\n"
                                "sleep 0.4\necho done > done.txt\n");
    bool timerFired = false;
    // Fires after 50 ms, well within the 0.4 s of the script, but only if the wait keeps running
    // the event loop.
    QTimer::singleShot(50, [&] { timerFired = true; });
    ScriptedDialogs dialogs;
    // Double quotes hold "eins zwei" together as one argument. The semicolon has no special
    // meaning and arrives as an argument like the others.
    EXPECT_TRUE(RunAndWait(dir.path(), prog, "\"eins zwei\" drei ; touch pwned", dialogs));
    EXPECT_EQ(dir.read("done.txt"), "done\n");            // returned only after the end
    EXPECT_TRUE(timerFired);                               // events were processed meanwhile
    EXPECT_EQ(dir.read("args.txt"),
              dir.path().toUtf8() + "\n[eins zwei]\n[drei]\n[;]\n[touch]\n[pwned]\n");
    EXPECT_FALSE(QFileInfo::exists(dir.file("pwned")));   // no shell ran the text
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST(Programs, RunAndWaitReturnsWhenTheApplicationCloses)
{
    TempFolder dir;
    // exec replaces the shell with sleep under the same process number, so pid.txt names the
    // program that goes on running.
    const QString prog = script(dir, "long.sh", "echo $$ > pid.txt\nexec sleep 60\n");
    // Runs from inside the wait, since RunAndWait keeps processing events.
    QTimer::singleShot(300, [] { SetApplicationClosing(true); });
    ScriptedDialogs dialogs;
    EXPECT_TRUE(RunAndWait(dir.path(), prog, QString(), dialogs));
    // The flag outlives this test, and a later RunAndWait would end its wait early if it stayed
    // set.
    SetApplicationClosing(false);
    const int pid = dir.read("pid.txt").trimmed().toInt();
    // Must hold before the kill calls: a number of 0 or below would address a whole group of
    // processes, with 0 the test's own.
    ASSERT_GT(pid, 0);
    // Signal 0 delivers nothing and only tells whether the process exists.
    EXPECT_EQ(::kill(pid, 0), 0);   // still running: the wait ended, not the program
    ::kill(pid, SIGTERM);
}

TEST(Programs, RunAndWaitReportsAStartFailure)
{
    TempFolder dir;
    ScriptedDialogs dialogs;
    const QString missing = dir.file("Ripper");
    EXPECT_FALSE(RunAndWait(dir.path(), missing, "x", dialogs));
    EXPECT_EQ(dialogs.texts(), QStringList{"Error starting " + missing});
    // This file exists but was not made executable, so it covers a start that fails for a
    // different reason than a missing file.
    ASSERT_TRUE(dir.write("notes.txt", "not a program"));
    EXPECT_FALSE(RunAndWait(dir.path(), dir.file("notes.txt"), "", dialogs));
    EXPECT_EQ(dialogs.lastText(), "Error starting " + dir.file("notes.txt"));
}

TEST(Programs, OpenDocumentAndBrowserHandOverAddresses)
{
    UrlCatcher catcher;
    // While these handlers are set, addresses of the three schemes go to the catcher and no viewer
    // or browser opens.
    for (const char *scheme : {"file", "http", "https"})
        QDesktopServices::setUrlHandler(scheme, &catcher, "open");
    EXPECT_TRUE(OpenDocument("/tmp/Album mit Ü.pdf"));
    EXPECT_TRUE(OpenDocument("https://example.org/galerie/index.html"));
    EXPECT_TRUE(OpenInBrowser("www.example.org"));
    EXPECT_FALSE(OpenDocument(""));
    // The handlers are kept for the whole process while the catcher is local to this test, so they
    // must go before it is destroyed.
    for (const char *scheme : {"file", "http", "https"})
        QDesktopServices::unsetUrlHandler(scheme);
    // Four calls were made, but the empty name is refused and never reaches a handler.
    ASSERT_EQ(catcher.urls.size(), 3);
    EXPECT_EQ(catcher.urls[0], QUrl::fromLocalFile("/tmp/Album mit Ü.pdf"));
    EXPECT_EQ(catcher.urls[1], QUrl("https://example.org/galerie/index.html"));
    EXPECT_EQ(catcher.urls[2], QUrl("http://www.example.org"));
}

TEST(Programs, CreateShellLinkWritesALauncherThatStartsTheTarget)
{
    TempFolder dir;
    // A folder name with the characters the launcher format treats specially.
    const QString folder = dir.file("Pro $HOME `x` \"q\" \\ b");
    // The script writes its working folder into a file beside itself, start.sh.ran, which shows
    // both that it ran and where.
    const QString prog = script(dir, QFileInfo(folder).fileName() + "/start.sh", "pwd > \"$0.ran\"\n");
    const QString link = dir.file("Lumetra.lnk");
    ASSERT_TRUE(CreateShellLink(prog, link, "Diashows erstellen"));
    const QString file = dir.file("Lumetra.desktop");
    // The .lnk ending is replaced by .desktop, so callers need this function to learn the real
    // file name.
    EXPECT_EQ(ShellLinkFileName(link), file);
    EXPECT_TRUE(QFileInfo(file).isExecutable());
    const QString text = QString::fromUtf8(testsupport::readFile(file));
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\nType=Application\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nName=Lumetra\n"));
    EXPECT_TRUE(text.contains("\nComment=Diashows erstellen\n"));

    QByteArray out;
    if (testsupport::haveProgram("desktop-file-validate")) {
        EXPECT_EQ(testsupport::runProgram("desktop-file-validate", {file}, &out), 0) << out.constData();
    }
    // All checks on the launcher's text have run by now, so skipping here loses only the real
    // launch.
    if (!testsupport::haveProgram("gio"))
        GTEST_SKIP() << "gio is not installed";
    ASSERT_EQ(testsupport::runProgram("gio", {"launch", file}, &out), 0) << out.constData();
    // The shell creates the file before pwd writes into it: wait for the line.
    const QByteArray expected = folder.toUtf8() + "\n";
    // Waits up to 600 x 50 ms = 30 s, because gio may return before the script has finished.
    for (int i = 0; i < 600 && testsupport::readFile(prog + ".ran") != expected; ++i)
        QThread::msleep(50);
    // The launcher must start the program in the program's own folder, with $, backquotes, quotes
    // and the backslash in its name taken literally.
    EXPECT_EQ(testsupport::readFile(prog + ".ran"), expected);
}

TEST(Programs, CreateShellLinkForDocumentsAndBadInput)
{
    TempFolder dir;
    ASSERT_TRUE(dir.write("Album.pdf", "%PDF"));
    // The target is no program, so the launcher becomes a link to its file address. A link name
    // without an ending gets .desktop added.
    ASSERT_TRUE(CreateShellLink(dir.file("Album.pdf"), dir.file("Album"), ""));
    const QString text = QString::fromUtf8(dir.read("Album.desktop"));
    EXPECT_TRUE(text.contains("\nType=Link\nURL=" + QUrl::fromLocalFile(dir.file("Album.pdf")).toString() + "\n"));
    // An empty description leaves the whole Comment line out.
    EXPECT_FALSE(text.contains("Comment="));
    // The launcher format has one entry per line, so a line break in the target would begin an
    // Exec entry of its own. Such a target is refused.
    EXPECT_FALSE(CreateShellLink(dir.file("a\nExec=rm -rf"), dir.file("x.lnk"), ""));
    EXPECT_FALSE(CreateShellLink(dir.file("Album.pdf"), dir.file("missing/x.lnk"), ""));
    // "%" starts a field code in launchers and must be doubled.
    const QString prog = script(dir, "50% Rabatt/run.sh", "true\n");
    ASSERT_TRUE(CreateShellLink(prog, dir.file("Rabatt.desktop"), ""));
    EXPECT_TRUE(QString::fromUtf8(dir.read("Rabatt.desktop")).contains("/50%% Rabatt/run.sh\"\n"));
}

TEST(Programs, SystemQuestions)
{
    EXPECT_TRUE(IsVistaOrLater());
    EXPECT_FALSE(IsCompositionEnabled());
    // An unlikely family and size to start from, so that a font left untouched shows up in the
    // size check.
    QFont font("Nonexistent Test Font", 31);
    UseIconTitleFont(font);
    EXPECT_FALSE(font.family().isEmpty());
    EXPECT_NE(font.pointSize(), 31);
}

#include "ProgramsTest.moc"

// Opening a folder or page tells the user when the desktop has no program
// for it: when there is no opener at all, and when the opener runs but
// finds nothing (it says so only on stderr and by its exit code).
TEST(OpenOrSay, TellsWhenNoProgramOpensTheTarget)
{
    // This folder has three roles: it holds the fake xdg-open, it is the only entry in PATH, and
    // it is the target to be opened.
    testsupport::TempFolder bin;
    const QByteArray oldPath = qgetenv("PATH");
    // Writes a fake opener that appends its first argument to opened.txt and ends with the given
    // exit code. Each call replaces the script of the case before.
    auto opener = [&](int exitCode) {
        const QString script = bin.file("xdg-open");
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QStringLiteral("#!/bin/sh\necho \"$1\" >> \"%1\"\nexit %2\n").arg(bin.file("opened.txt")).arg(exitCode).toUtf8());
        // The script must be closed before it is used: closing flushes it, and Linux refuses to
        // run a file that is still open for writing.
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    // With only this folder in PATH the real opener cannot be found. The script still works, as it
    // names /bin/sh in full and echo is built into the shell.
    qputenv("PATH", QFile::encodeName(bin.path()));
    const struct {
        int exitCode;   // of the desktop's opener
        bool browser;
        bool said;
    } cases[] = {{3, false, true}, {4, true, true}, {0, false, false}, {0, true, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.exitCode);
        opener(c.exitCode);
        ScriptedDialogs dialogs;
        OpenOrSay(bin.path(), c.browser, dialogs, "GERMAN");
        // The opener's answer comes within its watch of a few seconds.
        (void)QTest::qWaitFor([&] { return !dialogs.texts().isEmpty(); }, c.said ? 10000 : 1500);
        // A silent case cannot be recognised early, so its wait runs the full 1.5 s before the
        // texts are found empty. The other cases go on as soon as the message appears.
        if (c.said) {
            EXPECT_EQ(dialogs.texts(), QStringList{NoOpenerText("GERMAN", bin.path())});
        } else {
            EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
        }
    }
    // Shows that the fake opener was really run, and that the messages did not come from a failed
    // start.
    EXPECT_TRUE(QFileInfo(bin.file("opened.txt")).size() > 0);
    // No opener at all: said at once.
    QFile::remove(bin.file("xdg-open"));
    ScriptedDialogs none;
    OpenOrSay(bin.path(), false, none, "ENGLISH");
    // There is no wait before this check, so the message must have been given within the call
    // itself.
    EXPECT_EQ(none.texts(), QStringList{NoOpenerText("ENGLISH", bin.path())});
    // Later tests look up their programs through PATH as well.
    qputenv("PATH", oldPath);
    EXPECT_EQ(NoOpenerText("ENGLISH", "/x"), "No program was found to open this:\n/x");
}
