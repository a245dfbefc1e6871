/*
 * Finds slideshow folders of the older layout and copies them into new project folders. Scan
 * yields paths with their list text; Import takes such paths and treats each source on its own, so
 * a failure adds a text number and the loop goes on. Scan relies on a helper that finds names in
 * any letter case, Import on one that copies a tree.
 */
#include "UImport.h"

#include "DiashowIni.h"
#include "ProjectList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace UImport {

namespace {

// A child of folder whose name equals name in any letter case.
QString childIgnoringCase(const QString &folder, const QString &name, QDir::Filters kind)
{
    for (const QString &child : QDir(folder).entryList(kind | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name))
        if (child.compare(name, Qt::CaseInsensitive) == 0)
            return QDir(folder).filePath(child);
    return {};
}

// Copies the contents of from into to (which exists), replacing files;
// links and special files are left out, so nothing outside is pulled in.
bool copyContents(const QString &from, const QString &to)
{
    const QDir source(from);
    const QFileInfoList items =
        source.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &item : items) {
        // Tested before isDir() and isFile(), which follow a link and would answer for what it
        // points to.
        if (item.isSymLink())
            continue;
        const QString target = QDir(to).filePath(item.fileName());
        if (item.isDir()) {
            if (!QDir().mkpath(target) || !copyContents(item.absoluteFilePath(), target))
                return false;
        } else if (item.isFile()) {
            // QFile::copy refuses to overwrite, so an existing target has to go first.
            QFile::remove(target);
            if (!QFile::copy(item.absoluteFilePath(), target))
                return false;
            // The copy takes over the source's permissions, and files from a disc are often
            // read-only; the owner needs write access to change them later.
            QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);
        }
    }
    return true;
}

} // namespace

std::vector<Source> Scan(const QString &base)
{
    std::vector<Source> found;
    for (const QString &group : {QStringLiteral("Diashow"), QStringLiteral("Mel-Vora"), QStringLiteral("Slideshow")}) {
        const QString folder = childIgnoringCase(base, group, QDir::Dirs);
        if (folder.isEmpty())
            continue;
        for (const QString &name : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            if (name.toUpper().contains(u"DEL"))
                continue;
            const QString path = QDir(folder).filePath(name);
            const QString ini = childIgnoringCase(path, QStringLiteral("Diashow.ini"), QDir::Files);
            if (ini.isEmpty())
                continue;
            found.push_back({path, name + u' ' + DiashowIni::read(ini).title});
        }
    }
    return found;
}

Result Import(const QStringList &sourceFolders, const Target &target, bool deleteAfter,
              const std::function<void()> &stepped)
{
    Result result;
    auto step = [&] {
        if (stepped)
            stepped();
    };
    for (const QString &source : sourceFolders) {
        const QString name =
            ProjectList::folderName(target.folderPrefix, ProjectList::nextNumber(target.slideshowRoot));
        const QString folder = QDir(target.slideshowRoot).filePath(name);
        // mkpath also succeeds for a folder that is already there, hence the separate check:
        // without it a source could land in an existing project, and the clean-up after a failed
        // copy would delete that project.
        if (QFileInfo::exists(folder) || !QDir().mkpath(folder)) {
            result.messages << 200007;
            continue;
        }
        step();
        if (!copyContents(source, folder)) {
            // No half slideshow stays behind.
            QDir(folder).removeRecursively();
            result.messages << 200006;
            continue;
        }
        // The imported show gets this program's show settings.
        const QString settings = QDir(folder).filePath(QStringLiteral("Settings.ini"));
        // Name filters ignore letter case by default, so a copied "SETTINGS.INI" goes too and
        // cannot stay beside the new file on a case-sensitive disk.
        for (const QString &old : QDir(folder).entryList({QStringLiteral("Settings.ini")}, QDir::Files))
            QFile::remove(QDir(folder).filePath(old));
        QFile::copy(target.templateSettings, settings);
        QFile::setPermissions(settings, QFile::permissions(settings) | QFile::WriteOwner);
        result.created << name;
        step();
        // Reached only after a complete copy; when the trash refuses the source, the new project
        // still stays in created.
        if (deleteAfter && !QFile::moveToTrash(source))
            result.messages << 200005;
        step();
    }
    return result;
}

} // namespace UImport
