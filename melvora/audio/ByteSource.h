#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

#include <cstdint>

// Random access to the bytes of an audio file. The readers never trust a
// size or offset they found in the file: every read goes through readAt(),
// which clamps to the real length, so a damaged header can neither read out
// of bounds nor make a reader allocate more than the file holds.
class ByteSource
{
public:
    virtual ~ByteSource() = default;

    virtual qint64 size() const = 0;
    // Copies up to n bytes from offset into buf; answers how many were
    // copied (0 at or beyond the end, or for a negative offset).
    virtual qint64 readAt(qint64 offset, char *buf, qint64 n) = 0;

    // Up to n bytes from offset; shorter at the end of the data.
    QByteArray read(qint64 offset, qint64 n);
    // Exactly n bytes from offset, or false.
    bool readExact(qint64 offset, char *buf, qint64 n) { return n >= 0 && readAt(offset, buf, n) == n; }
};

// A file opened for reading (others may read it at the same time).
class FileSource : public ByteSource
{
public:
    explicit FileSource(const QString &path);
    bool isOpen() const { return m_file.isOpen(); }
    qint64 size() const override { return m_size; }
    qint64 readAt(qint64 offset, char *buf, qint64 n) override;

private:
    QFile m_file;
    qint64 m_size = 0;
};

// Bytes already in memory (tests and fuzz targets). The bytes must outlive it.
class MemorySource : public ByteSource
{
public:
    explicit MemorySource(QByteArrayView bytes) : m_bytes(bytes) {}
    qint64 size() const override { return m_bytes.size(); }
    qint64 readAt(qint64 offset, char *buf, qint64 n) override;

private:
    QByteArrayView m_bytes;
};

// Small helpers for the fixed-layout headers the readers parse.
namespace bytes {

inline quint32 be32(const unsigned char *p)
{
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}
inline quint32 be24(const unsigned char *p) { return (quint32(p[0]) << 16) | (quint32(p[1]) << 8) | quint32(p[2]); }
inline quint32 le32(const unsigned char *p)
{
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}
inline quint16 le16(const unsigned char *p) { return quint16(p[0] | (p[1] << 8)); }
// ID3v2 "synchsafe" integer: four bytes of seven bits each.
inline quint32 synchsafe(const unsigned char *p)
{
    return (quint32(p[0] & 0x7F) << 21) | (quint32(p[1] & 0x7F) << 14) | (quint32(p[2] & 0x7F) << 7)
           | quint32(p[3] & 0x7F);
}
inline const unsigned char *u(const char *p) { return reinterpret_cast<const unsigned char *>(p); }

} // namespace bytes
