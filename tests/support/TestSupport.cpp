/*
 * Lets tests work in throwaway folders, read and write whole files, and run outside programs while
 * waiting for them. TempFolder turns a name into a path below its own folder and then uses the
 * free readFile and writeFile, so both ways fail alike.
 */
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace testsupport {

TempFolder::TempFolder()
    : m_dir(QDir::tempPath() + QStringLiteral("/melvora-test-XXXXXX"))
{
}

bool TempFolder::write(const QString &name, const QByteArray &bytes) const
{
    return writeFile(file(name), bytes);
}

QByteArray TempFolder::read(const QString &name) const
{
    return readFile(file(name));
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    // Parent folders are made first, so a test may name a subfolder that does not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

QString testDataDir()
{
    return QStringLiteral(MELVORA_TEST_DATA);
}

QString binDir()
{
    return QStringLiteral(MELVORA_BIN_DIR);
}

int runProgram(const QString &program, const QStringList &args, QByteArray *out, int timeoutMs)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForStarted(kPatientMs))
        return -1;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    if (out)
        *out = p.readAll();
    // A crashed program also answers -1, because exitCode() means nothing after a crash.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

bool haveProgram(const QString &name)
{
    return !QStandardPaths::findExecutable(name).isEmpty();
}

} // namespace testsupport
