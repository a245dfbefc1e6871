/*
 * Turns the program's name, arguments and environment into one command, and lists the slideshow
 * folders of a root. The program name sets the starting mode and folder, the arguments then
 * override them in order, and the window to draw into is settled last, when the mode is known.
 */
#include "PlayerCommandLine.h"

#include "app/FolderSet.h"
#include "production/ScreensaverExportJob.h"
#include "project/ProjectList.h"

#include <QDir>

namespace {

// A window id as X programs write it: decimal or "0x" hexadecimal.
unsigned long windowId(const QString &text)
{
    bool ok = false;
    // Base 0 reads the prefix: "0x1a" and "26" both give 26. Unreadable text gives 0, which means
    // no window.
    const unsigned long id = text.trimmed().toULong(&ok, 0);
    return ok ? id : 0;
}

} // namespace

std::optional<bool> ScreensaverNameIsGerman(const QString &programName)
{
    QString name = programName;
    if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        name.chop(4);
    // The name is compared with those the export itself produces, for both languages and both
    // editions, so the two cannot drift apart.
    for (bool melvora : {false, true})
        for (const char *word : {"GERMAN", "ENGLISH"})
            if (name == ScreensaverExportJob::ScreensaverFileName(QLatin1String(word), melvora))
                return QLatin1String(word) == u"GERMAN";
    return std::nullopt;
}

PlayerCommand ParsePlayerCommand(const QStringList &arguments, const QString &workingFolder,
                                 const PlayerStart &start)
{
    PlayerCommand c;
    c.slideshowRoot = workingFolder;
    bool windowGiven = false;
    const std::optional<bool> saverGerman = ScreensaverNameIsGerman(start.programName);
    if (saverGerman) {
        c.mode = PlayerCommand::Mode::Screensaver;
        c.slideshowRoot = ScreensaverFolderIn(start.documentsFolder, *saverGerman);
    }
    for (int i = 0; i < arguments.size(); ++i) {
        const QString a = arguments[i].trimmed();
        // The screensaver hands its options on with two dashes ("--root"),
        // so "--root" names a folder only when one follows.
        const bool valueFollows = i + 1 < arguments.size() && !arguments[i + 1].startsWith(u'-');
        // "--root /shows" sets the folder and consumes two arguments; "--root --window-id 5" takes
        // the next branch and leaves "--window-id" for the following round.
        if (a == u"--root" && valueFollows) {
            c.slideshowRoot = arguments[++i];
        } else if (a == u"-root" || a == u"--root") {
            c.mode = PlayerCommand::Mode::Screensaver;
            c.rootWindow = true;
        } else if ((a == u"-window-id" || a == u"--window-id") && i + 1 < arguments.size()) {
            c.mode = PlayerCommand::Mode::Screensaver;
            c.window = windowId(arguments[++i]);
            windowGiven = c.window != 0;
        } else if (a.compare(QLatin1String("/s"), Qt::CaseInsensitive) == 0
                   || a.compare(QLatin1String("-s"), Qt::CaseInsensitive) == 0) {
            c.mode = PlayerCommand::Mode::Screensaver;
        } else if (c.mode != PlayerCommand::Mode::Screensaver) {
            bool ok = false;
            const int n = a.toInt(&ok);
            if (ok && n > 0) {
                c.mode = PlayerCommand::Mode::One;
                c.index = n;
            } else {
                c.mode = PlayerCommand::Mode::Menu;
                c.index = 0;
            }
        }
    }
    // The screensaver's own window comes first; "-root" alone means the
    // whole screen.
    if (c.mode == PlayerCommand::Mode::Screensaver && !windowGiven)
        c.window = windowId(start.xscreensaverWindow);
    if (c.window != 0)
        c.rootWindow = false;
    c.slideshowRoot = QDir(c.slideshowRoot).absolutePath();
    return c;
}

QStringList PlayerSlideshowFolders(const QString &slideshowRoot)
{
    QStringList folders;
    const QDir root(slideshowRoot);
    // The order is kept as ProjectList returns it, because a 1-based position in this list selects
    // a slideshow.
    for (const QString &entry : ProjectList::list(root.absolutePath() + u'/'))
        folders << root.filePath(ProjectList::folderOfEntry(entry));
    return folders;
}
