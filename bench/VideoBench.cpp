// video-production-bench PICTURE_FOLDER [MP3] [--code CODE] [--resolution N] [--ntsc] [--seconds S]
//                        [--keep FILE]
//
// One whole video production (key frames, transitions, audio join,
// encoding) of every JPEG in the folder at 5 (or S) seconds each with fades,
// as the production window runs it. Prints the wall time, the processor time and
// the peak memory of the process; bench/video.sh sets the ffmpeg program's
// figures beside it. --keep copies the produced video to FILE, to compare
// the output of two builds.

#include "app/ProcessSetup.h"
#include "production/VideoProduction.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>

int main(int argc, char **argv)
{
    SetupProcess(ProcessKind::Headless);
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QTextStream out(stdout);
    if (args.isEmpty()) {
        out << "usage: video-production-bench PICTURE_FOLDER [MP3] [--code CODE] [--resolution N] [--ntsc]"
               " [--seconds S] [--keep FILE]\n";
        return 2;
    }
    VideoJob job;
    job.code = QStringLiteral("DVD");
    QString keep;
    QString showTime = QStringLiteral("5");
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == u"--code" && i + 1 < args.size()) {
            job.code = args[i + 1];
            args.remove(i--, 2);
        } else if (args[i] == u"--resolution" && i + 1 < args.size()) {
            job.resolutionIndex = args[i + 1].toInt();
            args.remove(i--, 2);
        } else if (args[i] == u"--keep" && i + 1 < args.size()) {
            keep = args[i + 1];
            args.remove(i--, 2);
        } else if (args[i] == u"--seconds" && i + 1 < args.size()) {
            showTime = args[i + 1];
            args.remove(i--, 2);
        } else if (args[i] == u"--ntsc") {
            job.norm = VideoFormats::Norm::Ntsc;
            args.remove(i--);
        }
    }
    const QDir pictures(args.value(0));
    job.projectFolder = pictures.absolutePath() + u'/';
    for (const QString &name : pictures.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name))
        job.pictures.append({name, name, showTime + QStringLiteral(" sec"), QStringLiteral("Fade")});
    if (args.size() > 1)
        job.audioFiles << QFileInfo(args[1]).absoluteFilePath();
    QTemporaryDir work;
    job.title = job.safeTitle = QStringLiteral("bench");
    job.videoFolder = work.path() + QStringLiteral("/video/");
    job.encoderFolder = work.path() + QStringLiteral("/video/encoder/");
    job.logFile = work.path() + QStringLiteral("/Melvora.log");
    job.errorLogFile = work.path() + QStringLiteral("/ErrorLog.txt");
    job.closingPictureFolder = QCoreApplication::applicationDirPath() + QStringLiteral("/closing/");
    job.textVisible = true;

    VideoProduction production;
    QEventLoop loop;
    VideoProduction::Result result;
    QObject::connect(&production, &VideoProduction::finished, &loop, [&](const VideoProduction::Result &r) {
        result = r;
        loop.quit();
    });
    QElapsedTimer timer;
    timer.start();
    if (!production.start(job))
        return 1;
    loop.exec();
    const double seconds = timer.elapsed() / 1000.0;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double cpu = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    if (!result.completed) {
        out << "production failed: " << result.error << "\n";
        return 1;
    }
    if (!keep.isEmpty()) {
        QFile::remove(keep);
        if (!QFile::copy(result.outputFile, keep)) {
            out << "cannot copy the video to " << keep << "\n";
            return 1;
        }
    }
    out << QStringLiteral("production %1 %2x%3: %4 pictures, %5 frames, %6 s wall, %7 s cpu, peak memory %8 MB\n")
               .arg(job.code)
               .arg(production.frameSize().width())
               .arg(production.frameSize().height())
               .arg(job.pictures.size())
               .arg(production.frameCount())
               .arg(seconds, 0, 'f', 2)
               .arg(cpu, 0, 'f', 2)
               .arg(usage.ru_maxrss / 1024);
    return 0;
}
