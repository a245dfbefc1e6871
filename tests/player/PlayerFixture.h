#pragma once

#include "core/PlayerShow.h"

#include <QString>
#include <QStringList>

#include "../project/ProjectFixtures.h"

#include <TestSupport.h>

namespace playertest {

// The example slideshow shipped with the program.
QString exampleFolder();

// Copies every file of `from` into `to` (created).
bool copyFolder(const QString &from, const QString &to);

using projecttest::makeJpeg;

// A project folder below `root` holding pictures of the given sizes, each
// shown `seconds`, and Settings.ini keys from `settings` ("Key=Value").
QString makeShow(const QString &root, const QString &name, const QString &title, const QList<QSize> &pictures,
                 int seconds, const QStringList &settings, bool branding = false);

} // namespace playertest
