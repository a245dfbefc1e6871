#pragma once

#include "BurnCommand.h"
#include "BurnDrives.h"
#include "BurnTexts.h"
#include "DataDiscPlan.h"

#include <QObject>
#include <QProcess>
#include <QTimer>

#include <functional>
#include <memory>

class DataDiscImage;
class UserDialogs;

// What the burner's window does, without the window: the drive list, the
// burn of a video CD (vcdimager, then cdrdao or the image pair) or a data
// disc (libisofs into libburn), the erase of a rewritable disc, progress
// every 500 ms and the reset after each job. Questions and messages go
// through the dialog layer; the window follows the signals.
class BurnUnit : public QObject
{
    Q_OBJECT
public:
    BurnUnit(const BurnCommand &command, UserDialogs &dialogs, QObject *parent = nullptr);
    ~BurnUnit() override;

    const BurnCommand &command() const { return m_command; }
    const BurnTexts &texts() const { return m_texts; }

    // Scans the drives and offers the image file after them; selects the
    // first drive, or none with IDS_18 when there is no recorder.
    void scanDrives();
    QList<BurnDriveEntry> drives() const { return m_drives; }
    int currentDrive() const { return m_current; }
    void selectDrive(int index);

    bool burnEnabled() const;
    bool eraseEnabled() const;
    bool busy() const { return m_busy; }
    QString status() const { return m_status; }
    // Every status and command line of this run, oldest first.
    QStringList logLines() const { return m_log; }
    // Appends each log line to this file as well.
    void setLogFile(const QString &path) { m_logFile = path; }

    void burn();
    void erase();

    // Outside programs; tests may point them elsewhere.
    QString vcdimagerProgram = QStringLiteral("vcdimager");
    QString cdrdaoProgram = QStringLiteral("cdrdao");
    // The drive scan; tests may stand in for the system's drives.
    std::function<QList<BurnDriveEntry>()> driveScanner = [] { return BurnLibrary::scanDrives(); };
    // Caps the room the drive reports, in bytes (-1: the drive's own).
    qint64 roomLimit = -1;

signals:
    void stateChanged();                         // buttons, drive list, height
    void statusChanged(const QString &text);
    void logged(const QString &line);
    void progressChanged(qint64 value, qint64 maximum);
    void filesListed(const QList<DataDiscPlan::File> &files);
    // A burn or erase has ended and the window is reset; ok when it worked.
    void jobEnded(bool ok);

private:
    enum class Job { None, BuildVcd, WriteVcd, WriteData, Erase };

    void burnVideoCd();
    void vcdBuilt(int exitCode, QProcess::ExitStatus status);
    void writeVideoCd();
    void cdrdaoEnded(int exitCode, QProcess::ExitStatus status);
    void burnDataDisc();
    void poll();
    void jobDone(bool ok, const QString &error);
    void reset();
    void setBusy(bool busy);
    void setStatus(const QString &text);
    void log(const QString &line);
    void removeVcdFiles();
    QString askImageFile();
    QString cueFile() const;
    QString binFile() const;

    BurnCommand m_command;
    BurnTexts m_texts;
    UserDialogs &m_dialogs;
    bool m_available = false;
    QList<BurnDriveEntry> m_drives;
    int m_current = -1;
    bool m_busy = false;
    QString m_status;
    QStringList m_log;
    QString m_logFile;
    Job m_job = Job::None;
    QTimer m_timer;
    BurnDrive m_drive;
    std::unique_ptr<DataDiscImage> m_image;
    QProcess m_process;
    QString m_processOutput;
    QString m_imageTarget;       // the chosen image file, empty for a real drive
    qint64 m_totalBlocks = 0;
};
