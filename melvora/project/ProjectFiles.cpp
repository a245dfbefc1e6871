/*
 * Turns file names found in project files into paths inside their folder, refusing any name with a
 * folder part, and passes writes on to SafeFiles with the file's own folder as the limit.
 */
#include "ProjectFiles.h"

#include "util/SafeFiles.h"

#include <QFileInfo>

namespace ProjectFiles {

QString join(const QString &folder, const QString &name)
{
    // A root such as "C:/" already ends in the separator and gets no second one.
    if (folder.endsWith(u'/'))
        return folder + name;
    return folder + u'/' + name;
}

bool isPlainFileName(const QString &name)
{
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(QChar(0)))
        return false;
    // "C:x.jpg" is relative to a drive on Windows; never a plain name.
    if (name.size() >= 2 && name.at(1) == u':')
        return false;
    return true;
}

QString pathInFolder(const QString &folder, const QString &name)
{
    return isPlainFileName(name) ? join(folder, name) : QString();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    return SafeFiles::writeInFolder(QFileInfo(path).absolutePath(), path, bytes);
}

} // namespace ProjectFiles
