#include "QVT_Programs.h"

#include "TextFile.h"
#include "UserDialogs.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <functional>

namespace {

std::atomic<bool> g_closing{false};

// True while the process with this id exists and has not ended. A detached
// program is not our child; once it ends the system reaps it, and a zombie
// left by a container's init that does not reap counts as ended.
bool processAlive(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0 || close + 2 >= text.size())
        return false;
    const char state = text.at(close + 2);
    return state != 'Z' && state != 'X';
}

bool looksLikeAddress(const QString &target)
{
    const QUrl url(target, QUrl::StrictMode);
    return url.isValid() && url.scheme().size() > 1 && !target.startsWith(QLatin1Char('/'));
}

// Escapes text for a value of a .desktop file.
QString desktopValue(const QString &text)
{
    QString out;
    for (QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        default: out += c;
        }
    }
    return out;
}

// One quoted argument of an Exec line: inside double quotes, '"', '`', '$'
// and '\' are escaped with a backslash; '%' is doubled (field codes).
QString execArgument(const QString &arg)
{
    QString quoted = QStringLiteral("\"");
    for (QChar c : arg) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
    }
    return quoted + QLatin1Char('"');
}

} // namespace

void SetApplicationClosing(bool closing)
{
    g_closing = closing;
}

bool ApplicationClosing()
{
    return g_closing || QCoreApplication::closingDown();
}

bool RunAndWait(const QString &workingFolder, const QString &programFile, const QString &parameterText,
                UserDialogs &dialogs)
{
    return RunAndWait(workingFolder, programFile, QProcess::splitCommand(parameterText), dialogs);
}

bool RunAndWait(const QString &workingFolder, const QString &programFile, const QStringList &arguments,
                UserDialogs &dialogs)
{
    QProcess process;
    process.setProgram(programFile);
    process.setArguments(arguments);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.setStandardInputFile(QProcess::nullDevice());
    qint64 pid = 0;
    if (programFile.isEmpty() || !process.startDetached(&pid) || pid <= 0) {
        dialogs.message(QStringLiteral("Error starting ") + programFile, QString(), UserDialogs::Icon::Error);
        return false;
    }
    const auto done = [pid] { return !processAlive(pid) || ApplicationClosing(); };
    if (!QCoreApplication::instance()) {
        while (!done())
            QThread::msleep(100);
        return true;
    }
    // Quitting the application ends every running event loop, this one too.
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(100);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start();
    if (!done())
        loop.exec();
    return true;
}

bool OpenInBrowser(const QString &address)
{
    const QUrl url = QUrl::fromUserInput(address);
    return url.isValid() && QDesktopServices::openUrl(url);
}

bool OpenDocument(const QString &target)
{
    if (target.isEmpty())
        return false;
    const QUrl url = looksLikeAddress(target) ? QUrl(target) : QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
    if (QDesktopServices::openUrl(url))
        return true;
    return OpenInBrowser(QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath()).toString());
}

QString NoOpenerText(const QString &languageWord, const QString &target)
{
    const QString shown = QDir::toNativeSeparators(target);
    if (languageWord == u"GERMAN")
        return QStringLiteral("Es wurde kein Programm gefunden, das dies öffnen kann:\n") + shown;
    return QStringLiteral("No program was found to open this:\n") + shown;
}

namespace {

// Runs the desktop's opener and watches it for a few seconds: it ends at
// once with an error when it finds no program, while a program it found
// may keep it waiting. Answers false when there is no opener to run.
bool runOpener(const QUrl &url, const std::function<void()> &failed)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty() || !QCoreApplication::instance())
        return false;
    // The shell leaves the opener running when it outlasts the watch, and
    // it is never stopped with this program.
    auto *process = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"), env.value(QStringLiteral("PATH")) + QStringLiteral(":/usr/bin:/bin"));
    process->setProcessEnvironment(env);
    process->setProgram(QStringLiteral("/bin/sh"));
    process->setArguments({QStringLiteral("-c"),
                           QStringLiteral("\"$0\" \"$1\" >/dev/null 2>&1 & pid=$!; i=0; "
                                          "while [ $i -lt 30 ]; do "
                                          "kill -0 $pid 2>/dev/null || { wait $pid; exit $?; }; "
                                          "sleep 0.1; i=$((i+1)); done; exit 0"),
                           opener, url.toString(QUrl::FullyEncoded)});
    process->setStandardInputFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process, [process, failed](int code, QProcess::ExitStatus status) {
        if (code != 0 || status != QProcess::NormalExit)
            failed();
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, failed](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) {
            failed();
            process->deleteLater();
        }
    });
    process->start();
    return true;
}

} // namespace

void OpenOrSay(const QString &target, bool browser, UserDialogs &dialogs, const QString &languageWord)
{
    const auto say = [&dialogs, languageWord, target] {
        dialogs.message(NoOpenerText(languageWord, target), QString(), UserDialogs::Icon::Warning);
    };
    if (target.isEmpty()) {
        say();
        return;
    }
    const QUrl url = browser || looksLikeAddress(target) ? QUrl::fromUserInput(target)
                                                         : QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
    if (!url.isValid()) {
        say();
        return;
    }
    if (runOpener(url, say))
        return;
    if (!QDesktopServices::openUrl(url))
        say();
}

QString ShellLinkFileName(const QString &linkFile)
{
    QString name = linkFile;
    if (name.endsWith(QLatin1String(".lnk"), Qt::CaseInsensitive))
        name.chop(4);
    if (!name.endsWith(QLatin1String(".desktop")))
        name += QLatin1String(".desktop");
    return name;
}

bool CreateShellLink(const QString &target, const QString &linkFile, const QString &description)
{
    if (target.isEmpty() || linkFile.isEmpty() || target.contains(QLatin1Char('\n'))
        || target.contains(QLatin1Char('\r')))
        return false;
    const QFileInfo info(target);
    const QString path = info.absoluteFilePath();
    const QString file = ShellLinkFileName(linkFile);
    QString name = QFileInfo(file).completeBaseName();
    if (name.isEmpty())
        name = info.fileName();
    QStringList lines{QStringLiteral("[Desktop Entry]")};
    if (info.isFile() && info.isExecutable()) {
        lines << QStringLiteral("Type=Application")
              << QStringLiteral("Exec=") + desktopValue(execArgument(path))
              << QStringLiteral("Path=") + desktopValue(info.absolutePath())
              << QStringLiteral("Terminal=false");
    } else {
        lines << QStringLiteral("Type=Link")
              << QStringLiteral("URL=") + desktopValue(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded));
    }
    lines << QStringLiteral("Name=") + desktopValue(name);
    if (!description.isEmpty())
        lines << QStringLiteral("Comment=") + desktopValue(description);
    // Launchers are UTF-8 text with LF line ends, unlike the settings files.
    const QByteArray bytes = lines.join(QLatin1Char('\n')).toUtf8() + '\n';
    if (!TextFile::writeAtomic(file, bytes))
        return false;
    // Desktops start only launchers that are marked executable.
    return QFile::setPermissions(file, QFile::permissions(file) | QFile::ExeOwner | QFile::ExeUser);
}
