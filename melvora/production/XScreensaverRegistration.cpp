#include "XScreensaverRegistration.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace XScreensaverRegistration {

namespace {

// A single-quoted word for the shell the screensaver runs the line with.
QByteArray shellQuoted(const QString &text)
{
    QByteArray quoted = text.toUtf8();
    quoted.replace('\'', "'\\''");
    return '\'' + quoted + '\'';
}

bool isProgramsLine(const QByteArray &line)
{
    return line.trimmed().startsWith("programs:");
}

} // namespace

QString Entry(const QString &displayName, const QString &programPath)
{
    QString name = displayName;
    name.remove(QLatin1Char('"'));
    return QLatin1Char('"') + name + QStringLiteral("\" ") + QString::fromUtf8(shellQuoted(programPath))
           + QStringLiteral(" -root");
}

QString UserConfigFile()
{
    return QDir::homePath() + QStringLiteral("/.xscreensaver");
}

Outcome Register(const QString &configFile, const QString &displayName, const QString &programPath)
{
    Outcome out;
    QByteArray text;
    QFile in(configFile);
    if (in.exists()) {
        if (!in.open(QIODevice::ReadOnly))
            return out;
        text = in.readAll();
        in.close();
    }
    // Listed already when its command is anywhere in the file: the user may
    // have switched it off, and that choice stays.
    if (text.contains(shellQuoted(programPath) + " -root")) {
        out.ok = true;
        return out;
    }

    const QByteArray entry = "  " + Entry(displayName, programPath).toUtf8() + "\t\t\\n\\";
    QList<QByteArray> lines = text.split('\n');
    const bool endsWithNewline = text.isEmpty() || text.endsWith('\n');
    if (endsWithNewline)
        lines.removeLast();
    qsizetype at = -1;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (isProgramsLine(lines[i])) {
            at = i;
            break;
        }
    if (at < 0) {
        // No list of the user's own yet: the screensaver merges this one
        // with the list the system ships.
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines << QByteArray();
        lines << "programs:\t\\" << entry << QByteArray();
    } else {
        QByteArray line = lines[at];
        while (line.endsWith('\r') || line.endsWith(' ') || line.endsWith('\t'))
            line.chop(1);
        if (line.endsWith('\\')) {
            // "programs:  \" with the entries on the lines below.
            lines.insert(at + 1, entry);
        } else {
            // The whole value on one line: it moves below the new entry.
            const QByteArray value = line.mid(line.indexOf(':') + 1).trimmed();
            lines[at] = "programs:\t\\";
            lines.insert(at + 1, entry);
            lines.insert(at + 2, value.isEmpty() ? QByteArray() : "  " + value);
        }
    }

    QSaveFile save(configFile);
    if (!save.open(QIODevice::WriteOnly))
        return out;
    save.write(lines.join('\n') + '\n');
    if (!save.commit())
        return out;
    out.ok = true;
    out.added = true;
    return out;
}

} // namespace XScreensaverRegistration
