/*
 * Writes small shell scripts that take the place of external programs and waits for the files they
 * leave behind.
 */
#include "StandIns.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <TestSupport.h>

namespace standins {

bool writeScript(const QString &path, const QString &body)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(("#!/bin/sh\n" + body + "\n").toUtf8());
    f.close();
    return f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QByteArray waitForFile(const QString &path)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000) {
        QFile f(path);
        if (f.exists() && f.size() > 0) {
            // A size above zero only shows that writing has begun; the pause gives the writer time
            // to finish.
            QThread::msleep(100);
            return testsupport::readFile(path);
        }
        QThread::msleep(50);
    }
    // Ten seconds without content give an empty result, which callers must check.
    return {};
}

} // namespace standins
