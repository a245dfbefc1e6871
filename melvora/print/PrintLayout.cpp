/*
 * Works out where pictures, names and texts go on the pages, without drawing anything. Layout
 * picks the routine for the variant; that routine asks for a picture's pixel size, lets one of the
 * size functions fit it into the format, and adds boxes to the pages of a PrintDocument. Sizes are
 * counted in report units and become millimetres when a box is made. Lists, thumbnails and the
 * album stack their bands through Flow, which starts pages and writes footers, while cards get one
 * page per picture.
 */
#include "PrintLayout.h"

#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace PrintLayout {

using PrintUnits::mmOf;
using PrintUnits::roundEven;

namespace {

// Report pages with 12.7 mm margins; sizes of the printable band in units.
struct Sheet {
    QSizeF mm;
    double bandWidth;   // 698 on A4, 463 on A5
    double bandHeight;  // printable height in units
};
const double kMarginUnits = PrintUnits::kMarginMm / PrintUnits::kMmPerUnit;   // 48
Sheet a4Sheet() { return {QSizeF(210, 297), 698, 297 / PrintUnits::kMmPerUnit - 2 * kMarginUnits}; }
Sheet a5Sheet() { return {QSizeF(148, 210), 463, 210 / PrintUnits::kMmPerUnit - 2 * kMarginUnits}; }
constexpr double kFooterHeight = 24;
constexpr double kLabelHeight = 18;

// A rectangle in units from the band origin (the top-left margin corner).
QRectF bandRect(double x, double y, double w, double h)
{
    return QRectF(mmOf(kMarginUnits + x), mmOf(kMarginUnits + y), mmOf(w), mmOf(h));
}

QSize pictureSize(const QString &path)
{
    QImageReader reader(path);
    reader.setAutoTransform(false);
    return reader.size();
}

// Pages that take bands from the top down and start a new page when the
// next band no longer fits above the footer.
class Flow
{
public:
    // Keeps references to the document and the options, so both must outlive the Flow. `header` is
    // the space left free at the top of its pages.
    Flow(PrintDocument &doc, const Sheet &sheet, const Options &o, double header = 0)
        : m_doc(doc), m_sheet(sheet), m_o(o), m_header(header) {}

    // The top of a band of `height` units, on a new page when needed.
    double place(double height)
    {
        // On A4 the bands have 1026.5 - 24 = 1002.5 units, and the footer's space stays free even
        // when no footer is printed. The check is made once, so a band taller than a page still
        // gets a place, at the top of a fresh page.
        if (m_doc.pages.empty() || (m_y + height > m_sheet.bandHeight - kFooterHeight && m_y > m_top))
            newPage();
        const double top = m_y;
        m_y += height;
        return top;
    }
    // Call place first: before it there is no page, and the reference holds only until the next
    // page is added to the vector.
    PrintPage &page() { return m_doc.pages.back(); }
    std::function<void(PrintPage &)> onNewPage;

private:
    void newPage()
    {
        PrintPage p;
        p.sizeMm = m_sheet.mm;
        m_doc.pages.push_back(std::move(p));
        const int number = int(m_doc.pages.size());
        // Runs before the footer and the bands are added, so what the callback adds comes first in
        // the page's elements.
        if (onNewPage)
            onNewPage(m_doc.pages.back());
        addFooter(number);
        m_y = m_top = m_header;
    }
    void addFooter(int number)
    {
        if (!m_o.printFooter)
            return;
        const double top = m_sheet.bandHeight - kFooterHeight;
        PrintText left;
        left.text = (m_o.variant == Variant::Thumbnails ? m_o.pageWord : QString()) + QString::number(number);
        left.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        page().addText(bandRect(0, top, m_sheet.bandWidth / 2, kFooterHeight), left);
        PrintText right;
        right.text = m_o.footerText + QStringLiteral(": ") + m_o.date.toString(m_o.dateFormat);
        right.alignment = Qt::AlignRight | Qt::AlignVCenter;
        page().addText(bandRect(m_sheet.bandWidth / 2, top, m_sheet.bandWidth / 2, kFooterHeight), right);
    }

