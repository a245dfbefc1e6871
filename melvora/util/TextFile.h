#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Plain text files as the program stores them: code page 1252, CR LF line
// ends. Reading accepts what other tools leave behind (LF or CR line ends,
// a UTF-8 byte-order mark, no final line end); writing is atomic.
namespace TextFile {

// Decodes file bytes: UTF-8 when they start with its byte-order mark, code
// page 1252 otherwise.
QString decode(const QByteArray &bytes);

// Splits at CR LF, LF or CR; a final line end does not make an empty line.
QStringList splitLines(const QString &text);

// Reads a line list; a missing or unreadable file, or one that is not a
// regular file or too large for a line list, gives an empty list and
// ok = false.
QStringList readLines(const QString &path, bool *ok = nullptr);

// Lines in code page 1252, each followed by CR LF: a line list's bytes.
QByteArray encodeLines(const QStringList &lines);

// Writes lines in code page 1252, each followed by CR LF, through a
// temporary file beside the target that is renamed over it.
bool writeLines(const QString &path, const QStringList &lines);

// Atomic write of raw bytes (temporary file beside the target, then rename).
bool writeAtomic(const QString &path, const QByteArray &bytes);

} // namespace TextFile
