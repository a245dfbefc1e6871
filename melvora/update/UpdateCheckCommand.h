#pragma once

#include <QStringList>
#include <QTextStream>

// melvora-make update-check: asks the update location whether a newer
// version is offered. Prints the installed and the offered version; exit
// code 0 when the installed version is current, 1 when an update is
// available, 2 on any error (message on stderr).
namespace UpdateCheckCommand {
int run(const QStringList &args, QTextStream &out, QTextStream &err);
}
