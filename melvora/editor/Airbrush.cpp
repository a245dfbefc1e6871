/*
 * Paints stamps of a brush into a picture, keeps the brush settings in an ini file and takes
 * strokes back. Typed and stored text is turned into numbers and colours within fixed limits
 * before it reaches Settings. The rectangle Stamp returns is what StrokeHistory::touched takes,
 * and end cuts the sum of these out of the picture as begin saw it. So begin has to come before
 * the first stamp of a stroke and end after the last.
 */
#include "Airbrush.h"

#include "util/IniFile.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Airbrush {

namespace {
std::optional<int> number(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}
} // namespace

QString ColourText(const QColor &colour)
{
    return QStringLiteral("#%1%2%3")
        .arg(colour.red(), 2, 16, QLatin1Char('0'))
        .arg(colour.green(), 2, 16, QLatin1Char('0'))
        .arg(colour.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

// The length is tested after the '#' is gone, so FFF gives the fallback although it parses as hex.
// #00FF80 becomes 0x00FF80 and splits into 0, 255 and 128.
QColor ParseColour(const QString &text, const QColor &fallback)
{
    QString t = text.trimmed();
    if (t.startsWith(u'#'))
        t = t.mid(1);
    bool ok = false;
    const uint v = t.toUInt(&ok, 16);
    if (!ok || t.size() != 6)
        return fallback;
    return QColor(int((v >> 16) & 0xff), int((v >> 8) & 0xff), int(v & 0xff));
}

// rgb() leaves the alpha out, so a translucent white is replaced too and comes back opaque.
QColor ChosenColour(const QColor &colour)
{
    return colour.rgb() == qRgb(255, 255, 255) ? QColor(255, 255, 254) : colour;
}

int SizeOnEnter(const QString &text)
{
    return std::clamp(number(text).value_or(100), 1, 200);
}

int SizeWhileTyping(const QString &text)
{
    return std::clamp(number(text).value_or(80), 1, 200);
}

int OpacityOnEnter(const QString &text)
{
    return std::clamp(number(text).value_or(5), 1, 100);
}

int OpacityWhileTyping(const QString &text)
{
    return std::clamp(number(text).value_or(10), 1, 100);
}

Settings Settings::read(const QString &iniFile)
{
    Settings s;
    const IniFile ini(iniFile);
    s.size = std::clamp(number(ini.ReadString(QStringLiteral("SETTINGS"), QStringLiteral("Size"))).value_or(100), 1, 200);
    s.opacity = std::clamp(number(ini.ReadString(QStringLiteral("SETTINGS"), QStringLiteral("Deckkraft"))).value_or(5), 1, 100);
    s.colour = ParseColour(ini.ReadString(QStringLiteral("SETTINGS"), QStringLiteral("Color")), QColor(255, 0, 0));
    // A missing or unreadable shape counts as 1, which is Round; 9 is readable but out of range
    // and gives Spray.
    const int shape = number(ini.ReadString(QStringLiteral("SETTINGS"), QStringLiteral("Pinselform"))).value_or(1);
    s.shape = shape >= 1 && shape <= 7 ? Shape(shape) : Shape::Spray;
    return s;
}

bool Settings::write(const QString &iniFile) const
{
    IniFile ini(iniFile);
    ini.WriteString(QStringLiteral("SETTINGS"), QStringLiteral("Size"), QString::number(size));
    ini.WriteString(QStringLiteral("SETTINGS"), QStringLiteral("Deckkraft"), QString::number(opacity));
    ini.WriteString(QStringLiteral("SETTINGS"), QStringLiteral("Color"), ColourText(colour));
    ini.WriteString(QStringLiteral("SETTINGS"), QStringLiteral("Pinselform"), QString::number(int(shape)));
    return ini.UpdateFile();
}

Settings WhileDrawing(Settings s)
{
    // Sizes 1 and 2 become squares of 2 and 3, sizes 3 to 5 circles of 4 to 6. s is a copy, so the
    // caller's settings keep their size.
    if (s.size <= 2) {
        s.size += 1;
        s.shape = Shape::Square;
    } else if (s.size <= 5) {
        s.size += 1;
        s.shape = Shape::Round;
    }
    return s;
}

QRect Stamp(QImage &picture, QPointF at, const Settings &s, std::uint32_t &seed)
{
    const double r = s.size / 2.0;
    QColor c = s.colour;
    c.setAlphaF(std::clamp(s.opacity, 1, 100) / 100.0);
    const QRectF box(at.x() - r, at.y() - r, s.size, s.size);
    // Size 10 at (20, 20) covers 15 to 25 and gives a rectangle at 14, 14 of 12 by 12 pixels. A
    // stamp wholly outside the picture returns here and leaves seed as it was.
    const QRect touched = box.toAlignedRect().adjusted(-1, -1, 1, 1) & picture.rect();
    if (touched.isEmpty())
        return {};
    QPainter p(&picture);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.setRenderHint(QPainter::Antialiasing, s.shape == Shape::Round);
    // The thin shapes are an eighth of the size wide.
    const double thin = std::max(1.0, s.size / 8.0);
    switch (s.shape) {
    case Shape::Round:
        p.drawEllipse(box);
        break;
    case Shape::Square:
        p.drawRect(box);
        break;
    case Shape::Horizontal:
        p.drawRect(QRectF(box.left(), at.y() - thin / 2, s.size, thin));
        break;
    case Shape::Vertical:
        p.drawRect(QRectF(at.x() - thin / 2, box.top(), thin, s.size));
        break;
    case Shape::SlashLeft:
    case Shape::SlashRight: {
        // "\" from the top left, "/" from the bottom left.
        QPen pen(c, thin, Qt::SolidLine, Qt::FlatCap);
        p.setPen(pen);
        if (s.shape == Shape::SlashLeft)
            p.drawLine(box.topLeft(), box.bottomRight());
        else
            p.drawLine(box.bottomLeft(), box.topRight());
        break;
    }
    case Shape::Spray: {
        // Dots spread over the circle, denser towards the middle.
        const int dots = std::max(1, s.size * s.size / 12);
        // seed wraps at 32 bits, and its upper 24 bits give a fraction from 0 to below 1, first
        // for the angle, then for the distance. The distance is even along the radius and not over
        // the area, which crowds the middle.
        for (int k = 0; k < dots; ++k) {
            seed = seed * 1664525u + 1013904223u;
            const double a = (seed >> 8) / double(1u << 24) * 2 * M_PI;
            seed = seed * 1664525u + 1013904223u;
            const double d = (seed >> 8) / double(1u << 24) * r;
            const int x = int(std::floor(at.x() + d * std::cos(a))), y = int(std::floor(at.y() + d * std::sin(a)));
            if (picture.rect().contains(x, y))
                p.fillRect(QRect(x, y, 1, 1), c);
        }
        break;
    }
    }
    return touched;
}

void StrokeHistory::begin(const QImage &picture)
{
    m_start = picture;   // shared, copied on the first stamp
    m_strokeRect = {};
}

void StrokeHistory::end()
{
    // A stroke that touched nothing leaves no entry, so undo spends no step on it.
    if (!m_strokeRect.isEmpty() && !m_start.isNull())
        m_entries.push_back({m_strokeRect, m_start.copy(m_strokeRect)});
    m_start = QImage();
    m_strokeRect = {};
}

bool StrokeHistory::undo(QImage &picture)
{
    if (m_entries.empty())
        return false;
    const Entry e = m_entries.back();
    m_entries.pop_back();
    QPainter p(&picture);
    // Source mode overwrites with the saved pixels; the default mode would blend translucent ones
    // over the stroke.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(e.rect.topLeft(), e.before);
    return true;
}

} // namespace Airbrush
