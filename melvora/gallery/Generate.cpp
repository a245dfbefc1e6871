/*
 * Turns text lines into code page 1252 bytes and back, and joins fragments and body lines into a
 * page. TMake reads both fragments in its constructor, so they must be on disk by then; Save()
 * encodes the joined lines and writes them atomically. Reading does not turn character references
 * back into characters.
 */
#include "Generate.h"

#include "util/Cp1252.h"
#include "util/TextFile.h"

#include <QFile>

QByteArray EncodeGalleryLines(const QStringList &lines)
{
    QByteArray out;
    for (const QString &line : lines) {
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line.at(i);
            if (Cp1252::canEncode(c) && !c.isSurrogate()) {
                out.append(char(Cp1252::toByte(c)));
                continue;
            }
            // A character beyond U+FFFF takes two QChars. The pair is joined and ++i skips its
            // second half, so U+1F600 becomes the single reference "&#128512;".
            char32_t code = c.unicode();
            if (c.isHighSurrogate() && i + 1 < line.size() && line.at(i + 1).isLowSurrogate())
                code = QChar::surrogateToUcs4(c, line.at(++i));
            out.append("&#").append(QByteArray::number(quint32(code))).append(';');
        }
        out.append("\r\n");
    }
    return out;
}

bool WriteGalleryLines(const QString &path, const QStringList &lines)
{
    return TextFile::writeAtomic(path, EncodeGalleryLines(lines));
}

QStringList ReadGalleryLines(const QString &path, bool *ok)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (ok)
            *ok = false;
        return {};
    }
    if (ok)
        *ok = true;
    return TextFile::splitLines(Cp1252::decode(file.readAll()));
}

TMake::TMake(const QString &fragmentBase, const QString &outputFile)
    : m_output(outputFile)
    , m_head(ReadGalleryLines(fragmentBase + QStringLiteral(".ht1")))
    , m_tail(ReadGalleryLines(fragmentBase + QStringLiteral(".ht2")))
{
}

bool TMake::Save() const
{
    return WriteGalleryLines(m_output, lines());
}
