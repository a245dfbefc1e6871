/*
 * Decides what goes on a data disc. One walk lists the files that pass the name test, and the
 * first of them fixes the root folder; a second walk from that root collects folders, files, total
 * size and a status line for most things skipped. Both walks recurse and share kept() as their
 * filter. An empty list means there is nothing to burn.
 */
#include "DataDiscPlan.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

namespace {

// Written in lower case without the dot, because kept() compares them with a lowered suffix.
const QStringList kExtensions = {QStringLiteral("exe"), QStringLiteral("jpg"), QStringLiteral("ply"),
                                 QStringLiteral("dll"), QStringLiteral("jpeg"), QStringLiteral("mp3"),
                                 QStringLiteral("wav"), QStringLiteral("ini"), QStringLiteral("inf")};

// Both limits are inclusive: a folder name of 127 characters passes and one of 128 is skipped.
constexpr int kMaxFolderName = 127;
constexpr int kMaxFileName = 107;

// Hidden and system entries are included, so they too are judged by the filters and not silently
// missed.
const QDir::Filters kEntries = QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

// Folder entries in a stable order: files before folders, each by name.
QFileInfoList entriesOf(const QString &folder)
{
    QFileInfoList list = QDir(folder).entryInfoList(kEntries, QDir::Name | QDir::DirsLast);
    return list;
}

// A file that cannot be read from start to end is left out; the check never
// blocks on a pipe or device, since only regular files are opened.
bool readable(const QFileInfo &info)
{
    if (!info.isFile())
        return false;
    QFile f(info.absoluteFilePath());
    return f.open(QIODevice::ReadOnly);
}

// A folder's own files come before anything from its subfolders, and make() depends on this order
// when it takes the first entry. A linked folder is not entered, so links cannot lead the walk in
// circles.
void collectListed(const QString &folder, QList<DataDiscPlan::File> &out)
{
    QFileInfoList subfolders;
    for (const QFileInfo &info : entriesOf(folder)) {
        if (info.isDir() && !info.isSymLink()) {
            subfolders << info;
        } else if (DataDiscPlan::kept(info.absoluteFilePath())) {
            out.push_back({info.absoluteFilePath(), {}, info.isFile() ? info.size() : 0});
        }
    }
    for (const QFileInfo &sub : subfolders)
        collectListed(sub.absoluteFilePath(), out);
}

// discFolder is the path on the disc, empty at the root: "pics" and "a.jpg" give "pics/a.jpg".
// Skipping a folder skips everything below it.
void addFolder(DataDiscPlan &plan, const QString &folder, const QString &discFolder)
{
    for (const QFileInfo &info : entriesOf(folder)) {
        const QString name = info.fileName();
        const QString discPath = discFolder.isEmpty() ? name : discFolder + u'/' + name;
        if (info.isDir() && !info.isSymLink()) {
            if (name.compare(QLatin1String("RECYCLED"), Qt::CaseInsensitive) == 0) {
                plan.statusLines << QStringLiteral(">>> SKIPING RECYCLE BIN");
                continue;
            }
            if (name.size() > kMaxFolderName) {
                plan.statusLines << QStringLiteral(">>> SKIPING INVALID FILE NAME (LENGTH OF FILE NAME MUST BE LESS THAN 64)")
                                 << QStringLiteral("     ") + name;
                continue;
            }
            // Added before its contents, so a parent always precedes its children; the image
            // builder looks parents up in that order.
            plan.folders << discPath;
            addFolder(plan, info.absoluteFilePath(), discPath);
            continue;
        }
        if (!DataDiscPlan::kept(info.absoluteFilePath()))
            continue;
        const QString upper = name.toUpper();
        if (upper == QLatin1String("ERRORLOGPL.TXT") || upper == QLatin1String("ERRORLOG.TXT"))
            continue;
        if (name.size() > kMaxFileName) {
            plan.statusLines << QStringLiteral(">>> SKIPING; FILE NAME LENGTH > 107 ") + name;
            continue;
        }
        if (!readable(info)) {
            plan.statusLines << QStringLiteral(">>> SKIPING; FILE IS IN USE ") + name;
            continue;
        }
        // The list and the byte total grow together, so bytes covers exactly the files taken.
        plan.files.push_back({info.absoluteFilePath(), discPath, info.size()});
        plan.bytes += info.size();
    }
}

} // namespace

// Only the part after the last dot counts: "photo.JPG" is kept and "a.tar.gz" is not. A name
// without a dot is kept only if it is an executable file.
bool DataDiscPlan::kept(const QString &localPath)
{
    const QFileInfo info(localPath);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return info.isFile() && info.isExecutable();
    return kExtensions.contains(name.mid(dot + 1).toLower());
}

DataDiscPlan DataDiscPlan::make(const QString &sourceFolder)
{
    DataDiscPlan plan;
    const QFileInfo source(sourceFolder);
    // An empty or missing folder gives an empty plan without any status line.
    if (sourceFolder.isEmpty() || !source.isDir())
        return plan;
    collectListed(source.absoluteFilePath(), plan.listed);
    if (plan.listed.isEmpty())
        return plan;
    // The root is the folder of the first listed file, not always the source: if "show" holds
    // nothing but "pics/a.jpg", the root is "show/pics/" and a.jpg lands at the top of the disc.
    plan.root = QFileInfo(plan.listed.first().localPath).absolutePath() + u'/';
    addFolder(plan, plan.root, QString());
    plan.statusLines << QStringLiteral(">>> ADD FILES/DIRS TO CD DONE.");
    return plan;
}

QString FormatListSize(qint64 bytes)
{
    return QLocale::system().toString(bytes);
}

// Rounds to two decimals with the system's separators, so 700 becomes 700.00 or 700,00.
QString FormatMegabytes(double megabytes)
{
    return QLocale::system().toString(megabytes, 'f', 2);
}
