/*
 * Exports chosen slideshows as a screensaver from the command line. The arguments are parsed
 * first, then the context is started up for the requested edition, and each argument is matched
 * against the slideshows of the root before the export job may run. The exit status is 2 for wrong
 * arguments, 1 for an incomplete export and 0 when the copies, the program and its listing are all
 * in place.
 */
#include "ScreensaverCommand.h"

#include "ScreensaverExportJob.h"
#include "app/AppContext.h"
#include "project/ProjectList.h"
#include "util/ScriptedDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ScreensaverCommand {

namespace {

const char kUsage[] = "usage: melvora-make screensaver SLIDESHOW_FOLDER... [--edition Melvora|Lumetra]\n";

struct Options {
    QStringList shows;
    QString edition = qEnvironmentVariable("MELVORA_EDITION", QStringLiteral("Melvora"));
    QString error;
};

Options parse(const QStringList &args)
{
    Options o;
    for (qsizetype i = 0; i < args.size() && o.error.isEmpty(); ++i) {
        const QString &a = args[i];
        // A trailing --edition without a value fails this test and ends up below as an unknown
        // option. With a value, ++i steps over it so that it is not taken for a slideshow.
        if (a == u"--edition" && i + 1 < args.size())
            o.edition = args[++i];
        else if (a.startsWith(u"--"))
            o.error = QStringLiteral("unknown option ") + a;
        else
            o.shows << a;
    }
    if (o.error.isEmpty() && o.shows.isEmpty())
        o.error = QStringLiteral("no slideshow folder given");
    return o;
}

} // namespace

int run(const QStringList &args, QTextStream &out, QTextStream &err)
{
    const Options o = parse(args);
    if (!o.error.isEmpty()) {
        err << "melvora-make screensaver: " << o.error << "\n" << kUsage;
        err.flush();
        return 2;
    }
    // Declared before the context that points to it, so it is destroyed after it.
    ScriptedDialogs dialogs;
    AppContext app;
    app.dialogs = &dialogs;
    StartupInput input = CommandLineStartupInput();
    // The edition is passed on as the name of the program file, as if the program had been started
    // under that name.
    input.programFile = input.binaryFolder + u'/' + o.edition;
    app.startUp(input);

    // The chooser offers the slideshows of the slideshow root; so does this.
    QStringList listed;
    for (const QString &entry : ProjectList::list(app.folders.slideshowRoot))
        listed << ProjectList::folderOfEntry(entry);
    const QString root = QDir(app.folders.slideshowRoot).canonicalPath();
    QStringList chosen;
    for (const QString &show : o.shows) {
        // A path names a slideshow when it lies directly in the root.
        const QFileInfo info(show);
        QString name = show;
        if (show.contains(u'/') && info.isDir() && info.absoluteDir().canonicalPath() == root)
            name = info.fileName();
        if (!listed.contains(name)) {
            err << "melvora-make screensaver: not a slideshow of " << app.folders.slideshowRoot << ": " << show
                << "\n";
            err.flush();
            return 2;
        }
        // A slideshow given twice, once by name and once by path, is exported once.
        if (!chosen.contains(name))
            chosen << name;
    }

    ScreensaverExportJob job(app);
    const ScreensaverExportJob::Result r = job.run(chosen);
    for (const QString &text : dialogs.texts())
        err << text << "\n";
    for (const QString &target : r.skipped)
        err << "not copied: " << target << "\n";
    const bool programThere = !r.program.isEmpty() && QFileInfo(r.program).isFile();
    if (!programThere)
        err << "the screensaver program is missing: " << r.program << "\n";
    else if (!r.registered)
        err << "could not list the screensaver in ~/.xscreensaver\n";
    out << r.program << "\n" << app.folders.screensaverFolder << "\n";
    out.flush();
    err.flush();
    // The direct path reports failures in skipped; the elevated path leaves that list empty and
    // has only Saverlift's exit status to go by.
    const bool allCopied = r.elevated ? r.saverliftStarted && r.saverliftExit == 0 : r.skipped.isEmpty();
    return allCopied && programThere && r.registered ? 0 : 1;
}

} // namespace ScreensaverCommand
