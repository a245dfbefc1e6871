/*
 * Reads and writes the list of audio names, trimming names and skipping blank lines when reading,
 * but passing them on as given when writing.
 */
#include "AudioIni.h"

#include "ProjectFiles.h"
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
    return ProjectFiles::writeFile(path, TextFile::encodeLines(fileNames));
}

} // namespace AudioIni
