#pragma once

#include <QString>
#include <QStringList>

class UserDialogs;

// Starts an outside program such as the slideshow player on its own: the
// program keeps running after the call, nothing waits for it. When it cannot
// be started the user is told "Error starting " + its file name. The shape
// matches AppContext::runProgram, through which every player start goes.
namespace PlayerLaunch {

bool start(const QString &program, const QStringList &arguments, const QString &workingFolder,
           UserDialogs *dialogs);

} // namespace PlayerLaunch
