// The readers against files made by ffmpeg and lame, checked against what
// ffprobe says about the same files.

#include "AudioTestFiles.h"
#include "TestSupport.h"

#include "audio/AudioCheck.h"
#include "audio/AudioTitleInfo.h"
#include "audio/ByteSource.h"
#include "audio/Id3Tags.h"
#include "audio/MpegAudio.h"
#include "audio/WavFile.h"
#include "audio/WmaFile.h"

#include <QRegularExpression>

#include <cmath>

using namespace audiotest;
using testsupport::TempFolder;

namespace {

// One encoder run and what the readers must report for it. Sample rate, channel count and duration
// are not listed as expectations, because the test takes those from ffprobe.
struct Mp3Case {
    const char *name;
    bool lame;                  // encoded by the lame program from a WAV file
    // Rate of the generated noise. The ffmpeg rows repeat it as -ar, while for lame it reaches the
    // encoder through the WAV file.
    int rate;
    QStringList options;
    const char *version;
    const char *channelMode;    // nullptr: not pinned (ffmpeg's Xing frame says "Stereo")
    // Empty for mono and also for dual channel, although that mode carries two channels.
    const char *stereoMarker;
    bool vbr;
};

// GoogleTest finds this by argument-dependent lookup, so a failing case shows its name instead of
// a dump of the struct's bytes.
void PrintTo(const Mp3Case &c, std::ostream *os) { *os << c.name; }

class Mp3Files : public testing::TestWithParam<Mp3Case> {};

// Makes one MP3 file and puts it through three layers in turn: title reading, detailed analysis
// and the AudioCheck texts. Each has its own tolerance or expected strings, so a failure shows
// which layer disagrees.
TEST_P(Mp3Files, AgreeWithFfprobe)
{
    REQUIRE_TOOLS("ffmpeg", "ffprobe");
    const Mp3Case &c = GetParam();
    TempFolder dir;
    const QString mp3 = dir.file(QString::fromLatin1(c.name) + ".mp3");
    if (c.lame) {
        // Asked for only in this branch, so the ffmpeg rows still run where lame is not installed.
        REQUIRE_TOOLS("lame");
        const QString wav = dir.file("source.wav");
        ASSERT_TRUE(ffmpegMake(wav, noise(7, c.rate), {"-ac", "2"}));
        ASSERT_TRUE(lameMake(mp3, wav, c.options));
    } else {
        // The row's options come after the codec, and ffmpegMake puts the output path behind them,
        // because ffmpeg applies options to the file that follows.
        ASSERT_TRUE(ffmpegMake(mp3, noise(7, c.rate), QStringList{"-c:a", "libmp3lame"} + c.options));
    }
    const auto probe = ffprobe(mp3);
    ASSERT_TRUE(probe);

    // Title reading: whole seconds from a bit rate cut to whole kbit/s.
    TMpegInfo scan;
    FileSource source(mp3);
    const AudioTitleInfo title = ReadMp3TitleInfo(source, &scan);
    // Reading by path must give the same duration as reading through an open source.
    EXPECT_EQ(ReadAudioTitleInfo(mp3).duration, title.duration);
    EXPECT_TRUE(scan.valid);
    EXPECT_EQ(scan.sampleRate, probe->sampleRate);
    EXPECT_EQ(scan.vbr, c.vbr);
    // For seven seconds the allowance is 1.0 + 0.14 = 1.14 seconds, wide enough for a result in
    // whole seconds.
    EXPECT_NEAR(double(title.duration), probe->duration, 1.0 + 0.02 * probe->duration);

    // Detailed analysis.
    TMPEGaudio mpeg;
    ASSERT_TRUE(AnalyzeMpegFile(mp3, mpeg));
    EXPECT_TRUE(mpeg.valid());
    EXPECT_EQ(mpeg.sampleRate(), probe->sampleRate);
    EXPECT_EQ(mpeg.versionText(), c.version);
    EXPECT_EQ(mpeg.layerText(), "Layer III");
    EXPECT_EQ(mpeg.variableBitRate(), c.vbr);
    // Compares two yes/no answers: "Mono" must appear exactly when ffprobe counts one channel.
    // This also covers the rows whose channelMode is nullptr.
    EXPECT_EQ(mpeg.channelModeText() == "Mono", probe->channels == 1);
    if (c.channelMode) {
        EXPECT_EQ(mpeg.channelModeText(), c.channelMode);
    }
    // Much tighter than the check on the title duration: 0.1 + 0.07 = 0.17 seconds for a
    // seven-second file.
    EXPECT_NEAR(mpeg.duration(), probe->duration, 0.1 + 0.01 * probe->duration);

    // What the audio list checks.
    AudioCheck check;
    check.Examine(mp3);
    EXPECT_EQ(check.sampleRateText(), QString::number(probe->sampleRate));
    EXPECT_EQ(check.stereoMarker(), c.stereoMarker);
    EXPECT_EQ(check.firstFrameText(), "0 bytes");
    EXPECT_EQ(check.formatText(), c.version);
    EXPECT_EQ(check.bitsText(), "Layer III");
}

const QStringList stereo44{"-ac", "2", "-ar", "44100"};

// The rows at 22050 Hz expect "MPEG 2", those at 44100 and 48000 Hz "MPEG 1". The lambda turns
// each name into part of the test name, so names must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Encoders, Mp3Files,
    testing::Values(
        Mp3Case{"ffmpeg_cbr_44100", false, 44100, stereo44 + QStringList{"-b:a", "128k"}, "MPEG 1", nullptr, "STEREO", false},
        Mp3Case{"ffmpeg_vbr_44100", false, 44100, stereo44 + QStringList{"-q:a", "2"}, "MPEG 1", nullptr, "STEREO", true},
        Mp3Case{"ffmpeg_cbr_48000", false, 48000, {"-ac", "2", "-ar", "48000", "-b:a", "192k"}, "MPEG 1", nullptr, "STEREO", false},
        Mp3Case{"ffmpeg_vbr_22050_mono", false, 22050, {"-ac", "1", "-ar", "22050", "-q:a", "4"}, "MPEG 2", "Mono", "", true},
        Mp3Case{"ffmpeg_cbr_22050", false, 22050, {"-ac", "2", "-ar", "22050", "-b:a", "64k"}, "MPEG 2", nullptr, "STEREO", false},
        Mp3Case{"lame_joint_stereo", true, 44100, {"-m", "j", "-b", "128"}, "MPEG 1", "Joint Stereo", "STEREO", false},
        Mp3Case{"lame_dual_channel", true, 44100, {"-m", "d", "-b", "128"}, "MPEG 1", "Dual Channel", "", false},
        Mp3Case{"lame_mono", true, 44100, {"-m", "m", "-b", "64"}, "MPEG 1", "Mono", "", false},
        Mp3Case{"lame_vbr", true, 44100, {"-m", "j", "-V", "2"}, "MPEG 1", "Joint Stereo", "STEREO", true}),
    [](const testing::TestParamInfo<Mp3Case> &info) { return std::string(info.param.name); });

