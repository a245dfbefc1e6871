/*
 * Runs the video engine on small generated inputs and examines the written files with a probe and,
 * for discs, with authoring tools. The order of calls is fixed: add a task, add its audio, set its
 * output, then let runEngine start the engine and wait for the end of all tasks. ColourSource
 * supplies the frames, and lengthUs turns a frame count into the length that the output has to be
 * given. Further tests cover joined audio titles, tracks shorter than the video, refused inputs
 * and outputs, and runs that fail or are stopped.
 */
#include "ProbeSupport.h"
#include "TestSupport.h"
#include "production/VideoEngine.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QPainter>
#include <QTimer>

#include <cmath>

using namespace VideoFormats;
using testsupport::TempFolder;

namespace {

// Five frames of one colour, then the next colour: stills and changes.
class ColourSource : public FrameSource
{
public:
    // Frames count from 1, so frames 1 to 5 are block 0 and 6 to 10 block 1. Only the first frame
    // of a block paints; for the others the surface must still hold the earlier picture.
    Answer readFrame(int k, QImage &surface) override
    {
        // With failAt at 0 the source never fails; with 7, six frames succeed and the seventh
        // answers Error.
        if (failAt > 0 && k >= failAt)
            return Answer::Error;
        const int block = (k - 1) / 5;
        if (block != m_block) {
            m_block = block;
            QPainter p(&surface);
            // Steps of 67 degrees keep neighbouring blocks clearly apart; the sixth step is 402
            // and wraps to 42.
            p.fillRect(surface.rect(), QColor::fromHsv((block * 67) % 360, 200, 220));
            p.fillRect(QRect(0, 0, surface.width() / 2, surface.height() / 2), Qt::white);
        }
        ++requests;
        return Answer::Continue;
    }
    // Lets a test see that the engine told the source it was finished with it.
    void closed() override { wasClosed = true; }
    int requests = 0;
    int failAt = 0;
    bool wasClosed = false;

private:
    // -1 matches no block, so the first frame is painted.
    int m_block = -1;
};

// Runs the engine until every task has ended; answers the last Terminate.
EngineTerminate runEngine(VideoEngine &engine, QList<EngineProgress> *progress = nullptr,
                          std::function<void()> onFirstProgress = {})
{
    EngineTerminate last;
    QEventLoop loop;
    // The loop is the context object of both connections: when it goes out of scope they end, and
    // no later signal can reach the local variables the lambdas use. Each ended task sends a
    // signal, but only the one with allDone leaves the loop.
    QObject::connect(&engine, &VideoEngine::terminated, &loop, [&](const EngineTerminate &t) {
        last = t;
        if (t.allDone)
            loop.quit();
    });
    QObject::connect(&engine, &VideoEngine::progress, &loop, [&](const EngineProgress &p) {
        if (progress)
            progress->append(p);
        if (onFirstProgress) {
            // Called once and then emptied, so later progress signals do not repeat it.
            onFirstProgress();
            onFirstProgress = {};
        }
    });
    // Started only after both connections are made, so no early signal is lost.
    EXPECT_TRUE(engine.start()) << engine.lastError().toStdString();
    // Ends the loop after two minutes if the engine never reports that all is done.
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    loop.exec();
    engine.wait();
    return last;
}

// The length ends just after the start of the last frame, so exactly the given number of frames
// begins within it. With 30 frames of 40 ms the last starts at 29 * 40 = 1160 ms; one more makes
// 1161 ms, or 1161000 microseconds. Truncating first is harmless, since the added millisecond is
// larger than the fraction cut off.
qint64 lengthUs(int frames, Rate rate)
{
    return (qint64(std::trunc((frames - 1) * rate.frameMs())) + 1) * 1000;
}

struct Expect {
    const char *code;
    const char *video;
    const char *audio;
};

// The codecs each format code ends up with.
const Expect kExpect[] = {
    {"VCD", "mpeg1video", "mp2"}, {"SVCD", "mpeg2video", "mp2"}, {"DVD", "mpeg2video", "mp2"},
    {"DIVX4", "mpeg4", "mp3"},    {"FLV", "flv1", "mp3"},         {"MP4", "h264", "aac"},
    {"3GP", "h263", "aac"},       {"WMV", "wmv2", "wmav2"},       {"PSP", "mpeg4", "aac"},
    {"IPOD", "mpeg4", "aac"},     {"IPAD", "mpeg4", "aac"},       {"SWF", "flv1", "mp3"},
};

// gp3 is the index handed on to the profile for 3GP; cases that do not set it use 2.
struct Case {
    Expect expect;
    Norm norm;
    int gp3 = 2;
};

// GoogleTest finds this function by its name and uses it to show the parameter in messages.
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.expect.code << (c.norm == Norm::Pal ? " PAL" : " NTSC") << " 3GP index " << c.gp3;
}

