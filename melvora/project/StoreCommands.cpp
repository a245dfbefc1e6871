/*
 * Runs the two store commands of melvora-make, which print the projects of a slideshow root or the
 * contents of one slideshow. Both parse their words first, fill a StoreContext by hand in place of
 * the main window, and let a ProjectStore do the reading. Results go to out, usage and messages to
 * err. The return value is the exit code: 0 for success, 1 when the slideshow does not load, 2 for
 * wrong usage.
 */
#include "StoreCommands.h"

#include "ProjectStore.h"
#include "app/Edition.h"
#include "app/FolderSetup.h"
#include "app/StartupFiles.h"
#include "util/ErrorLog.h"
#include "util/ScriptedDialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace StoreCommands {

namespace {

struct Options {
    QStringList words;
    QString root;
    QString language;
    QString error;
};

Options parse(const QStringList &args)
{
    Options o;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        // An option needs a word after it. As the last word, "--root" falls through to the next
        // branch and is reported as an unknown option.
        if ((a == u"--root" || a == u"--language") && i + 1 < args.size()) {
            (a == u"--root" ? o.root : o.language) = args.at(++i);
        } else if (a.startsWith(u"--")) {
            o.error = QStringLiteral("unknown option ") + a;
        } else {
            o.words << a;
        }
    }
    // Lets the user type the language in any case: "german" becomes "GERMAN".
    o.language = o.language.toUpper();
    return o;
}

// The language the program was last set to (either edition), else the
// system's.
QString installedLanguage()
{
    const SystemLocations where = SystemLocations::fromSystem();
    const QString locale = QLocale::system().name();
    // The first settings folder that holds LanguageIsSet.ini decides, and the one for melvora =
    // true is asked first.
    for (bool melvora : {true, false}) {
        const QString settings = SettingsFolderFor(where, melvora);
        if (QFileInfo::exists(settings + QStringLiteral("LanguageIsSet.ini")))
            return ReadStartupFiles(settings, locale).languageWord;
    }
    return Language::fromLocaleName(locale);
}

bool isGerman(const Options &o)
{
    return Language::isGerman(o.language.isEmpty() ? installedLanguage() : o.language);
}

// The slideshow root the program itself uses for this language.
QString defaultRoot(const Options &o)
{
    const QString docs = SystemLocations::fromSystem().documents;
    return docs + (isGerman(o) ? QStringLiteral("/Eigene Diashows/") : QStringLiteral("/Slideshows/"));
}

QString withSlash(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

} // namespace

int list(const QStringList &args, QTextStream &out, QTextStream &err)
{
    const Options o = parse(args);
    if (!o.error.isEmpty() || !o.words.isEmpty()) {
        err << "usage: melvora-make list [--root FOLDER] [--language WORD]\n";
        return 2;
    }
    Slideshow show;
    StoreContext context;
    // StoreContext requires the root to end in '/', whether it was typed or is the default.
    context.slideshowRoot = withSlash(o.root.isEmpty() ? defaultRoot(o) : o.root);
    context.german = isGerman(o);
    ProjectStore store(show, context);
    for (const QString &entry : store.ListProjects())
        out << entry << "\n";
    out << QFileInfo(store.NewProjectFolder()).fileName() << "\n";
    return 0;
}

int show(const QStringList &args, QTextStream &out, QTextStream &err)
{
    const Options o = parse(args);
    if (!o.error.isEmpty() || o.words.size() != 1) {
        err << "usage: melvora-make show SLIDESHOW_FOLDER [--language WORD]\n";
        return 2;
    }
    const QString folder = QDir(o.words.first()).absolutePath();
    Slideshow show;
    ScriptedDialogs dialogs;
    StoreContext context;
    // The parent of the given folder serves as root, so the slideshow can lie anywhere on disk.
    context.slideshowRoot = withSlash(QFileInfo(folder).absolutePath());
    context.german = isGerman(o);
    // The context holds plain pointers. dialogs and log are declared before the store and
    // therefore outlive it.
    context.dialogs = &dialogs;
    // What the program would note in its error log (pictures too large,
    // thumbnails that do not decode) is printed instead.
    ErrorLog log;
    log.setEcho([&err](const QString &text) { err << "melvora-make show: " << text << "\n"; });
    context.errorLog = &log;
    ProjectStore store(show, context);
    if (!store.LoadSlideshow(folder)) {
        err << "melvora-make: no slideshow in " << folder << " (Diashow.ini missing)\n";
        return 1;
    }
    out << show.title << "\t" << show.time << "\n";
    for (const PictureEntry &p : show.pictures) {
        out << p.GFilename << "\t" << QFileInfo(p.GPath).fileName() << "\t" << p.GEffect << "\t" << p.GTime
            << "\t" << p.GDate << "\t" << p.GFileDate << "\t" << p.GQuality << "\t" << p.GText << "\n";
    }
    // Messages collected while loading come after the picture lines and on err, which keeps out
    // purely tab-separated for other programs.
    for (const QString &text : dialogs.texts())
        err << "melvora-make show: " << text << "\n";
    return 0;
}

} // namespace StoreCommands
