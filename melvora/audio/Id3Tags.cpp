/*
 * Parses ID3 tags from a ByteSource and turns their bytes into texts. ReadId3v2Tag() checks the
 * header at the start of the file, loads the tag body and cuts it into frames whose data stays
 * undecoded; Id3v2Tag::text() later picks a frame and has id3::frameText() decode it.
 * ReadId3v1Tag() works independently on the last 128 bytes and decodes its fields at once. Both
 * leave `found` false when the signature does not match. The genre and name helpers work on texts
 * that are already decoded.
 */
#include "Id3Tags.h"

#include "util/Cp1252.h"

#include <algorithm>
#include <array>

namespace id3 {

namespace {

// The position in this list is the genre number stored in files, so entries must not be sorted,
// inserted or respelt: "Rock" has to stay at 17.
constexpr std::array<const char *, kGenreCount> kGenres = {
    "Blues", "Classic Rock", "Country", "Dance", "Disco", "Funk", "Grunge", "Hip-Hop", "Jazz", "Metal",
    "New Age", "Oldies", "Other", "Pop", "R&B", "Rap", "Reggae", "Rock", "Techno", "Industrial",
    "Alternative", "Ska", "Death Metal", "Pranks", "Soundtrack", "Euro-Techno", "Ambient", "Trip-Hop",
    "Vocal", "Jazz+Funk", "Fusion", "Trance", "Classical", "Instrumental", "Acid", "House", "Game",
    "Sound Clip", "Gospel", "Noise", "AlternRock", "Bass", "Soul", "Punk", "Space", "Meditative",
    "Instrumental Pop", "Instrumental Rock", "Ethnic", "Gothic", "Darkwave", "Techno-Industrial",
    "Electronic", "Pop-Folk", "Eurodance", "Dream", "Southern Rock", "Comedy", "Cult", "Gangsta",
    "Top 40", "Christian Rap", "Pop/Funk", "Jungle", "Native American", "Cabaret", "New Wave",
    "Psychadelic", "Rave", "Showtunes", "Trailer", "Lo-Fi", "Tribal", "Acid Punk", "Acid Jazz", "Polka",
    "Retro", "Musical", "Rock & Roll", "Hard Rock", "Folk", "Folk-Rock", "National Folk", "Swing",
    "Fast Fusion", "Bebob", "Latin", "Revival", "Celtic", "Bluegrass", "Avantgarde", "Gothic Rock",
    "Progressive Rock", "Psychedelic Rock", "Symphonic Rock", "Slow Rock", "Big Band", "Chorus",
    "Easy Listening", "Acoustic", "Humour", "Speech", "Chanson", "Opera", "Chamber Music", "Sonata",
    "Symphony", "Booty Bass", "Primus", "Porn Groove", "Satire", "Slow Jam", "Club", "Tango", "Samba",
    "Folklore", "Ballad", "Power Ballad", "Rhythmic Soul", "Freestyle", "Duet", "Punk Rock", "Drum Solo",
    "A capella", "Euro-House", "Dance Hall",
};

// UTF-16 code units of `data` from `from`, in the given byte order.
QString utf16(const QByteArray &data, qsizetype from, bool bigEndian)
{
    QString out;
    const auto *p = bytes::u(data.constData());
    // Stops when fewer than two bytes are left, so an odd last byte is dropped. Surrogate pairs
    // need no care, as QString holds UTF-16 too.
    for (qsizetype i = from; i + 1 < data.size(); i += 2)
        out.append(QChar(bigEndian ? char16_t(p[i] << 8 | p[i + 1]) : char16_t(p[i] | p[i + 1] << 8)));
    return out;
}

} // namespace

QString genreName(int number)
{
    if (number < 0 || number >= kGenreCount)
        return {};
    return QString::fromLatin1(kGenres[size_t(number)]);
}

QString resolveGenre(const QString &genre)
{
    const qsizetype close = genre.indexOf(u')');
    if (close < 0)
        return genre;
    // Without an opening bracket this is -1, and the text is then taken from the start: "17)"
    // gives "17" just as "(17)" does, and both become "Rock". Text behind the bracket is lost once
    // the number is known: "(4)Eurodisco" becomes "Disco".
    const qsizetype open = genre.lastIndexOf(u'(', close);
    const QString inner = genre.mid(open + 1, close - open - 1);
    bool ok = false;
    int number = inner.toInt(&ok);
    if (!ok)
        number = 255;
    if (number >= 0 && number < kGenreCount)
        return genreName(number);
    return genre;
}

QString trimmed(const QString &text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin].unicode() <= u' ')
        ++begin;
    while (end > begin && text[end - 1].unicode() <= u' ')
        --end;
    return text.mid(begin, end - begin);
}

