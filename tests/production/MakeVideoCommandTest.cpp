#include "ProbeSupport.h"
#include "TestSupport.h"

#include <QDir>
#include <QProcess>

#include <algorithm>

namespace {

using testsupport::TempFolder;

// Runs melvora-make with a home folder of its own, so the program's first
// start (settings, slideshow root with the example slideshow) happens there.
int runMake(const TempFolder &home, const QStringList &args, QByteArray *out, QByteArray *err)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.path() + "/.config");
    env.insert("XDG_DATA_HOME", home.path() + "/.local/share");
    env.insert("XDG_CACHE_HOME", home.path() + "/.cache");
    env.insert("LANG", "de_DE.UTF-8");
    p.setProcessEnvironment(env);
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
    // The example's 41-second tune plays for the whole video, or to its end.
    const AudioTrack music = probeAudio(file);
    EXPECT_NEAR(music.packetSeconds, std::min(videoSeconds(file), 41.09), 0.1 + 2 * music.longestPacket);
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

} // namespace
