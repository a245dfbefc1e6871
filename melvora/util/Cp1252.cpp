/*
 * Converts between code page 1252 bytes and UTF-16, one code unit at a time. Only the bytes 0x80
 * to 0x9F need the table; the others equal their code point. The byte lookup answers 0 for "no
 * such byte", which is also the true byte of the NUL character, so its callers test the character
 * itself to tell the two apart.
 */
#include "Cp1252.h"

#include <array>

namespace {

// 0x80 .. 0x9F; undefined positions keep their C1 code point.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

namespace Cp1252 {

QChar fromByte(unsigned char b)
{
    if (b >= 0x80 && b <= 0x9F)
        return QChar(kHigh[b - 0x80]);
    return QChar(char16_t(b));
}

unsigned char toByte(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<unsigned char>(u);
    // The position found is the offset from 0x80: 0x20AC at index 0 gives 0x80, 0x0178 at index 31
    // gives 0x9F.
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == u)
            return static_cast<unsigned char>(0x80 + i);
    return 0;
}

bool canEncode(QChar c)
{
    return c.unicode() == 0 || toByte(c) != 0;
}

bool canEncode(const QString &text)
{
    for (QChar c : text)
        if (!canEncode(c))
            return false;
    return true;
}

QString decode(const char *data, qsizetype size)
{
    QString out(size, Qt::Uninitialized);
    QChar *dst = out.data();
    for (qsizetype i = 0; i < size; ++i)
        dst[i] = fromByte(static_cast<unsigned char>(data[i]));
    return out;
}

QString decode(const QByteArray &bytes)
{
    return decode(bytes.constData(), bytes.size());
}

QByteArray encode(const QString &text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    char *dst = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const unsigned char b = toByte(c);
        dst[i] = (b != 0 || c.unicode() == 0) ? static_cast<char>(b) : '?';
    }
    return out;
}

} // namespace Cp1252