QString cleanName(const QString &text)
{
    QString s = text;
    s.replace(u'?', u' ');
    s.replace(u'!', u' ');
    // Only a capital umlaut starts the spelling out; a name with small ones
    // alone keeps them.
    if (s.contains(u'Ö') || s.contains(u'Ä') || s.contains(u'Ü')) {
        // Small umlauts are replaced along with capital ones, and always by small letters:
        // "Übermüdet" becomes "uebermuedet", while "Müller" stays as it is.
        s.replace(QStringLiteral("Ö"), QStringLiteral("oe"), Qt::CaseInsensitive);
        s.replace(QStringLiteral("Ä"), QStringLiteral("ae"), Qt::CaseInsensitive);
        s.replace(QStringLiteral("Ü"), QStringLiteral("ue"), Qt::CaseInsensitive);
    }
    s.replace(QStringLiteral("ß"), QStringLiteral("ss"));
    return trimmed(s);
}

QString toCodePage(const QString &text)
{
    return Cp1252::decode(Cp1252::encode(text));
}

QString frameText(const QByteArray &data)
{
    if (data.isEmpty())
        return {};
    const auto *p = bytes::u(data.constData());
    QString text;
    switch (p[0]) {
    case 0:
        text = Cp1252::decode(data.mid(1));
        break;
    case 1: {
        // UTF-16 behind a byte-order mark; the mark decides the order.
        const bool bigEndian = data.size() >= 3 && p[1] == 0xFE && p[2] == 0xFF;
        // Text starts at 3, behind the encoding byte and the two-byte mark. Data too short for a
        // mark gives an empty text, and any mark other than FE FF is read as little-endian.
        text = utf16(data, 3, bigEndian);
        break;
    }
    case 2:
        // UTF-16 without a mark is big-endian by definition.
        text = utf16(data, 1, true);
        break;
    case 3:
        text = QString::fromUtf8(data.mid(1));
        break;
    default:
        return {};
    }
    // Several values are separated by zero characters; the first counts.
    const qsizetype nul = text.indexOf(QChar(0));
    // Cutting comes before trimming, so blanks in front of the separator are removed as well.
    if (nul >= 0)
        text.truncate(nul);
    return trimmed(toCodePage(text));
}

} // namespace id3

QString Id3v2Tag::text(const char *id) const
{
    // Searches from the back, so a later duplicate wins. If that last frame is unreadable the
    // answer is empty; an earlier readable one is not used instead.
    for (auto it = frames.rbegin(); it != frames.rend(); ++it)
        if (it->id == id)
            return it->readable ? id3::frameText(it->data) : QString();
    return {};
}

namespace {

// Undoes the unsynchronisation scheme: every 0xFF 0x00 becomes 0xFF.
QByteArray resynchronise(const QByteArray &in)
{
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        out.append(in[i]);
        // Skips just one zero after each 0xFF: FF 00 00 becomes FF 00, which keeps a zero that
        // belongs to the data.
        if (quint8(in[i]) == 0xFF && i + 1 < in.size() && in[i + 1] == 0)
            ++i;
    }
    return out;
}

bool isFrameIdChar(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
}

} // namespace

