/*
 * Draws styled text into a picture and keeps the text dialog's settings and rules. Settings come
 * from the ini file, JobFor turns them into a Job, and Draw carries the job out. Draw makes a
 * single outline path of the whole text, already centred and turned, and builds every style by
 * filling that path several times with different shifts and colours. The fills gather on a
 * transparent layer that covers only the affected area, and this layer goes onto the picture once
 * at the end. The order of the values in Style matters, because several range checks and the style
 * names depend on it.
 */
#include "TextOverlay.h"

#include "ToolTexts.h"

#include "util/IniFile.h"
#include "util/QVT_Colors.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace TextOverlay {

namespace {

const QString kSection = QStringLiteral("Text");

// A missing or unreadable colour gives no number, and the fallback is used.
QColor colourFrom(const IniFile &ini, const QString &key, const QColor &fallback)
{
    const std::optional<int> n = HexToColorPlain(ini.ReadString(kSection, key));
    return n ? QColorOf(*n) : fallback;
}

// The outline of the text, centred in rect and turned about its centre.
QPainterPath textPath(const Job &job)
{
    QPainterPath path;
    if (job.text.isEmpty())
        return path;
    const QFont font = FontFor(job.fontName, job.size);
    const QFontMetricsF m(font);
    // Only CR LF parts the lines, as JoinLines writes it; a lone line feed stays inside its line.
    const QStringList lines = job.text.split(QStringLiteral("\r\n"));
    const double lineHeight = m.lineSpacing();
    // The gap below the last line does not count: two lines with a spacing of 40 and a leading of
    // 4 make a block of 76, which starts 38 above the centre.
    const double blockHeight = lineHeight * lines.size() - m.leading();
    const QPointF centre = QRectF(job.rect).center();
    double top = centre.y() - blockHeight / 2;
    for (const QString &line : lines) {
        const double width = m.horizontalAdvance(line);
        // addText takes the baseline, hence the ascent below the line's top. Each line is centred
        // by its own width.
        path.addText(QPointF(centre.x() - width / 2, top + m.ascent()), font, line);
        top += lineHeight;
    }
    if (job.angle % 3600 != 0) {
        QTransform t;
        // QTransform applies the step named last first: the centre moves to the origin, the path
        // turns there and moves back.
        t.translate(centre.x(), centre.y());
        t.rotate(-job.angle / 10.0);   // counter-clockwise on the screen
        t.translate(-centre.x(), -centre.y());
        path = t.map(path);
    }
    return path;
}

// A layer the size of area holding the text in one colour, shifted by offset.
QImage filled(const QPainterPath &path, const QRect &area, const QColor &colour, QPointF offset = {})
{
    QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    // Maps picture coordinates to the layer: with the area at (100, 50) and an offset of (2, 2), a
    // point at (100, 50) lands on (2, 2).
    p.translate(-area.topLeft() + offset);
    p.fillPath(path, colour);
    return layer;
}

void over(QPainter &p, const QImage &layer)
{
    p.drawImage(0, 0, layer);
}

// Edge depth of the bevelled styles, in step with the font.
int bevelDepth(int style, int pixelSize)
{
    // The start value serves the two extra heavy styles, which have no case below. At 341 pixels
    // the depths are 17, 12, 9 and 5 from extra heavy to extra light; small fonts still get one
    // pixel.
    double divisor = 20;
    switch (style) {
    case InsetExtraLight:
    case RaisedExtraLight:
        divisor = 64;
        break;
    case InsetLight:
    case RaisedLight:
        divisor = 40;
        break;
    case InsetHeavy:
    case RaisedHeavy:
        divisor = 28;
        break;
    default:
        break;
    }
    return std::max(1, int(std::lround(pixelSize / divisor)));
}

} // namespace

