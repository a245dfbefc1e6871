/*
 * Runs the Saverlift program as a separate process on job folders built for each test, then checks
 * its exit code, its error output and the files it leaves. A job is three text files: settings,
 * sources and targets, where a line in the source list belongs to the same line in the target
 * list. Exit code 0 means everything was copied, 1 that some pairs failed while the others went
 * through, and 2 that the job was rejected as a whole. The job files are removed in the first two
 * cases and kept in the last.
 */
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testsupport::readFile;
using testsupport::writeFile;

// Job files use CRLF line ends and one byte per character. An empty list gives an empty file.
QByteArray lines(const QStringList &list)
{
    QByteArray out;
    for (const QString &line : list)
        out += line.toLatin1() + "\r\n";
    return out;
}

// A job folder, two program folders Saverlift is configured for, a
// screensaver folder and a folder of sources.
struct Job {
    testsupport::TempFolder dir;
    QString jobs, progA, progB, saver, src, conf;
    QByteArray err;

    Job()
    {
        // The trailing slash lets file names be appended directly to this path, and it is also the
        // form passed to the program.
        jobs = dir.file("tmp/melvora-1000/");
        progA = dir.file("xscreensaver");
        progB = dir.file("localbin");
        saver = dir.file("Dokumente/Diashow_Screensaver");
        src = dir.file("Diashow");
        for (const QString &d : {jobs, progA, progB, saver + "/Diashow_0001", src + "/Diashow_0001"})
            QDir().mkpath(d);
        conf = dir.file("saverlift.conf");
        // The comment and the blank line are there so that reading the configuration has to skip
        // both and still find two folders.
        writeFile(conf, ("# program folders\n" + progA + "\n\n" + progB + "\n").toUtf8());
        writeFile(src + "/Diashow-Player", "player");
        writeFile(src + "/Settings.ini", "[SETTINGS]\r\n");
        writeFile(src + "/Diashow_0001/Bild1.jpg", "jpeg1");
    }

    // Unequal list lengths are written as they are, which the damaged jobs rely on. Empty settings
    // stand for the usual three lines, so a truly empty settings file cannot be made this way.
    void write(const QStringList &sources, const QStringList &targets, const QStringList &settings = {})
    {
        const QStringList s = settings.isEmpty() ? QStringList{saver + "/", src + "/", "GERMAN"} : settings;
        writeFile(jobs + "SCRSettings.txt", lines(s));
        writeFile(jobs + "SCRList.txt", lines(sources));
        writeFile(jobs + "SCRList2.txt", lines(targets));
    }

    // Returns the exit code, or -1 if the program did not start, crashed or ran longer than a
    // minute, so a hang cannot pass for a refusal. The error output is kept in err for the checks
    // that follow.
    int run(const QStringList &args, const QString &pkexecUid = {})
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!pkexecUid.isEmpty())
            env.insert("PKEXEC_UID", pkexecUid);
        env.insert("MELVORA_SAVERLIFT_CONF", conf);
        p.setProcessEnvironment(env);
        p.start(testsupport::binDir() + "/Saverlift", args);
        if (!p.waitForFinished(60000))
            return -1;
        err = p.readAllStandardError();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    int run() { return run({jobs}); }

    bool jobFilesLeft() const
    {
        // One remaining file is enough for true, so a test expecting false demands that all three
        // are gone.
        return QFile::exists(jobs + "SCRList.txt") || QFile::exists(jobs + "SCRList2.txt")
               || QFile::exists(jobs + "SCRSettings.txt");
    }
};

TEST(Saverlift, CopiesEveryPairOverwritingAndRemovesTheJobFiles)
{
    Job j;
    // An older file waits in the first program folder and none in the second, so both overwriting
    // and creating are covered.
    writeFile(j.progA + "/Lumetra Bildschirmschoner", "old program");
    // The same source twice, into both program folders, and the support
    // files into the screensaver folder and one of its slideshows.
    j.write({j.src + "/Diashow-Player", j.src + "/Diashow-Player", j.src + "/Settings.ini",
             j.src + "/Diashow_0001/Bild1.jpg"},
            {j.progA + "/Lumetra Bildschirmschoner", j.progB + "/Lumetra Bildschirmschoner",
             j.saver + "/Settings.ini", j.saver + "/Diashow_0001/Bild1.jpg"});
    EXPECT_EQ(j.run(), 0) << j.err.constData();
    EXPECT_EQ(readFile(j.progA + "/Lumetra Bildschirmschoner"), "player");
    EXPECT_EQ(readFile(j.progB + "/Lumetra Bildschirmschoner"), "player");
    EXPECT_TRUE(QFileInfo(j.progB + "/Lumetra Bildschirmschoner").isExecutable());
    EXPECT_EQ(readFile(j.saver + "/Settings.ini"), "[SETTINGS]\r\n");
    EXPECT_EQ(readFile(j.saver + "/Diashow_0001/Bild1.jpg"), "jpeg1");
    EXPECT_FALSE(j.jobFilesLeft());
    // Nothing but the targets was written: no temporary file stays behind.
    EXPECT_EQ(QDir(j.progA).entryList(QDir::Files | QDir::Hidden), QStringList{"Lumetra Bildschirmschoner"});
}

