#include "QVT_Exif.h"

#include "Cp1252.h"

#include <QFile>
#include <QStringList>

namespace {

enum Tag : quint16 {
    ImageDescription = 270,
    Make = 271,
    Model = 272,
    Orientation = 274,
    DateTime = 306,
    Copyright = 33432,
    ExifOffset = 34665,
    DateTimeOriginal = 36867,
    DateTimeDigitized = 36868,
    UserComment = 37510,
};

class Reader
{
public:
    explicit Reader(QByteArray data) : m_data(std::move(data)) {}

    bool has(qint64 pos, qint64 len) const { return pos >= 0 && len >= 0 && pos + len <= m_data.size(); }
    quint8 u8(qint64 pos) const { return has(pos, 1) ? quint8(m_data[pos]) : 0; }
    quint16 u16(qint64 pos) const { return quint16(u8(pos) | (u8(pos + 1) << 8)); }
    quint32 u32(qint64 pos) const { return quint32(u16(pos)) | (quint32(u16(pos + 2)) << 16); }
    QByteArray bytes(qint64 pos, qint64 len) const { return has(pos, len) ? m_data.mid(pos, len) : QByteArray(); }

private:
    QByteArray m_data;
};

struct Entry {
    quint16 tag;
    quint16 type;
    quint32 count;
    quint32 value;
    qint64 valuePos;   // where the 4-byte value field sits
};

// A text value: count characters (or up to the first zero byte). Values of
// up to four bytes sit in the entry itself, longer ones at base + offset.
// Anything that does not fit the data gives an empty text.
QByteArray rawValue(const Reader &r, qint64 base, const Entry &e)
{
    if (e.count == 0)
        return {};
    const qint64 pos = e.count <= 4 ? e.valuePos : base + e.value;
    return r.bytes(pos, e.count);
}

QString text(const QByteArray &raw)
{
    const qsizetype zero = raw.indexOf('\0');
    return Cp1252::decode(zero < 0 ? raw : raw.left(zero));
}

// The comment starts with an 8-byte character code; what follows is the
// text (ASCII, or UTF-16 in the data's byte order for "UNICODE").
QString comment(const QByteArray &raw)
{
    if (raw.size() < 8)
        return text(raw);
    const QByteArray code = raw.left(8), body = raw.mid(8);
    if (code == QByteArray("UNICODE\0", 8)) {
        QString s = QString::fromUtf16(reinterpret_cast<const char16_t *>(body.constData()), body.size() / 2);
        const qsizetype zero = s.indexOf(QChar(0));
        return (zero < 0 ? s : s.left(zero)).trimmed();
    }
    if (code == QByteArray("ASCII\0\0\0", 8) || code == QByteArray(8, '\0'))
        return text(body).trimmed();
    return text(raw).trimmed();
}

// The first maxEntries entries of the directory whose entries start at pos
// (its count sits in the two bytes before).
template <typename F>
void forEntries(const Reader &r, qint64 pos, int maxEntries, F f)
{
    const int count = qMin<int>(r.u16(pos - 2), maxEntries);
    for (int i = 0; i < count; ++i) {
        const qint64 p = pos + 12 * qint64(i);
        if (!r.has(p, 12))
            return;
        f(Entry{r.u16(p), r.u16(p + 2), r.u32(p + 4), r.u32(p + 8), p + 8});
    }
}

} // namespace

QString TExif::textOfOrientation(int o)
{
    switch (o) {
    case 1: return QStringLiteral("Normal");
    case 2: return QStringLiteral("Mirrored");
    case 3: return QStringLiteral("Rotated 180");
    case 4: return QStringLiteral("Rotated 180, mirrored");
    case 5: return QStringLiteral("Rotated 90 left, mirrored");
    case 6: return QStringLiteral("Rotated 90 right");
    case 7: return QStringLiteral("Rotated 90 right, mirrored");
    case 8: return QStringLiteral("Rotated 90 left");
    default: return QStringLiteral("Unknown");
    }
}

QStringList TExif::summaryLines() const
{
    return {description, make, model, orientationText, rightsNotice,
            dateTime, dateTimeOriginal, dateTimeDigitized, userComment};
}

void TExif::read(const QString &fileName)
{
    QFile file(fileName);
    readData(file.open(QIODevice::ReadOnly) ? file.read(kHeadSize) : QByteArray());
}

void TExif::readData(const QByteArray &head)
{
    *this = TExif();
    const Reader r(head);
    if (r.u8(0) != 0xFF || r.u8(1) != 0xD8)
        return;
    qint64 marker = 2;
    if (r.u8(2) == 0xFF && r.u8(3) == 0xE0)   // JFIF segment first
        marker = 20;
    if (r.u8(marker) != 0xFF || r.u8(marker + 1) != 0xE1)
        return;
    hasExif = true;
    const qint64 base = marker + 10;   // after marker, length and "Exif\0\0"
    // Big-endian data would be read as nonsense; it is not understood.
    if (r.bytes(base, 2) != "II")
        return;

    quint32 exifOffset = 0;
    forEntries(r, base + 8 + 2, 12, [&](const Entry &e) {
        switch (e.tag) {
        case ImageDescription: description = text(rawValue(r, base, e)); break;
        case Make: make = text(rawValue(r, base, e)); break;
        case Model: model = text(rawValue(r, base, e)); break;
        case DateTime: dateTime = text(rawValue(r, base, e)); break;
        case Copyright: rightsNotice = text(rawValue(r, base, e)); break;
        case Orientation: orientation = int(e.value & 0xFF); break;
        case ExifOffset: exifOffset = e.value; break;
        default: break;
        }
    });
    orientationText = textOfOrientation(orientation);

    if (exifOffset == 0)
        return;
    forEntries(r, base + exifOffset + 2, 24, [&](const Entry &e) {
        switch (e.tag) {
        case DateTimeOriginal: dateTimeOriginal = text(rawValue(r, base, e)); break;
        case DateTimeDigitized: dateTimeDigitized = text(rawValue(r, base, e)); break;
        case UserComment: userComment = comment(rawValue(r, base, e)); break;
        default: break;
        }
    });
}
