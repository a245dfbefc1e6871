#include "EncoderWork.h"

#include <QDir>

namespace EncoderWork {

const QStringList &patterns()
{
    // "*.part": the engine's output before it is complete; "*.jpg.*": a
    // picture being saved under a temporary name.
    static const QStringList names = {"*.mp3", "*.jpg", "*.flv", "*.mpa", "*.mp4",  "*.nno",   "*.wav",
                                      "*.mpg", "*.avi", "*.bmp", "*.part", "*.jpg.*"};
    return names;
}

int removeFiles(const QString &encoderFolder)
{
    if (encoderFolder.isEmpty())
        return 0;
    QDir dir(encoderFolder);
    int removed = 0;
    for (const QString &name : dir.entryList(patterns(), QDir::Files | QDir::Hidden | QDir::System))
        removed += dir.remove(name) ? 1 : 0;
    return removed;
}

Lock::Lock(const QString &encoderFolder) : m_file(QDir(encoderFolder).filePath(QLatin1String(kLockName)))
{
    // Never stale by age: only a lock whose process is gone is taken over.
    m_file.setStaleLockTime(0);
}

int removeLeftovers(const QString &encoderFolder)
{
    if (encoderFolder.isEmpty() || !QDir(encoderFolder).exists())
        return 0;
    // A start that finds nothing to clear writes nothing, not even the lock:
    // a program killed while it starts leaves the folder as it was. The
    // lock of a killed process is cleared like its work files.
    const QDir dir(encoderFolder);
    if (!dir.exists(QLatin1String(kLockName))
        && dir.entryList(patterns(), QDir::Files | QDir::Hidden | QDir::System).isEmpty())
        return 0;
    Lock lock(encoderFolder);
    if (!lock.tryLock())
        return 0;
    return removeFiles(encoderFolder);
}

} // namespace EncoderWork
