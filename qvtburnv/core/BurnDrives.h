#pragma once

#include <QList>
#include <QString>

// libburn declares its C API inside this namespace when compiled as C++.
namespace burn {
struct burn_drive;
struct burn_drive_info;
struct burn_source;
struct burn_disc;
struct burn_session;
struct burn_track;
}

// One drive of the drive list: a real recorder, or the image-file entry
// (libburn's "stdio:" pseudo-drive on a file the user picks).
struct BurnDriveEntry {
    QString name;       // shown in the list
    QString address;    // libburn's address; empty for the image-file entry
    bool canWrite = false;
    bool imageFile = false;
};

// libburn and libisofs for this process: started on first use, ended at
// exit.
namespace BurnLibrary {
// True when the drive layer could be started.
bool available();
// The writing drives of the system (libburn's drive scan); every drive
// that reports any write capability counts.
QList<BurnDriveEntry> scanDrives();
// The newest message libburn or libisofs queued for us (errors first),
// empty when there is none. Reading empties the queue.
QString takeMessage();
}

// One grabbed drive and what runs on it. The library writes and erases on
// threads of its own; progress() reads where it stands.
class BurnDrive
{
public:
    BurnDrive() = default;
    ~BurnDrive();
    BurnDrive(const BurnDrive &) = delete;
    BurnDrive &operator=(const BurnDrive &) = delete;

    // A real drive's address, or "stdio:" + a file path. False (with the
    // library's message in error) when the drive cannot be had.
    bool grab(const QString &address, QString *error = nullptr);
    void release();
    bool grabbed() const { return m_drive != nullptr; }

    enum class Media { None, Blank, Appendable, Full, Unusable };
    Media media() const;
    bool writable() const { return media() == Media::Blank; }
    // Room for data on the inserted medium, in bytes; -1 unknown.
    qint64 availableBytes() const;
    bool erasable() const;

    // Writes one data track from source (2048-byte blocks) and closes the
    // disc. Takes over source. False when the write cannot start.
    bool startDataWrite(burn::burn_source *source, QString *error);
    // Quick erase of a rewritable medium.
    bool startErase(QString *error);

    struct Progress {
        bool busy = false;
        bool erasing = false;
        bool finalizing = false;
        qint64 sector = 0;   // blocks done
        qint64 sectors = 0;  // blocks in all
    };
    Progress progress() const;
    // After a write has ended: true when the library saw no failure.
    bool wroteWell() const;
    // Ends a write or erase that has finished: frees its structures.
    void finishJob();

private:
    burn::burn_drive_info *m_info = nullptr;
    burn::burn_drive *m_drive = nullptr;
    burn::burn_source *m_source = nullptr;
    burn::burn_source *m_fifo = nullptr;
    burn::burn_disc *m_disc = nullptr;
    burn::burn_session *m_session = nullptr;
    burn::burn_track *m_track = nullptr;
};
