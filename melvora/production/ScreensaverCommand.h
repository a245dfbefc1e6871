#pragma once

#include <QStringList>
#include <QTextStream>

namespace ScreensaverCommand {

// melvora-make screensaver SLIDESHOW... [--edition Melvora|Lumetra]: the
// make wizard's screensaver export from a shell. Prints the screensaver
// program and the screensaver folder; every file that could not be copied
// is a line on stderr.
int run(const QStringList &args, QTextStream &out, QTextStream &err);

} // namespace ScreensaverCommand
