// Corner cases on small hand-made files: tag layouts ffmpeg does not write,
// damaged streams, and the text rules of the audio list.

#include "AudioTestFiles.h"
#include "TestSupport.h"

#include "audio/AudioTitleInfo.h"
#include "audio/ByteSource.h"
#include "audio/Id3Tags.h"
#include "audio/MpegAudio.h"
#include "audio/WavFile.h"

namespace {

// A missing or empty fixture is a non-fatal failure that prints the file name. The caller still
// gets the empty array and goes on, so later failures in the same test may only be a consequence.
QByteArray fixture(const char *name)
{
    const QByteArray bytes = testsupport::readFile(testsupport::testDataDir() + "/audio/" + name);
    EXPECT_FALSE(bytes.isEmpty()) << name;
    return bytes;
}

// 2 s of MPEG 2.5 layer III, 8000 Hz mono, 72-byte frames, no tag.
const QByteArray &plainFrames()
{
    // Read on the first call and then shared. Its size also serves as a yardstick: subtracted from
    // a file that ends with these frames, it gives the offset where the audio starts.
    static const QByteArray frames = fixture("plain_8k.mp3");
    return frames;
}

// Takes whole unsigned values and keeps just the low byte of each, so callers can pass shifted
// numbers without masking them. For n = 0x12345, n >> 8 is 0x123 and goes out as 0x23.
QByteArray raw(std::initializer_list<unsigned> values)
{
    QByteArray out;
    for (unsigned v : values)
        out.append(char(v & 0xFF));
    return out;
}

// Seven bits per byte with the top bit clear, so a size can never contain 0xFF. 257 becomes 00 00
// 02 01, since 2 * 128 + 1 = 257. Bits from 2^28 upwards are lost.
QByteArray synchsafe(quint32 n)
{
    return raw({(n >> 21) & 0x7F, (n >> 14) & 0x7F, (n >> 7) & 0x7F, n & 0x7F});
}

QByteArray be32(quint32 n)
{
    return raw({n >> 24, n >> 16, n >> 8, n});
}

// Works on UTF-16 code units, low byte first: "ü" (U+00FC) gives FC 00. The mark is optional
// because ID3 encoding 1 expects one and encoding 2 does without.
QByteArray utf16le(const QString &s, bool bom)
{
    QByteArray out = bom ? QByteArray("\xFF\xFE", 2) : QByteArray();
    for (QChar c : s)
        out.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    return out;
}

QByteArray utf16be(const QString &s, bool bom)
{
    QByteArray out = bom ? QByteArray("\xFE\xFF", 2) : QByteArray();
    for (QChar c : s)
        out.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    return out;
}

// Applies the unsynchronisation scheme: a zero byte after every 0xFF that
// could be mistaken for a frame sync (or is followed by zero).
QByteArray unsynchronise(const QByteArray &in)
{
    QByteArray out;
    // Looks ahead in the input, not in the output, so an inserted zero is never examined again.
    // The mark FF FE becomes FF 00 FE, and a "ÿ" stored as FF 00 becomes FF 00 00. The size test
    // must come first, because a 0xFF at the very end has no next byte and still gets its zero.
    for (qsizetype i = 0; i < in.size(); ++i) {
        out.append(in[i]);
        if (quint8(in[i]) == 0xFF && (i + 1 == in.size() || quint8(in[i + 1]) >= 0xE0 || in[i + 1] == 0))
            out.append('\0');
    }
    return out;
}

// ID3v2.2 layout: a three-letter id and a 24-bit size, with no flag bytes.
QByteArray frame2(const char *id, const QByteArray &data)
{
    const quint32 n = quint32(data.size());
    return QByteArray(id, 3) + raw({n >> 16, n >> 8, n}) + data;
}
// ID3v2.3 layout: the size is a plain 32-bit number, followed by two flag bytes. The size counts
// the data alone, not these ten header bytes.
QByteArray frame3(const char *id, const QByteArray &data) { return QByteArray(id, 4) + be32(quint32(data.size())) + QByteArray(2, '\0') + data; }
// ID3v2.4 differs from 2.3 in the synchsafe size. Up to 127 data bytes both forms are identical;
// at 200 they part, 00 00 00 C8 against 00 00 01 48.
QByteArray frame4(const char *id, const QByteArray &data) { return QByteArray(id, 4) + synchsafe(quint32(data.size())) + QByteArray(2, '\0') + data; }

// The ten-byte tag header followed by the body. The size is synchsafe in each version and leaves
// out the header itself. The body must already be in the form the flags announce, as nothing is
// converted here.
QByteArray tag(int version, quint8 flags, const QByteArray &body)
{
    return QByteArray("ID3") + char(version) + '\0' + char(flags) + synchsafe(quint32(body.size())) + body;
}

// The leading zero byte is the ID3 text encoding number for Latin-1.
QByteArray latin(const char *s) { return QByteArray(1, '\0') + s; }

// Builds the fixed 128-byte record: 3 + 30 + 30 + 30 + 4 + 30 + 1. Track 0 means version 1.0,
// which has no track number.
QByteArray id3v1(const char *artist, const char *album, int track = 0)
{
    QByteArray t("TAG");
    // Pads with zero bytes and cuts text that is too long, so the fields behind it keep their
    // offsets.
    auto field = [&](const char *s, int n) { t += QByteArray(s).leftJustified(n, '\0', true); };
    field("Title", 30);
    field(artist, 30);
    field(album, 30);
    field("1999", 4);
    // Version 1.1 takes its last two comment bytes for a zero and the track number: 28 + 1 + 1 is
    // again 30. The zero in front of the track is what tells a reader that this is 1.1.
    field("comment", track ? 28 : 30);
    if (track)
        t += '\0' + QByteArray(1, char(track));
    t += char(17);
    return t;
}

AudioTitleInfo titleOf(const QByteArray &bytes, TMpegInfo *scan = nullptr)
{
    MemorySource source(bytes);
    return ReadMp3TitleInfo(source, scan);
}

// ---- Tag layouts ----------------------------------------------------------

struct TagLayout {
    // Also becomes the name of the test instance, so it has to be unique and made of letters,
    // digits and underscores only.
    const char *name;
    QByteArray file;
    const char *artist, *album, *genre;
};

// GoogleTest finds this by argument lookup and prints the short name. Without it a failure would
// describe the parameter by its raw bytes.
void PrintTo(const TagLayout &c, std::ostream *os) { *os << c.name; }

class TagLayouts : public testing::TestWithParam<TagLayout> {};

// Artist and album are compared in their cleaned form, hence "Juergen oelmann" for "Jürgen
// Ölmann". The title is expected to be empty even for the ID3v1 layouts, whose title field says
// "Title".
TEST_P(TagLayouts, TitleReading)
{
    const TagLayout &c = GetParam();
    TMpegInfo scan;
    const AudioTitleInfo info = titleOf(c.file, &scan);
    EXPECT_EQ(info.artist, QString::fromUtf8(c.artist));
    EXPECT_EQ(info.album, QString::fromUtf8(c.album));
    EXPECT_EQ(info.genre, QString::fromUtf8(c.genre));
    EXPECT_EQ(info.title, "");
    // Every layout is followed by the same two seconds of frames.
    EXPECT_EQ(info.duration, 2);
    EXPECT_TRUE(scan.valid);
}

// The closing "ÿ" is U+00FF, in little endian the bytes FF 00. That gives the unsynchronised
// layout a second place to undo, besides the byte order mark.
const QString kUmlautArtist = QString::fromUtf8("Jürgen Ölmann ÿ");

// The two extended headers count differently. In 2.3 the size 6 leaves out its own four bytes, ten
// in all; in 2.4 the 6 covers the whole header, four size bytes plus two. Encoding 7 does not
// exist, so its text is dropped. The ID3v1 record always carries genre 17, yet the fallback case
// keeps "Jazz" from its ID3v2 tag and the case without one expects no genre. The literal before
// the final "e" of "Grüße" is split, or the hex escape would swallow that letter.
INSTANTIATE_TEST_SUITE_P(
    Id3, TagLayouts,
    testing::Values(
        TagLayout{"v22_three_letter_frames",
                  tag(2, 0, frame2("TP1", latin("Nena")) + frame2("TAL", latin("99 Luftballons")) + frame2("TCO", latin("(13)")))
                      + plainFrames(),
                  "Nena", "99 Luftballons", "Pop"},
        TagLayout{"v23_unsynchronised_utf16",
                  tag(3, 0x80, unsynchronise(frame3("TPE1", '\1' + utf16le(kUmlautArtist, true)))) + plainFrames(),
                  "Juergen oelmann ÿ", "", ""},
        TagLayout{"v23_extended_header",
                  tag(3, 0x40, be32(6) + QByteArray(6, '\0') + frame3("TPE1", latin("Extended"))) + plainFrames(),
                  "Extended", "", ""},
        TagLayout{"v24_extended_header",
                  tag(4, 0x40, synchsafe(6) + QByteArray("\x01\x00", 2) + frame4("TALB", QByteArray("\x03Gr\xC3\xBC\xC3\x9F" "e")))
                      + plainFrames(),
                  "", "Grüße", ""},
        TagLayout{"utf16_big_endian_mark",
                  tag(3, 0, frame3("TPE1", '\1' + utf16be("Ärzte", true))) + plainFrames(), "aerzte", "", ""},
        TagLayout{"utf16_without_mark",
                  tag(4, 0, frame4("TPE1", '\2' + utf16be("Ohne", false))) + plainFrames(), "Ohne", "", ""},
        TagLayout{"unknown_encoding",
                  tag(3, 0, frame3("TPE1", QByteArray("\x07" "Seven"))) + plainFrames(), "", "", ""},
        TagLayout{"repeated_frame_last_counts",
                  tag(3, 0, frame3("TPE1", latin("First")) + frame3("TPE1", latin("Second"))) + plainFrames(),
                  "Second", "", ""},
        TagLayout{"frames_after_padding_ignored",
                  tag(3, 0, frame3("TCON", latin("Jazz")) + QByteArray(20, '\0') + frame3("TPE1", latin("Hidden")))
                      + plainFrames(),
                  "", "", "Jazz"},
        TagLayout{"id3v1_fallback",
                  tag(3, 0, frame3("TCON", latin("(8)"))) + plainFrames() + id3v1("Wer? Wie!", "\xDC-Platte"),
                  "Wer  Wie", "ue-Platte", "Jazz"},
        TagLayout{"id3v1_only", plainFrames() + id3v1("Solo", "Album", 5), "Solo", "Album", ""}),
    [](const testing::TestParamInfo<TagLayout> &info) { return std::string(info.param.name); });

// Reads the trailing record directly, without the title rules on top. The genre therefore stays
// the number 17, and the padding zeros must be gone from comment and year.
TEST(Id3v1, VersionOneOneHasTrackNumber)
{
    const QByteArray bytes = plainFrames() + id3v1("A", "B", 12);
    MemorySource source(bytes);
    const Id3v1Tag v1 = ReadId3v1Tag(source);
    ASSERT_TRUE(v1.found);
    EXPECT_TRUE(v1.v11);
    EXPECT_EQ(v1.track, 12);
    EXPECT_EQ(v1.comment, "comment");
    EXPECT_EQ(v1.year, "1999");
    EXPECT_EQ(v1.genre, 17);
}

// Numbers 0 to 125 have names; from 126 on the text comes back unchanged, as does text that holds
// no number. The opening parenthesis may be missing, and "(17)Rock" gives the name once, not
// twice.
TEST(Id3Text, GenreNumbers)
{
    const std::pair<const char *, const char *> cases[] = {
        {"(17)", "Rock"},       {"17)", "Rock"},     {"(0)", "Blues"},      {"(125)", "Dance Hall"},
        {"(126)", "(126)"},     {"(200)", "(200)"},  {"Rock", "Rock"},      {"(abc)", "(abc)"},
        {"(-1)", "(-1)"},       {"(17)Rock", "Rock"}, {"", ""},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(id3::resolveGenre(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

// Question and exclamation marks turn into blanks, then the ends are trimmed. In "Hurra! Hurra!"
// the first mark and the blank after it leave two blanks in the middle. "ß" is spelled out even
// without a capital umlaut.
TEST(Id3Text, NameCleaning)
{
    const std::pair<const char *, const char *> cases[] = {
        {"Wer?", "Wer"},
        {" Hurra! Hurra! ", "Hurra  Hurra"},
        {"Öl und öl", "oel und oel"},
        {"Ärger über", "aerger ueber"},
        {"nur kleine ä ö ü", "nur kleine ä ö ü"},   // only a capital umlaut starts the spelling out
        {"Straße", "Strasse"},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(id3::cleanName(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

// ---- Frame scan and analysis on damaged streams ---------------------------

TEST(MpegFixtures, FooterMovesTheAudioStart)
{
    const QByteArray bytes = fixture("footer_v24.mp3");
    MemorySource source(bytes);
    const Id3v2Tag v2 = ReadId3v2Tag(source);
    ASSERT_TRUE(v2.found);
    // Holds because the fixture ends with exactly the plain frames. The tag size must equal this
    // offset, so it has to include header and footer as well as the body.
    const qint64 audioStart = bytes.size() - plainFrames().size();
    EXPECT_EQ(v2.size, audioStart);

    TMpegInfo scan;
    const AudioTitleInfo info = titleOf(bytes, &scan);
    EXPECT_EQ(scan.firstFrame, audioStart);
    EXPECT_EQ(info.artist, "Juergen oelmann");
    EXPECT_EQ(info.genre, "Rock");
    EXPECT_EQ(info.duration, 2);

    TMPEGaudio mpeg;
    // The two readers count from different origins. The scan reports the first frame from the
    // start of the file, the analysis from the end of the tag, so the same frame is at audioStart
    // there and at 0 here.
    ASSERT_TRUE(AnalyzeMpeg(source, mpeg));
    EXPECT_EQ(mpeg.id3v2Size, audioStart);
    EXPECT_EQ(mpeg.frame.position, 0);
}

// Nothing but junk precedes the first frame, so both ways of counting give 100.
TEST(MpegFixtures, JunkBeforeTheFirstFrame)
{
    const QByteArray bytes = fixture("junk_before_frame.mp3");
    TMpegInfo scan;
    EXPECT_EQ(titleOf(bytes, &scan).duration, 2);
    EXPECT_EQ(scan.firstFrame, 100);
    MemorySource source(bytes);
    TMPEGaudio mpeg;
    ASSERT_TRUE(AnalyzeMpeg(source, mpeg));
    EXPECT_TRUE(mpeg.valid());
    EXPECT_EQ(mpeg.frame.position, 100);
}

TEST(MpegFixtures, XingWithoutFrameCountIsSkipped)
{
    TMpegInfo scan;
    // Called just to fill the scan; the title information itself is not needed here.
    titleOf(fixture("xing_no_frames.mp3"), &scan);
    ASSERT_TRUE(scan.valid);
    EXPECT_FALSE(scan.vbr);
    EXPECT_EQ(scan.firstFrame, 72);   // the frame behind the Xing frame
}

TEST(MpegFixtures, FileEndingInTheSecondFrameHasNoDuration)
{
    TMpegInfo scan;
    EXPECT_EQ(titleOf(fixture("truncated.mp3"), &scan).duration, 0);
    EXPECT_FALSE(scan.valid);
}

// Six frames of 1152 samples at 44100 Hz last about 0.157 s. The 624 bytes spread over that time
// are about 31.85 kbit/s, which agrees with the expected bit rate of 32.
TEST(MpegFixtures, VbriHeader)
{
    const QByteArray bytes = fixture("vbri.mp3");
    MemorySource source(bytes);
    TMPEGaudio mpeg;
    ASSERT_TRUE(AnalyzeMpeg(source, mpeg));
    ASSERT_TRUE(mpeg.vbr.found);
    EXPECT_EQ(mpeg.vbr.id, "VBRI");
    EXPECT_EQ(mpeg.vbr.frames, 6u);
    EXPECT_EQ(mpeg.vbr.bytes, 624u);
    EXPECT_EQ(mpeg.vbr.scale, 75);
    EXPECT_EQ(mpeg.frameCount(), 6);
    EXPECT_EQ(mpeg.bitRate(), 32);
    EXPECT_DOUBLE_EQ(mpeg.duration(), 6 * 1152 / 44100.0);
    EXPECT_EQ(mpeg.encoder(), "FhG");
    EXPECT_TRUE(mpeg.valid());
}

TEST(MpegAnalysis, EncoderGuessFromHeaderBits)
{
    // Header bytes 1 and 3 of an MPEG 1 layer III 128 kbit/s frame at 44100 Hz.
    struct Case {
        quint8 b1, b3;
        const char *encoder;
    };
    const Case cases[] = {
        {0xFB, 0x40, "FhG"},      // joint stereo, neither copyright nor original
        {0xFA, 0x44, "LAME"},     // original, CRC
        {0xFB, 0x0C, "Xing"},     // copyright and original, no CRC
        {0xFA, 0x80, "Shine"},    // dual channel with CRC
        {0xFB, 0xC0, "Unknown"},  // mono, nothing else
    };
    for (const Case &c : cases) {
        const QByteArray header = raw({0xFF, c.b1, 0x90, c.b3});
        // 144 * 128000 / 44100 is 417.96, so an unpadded frame has 417 bytes, four of them header.
        // The filler 0x55 can't look like a sync byte, and the repeated frame puts a matching
        // header exactly where the next one is due.
        QByteArray frame = header + QByteArray(417 - 4, '\x55');
        const QByteArray bytes = frame + frame + frame;
        MemorySource source(bytes);
        TMPEGaudio mpeg;
        ASSERT_TRUE(AnalyzeMpeg(source, mpeg));
        ASSERT_TRUE(mpeg.frame.found);
        // Cast to int because a quint8 would be printed as a character.
        EXPECT_EQ(mpeg.encoder(), c.encoder) << int(c.b1) << " " << int(c.b3);
    }
}

// ---- WAV headers ----------------------------------------------------------

QByteArray wavHeader(int formatSize, quint16 channels, quint32 rate, quint16 bits, quint32 dataSize)
{
    auto le16 = [](unsigned v) { return raw({v, v >> 8}); };
    auto le32 = [](unsigned v) { return raw({v, v >> 8, v >> 16, v >> 24}); };
    // Bytes per sample across the channels, for example 2 * 16 / 8 = 4. With 0 channels it is 0,
    // and so is the byte rate.
    const quint16 align = quint16(channels * bits / 8);
    QByteArray fmt = le16(1) + le16(channels) + le32(rate) + le32(rate * align) + le16(align) + le16(bits);
    // Fills the format chunk up to its announced size, so formatSize must be at least 16.
    fmt += QByteArray(formatSize - 16, '\0');
    const QByteArray body = "WAVE" + QByteArray("fmt ") + le32(quint32(formatSize)) + fmt + "data" + le32(dataSize);
    // The RIFF size counts everything after its own eight bytes, the samples included, although
    // the caller has to append those.
    return "RIFF" + le32(quint32(body.size() + dataSize)) + body;
}

TEST(WavHeaders, DataSizeBehindFormatChunksOfEitherSize)
{
    // The header is 12 bytes of RIFF start, 8 + formatSize of format chunk and 8 of data chunk
    // head, so 44 or 46 bytes. A reader with a fixed data offset of 44 would fail the second
    // round. 441000 bytes at 4 per sample are 110250 samples, or 2.5 s.
    for (const int formatSize : {16, 18}) {
        const QByteArray bytes = wavHeader(formatSize, 2, 44100, 16, 441000) + QByteArray(441000, '\0');
        MemorySource source(bytes);
        TWAVfile wav;
        ASSERT_TRUE(ReadWav(source, wav)) << formatSize;
        EXPECT_EQ(wav.dataSize, 441000u);
        EXPECT_EQ(wav.headerSize, formatSize + 28);
        EXPECT_EQ(wav.sampleCount, 110250);
        EXPECT_DOUBLE_EQ(wav.duration(), 2.5);
        EXPECT_EQ(ReadWavTitleInfo(source).duration, 2);   // 2.5 rounds to even
    }
}

TEST(WavHeaders, NotAWaveFile)
{
    QByteArray bytes = wavHeader(16, 2, 44100, 16, 100) + QByteArray(100, '\0');
    // Overwrites "WAVE" and leaves "RIFF" in place, so the refusal has to come from the form type.
    bytes.replace(8, 4, "AVI ");
    MemorySource source(bytes);
    TWAVfile wav;
    EXPECT_FALSE(ReadWav(source, wav));
    EXPECT_EQ(ReadWavTitleInfo(source).duration, 0);
    // With no channels the block size is 0 and no sample count can be worked out, so the header
    // has to be refused.
    QByteArray noChannels = wavHeader(16, 0, 44100, 16, 100);
    MemorySource none(noChannels);
    EXPECT_FALSE(ReadWav(none, wav));
}

} // namespace