// A plain TEST without a parameter. The parameterized cases run under the prefix "Encoders/", so
// the two groups remain separate suites despite the shared name.
TEST(Mp3Files, LameVbrHeaderNamesTheEncoderVersion)
{
    REQUIRE_TOOLS("ffmpeg", "lame");
    TempFolder dir;
    ASSERT_TRUE(ffmpegMake(dir.file("s.wav"), noise(3), {"-ac", "2"}));
    ASSERT_TRUE(lameMake(dir.file("v.mp3"), dir.file("s.wav"), {"-V", "2"}));
    TMPEGaudio mpeg;
    ASSERT_TRUE(AnalyzeMpegFile(dir.file("v.mp3"), mpeg));
    // Fatal on purpose: the id and vendor checked next mean something only when a header was
    // found.
    ASSERT_TRUE(mpeg.vbr.found);
    EXPECT_EQ(mpeg.vbr.id, "Xing");
    EXPECT_TRUE(mpeg.vbr.vendor.startsWith("LAME"));
    // "LAME3.100" → "LAME 3.10": four characters behind the name.
    EXPECT_TRUE(mpeg.encoder().contains(QRegularExpression("^LAME \\d\\.\\d\\d$"))) << mpeg.encoder().toStdString();
}

TEST(Mp3Files, LowSamplingFrequencyFramesAre72000ByteUnits)
{
    REQUIRE_TOOLS("ffmpeg");
    TempFolder dir;
    const QString mp3 = dir.file("m2.mp3");
    // Without the Xing frame and the ID3v2 tag the file begins directly with an ordinary audio
    // frame, which is what the scan from offset 0 should measure.
    ASSERT_TRUE(ffmpegMake(mp3, noise(3, 22050),
                           {"-ac", "2", "-ar", "22050", "-c:a", "libmp3lame", "-b:a", "64k", "-write_xing", "0",
                            "-id3v2_version", "0"}));
    FileSource source(mp3);
    const TMpegInfo scan = ScanMpegFrames(source, 0);
    ASSERT_TRUE(scan.valid);
    EXPECT_EQ(scan.version, 2);
    EXPECT_EQ(scan.bitRate, 64);
    // 72000 * 64 / 22050 is 208.98, cut to 208 bytes, and a padded frame has one byte more. With
    // the factor 144000 of MPEG 1 the result would be 417.
    EXPECT_EQ(scan.frameLength, scan.padding ? 209 : 208);
}

