#pragma once

#include <QLockFile>
#include <QString>
#include <QStringList>

// The work files of a video production in the encoder folder: key and
// transition pictures, the joined sound track and half-written files. A
// production that ends removes them; one that was killed leaves them, so
// they are also removed at the next production and at the next start.
//
// A production holds "production.lock" in the folder while it runs. The
// lock names its process; it is stale as soon as that process is gone, and
// only then, so a production that runs for hours keeps it and one that was
// killed gives it up at once.
namespace EncoderWork {

inline constexpr char kLockName[] = "production.lock";

// Name patterns of the work files.
const QStringList &patterns();

// Removes the work files of the folder; answers how many were removed.
int removeFiles(const QString &encoderFolder);

class Lock
{
public:
    explicit Lock(const QString &encoderFolder);
    // False when a production of a running process holds the folder.
    bool tryLock() { return m_file.tryLock(0); }
    void unlock() { m_file.unlock(); }
    bool isLocked() const { return m_file.isLocked(); }

private:
    QLockFile m_file;
};

// What a killed production left: removed unless a production of a running
// process holds the folder. Answers how many files were removed.
int removeLeftovers(const QString &encoderFolder);

} // namespace EncoderWork
