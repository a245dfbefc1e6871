/*
 * Makes one video from a slideshow folder without any window. run() parses the arguments, starts
 * the program context with scripted dialogs, loads the slideshow, turns it into a job and waits in
 * a local event loop until the production reports its end. Progress, warnings and errors go to
 * err, while out gets nothing but the path of the finished video, so a script can read it
 * directly. The exit code is 2 for bad arguments, 1 for a failed or aborted run and 0 for a
 * finished video.
 */
#include "MakeVideoCommand.h"

#include "VideoJobFromSlideshow.h"
#include "VideoProduction.h"
#include "app/AppContext.h"
#include "project/AudioIni.h"
#include "project/PicturesIni.h"
#include "project/ProjectStore.h"
#include "util/ScriptedDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>

namespace MakeVideoCommand {

namespace {

const char kUsage[] =
    "usage: melvora-make video SLIDESHOW_FOLDER|--example --format CODE [--ntsc] [--resolution N]\n"
    "           [--3gp-resolution N] [--audio-bitrate 96|128|192|256|320] [--out DIR]\n";

// A non-empty error means parsing failed and the other fields must not be used.
struct Options {
    QString folder;
    VideoFormatChoice choice;
    QString outDir;
    bool example = false;   // the example slideshow of the slideshow root
    QString error;
};

// Reads the number that follows option args[i]. Only success writes *value and moves i onto the
// number, so the caller's loop then steps past it. At the end of the list args.value() gives an
// empty string, which fails toInt() and ends in the same range message.
bool readInt(const QStringList &args, qsizetype &i, int lo, int hi, int *value, QString *error)
{
    bool ok = false;
    const int v = args.value(i + 1).toInt(&ok);
    if (!ok || v < lo || v > hi) {
        *error = QStringLiteral("%1 takes a number from %2 to %3").arg(args[i]).arg(lo).arg(hi);
        return false;
    }
    *value = v;
    ++i;
    return true;
}

Options parse(const QStringList &args)
{
    Options o;
    // Stops at the first error, so a later argument cannot overwrite its message.
    for (qsizetype i = 0; i < args.size() && o.error.isEmpty(); ++i) {
        const QString &a = args[i];
        // As the last argument, without a code after it, --format falls through to the "--" branch
        // and is reported as an unknown option; --out behaves the same way. The code is
        // upper-cased, so "dvd" and "DVD" are the same choice.
        if (a == u"--format" && i + 1 < args.size()) {
            o.choice.code = args[++i].toUpper();
        } else if (a == u"--ntsc") {
            o.choice.norm = VideoFormats::Norm::Ntsc;
        } else if (a == u"--pal") {
            o.choice.norm = VideoFormats::Norm::Pal;
        } else if (a == u"--resolution") {
            readInt(args, i, 0, VideoFormats::kResolutionCount - 1, &o.choice.resolutionIndex, &o.error);
        } else if (a == u"--3gp-resolution") {
            readInt(args, i, 0, VideoFormats::kGp3Count - 1, &o.choice.gp3Index, &o.error);
        } else if (a == u"--audio-bitrate") {
            // The range check alone would let 200 through; the list then refuses it. The
            // short-circuit keeps the message from readInt() when that has already failed.
            if (readInt(args, i, 96, 320, &o.choice.audioKbit, &o.error)
                && !QList<int>{96, 128, 192, 256, 320}.contains(o.choice.audioKbit))
                o.error = QStringLiteral("--audio-bitrate takes 96, 128, 192, 256 or 320");
        } else if (a == u"--example") {
            o.example = true;
        } else if (a == u"--out" && i + 1 < args.size()) {
            o.outDir = args[++i];
        } else if (a.startsWith(u"--")) {
            o.error = QStringLiteral("unknown option ") + a;
        } else if (o.folder.isEmpty()) {
            o.folder = a;
        } else {
            o.error = QStringLiteral("one slideshow folder only");
        }
    }
    // Exactly one of folder and --example must be given. Neither makes this true == true, both
    // make it false == false, and either case is an error; the value of example then picks the
    // message.
    if (o.error.isEmpty() && o.folder.isEmpty() == !o.example)
        o.error = o.example ? QStringLiteral("--example takes no folder") : QStringLiteral("no slideshow folder given");
    if (o.error.isEmpty() && !VideoFormats::engineFormatCodes().contains(o.choice.code))
        o.error = QStringLiteral("--format takes one of ") + VideoFormats::engineFormatCodes().join(u", ");
    return o;
}

// Names of Pictures.ini and Audio.ini that did not make it into the loaded
// slideshow (missing files, names with a folder part): a script learns
// what the video leaves out.
QStringList skippedAtLoad(const QString &folder, const Slideshow &show)
{
    // The loaded entries are cut down to bare file names first, because the names in the ini files
    // are compared with them as exact text.
    QStringList skipped;
    QStringList pictures, titles;
    for (const PictureEntry &p : show.pictures)
        pictures << QFileInfo(p.GPath).fileName();
    for (const AudioEntry &a : show.audio)
        titles << QFileInfo(a.path).fileName();
    for (const PicturesIni::Line &line : PicturesIni::read(folder + QStringLiteral("/Pictures.ini")))
        if (!line.fileName.isEmpty() && !pictures.contains(line.fileName))
            skipped << QStringLiteral("picture skipped: ") + line.fileName + QStringLiteral(" (missing)");
    for (const QString &name : AudioIni::read(folder + QStringLiteral("/Audio.ini")))
        if (!titles.contains(name))
            skipped << QStringLiteral("music title skipped: ") + name + QStringLiteral(" (missing)");
    return skipped;
}

} // namespace

int run(const QStringList &args, QTextStream &out, QTextStream &err)
{
    const Options o = parse(args);
    if (!o.error.isEmpty()) {
        err << "melvora-make video: " << o.error << "\n" << kUsage;
        err.flush();
        return 2;
    }

    // The program's own start-up: edition from the program name, language,
    // folders, texts and the shipped example slideshow.
    ScriptedDialogs dialogs;
    // Declared after dialogs, so it is destroyed first and its dialogs pointer stays valid for its
    // whole life.
    AppContext app;
    app.dialogs = &dialogs;
    app.startUp(CommandLineStartupInput());

    // A bare name is a slideshow of the slideshow root.
    QString folder = o.folder;
    if (o.example)
        folder = app.isGerman() ? QStringLiteral("Diashow_0001") : QStringLiteral("Slideshow_0001");
    // A folder that exists as given, relative to the working directory, wins over one of the same
    // name in the slideshow root.
    if (!QFileInfo(folder).isDir() && QFileInfo(app.folders.slideshowRoot + folder).isDir())
        folder = app.folders.slideshowRoot + folder;
    folder = QFileInfo(folder).absoluteFilePath();

    Slideshow show;
    if (!loadSlideshowForVideo(folder, app, dialogs, show)) {
        err << "melvora-make video: no slideshow with pictures in " << folder << "\n";
        err.flush();
        return 1;
    }

    // Reported before the production starts, so these warnings come out even if it fails later.
    for (const QString &line : skippedAtLoad(folder, show))
        err << "melvora-make video: " << line << "\n";
    for (const QString &text : dialogs.texts())
        err << "melvora-make video: " << text << "\n";
    err.flush();

    VideoJob job = videoJobFromSlideshow(show, app, o.choice);
    // The encoder folder is derived from the video folder, so both have to move together. The
    // trailing slash is needed because names are appended directly.
    if (!o.outDir.isEmpty()) {
        job.videoFolder = QDir(o.outDir).absolutePath() + u'/';
        job.encoderFolder = job.videoFolder + QStringLiteral("encoder/");
    }

    VideoProduction production;
    QEventLoop loop;
    VideoProduction::Result result;
    QString lastLabel;
    // The handlers are connected before start(), so no early signal is missed. They hold
    // references to locals of this function, which stay alive while the loop runs, and loop as the
    // context object ends the connections when it is destroyed.
    QObject::connect(&production, &VideoProduction::status, &loop, [&](const QString &text) {
        err << text << "\n";
        err.flush();
    });
    QObject::connect(&production, &VideoProduction::progress, &loop, [&](int, const QString &label) {
        // Only the part before the first dot counts as a new step: after "5.1" the label "5.2"
        // prints nothing, while "6.1" is printed. This keeps fine-grained progress from flooding
        // the log.
        if (!label.isEmpty() && label != lastLabel && label.section(u'.', 0, 0) != lastLabel.section(u'.', 0, 0)) {
            err << label << "\n";
            err.flush();
        }
        lastLabel = label;
    });
    QObject::connect(&production, &VideoProduction::message, &loop, [&](const QString &line) {
        if (line.startsWith(u"***")) {
            err << line << "\n";
            err.flush();
        }
    });
    // The result is copied before the loop is told to quit, because the code after exec() reads
    // it.
    QObject::connect(&production, &VideoProduction::finished, &loop, [&](const VideoProduction::Result &r) {
        result = r;
        loop.quit();
    });
    if (!production.start(job)) {
        err << "melvora-make video: a production is already running\n";
        return 1;
    }
    loop.exec();
    // A run that did not complete and carries no error text is reported as aborted.
    if (!result.completed) {
        err << "melvora-make video: " << (result.error.isEmpty() ? QStringLiteral("aborted") : result.error) << "\n";
        err.flush();
        return 1;
    }
    // Exit 0 stays for a finished video; what it lacks is named.
    for (const QString &picture : result.skippedPictures)
        err << "melvora-make video: picture not readable, empty slide: " << picture << "\n";
    err << "Log: " << job.logFile << "\n";
    err.flush();
    out << result.outputFile << "\n";
    out.flush();
    return 0;
}

} // namespace MakeVideoCommand
