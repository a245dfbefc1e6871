#include "PlayerLaunch.h"

#include "ProjectFiles.h"
#include "ProjectList.h"
#include "util/UserDialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace PlayerLaunch {

bool start(const QString &slideshowRoot, const QString &playerFile, int index, UserDialogs *dialogs)
{
    const QString program = QFileInfo(playerFile).isAbsolute()
                                ? playerFile
                                : ProjectFiles::join(slideshowRoot, playerFile);
    const QFileInfo fi(program);
    bool started = false;
    if (fi.isFile() && fi.isExecutable()) {
        QProcess process;
        process.setProgram(program);
        process.setArguments({QString::number(index)});
        process.setWorkingDirectory(slideshowRoot);
        started = process.startDetached();
    }
    if (!started && dialogs)
        dialogs->message(QStringLiteral("Error starting ") + fi.fileName(), {}, UserDialogs::Icon::Error);
    return started;
}

bool startOn(const QString &slideshowRoot, const QString &playerFile, const QString &projectFolder,
             UserDialogs *dialogs)
{
    const int index = ProjectList::indexOf(ProjectList::list(slideshowRoot), QFileInfo(projectFolder).fileName());
    return start(slideshowRoot, playerFile, index, dialogs);
}

} // namespace PlayerLaunch