    PrintDocument &m_doc;
    Sheet m_sheet;
    const Options &m_o;
    double m_header;
    double m_y = 0;
    double m_top = 0;
};

PrintText label(const QString &text, int align = Qt::AlignLeft | Qt::AlignTop)
{
    PrintText t;
    t.text = text;
    t.alignment = align;
    return t;
}

// Size of the picture, or a 4:3 stand-in with a problem noted.
QSize sizeOrStandIn(const Item &item, PrintDocument &doc, bool *damaged)
{
    QSize s = pictureSize(item.path);
    *damaged = s.isEmpty();
    // isEmpty covers a zero side as well as an invalid size, so the sizes handed on from here have
    // no zero height for the ratio to divide by.
    if (*damaged) {
        doc.problems << QStringLiteral("Das Bild kann nicht gelesen werden: %1")
                            .arg(item.fileName.isEmpty() ? QFileInfo(item.path).fileName() : item.fileName);
        s = QSize(1600, 1200);
    }
    return s;
}

PrintPicture picture(const Item &item, const QRectF &mm, bool turned, bool damaged)
{
    PrintPicture p;
    p.path = item.path;
    p.imageMm = mm;
    p.turnClockwise = turned;
    p.damaged = damaged;
    return p;
}

// With texts on, a band holds 18 units for the name, the picture, a gap of 2 and 28 for the text,
// plus 2 to spare. A 4:3 landscape at S = 495 is 371 high, so its band is 421: two take 842 of the
// 1002.5 units, and a third starts a new page. The name's space stays reserved when names are off.
void layoutList(const std::vector<Item> &items, const Options &o, PrintDocument &doc)
{
    const Sheet sheet = o.variant == Variant::A5Whole ? a5Sheet() : a4Sheet();
    Flow flow(doc, sheet, o);
    for (const Item &item : items) {
        bool damaged = false;
        const QSize s = sizeOrStandIn(item, doc, &damaged);
        const Placed pl = o.variant == Variant::A4List ? ListSize(s, o.side) : WholePageSize(s, o.side);
        const double w = pl.size.width(), h = pl.size.height();
        const double bandHeight = h + (o.printTexts ? 50 : 20);
        const double top = flow.place(bandHeight);
        const double left = o.center ? (sheet.bandWidth - w) / 2 : 8;
        const double labelWidth = o.center ? w : sheet.bandWidth - left;
        const int align = o.center ? Qt::AlignHCenter | Qt::AlignTop : Qt::AlignLeft | Qt::AlignTop;
        if (o.printFileNames)
            flow.page().addText(bandRect(left, top, labelWidth, kLabelHeight), label(item.fileName, align));
        const QRectF box = bandRect(left, top + 18, w, h);
        flow.page().addPicture(box, picture(item, box, pl.turned, damaged));
        if (o.printTexts)
            flow.page().addText(bandRect(left, top + h + 20, labelWidth, 28), label(item.text, align));
    }
}

void layoutThumbnails(const std::vector<Item> &items, const Options &o, PrintDocument &doc)
{
    const Sheet sheet = a4Sheet();
    Flow flow(doc, sheet, o);
    static const double kLeft[4] = {8, 184, 360, 536};
    // A row of four is placed as one band, so it stays together on its page. Six rows of 153 take
    // 918 units and a seventh would need 1071, so a page holds 24 pictures.
    for (size_t i = 0; i < items.size(); i += 4) {
        const double top = flow.place(153);
        for (size_t k = 0; k < 4 && i + k < items.size(); ++k) {
            const Item &item = items[i + k];
            bool damaged = false;
            const QSize s = sizeOrStandIn(item, doc, &damaged);
            const Placed pl = ThumbnailSize(s);
            if (o.printFileNames)
                flow.page().addText(bandRect(kLeft[k], top + 8, 169, kLabelHeight),
                                    label(item.fileName));
            const QRectF box = bandRect(kLeft[k], top + 28, pl.size.width(), pl.size.height());
            flow.page().addPicture(box, picture(item, box, false, damaged));
        }
    }
}

// Cards do without Flow: the page is the card itself, with no margins, footer, name or text. The
// picture is centred and the rest stays empty: 340 x 453 on a 340 x 489 card leaves 18 units above
// and below.
void layoutCards(const std::vector<Item> &items, const Options &o, PrintDocument &doc)
{
    const QSizeF pageMm(mmOf(o.card.width()), mmOf(o.card.height()));
    for (const Item &item : items) {
        bool damaged = false;
        const QSize s = sizeOrStandIn(item, doc, &damaged);
        const Placed pl = CardSize(s, o.card);
        PrintPage page;
        page.sizeMm = pageMm;
        const QRectF box(mmOf((o.card.width() - pl.size.width()) / 2.0),
                         mmOf((o.card.height() - pl.size.height()) / 2.0), mmOf(pl.size.width()),
                         mmOf(pl.size.height()));
        page.addPicture(box, picture(item, box, pl.turned, damaged));
        doc.pages.push_back(std::move(page));
    }
}

void layoutAlbum(const std::vector<Item> &items, const Options &o, PrintDocument &doc)
{
    const Sheet sheet = a4Sheet();
    // A background that is not an existing file is treated as none, and then the 40 units of
    // header space fall away too.
    const bool background = !o.background.isEmpty() && QFileInfo(o.background).isFile();
    Flow flow(doc, sheet, o, background ? 40 : 0);
    if (background) {
        flow.onNewPage = [&](PrintPage &page) {
            PrintPicture bg;
            bg.path = o.background;
            // The band origin lies 48 units inside the page, so the picture starts 18 units from
            // the corner. It ends about as far from the opposite edges, which leaves a narrow rim
            // uncovered.
            bg.imageMm = bandRect(-30, -30, sheet.bandWidth + 60, 1085);
            page.addPicture(QRectF(QPointF(0, 0), sheet.mm), bg);
        };
    }
    // Two records take 962 units, and with the background's header of 40 they come to 1002, which
    // just fits the 1002.5 available. A larger record or header would leave room for one picture a
    // page.
    const double recordHeight = std::floor(297 / PrintUnits::kMmPerUnit / 2 - 80);   // 481
    bool first = true;
    for (const Item &item : items) {
        // The title is placed along with the first picture, so an empty list gives no title page.
        // Its 240 units plus two records would need 1202, so the first page holds the title and
        // one picture.
        if (first && !o.title.isEmpty()) {
            const double top = flow.place(240);
            PrintText t = o.titleFont;
            t.text = o.title;
            t.alignment = Qt::AlignCenter;
            flow.page().addText(bandRect(0, top, sheet.bandWidth, 240), t);
        }
        first = false;
        bool damaged = false;
        const QSize s = sizeOrStandIn(item, doc, &damaged);
        const Placed pl = AlbumSize(s);
        const double w = pl.size.width(), h = pl.size.height();
        const double top = flow.place(recordHeight);
        const double left = (sheet.bandWidth - w) / 2;
        const double picTop = top + (recordHeight - h) / 2;
        const QRectF box = bandRect(left, picTop, w, h);
        PrintPicture p = picture(item, box, false, damaged);
        p.frame3d = o.shadow;
        p.frameCorner = background ? QColor(128, 128, 128) : QColor(Qt::white);
        // Pictures are clipped to their box, so it grows by 2 units to the right and below to make
        // room for the shadow. The picture keeps its size, and the text moves down by the same 2.
        flow.page().addPicture(o.shadow ? box.adjusted(0, 0, mmOf(2), mmOf(2)) : box, p);
        if (o.printTexts) {
            PrintText t = o.textFont;
            t.text = item.text;
            t.alignment = Qt::AlignHCenter | Qt::AlignTop;
            flow.page().addText(bandRect(left, picTop + h + (o.shadow ? 2 : 0), w, 40), t);
        }
    }
}

} // namespace

