#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Opening files that come from outside (project folders copied from another
// machine, audio files, pictures) without trusting what the name points at:
// a link to a device, a FIFO or a folder is refused instead of read until
// memory runs out or waited on for ever, and a file larger than anything of
// its kind is refused before its bytes are taken into memory.
namespace SafeFiles {

// INI files and line lists: a slideshow of many thousand pictures stays far
// below this.
inline constexpr qint64 kTextFileLimit = 16LL * 1024 * 1024;
// Picture files read whole into memory.
inline constexpr qint64 kPictureFileLimit = 512LL * 1024 * 1024;

enum class ReadStatus {
    Ok,
    Missing,      // nothing of that name (a dangling link included)
    NotRegular,   // a folder, device, FIFO, socket
    TooLarge,     // larger than the limit for its kind
    Unreadable,   // exists but cannot be opened or read
};

// Opens path for reading when it is a regular file (links are followed).
// Opening never blocks, not even on a FIFO. `status` says why it failed.
bool openRegular(QFile &file, const QString &path, ReadStatus *status = nullptr);

// The whole content of a regular file of at most `limit` bytes.
QByteArray readRegular(const QString &path, qint64 limit, ReadStatus *status = nullptr);

// Writing into a folder that came from outside (a project folder): opening
// one must never change another file, so a name that is a link (dangling or
// not) or anything but a regular file is refused, never followed, and the
// folder the name resolves to must be the folder itself.
enum class WriteStatus {
    Ok,
    Link,         // the name is a symbolic link
    NotRegular,   // a folder, device, FIFO, socket
    Outside,      // the name resolves to another folder
    Failed,       // the write itself failed (disk full, no permission)
};

// Whether `path` may be written as a file of `folder`: a missing name or a
// regular file that is no link, whose folder resolves to `folder`.
WriteStatus checkWriteTarget(const QString &folder, const QString &path);

// Writes bytes to path through a new file beside it that is renamed over
// the name, so a failed write leaves the old file; refused as above. The
// file keeps the permissions of the one it replaces (a new one: rw-r--r--).
bool writeInFolder(const QString &folder, const QString &path, const QByteArray &bytes,
                   WriteStatus *status = nullptr);

// Copies the regular file `from` to path in the same way; the copy gets
// the permissions of `from`.
bool copyInFolder(const QString &folder, const QString &from, const QString &path, WriteStatus *status = nullptr);

// Renames a file of folder over another name of it, refusing a target
// that is a link or not a regular file.
bool renameInFolder(const QString &folder, const QString &from, const QString &to, WriteStatus *status = nullptr);

} // namespace SafeFiles
