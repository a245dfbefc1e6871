#pragma once

#include <QStringList>
#include <QTextStream>

// melvora-make's complete backup and restore, the same actions as the
// backup window, with progress on stderr.
namespace BackupCommands {

// backup FILE [--edition Melvora|Lumetra]: writes the backup under the
// name the window would give FILE; prints that name on stdout.
int backup(const QStringList &args, QTextStream &out, QTextStream &err);

// restore FILE [--yes] [--edition Melvora|Lumetra]: replaces every
// slideshow and the program settings with the backup's; asks first on
// stdin unless --yes is given.
int restore(const QStringList &args, QTextStream &out, QTextStream &err);

} // namespace BackupCommands
