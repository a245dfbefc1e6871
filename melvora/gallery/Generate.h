#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The gallery's text files (pages, fragments, style sheet, the rewritten
// fade script) are 8-bit code page 1252 with CR LF after every line. A
// character the code page cannot hold is written as a numeric character
// reference ("&#8364;" style), which every browser shows as the character,
// instead of a damaged "?".
QByteArray EncodeGalleryLines(const QStringList &lines);
bool WriteGalleryLines(const QString &path, const QStringList &lines);
// Reads such a file back (code page 1252, any line end).
QStringList ReadGalleryLines(const QString &path, bool *ok = nullptr);

// The page assembler: head fragment, body lines, tail fragment.
class TMake
{
public:
    // Loads fragmentBase + ".ht1" (head) and fragmentBase + ".ht2" (tail);
    // a missing fragment gives no lines.
    TMake(const QString &fragmentBase, const QString &outputFile);

    void Add(const QString &line) { m_body.append(line); }
    // Head, body and tail into the output file. False when it cannot be written.
    bool Save() const;

    QStringList lines() const { return m_head + m_body + m_tail; }

private:
    QString m_output;
    QStringList m_head;
    QStringList m_body;
    QStringList m_tail;
};
