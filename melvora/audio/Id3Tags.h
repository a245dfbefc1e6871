#pragma once

#include "ByteSource.h"

#include <QString>

#include <vector>

// One frame of an ID3v2 tag: identifier, raw header, and the data with
// unsynchronisation, grouping byte and data-length field already removed.
struct Id3v2Frame {
    QByteArray id;
    QByteArray header;
    QByteArray data;
    bool readable = true;   // false for compressed or encrypted frames
};

// A leading ID3v2 tag (versions 2.2, 2.3 and 2.4) as the title reading
// sees it.
struct Id3v2Tag {
    bool found = false;
    int version = 0;        // major version: 2, 3 or 4
    int revision = 0;
    quint8 flags = 0;
    qint64 size = 0;        // whole tag: header, frames, padding and footer
    qint64 paddingSize = 0;
    std::vector<Id3v2Frame> frames;

    // Text of the last frame with this identifier; empty when there is none.
    QString text(const char *id) const;
    // The three frames the audio list shows, by the tag's version.
    QString artist() const { return text(version == 2 ? "TP1" : "TPE1"); }
    QString album() const { return text(version == 2 ? "TAL" : "TALB"); }
    QString genre() const { return text(version == 2 ? "TCO" : "TCON"); }
};

// The 128-byte ID3v1/ID3v1.1 tag at the end of a file.
struct Id3v1Tag {
    bool found = false;
    bool v11 = false;
    QString title, artist, album, year, comment;
    int track = 0;
    int genre = 255;
};

Id3v2Tag ReadId3v2Tag(ByteSource &source);
Id3v1Tag ReadId3v1Tag(ByteSource &source);

namespace id3 {

constexpr int kGenreCount = 126;
// The ID3v1 genre list, "Blues" = 0 to "Dance Hall" = 125; empty outside it.
QString genreName(int number);
// "(17)" and "17)" name list entries; anything else stays as it is.
QString resolveGenre(const QString &genre);
// Tidies an artist or genre name for the audio list: "?" and "!" become
// blanks, umlauts are spelt out (when a capital one occurs), "ß" becomes
// "ss", and the ends are trimmed.
QString cleanName(const QString &text);
// Decodes a text frame's data (encoding byte first) into code page 1252
// characters, trimmed.
QString frameText(const QByteArray &data);
// Removes characters up to and including blank from both ends, as the
// tag texts are padded with blanks or zero bytes.
QString trimmed(const QString &text);
// Keeps only what code page 1252 can hold; other characters become "?".
QString toCodePage(const QString &text);

} // namespace id3
