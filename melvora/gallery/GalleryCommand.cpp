/*
 * Builds a slideshow's web gallery from the command line, in one straight run from arguments to
 * exit code. The arguments give a folder, the folder gives a loaded slideshow, and its pictures,
 * title and stored settings fill a GalleryJob for GalleryBuild::run(). Progress, skipped pictures
 * and errors go to err, so out carries only the path of the finished page. The exit code is 2 for
 * wrong arguments, 1 when loading or building fails and 0 on success.
 */
#include "GalleryCommand.h"

#include "GalleryBuild.h"
#include "app/AppContext.h"
#include "production/VideoJobFromSlideshow.h"
#include "project/Slideshow.h"
#include "util/ScriptedDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace GalleryCommand {

namespace {

const char kUsage[] = "usage: melvora-make gallery SLIDESHOW_FOLDER [--out DIR]\n";

} // namespace

int run(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QString folder, outDir, error;
    // The first error ends the loop, so that is the one reported. An --out with nothing after it
    // fails the first test and comes out as an unknown option.
    for (qsizetype i = 0; i < args.size() && error.isEmpty(); ++i) {
        if (args[i] == u"--out" && i + 1 < args.size())
            outDir = args[++i];
        else if (args[i].startsWith(u"--"))
            error = QStringLiteral("unknown option ") + args[i];
        else if (folder.isEmpty())
            folder = args[i];
        else
            error = QStringLiteral("one slideshow folder only");
    }
    if (error.isEmpty() && folder.isEmpty())
        error = QStringLiteral("no slideshow folder given");
    if (!error.isEmpty()) {
        err << "melvora-make gallery: " << error << "\n" << kUsage;
        err.flush();
        return 2;
    }

    // Declared before app, which is given a pointer to it, so that it is destroyed after app.
    ScriptedDialogs dialogs;
    AppContext app;
    app.dialogs = &dialogs;
    app.startUp(CommandLineStartupInput());

    // The name as given wins; if it is no folder, it is tried below the slideshow root, so a bare
    // slideshow name is enough.
    if (!QFileInfo(folder).isDir() && QFileInfo(app.folders.slideshowRoot + folder).isDir())
        folder = app.folders.slideshowRoot + folder;
    folder = QFileInfo(folder).absoluteFilePath();
    Slideshow show;
    if (!QFileInfo(folder).isDir() || !loadSlideshowFolder(folder, app, dialogs, show)) {
        err << "melvora-make gallery: no slideshow in " << folder << "\n";
        err.flush();
        return 1;
    }

    // A private working folder: the window's last build, which its upload
    // may still want, stays as it is.
    QTemporaryDir work(app.folders.tempFolder + QStringLiteral("gallery-make-XXXXXX"));
    if (!work.isValid()) {
        err << "melvora-make gallery: no working folder in " << app.folders.tempFolder << "\n";
        err.flush();
        return 1;
    }

    GalleryJob job;
    // The layout that GalleryEntryPath() and GalleryEntryText() take apart again: "a.jpg | Beach"
    // gives the path a.jpg and the text Beach.
    for (const PictureEntry &p : show.pictures)
        job.entries << p.GPath + QStringLiteral(" | ") + p.GText;
    job.title = show.title;
    job.programName = app.branding.productName;
    job.languageWord = app.languageWord;
    const QString settingsFile = GallerySettingsFile(app.folders.settingsFolder, folder);
    job.settings = GallerySettings::load(settingsFile, app.folders.programFolder + QStringLiteral("Gallery.ini"));
    // With --out the settings stay as they are: a folder given for one run
    // does not become the slideshow's output folder.
    if (outDir.isEmpty()) {
        job.settingsFile = settingsFile;
        job.outputFolder = job.settings.outputFolder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    } else {
        job.outputFolder = QDir(outDir).absolutePath() + u'/';
    }
    // The gallery goes one level below the fragments, which keeps them out of the working folder.
    // Both folders vanish with work when this function returns.
    job.workingFolder = work.path() + QStringLiteral("/gallery/");
    job.fragmentFolder = work.path() + u'/';
    job.scriptFolder = app.folders.programFolder + QStringLiteral("slidescript/");

    int shown = -1;
    const GalleryResult result = GalleryBuild::run(job, [&](int percent) {
        // One line per step of ten: after 23, a 27 stays silent and 30 prints. The calls come from
        // worker threads but one at a time, so shown needs no lock.
        if (percent / 10 != shown / 10 || percent == 100) {
            shown = percent;
            err << "Converting pictures: " << percent << " %\n";
            err.flush();
        }
    });
    for (const QString &message : result.skipped)
        err << message << "\n";
    if (!result.ok) {
        err << "melvora-make gallery: " << result.error << "\n";
        err.flush();
        return 1;
    }
    err.flush();
    out << result.galleryPage << "\n";
    out.flush();
    return 0;
}

} // namespace GalleryCommand
