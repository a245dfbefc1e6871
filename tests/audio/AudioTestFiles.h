#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Real audio files made by outside tools during a test, and what ffprobe
// says about them.
namespace audiotest {

// Runs ffmpeg with a generated source (a lavfi graph such as
// "sine=frequency=440:duration=8") and the given output options; answers
// false when ffmpeg fails.
bool ffmpegMake(const QString &output, const QString &source, const QStringList &options);
// Encodes a WAV file with the lame program.
bool lameMake(const QString &output, const QString &wav, const QStringList &options);

struct Probe {
    double duration = 0;
    int sampleRate = 0;
    int channels = 0;
    int bitRate = 0;        // bit/s of the audio stream
    qint64 frames = 0;      // audio frames decoded, with countFrames only
};
std::optional<Probe> ffprobe(const QString &path, bool countFrames = false);

// Makes a file with sox from a generated WAV file; the ending picks the format.
bool soxMake(const QString &output, const QString &wav, const QStringList &options = {});

// A noise source: realistic bit rates for the variable-rate encoders.
QString noise(double seconds, int rate = 44100);

// Skips the current test when a tool is missing.
#define REQUIRE_TOOLS(...)                                                       \
    for (const char *tool : {__VA_ARGS__})                                       \
        if (!testsupport::haveProgram(QString::fromLatin1(tool)))                \
            GTEST_SKIP() << tool << " is not installed";

} // namespace audiotest

#include <QString>
#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
