/*
 * Decodes the ASF header of a Windows Media file into rates, texts, a protection mark and an
 * estimated duration. ReadWma checks the leading GUID, then steps from object to object by their
 * stated sizes and gives each one a fresh Cursor that decodes fields in file order. The results
 * gather in the caller's TWMAfile, so a later object can overwrite the texts of an earlier one. A
 * failed read is remembered in the Cursor and ends the walk once that object's handler returns.
 * Derived values come last, behind the range check that rules out a zero divisor.
 */
#include "WmaFile.h"

#include "Id3Tags.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

using Guid = std::array<unsigned char, 16>;

// GUIDs as they are stored: the first three fields little-endian.
constexpr Guid kHeaderObject = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
constexpr Guid kFileProperties = {0xA1, 0xDC, 0xAB, 0x8C, 0x47, 0xA9, 0xCF, 0x11,
                                  0x8E, 0xE4, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
constexpr Guid kStreamProperties = {0x91, 0x07, 0xDC, 0xB7, 0xB7, 0xA9, 0xCF, 0x11,
                                    0x8E, 0xE6, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
constexpr Guid kContentDescription = {0x33, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                      0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
constexpr Guid kExtendedContentDescription = {0x40, 0xA4, 0xD0, 0xD2, 0x07, 0xE3, 0xD2, 0x11,
                                              0x97, 0xF0, 0x00, 0xA0, 0xC9, 0x5E, 0xA8, 0x50};
constexpr Guid kContentEncryption = {0xFB, 0xB3, 0x11, 0x22, 0x23, 0xBD, 0xD2, 0x11,
                                     0xB4, 0xB7, 0x00, 0xA0, 0xC9, 0x55, 0xFC, 0x6E};
constexpr Guid kExtendedContentEncryption = {0x14, 0xE6, 0x8A, 0x29, 0x22, 0x26, 0x17, 0x4C,
                                             0xB9, 0x35, 0xDA, 0xE0, 0x7E, 0xE9, 0x28, 0x9C};

// Counted in UTF-16 units, so at most 500 bytes of a string are read, whatever length the file
// states.
constexpr int kMaxStoredChars = 250;

bool same(const char *bytes, const Guid &guid)
{
    return std::memcmp(bytes, guid.data(), guid.size()) == 0;
}

// Sequential reading inside the header; a read past the end fails and
// leaves `ok` false, so each object handler can simply stop.
class Cursor
{
public:
    Cursor(ByteSource &source, qint64 pos) : m_source(source), m_pos(pos) {}
    qint64 pos() const { return m_pos; }
    bool ok() const { return m_ok; }
    void skip(qint64 n) { m_pos += n; }
    quint16 u16() { return bytes::le16(take(2)); }
    quint32 u32() { return bytes::le32(take(4)); }
    // A UTF-16 string of `byteLength` bytes; only its first characters are kept.
    QString string(quint16 byteLength)
    {
        // A stated length of 600 bytes reads 500 and keeps 250 characters.
        const qint64 keep = std::min<qint64>(byteLength, kMaxStoredChars * 2);
        const QByteArray raw = m_source.read(m_pos, keep);
        if (raw.size() < keep)
            m_ok = false;
        // Moves by the full stated length, not by what was kept, so the next field is read from
        // its right place.
        m_pos += byteLength;
        QString s;
        s.reserve(raw.size() / 2);
        // An odd last byte is half a character and is dropped.
        for (qsizetype i = 0; i + 1 < raw.size(); i += 2)
            s.append(QChar(bytes::le16(bytes::u(raw.constData() + i))));
        // The stored length may include a terminator; the text ends at the first one.
        const qsizetype nul = s.indexOf(QChar(0));
        if (nul >= 0)
            s.truncate(nul);
        return id3::toCodePage(s);
    }

private:
    const unsigned char *take(int n)
    {
        // Zeroed first, so bytes that a failed read does not fill count as 0. The buffer holds
        // four bytes, the largest n in use, and the next call overwrites it.
        std::memset(m_buf, 0, sizeof m_buf);
        if (!m_source.readExact(m_pos, m_buf, n))
            m_ok = false;
        m_pos += n;
        return bytes::u(m_buf);
    }

    ByteSource &m_source;
    qint64 m_pos;
    bool m_ok = true;
    char m_buf[4];
};

// Both description readers start behind the object's 24-byte header.
void readContentDescription(Cursor &c, TWMAfile &wma)
{
    // All five lengths stand in front of the first string, so they are collected before any text
    // is read.
    quint16 lengths[5];
    for (quint16 &l : lengths)
        l = c.u16();
    wma.title = c.string(lengths[0]);
    wma.artist = c.string(lengths[1]);
    // Read and discarded: the call is needed to move the cursor on to the comment.
    c.string(lengths[2]);                    // copyright
    wma.comment = c.string(lengths[3]);
    c.string(lengths[4]);                    // rating
}

void readExtendedContentDescription(Cursor &c, qint64 objectEnd, TWMAfile &wma)
{
    const int count = c.u16();
    // The stated count can reach 65535; a failed read or the object's end stops the loop earlier.
    for (int i = 0; i < count && c.ok() && c.pos() < objectEnd; ++i) {
        const quint16 nameLength = c.u16();
        const QString name = id3::trimmed(c.string(nameLength)).toUpper();
        const quint16 type = c.u16();
        const quint16 valueLength = c.u16();
        // Only type 0 values are taken as text. Others are stepped over by their length, so a
        // track number stored as a number leaves `track` unchanged.
        if (type != 0) {
            c.skip(valueLength);
            continue;
        }
        const QString value = c.string(valueLength);
        if (name == u"WM/TITLE")
            wma.title = value;
        else if (name == u"WM/AUTHOR")
            wma.artist = value;
        else if (name == u"WM/ALBUMTITLE")
            wma.album = value;
        else if (name == u"WM/TRACK")
            wma.track = id3::trimmed(value).toInt();
        else if (name == u"WM/YEAR")
            wma.year = value;
        else if (name == u"WM/GENRE")
            wma.genre = value;
        else if (name == u"WM/DESCRIPTION")
            wma.comment = value;
    }
}

} // namespace

bool ReadWma(ByteSource &source, TWMAfile &wma)
{
    wma = {};
    wma.fileSize = source.size();
    char guid[16];
    if (!source.readExact(0, guid, 16) || !same(guid, kHeaderObject))
        return false;
    Cursor head(source, 16);
    const qint64 headerSize = head.u32();
    head.skip(4);
    const quint32 objectCount = head.u32();
    head.skip(2);
    if (!head.ok())
        return false;

    // This is byte 30: GUID 16, size 8, object count 4 and two more bytes.
    qint64 pos = head.pos();
    // The objects lie inside the header object, and each takes at least its
    // own 24 header bytes, so a made-up count ends with the header.
    const qint64 end = std::min(source.size(), headerSize);
    for (quint32 i = 0; i < objectCount && pos + 24 <= end; ++i) {
        if (!source.readExact(pos, guid, 16))
            return false;
        Cursor c(source, pos + 16);
        const quint32 size = c.u32();
        c.skip(4);   // high half of the 64-bit size
        // A smaller size could not cover the object's own header, and a size of 0 would keep the
        // walk on the same spot.
        if (size < 24)
            return false;
        const qint64 objectEnd = pos + size;
        // The cursor stands behind the object header (GUID and 64-bit size).
        if (same(guid, kFileProperties)) {
            // The bit rate lies 100 bytes into the object: 24 bytes of header and the 76 skipped
            // here.
            c.skip(80 - 4);
            wma.maxBitRate = c.u32();
        } else if (same(guid, kStreamProperties)) {
            c.skip(60 - 4);
            wma.channels = c.u16();
            wma.sampleRate = c.u32();
            wma.bytesPerSecond = c.u32();
        } else if (same(guid, kContentDescription)) {
            readContentDescription(c, wma);
        } else if (same(guid, kExtendedContentDescription)) {
            readExtendedContentDescription(c, objectEnd, wma);
        } else if (same(guid, kContentEncryption) || same(guid, kExtendedContentEncryption)) {
            wma.drmProtected = true;
        }
        if (!c.ok())
            return false;
        // Taken from the stated size, not from the cursor, because most handlers stop before the
        // end of their object.
        pos = objectEnd;
    }

    // Fields start at 0, so a header without file or stream properties fails these ranges too.
    wma.valid = (wma.channels == 1 || wma.channels == 2) && wma.maxBitRate >= 1 && wma.maxBitRate <= 319999
                && wma.sampleRate >= 8000 && wma.sampleRate <= 96000 && wma.bytesPerSecond >= 1
                && wma.bytesPerSecond <= 39999;
    if (!wma.valid) {
        // An implausible header: none of its texts is trusted either.
        wma.title = wma.artist = wma.album = wma.year = wma.genre = wma.comment = QString();
        wma.track = 0;
        return false;
    }
    // An estimate: the whole file, header included, at the maximum rate. 4,000,000 bytes at
    // 128,000 bit/s give 250 seconds.
    wma.duration = double(wma.fileSize) * 8.0 / wma.maxBitRate;
    wma.bitRate = int(wma.bytesPerSecond * 8 / 1000);
    for (QString *s : {&wma.title, &wma.artist, &wma.album, &wma.year, &wma.genre, &wma.comment})
        *s = id3::trimmed(*s);
    return true;
}

bool ReadWmaFile(const QString &path, TWMAfile &wma)
{
    FileSource source(path);
    if (!source.isOpen()) {
        // Clears the record, so a caller that reuses it does not see the previous file's values.
        wma = {};
        return false;
    }
    return ReadWma(source, wma);
}