// ---- ID3 tags written by ffmpeg -------------------------------------------

struct TagCase {
    const char *name;
    QStringList options;
    int encoding;       // text encoding byte of the artist frame; -1: no ID3v2 tag
    const char *artist, *album, *genre;
};

void PrintTo(const TagCase &c, std::ostream *os) { *os << c.name; }

class Id3Tags : public testing::TestWithParam<TagCase> {};

// Checks the raw tag first and the cleaned title data second. The encoding byte proves that ffmpeg
// really wrote the text form the row is meant to cover, so a good conversion result cannot come
// from the wrong kind of input.
TEST_P(Id3Tags, TitleReadingCleansAndConverts)
{
    REQUIRE_TOOLS("ffmpeg");
    const TagCase &c = GetParam();
    TempFolder dir;
    const QString mp3 = dir.file("t.mp3");
    ASSERT_TRUE(ffmpegMake(mp3, "sine=frequency=440:duration=3",
                           QStringList{"-ac", "2", "-ar", "44100", "-c:a", "libmp3lame", "-b:a", "128k"} + c.options));
    FileSource source(mp3);
    const Id3v2Tag tag = ReadId3v2Tag(source);
    if (c.encoding < 0) {
        EXPECT_FALSE(tag.found);
    } else {
        ASSERT_TRUE(tag.found);
        const auto artist = std::find_if(tag.frames.begin(), tag.frames.end(),
                                         [](const Id3v2Frame &f) { return f.id == "TPE1"; });
        ASSERT_NE(artist, tag.frames.end());
        // The first data byte of a text frame names its encoding. Going through quint8 to int
        // keeps it unsigned and makes a failure print a number, not a character.
        EXPECT_EQ(int(quint8(artist->data.at(0))), c.encoding);
    }
    const AudioTitleInfo info = ReadAudioTitleInfo(mp3);
    EXPECT_EQ(info.artist, QString::fromUtf8(c.artist));
    EXPECT_EQ(info.album, QString::fromUtf8(c.album));
    EXPECT_EQ(info.genre, QString::fromUtf8(c.genre));
    // No row passes a title, so the field must stay empty and not pick up other text.
    EXPECT_EQ(info.title, "");
    EXPECT_EQ(info.duration, 3);
}

