/*
 * Rebuilds the screensaver folder and puts the player into the program folders under the
 * screensaver's name. run() empties the folder, turns the wanted files into one list of source and
 * target pairs and hands the whole list to one of two carriers: copyDirect() writes the files
 * itself, copyElevated() passes the list to Saverlift in text files. Both report through the same
 * Result, after which the settings are written and the program is listed for the desktop. The
 * constructor fills the public fields and run() reads them, so a caller can change them in
 * between.
 */
#include "ScreensaverExportJob.h"

#include "app/AppContext.h"
#include "app/PlayerInterface.h"
#include "XScreensaverRegistration.h"
#include "util/IniFile.h"
#include "util/TextFile.h"
#include "util/UserDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <unistd.h>

namespace {

QString withoutSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

QString withSlash(const QString &path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

// Every file of a folder, hidden ones included, no folders; by name.
QStringList filesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// The player's shared libraries: what the system folders received as DLLs.
bool isLibrary(const QString &name)
{
    // The second test catches versioned names such as "libfoo.so.6", which do not end in ".so".
    return name.endsWith(QLatin1String(".so")) || name.contains(QLatin1String(".so."));
}

// Creating or renaming a file needs write and search permission on its folder. A folder that does
// not exist also answers false and so leads to the elevated path.
bool userMayWrite(const QString &folder)
{
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

// Copies over an existing target. The new file is written beside the target
// and renamed over it, so a screensaver that is running keeps its program.
bool copyOver(const QString &source, const QString &target, bool program)
{
    if (!QFileInfo(source).isFile())
        return false;
    const QString part = target + QStringLiteral(".part");
    // QFile::copy does not overwrite, so a part file left by an interrupted run would make this
    // copy fail.
    QFile::remove(part);
    if (!QFile::copy(source, part))
        return false;
    // The copy takes over the permissions of its source; a program file gets rwxr-xr-x instead, so
    // that other users can run it too.
    if (program)
        QFile::setPermissions(part, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                        | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    // The C function replaces an existing target in one step, which QFile::rename refuses to do.
    // The part file lies in the same folder, so the rename stays within one file system.
    if (::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(part);
        return false;
    }
    return true;
}

} // namespace

ScreensaverExportJob::ScreensaverExportJob(AppContext &ctx)
    : programFolders(ctx.settings.screensaverFolders)
    , saverliftProgram(FindSaverlift())
    , xscreensaverConfig(XScreensaverRegistration::UserConfigFile())
    , folderWritable(userMayWrite)
    , m_ctx(ctx)
{
}

QString ScreensaverExportJob::ScreensaverFileName(const QString &languageWord, bool melvoraEdition)
{
    const bool german = Language::isGerman(languageWord);
    if (melvoraEdition)
        return german ? QStringLiteral("Melvora Bildschirmschoner") : QStringLiteral("Melvoran Screensaver");
    return german ? QStringLiteral("Lumetra Bildschirmschoner") : QStringLiteral("Lumetrix Screensaver");
}

QString ScreensaverExportJob::FindSaverlift()
{
    const QString here = QCoreApplication::applicationDirPath();
    for (const QString &candidate : {here + QStringLiteral("/Saverlift"),
                                     here + QStringLiteral("/../libexec/melvora/Saverlift")}) {
        // The canonical path resolves the ".." of the second candidate and any links, so pkexec is
        // given a plain absolute path.
        const QFileInfo info(candidate);
        if (info.isFile() && info.isExecutable())
            return info.canonicalFilePath();
    }
    return {};
}

QString ScreensaverExportJob::SettingsProgram()
{
    for (const char *name : {"xscreensaver-settings", "xscreensaver-demo"})
        if (const QString found = QStandardPaths::findExecutable(QLatin1String(name)); !found.isEmpty())
            return found;
    return {};
}

// Builds the copy list without writing anything. A file can appear more than once: a library goes
// into the screensaver folder and into each program folder. With 3 files in the root, one of them
// a library, 2 program folders and a slideshow of 5 files, the list has 3 + 2 + 2 + 5 = 12 pairs.
QList<ScreensaverExportJob::Pair> ScreensaverExportJob::collect(const QStringList &slideshowFolders) const
{
    const FolderSet &f = m_ctx.folders;
    QList<Pair> pairs;
    const QStringList rootFiles = filesOf(f.slideshowRoot);
    // The context's folders are joined without a separator and have to end in a slash; the program
    // folders come from a setting, so withSlash() adds one where it is missing.
    for (const QString &name : rootFiles)
        pairs.append({f.slideshowRoot + name, f.screensaverFolder + name});
    for (const QString &name : rootFiles) {
        if (!isLibrary(name))
            continue;
        for (const QString &folder : programFolders)
            pairs.append({f.slideshowRoot + name, withSlash(folder) + name, true});
    }
    // The edition's own player: the one start-up installs into the root.
    const QString player = f.slideshowRoot + PlayerName(m_ctx.languageWord, m_ctx.melvoraEdition);
    const QString saverName = ScreensaverFileName(m_ctx.languageWord, m_ctx.melvoraEdition);
    for (const QString &folder : programFolders)
        pairs.append({player, withSlash(folder) + saverName, true});
    for (const QString &show : slideshowFolders) {
        const QString from = f.slideshowRoot + show + QLatin1Char('/');
        const QString to = f.screensaverFolder + show + QLatin1Char('/');
        for (const QString &name : filesOf(from))
            pairs.append({from + name, to + name});
    }
    return pairs;
}

void ScreensaverExportJob::copyDirect(const QList<Pair> &pairs, Result &r) const
{
    for (const Pair &p : pairs) {
        // A file that cannot be copied is left out; the export goes on.
        if (copyOver(p.source, p.target, p.program))
            ++r.copied;
        else
            r.skipped << p.target;
    }
}

// The two lists belong together by line: the source in line n goes to the target in line n. The
// program mark of a pair is not written.
bool ScreensaverExportJob::writeJobFiles(const QList<Pair> &pairs) const
{
    QStringList sources, targets;
    for (const Pair &p : pairs) {
        sources << p.source;
        targets << p.target;
    }
    const QString temp = m_ctx.folders.tempFolder;
    return TextFile::writeLines(temp + kSettingsFile,
                                {m_ctx.folders.screensaverFolder, m_ctx.folders.slideshowRoot, m_ctx.languageWord})
           && TextFile::writeLines(temp + kSourceList, sources) && TextFile::writeLines(temp + kTargetList, targets);
}

void ScreensaverExportJob::copyElevated(const QList<Pair> &pairs, Result &r) const
{
    // Set before anything can fail, so an early return reads as elevated with saverliftStarted
    // still false.
    r.elevated = true;
    const QString error = QStringLiteral("Error starting Saverlift");
    if (!writeJobFiles(pairs) || saverliftProgram.isEmpty()) {
        if (m_ctx.dialogs)
            m_ctx.dialogs->message(error, QString(), UserDialogs::Icon::Error);
        return;
    }
    QProcess process;
    process.setProgram(pkexecProgram);
    process.setArguments({saverliftProgram, m_ctx.folders.tempFolder});
    process.setWorkingDirectory(m_ctx.folders.programFolder);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // If the process ends while waitForStarted() runs, finished has already been emitted and a
    // loop entered afterwards would never quit; the check for Running below prevents that.
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    process.start();
    // The window stays responsive while the user answers the password prompt.
    if (process.waitForStarted(-1) && process.state() == QProcess::Running)
        loop.exec();
    const bool ran = process.error() != QProcess::FailedToStart && process.exitStatus() == QProcess::NormalExit;
    // pkexec answers 126 when the user declined the prompt, 127 when the
    // authorisation failed or the program could not be run.
    if (!ran || process.exitCode() == 126 || process.exitCode() == 127) {
        if (m_ctx.dialogs)
            m_ctx.dialogs->message(error, QString(), UserDialogs::Icon::Error);
        // Job files Saverlift never read must not wait for a later run.
        for (const QString &name : {kSettingsFile, kSourceList, kTargetList})
            QFile::remove(m_ctx.folders.tempFolder + name);
        return;
    }
    r.saverliftStarted = true;
    r.saverliftExit = process.exitCode();
}

ScreensaverExportJob::Result ScreensaverExportJob::run(const QStringList &slideshowFolders)
{
    Result r;
    r.mainText = m_ctx.Translate(4601);
    r.subText = m_ctx.Translate(4610);
    const FolderSet &f = m_ctx.folders;

    // An earlier export, with slideshows not chosen this time, goes entirely.
    QDir(withoutSlash(f.screensaverFolder)).removeRecursively();
    QDir().mkpath(f.screensaverFolder);
    // The slideshow folders are made here on both paths: Saverlift makes none.
    for (const QString &show : slideshowFolders)
        QDir().mkpath(f.screensaverFolder + show);

    const QList<Pair> pairs = collect(slideshowFolders);
    // One folder without write access is enough to send the whole list through Saverlift, the
    // files for the screensaver folder included.
    bool elevated = false;
    for (const QString &folder : programFolders)
        if (!folderWritable(folder))
            elevated = true;
    if (elevated)
        copyElevated(pairs, r);
    else
        copyDirect(pairs, r);

    // Written after the copies, because a Settings.ini among the root's files would overwrite it.
    IniFile settings(f.screensaverFolder + QStringLiteral("Settings.ini"));
    settings.WriteString(QStringLiteral("SETTINGS"), QStringLiteral("Fullscreen"), QStringLiteral("TRUE"));
    settings.UpdateFile();

    // The screensaver lists the program by name once it is in place.
    const QString saverName = ScreensaverFileName(m_ctx.languageWord, m_ctx.melvoraEdition);
    if (!programFolders.isEmpty())
        r.program = withSlash(programFolders.first()) + saverName;
    // Only the file's presence counts, so a program left from an earlier export is listed too,
    // while none is listed that is not there.
    if (!r.program.isEmpty() && QFileInfo(r.program).isFile())
        r.registered = XScreensaverRegistration::Register(xscreensaverConfig, saverName, r.program).ok;
    return r;
}