// Test names must be unique and may hold only letters, digits and underscores. The suffix keeps
// the extra 3GP case, "3GP_PAL_gp3_3", apart from the ordinary "3GP_PAL".
std::string caseName(const testing::TestParamInfo<Case> &info)
{
    return std::string(info.param.expect.code) + (info.param.norm == Norm::Pal ? "_PAL" : "_NTSC")
        + (info.param.gp3 != 2 ? "_gp3_" + std::to_string(info.param.gp3) : "");
}

// Twelve codes in two norms give 24 cases, and the second 3GP index makes 25.
std::vector<Case> allCases()
{
    std::vector<Case> cases;
    for (const Expect &e : kExpect)
        for (Norm n : {Norm::Pal, Norm::Ntsc})
            cases.push_back({e, n});
    // Row 6 of kExpect is 3GP; a row inserted before it would move this index.
    cases.push_back({kExpect[6], Norm::Pal, 3});
    return cases;
}

// The tone is made once for all cases and only read by them, hence the static members; each test
// writes into a folder of its own.
class EngineFormats : public testing::TestWithParam<Case>
{
protected:
    static void SetUpTestSuite()
    {
        s_folder = new TempFolder;
        s_tone = s_folder->file("tone.mp3");
        ASSERT_TRUE(makeTone(s_tone, 3.0));
    }
    static void TearDownTestSuite() { delete s_folder; }
    static TempFolder *s_folder;
    static QString s_tone;
};
TempFolder *EngineFormats::s_folder = nullptr;
QString EngineFormats::s_tone;

