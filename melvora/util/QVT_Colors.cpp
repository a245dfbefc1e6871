/*
 * Converts between integer colour numbers, QColor and hexadecimal text, and computes inverted and
 * gradient colours. Most conversions first pass the number through ResolveColor, which accepts a
 * plain 24-bit value or looks a system colour up in the application palette. The channel helpers
 * then take the result apart and rgb puts it together again. Text is parsed by one strict
 * six-digit routine, and its callers differ in how they report a failure.
 */
#include "QVT_Colors.h"

#include <QGuiApplication>
#include <QPalette>

#include <cmath>

namespace {

constexpr int kMaxColor = 0xFFFFFF;

// Red sits in the lowest byte, the reverse of the written RRGGBB order. The number 255 is
// therefore pure red and prints as "FF0000", so never format a colour number directly as
// hexadecimal.
int red(int c) { return c & 0xFF; }
int green(int c) { return (c >> 8) & 0xFF; }
int blue(int c) { return (c >> 16) & 0xFF; }
int rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// The palette role that plays the part of each system colour index.
std::optional<QPalette::ColorRole> roleOf(int index, QPalette::ColorGroup *group)
{
    *group = QPalette::Active;
    // The group is Active unless a case replaces it, which the entries for inactive captions and
    // disabled text do.
    switch (index) {
    case 0x00: return QPalette::Mid;                // scroll bar
    case 0x01: return QPalette::Dark;               // desktop background
    case 0x02: return QPalette::Highlight;          // active caption
    case 0x1A: return QPalette::Link;               // hot-tracked item
    case 0x03: *group = QPalette::Inactive; return QPalette::Highlight;
    case 0x04: case 0x1E: return QPalette::Window;  // menu, menu bar
    case 0x05: return QPalette::Base;               // window background
    case 0x06: case 0x15: return QPalette::Shadow;  // frame, 3-D dark shadow
    case 0x07: case 0x08: return QPalette::Text;    // menu text, window text
    case 0x09: return QPalette::HighlightedText;    // caption text
    case 0x0A: case 0x0B: return QPalette::Button;  // borders
    case 0x0C: return QPalette::Mid;                // MDI work space
    case 0x0D: case 0x1D: return QPalette::Highlight;
    case 0x0E: return QPalette::HighlightedText;
    case 0x0F: return QPalette::Button;             // button face
    case 0x10: return QPalette::Dark;               // button shadow
    case 0x11: *group = QPalette::Disabled; return QPalette::Text;
    case 0x12: return QPalette::ButtonText;
    case 0x13: *group = QPalette::Inactive; return QPalette::HighlightedText;
    case 0x14: return QPalette::Light;              // button highlight
    case 0x16: return QPalette::Midlight;           // 3-D light
    case 0x17: return QPalette::ToolTipText;
    case 0x18: return QPalette::ToolTipBase;
    default: return std::nullopt;
    }
}

QString hex2(int v)
{
    // The width of 2 with a zero as fill keeps small values at two digits: 10 becomes "0A".
    return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper();
}

QString hex6(int c)
{
    return hex2(red(c)) + hex2(green(c)) + hex2(blue(c));
}

// Value of one hexadecimal digit, or -1.
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

// Two hexadecimal digits at text[i], or -1.
int hexByte(const QString &text, qsizetype i)
{
    // The caller must make sure that i + 1 is inside the text. parseSixDigits does so by checking
    // the length first.
    const int hi = hexDigit(text.at(i)), lo = hexDigit(text.at(i + 1));
    return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
}

std::optional<int> parseSixDigits(const QString &digits)
{
    if (digits.size() != 6)
        return std::nullopt;
    const int r = hexByte(digits, 0), g = hexByte(digits, 2), b = hexByte(digits, 4);
    if (r < 0 || g < 0 || b < 0)
        return std::nullopt;
    return rgb(r, g, b);
}

} // namespace

std::optional<int> ResolveColor(int color)
{
    if (color >= 0)
        return color <= kMaxColor ? std::optional<int>(color) : std::nullopt;
    // A system colour has 0xFF in the top byte and zeros in the two below it, leaving the index in
    // the lowest byte. 0xFF00000F gives index 0x0F, while -1 has all bits set and is refused.
    if ((unsigned(color) & 0xFFFFFF00u) != 0xFF000000u)
        return std::nullopt;
    QPalette::ColorGroup group;
    const auto role = roleOf(color & 0xFF, &group);
    if (!role)
        return std::nullopt;
    // The palette is read on each call, so the result follows a change of theme; a stored result
    // does not.
    return ColorNumberOf(QGuiApplication::palette().color(group, *role));
}

int ColorNumberOf(const QColor &c)
{
    return rgb(c.red(), c.green(), c.blue());
}

QColor QColorOf(int color)
{
    const int c = ResolveColor(color).value_or(0);
    return QColor(red(c), green(c), blue(c));
}

int HexToColor(const QString &text)
{
    QString t = text.trimmed();
    // Only one "#" is removed. A malformed text gives 0, the same as a valid "000000"; use
    // HexToColorPlain where the two must be told apart.
    if (t.startsWith(QLatin1Char('#')))
        t.remove(0, 1);
    return parseSixDigits(t).value_or(0);
}

QString ColorToHtml(int color)
{
    return QLatin1Char('#') + ColorToHex(color);
}

QString ColorToHex(int color)
{
    return hex6(ResolveColor(color).value_or(0));
}

QString ColorToHexRaw(int color)
{
    // The mask drops the system colour marker, so 0xFF00000F gives "0F0000" and not the palette
    // colour.
    return hex6(color & kMaxColor);
}

std::optional<int> HexToColorPlain(const QString &text)
{
    return parseSixDigits(text.trimmed());
}

QString AppendRgbText(const QString &text, int color)
{
    const int c = ResolveColor(color).value_or(0);
    // The text is joined on outside the pattern, so a "%1" inside it is not taken for a
    // placeholder.
    return text + QStringLiteral("  R:%1  G:%2  B:%3").arg(red(c)).arg(green(c)).arg(blue(c));
}

int InvertColor(int color)
{
    const auto c = ResolveColor(color);
    // Tested explicitly because falling back to 0, as the text conversions do, would invert to
    // white.
    if (!c)
        return 0;
    return rgb(255 - red(*c), 255 - green(*c), 255 - blue(*c));
}

int GradientColorAt(int start, int end, int position, int steps)
{
    // Requiring at least two steps also keeps the divisor steps - 1 from being zero.
    if (steps < 2 || position < 0 || position > steps - 1)
        return 0;
    const auto s = ResolveColor(start), e = ResolveColor(end);
    if (!s || !e)
        return 0;
    // The product is exact in integers; one division keeps whole results whole.
    const auto channel = [&](int a, int b) {
        // Position 0 gives a and position steps - 1 gives b. From 255 to 0 in 4 steps, position 1
        // gives 255 - 255 / 3 = 170; from 0 to 255 in 3 steps, position 1 gives 127.5, cut to 127.
        return int(std::trunc(a + double((b - a) * position) / (steps - 1)));
    };
    return rgb(channel(red(*s), red(*e)), channel(green(*s), green(*e)), channel(blue(*s), blue(*e)));
}