// Artist and album are treated differently. "Motörhead Ärger!" becomes "Motoerhead aerger", while
// " Grüße aus Köln " keeps its umlauts and only loses the outer spaces. The snowman is dropped
// from the artist but turns into "?" in the album. Genre "(17)" becomes "Rock", yet "Jazz (200)"
// stays as it is.
INSTANTIATE_TEST_SUITE_P(
    Versions, Id3Tags,
    testing::Values(
        TagCase{"v23_utf16", {"-id3v2_version", "3", "-metadata", "artist=Motörhead Ärger!", "-metadata",
                              "album= Grüße aus Köln ", "-metadata", "genre=(17)"},
                1, "Motoerhead aerger", "Grüße aus Köln", "Rock"},
        TagCase{"v23_latin", {"-id3v2_version", "3", "-metadata", "artist=Who?", "-metadata", "genre=Pop"},
                0, "Who", "", "Pop"},
        TagCase{"v24_utf8", {"-id3v2_version", "4", "-metadata", "artist=Straße ½ ☃", "-metadata",
                             "album=Ünïcode ☃", "-metadata", "genre=Jazz (200)"},
                3, "Strasse ½", "Ünïcode ?", "Jazz (200)"}),
    [](const testing::TestParamInfo<TagCase> &info) { return std::string(info.param.name); });

// ---- WMA ------------------------------------------------------------------

// Writes `to` at `offset` from the first occurrence of `from` in the file.
bool patch(const QString &path, const QByteArray &from, const QByteArray &to, qsizetype offset = 0)
{
    QByteArray bytes = testsupport::readFile(path);
    const qsizetype at = bytes.indexOf(from);
    // A missing pattern is reported to the caller, whose ASSERT_TRUE stops the test before it
    // checks an unpatched file.
    if (at < 0)
        return false;
    // Overwrites as many bytes as it writes, so the file keeps its length and the objects behind
    // the patch keep their positions.
    bytes.replace(at + offset, to.size(), to);
    return testsupport::writeFile(path, bytes);
}

// These are the 16 raw bytes in the order they have in the file, since patch() searches for bytes
// and not for the printed form of a GUID.
const QByteArray kStreamPropertiesGuid = QByteArray::fromHex("9107DCB7B7A9CF118EE600C00C205365");
const QByteArray kHeaderExtensionGuid = QByteArray::fromHex("B503BF5F2EA9CF118EE300C00C205365");
const QByteArray kContentEncryptionGuid = QByteArray::fromHex("FBB3112223BDD211B4B700A0C955FC6E");

// GoogleTest builds a new fixture object for each test, so every test gets its own folder and a
// freshly encoded file, and may patch it without affecting the others.
class WmaFiles : public testing::Test
{
protected:
    void SetUp() override
    {
        // A skip in SetUp also keeps the test body from running, so the tests below need no check
        // of their own.
        REQUIRE_TOOLS("ffmpeg", "ffprobe");
        path = dir.file("t.wma");
        ASSERT_TRUE(ffmpegMake(path, noise(8),
                               {"-ac", "2", "-ar", "44100", "-c:a", "wmav2", "-b:a", "128k", "-metadata",
                                "title=Hällo Welt ", "-metadata", "artist=Künstler", "-metadata", "album=Alb",
                                "-metadata", "genre=Pop", "-metadata", "WM/Year=2024", "-metadata", "WM/Track=7"}));
    }
    TempFolder dir;
    QString path;
};

TEST_F(WmaFiles, HeaderAgreesWithFfprobe)
{
    const auto probe = ffprobe(path);
    ASSERT_TRUE(probe);
    TWMAfile wma;
    ASSERT_TRUE(ReadWmaFile(path, wma));
    EXPECT_EQ(int(wma.sampleRate), probe->sampleRate);
    EXPECT_EQ(wma.channels, probe->channels);
    EXPECT_EQ(wma.bitRate, 128);
    EXPECT_FALSE(wma.drmProtected);
    EXPECT_EQ(wma.year, "2024");
    // The track arrives as a number, whereas the year is compared as text.
    EXPECT_EQ(wma.track, 7);
    // File size over the maximum bit rate: the container's overhead counts as
    // playing time.
    EXPECT_NEAR(wma.duration, probe->duration, 0.15 * probe->duration);

    const AudioTitleInfo info = ReadAudioTitleInfo(path);
    // The title reader must round the same duration that the detailed reader found.
    EXPECT_EQ(info.duration, RoundSeconds(wma.duration));
    // The trailing space given to ffmpeg is gone. The umlaut in the artist stays, unlike in the
    // ID3 artist expectations above.
    EXPECT_EQ(info.title, "Hällo Welt");
    EXPECT_EQ(info.artist, "Künstler");
    EXPECT_EQ(info.album, "Alb");
    EXPECT_EQ(info.genre, "Pop");
}

