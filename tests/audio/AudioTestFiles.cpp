/*
 * Builds command lines for ffmpeg, lame, sox and ffprobe and runs them through
 * testsupport::runProgram, taking a result of 0 as success. The text from noise() serves as the
 * source for ffmpegMake, whose WAV output can go on to lameMake or soxMake. ffprobe then reads the
 * finished file and supplies the reference values.
 */
#include "AudioTestFiles.h"

#include "TestSupport.h"

namespace audiotest {

bool ffmpegMake(const QString &output, const QString &source, const QStringList &options)
{
    QStringList args{"-v", "error", "-y", "-f", "lavfi", "-i", source};
    args << options << output;
    return testsupport::runProgram("ffmpeg", args) == 0;
}

bool lameMake(const QString &output, const QString &wav, const QStringList &options)
{
    QStringList args{"--quiet"};
    args << options << wav << output;
    return testsupport::runProgram("lame", args) == 0;
}

bool soxMake(const QString &output, const QString &wav, const QStringList &options)
{
    return testsupport::runProgram("sox", QStringList{wav} + options + QStringList{output}) == 0;
}

std::optional<Probe> ffprobe(const QString &path, bool countFrames)
{
    QByteArray out;
    QStringList args{"-v", "error", "-select_streams", "a:0", "-show_entries",
                     "format=duration:stream=sample_rate,channels,bit_rate,nb_read_frames", "-of",
                     "default=noprint_wrappers=1", path};
    // Counting makes ffprobe decode the whole stream, so it happens on request only. Otherwise
    // frames stays 0.
    if (countFrames)
        args.prepend("-count_frames");
    if (testsupport::runProgram("ffprobe", args, &out) != 0)
        return std::nullopt;
    Probe p;
    for (const QByteArray &line : out.split('\n')) {
        // Output lines have the form key=value. A value that is no number, such as N/A, converts
        // to 0, just like a key that is absent.
        const QByteArray value = line.mid(line.indexOf('=') + 1).trimmed();
        if (line.startsWith("duration="))
            p.duration = value.toDouble();
        else if (line.startsWith("sample_rate="))
            p.sampleRate = value.toInt();
        else if (line.startsWith("channels="))
            p.channels = value.toInt();
        else if (line.startsWith("bit_rate="))
            p.bitRate = value.toInt();
        else if (line.startsWith("nb_read_frames="))
            p.frames = value.toLongLong();
    }
    return p;
}

QString noise(double seconds, int rate)
{
    return QStringLiteral("anoisesrc=d=%1:c=pink:r=%2:a=0.3").arg(seconds).arg(rate);
}

} // namespace audiotest
