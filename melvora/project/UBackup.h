#pragma once

#include "BackupZip.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>

// The complete backup: every slideshow and all program settings in one zip
// file, and the way back. The work itself runs without a window, on
// whatever thread calls it; the backup window and melvora-make drive it.
namespace UBackup {

// The folders a backup packs and a restore replaces.
struct Folders {
    QString slideshowRoot;
    QString settingsFolder;
    QString tempFolder;     // the per-user temporary folder
};

// The two members of every backup file.
inline const QString kSlideshowsMember = QStringLiteral("diashows.zip");
inline const QString kSettingsMember = QStringLiteral("settings.zip");

// The backup file name made from the name the user chose: every ".zip"
// of the file name removed (any case), then "_Lumetra_Backup_" (German) or
// "_Lumetrix_Backup_" + year_month_day_ without leading zeros + the time
// as hours-minutes-seconds, then ".zip". "Mein Backup.ZIP" on 5 April 2013
// at 14:03:22 becomes "Mein Backup_Lumetra_Backup_2013_4_5_14-03-22.zip".
QString BackupFileName(const QString &chosen, const QString &languageWord, const QDateTime &now);

// Texts of the backup window and its messages, by LanguageWord.
namespace Texts {
QString makeBackup(const QString &languageWord);
QString restoreBackup(const QString &languageWord);
// The heading; German takes text 6200 of the translation table instead.
QString heading(const QString &languageWord);
QString pleaseWait(const QString &languageWord);
QString fileFilter(const QString &languageWord);
QString backupSucceeded(const QString &languageWord);
QString backupFailed(const QString &languageWord);
QString restoreQuestion(const QString &languageWord);
QString restoreSucceeded(const QString &languageWord);
QString restoreFailed(const QString &languageWord);
QString accessError(const QString &languageWord);
QString notEnoughSpace(const QString &languageWord);
inline const QString slideshowsNotSaved = QStringLiteral("File Error, Slideshows not saved");
inline const QString settingsNotSaved = QStringLiteral("File Error, Settings not saved");
inline const QString backupNotSaved = QStringLiteral("File Error, Backup not saved");
inline const QString backupNotRestored = QStringLiteral("File Error, Backup can not be restored.");
inline const QString slideshowsNotRestored = QStringLiteral("File Error, Slideshows can not be restored");
inline const QString settingsNotRestored = QStringLiteral("File Error, Settings can not be restored");
inline const QString fileError = QStringLiteral("File Error");
} // namespace Texts

// What one action did: the messages for the user in the order they are
// shown (the last one tells the result), and details for the error log.
struct Outcome {
    bool succeeded = false;
    bool cancelled = false;
    QStringList messages;
    QStringList details;   // what failed and why, for the error log
    QString file;          // the backup written
};

// Packs the slideshow root and the settings folder into targetFile (the
// final name, see BackupFileName). The file is written under a temporary
// name beside it and renamed when complete, so a failure or a cancel
// leaves no partial backup and an older file of that name untouched.
Outcome MakeBackup(const Folders &folders, const QString &targetFile, const QString &languageWord,
                   const BackupZip::ProgressFn &progress = {}, const BackupZip::CancelFn &cancel = {});

// Restoring replaces everything, so it happens in two steps. stage() reads
// and checks the whole backup and unpacks it into folders beside the
// slideshow root and the settings folder; nothing the user has is touched.
// Then, once the open slideshow has been let go, commit() swaps the staged
// folders in (the old contents go to the trash). A restore dropped before
// commit() leaves everything as it was.
class Restore
{
public:
    Restore(const Folders &folders, const QString &languageWord);
    ~Restore();   // removes what was staged and not committed

    // Off the interface thread. False when the restore ends here; outcome()
    // then holds the messages.
    bool stage(const QString &backupFile, const BackupZip::ProgressFn &progress = {},
               const BackupZip::CancelFn &cancel = {});
    // On the interface thread, after stage() answered true.
    void commit();
    // Whether commit() replaced the settings folder (program settings must
    // then be read again).
    bool settingsReplaced() const { return m_settingsReplaced; }
    bool slideshowsReplaced() const { return m_slideshowsReplaced; }
    const Outcome &outcome() const { return m_outcome; }

private:
    bool stageOne(BackupZip::Reader &outer, const QString &member, const QString &target, QString *staged,
                  const BackupZip::ProgressFn &progress, const BackupZip::CancelFn &cancel, qint64 *done,
                  qint64 total, QString *error);
    void finishMessages();

    Folders m_folders;
    QString m_language;
    QString m_stagedRoot;
    QString m_stagedSettings;
    bool m_settingsError = false;
    bool m_slideshowsReplaced = false;
    bool m_settingsReplaced = false;
    Outcome m_outcome;
};

// Puts staged in place of live in one step where the file system can
// (both stay intact when it fails). Afterwards the old contents of live
// are at *oldPlace.
bool ReplaceFolder(const QString &staged, const QString &live, QString *oldPlace, QString *error);

} // namespace UBackup
