#include "AudioIni.h"

#include "util/TextFile.h"

namespace AudioIni {

QStringList read(const QString &path, bool *ok)
{
    QStringList names;
    for (const QString &line : TextFile::readLines(path, ok))
        if (!line.trimmed().isEmpty())
            names << line.trimmed();
    return names;
}

bool write(const QString &path, const QStringList &fileNames)
{
    return TextFile::writeLines(path, fileNames);
}

} // namespace AudioIni
