/*
 * Builds the argument lists for vcdimager and cdrdao, reads cdrdao's progress output, and handles
 * the cue sheet and track file that pass between the two programs. It starts no program and keeps
 * no state; callers run the lists themselves. keepImagePair relies on cueTrackFile to accept the
 * sheet first, then copies the track before writing the new sheet, so the sheet is not written
 * when the track copy failed.
 */
#include "VideoCdTools.h"

#include "util/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace VideoCdTools {

QStringList vcdimagerArguments(const QString &mpegFile, bool superVideoCd)
{
    // The "--" ends the options, so an MPEG file whose name starts with a dash is still taken as a
    // file.
    return {QStringLiteral("--type=") + (superVideoCd ? QStringLiteral("svcd") : QStringLiteral("vcd2")),
            QStringLiteral("--cue-file=") + kCueName, QStringLiteral("--bin-file=") + kBinName, QStringLiteral("--"),
            mpegFile};
}

QStringList cdrdaoArguments(const QString &device, const QString &cueFile)
{
    return {QStringLiteral("write"), QStringLiteral("--device"), device, QStringLiteral("--speed"),
            QStringLiteral("0"), QStringLiteral("--buffer-under-run-protection"), QStringLiteral("1"),
            QStringLiteral("-n"), cueFile};
}

std::optional<std::pair<qint64, qint64>> cdrdaoProgress(const QString &output)
{
    static const QRegularExpression re(QStringLiteral("Wrote (\\d+) of (\\d+) MB"));
    // Stays empty when no pair matches, so "no progress yet" differs from 0 of 0. A chunk holding
    // "Wrote 12 of 300 MB" and "Wrote 13 of 300 MB" gives (13, 300).
    std::optional<std::pair<qint64, qint64>> last;
    auto it = re.globalMatch(output);
    while (it.hasNext()) {
        const auto m = it.next();
        last = std::make_pair(m.captured(1).toLongLong(), m.captured(2).toLongLong());
    }
    return last;
}

QString cueTrackFile(const QString &cueFile)
{
    QFile f(cueFile);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression fileLine(QStringLiteral("^\\s*FILE\\s+\"([^\"]+)\"\\s+BINARY\\s*$"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression trackLine(QStringLiteral("^\\s*TRACK\\s+\\d+\\s+\\S+"),
                                              QRegularExpression::CaseInsensitiveOption);
    QString track;
    bool anyTrack = false;
    // Only the first 64 KiB are parsed, which bounds the work when the file is not really a cue
    // sheet.
    const QStringList lines = QString::fromLocal8Bit(f.read(64 * 1024)).split(QRegularExpression(QStringLiteral("\r?\n")));
    for (const QString &line : lines) {
        // The first FILE line wins; later ones do not replace it.
        if (const auto m = fileLine.match(line); m.hasMatch() && track.isEmpty())
            track = m.captured(1);
        else if (trackLine.match(line).hasMatch())
            anyTrack = true;
    }
    if (track.isEmpty() || !anyTrack)
        return {};
    // A relative name counts from the sheet's folder, not from the working directory.
    const QString path = QFileInfo(track).isAbsolute() ? track : QFileInfo(cueFile).absoluteDir().filePath(track);
    return QFileInfo(path).isFile() ? path : QString();
}

bool keepImagePair(const QString &cueFile, const QString &targetCue, QString *error)
{
    const QString track = cueTrackFile(cueFile);
    if (track.isEmpty()) {
        if (error)
            *error = cueFile;
        return false;
    }
    const QFileInfo target(targetCue);
    // Only the last suffix is dropped: "my.disc.cue" gets "my.disc.bin".
    const QString targetBin = target.absoluteDir().filePath(target.completeBaseName() + QStringLiteral(".bin"));
    // QFile::copy does not overwrite, so an old track file must go first.
    QFile::remove(targetBin);
    if (!QFile::copy(track, targetBin)) {
        if (error)
            *error = targetBin;
        return false;
    }
    QFile in(cueFile);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = cueFile;
        return false;
    }
    QByteArray sheet = in.readAll();
    static const QRegularExpression fileLine(QStringLiteral("FILE\\s+\"[^\"]+\""));
    QString text = QString::fromLocal8Bit(sheet);
    text.replace(fileLine, QStringLiteral("FILE \"%1\"").arg(QFileInfo(targetBin).fileName()));
    if (!TextFile::writeAtomic(target.absoluteFilePath(), text.toLocal8Bit())) {
        if (error)
            *error = target.absoluteFilePath();
        return false;
    }
    return true;
}

QString commandLine(const QString &program, const QStringList &arguments)
{
    QStringList parts{program};
    for (const QString &a : arguments)
        parts << (a.contains(u' ') || a.isEmpty() ? u'"' + a + u'"' : a);
    return parts.join(u' ');
}

} // namespace VideoCdTools
