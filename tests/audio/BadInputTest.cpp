// Damaged, cut-off, oversized and foreign files through every audio reader,
// in a build with AddressSanitizer and UndefinedBehaviorSanitizer: a reader
// may refuse such a file but must never read outside its bytes, divide by
// zero or overflow.

#include "audio/AudioCheck.h"
#include "audio/AudioTitleInfo.h"
#include "audio/ByteSource.h"
#include "audio/Id3Tags.h"
#include "audio/MpegAudio.h"
#include "audio/WavFile.h"
#include "audio/WmaFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace {

// Runs every reader over one input. The bytes are copied into a buffer of
// exactly their size, so that reading one byte too far is caught.
void readAll(const QByteArray &input)
{
    const auto size = input.size();
    std::unique_ptr<char[]> exact(new char[size_t(std::max<qsizetype>(size, 1))]);
    std::copy(input.begin(), input.end(), exact.get());
    MemorySource source(QByteArrayView(exact.get(), size));

    TMpegInfo scan;
    const AudioTitleInfo title = ReadMp3TitleInfo(source, &scan);
    EXPECT_GE(title.duration, 0);
    ReadId3v1Tag(source);

    TMPEGaudio mpeg;
    AnalyzeMpeg(source, mpeg);
    mpeg.valid();
    mpeg.encoder();
    mpeg.frameCount();
    mpeg.channelModeText();

    TWMAfile wma;
    ReadWma(source, wma);
    ReadWmaTitleInfo(source);
    TWAVfile wav;
    ReadWav(source, wav);
    wav.duration();
    ReadWavTitleInfo(source);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The committed fixtures, and real files from ffmpeg when it is installed.
std::vector<std::pair<QString, QByteArray>> seeds(const QTemporaryDir &dir)
{
    std::vector<std::pair<QString, QByteArray>> out;
    const QDir data(QStringLiteral(MELVORA_TEST_DATA "/audio"));
    for (const QString &name : data.entryList({"*.mp3", "*.wav", "*.wma"}, QDir::Files))
        out.emplace_back(name, readFile(data.filePath(name)));

    if (QStandardPaths::findExecutable("ffmpeg").isEmpty())
        return out;
    const std::pair<const char *, QStringList> made[] = {
        {"v23.mp3", {"-c:a", "libmp3lame", "-b:a", "64k", "-metadata", "artist=Ärger ☃", "-metadata", "genre=(17)"}},
        {"v24.mp3", {"-c:a", "libmp3lame", "-q:a", "5", "-id3v2_version", "4", "-metadata", "album=Grüße"}},
        {"a.wma", {"-c:a", "wmav2", "-b:a", "64k", "-metadata", "title=Titel", "-metadata", "WM/Year=1999"}},
        {"a.wav", {"-c:a", "pcm_s16le"}},
    };
    for (const auto &[name, options] : made) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QProcess ffmpeg;
        ffmpeg.start("ffmpeg", QStringList{"-v", "error", "-y", "-f", "lavfi", "-i", "sine=duration=0.5"} + options
                                   + QStringList{path});
        if (ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0)
            out.emplace_back(QString::fromLatin1(name), readFile(path));
        else
            ADD_FAILURE() << "ffmpeg could not make " << name;
    }
    return out;
}

TEST(BadInput, HandMadeOddities)
{
    auto be = [](quint32 v) { return QByteArray(1, char(v >> 24)) + char(v >> 16) + char(v >> 8) + char(v); };
    const QByteArray frameHeader("\xFF\xFB\x90\x00", 4);
    const QByteArray asfHeader = QByteArray::fromHex("3026B2758E66CF11A6D900AA0062CE6C");
    const QByteArray cases[] = {
        {},
        QByteArray(1, '\xFF'),
        QByteArray("ID3"),
        QByteArray("ID3\x04\x00\x10\x7F\x7F\x7F\x7F", 10),                  // a 256 MB tag, then nothing
        QByteArray("ID3\x03\x00\x40\x00\x00\x00\x0A", 10) + be(0xFFFFFFFF), // extended header larger than the tag
        QByteArray("ID3\x03\x00\x80\x00\x00\x01\x00", 10) + QByteArray(128, '\xFF'),
        QByteArray("ID3\x02\x00\x00\x00\x00\x00\x10TP1\xFF\xFF\xFF", 16),   // frame larger than the tag
        frameHeader.repeated(2000),                                          // a header at every fourth byte
        QByteArray(70000, '\xFF'),
        frameHeader + QByteArray(32, '\0') + "Xing" + be(1) + be(0xFFFFFFFF) + frameHeader.repeated(400),
        frameHeader + QByteArray(32, '\0') + "VBRI" + QByteArray(6, '\0') + be(1) + be(0),
        asfHeader + QByteArray(8, '\0') + be(0xFFFFFFFF) + QByteArray(2, '\0'),  // object count of four billion
        asfHeader + QByteArray(8, '\0') + QByteArray("\x05\x00\x00\x00", 4) + QByteArray(2, '\0')
            + asfHeader + QByteArray(8, '\0'),                                 // an object of size 0
        QByteArray("RIFF\xFF\xFF\xFF\xFFWAVEfmt \xFF\xFF\xFF\xFF", 20) + QByteArray(16, '\0'),
        QByteArray("RIFF\x24\x00\x00\x00WAVEfmt \x10\x00\x00\x00", 20) + QByteArray(16, '\0')
            + "LIST" + QByteArray("\xF0\xFF\xFF\xFF", 4),                      // chunk walk past the end
    };
    for (const QByteArray &c : cases)
        readAll(c);
}

