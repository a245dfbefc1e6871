/*
 * Converts between text files and lists of lines. Reading runs from a size-limited read through
 * decode() to splitLines(); writing runs from encodeLines() to writeAtomic(). A file read as UTF-8
 * is written back in code page 1252.
 */
#include "TextFile.h"

#include "Cp1252.h"
#include "SafeFiles.h"

#include <QFile>
#include <QSaveFile>

namespace TextFile {

QString decode(const QByteArray &bytes)
{
    // The three mark bytes are skipped so they don't end up in the first line.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    return Cp1252::decode(bytes);
}

// Empty lines inside the text are kept: "a\r\n\r\nb\n" gives "a", "" and "b".
QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            lines.append(text.mid(start, i - start));
            // Steps over the LF of a CR LF pair, which would otherwise count as a second, empty
            // line.
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

QStringList readLines(const QString &path, bool *ok)
{
    SafeFiles::ReadStatus status = SafeFiles::ReadStatus::Ok;
    const QByteArray bytes = SafeFiles::readRegular(path, SafeFiles::kTextFileLimit, &status);
    if (ok)
        *ok = status == SafeFiles::ReadStatus::Ok;
    if (status != SafeFiles::ReadStatus::Ok)
        return {};
    return splitLines(decode(bytes));
}

bool writeAtomic(const QString &path, const QByteArray &bytes)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // After a short write the temporary file is dropped and the target keeps its old contents.
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

QByteArray encodeLines(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines) {
        bytes += Cp1252::encode(line);
        bytes += "\r\n";
    }
    return bytes;
}

bool writeLines(const QString &path, const QStringList &lines)
{
    return writeAtomic(path, encodeLines(lines));
}

} // namespace TextFile
