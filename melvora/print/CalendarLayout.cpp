/*
 * Computes the printed pages of a photo calendar and reads and writes the files that describe
 * them. A layout number gives a name, the file name gives the kind, and ReadGeometry lays the
 * file's measures over the defaults of that kind. Layout combines geometry, user settings and the
 * list of months into one page per month, holding only fills, pictures and texts in millimetres;
 * it paints nothing itself. PreviewPicture sends one such page through PagePainter into an image.
 * Measures stay in layout units until unitRect converts them.
 */
#include "CalendarLayout.h"

#include "CalendarMonth.h"
#include "PagePainter.h"
#include "util/IniFile.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <algorithm>

namespace CalendarLayout {

using PrintUnits::mmOf;
using PrintUnits::roundEven;

// Numbers 1 to 9 are Vertical, 10 to 18 VerticalBig and those from 19 on Horizontal, each group
// counting from 1 again. So 12 gives "VerticalBig-3" and 20 gives "Horizontal-2".
QString LayoutName(int n)
{
    n = WrapLayoutNumber(n);
    if (n <= 9)
        return QStringLiteral("Vertical-%1").arg(n);
    if (n <= 18)
        return QStringLiteral("VerticalBig-%1").arg(n - 9);
    return QStringLiteral("Horizontal-%1").arg(n - 18);
}

// Overshooting either end lands on the opposite end, which suits stepping one layout forward or
// back. It is no modulo: any number of 0 or below gives the last layout.
int WrapLayoutNumber(int n)
{
    if (n > kLayoutCount)
        return 1;
    if (n <= 0)
        return kLayoutCount;
    return n;
}

Kind KindOfFile(const QString &fileName)
{
    // Only the bare file name counts, so a folder called "horizontal-x" has no influence. The
    // hyphen in each pattern keeps "verticalbig-" from matching "vertical-".
    const QString lower = QFileInfo(fileName).fileName().toLower();
    if (lower.contains(u"verticalbig-"))
        return Kind::VerticalBig;
    if (lower.contains(u"vertical-"))
        return Kind::Vertical;
    if (lower.contains(u"horizontal-"))
        return Kind::Horizontal;
    return Kind::Vertical;
}

Geometry Defaults(Kind kind)
{
    Geometry g;
    g.kind = kind;
    if (kind == Kind::Horizontal) {
        g.fotoWidth = 940;
        g.fotoHeight = 697;
    }
    return g;
}

Geometry ReadGeometry(const QString &path, bool *found)
{
    Geometry g = Defaults(KindOfFile(path));
    const bool exists = QFileInfo(path).isFile();
    if (found)
        *found = exists;
    if (!exists)
        return g;
    IniFile ini(path);
    // The current value is passed as the fallback, so a key absent from the file leaves the
    // default of this kind in place.
    auto num = [&](const char *section, const char *key, int &v) {
        v = ini.ReadInteger(QLatin1String(section), QLatin1String(key), v);
    };
    num("GENERAL", "DetailBandHeight", g.detailBandHeight);
    num("GENERAL", "DetailBandWidth", g.detailBandWidth);
    num("GENERAL", "KalenderHeight", g.kalenderHeight);
    num("GENERAL", "KalenderWidth", g.kalenderWidth);
    num("GENERAL", "FotoWidth", g.fotoWidth);
    num("GENERAL", "FotoHeight", g.fotoHeight);
    num("KALENDER", "WeekDayTop", g.weekDayTop);
    num("KALENDER", "DayTop", g.dayTop);
    num("KALENDER", "WeekDayLeft", g.weekDayLeft);
    num("KALENDER", "DayLeft", g.dayLeft);
    g.lineVisible = ini.ReadBool(QStringLiteral("KALENDER"), QStringLiteral("LineVisible"), false);
    num("MONTHLABEL", "Top", g.monthTop);
    num("MONTHLABEL", "Left", g.monthLeft);
    num("MONTHLABEL", "Width", g.monthWidth);
    const QString align = ini.ReadString(QStringLiteral("MONTHLABEL"), QStringLiteral("Align")).toLower();
    // Missing or unknown alignment words mean left.
    g.monthAlign = align == u"right" ? Qt::AlignRight : align == u"center" ? Qt::AlignHCenter : Qt::AlignLeft;
    return g;
}

QStringList DayFonts()
{
    return {QStringLiteral("Arial"), QStringLiteral("Verdana"), QStringLiteral("Tahoma"),
            QStringLiteral("Microsoft San Serif"), QStringLiteral("Times New Roman")};
}

QList<int> MonthFontSizes()
{
    return {16, 18, 20, 22, 24, 26, 28, 36};
}

namespace {

QColor colourOf(const IniFile &ini, const char *key, const QColor &def)
{
    const QString v = ini.ReadString(QStringLiteral("Settings"), QLatin1String(key));
    const QColor c(u'#' + v);
    // The length test admits just the six-digit form such as "FF8000"; QColor alone would also
    // take shorter and longer hex forms. Anything else keeps the default colour.
    return v.size() == 6 && c.isValid() ? c : def;
}

// Drops the leading # because colourOf adds it again on reading.
QString hexOf(const QColor &c)
{
    return c.name(QColor::HexRgb).mid(1).toUpper();
}

} // namespace

Settings ReadSettings(const QString &path, int currentYear)
{
    Settings s;
    // Without a settings file the calendar is for the coming year; the same value is the fallback
    // when the file has no Year.
    s.year = currentYear + 1;
    if (!QFileInfo(path).isFile())
        return s;
    IniFile ini(path);
    const QString sec = QStringLiteral("Settings");
    s.layout = WrapLayoutNumber(ini.ReadInteger(sec, QStringLiteral("Layout"), 0));
    s.year = ini.ReadInteger(sec, QStringLiteral("Year"), s.year);
    // A stored 0 becomes 2012 before the clamp sees it. Other years are only pulled to the nearer
    // limit.
    if (s.year == 0)
        s.year = 2012;
    s.year = std::clamp(s.year, CalendarMonth::kFirstYear, CalendarMonth::kLastYear);
    s.dayFont = ini.ReadInteger(sec, QStringLiteral("DayFont"), 0);
    // The stored value is an index into DayFonts(), so a number outside the list falls back to the
    // first font.
    if (s.dayFont < 0 || s.dayFont >= DayFonts().size())
        s.dayFont = 0;
    s.dayBold = ini.ReadBool(sec, QStringLiteral("DayBold"), false);
    s.dayItalic = ini.ReadBool(sec, QStringLiteral("DayItalic"), false);
    s.weekDayColor = colourOf(ini, "WeekDayColor", s.weekDayColor);
    s.sundayColor = colourOf(ini, "SundayColor", s.sundayColor);
    s.background = colourOf(ini, "BKGColor", s.background);
    s.monthFont = ini.ReadString(sec, QStringLiteral("MonthFont"), s.monthFont);
    // This is an index into MonthFontSizes(), not a point size: 6 stands for 28 points.
    s.monthFontSize = ini.ReadInteger(sec, QStringLiteral("MonthFontSize"), 6);
    if (s.monthFontSize < 0 || s.monthFontSize >= MonthFontSizes().size())
        s.monthFontSize = 6;
    s.monthBold = ini.ReadBool(sec, QStringLiteral("MonthBold"), false);
    s.monthItalic = ini.ReadBool(sec, QStringLiteral("MonthItalic"), false);
    s.monthColor = colourOf(ini, "MonthColor", s.monthColor);
    s.monthShadowColor = colourOf(ini, "MonthShadowColor", s.monthShadowColor);
    s.monthShadow = ini.ReadBool(sec, QStringLiteral("MonthShadow"), true);
    return s;
}

// Values go out unchecked, as ReadSettings does the range checks when they come back. The result
// is that of UpdateFile.
bool WriteSettings(const QString &path, const Settings &s)
{
    IniFile ini(path);
    const QString sec = QStringLiteral("Settings");
    ini.WriteInteger(sec, QStringLiteral("Layout"), s.layout);
    ini.WriteInteger(sec, QStringLiteral("Year"), s.year);
    ini.WriteInteger(sec, QStringLiteral("DayFont"), s.dayFont);
    ini.WriteBool(sec, QStringLiteral("DayBold"), s.dayBold);
    ini.WriteBool(sec, QStringLiteral("DayItalic"), s.dayItalic);
    ini.WriteString(sec, QStringLiteral("WeekDayColor"), hexOf(s.weekDayColor));
    ini.WriteString(sec, QStringLiteral("SundayColor"), hexOf(s.sundayColor));
    ini.WriteString(sec, QStringLiteral("BKGColor"), hexOf(s.background));
    ini.WriteString(sec, QStringLiteral("MonthFont"), s.monthFont);
    ini.WriteInteger(sec, QStringLiteral("MonthFontSize"), s.monthFontSize);
    ini.WriteBool(sec, QStringLiteral("MonthBold"), s.monthBold);
    ini.WriteBool(sec, QStringLiteral("MonthItalic"), s.monthItalic);
    ini.WriteString(sec, QStringLiteral("MonthColor"), hexOf(s.monthColor));
    ini.WriteString(sec, QStringLiteral("MonthShadowColor"), hexOf(s.monthShadowColor));
    ini.WriteBool(sec, QStringLiteral("MonthShadow"), s.monthShadow);
    return ini.UpdateFile();
}

int DaysFontSize(Kind kind, int language)
{
    switch (kind) {
    case Kind::Vertical:
        return language == 2 ? 8 : 10;
    case Kind::VerticalBig:
        return 16;
    case Kind::Horizontal:
        return language == 2 ? 12 : 14;
    }
    // Reached only by a value outside the enumeration.
    return 10;
}

namespace {

// The page margin expressed in layout units, so that it can be added to coordinates before the
// conversion.
constexpr double kMargin = PrintUnits::kMarginMm / PrintUnits::kMmPerUnit;

// The margin shifts the position only; width and height are converted as they are.
QRectF unitRect(double x, double y, double w, double h)
{
    return QRectF(mmOf(kMargin + x), mmOf(kMargin + y), mmOf(w), mmOf(h));
}

double labelHeight(double points)
{
    // Converts points to units of 1/96 inch and adds half again as room for the line: 10 points
    // give 20, 28 points give 56.
    return points * 96.0 / 72.0 * 1.5;
}

} // namespace

PrintDocument Layout(const Geometry &g, const Settings &s, int year, int language, const std::vector<Month> &months)
{
    PrintDocument doc;
    const bool horizontal = g.kind == Kind::Horizontal;
    const QSizeF pageMm = horizontal ? QSizeF(297, 210) : QSizeF(210, 297);
    // The two upright kinds work with a fixed width of 698 and ignore detailBandWidth. In the
    // horizontal kind the photo height serves as the band height.
    const double bandWidth = horizontal ? g.detailBandWidth : 698;
    const double bandHeight = horizontal ? g.fotoHeight : g.detailBandHeight;
    // Total inset of the days within a coloured strip, half of it on each side, so 5 units keep
    // the text off the edge. A white strip has no visible edge and needs none.
    const double d = s.background == QColor(Qt::white) ? 0 : 10;
    const int daySize = DaysFontSize(g.kind, language);
    // The second argument guards against an index outside the list, since Settings need not come
    // from ReadSettings.
    const int monthSize = MonthFontSizes().value(s.monthFontSize, 28);

    PrintText dayText;
    dayText.fontFamily = DayFonts().value(s.dayFont, QStringLiteral("Arial"));
    dayText.pointSize = daySize;
    dayText.bold = s.dayBold;
    dayText.italic = s.dayItalic;
    dayText.colour = s.weekDayColor;
    dayText.alignment = horizontal ? Qt::AlignLeft | Qt::AlignTop : Qt::AlignHCenter | Qt::AlignTop;
    const double dayHeight = labelHeight(daySize);

    for (const Month &m : months) {
        PrintPage page;
        page.sizeMm = pageMm;
        const auto grid = CalendarMonth::Grid(year, m.month, language);

        // The photo.
        QImageReader reader(m.picture);
        QSize ps = reader.size();
        const bool damaged = ps.isEmpty();
        if (damaged) {
            doc.problems << QStringLiteral("Das Bild kann nicht gelesen werden: %1").arg(QFileInfo(m.picture).fileName());
            // An assumed size keeps the ratio below from dividing by zero, so an unreadable
            // picture still gets its full page and is noted in the problems.
            ps = horizontal ? QSize(1600, 1200) : QSize(1200, 1600);
        }
        const double ratio = double(ps.height()) / ps.width();
        double elemW = g.fotoWidth, elemH = g.fotoHeight, imgW = 0, imgH = 0;
        switch (g.kind) {
        case Kind::Vertical:
            // The picture is made 15 percent wider than its box: a box of 200 gives 230, so 15
            // units reach past each side once it is centred.
            imgW = roundEven(g.fotoWidth * 1.15);
            imgH = imgW * ratio;
            break;
        case Kind::VerticalBig:
            imgW = g.fotoWidth;
            imgH = imgW * ratio;
            // The picture takes the full box width, and the box shrinks when the picture is lower
            // than it. A taller picture leaves the box at fotoHeight.
            elemH = std::min<double>(imgH, g.fotoHeight);
            break;
        case Kind::Horizontal:
            imgH = g.fotoHeight;
            // Here the height is fixed and the width follows. With the default 697 and a 4:3 photo
            // the ratio is 0.75 and the width about 929, so the box narrows from 940 to that.
            imgW = imgH / ratio;
            elemW = std::min<double>(imgW, g.fotoWidth);
            break;
        }
        // Photo box and calendar strip are centred together along the direction in which they
        // adjoin; the other coordinate stays 0.
        double elemLeft = 0, elemTop = 0;
        if (horizontal)
            elemLeft = (bandWidth - elemW - g.kalenderWidth) / 2;
        else
            elemTop = (bandHeight - elemH - g.kalenderHeight) / 2;
        page.addFill(unitRect(elemLeft, elemTop, elemW, elemH), Qt::white);
        PrintPicture photo;
        photo.path = m.picture;
        photo.damaged = damaged;
        // Picture and box share their centre. The offset turns negative where the picture is
        // larger than the box.
        photo.imageMm = unitRect(elemLeft + (elemW - imgW) / 2, elemTop + (elemH - imgH) / 2, imgW, imgH);
        page.addPicture(unitRect(elemLeft, elemTop, elemW, elemH), photo);

        // The strip with the days.
        if (horizontal)
            page.addFill(unitRect(g.fotoWidth, 0, g.kalenderWidth, elemH), s.background);
        else
            page.addFill(unitRect(0, g.fotoHeight, elemW, g.kalenderHeight), s.background);

        auto put = [&](const QRectF &r, const QString &text, bool sunday) {
            // Works on a copy, so the font settings prepared above the loop stay the same for
            // every day and month.
            PrintText t = dayText;
            t.text = text;
            t.colour = sunday ? s.sundayColor : s.weekDayColor;
            page.addText(r, t);
        };
        switch (g.kind) {
        case Kind::Vertical: {
            const double width = roundEven((bandWidth - d) / 31);
            int n = 0;
            for (const CalendarMonth::Cell &c : grid) {
                if (!c.day)
                    continue;
                // Each column is computed from n afresh, so rounding errors do not add up. With an
                // inset of 10, day 31 has n = 30 and starts at 666 + 5 = 671, whereas thirty steps
                // of the rounded width 22 would reach only 665.
                const double left = roundEven(n * (bandWidth - d) / 31) + d / 2;
                put(unitRect(left, g.weekDayTop, width, dayHeight), c.weekday, c.sunday);
                put(unitRect(left, g.dayTop, width, dayHeight), QString::number(c.day), c.sunday);
                ++n;
            }
            break;
        }
        case Kind::VerticalBig: {
            const double width = roundEven((bandWidth - d) / 7);
            // The heading row takes its weekday names from the first seven cells, whether or not
            // they hold a day.
            for (int j = 0; j < 7; ++j)
                put(unitRect(d / 2 + j * width, g.weekDayTop, width, dayHeight), grid[j].weekday, grid[j].sunday);
            // Six weeks of seven cells are addressed directly, so the grid must have at least 42.
            // Cell 9 is row 1, column 2; at 16 points the rows are 26 units apart.
            for (int i = 0; i < 42; ++i) {
                const int row = i / 7, col = i % 7;
                if (grid[i].day)
                    put(unitRect(d / 2 + col * width, g.dayTop + row * (daySize + 10), width, dayHeight),
                        QString::number(grid[i].day), grid[i].sunday);
            }
            break;
        }
        case Kind::Horizontal: {
            // The row step stays unrounded and only the finished position is rounded, which
            // spreads 31 days evenly over the height.
            const double x = (bandHeight - d) / 31;
            int n = 0;
            for (const CalendarMonth::Cell &c : grid) {
                if (!c.day)
                    continue;
                const double top = d / 2 + roundEven(n * x);
                // At least one unit of width remains even if the geometry file puts dayLeft at or
                // before weekDayLeft.
                put(unitRect(g.weekDayLeft, top, std::max(1, g.dayLeft - g.weekDayLeft), dayHeight), c.weekday,
                    c.sunday);
                put(unitRect(g.dayLeft, top, std::max(1, g.fotoWidth + g.kalenderWidth - g.dayLeft), dayHeight),
                    QString::number(c.day), c.sunday);
                ++n;
            }
            if (g.lineVisible) {
                // 32 lines enclose 31 rows, and they are drawn in full for shorter months too.
                for (int k = 0; k <= 31; ++k) {
                    const double top = k < 31 ? d / 2 + roundEven(k * x) : roundEven(31 * x) + d / 2;
                    page.addFill(unitRect(g.fotoWidth, top, g.kalenderWidth, 2), s.weekDayColor);
                }
            }
            break;
        }
        }

        // The month label with its shadow.
        const QString monthYear = CalendarMonth::MonthNames(language).value(m.month - 1) + u' ' + QString::number(year);
        PrintText label;
        label.text = monthYear;
        label.fontFamily = s.monthFont;
        label.pointSize = monthSize;
        label.bold = s.monthBold;
        label.italic = s.monthItalic;
        label.colour = s.monthColor;
        label.alignment = g.monthAlign | Qt::AlignTop;
        // Moves the label up by half its point size, 14 units for 28 points, so larger type grows
        // around the set position instead of only downwards.
        const double top = g.monthTop - roundEven(monthSize / 2.0);
        const double h = labelHeight(monthSize);
        // The shadow is added before the label and carries the background. A background on the
        // label as well would cover the shadow, so the label gets one only when there is no
        // shadow.
        if (s.monthShadow) {
            PrintText shadow = label;
            shadow.colour = s.monthShadowColor;
            shadow.background = s.background;
            // The offset grows with the type, 1 unit at 16 points and 2 at 28, and never falls
            // below 1.
            const double off = std::max(1, roundEven(monthSize / 15.0));
            page.addText(unitRect(g.monthLeft + off, top + off, g.monthWidth, h), shadow);
        } else {
            label.background = s.background;
        }
        page.addText(unitRect(g.monthLeft, top, g.monthWidth, h), label);
        doc.pages.push_back(std::move(page));
    }
    return doc;
}

bool ShowTip(int languageNumber, bool singlePicture, const QDate &today, bool switchedOff, bool shownAlready)
{
    // An invalid date has month 0 and therefore shows no tip.
    const int m = today.month();
    return languageNumber == 1 && !singlePicture && (m == 11 || m == 12 || m == 1) && !switchedOff && !shownAlready;
}

QImage PreviewPicture(const Geometry &g, const QString &photo, int year, int longSide)
{
    Settings s;
    s.layout = 1;
    s.year = year;
    // Lays out January alone with otherwise default settings and language 1.
    const PrintDocument doc = Layout(g, s, year, 1, {{photo, 1}});
    if (doc.pages.empty())
        return {};
    const PrintPage &page = doc.pages.front();
    // Pixels per millimetre, chosen so that the longer page side fills longSide: 594 pixels over
    // 297 mm give 2, hence an upright image of 420 by 594.
    const double dpmm = longSide / std::max(page.sizeMm.width(), page.sizeMm.height());
    QImage img(int(std::lround(page.sizeMm.width() * dpmm)), int(std::lround(page.sizeMm.height() * dpmm)),
               QImage::Format_RGB32);
    // Fonts follow the picture's resolution, as they do on paper.
    img.setDotsPerMeterX(int(std::lround(dpmm * 1000)));
    img.setDotsPerMeterY(int(std::lround(dpmm * 1000)));
    // A new QImage holds undefined pixels, so the paper has to be filled before anything is
    // painted.
    img.fill(Qt::white);
    QPainter painter(&img);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    PagePainter().paintPage(page, painter, dpmm);
    painter.setPen(QColor(160, 160, 160));
    // drawRect with a one-pixel pen reaches one pixel past the rectangle at the right and bottom;
    // the reduction keeps the whole frame inside the image.
    painter.drawRect(img.rect().adjusted(0, 0, -1, -1));
    return img;
}

} // namespace CalendarLayout
