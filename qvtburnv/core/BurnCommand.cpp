#include "BurnCommand.h"

#include <QFileInfo>

std::optional<BurnCommand> BurnCommand::parse(const QStringList &arguments)
{
    if (arguments.isEmpty() || arguments.first().isEmpty())
        return std::nullopt;
    BurnCommand c;
    c.source = arguments.at(0);
    if (arguments.size() > 1 && !arguments.at(1).isEmpty())
        c.languageWord = arguments.at(1).toUpper();
    c.useTao = arguments.size() > 2 && arguments.at(2).compare(QLatin1String("USETAO"), Qt::CaseInsensitive) == 0;
    const QString upper = c.source.toUpper();
    c.videoCd = upper.contains(QLatin1String(".MPG"));
    c.superVideoCd = c.videoCd && upper.contains(QLatin1String("SVCD"));
    // A data-disc source is a folder (the caller's keeps a trailing
    // separator); a video CD's folder is the one that holds the file.
    const QFileInfo info(c.source);
    QString folder = c.videoCd ? info.absolutePath() : info.absoluteFilePath();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    c.sourceFolder = folder;
    return c;
}
