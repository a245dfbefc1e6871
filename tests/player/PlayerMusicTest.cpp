// The player's music: the titles of Audio.ini in their order, played one
// after another with real short MP3 and WAV files on a silent sound server
// of the test's own, and the pictures going on with or without a sound
// device.
#include "PlayerFixture.h"

#include "core/PlayerMusic.h"
#include "project/AudioIni.h"

#include <QProcess>
#include <QSignalSpy>
#include <QThread>

using namespace playertest;

namespace {

// The player's media backend, as its main() chooses it.
const bool kBackend = qputenv("QT_MEDIA_BACKEND", "ffmpeg");

// A short real title: a beep as MP3 or WAV, as the audio list takes them.
bool makeTitle(const QString &path)
{
    return testsupport::runProgram("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i",
                                              "sine=frequency=660:duration=0.4", "-ac", "2", "-ar", "44100", path})
        == 0;
}

#define REQUIRE_FFMPEG()                        \
    if (!testsupport::haveProgram("ffmpeg"))    \
        GTEST_SKIP() << "ffmpeg is not installed"

// A PulseAudio server with one silent output, for this test alone, so that
// titles really play and end on a machine without a sound card. Programs
// started while it runs use it too. It is never stopped from here: Qt's
// sound client stays connected until the process ends, and a server that
// goes away under it makes the client abort during its own clean-up at
// exit. The server ends by itself a few seconds after its last client.
class SilentSoundServer
{
public:
    SilentSoundServer()
    {
        if (!testsupport::haveProgram("pulseaudio"))
            return;
        const QString socket = m_dir.file("native");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *var : {"HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME"})
            env.insert(var, m_dir.path());
        QProcess server;
        server.setProcessEnvironment(env);
        server.setStandardOutputFile(QProcess::nullDevice());
        server.setStandardErrorFile(QProcess::nullDevice());
        server.setProgram("pulseaudio");
        server.setArguments({"-n", "--daemonize=no", "--exit-idle-time=10", "--use-pid-file=no",
                             "--disable-shm=yes", "-F", "/dev/null",
                             "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket,
                             "--load=module-null-sink sink_name=silent"});
        if (!server.startDetached())
            return;
        for (int i = 0; i < 100 && !QFileInfo::exists(socket); ++i)
            QThread::msleep(100);
        if (QFileInfo::exists(socket))
            qputenv("PULSE_SERVER", ("unix:" + socket).toUtf8());
    }
    ~SilentSoundServer() { qunsetenv("PULSE_SERVER"); }
    bool running() const { return qEnvironmentVariableIsSet("PULSE_SERVER"); }

private:
    testsupport::TempFolder m_dir;
};

} // namespace

TEST(PlayerMusicTest, PlayListFollowsAudioIniAndLeavesOutMissingFiles)
{
    REQUIRE_FFMPEG();
    testsupport::TempFolder t;
    const QString folder = makeShow(t.path(), "Diashow_0001", "Musik", {{64, 48}}, 1, {});
    for (const char *name : {"b.mp3", "a.wav", "c.mp3"})
        ASSERT_TRUE(makeTitle(folder + "/" + name));
    ASSERT_TRUE(AudioIni::write(folder + "/Audio.ini", {"c.mp3", "fehlt.mp3", "a.wav", "", "b.mp3"}));
    QStringList names;
    for (const QString &path : ReadPlayerShow(folder).audioFiles)
        names << QFileInfo(path).fileName();
    EXPECT_EQ(names, (QStringList{"c.mp3", "a.wav", "b.mp3"}));
}

// Runs before anything in this process asks for sound devices, which are
// looked up once.
TEST(PlayerMusicTest, WithoutASoundDeviceTheMusicEndsQuietly)
{
    REQUIRE_FFMPEG();
    if (PlayerMusic::haveSoundDevice())
        GTEST_SKIP() << "this machine has a sound device";
    testsupport::TempFolder t;
    ASSERT_TRUE(makeTitle(t.file("1.mp3")));
    PlayerMusic music({t.file("1.mp3")}, true);
    QSignalSpy finished(&music, &PlayerMusic::finished);
    music.start();
    EXPECT_TRUE(finished.wait(10000));
    EXPECT_EQ(music.current(), -1);
}

TEST(PlayerMusicTest, PlaysTheTitlesOneAfterAnother)
{
    REQUIRE_FFMPEG();
    SilentSoundServer server;
    if (!server.running())
        GTEST_SKIP() << "pulseaudio is not installed";
    if (!PlayerMusic::haveSoundDevice())
        GTEST_SKIP() << "sound devices were looked up before the server ran";
    testsupport::TempFolder t;
    for (const char *name : {"1.mp3", "2.wav", "4.mp3"})
        ASSERT_TRUE(makeTitle(t.file(name)));
    // A damaged title is passed over.
    ASSERT_TRUE(t.write("3.mp3", QByteArray(4000, 'x')));
    const QStringList titles{t.file("1.mp3"), t.file("2.wav"), t.file("3.mp3"), t.file("4.mp3")};

    PlayerMusic music(titles, false);
    QSignalSpy started(&music, &PlayerMusic::titleStarted);
    QSignalSpy ended(&music, &PlayerMusic::titleEnded);
    QSignalSpy finished(&music, &PlayerMusic::finished);
    music.start();
    EXPECT_TRUE(finished.wait(30000));
    QList<int> order;
    for (const QList<QVariant> &args : started)
        order << args.at(0).toInt();
    EXPECT_EQ(order, (QList<int>{0, 1, 2, 3}));
    QStringList endings;
    for (const QList<QVariant> &args : ended)
        endings << QStringLiteral("%1 %2").arg(args.at(0).toInt()).arg(args.at(1).toBool() ? "played" : "passed over");
    EXPECT_EQ(endings, (QStringList{"0 played", "1 played", "2 passed over", "3 played"}));
    EXPECT_EQ(music.current(), -1);
}

TEST(PlayerMusicTest, PicturesGoOnWithOrWithoutASoundDevice)
{
    REQUIRE_FFMPEG();
    testsupport::TempFolder t;
    const QString folder = makeShow(t.path(), "Diashow_0001", "Musik", {{64, 48}, {64, 48}}, 1,
                                    {"StopDiashowAtEnd=TRUE", "Fullscreen=FALSE", "Manuell=FALSE"});
    ASSERT_TRUE(makeTitle(folder + "/a.mp3"));
    ASSERT_TRUE(makeTitle(folder + "/b.wav"));
    ASSERT_TRUE(AudioIni::write(folder + "/Audio.ini", {"a.mp3", "b.wav"}));
    const QString player = testsupport::binDir() + "/diashow/Diashow-Player";
    ASSERT_TRUE(QFileInfo(player).isExecutable());
    // The show ends by itself after its two pictures, the music or not.
    QByteArray output;
    EXPECT_EQ(testsupport::runProgram(player, {"--root", t.path(), "1"}, &output, 60000), 0) << output.toStdString();
    SilentSoundServer server;
    if (server.running())
        EXPECT_EQ(testsupport::runProgram(player, {"--root", t.path(), "1"}, &output, 60000), 0)
            << output.toStdString();
}