TEST(BadInput, MutatedFixturesAndRealFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto inputs = seeds(dir);
    ASSERT_GE(inputs.size(), 6u);
    std::mt19937 random(20260214);
    for (const auto &[name, bytes] : inputs) {
        SCOPED_TRACE(name.toStdString());
        readAll(bytes);
        const qsizetype n = bytes.size();
        // Every cut through the headers, and a few further on.
        for (qsizetype len = 0; len < std::min<qsizetype>(n, 200); ++len)
            readAll(bytes.left(len));
        for (int i = 0; i < 40; ++i)
            readAll(bytes.left(std::uniform_int_distribution<qsizetype>(0, n)(random)));
        // Single bytes set to extreme or random values, mostly in the
        // first kilobytes where the headers are.
        for (int i = 0; i < 600; ++i) {
            QByteArray m = bytes;
            const qsizetype limit = i % 4 == 0 ? n : std::min<qsizetype>(n, 4096);
            if (limit == 0)
                break;
            const qsizetype at = std::uniform_int_distribution<qsizetype>(0, limit - 1)(random);
            const int kind = i % 3;
            m[at] = kind == 0 ? '\xFF' : kind == 1 ? '\0' : char(random());
            readAll(m);
        }
        // Runs of 0xFF over size fields.
        for (int i = 0; i < 60 && n > 8; ++i) {
            QByteArray m = bytes;
            const qsizetype at = std::uniform_int_distribution<qsizetype>(0, std::min<qsizetype>(n, 1024) - 4)(random);
            m.replace(at, 4, QByteArray(4, '\xFF'));
            readAll(m);
        }
    }
}

TEST(BadInput, WrongExtensionsAndFoldersThroughThePathReaders)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir data(QStringLiteral(MELVORA_TEST_DATA "/audio"));
    const QStringList names = data.entryList({"*.mp3"}, QDir::Files);
    ASSERT_FALSE(names.isEmpty());
    std::mt19937 random(7);
    QByteArray garbage(20000, '\0');
    for (char &c : garbage)
        c = char(random());
    {
        QFile g(dir.filePath("garbage.bin"));
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(garbage);
    }
    QFile(dir.filePath("empty.bin")).open(QIODevice::WriteOnly);
    QStringList sources{dir.filePath("garbage.bin"), dir.filePath("empty.bin")};
    for (const QString &n : names)
        sources << data.filePath(n);

    AudioCheck check;
    for (const QString &src : sources) {
        for (const char *ext : {"mp3", "MP3", "wma", "wav", "ogg"}) {
            const QString path = dir.filePath(QFileInfo(src).completeBaseName() + "." + ext);
            QFile::remove(path);
            ASSERT_TRUE(QFile::copy(src, path));
            ReadAudioTitleInfo(path);
            TMPEGaudio mpeg;
            AnalyzeMpegFile(path, mpeg);
            TWMAfile wma;
            ReadWmaFile(path, wma);
            TWAVfile wav;
            ReadWavFile(path, wav);
            check.Examine(path);
            check.ExamineForWindow(path);
        }
    }
    // A folder and a missing file are no audio files either.
    for (const QString &path : {dir.path(), dir.filePath("missing.mp3"), QString()}) {
        EXPECT_EQ(ReadAudioTitleInfo(path).duration, 0);
        TMPEGaudio mpeg;
        EXPECT_FALSE(AnalyzeMpegFile(path, mpeg) && mpeg.valid());
        check.Examine(path);
        EXPECT_EQ(check.sampleRateText(), "");
    }
}

} // namespace
