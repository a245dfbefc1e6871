/*
 * Packs a slideshow folder and a settings folder into one backup zip, each as a zip inside it, and
 * puts them back again. MakeBackup writes the slideshows straight into the target, builds the
 * settings zip in the temporary folder, and finishes the file only when both parts succeeded.
 * Restoring takes two calls: stage() unpacks into hidden folders beside the live ones without
 * touching these, then commit() swaps them in through ReplaceFolder and sends the old contents to
 * the trash. The two calls share the staging paths, the settings error flag and the outcome, and
 * commit() does nothing unless slideshows were staged. The destructor deletes staging folders that
 * were never swapped in.
 */
#include "UBackup.h"

#include "app/Edition.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStorageInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fcntl.h>

namespace UBackup {

namespace {

using Lang = QString;

// One text per language: German, English, Italian, Spanish, French.
QString pick(const Lang &word, const char16_t *de, const char16_t *en, const char16_t *it, const char16_t *es,
             const char16_t *fr)
{
    if (word == Language::German)
        return QString::fromUtf16(de);
    if (word == Language::Italian)
        return QString::fromUtf16(it);
    if (word == Language::Spain)
        return QString::fromUtf16(es);
    if (word == Language::France)
        return QString::fromUtf16(fr);
    // English also serves every language word not matched above, so an unknown word still yields a
    // text.
    return QString::fromUtf16(en);
}

// For texts that exist in two languages only; Italian, Spanish and French users get the English
// one.
QString germanOrEnglish(const Lang &word, const char16_t *de, const char16_t *en)
{
    return QString::fromUtf16(Language::isGerman(word) ? de : en);
}

// Makes a path absolute and strips trailing slashes and "..". The helpers below split the result
// with QFileInfo, and "/a/Shows/" would give an empty fileName() where "/a/Shows" gives "Shows".
// Symbolic links are not resolved.
QString clean(const QString &folder)
{
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

// Sum of the listed file sizes, 0 for an empty list; MakeBackup uses it for the progress total and
// as the offset of the second part.
qint64 sizeOf(const std::vector<BackupZip::TreeItem> &items)
{
    qint64 total = 0;
    for (const auto &i : items)
        total += i.size;
    return total;
}

// The same sum for the members of an inner zip. Restore uses it for progress and for the check of
// free disk space.
qint64 sizeOf(const std::vector<BackupZip::Reader::Member> &members)
{
    qint64 total = 0;
    for (const auto &m : members)
        total += m.size;
    return total;
}

// A fresh hidden folder beside live, for staging.
QString stagingFolderFor(const QString &live)
{
    // Staging sits in the parent of the live folder so that a plain rename can later swap the two,
    // since rename does not work across file systems. The parent must exist already: mkdir creates
    // one level only.
    const QFileInfo info(live);
    for (int attempt = 0; attempt < 20; ++attempt) {
        // The random number is padded to eight hex digits: "/a/Shows" with the number 0xBEEF gives
        // "/a/.Shows.restore-0000beef".
        const QString path = info.absolutePath() + QStringLiteral("/.") + info.fileName()
                             + QStringLiteral(".restore-%1").arg(QRandomGenerator::global()->generate(), 8, 16,
                                                                 QLatin1Char('0'));
        // A name that is taken or cannot be created costs one attempt and a new number is drawn.
        if (!QFileInfo::exists(path) && QDir().mkdir(path))
            return path;
    }
    // An empty path tells the caller that all 20 attempts failed.
    return {};
}

// Staging folders a restore that was cut off left behind. They may hold
// the contents from before that restore, so they go to the trash.
void trashLeftovers(const QString &live)
{
    const QFileInfo info(live);
    const QDir parent(info.absolutePath());
    // The pattern must stay in step with the name built in stagingFolderFor(). Its open end also
    // catches the ".old" folders that ReplaceFolder() sets aside.
    const QString pattern = QStringLiteral(".") + info.fileName() + QStringLiteral(".restore-*");
    // Hidden has to be asked for because the names start with a dot. A folder the trash refuses is
    // simply left where it is.
    for (const QString &name : parent.entryList({pattern}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        QFile::moveToTrash(parent.filePath(name));
}

// The old contents after a swap: under a name that says what they are,
// into the trash. Where the trash refuses, they stay beside the live folder.
void disposeOld(const QString &oldPlace, const QString &live, QStringList &details)
{
    const QFileInfo info(live);
    // Gives "Shows" plus date and time, so the user can recognise the folder in the trash instead
    // of meeting a hidden random name.
    const QString visible = info.absolutePath() + u'/' + info.fileName() + u' '
                            + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    QString path = oldPlace;
    // The nicer name is optional: if it is taken or the rename fails, the folder goes to the trash
    // under its current name.
    if (!QFileInfo::exists(visible) && QDir().rename(oldPlace, visible))
        path = visible;
    // A refusal adds a detail line only. The new contents are already live by then, so it does not
    // turn the restore into a failure.
    if (!QFile::moveToTrash(path))
        details << QStringLiteral("The replaced contents could not be moved to the trash and stay in ") + path;
}

void removeTree(const QString &path)
{
    // QDir reads an empty path as the current directory, so without this test an unset staging
    // path would delete the program's working folder.
    if (!path.isEmpty())
        QDir(path).removeRecursively();
}

} // namespace

// ---- names and texts -----------------------------------------------------

QString BackupFileName(const QString &chosen, const QString &languageWord, const QDateTime &now)
{
    // Only the file name is edited; a folder called "x.zip" stays as it is.
    const qsizetype slash = chosen.lastIndexOf(u'/');
    // Without a slash lastIndexOf gives -1, so the folder is empty and the whole input counts as
    // the name.
    const QString folder = chosen.left(slash + 1);
    QString name = chosen.mid(slash + 1);
    // Removes ".zip" in any case and wherever it stands in the name, so "Show.ZIP" becomes "Show"
    // and the suffix can go behind the date.
    name.remove(QStringLiteral(".zip"), Qt::CaseInsensitive);
    name += Language::isGerman(languageWord) ? QStringLiteral("_Lumetra_Backup_") : QStringLiteral("_Lumetrix_Backup_");
    const QDate d = now.date();
    // Month and day are not padded: 7 March gives "3_7_", not "03_07_". Sorting by name therefore
    // does not follow the date.
    name += QStringLiteral("%1_%2_%3_").arg(d.year()).arg(d.month()).arg(d.day());
    // Colons are not allowed in file names on Windows file systems, so 09:05:02 becomes 09-05-02.
    name += now.time().toString(QStringLiteral("HH:mm:ss")).replace(u':', u'-');
    if (!name.contains(QStringLiteral(".zip"), Qt::CaseInsensitive))
        name += QStringLiteral(".zip");
    return folder + name;
}

namespace Texts {

QString makeBackup(const QString &w)
{
    return pick(w, u"Komplett Backup erstellen", u"Create complete backup", u"Crea Backup completo",
                u"Crear copia de Seguridad completa", u"Créer une Sauvegarde complète");
}

QString restoreBackup(const QString &w)
{
    return pick(w, u"Komplett Backup wieder einlesen", u"Restore complete backup", u"Ripristino Backup completo",
                u"Restaurar Copia de Seguridad completa", u"Restauration complète de Sauvegarde");
}

QString heading(const QString &w)
{
    return pick(w, u"", u"What do you want to create?", u"Cosa vuoi creare?", u"Qué se quiere crear?",
                u"Que voulez-vous créer?");
}

QString pleaseWait(const QString &w)
{
    return germanOrEnglish(w, u"Bitte warten...", u"Please wait...");
}

// In Qt's filter syntax the part in brackets is the pattern that file dialogs apply, so it has to
// stay "(*.zip)" in both languages.
QString fileFilter(const QString &w)
{
    return germanOrEnglish(w, u"Lumetra Backup (*.zip)", u"Lumetrix Backup (*.zip)");
}

QString backupSucceeded(const QString &w)
{
    return pick(w, u"Backup erfolgreich erstellt!", u"Backup successfully created", u"Di backup creato con successo",
                u"Copia de Seguridad creado con éxito", u"Restauration créé avec succès");
}

QString backupFailed(const QString &w)
{
    return germanOrEnglish(w, u"Es ist ein Fehler aufgetreten. Das Backup wurde nicht erstellt!", u"Backup Error");
}

QString restoreQuestion(const QString &w)
{
    return pick(w,
                u"Soll das Backup eingelesen werden? Bei diesem Vorgang werden alle jetzigen Diashows überschrieben!",
                u"Really restore this Backup? If you want to restore, all current Slideshows will be overwritten.",
                u"Veramente ripristinare questo Backup? Se si desidera ripristinare, tutti gli attuali Slideshow sarà "
                u"sovrascritto.",
                u"Realmente restaurar esta Copia de Seguridad? Si desea restaurar, todos los pases de Diapositivas se "
                u"sobrescribirá",
                u"Vraiment restaurer cette Sauvegarde? Si vous souhaitez restaurer, tous les Diaporamas seront "
                u"écrasées.");
}

QString restoreSucceeded(const QString &w)
{
    return pick(w, u"Das Backup wurde erfolgreich zurück gespielt!", u"Restore successfull", u"Restore di successo",
                u"Restaurar éxito", u"Restauration réussie");
}

QString restoreFailed(const QString &w)
{
    return germanOrEnglish(w, u"Das Backup konnte nicht wieder zurück gespielt werden", u"Restore unsuccessfull");
}

// Shown when commit() cannot swap the slideshow folder; the live slideshows are still the old ones
// then.
QString accessError(const QString &w)
{
    return germanOrEnglish(w,
                           u"Zugriffsfehler! Ist der DiashowPlayer noch aktiv? Versuchen Sie das einlesen des Backups "
                           u"nach beenden des Players, oder nach einem Neustart noch einmal.",
                           u"Access Error! SlideshowPlayer active? Try restoring the backup again after closing the "
                           u"SlideshowPlayer or after the next restart of your pc.");
}

// Shown when stageOne() reports "no space" for the slideshows. For the settings the same report
// ends up in the details only.
QString notEnoughSpace(const QString &w)
{
    return germanOrEnglish(w, u"Nicht genug freier Speicherplatz, um das Backup wieder einzulesen.",
                           u"Not enough free disk space to restore the backup.");
}

} // namespace Texts

// ---- backup --------------------------------------------------------------

Outcome MakeBackup(const Folders &folders, const QString &targetFile, const QString &languageWord,
                   const BackupZip::ProgressFn &progress, const BackupZip::CancelFn &cancel)
{
    Outcome out;
    bool failed = false;
    // Declared outside the try block so that the catch branch can remove the temporary zip too.
    const QString settingsZip = QDir(folders.tempFolder).filePath(kSettingsMember);
    try {
        std::vector<BackupZip::TreeItem> shows, settings;
        QString showsError, settingsError;
        // A failed listing is only remembered here; it is reported below, where the part would
        // have been written.
        const bool showsListed = BackupZip::listTree(folders.slideshowRoot, shows, &showsError);
        const bool settingsListed = BackupZip::listTree(folders.settingsFolder, settings, &settingsError);
        const qint64 total = sizeOf(shows) + sizeOf(settings);

        BackupZip::BackupFileWriter writer;
        QString error;
        if (!writer.begin(targetFile, &error)) {
            // This path returns before the shared ending, so it adds the closing failure text
            // itself.
            out.messages << Texts::backupNotSaved << Texts::backupFailed(languageWord);
            out.details << error;
            return out;
        }
        // A backup inside the slideshow root must not pack itself.
        const QString self = clean(targetFile);
        // Both sides go through clean(), so a relative target still matches its absolute entry in
        // the list.
        std::erase_if(shows, [&](const BackupZip::TreeItem &i) { return clean(i.absolute) == self; });

        // The slideshows, written straight into the backup file.
        if (!showsListed
            || !writer.writeTreeMember(kSlideshowsMember, shows, progress, cancel, 0, total, &showsError)) {
            // Cancelling is asked about only after a step has failed, to tell a stop by the user
            // from an error. A cancelled run returns without any message.
            if (cancel && cancel()) {
                out.cancelled = true;
                return out;
            }
            out.messages << Texts::slideshowsNotSaved;
            out.details << showsError;
            // No return here: the settings are still tried, so one run reports the problems of
            // both parts.
            failed = true;
        }
        // The settings, in the temporary folder first.
        QDir().mkpath(folders.tempFolder);
        // Clears what an earlier run may have left under this name.
        QFile::remove(settingsZip);
        // The size of the slideshows is the starting offset, so progress runs on: with 300 MB of
        // shows and 20 MB of settings this part starts at 300 of 320.
        if (!settingsListed
            || !BackupZip::writeZipFile(settingsZip, settings, progress, cancel, sizeOf(shows), total,
                                        &settingsError)) {
            if (cancel && cancel()) {
                QFile::remove(settingsZip);
                out.cancelled = true;
                return out;
            }
            out.messages << Texts::settingsNotSaved;
            out.details << settingsError;
            failed = true;
        }
        // A backup with a part missing is never written.
        if (!failed) {
            QString wrapError;
            if (!writer.addFileMember(kSettingsMember, settingsZip, &wrapError) || !writer.finish(&wrapError)) {
                out.messages << Texts::backupNotSaved;
                out.details << wrapError;
                failed = true;
            }
        }
        QFile::remove(settingsZip);
    } catch (const std::exception &e) {
        QFile::remove(settingsZip);
        out.messages << Texts::fileError;
        out.details << QString::fromLocal8Bit(e.what());
        failed = true;
    }
    if (failed) {
        out.messages << Texts::backupFailed(languageWord);
    } else {
        out.succeeded = true;
        // The file name is handed out on success only.
        out.file = targetFile;
        out.messages << Texts::backupSucceeded(languageWord);
    }
    return out;
}

// ---- restore -------------------------------------------------------------

bool ReplaceFolder(const QString &staged, const QString &live, QString *oldPlace, QString *error)
{
    // Both paths must lie on the same file system. On success oldPlace tells where the previous
    // contents are now, or is empty if live did not exist; on failure error is set and oldPlace
    // stays unchanged.
    const QByteArray from = QFile::encodeName(staged);
    const QByteArray to = QFile::encodeName(live);
    if (!QFileInfo::exists(live)) {
        if (::rename(from.constData(), to.constData()) == 0) {
            oldPlace->clear();
            return true;
        }
        *error = live + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // One atomic step: at every moment either the old or the new folder
    // is in place, whatever happens to the program.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) == 0) {
        *oldPlace = staged;
        // After the exchange the staging path holds the old contents, so the caller must no longer
        // treat it as new data.
        return true;
    }
    // These three codes mean that the kernel or the file system lacks the exchange. Any other one,
    // such as missing permission, is a real failure and ends here.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
        *error = live + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // File systems without the exchange: two renames, undone when the
    // second one fails.
    const QString aside = staged + QStringLiteral(".old");
    const QByteArray asideName = QFile::encodeName(aside);
    if (::rename(to.constData(), asideName.constData()) != 0) {
        *error = live + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // The error text is built before the undo, because that second rename may change errno.
    if (::rename(from.constData(), to.constData()) != 0) {
        *error = live + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        ::rename(asideName.constData(), to.constData());
        return false;
    }
    *oldPlace = aside;
    return true;
}

Restore::Restore(const Folders &folders, const QString &languageWord)
    : m_folders(folders), m_language(languageWord)
{
}

// Covers a restore that was staged but never committed. Paths that were swapped in or already
// removed are empty here and are skipped.
Restore::~Restore()
{
    removeTree(m_stagedRoot);
    removeTree(m_stagedSettings);
}

// Unpacks one inner zip into a new staging folder for target. The path goes straight into the
// caller's member, so stage() can still remove the folder if extraction throws. On an ordinary
// extraction failure the folder is removed and the path cleared.
bool Restore::stageOne(BackupZip::Reader &outer, const QString &member, const QString &target, QString *staged,
                       const BackupZip::ProgressFn &progress, const BackupZip::CancelFn &cancel, qint64 *done,
                       qint64 total, QString *error)
{
    std::unique_ptr<BackupZip::Reader> inner = outer.openInner(member, m_folders.tempFolder, error);
    if (!inner)
        return false;
    std::vector<BackupZip::Reader::Member> members;
    if (!inner->checkedMembers(members, error))
        return false;
    const qint64 size = sizeOf(members);
    const QStorageInfo disk(QFileInfo(clean(target)).absolutePath());
    // Keeps 16 MiB in reserve: 100 MiB of contents need 116 MiB free. The check is skipped if the
    // disk cannot be queried. For the settings, the slideshows staged before them already count as
    // used space.
    if (disk.isValid() && disk.bytesAvailable() >= 0 && size + (16 << 20) > disk.bytesAvailable()) {
        *error = QStringLiteral("no space");
        return false;
    }
    // Must run before the new staging folder is made, whose name matches the same pattern and
    // would go to the trash as well.
    trashLeftovers(clean(target));
    *staged = stagingFolderFor(clean(target));
    if (staged->isEmpty()) {
        *error = target + QStringLiteral(": no staging folder");
        return false;
    }
    const bool ok = inner->extractTo(members, *staged, progress, cancel, *done, total, error);
    *done += size;
    if (!ok) {
        removeTree(*staged);
        staged->clear();
    }
    return ok;
}

bool Restore::stage(const QString &backupFile, const BackupZip::ProgressFn &progress,
                    const BackupZip::CancelFn &cancel)
{
    m_outcome = {};
    try {
        QString error;
        std::unique_ptr<BackupZip::Reader> outer = BackupZip::Reader::open(backupFile, &error);
        // One of the two members is enough to pass as a backup; which of them is really required
        // is decided below.
        if (!outer || (!outer->has(kSlideshowsMember) && !outer->has(kSettingsMember))) {
            m_outcome.messages << Texts::backupNotRestored;
            m_outcome.details << (error.isEmpty() ? backupFile + QStringLiteral(": not a backup") : error);
            return false;
        }
        // Sizes first, so the progress can count the whole restore.
        qint64 total = 0;
        for (const QString &member : {kSlideshowsMember, kSettingsMember}) {
            // Errors are dropped in this pass. An inner zip that cannot be read adds nothing to
            // the total, and stageOne() opens it again and reports the problem.
            QString ignored;
            if (auto inner = outer->openInner(member, m_folders.tempFolder, &ignored)) {
                std::vector<BackupZip::Reader::Member> members;
                if (inner->checkedMembers(members, &ignored))
                    total += sizeOf(members);
            }
        }
        qint64 done = 0;
        // The slideshows are required: without them the whole restore stops, and nothing live has
        // been touched.
        if (!outer->has(kSlideshowsMember)
            || !stageOne(*outer, kSlideshowsMember, m_folders.slideshowRoot, &m_stagedRoot, progress, cancel, &done,
                         total, &error)) {
            if (cancel && cancel()) {
                m_outcome.cancelled = true;
                return false;
            }
            m_outcome.messages << (error == u"no space" ? Texts::notEnoughSpace(m_language)
                                                         : Texts::slideshowsNotRestored)
                               << Texts::restoreFailed(m_language);
            // An empty error means stageOne() was never called because the member is absent.
            m_outcome.details << (error.isEmpty() ? kSlideshowsMember + QStringLiteral(": missing") : error);
            return false;
        }
        // Reset so that an empty error again means "missing" for the settings.
        error.clear();
        if (!outer->has(kSettingsMember)
            || !stageOne(*outer, kSettingsMember, m_folders.settingsFolder, &m_stagedSettings, progress, cancel,
                         &done, total, &error)) {
            if (cancel && cancel()) {
                m_outcome.cancelled = true;
                // The slideshows are completely staged at this point; dropping them leaves
                // commit() nothing to swap in.
                removeTree(m_stagedRoot);
                m_stagedRoot.clear();
                return false;
            }
            // Broken or missing settings do not stop the restore. stage() still returns true,
            // commit() replaces the slideshows, and finishMessages() reports the failure.
            m_settingsError = true;
            m_outcome.details << (error.isEmpty() ? kSettingsMember + QStringLiteral(": missing") : error);
        }
    } catch (const std::exception &e) {
        removeTree(m_stagedRoot);
        removeTree(m_stagedSettings);
        m_stagedRoot.clear();
        m_stagedSettings.clear();
        m_outcome.messages << Texts::backupNotRestored;
        m_outcome.details << QString::fromLocal8Bit(e.what());
        return false;
    }
    return true;
}

void Restore::commit()
{
    // Makes the call harmless after a failed or cancelled stage() and when repeated.
    if (m_stagedRoot.isEmpty())
        return;
    QString oldPlace, error;
    const QString root = clean(m_folders.slideshowRoot);
    // Slideshows go first. If their swap fails, the staged settings are discarded too, so new
    // settings never go live beside old slideshows.
    if (!ReplaceFolder(m_stagedRoot, root, &oldPlace, &error)) {
        removeTree(m_stagedRoot);
        removeTree(m_stagedSettings);
        m_stagedRoot.clear();
        m_stagedSettings.clear();
        m_outcome.messages << Texts::accessError(m_language);
        m_outcome.details << error;
        return;
    }
    // After an exchange this path holds the user's old slideshows. Left set, it would make the
    // destructor delete them for good instead of leaving them to the trash.
    m_stagedRoot.clear();
    m_slideshowsReplaced = true;
    if (!oldPlace.isEmpty())
        disposeOld(oldPlace, root, m_outcome.details);

    if (!m_stagedSettings.isEmpty()) {
        const QString settings = clean(m_folders.settingsFolder);
        // oldPlace can be reused because ReplaceFolder() sets or clears it whenever it succeeds.
        if (ReplaceFolder(m_stagedSettings, settings, &oldPlace, &error)) {
            m_settingsReplaced = true;
            if (!oldPlace.isEmpty())
                disposeOld(oldPlace, settings, m_outcome.details);
        } else {
            // The old settings stay live, and the slideshows already swapped in are not rolled
            // back.
            removeTree(m_stagedSettings);
            m_settingsError = true;
            m_outcome.details << error;
        }
        m_stagedSettings.clear();
    }
    finishMessages();
}

// Closes a commit whose slideshows were replaced. A settings error from either stage() or commit()
// makes the whole outcome a failure, with the settings message ahead of the general one.
void Restore::finishMessages()
{
    if (m_settingsError)
        m_outcome.messages << Texts::settingsNotRestored;
    m_outcome.succeeded = !m_settingsError;
    m_outcome.messages << (m_settingsError ? Texts::restoreFailed(m_language) : Texts::restoreSucceeded(m_language));
}

} // namespace UBackup
