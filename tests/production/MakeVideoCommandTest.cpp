#include "ProbeSupport.h"
#include "TestSupport.h"

#include "production/EncoderWork.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QThread>

#include <algorithm>

namespace {

using testsupport::TempFolder;

// melvora-make with a home folder of its own, so the program's first start
// (settings, slideshow root with the example slideshow) happens there.
void prepareMake(QProcess &p, const TempFolder &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.path() + "/.config");
    env.insert("XDG_DATA_HOME", home.path() + "/.local/share");
    env.insert("XDG_CACHE_HOME", home.path() + "/.cache");
    env.insert("LANG", "de_DE.UTF-8");
    p.setProcessEnvironment(env);
}

int runMake(const TempFolder &home, const QStringList &args, QByteArray *out, QByteArray *err)
{
    QProcess p;
    prepareMake(p, home);
    p.start(testsupport::binDir() + "/melvora-make", args);
    if (!p.waitForFinished(300000))
        return -1;
    *out = p.readAllStandardOutput();
    *err = p.readAllStandardError();
    return p.exitCode();
}

TEST(MakeVideoCommand, ProducesTheExampleSlideshow)
{
    TempFolder home;
    const QString outDir = home.file("out");
    QByteArray out, err;
    ASSERT_EQ(runMake(home, {"video", "--example", "--format", "VCD", "--ntsc", "--out", outDir}, &out, &err), 0)
        << err.constData();
    const QString file = QString::fromUtf8(out).trimmed();
    EXPECT_TRUE(file.startsWith(outDir + "/")) << file.toStdString();
    EXPECT_TRUE(file.endsWith("_VCD-352x240.mpg")) << file.toStdString();
    const ProbeResult p = probeFile(file);
    EXPECT_EQ(p.videoCodec, "mpeg1video");
    EXPECT_EQ(p.audioCodec, "mp2");
    EXPECT_EQ(p.frameRate, "30/1");
    // The example's 41-second tune plays for the whole video, or to its end;
    // on a disc the track then goes on silently to the end of the video.
    const AudioTrack music = probeAudio(file);
    EXPECT_NEAR(music.packetSeconds, videoSeconds(file), 0.1 + 2 * music.longestPacket);
    EXPECT_TRUE(err.contains("Konvertiere Bilder: Bild 1 von"));
    EXPECT_TRUE(err.contains("90%"));
    // The work files are gone; only the video is left.
    EXPECT_EQ(QDir(outDir).entryList(QDir::Files), QStringList{QFileInfo(file).fileName()});
    EXPECT_TRUE(QDir(outDir + "/encoder").entryList(QDir::Files).isEmpty());
}

// The AVI path from the command line: the example through MJPG, without
// its music.
TEST(MakeVideoCommand, MakesAnAviThroughAListedCompressor)
{
    TempFolder home;
    const QString outDir = home.file("out");
    QByteArray out, err;
    ASSERT_EQ(runMake(home, {"video", "--example", "--format", "DIVX", "--codec", "mjpg", "--resolution", "10",
                             "--out", outDir},
                      &out, &err),
              0)
        << err.constData();
    const QString file = QString::fromUtf8(out).trimmed();
    EXPECT_TRUE(file.endsWith("_MJPG-320x240.avi")) << file.toStdString();
    const ProbeResult p = probeFile(file);
    EXPECT_EQ(p.videoTag, "MJPG");
    EXPECT_TRUE(p.audioCodec.isEmpty());
    EXPECT_EQ(p.frameRate, "25/1");
}

TEST(MakeVideoCommand, RefusesBadArgumentsAndMissingSlideshows)
{
    TempFolder home;
    QByteArray out, err;
    EXPECT_EQ(runMake(home, {"video", "--example", "--format", "XYZ"}, &out, &err), 2);
    EXPECT_TRUE(err.contains("--format takes one of")) << err.constData();
    EXPECT_EQ(runMake(home, {"video", "--example", "--format", "DVD", "--audio-bitrate", "100"}, &out, &err), 2);
    EXPECT_EQ(runMake(home, {"video", "--format", "DVD"}, &out, &err), 2);
    EXPECT_EQ(runMake(home, {"video", "--example", "--format", "DIVX", "--codec", "ZZZZ"}, &out, &err), 2);
    EXPECT_TRUE(err.contains("--codec takes none or one of")) << err.constData();
    EXPECT_EQ(runMake(home, {"video", home.file("nothing-here"), "--format", "DVD"}, &out, &err), 1);
    EXPECT_TRUE(err.contains("no slideshow")) << err.constData();
    EXPECT_TRUE(out.isEmpty());

    ASSERT_EQ(runMake(home, {"--help"}, &out, &err), 0);
    EXPECT_TRUE(out.contains("video SLIDESHOW_FOLDER")) << out.constData();
}

