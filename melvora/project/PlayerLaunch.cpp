/*
 * Launches a program detached after checking that it is an executable file; a failed check and a
 * failed launch end in the same message, shown only when dialogs is given.
 */
#include "PlayerLaunch.h"

#include "util/UserDialogs.h"

#include <QFileInfo>
#include <QProcess>

namespace PlayerLaunch {

bool start(const QString &program, const QStringList &arguments, const QString &workingFolder,
           UserDialogs *dialogs)
{
    const QFileInfo fi(program);
    bool started = false;
    // Directories can carry the execute permission too, hence isFile() as well.
    if (fi.isFile() && fi.isExecutable()) {
        QProcess process;
        process.setProgram(program);
        process.setArguments(arguments);
        process.setWorkingDirectory(workingFolder);
        started = process.startDetached();
    }
    if (!started && dialogs)
        dialogs->message(QStringLiteral("Error starting ") + fi.fileName(), {}, UserDialogs::Icon::Error);
    return started;
}

} // namespace PlayerLaunch
