#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Small fixtures shared by the tests.
namespace testsupport {

// A fresh folder removed after the test.
class TempFolder
{
public:
    TempFolder();
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }
    bool write(const QString &name, const QByteArray &bytes) const;
    QByteArray read(const QString &name) const;

private:
    QTemporaryDir m_dir;
};

QByteArray readFile(const QString &path);
bool writeFile(const QString &path, const QByteArray &bytes);

// Folder of the checked-in test fixtures, and of the built program.
QString testDataDir();
QString binDir();

// How long a test waits for something bound to happen (a server's start, a
// timer, a child's file): long enough for a loaded two-core machine. Waits
// end as soon as the thing happens, so a passing run costs nothing extra.
inline constexpr int kPatientMs = 60000;

// Runs a program, waits up to timeoutMs; answers its exit code, or -1 when
// it did not start or did not end in time. Output goes to *out when given.
int runProgram(const QString &program, const QStringList &args, QByteArray *out = nullptr,
               int timeoutMs = 120000);

// True when a program is on PATH; tests that need an outside tool skip
// without it.
bool haveProgram(const QString &name);

} // namespace testsupport