// A blank font name counts as missing. The keys must match those in write, or a saved value is
// lost at the next start.
Settings Settings::read(const QString &iniFile)
{
    Settings s;
    const IniFile ini(iniFile);
    const QString name = ini.ReadString(kSection, QStringLiteral("FontName")).trimmed();
    if (!name.isEmpty())
        s.fontName = name;
    s.size = std::clamp(ini.ReadInteger(kSection, QStringLiteral("Size"), s.size), 6, 256);
    s.fontColour = colourFrom(ini, QStringLiteral("FontColor"), s.fontColour);
    s.hiliteColour = colourFrom(ini, QStringLiteral("HiliteColor"), s.hiliteColour);
    s.shadowColour = colourFrom(ini, QStringLiteral("ShadowColor"), s.shadowColour);
    s.effect = std::clamp(ini.ReadInteger(kSection, QStringLiteral("Effect"), s.effect), 0, StyleCount - 1);
    s.rotation = std::clamp(ini.ReadInteger(kSection, QStringLiteral("Rotation"), s.rotation), 0, 360);
    s.shadow = std::clamp(ini.ReadInteger(kSection, QStringLiteral("Shadow"), s.shadow), 0, 10);
    return s;
}

bool Settings::write(const QString &iniFile) const
{
    IniFile ini(iniFile);
    ini.WriteString(kSection, QStringLiteral("FontName"), fontName);
    ini.WriteInteger(kSection, QStringLiteral("Size"), size);
    ini.WriteString(kSection, QStringLiteral("FontColor"), ColorToHexRaw(ColorNumberOf(fontColour)));
    ini.WriteString(kSection, QStringLiteral("HiliteColor"), ColorToHexRaw(ColorNumberOf(hiliteColour)));
    ini.WriteString(kSection, QStringLiteral("ShadowColor"), ColorToHexRaw(ColorNumberOf(shadowColour)));
    ini.WriteInteger(kSection, QStringLiteral("Effect"), effect);
    ini.WriteInteger(kSection, QStringLiteral("Rotation"), rotation);
    ini.WriteInteger(kSection, QStringLiteral("Shadow"), shadow);
    return ini.UpdateFile();
}

// Rotation changes its unit here, from degrees to the tenths a Job holds: 45 becomes 450.
Job JobFor(const Settings &s, const QString &text, const QRect &rect)
{
    Job job;
    job.text = text;
    job.rect = rect;
    job.fontName = s.fontName;
    job.size = s.size;
    job.colour = s.fontColour;
    job.light = s.effect == NoEffect ? s.fontColour : s.hiliteColour;
    job.shadow = s.shadowColour;
    job.distance = s.shadow;
    job.style = s.effect;
    job.angle = s.rotation * 10;
    return job;
}

bool FontInstalled(const QString &family)
{
    return QFontDatabase::hasFamily(family);
}

// The size is clamped to 1 .. 1000 points before it becomes pixels; 32 points give 42.67, rounded
// to 43.
QFont FontFor(const QString &family, int points)
{
    QFont font(family);
    if (!FontInstalled(family)) {
        // The heavy face the settings start with, or whatever is near.
        font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
        font.setStyleHint(QFont::SansSerif);
        font.setWeight(QFont::Black);
    }
    // Points as the screen has them (96 dots per inch), whatever the picture's resolution.
    font.setPixelSize(std::max(1, int(std::lround(std::clamp(points, 1, 1000) * 96.0 / 72.0))));
    return font;
}

