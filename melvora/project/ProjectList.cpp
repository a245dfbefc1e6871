/*
 * Scans the folders directly below the slideshow root, both to number a new project and to build
 * the entries of the selection dialog. An entry is taken apart again at its first blank, so
 * finding a project by folder name relies on names without blanks.
 */
#include "ProjectList.h"

#include "DiashowIni.h"
#include "ProjectFiles.h"

#include <QDir>
#include <QFileInfo>

namespace ProjectList {

namespace {

QStringList subfolders(const QString &root)
{
    return QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Unsorted);
}

} // namespace

int nextNumber(const QString &root)
{
    int largest = 0;
    for (const QString &name : subfolders(root)) {
        // Empty parts are dropped: "Diashow__0012_x" still has "0012" as its second word, which
        // reads as 12.
        const QStringList words = name.split(u'_', Qt::SkipEmptyParts);
        if (words.size() < 2)
            continue;
        bool ok = false;
        const int n = words.at(1).toInt(&ok);
        if (ok && n > largest)
            largest = n;
    }
    return largest + 1;
}

QString folderName(const QString &prefix, int number)
{
    // Four digits are a minimum: 7 gives "0007", while 12345 keeps all five.
    return prefix + QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0'));
}

QStringList list(const QString &root)
{
    QStringList entries;
    for (const QString &name : subfolders(root)) {
        // The test matches anywhere in the name, so "Model_0003" is left out too; nextNumber()
        // still counts it.
        const QString upper = name.toUpper();
        if (upper.contains(u"CDROM-") || upper.contains(u"DEL"))
            continue;
        const QString ini = ProjectFiles::join(ProjectFiles::join(root, name), QLatin1String(ProjectFiles::kDiashowIni));
        if (!QFileInfo(ini).isFile())
            continue;
        entries << name + u' ' + DiashowIni::read(ini).title;
    }
    return entries;
}

QString folderOfEntry(const QString &entry)
{
    return entry.section(u' ', 0, 0);
}

int indexOf(const QStringList &entries, const QString &folderName)
{
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (folderOfEntry(entries.at(i)) == folderName)
            return static_cast<int>(i) + 1;
    return 0;
}

} // namespace ProjectList
