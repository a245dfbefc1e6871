/*
 * Puts a set of in-memory file contents on disk in two phases, with a marker file dividing them.
 * commit() first settles leftovers through recover(), then checks the added names, stages their
 * contents, writes the marker and renames. recover() reads that marker to choose between finishing
 * the renames and only deleting. Both build staging names with staging() and accept names through
 * isCommittedFile(), so they agree on which files a save involves.
 */
#include "ProjectCommit.h"

#include "ProjectFiles.h"
#include "util/SafeFiles.h"
#include "util/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

QString staging(const QString &path)
{
    return path + QLatin1String(ProjectCommit::kStagingSuffix);
}

// The files a save ever stages; recovery touches no other name.
const char *const kCommittedFiles[] = {ProjectFiles::kPicturesIni, ProjectFiles::kOptionsIni,
                                       ProjectFiles::kDiashowIni, ProjectFiles::kSettingsIni,
                                       ProjectFiles::kAudioIni};

bool isCommittedFile(const QString &name)
{
    for (const char *known : kCommittedFiles)
        if (name == QLatin1String(known))
            return true;
    return false;
}

} // namespace

ProjectCommit::ProjectCommit(QString folder) : m_folder(std::move(folder)) {}

void ProjectCommit::add(const QString &name, const QByteArray &bytes)
{
    m_files.push_back({name, bytes});
}

bool ProjectCommit::commit(const StepHook &hook, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    auto step = [&](const QString &what) { return !hook || hook(what); };

    // With an empty folder, join() would give "/Pictures.ini", a path at the file system root.
    if (m_folder.isEmpty())
        return fail(QStringLiteral("No project folder to save into"));
    // What an earlier, interrupted save left is settled first.
    recover(m_folder);

    // A name that is a link or no regular file is refused before anything
    // is staged.
    for (const File &f : m_files) {
        const QString path = ProjectFiles::pathInFolder(m_folder, f.name);
        if (path.isEmpty() || !isCommittedFile(f.name))
            return fail(QStringLiteral("Not a project file: ") + f.name);
        if (SafeFiles::checkWriteTarget(m_folder, path) != SafeFiles::WriteStatus::Ok)
            return fail(QStringLiteral("Cannot write ") + path);
    }

    QStringList names;
    for (const File &f : m_files) {
        const QString path = ProjectFiles::join(m_folder, f.name);
        if (!SafeFiles::writeInFolder(m_folder, staging(path), f.bytes)) {
            for (const QString &done : names)
                QFile::remove(staging(ProjectFiles::join(m_folder, done)));
            return fail(QStringLiteral("Cannot write ") + path);
        }
        // Recorded only once its staged file is written, so the marker never names a file whose
        // content is not staged.
        names << f.name;
        // A stop by the hook leaves the staged files lying, unlike a write error, just as a killed
        // program would; recover() deals with them.
        if (!step(QStringLiteral("staged ") + f.name))
            return fail(QStringLiteral("stopped"));
    }
    if (names.isEmpty())
        return true;

    const QString marker = ProjectFiles::join(m_folder, QLatin1String(kMarker));
    if (!SafeFiles::writeInFolder(m_folder, marker, TextFile::encodeLines(names))) {
        for (const QString &name : names)
            QFile::remove(staging(ProjectFiles::join(m_folder, name)));
        return fail(QStringLiteral("Cannot write ") + marker);
    }
    if (!step(QStringLiteral("marked")))
        return fail(QStringLiteral("stopped"));

    for (const QString &name : names) {
        const QString path = ProjectFiles::join(m_folder, name);
        // On failure the marker stays: the next load tries again.
        if (!SafeFiles::renameInFolder(m_folder, staging(path), path))
            return fail(QStringLiteral("Cannot write ") + path);
        if (!step(QStringLiteral("renamed ") + name))
            return fail(QStringLiteral("stopped"));
    }
    // Removed only after the last rename: without the marker, recover() would delete files still
    // staged and leave old and new ones mixed.
    QFile::remove(marker);
    return true;
}

void ProjectCommit::recover(const QString &folder)
{
    if (folder.isEmpty())
        return;
    const QString marker = ProjectFiles::join(folder, QLatin1String(kMarker));
    bool ok = false;
    const QStringList names = TextFile::readLines(marker, &ok);
    if (ok) {
        // The save had happened: every file still staged takes its place.
        for (const QString &line : names) {
            const QString name = line.trimmed();
            if (!isCommittedFile(name))
                continue;
            const QString path = ProjectFiles::join(folder, name);
            // Files already renamed have no staged copy and are skipped. If a save of Pictures.ini
            // and Options.ini stopped after the first rename, only Options.ini.saving is found
            // here and moved.
            if (QFileInfo(staging(path)).isFile())
                SafeFiles::renameInFolder(folder, staging(path), path);
        }
    }
    // Without a marker the save had not happened; either way nothing staged
    // is kept.
    for (const char *name : kCommittedFiles) {
        const QString left = staging(ProjectFiles::join(folder, QLatin1String(name)));
        // exists() follows links and is false for a dangling one, so links are tested for
        // separately.
        if (QFileInfo(left).isSymLink() || QFileInfo::exists(left))
            QFile::remove(left);
    }
    // The marker goes last, so a recovery interrupted before this point still finds it on the next
    // run.
    if (QFileInfo(marker).isSymLink() || QFileInfo::exists(marker))
        QFile::remove(marker);
}
