#pragma once

#include <QByteArray>
#include <QString>

// Stand-ins for outside programs: small shell scripts that record how they
// were started.
namespace standins {

// Writes an executable shell script with body.
bool writeScript(const QString &path, const QString &body);
// The file's bytes once a started program has written it (up to 10 s).
QByteArray waitForFile(const QString &path);

} // namespace standins