QRect Draw(QImage &picture, const Job &job)
{
    if (picture.isNull())
        return {};
    const QPainterPath path = textPath(job);
    if (path.isEmpty())
        return {};
    const int d = std::max(0, job.distance);
    const int style = std::clamp(job.style, 0, StyleCount - 1);
    // Relies on the enum keeping all inset and raised styles in one block, with the inset ones
    // first; the test for raised below needs the same order.
    const bool bevelled = style >= InsetLight && style <= RaisedExtraLight;
    const int depth = bevelled ? bevelDepth(style, FontFor(job.fontName, job.size).pixelSize()) : 0;
    // Everything drawn lies within the text's bounds and the reach of shadow and edges.
    const int m = std::max(d, depth) + 2;
    // Cut to the picture, so text wholly outside it ends at the next test. The margin also leaves
    // room for the border pen and soft edges. The result is a bounding area, in which some pixels
    // may be unchanged.
    const QRect area = path.boundingRect().toAlignedRect().adjusted(-m, -m, m, m) & picture.rect();
    if (area.isEmpty())
        return {};
    QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        // This painter lives only inside the block, so it has finished with the layer before the
        // layer is drawn onto the picture.
        QPainter p(&layer);
        switch (style) {
        case DropShadow:
            over(p, filled(path, area, job.shadow, QPointF(d, d)));
            break;
        case ShadowBlock:
            // One copy per pixel of distance joins into a solid block: distance 3 draws shifts 3,
            // 2 and 1, and distance 0 draws none.
            for (int k = d; k >= 1; --k)
                over(p, filled(path, area, job.shadow, QPointF(k, k)));
            break;
        case ShadowAndBorder: {
            over(p, filled(path, area, job.shadow, QPointF(d, d)));
            QImage border(area.size(), QImage::Format_ARGB32_Premultiplied);
            border.fill(Qt::transparent);
            QPainter b(&border);
            b.setRenderHint(QPainter::Antialiasing);
            b.translate(-area.topLeft());
            // The pen is two pixels wide and centred on the outline. The face painted later covers
            // the inner half, so about one pixel shows around the letters.
            b.strokePath(path, QPen(job.light, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            b.end();
            over(p, border);
            break;
        }
        default:
            break;
        }
        if (bevelled) {
            // Light falls from the top left: a raised text catches it on its
            // top left edges and throws shade below right, an inset one the
            // reverse. The edges lie around the letters, so the face stays whole.
            const bool raised = style >= RaisedLight;
            over(p, filled(path, area, raised ? job.light : job.shadow, QPointF(-depth, -depth)));
            over(p, filled(path, area, raised ? job.shadow : job.light, QPointF(depth, depth)));
        }
        // The face comes last, so it covers the parts of shadow, border and edges that lie under
        // the letters.
        over(p, filled(path, area, job.colour));
    }
    QPainter p(&picture);
    p.drawImage(area.topLeft(), layer);
    return area;
}

QString JoinLines(const QStringList &lines)
{
    return lines.join(QStringLiteral("\r\n"));
}

bool RotationAllowed(int lineCount, int angle)
{
    return lineCount <= 1 || angle == 0;
}

// "abc", an empty field or a number too large for int gives 12, while "300" gives 256 and "2"
// gives 6.
int SizeFromField(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? std::clamp(v, 6, 256) : 12;
}

// An 800 x 600 picture gives (-400, -300, 1600, 1200), whose centre is (400, 300). With an odd
// size the centre lies half a pixel further right or down.
QRect InitialRect(const QSize &picture)
{
    const int w = picture.width(), h = picture.height();
    return QRect(-w / 2, -h / 2, 2 * w, 2 * h);
}

// Puts the text's centre at the pointer as long as the rectangle keeps the 2W x 2H size of
// InitialRect: at (100, 80) on an 800 x 600 picture the corner is (-700, -520).
QRect MovedRect(const QRect &rect, const QPoint &at, const QSize &picture)
{
    QRect r = rect;
    r.moveTopLeft(QPoint(at.x() - picture.width(), at.y() - picture.height()));
    return r;
}

QString PanelText(const QColor &colour)
{
    return AppendRgbText(QString(), ColorNumberOf(colour));
}

// The default text colour (200, 0, 0) gives (55, 255, 255). Middle greys hardly change: 128
// becomes 127.
QColor Inverse(const QColor &colour)
{
    return QColor(255 - colour.red(), 255 - colour.green(), 255 - colour.blue());
}

// The position in the list is the style number, so the ids from Style0 on must follow the order of
// Style.
QStringList StyleNames(int languageNumber)
{
    QStringList names;
    for (int i = 0; i < StyleCount; ++i)
        names << ToolTexts::text(ToolTexts::Id(ToolTexts::Style0 + i), languageNumber);
    return names;
}

QString StylePrompt(int languageNumber)
{
    return ToolTexts::text(ToolTexts::TextStylePrompt, languageNumber);
}

// Draw uses the distance as a shift in just these styles; elsewhere it can only widen the area.
bool StyleHasDistance(int style)
{
    return style >= DropShadow && style <= ShadowAndBorder;
}

} // namespace TextOverlay
