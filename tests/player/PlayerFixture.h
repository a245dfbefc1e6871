#pragma once

#include "core/PlayerShow.h"

#include <QString>
#include <QStringList>

#include <TestSupport.h>

#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace playertest {

// The example slideshow shipped with the program.
QString exampleFolder();

// Copies every file of `from` into `to` (created).
bool copyFolder(const QString &from, const QString &to);

// Writes a JPEG of w x h with a colour gradient.
bool makeJpeg(const QString &path, int w, int h);

// A project folder below `root` holding pictures of the given sizes, each
// shown `seconds`, and Settings.ini keys from `settings` ("Key=Value").
QString makeShow(const QString &root, const QString &name, const QString &title, const QList<QSize> &pictures,
                 int seconds, const QStringList &settings, bool branding = false);

} // namespace playertest
