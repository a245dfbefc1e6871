// Reading 300 music titles, the most a slideshow holds, as the audio list
// does when a slideshow loads: title reading and examination of each file.
// Prints the time per file beside ffprobe reading the same files, measured
// in the same run.

#include "app/ProcessSetup.h"
#include "audio/AudioCheck.h"
#include "audio/AudioTitleInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Three source files come out of ffmpeg and are copied in turn until kTitles files lie in a
// temporary folder. Three timed passes then run ReadAudioTitleInfo and AudioCheck::Examine over
// every copy, and the fastest pass is printed. One AudioCheck serves all passes. The first kProbed
// copies are then given to ffprobe, one process each, as the yardstick.
constexpr int kTitles = 300;
// Must not exceed kTitles, because it indexes the same file list. As the kinds alternate, 30 files
// hold ten of each.
constexpr int kProbed = 30;

// QProcess::execute waits for ffmpeg and answers a negative number when it cannot start or
// crashes, so only a finished, successful run gives true. The options stand after the input and
// therefore apply to the output file.
bool make(const QString &path, const QStringList &options)
{
    QStringList args{"-v", "error", "-y", "-f", "lavfi", "-i", "anoisesrc=d=240:c=pink:r=44100:a=0.3", "-ac", "2"};
    return QProcess::execute("ffmpeg", args + options + QStringList{path}) == 0;
}

} // namespace

int main(int argc, char **argv)
{
    SetupProcess(ProcessKind::Headless);
    QCoreApplication app(argc, argv);
    if (QStandardPaths::findExecutable("ffmpeg").isEmpty() || QStandardPaths::findExecutable("ffprobe").isEmpty()) {
        std::fprintf(stderr, "bench-audio-info: needs ffmpeg and ffprobe\n");
        return 1;
    }
    QTemporaryDir scratch(QDir::tempPath() + "/bench-audio-XXXXXX");
    const QString dir = scratch.path() + "/";
    // Four-minute titles of the kinds a user adds: CBR and VBR MP3 with tags, WAV.
    const std::pair<const char *, QStringList> kinds[] = {
        {"cbr.mp3", {"-c:a", "libmp3lame", "-b:a", "192k", "-metadata", "artist=Künstler", "-metadata", "genre=(17)"}},
        {"vbr.mp3", {"-c:a", "libmp3lame", "-q:a", "2", "-id3v2_version", "4", "-metadata", "album=Grüße"}},
        {"pcm.wav", {"-c:a", "pcm_s16le"}},
    };
    QStringList files;
    for (const auto &[name, options] : kinds) {
        const QString source = dir + name;
        if (!make(source, options)) {
            std::fprintf(stderr, "bench-audio-info: ffmpeg could not make %s\n", name);
            return 1;
        }
    }
    for (int i = 0; i < kTitles; ++i) {
        // The 3 has to match the number of entries in kinds. Title 4 takes kinds[1] and becomes
        // t4_vbr.mp3, so the extension stays at the end.
        const auto &kind = kinds[i % 3].first;
        const QString copy = dir + QStringLiteral("t%1_").arg(i) + kind;
        QFile::copy(dir + kind, copy);
        files << copy;
    }

    AudioCheck check;
    double best = 1e9;
    qint64 total = 0;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer t;
        t.start();
        // Reset for each pass, so that the printed total covers the 300 titles once and not three
        // times.
        total = 0;
        for (const QString &f : files) {
            total += ReadAudioTitleInfo(f).duration;
            check.Examine(f);
        }
        best = std::min(best, t.nsecsElapsed() / 1e9);
    }
    std::printf("title reading + examination, %d titles of 4 min:  %.2f ms per title (total %lld s of music)\n",
                kTitles, best * 1000 / kTitles, static_cast<long long>(total));

    QElapsedTimer t;
    t.start();
    // The figure includes starting a process for each file. The output goes to /dev/null because
    // execute would otherwise pass it on to this program's own console.
    for (int i = 0; i < kProbed; ++i)
        QProcess::execute("ffprobe", {"-v", "error", "-show_entries", "format=duration:stream=sample_rate",
                                      "-of", "csv=p=0", "-o", "/dev/null", files[i]});
    std::printf("reference: ffprobe on the same kind of files:       %.2f ms per title\n",
                t.nsecsElapsed() / 1e6 / kProbed);
    return 0;
}
