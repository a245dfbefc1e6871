#include "PlayerCommandLine.h"

#include "project/ProjectList.h"

#include <QDir>

PlayerCommand ParsePlayerCommand(const QStringList &arguments, const QString &workingFolder)
{
    PlayerCommand c;
    c.slideshowRoot = workingFolder;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString a = arguments[i].trimmed();
        if (a == u"--root" && i + 1 < arguments.size()) {
            c.slideshowRoot = arguments[++i];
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
    c.slideshowRoot = QDir(c.slideshowRoot).absolutePath();
    return c;
}

QStringList PlayerSlideshowFolders(const QString &slideshowRoot)
{
    QStringList folders;
    const QDir root(slideshowRoot);
    for (const QString &entry : ProjectList::list(root.absolutePath() + u'/'))
        folders << root.filePath(ProjectList::folderOfEntry(entry));
    return folders;
}
