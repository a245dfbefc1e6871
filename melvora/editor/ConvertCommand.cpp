/*
 * Converts the pictures of one folder from the command line. The arguments fill a Batch::Operation
 * and a few names, the folder's files become a list of sources and targets, and Batch::Run does
 * the work while progress goes to err. Nothing is created before the arguments have passed their
 * checks. The exit code is 0 when everything was converted, 1 when no picture was found or some
 * could not be read, 2 for bad arguments or an output folder that cannot be written, 3 for a
 * failed write and 4 for a cancel.
 */
#include "ConvertCommand.h"

#include "Batch.h"
#include "WorkingCopy.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <csignal>
#include <mutex>

namespace ConvertCommand {

namespace {

const char kUsage[] =
    "usage: melvora-make convert FOLDER [--type jpg|jpeg|tif|tiff|bmp|gif] [--width N | --size N] [--rotate DEG]\n"
    "       [--brightness B] [--colour C] [--contrast K] [--auto] [--shadow RRGGBB] [--rename NAME]\n"
    "       [--out DIR] [--workers N]\n";

// A signal handler gets no pointer to its caller's data, so the flag has to live outside run; the
// batch workers poll it through Control::cancel.
std::atomic<bool> g_cancel{false};

// Setting the flag is the handler's whole work, because printing or locking is not allowed inside
// a signal handler. The workers finish the picture they are on and then stop.
extern "C" void onSignal(int)
{
    g_cancel = true;
}

// Both limits are included, and value stays untouched on failure.
bool toInt(const QString &text, int low, int high, int *value)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < low || v > high)
        return false;
    *value = v;
    return true;
}

} // namespace