// Scales from the 9x13 format, where 13 cm are 495 units: 12.5 cm gives 476, and 20 cm is cut to
// 19 and gives 723.
int CustomSide(double widthCm)
{
    return roundEven(std::min(widthCm, 19.0) * 495 / 13);
}

// `side` is the longer side and the other follows from the ratio: with 495, 1600 x 1200 becomes
// 495 x 371 and 1200 x 1600 becomes 371 x 495.
Placed ListSize(QSize s, int side)
{
    const double x = double(s.width()) / s.height();
    if (x >= 1)
        return {QSize(side, roundEven(side / x)), false};
    return {QSize(roundEven(x * side), side), false};
}

// With a side of 900, a 1600 x 1200 picture gives 675 x 900 and is turned. A square counts as
// landscape, so it is marked as turned too.
Placed WholePageSize(QSize s, int side)
{
    const double x = double(s.width()) / s.height();
    if (x >= 1)   // resized to S x S/x, then turned upright
        return {QSize(roundEven(side / x), side), true};
    return {QSize(roundEven(x * side), side), false};
}

// Fits the whole picture into the upright card without cropping. On 340 x 489 a turned 4:3
// landscape of full height would be 367 wide, more than 340, so the width rules and it becomes 340
// x 453; a 3:2 one gives 326 x 489.
Placed CardSize(QSize s, QSize card)
{
    const double x = double(s.width()) / s.height();
    const double W = card.width(), H = card.height();
    if (x >= 1) {
        if (H / x > W)   // resized to (x W) x W, then turned
            return {QSize(roundEven(W), roundEven(x * W)), true};
        return {QSize(roundEven(H / x), roundEven(H)), true};
    }
    if (x * H > W)
        return {QSize(roundEven(W), roundEven(W / x)), false};
    return {QSize(roundEven(x * H), roundEven(H)), false};
}