TEST_P(EngineFormats, ProducesWhatTheDevicesExpect)
{
    const Case c = GetParam();
    const QString code = c.expect.code;
    const int frames = 30;
    const Profile profile = VideoFormats::profile(code, c.norm, 10, c.gp3, 128);
    for (bool withAudio : {true, false}) {
        SCOPED_TRACE(withAudio ? "with audio" : "without audio");
        TempFolder out;
        VideoEngine engine;
        auto source = std::make_shared<ColourSource>();
        // The source is shared: the engine holds it as its frame source while the test keeps its
        // pointer to ask wasClosed after the run.
        const int task = engine.addTask(source, profile.rate, profile.frameSize);
        ASSERT_GE(task, 0);
        if (withAudio) {
            ASSERT_TRUE(engine.addInput(task, s_tone)) << engine.lastError().toStdString();
        }
        EngineOutput o = EngineOutput::fromProfile(profile, c.norm);
        o.fileName = out.file(outputFileName("Show", code, profile.frameSize));
        o.lengthUs = lengthUs(frames, profile.rate);
        // The output comes from the same profile in both rounds; this switch alone asks for a
        // video without sound.
        o.audioOff = !withAudio;
        ASSERT_TRUE(engine.setOutput(task, o)) << engine.lastError().toStdString();
        const EngineTerminate t = runEngine(engine);
        ASSERT_TRUE(t.finished) << t.error.toStdString();
        EXPECT_TRUE(source->wasClosed);
        // The finished video must stand under its final name, with no partial file beside it.
        EXPECT_FALSE(QFile::exists(o.fileName + ".part"));

        const ProbeResult r = probeFile(o.fileName);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.videoCodec, c.expect.video);
        EXPECT_EQ(r.width, profile.frameSize.width());
        EXPECT_EQ(r.height, profile.frameSize.height());
        // The probe gives the rate as a fraction. A rate text such as "30000/1001" already is one;
        // a whole number such as "25" needs "/1" to match.
        EXPECT_EQ(r.frameRate, profile.rate.text().contains('/') ? profile.rate.text() : profile.rate.text() + "/1");
        // An exact count, which depends on lengthUs ending after the start of the last frame and
        // before the next.
        EXPECT_EQ(r.videoFrames, frames);
        if (withAudio) {
            EXPECT_EQ(r.audioCodec, c.expect.audio);
            if (code != "SWF") {  // a Flash movie states no duration
                // Compared with the requested length and not with the three seconds of the tone:
                // audio that outlasts the frames has to be cut.
                EXPECT_NEAR(r.duration, o.lengthUs / 1e6, 0.2);
            }
        } else {
            // Switched-off audio means no audio stream at all, not a silent one.
            EXPECT_TRUE(r.audioCodec.isEmpty());
        }
        if (code == "DIVX4") {
            EXPECT_EQ(r.videoTag, "DIVX");
        }
        if (code == "PSP" && withAudio) {
            EXPECT_EQ(r.sampleRate, 24000);
        }
        if (code == "3GP" && withAudio) {
            EXPECT_EQ(r.sampleRate, 8000);
            EXPECT_EQ(r.channels, 1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllCodes, EngineFormats, testing::ValuesIn(allCases()), caseName);

// Disc authoring tools take the disc outputs as they are.
TEST(EngineDiscs, AuthoringToolsAcceptTheDiscOutputs)
{
    // Both tools are needed, since the loop uses one for DVD and the other for VCD and SVCD;
    // without them the test counts as skipped, not failed.
    if (!testsupport::haveProgram("vcdimager") || !testsupport::haveProgram("dvdauthor"))
        GTEST_SKIP() << "vcdimager or dvdauthor missing";
    TempFolder folder;
    const QString tone = folder.file("tone.mp3");
    ASSERT_TRUE(makeTone(tone, 3.0));
    struct Disc {
        const char *code;
        Norm norm;
    };
    for (const Disc d : {Disc{"VCD", Norm::Pal}, Disc{"VCD", Norm::Ntsc}, Disc{"SVCD", Norm::Pal},
                         Disc{"SVCD", Norm::Ntsc}, Disc{"DVD", Norm::Pal}, Disc{"DVD", Norm::Ntsc}}) {
        SCOPED_TRACE(std::string(d.code) + (d.norm == Norm::Pal ? " PAL" : " NTSC"));
        const Profile profile = VideoFormats::profile(d.code, d.norm, 4, 2, 192);
        VideoEngine engine;
        const int task = engine.addTask(std::make_shared<ColourSource>(), profile.rate, profile.frameSize);
        ASSERT_TRUE(engine.addInput(task, tone));
        EngineOutput o = EngineOutput::fromProfile(profile, d.norm);
        // The norm is part of the name, so the PAL and NTSC files of one code do not overwrite
        // each other.
        o.fileName = folder.file(QString("%1-%2.mpg").arg(d.code).arg(int(d.norm)));
        o.lengthUs = lengthUs(50, profile.rate);
        ASSERT_TRUE(engine.setOutput(task, o));
        ASSERT_TRUE(runEngine(engine).finished);

        QByteArray log;
        const ProbeResult probe = probeFile(o.fileName);
        if (QString(d.code) == "DVD") {
            // DVD players decode MPEG-1 Layer II at 48 kHz, not MP3.
            EXPECT_EQ(probe.audioCodec, "mp2");
            EXPECT_EQ(probe.sampleRate, 48000);
            const QString dvd = folder.file("dvd");
            // The NTSC round uses the same folder as the PAL round; clearing it means that the VOB
            // checked below comes from this round.
            QDir(dvd).removeRecursively();
            EXPECT_EQ(testsupport::runProgram("dvdauthor", {"-o", dvd, "-t", o.fileName}, &log), 0) << log.constData();
            EXPECT_TRUE(QFile::exists(dvd + "/VIDEO_TS/VTS_01_1.VOB"));
            // (NTSC runs at the 30 frames per second of the format table,
            // which dvdauthor warns about.)
            if (d.norm == Norm::Pal) {
                EXPECT_FALSE(log.contains("WARN: ")) << log.constData();
            }
            // The sound must last as long as the video after authoring too, so the length is
            // measured on the finished VOB.
            EXPECT_NEAR(probeAudio(dvd + "/VIDEO_TS/VTS_01_1.VOB").packetSeconds, o.lengthUs / 1e6, 0.1);
        } else {
            // vcdimager needs the disc type named: the VCD file is built as "vcd2", the other as
            // "svcd".
            const QString type = QString(d.code) == "VCD" ? "vcd2" : "svcd";
            const QString cue = folder.file("disc.cue"), bin = folder.file("disc.bin");
            EXPECT_EQ(testsupport::runProgram("vcdimager", {"-t", type, "-c", cue, "-b", bin, o.fileName}, &log), 0)
                << log.constData();
            EXPECT_FALSE(log.contains("error")) << log.constData();
        }
    }
}

// Flash headers know 44100, 22050 and 11025 Hz: whatever rate is asked
// for, a Flash video gets one of those and is written.
TEST(EngineAudio, FlashVideosGetARateTheyCanCarry)
{
    TempFolder folder;
    const QString tone = folder.file("tone.mp3");
    ASSERT_TRUE(makeTone(tone, 2.0));
    for (const char *code : {"FLV", "SWF"})
        for (const auto &[asked, carried] : {std::pair{48000, 44100}, std::pair{24000, 22050}}) {
            SCOPED_TRACE(std::string(code) + " " + std::to_string(asked));
            const Profile profile = VideoFormats::profile(code, Norm::Pal, 10, 2, 128);
            VideoEngine engine;
            const int task = engine.addTask(std::make_shared<ColourSource>(), profile.rate, profile.frameSize);
            ASSERT_TRUE(engine.addInput(task, tone));
            // The profile fills in a sample rate, so the asked one has to be set after this line.
            EngineOutput o = EngineOutput::fromProfile(profile, Norm::Pal);
            o.fileName = folder.file(QString("%1-%2.%3").arg(code).arg(asked).arg(QString(code).toLower()));
            o.sampleRate = asked;
            o.lengthUs = lengthUs(40, profile.rate);
            ASSERT_TRUE(engine.setOutput(task, o));
            const EngineTerminate t = runEngine(engine);
            ASSERT_TRUE(t.finished) << t.error.toStdString();
            // Both asked rates end at the nearest lower rate that Flash can state: 48000 becomes
            // 44100 and 24000 becomes 22050.
            EXPECT_EQ(probeFile(o.fileName).sampleRate, carried);
        }
}

// Audio titles appended to a file input are joined one after the other.
TEST(EngineJoin, JoinsAudioTitlesIntoOneMp3)
{
    TempFolder folder;
    // Different lengths and pitches: only both titles in a row give 1.0 + 2.0 = 3 seconds.
    ASSERT_TRUE(makeTone(folder.file("a.mp3"), 1.0, 440));
    ASSERT_TRUE(makeTone(folder.file("b.mp3"), 2.0, 660));
    VideoEngine engine;
    // A task can start from a file instead of a frame source; the next call appends the second
    // title to it.
    const int task = engine.addTask(folder.file("a.mp3"));
    ASSERT_GE(task, 0);
    ASSERT_TRUE(engine.addInput(task, folder.file("b.mp3")));
    EngineOutput o;
    o.fileName = folder.file("temp.mp3");
    o.videoOff = true;
    // No length is set here, so the result is as long as the joined titles.
    o.joinInputs = true;
    o.audioCodec = "libmp3lame";
    o.sampleRate = 44100;
    o.audioBitRate = 128000;
    ASSERT_TRUE(engine.setOutput(task, o)) << engine.lastError().toStdString();
    QList<EngineProgress> progress;
    const EngineTerminate t = runEngine(engine, &progress);
    ASSERT_TRUE(t.finished) << t.error.toStdString();
    const ProbeResult r = probeFile(o.fileName);
    EXPECT_EQ(r.audioCodec, "mp3");
    EXPECT_EQ(r.sampleRate, 44100);
    EXPECT_TRUE(r.videoCodec.isEmpty());
    // MP3 stores sound in frames of 1152 samples, about 26 ms at 44100 Hz, so the length cannot
    // match to the millisecond.
    EXPECT_NEAR(r.duration, 3.0, 0.15);
}

TEST(EngineErrors, BadInputsAndOutputsAreReported)
{
    TempFolder folder;
    // Two thousand equal letters exist as a file but contain no audio, which tests a different
    // failure from the file that is not there.
    ASSERT_TRUE(folder.write("broken.mp3", QByteArray(2000, 'x')));
    VideoEngine engine;
    EXPECT_EQ(engine.addTask(folder.file("missing.mp3")), -1);
    EXPECT_FALSE(engine.lastError().isEmpty());
    EXPECT_EQ(engine.addTask(folder.file("broken.mp3")), -1);

    const Profile profile = VideoFormats::profile("DVD", Norm::Pal, 4, 2, 128);
    // The same engine is used on after two refused tasks: a failed addTask must not spoil it.
    const int task = engine.addTask(std::make_shared<ColourSource>(), profile.rate, profile.frameSize);
    EXPECT_FALSE(engine.addInput(task, folder.file("broken.mp3")));
    EngineOutput o = EngineOutput::fromProfile(profile, Norm::Pal);
    o.lengthUs = 1000000;
    // Nobody can create files below /proc, not even root, so this fails under any account.
    o.fileName = "/proc/no-such-folder/x.mpg";
    EXPECT_FALSE(engine.setOutput(task, o));
    o.fileName = folder.file("x.mpg");
    // The path is valid by now, so the refusal can come only from the codec.
    o.videoCodec = "no-such-codec";
    EXPECT_FALSE(engine.setOutput(task, o));
}

TEST(EngineErrors, FailingSourceOrStopLeavesNoFile)
{
    TempFolder folder;
    const Profile profile = VideoFormats::profile("DVD", Norm::Pal, 4, 2, 128);
    for (bool stop : {false, true}) {
        VideoEngine engine;
        auto source = std::make_shared<ColourSource>();
        // 7 makes the source fail on the second frame of its second colour; 0 keeps it running, so
        // that only stop() can end the job.
        source->failAt = stop ? 0 : 7;
        const int task = engine.addTask(source, profile.rate, profile.frameSize);
        EngineOutput o = EngineOutput::fromProfile(profile, Norm::Pal);
        o.fileName = folder.file("x.mpg");
        // Ten minutes of video, far more than is written before the first progress signal, so
        // stop() reaches a job that is still running.
        o.lengthUs = 600LL * 1000000;
        ASSERT_TRUE(engine.setOutput(task, o));
        const EngineTerminate t = runEngine(engine, nullptr, [&] {
            if (stop)
                engine.stop();
        });
        EXPECT_FALSE(t.finished);
        EXPECT_TRUE(t.allDone);
        // A stop is reported as aborted with an empty error; a failing source is the reverse, not
        // aborted but with an error text.
        EXPECT_EQ(t.aborted, stop);
        EXPECT_EQ(t.error.isEmpty(), stop) << t.error.toStdString();
        // Neither the final name nor the partial one may remain, or a broken video could pass for
        // a finished one.
        EXPECT_FALSE(QFile::exists(o.fileName));
        EXPECT_FALSE(QFile::exists(o.fileName + ".part"));
    }
}

} // namespace

namespace {

// A track shorter than the frames leaves the rest of the video silent; the
// video keeps its full length.
TEST(EngineAudio, ShortTrackLeavesTheRestSilent)
{
    TempFolder folder;
    ASSERT_TRUE(makeTone(folder.file("short.mp3"), 0.5));
    const Profile profile = VideoFormats::profile("DIVX4", Norm::Pal, 10, 2, 128);
    VideoEngine engine;
    const int task = engine.addTask(std::make_shared<ColourSource>(), profile.rate, profile.frameSize);
    ASSERT_TRUE(engine.addInput(task, folder.file("short.mp3")));
    EngineOutput o = EngineOutput::fromProfile(profile, Norm::Pal);
    o.fileName = folder.file("short.avi");
    // With frames of 40 ms this is 74 * 40 + 1 = 2961 ms, almost six times the half second of
    // sound.
    o.lengthUs = lengthUs(75, profile.rate);
    ASSERT_TRUE(engine.setOutput(task, o));
    ASSERT_TRUE(runEngine(engine).finished);
    const ProbeResult r = probeFile(o.fileName);
    EXPECT_EQ(r.videoFrames, 75);
    EXPECT_EQ(r.audioCodec, "mp3");
    // The probe has to report about three seconds, the length of the 75 frames and not that of the
    // track.
    EXPECT_NEAR(r.duration, 3.0, 0.1);
}

} // namespace