// Damage behind a valid header does not undo the result: `found` stays true and the frames read up
// to that point are kept.
Id3v2Tag ReadId3v2Tag(ByteSource &source)
{
    Id3v2Tag tag;
    char head[10];
    if (!source.readExact(0, head, 10) || head[0] != 'I' || head[1] != 'D' || head[2] != '3')
        return tag;
    const auto *h = bytes::u(head);
    if (h[3] < 2 || h[3] > 4)
        return tag;
    tag.found = true;
    tag.version = h[3];
    tag.revision = h[4];
    tag.flags = h[5];
    // The stored size leaves out the ten header bytes. Size bytes 00 00 02 01 mean 2 * 128 + 1 =
    // 257, so the whole tag takes 267 bytes.
    tag.size = qint64(bytes::synchsafe(h + 6)) + 10;
    if (tag.version == 4 && (tag.flags & 0x10))
        tag.size += 10;

    const bool unsynchronised = tag.flags & 0x80;
    // Only the tag's bytes that the file really holds are read, and no more
    // than a generous cover picture needs: the text frames come first.
    constexpr qint64 kMaxTagBytes = 32 * 1024 * 1024;
    QByteArray body = source.read(10, std::min(tag.size - 10, kMaxTagBytes));
    // Up to version 2.3 the whole body is restored before parsing, so positions and frame sizes
    // below refer to restored bytes. Version 2.4 is handled frame by frame further down.
    if (unsynchronised && tag.version < 4)
        body = resynchronise(body);
    const auto *b = bytes::u(body.constData());
    qint64 pos = 0;
    const qint64 end = body.size();

    if ((tag.flags & 0x40) && tag.version >= 3) {
        if (end < 6)
            return tag;
        const qint64 extSize = tag.version == 4 ? bytes::synchsafe(b) : bytes::be32(b);
        // Version 2.4 counts the size field itself, 2.3 does not.
        pos = tag.version == 4 ? extSize : extSize + 4;
        // Moves on by at least six bytes even if the size field is too small. A size that is too
        // large puts pos beyond the end, and the frame loop does not run.
        pos = std::max<qint64>(pos, 6);
    }

    const int headerSize = tag.version == 2 ? 6 : 10;
    while (pos + headerSize <= end) {
        const char *fh = body.constData() + pos;
        const int idLength = tag.version == 2 ? 3 : 4;
        // Padding consists of zero bytes, which cannot occur in an identifier, so the first such
        // byte ends the frame list.
        if (!std::all_of(fh, fh + idLength, isFrameIdChar)) {
            tag.paddingSize = end - pos;
            break;
        }
        Id3v2Frame frame;
        frame.id = QByteArray(fh, idLength);
        frame.header = QByteArray(fh, headerSize);
        const auto *fu = bytes::u(fh);
        // The size field differs by version: three plain bytes in 2.2, four plain bytes in 2.3,
        // four bytes of seven bits in 2.4. The bytes 00 00 02 01 mean 513 in version 2.3 but 257
        // in 2.4.
        qint64 dataSize = tag.version == 2 ? bytes::be24(fu + 3)
                          : tag.version == 3 ? qint64(bytes::be32(fu + 4))
                                             : qint64(bytes::synchsafe(fu + 4));
        pos += headerSize;
        // Compared with the bytes left, not by adding to pos; the incomplete frame is dropped
        // whole.
        if (dataSize > end - pos)
            break;   // the frame runs past the tag or the file
        QByteArray data = body.mid(pos, dataSize);
        pos += dataSize;

        if (tag.version == 3) {
            const quint8 format = fu[9];
            if (format & 0xC0)
                frame.readable = false;              // compressed or encrypted
            else if (format & 0x20)
                data = data.mid(1);                  // group identifier
        } else if (tag.version == 4) {
            const quint8 format = fu[9];
            if (format & 0x0C)
                frame.readable = false;
            // The extra fields stand in front of the content and are counted together, so both are
            // gone before the content is restored. If skip exceeds the data, mid() gives an empty
            // array.
            qsizetype skip = 0;
            if (format & 0x40)
                skip += 1;
            if (format & 0x01)
                skip += 4;                           // data length indicator
            data = data.mid(skip);
            if ((format & 0x02) || unsynchronised)
                data = resynchronise(data);
        }
        frame.data = data;
        tag.frames.push_back(std::move(frame));
    }
    return tag;
}

Id3v1Tag ReadId3v1Tag(ByteSource &source)
{
    Id3v1Tag tag;
    if (source.size() < 128)
        return tag;
    char raw[128];
    if (!source.readExact(source.size() - 128, raw, 128) || raw[0] != 'T' || raw[1] != 'A' || raw[2] != 'G')
        return tag;
    // Cuts a fixed-width field at its first zero byte and then strips the end only; leading blanks
    // stay, unlike with id3::trimmed().
    auto field = [&](int offset, int length) {
        QString s = Cp1252::decode(raw + offset, length);
        const qsizetype nul = s.indexOf(QChar(0));
        if (nul >= 0)
            s.truncate(nul);
        while (!s.isEmpty() && s.back().unicode() <= u' ')
            s.chop(1);
        return s;
    };
    tag.found = true;
    tag.title = field(3, 30);
    tag.artist = field(33, 30);
    tag.album = field(63, 30);
    tag.year = field(93, 4);
    tag.genre = quint8(raw[127]);
    // A zero at 125 followed by a non-zero byte marks version 1.1: the comment shrinks from 30 to
    // 28 bytes and byte 126 is the track number. With both bytes zero there is no track, and the
    // comment is read at full length.
    if (raw[125] == 0 && raw[126] != 0) {
        tag.v11 = true;
        tag.comment = field(97, 28);
        tag.track = quint8(raw[126]);
    } else {
        tag.comment = field(97, 30);
    }
    return tag;
}