QStringList filesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// A production killed half-way (kill -9) leaves its work files and its
// lock; the next start of the program removes both.
TEST(MakeVideoCommand, WorkFilesOfAKilledProductionGoAtTheNextStart)
{
    TempFolder home;
    QProcess p;
    prepareMake(p, home);
    p.start(testsupport::binDir() + "/melvora-make", {"video", "--example", "--format", "DVD"});
    ASSERT_TRUE(p.waitForStarted());

    // The production's own encoder folder, below the user's slideshow root.
    QString encoder;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 120000 && p.state() == QProcess::Running) {
        QDirIterator it(home.path(), {"encoder"}, QDir::Dirs, QDirIterator::Subdirectories);
        encoder = it.hasNext() ? it.next() : QString();
        if (!encoder.isEmpty() && !QDir(encoder).entryList({"*.jpg"}, QDir::Files).isEmpty()
            && QFileInfo::exists(encoder + "/" + EncoderWork::kLockName))
            break;
        QThread::msleep(20);
    }
    ASSERT_EQ(p.state(), QProcess::Running) << p.readAllStandardError().constData();
    p.kill();
    ASSERT_TRUE(p.waitForFinished());
    const QStringList left = filesOf(encoder);
    ASSERT_TRUE(left.contains(EncoderWork::kLockName)) << left.join(" ").toStdString();
    ASSERT_GE(left.size(), 2) << left.join(" ").toStdString();

    // Any start of the program, even one that finds nothing to produce.
    QByteArray out, err;
    EXPECT_EQ(runMake(home, {"video", home.file("nothing-here"), "--format", "DVD"}, &out, &err), 1);
    EXPECT_EQ(filesOf(encoder), QStringList()) << "left before: " << left.join(" ").toStdString();
}

// Every file below a folder with the time it was last written.
QMap<QString, qint64> writtenBelow(const QString &folder)
{
    QMap<QString, qint64> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        files.insert(it.filePath(), it.fileInfo().lastModified().toMSecsSinceEpoch());
    }
    return files;
}

// A start that finds the slideshow root as the last one left it writes
// nothing there (a start killed part-way then leaves nothing half-made);
// a lock left by a killed process goes at the next start.
TEST(MakeVideoCommand, AStartOverATidyRootWritesNothingThere)
{
    TempFolder home;
    QByteArray out, err;
    EXPECT_EQ(runMake(home, {"video", home.file("nothing-here"), "--format", "DVD"}, &out, &err), 1);
    QDirIterator find(home.path(), {"Language.ini"}, QDir::Files, QDirIterator::Subdirectories);
    ASSERT_TRUE(find.hasNext());
    const QString root = QFileInfo(find.next()).path();
    const QMap<QString, qint64> before = writtenBelow(root);
    ASSERT_FALSE(before.isEmpty());
    QThread::msleep(20);   // a write now would show in the times
    EXPECT_EQ(runMake(home, {"video", home.file("nothing-here"), "--format", "DVD"}, &out, &err), 1);
    EXPECT_EQ(writtenBelow(root), before);

    QDirIterator encoders(root, {"encoder"}, QDir::Dirs, QDirIterator::Subdirectories);
    ASSERT_TRUE(encoders.hasNext());
    const QString encoder = encoders.next();
    // A lock whose process is gone: a number no process has.
    testsupport::writeFile(encoder + "/" + EncoderWork::kLockName, "999999999\nmelvora-make\n\n");
    EXPECT_EQ(runMake(home, {"video", home.file("nothing-here"), "--format", "DVD"}, &out, &err), 1);
    EXPECT_EQ(filesOf(encoder), QStringList());
}

// While a production of a running process holds an encoder folder, another
// production there refuses to start and leaves its files alone.
TEST(MakeVideoCommand, ASecondProductionInTheSameFolderIsRefused)
{
    TempFolder home;
    const QString encoder = home.file("out/encoder");
    QDir().mkpath(encoder);
    EncoderWork::Lock running(encoder);
    ASSERT_TRUE(running.tryLock());
    ASSERT_TRUE(testsupport::writeFile(encoder + "/K0001.jpg", "the other production's"));

    QByteArray out, err;
    EXPECT_EQ(runMake(home, {"video", "--example", "--format", "VCD", "--out", home.file("out")}, &out, &err), 1);
    EXPECT_TRUE(err.contains("Another production is using the folder")) << err.constData();
    EXPECT_TRUE(out.isEmpty());
    EXPECT_EQ(testsupport::readFile(encoder + "/K0001.jpg"), "the other production's");
    EXPECT_TRUE(QFileInfo::exists(encoder + "/" + EncoderWork::kLockName));
}

} // namespace