TEST(Saverlift, EmptyListsCopyNothingAndRemoveTheJobFiles)
{
    Job j;
    j.write({}, {});
    EXPECT_EQ(j.run(), 0);
    EXPECT_FALSE(j.jobFilesLeft());
}

// Each refused job is named on stderr; the good job beside it is copied and
// the refused target does not come into being.
TEST(Saverlift, RefusesTargetsOutsideTheAllowedFoldersAndOddSources)
{
    struct Case {
        const char *name;
        // Sources and targets are functions because their paths depend on the temporary folder of
        // a Job made afresh for each case. Some also create the odd source, a link or a pipe, when
        // called.
        std::function<QString(Job &)> source;
        std::function<QString(Job &)> target;
        const char *stderrPart;
    };
    // The process id keeps this name apart from other runs and from files that already exist,
    // since the test checks that the target is absent.
    const QString etcTarget = "/etc/melvora-saverlift-test-" + QString::number(QCoreApplication::applicationPid());
    const std::vector<Case> cases = {
        {"etc", [](Job &j) { return j.src + "/Diashow-Player"; }, [&](Job &) { return etcTarget; },
         "outside the allowed folders"},
        {"dotdot", [](Job &j) { return j.src + "/Diashow-Player"; },
         [](Job &j) { return j.progA + "/../escaped"; }, "target refused"},
        {"dotdot into the screensaver folder", [](Job &j) { return j.src + "/Diashow-Player"; },
         [](Job &j) { return j.saver + "/Diashow_0001/../../escaped"; }, "target refused"},
        {"sub-folder of a program folder", [](Job &j) { return j.src + "/Diashow-Player"; },
         [](Job &j) { return j.progA + "/sub/escaped"; }, "outside the allowed folders"},
        {"relative", [](Job &j) { return j.src + "/Diashow-Player"; }, [](Job &) { return QString("escaped"); },
         "target refused"},
        {"symlink source",
         [](Job &j) {
             QFile::link("/etc/hostname", j.src + "/link");
             return j.src + "/link";
         },
         [](Job &j) { return j.progA + "/escaped"; }, "symbolic link"},
        {"folder source", [](Job &j) { return j.src + "/Diashow_0001"; }, [](Job &j) { return j.progA + "/escaped"; },
         "not a regular file"},
        {"fifo source",
         [](Job &j) {
             // Opening a pipe for reading can block until someone writes to it, so the program has
             // to recognise it beforehand or the run would end in the timeout.
             mkfifo(QFile::encodeName(j.src + "/fifo").constData(), 0600);
             return j.src + "/fifo";
         },
         [](Job &j) { return j.progA + "/escaped"; }, "not a regular file"},
        {"missing target folder", [](Job &j) { return j.src + "/Diashow-Player"; },
         [](Job &j) { return j.saver + "/Diashow_0002/escaped"; }, "No such file"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Job j;
        const QString target = c.target(j);
        // The second pair is valid. It proves that one refusal neither stops the rest of the list
        // nor keeps the job files from being removed.
        j.write({c.source(j), j.src + "/Settings.ini"}, {target, j.saver + "/Settings.ini"});
        EXPECT_EQ(j.run(), 1);
        EXPECT_TRUE(j.err.contains(c.stderrPart)) << j.err.constData();
        EXPECT_FALSE(QFileInfo::exists(target));
        // Catches a path with ".." that was resolved and followed: progA/../escaped would end up
        // here.
        EXPECT_FALSE(QFileInfo::exists(j.dir.file("escaped")));
        EXPECT_FALSE(QFileInfo::exists(j.saver + "/Diashow_0002"));
        EXPECT_TRUE(QFileInfo::exists(j.saver + "/Settings.ini"));
        // Empty even of folders, so neither the missing "sub" nor a leftover temporary file may
        // have been created.
        EXPECT_EQ(QDir(j.progA).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        EXPECT_FALSE(j.jobFilesLeft());
        // Clears up in case the program did write there, so that a failure does not leave a file
        // in /etc or spill into the next case.
        QFile::remove(etcTarget);
    }
}

TEST(Saverlift, RefusesDamagedJobsWithoutCopyingAnything)
{
    struct Case {
        const char *name;
        QStringList sources, targets, settings;
        QStringList args;
    };
    // One Job serves all cases, since none of them may copy anything; write() replaces the three
    // job files before each run.
    Job j;
    const QString player = j.src + "/Diashow-Player";
    const QString target = j.progA + "/Lumetra Bildschirmschoner";
    const std::vector<Case> cases = {
        {"unequal lists", {player, player}, {target}, {}, {j.jobs}},
        {"short settings", {player}, {target}, {j.saver + "/", "GERMAN"}, {j.jobs}},
        {"no argument", {player}, {target}, {}, {}},
        {"relative job folder", {player}, {target}, {}, {"tmp/melvora-1000/"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        j.write(c.sources, c.targets, c.settings);
        EXPECT_EQ(j.run(c.args), 2);
        EXPECT_FALSE(j.err.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(target));
        // Job files that were not carried out stay for a look.
        EXPECT_TRUE(QFileInfo::exists(j.jobs + "SCRList.txt"));
    }
    // A job file missing: nothing copied either.
    QFile::remove(j.jobs + "SCRList2.txt");
    EXPECT_EQ(j.run(), 2);
    EXPECT_TRUE(j.err.contains("SCRList2.txt")) << j.err.constData();
}

// Started by pkexec as root for another user: what that user may not read
// is not copied, and the screensaver folder is written as that user.
TEST(Saverlift, WorksWithTheRightsOfTheUserPkexecNames)
{
    const passwd *nobody = getpwnam("nobody");
    if (geteuid() != 0 || !nobody)
        GTEST_SKIP() << "needs root and the user nobody";
    Job j;
    // The other user must be able to pass through these folders to reach the job, the sources and
    // the screensaver folder.
    for (const QString &d : {j.dir.path(), j.dir.file("tmp"), j.src, j.dir.file("Dokumente")})
        chmod(QFile::encodeName(d).constData(), 0755);
    // Here the other user also needs to create and remove files. The program folders are not
    // opened up, so writing there still takes root.
    for (const QString &d : {j.jobs, j.saver})
        chmod(QFile::encodeName(d).constData(), 0777);
    writeFile(j.src + "/secret", "root only");
    chmod(QFile::encodeName(j.src + "/secret").constData(), 0600);
    j.write({j.src + "/secret", j.src + "/Diashow-Player", j.src + "/Settings.ini"},
            {j.progA + "/secret", j.progA + "/Lumetra Bildschirmschoner", j.saver + "/Settings.ini"});
    for (const char *f : {"SCRSettings.txt", "SCRList.txt", "SCRList2.txt"})
        chmod(QFile::encodeName(j.jobs + QString::fromLatin1(f)).constData(), 0644);
    // Exit code 1 because the unreadable file fails while the two other pairs are copied.
    EXPECT_EQ(j.run({j.jobs}, QString::number(nobody->pw_uid)), 1);
    EXPECT_TRUE(j.err.contains("Permission denied")) << j.err.constData();
    EXPECT_FALSE(QFileInfo::exists(j.progA + "/secret"));
    EXPECT_EQ(readFile(j.progA + "/Lumetra Bildschirmschoner"), "player");
    // The owners show which rights were used: root for the program folder, the named user for the
    // screensaver folder.
    EXPECT_EQ(QFileInfo(j.progA + "/Lumetra Bildschirmschoner").ownerId(), 0u);
    EXPECT_EQ(QFileInfo(j.saver + "/Settings.ini").ownerId(), nobody->pw_uid);
    EXPECT_FALSE(j.jobFilesLeft());
}

// Cp1252 bytes in the job files name the files they stand for.
TEST(Saverlift, ReadsJobFilesInTheProgramsCodePage)
{
    Job j;
    writeFile(j.src + "/Diashow_0001/Grüße.jpg", "gruss");
    writeFile(j.jobs + "SCRSettings.txt", lines({j.saver + "/", j.src + "/", "GERMAN"}));
    // 0xFC and 0xDF are ü and ß in Cp1252, while the file on disk was created from a QString. The
    // literal is split before "e.jpg" because the hex escape would otherwise take in the e as
    // another digit.
    writeFile(j.jobs + "SCRList.txt", (j.src + "/Diashow_0001/Gr").toUtf8() + "\xfc\xdf" + "e.jpg\r\n");
    writeFile(j.jobs + "SCRList2.txt", (j.saver + "/Diashow_0001/Gr").toUtf8() + "\xfc\xdf" + "e.jpg\r\n");
    EXPECT_EQ(j.run(), 0) << j.err.constData();
    EXPECT_EQ(readFile(j.saver + "/Diashow_0001/Grüße.jpg"), "gruss");
}

} // namespace