TEST_F(WmaFiles, ImplausibleHeadersAreNotValid)
{
    // Channel count (3), then average bytes per second (48000) of the audio
    // format, at their offsets in the stream properties object.
    for (const auto &[offset, value] : {std::pair{80, QByteArray::fromHex("0300")},
                                        std::pair{86, QByteArray::fromHex("80BB0000")}}) {
        // Encodes the file again in each round, so that the second patch meets an otherwise intact
        // header and is tested alone.
        ASSERT_TRUE(ffmpegMake(path, noise(2), {"-c:a", "wmav2", "-metadata", "title=T"}));
        // The values are little-endian: 0300 is 3, and 80BB0000 is 0x0000BB80 = 48000, or 384
        // kbit/s.
        ASSERT_TRUE(patch(path, kStreamPropertiesGuid, value, offset));
        TWMAfile wma;
        EXPECT_FALSE(ReadWmaFile(path, wma));
        const AudioTitleInfo info = ReadAudioTitleInfo(path);
        EXPECT_EQ(info.duration, 0);
        // The file does carry the title "T". A rejected header must therefore suppress the tags as
        // well as the duration.
        EXPECT_EQ(info.title, "");
    }
}

TEST_F(WmaFiles, EncryptionObjectMarksProtectedFiles)
{
    // Both GUIDs have 16 bytes, so only the object's type changes while its size field and
    // contents stay. The file must still count as readable, now with the protection flag set.
    ASSERT_TRUE(patch(path, kHeaderExtensionGuid, kContentEncryptionGuid));
    TWMAfile wma;
    EXPECT_TRUE(ReadWmaFile(path, wma));
    EXPECT_TRUE(wma.drmProtected);
}

// ---- WAV ------------------------------------------------------------------

TEST(WavFiles, FfmpegWavWithListChunkAgreesWithFfprobe)
{
    REQUIRE_TOOLS("ffmpeg", "ffprobe");
    TempFolder dir;
    for (const auto &[rate, channels, codec] : {std::tuple{44100, 2, "pcm_s16le"}, std::tuple{22050, 1, "pcm_u8"},
                                                std::tuple{48000, 6, "pcm_s24le"}}) {
        // The three rates differ, so each round writes a file of its own.
        const QString wav = dir.file(QStringLiteral("t%1.wav").arg(rate));
        ASSERT_TRUE(ffmpegMake(wav, QStringLiteral("sine=frequency=440:duration=6.4:sample_rate=%1").arg(rate),
                               {"-ac", QString::number(channels), "-c:a", codec}));
        const auto probe = ffprobe(wav);
        ASSERT_TRUE(probe);
        TWAVfile info;
        ASSERT_TRUE(ReadWavFile(wav, info)) << wav.toStdString();
        EXPECT_EQ(int(info.sampleRate), probe->sampleRate);
        EXPECT_EQ(int(info.channels), probe->channels);
        EXPECT_NEAR(info.duration(), probe->duration, 0.001);
        // 6.4 seconds must come out as 6 whole seconds.
        EXPECT_EQ(ReadAudioTitleInfo(wav).duration, 6);

        AudioCheck check;
        check.Examine(wav);
        EXPECT_EQ(check.sampleRateText(), QString::number(rate));
        // Anything but one channel expects the marker, including the file with six channels.
        EXPECT_EQ(check.stereoMarker(), channels == 1 ? "" : "STEREO");
    }
}

} // namespace