Placed ThumbnailSize(QSize s)
{
    return ListSize(s, 120);
}

// Landscape pictures share a width of 550 and upright ones a height of 435; 4:3 gives 550 x 412,
// as 412.5 rounds to the even number.
Placed AlbumSize(QSize s)
{
    const double x = double(s.width()) / s.height();
    if (x >= 1)
        return {QSize(550, roundEven(550 / x)), false};
    return {QSize(roundEven(x * 435), 435), false};
}

// "custom:CM" is a pattern for the user; OptionsForName refuses it as typed, since CM is not a
// number. A new name needs an entry here and a branch there.
QStringList LayoutNames()
{
    return {QStringLiteral("9x13"),      QStringLiteral("10x15"),      QStringLiteral("13x18"),
            QStringLiteral("custom:CM"), QStringLiteral("a4"),         QStringLiteral("a5"),
            QStringLiteral("thumbnails"), QStringLiteral("card-9x13"), QStringLiteral("card-10x15"),
            QStringLiteral("card-13x18"), QStringLiteral("album")};
}

// Starts from a copy of `base`, so its title, footer and flags survive. Case and outer spaces of
// the name do not matter.
std::optional<Options> OptionsForName(const QString &nameIn, const Options &base)
{
    Options o = base;
    const QString name = nameIn.trimmed().toLower();
    auto list = [&](int side) {
        o.variant = Variant::A4List;
        o.side = side;
        return o;
    };
    auto card = [&](int w, int h) {
        o.variant = Variant::Card;
        o.card = QSize(w, h);
        o.side = h;
        return o;
    };
    if (name == u"9x13")
        return list(495);
    if (name == u"10x15")
        return list(571);
    if (name == u"13x18")
        return list(686);
    if (name.startsWith(u"custom:")) {
        QString cm = name.mid(7);
        cm.replace(u',', u'.');
        bool ok = false;
        const double v = cm.toDouble(&ok);
        if (!ok || v <= 0)
            return std::nullopt;
        return list(CustomSide(v));
    }
    if (name == u"a4") {
        o.variant = Variant::A4Whole;
        o.side = 900;
        return o;
    }
    if (name == u"a5") {
        o.variant = Variant::A5Whole;
        o.side = 600;
        return o;
    }
    if (name == u"thumbnails") {
        o.variant = Variant::Thumbnails;
        o.side = 120;
        return o;
    }
    if (name == u"card-9x13")
        return card(340, 489);
    if (name == u"card-10x15")
        return card(378, 567);
    if (name == u"card-13x18")
        return card(492, 681);
    if (name == u"album") {
        o.variant = Variant::Album;
        return o;
    }
    return std::nullopt;
}

// An empty list gives a document without pages, since a page is first made when there is a picture
// to place.
PrintDocument Layout(const std::vector<Item> &items, const Options &o)
{
    PrintDocument doc;
    switch (o.variant) {
    case Variant::A4List:
    case Variant::A4Whole:
    case Variant::A5Whole:
        layoutList(items, o, doc);
        break;
    case Variant::Thumbnails:
        layoutThumbnails(items, o, doc);
        break;
    case Variant::Card:
        layoutCards(items, o, doc);
        break;
    case Variant::Album:
        layoutAlbum(items, o, doc);
        break;
    }
    return doc;
}

} // namespace PrintLayout
