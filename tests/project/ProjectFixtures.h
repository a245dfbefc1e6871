#pragma once

#include "project/ProjectStore.h"
#include "util/ErrorLog.h"
#include "util/ScriptedDialogs.h"

#include <QString>

#include <TestSupport.h>

#include <memory>
#include <ostream>

// Readable failure messages for texts.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

// Pictures and project folders made on the spot for the store tests.
namespace projecttest {

// Writes a JPEG photograph-like picture (colour gradient) of w x h.
bool makeJpeg(const QString &path, int w, int h);

// Writes text lines in code page 1252 with CR LF, as the program would.
bool writeLines(const QString &path, const QStringList &lines);

// A slideshow root with a store working on one slideshow; messages are
// collected in dialogs, failures in the error log file.
struct StoreFixture {
    testsupport::TempFolder temp;
    QString root;         // ends in '/'
    ScriptedDialogs dialogs;
    ErrorLog log;
    Slideshow show;
    std::unique_ptr<ProjectStore> store;

    explicit StoreFixture(bool german = true);
    QString logText() const;
    // A folder below the root with the given files; names only.
    QString makeProject(const QString &name, const QString &title, const QStringList &pictures,
                        const QStringList &picturesIniLines);
    QString source(const QString &name, int w = 640, int h = 480);  // a picture outside the root
};

} // namespace projecttest