int run(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QString folder, outDir, type, rename, error;
    Batch::Operation op;
    int workers = 2;
    // Takes the argument after the option and moves i onto it, so the loop does not read the
    // number as a folder. When the argument is missing i runs past the end, but the error set here
    // ends the loop first.
    auto number = [&](qsizetype &i, int low, int high, int *value) {
        if (i + 1 >= args.size() || !toInt(args[i + 1], low, high, value))
            error = args[i] + QStringLiteral(" needs a number from %1 to %2").arg(low).arg(high);
        ++i;
    };
    for (qsizetype i = 0; i < args.size() && error.isEmpty(); ++i) {
        const QString &a = args[i];
        int v = 0;
        if (a == u"--type" && i + 1 < args.size())
            type = args[++i].toLower();
        else if (a == u"--width")
            number(i, 1, 65535, &op.width);
        else if (a == u"--size")
            number(i, 1, 65535, &op.longerSide);
        else if (a == u"--rotate") {
            number(i, -360, 360, &v);
            op.rotate = v;
        } else if (a == u"--brightness") {
            number(i, -255, 255, &v);
            // Even 0 sets the optional, so --brightness 0 still sends the pictures through the
            // effect step.
            op.brightness = v;
        } else if (a == u"--colour") {
            number(i, 0, 500, &v);
            op.colour = v;
        } else if (a == u"--contrast") {
            number(i, -255, 255, &v);
            op.contrast = v;
        } else if (a == u"--auto")
            op.autoEnhance = true;
        else if (a == u"--shadow" && i + 1 < args.size()) {
            // FF8000 is read as 0xFF8000; red moves to the lowest byte, green stays and blue moves
            // up, giving 0x0080FF.
            bool ok = false;
            const uint rgb = QString(args[++i]).remove(u'#').toUInt(&ok, 16);
            if (!ok || rgb > 0xFFFFFF)
                error = QStringLiteral("--shadow needs a colour RRGGBB");
            else   // colour numbers hold red in the lowest byte
                op.shadowColour = int(((rgb >> 16) & 0xff) | (rgb & 0xff00) | ((rgb & 0xff) << 16));
        } else if (a == u"--rename" && i + 1 < args.size())
            rename = args[++i];
        else if (a == u"--out" && i + 1 < args.size())
            outDir = args[++i];
        else if (a == u"--workers")
            number(i, 1, 16, &workers);
        else if (a.startsWith(u"--"))
            error = QStringLiteral("unknown option ") + a;
        else if (folder.isEmpty())
            folder = a;
        else
            error = QStringLiteral("one folder only");
    }
    // Each check runs only while error is empty, so the first message is the one reported.
    if (error.isEmpty() && folder.isEmpty())
        error = QStringLiteral("no folder given");
    if (error.isEmpty() && op.width > 0 && op.longerSide > 0)
        error = QStringLiteral("--width and --size exclude each other");
    // The type is given without its point, which is added here. Passing this check is what allows
    // the format to be dereferenced when the list is built.
    if (error.isEmpty() && !type.isEmpty() && !Batch::FormatOfExtension(u'.' + type))
        error = QStringLiteral("unknown type ") + type;
    if (error.isEmpty() && (rename.contains(u'/') || rename == u".." || rename == u"."))
        error = QStringLiteral("--rename takes a name, not a path");
    if (error.isEmpty() && !QFileInfo(folder).isDir())
        error = QStringLiteral("no folder ") + folder;
    if (!error.isEmpty()) {
        err << "melvora-make convert: " << error << "\n" << kUsage;
        err.flush();
        return 2;
    }

    QDir dir(folder);
    // The listing below takes files and not folders, so results in the default subfolder are not
    // picked up as sources by a later run.
    if (outDir.isEmpty())
        outDir = dir.filePath(QStringLiteral("convert"));
    QString reason;
    if (!Batch::FolderWritable(outDir, &reason)) {
        err << "melvora-make convert: cannot write into " << QDir::toNativeSeparators(outDir) << ": " << reason << "\n";
        err.flush();
        return 2;
    }

    std::vector<Batch::Item> items;
    QSet<QString> used;
    int n = 0;
    // Sorting by name fixes the numbering of --rename. Files of other types are skipped before n
    // is raised and so leave no gaps.
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
        const auto source = WorkingCopy::TypeOfName(name);
        if (!source)
            continue;
        const QString extension = type.isEmpty() ? QString::fromLatin1(source->extension) : u'.' + type;
        QString base = rename.isEmpty() ? QFileInfo(name).completeBaseName()
                                        : rename + QStringLiteral("_%1").arg(++n, 3, 10, QLatin1Char('0'));
        // Two sources of one base name (a.jpg, a.tif) never overwrite each other.
        QString target = base + extension;
        // With --type jpg, a.jpg and a.tif become a.jpg and a_2.jpg. Names are compared in lower
        // case, since A.jpg and a.jpg are one file on some file systems. The set holds just the
        // names of this run.
        for (int k = 2; used.contains(target.toLower()); ++k)
            target = base + QStringLiteral("_%1").arg(k) + extension;
        used.insert(target.toLower());
        items.push_back({dir.filePath(name), QDir(outDir).filePath(target), *Batch::FormatOfExtension(extension)});
    }
    if (items.empty()) {
        err << "melvora-make convert: no JPEG, TIFF, BMP or GIF picture in " << QDir::toNativeSeparators(folder) << "\n";
        err.flush();
        return 1;
    }

    // A cancel from an earlier call in the same process would otherwise end this run at once. The
    // reset comes before the handlers are set, so that no new signal is lost.
    g_cancel = false;
    auto oldInt = std::signal(SIGINT, onSignal);
    auto oldTerm = std::signal(SIGTERM, onSignal);
    // A file-size limit makes a write fail like a full disk instead of
    // ending the process.
    auto oldXfsz = std::signal(SIGXFSZ, SIG_IGN);
    std::mutex printing;
    Batch::Control control;
    control.workers = workers;
    control.cancel = &g_cancel;
    // Workers call this at the same time; the mutex keeps their lines from mixing, though the
    // counts may appear out of order.
    control.progress = [&](int done, int total, const QString &source) {
        std::lock_guard g(printing);
        err << done << "/" << total << " " << QFileInfo(source).fileName() << "\n";
        err.flush();
    };
    const Batch::Result result = Batch::Run(items, op, control);
    std::signal(SIGINT, oldInt);
    std::signal(SIGTERM, oldTerm);
    std::signal(SIGXFSZ, oldXfsz);

    for (const Batch::Item &item : items)
        if (QFileInfo::exists(item.target))
            out << QDir::toNativeSeparators(item.target) << "\n";
    for (const Batch::Failure &f : result.unreadable)
        err << "not converted: " << QDir::toNativeSeparators(f.source) << " (" << f.reason << ")\n";
    err << result.written << " of " << result.total << " pictures converted into " << QDir::toNativeSeparators(outDir)
        << "\n";
    if (!result.stoppedAt.isEmpty())
        err << "stopped: " << QDir::toNativeSeparators(result.stoppedAt) << " could not be written (" << result.stopReason
            << "); the pictures before it are kept\n";
    if (result.cancelled)
        err << "cancelled; the finished pictures are kept\n";
    out.flush();
    err.flush();
    // A failed write outranks a cancel, and both outrank unreadable pictures.
    if (!result.stoppedAt.isEmpty())
        return 3;
    if (result.cancelled)
        return 4;
    return result.unreadable.empty() ? 0 : 1;
}

} // namespace ConvertCommand
