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

} // namespace SafeFiles
