/*
 * Runs one BurnUnit with scripted dialogs and a given drive list, and reads discs and images back
 * with outside programs. The constructor connects jobEnded to the ended and ok flags; the two
 * waiting calls clear ended, start their job and keep the event loop turning until the signal or
 * the time limit. Answers must be queued in dialogs before a job starts, because it asks while it
 * runs.
 */
#include "BurnerSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

BurnRun::BurnRun(const QStringList &arguments, const QList<BurnDriveEntry> &recorders)
{
    const auto command = BurnCommand::parse(arguments);
    // Parameters that do not parse give a default command, so a unit exists in either case.
    unit = std::make_unique<BurnUnit>(command.value_or(BurnCommand{}), dialogs);
    // Must be set before scanDrives below, or the scan would not use the given list. The list is
    // captured by value because the unit may scan again after the constructor has returned.
    unit->driveScanner = [recorders] { return recorders; };
    QObject::connect(unit.get(), &BurnUnit::jobEnded, [this](bool result) {
        ended = true;
        ok = result;
    });
    unit->scanDrives();
}

void BurnRun::chooseImageFile()
{
    const QList<BurnDriveEntry> d = unit->drives();
    // The entry is found by its flag, not by its position, since recorders may stand before it.
    for (int i = 0; i < d.size(); ++i)
        if (d.at(i).imageFile)
            unit->selectDrive(i);
}

bool BurnRun::wait(int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!ended && clock.elapsed() < timeoutMs) {
        // Signals from the job need a running event loop to get through; a plain sleep here would
        // let the time run out.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(5);
    }
    return ended;
}

bool BurnRun::burnAndWait(int timeoutMs)
{
    // Cleared before the start because a job may end inside burn() itself; clearing it afterwards
    // would lose that signal.
    ended = false;
    unit->burn();
    return wait(timeoutMs);
}

bool BurnRun::eraseAndWait(int timeoutMs)
{
    ended = false;
    unit->erase();
    return wait(timeoutMs);
}

QString output(const QString &program, const QStringList &arguments, int *exitCode, const QString &workingFolder)
{
    QProcess p;
    if (!workingFolder.isEmpty())
        p.setWorkingDirectory(workingFolder);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    // False both when the program cannot be started and when it runs longer than two minutes; the
    // exit code is then -1.
    if (!p.waitForFinished(120000)) {
        if (exitCode)
            *exitCode = -1;
        return {};
    }
    if (exitCode)
        *exitCode = p.exitCode();
    return QString::fromLocal8Bit(p.readAll());
}

QStringList isoTree(const QString &image, const QString &tree)
{
    // xorriso carries out its commands in order, so the switches that choose the name tree stand
    // before -indev loads the image.
    QStringList args{QStringLiteral("-abort_on"), QStringLiteral("FAILURE")};
    if (tree == QLatin1String("joliet"))
        args << QStringLiteral("-rockridge") << QStringLiteral("off") << QStringLiteral("-joliet") << QStringLiteral("on");
    args << QStringLiteral("-indev") << image << QStringLiteral("-find") << QStringLiteral("/");
    QProcess p;
    p.start(QStringLiteral("xorriso"), args);
    p.waitForFinished(120000);
    QStringList lines;
    for (QString line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        line = line.trimmed();
        // xorriso prints paths in single quotes: '/a.jpg' with its 8 characters becomes the 6 of
        // /a.jpg. The root entry is dropped below, so an empty disc gives an empty list.
        if (line.startsWith(u'\'') && line.endsWith(u'\''))
            line = line.mid(1, line.size() - 2);
        if (line != QLatin1String("/"))
            lines << line;
    }
    lines.sort();
    return lines;
}
