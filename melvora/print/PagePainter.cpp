/*
 * Draws documents measured in millimetres onto paged devices. The add methods append elements to a
 * page; render sets the page layout, opens the painter and sends each page through paintPage,
 * which turns millimetres into dots and draws the elements in the order they were added, later
 * ones on top. Pictures pass through preparePicture; one that cannot be read is noted in problems
 * and drawn as a crossed box, and the page goes on. writePdf takes the same path with a
 * QPdfWriter.
 */
#include "PagePainter.h"

#include "util/JpegIO.h"

#include <QFile>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>

namespace PrintUnits {
// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int roundEven(double v)
{
    return static_cast<int>(std::nearbyint(v));
}
} // namespace PrintUnits

void PrintPage::addText(const QRectF &mm, const PrintText &t)
{
    PrintElement e;
    e.kind = PrintElement::Kind::Text;
    e.rectMm = mm;
    e.text = t;
    elements.push_back(std::move(e));
}

// Two rectangles play a part: boxMm is the visible window, and the picture's own imageMm is where
// the whole picture lies. An imageMm larger than the box crops the picture.
void PrintPage::addPicture(const QRectF &boxMm, const PrintPicture &p)
{
    PrintElement e;
    e.kind = PrintElement::Kind::Picture;
    e.rectMm = boxMm;
    e.picture = p;
    elements.push_back(std::move(e));
}

// A background has to be added before whatever stands on it, because paintPage keeps this order.
void PrintPage::addFill(const QRectF &mm, const QColor &c)
{
    PrintElement e;
    e.kind = PrintElement::Kind::Fill;
    e.rectMm = mm;
    e.fill = c;
    elements.push_back(std::move(e));
}

namespace {

QPageLayout layoutOf(const PrintPage &page)
{
    // A page wider than high is the portrait size turned, so viewers and
    // printers see a standard size in landscape.
    const bool landscape = page.sizeMm.width() > page.sizeMm.height();
    // A page of 297 x 210 is passed on as 210 x 297 with Landscape. A square page counts as
    // portrait.
    const QSizeF portrait = landscape ? page.sizeMm.transposed() : page.sizeMm;
    // ExactMatch keeps an unusual size as given instead of snapping to a standard one nearby.
    // Margins of 0 are asked for so that positions count from the paper's edge.
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

QRectF toDots(const QRectF &mm, double dpmm)
{
    return QRectF(mm.x() * dpmm, mm.y() * dpmm, mm.width() * dpmm, mm.height() * dpmm);
}

void drawDamaged(QPainter &p, const QRectF &r, double dpmm)
{
    p.save();
    p.fillRect(r, QColor(235, 235, 235));
    QPen pen(QColor(200, 0, 0));
    // Half a millimetre on paper whatever the resolution: about 12 dots at 600 dpi.
    pen.setWidthF(0.5 * dpmm);
    p.setPen(pen);
    p.drawRect(r);
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
    p.restore();
}

// A raised frame over the picture's edge with a grey drop shadow; sizes
// in report units turned into dots.
void drawFrame3d(QPainter &p, const QRectF &r, const QColor &corner, double dpmm)
{
    // One report unit in dots. The two bands of 5 units each cover the outer 10 units of the
    // picture, while the shadow lies 2 units outside r.
    const double u = PrintUnits::mmOf(1) * dpmm;
    const double band = 5 * u;
    p.save();
    p.setPen(Qt::NoPen);
    // Drop shadow, 2 units right and down.
    p.fillRect(QRectF(r.right(), r.top() + 2 * u, 2 * u, r.height()), QColor(128, 128, 128));
    p.fillRect(QRectF(r.left() + 2 * u, r.bottom(), r.width(), 2 * u), QColor(128, 128, 128));
    // The squares the shadow leaves open at two corners.
    p.fillRect(QRectF(r.left(), r.bottom(), 2 * u, 2 * u), corner);
    p.fillRect(QRectF(r.right(), r.top(), 2 * u, 2 * u), corner);
    // Outer band: lit from the top left; inner band the other way round,
    // which makes the picture look set into a raised mount.
    const QColor light(235, 235, 235), dark(110, 110, 110);
    // Draws one band as two L-shaped polygons that meet in mitred corners at the bottom left and
    // top right. For a 100 x 60 rectangle at 0,0 and w = 5, the upper one has its inner corners at
    // (95,5), (5,5) and (5,55).
    auto bevel = [&](const QRectF &o, double w, const QColor &tl, const QColor &br) {
        QPolygonF top{o.topLeft(), o.topRight(), o.topRight() + QPointF(-w, w), o.topLeft() + QPointF(w, w),
                      o.bottomLeft() + QPointF(w, -w), o.bottomLeft()};
        QPolygonF bottom{o.bottomRight(), o.bottomLeft(), o.bottomLeft() + QPointF(w, -w),
                         o.bottomRight() + QPointF(-w, -w), o.topRight() + QPointF(-w, w), o.topRight()};
        p.setBrush(tl);
        p.drawPolygon(top);
        p.setBrush(br);
        p.drawPolygon(bottom);
    };
    bevel(r, band, light, dark);
    bevel(r.adjusted(band, band, -band, -band), band, dark, light);
    QPen silver(QColor(192, 192, 192));
    silver.setWidthF(u);
    p.setPen(silver);
    p.setBrush(Qt::NoBrush);
    // Moved in by half the pen width, so the line of one unit lies wholly inside r.
    p.drawRect(r.adjusted(u / 2, u / 2, -u / 2, -u / 2));
    p.restore();
}

} // namespace

// `pixels` is the size after turning. For 1200 x 800 with turnClockwise the picture is loaded at
// 800 x 1200 and then rotated to 1200 x 800.
QImage PagePainter::preparePicture(const PrintPicture &pic, QSize pixels)
{
    if (pixels.isEmpty())
        return {};
    const QSize stored = pic.turnClockwise ? pixels.transposed() : pixels;
    QImage img = JpegIO::loadPicture(pic.path, [stored](QSize) { return stored; });
    if (img.isNull())
        return {};
    img = img.convertToFormat(QImage::Format_RGB32);
    // The loader may answer with another size than asked for. The aspect ratio is ignored here, so
    // imageMm must already have the picture's proportions.
    if (img.size() != stored)
        img = img.scaled(stored, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (pic.turnClockwise)
        img = img.transformed(QTransform().rotate(90));
    return img;
}

void PagePainter::paintPage(const PrintPage &page, QPainter &painter, double dpmm)
{
    for (const PrintElement &e : page.elements) {
        const QRectF box = toDots(e.rectMm, dpmm);
        switch (e.kind) {
        case PrintElement::Kind::Fill:
            painter.fillRect(box, e.fill);
            break;
        case PrintElement::Kind::Text: {
            const PrintText &t = e.text;
            // An empty text draws nothing, not even its background.
            if (t.text.isEmpty())
                break;
            QFont font(t.fontFamily);
            // Points are converted with the device's own resolution but boxes with dpmm, so the
            // two must agree or the text will not fit its box.
            font.setPointSizeF(t.pointSize);
            font.setBold(t.bold);
            font.setItalic(t.italic);
            painter.save();
            painter.setFont(font);
            if (t.background.isValid()) {
                // Measured with the font already set. The background covers just the space of the
                // text, not the whole box.
                const QRectF used = painter.boundingRect(box, t.alignment, t.text);
                painter.fillRect(t.clip ? used.intersected(box) : used, t.background);
            }
            painter.setPen(t.colour);
            if (t.clip)
                painter.setClipRect(box);
            painter.drawText(box, t.alignment | (t.clip ? 0 : Qt::TextDontClip), t.text);
            painter.restore();
            break;
        }
        case PrintElement::Kind::Picture: {
            const PrintPicture &pic = e.picture;
            const QRectF target = toDots(pic.imageMm, dpmm);
            // Already known as damaged, so the file is not read and gets no entry in problems.
            if (pic.damaged) {
                drawDamaged(painter, box, dpmm);
                break;
            }
            // The size follows pictureDpi, not the device: 101.6 mm are 4 inches, or 1200 pixels
            // at 300 dpi, and drawImage stretches them to the target. At least 1 pixel is needed,
            // as preparePicture answers an empty size with a null image.
            const QSize pixels(std::max(1, PrintUnits::roundEven(pic.imageMm.width() / 25.4 * pictureDpi)),
                               std::max(1, PrintUnits::roundEven(pic.imageMm.height() / 25.4 * pictureDpi)));
            const QImage img = preparePicture(pic, pixels);
            if (img.isNull()) {
                problems << pic.path;
                drawDamaged(painter, box, dpmm);
                break;
            }
            painter.save();
            painter.setClipRect(box);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(target, img);
            painter.restore();
            // Drawn after restore has lifted the clip, because the shadow reaches beyond the
            // picture.
            if (pic.frame3d)
                drawFrame3d(painter, target, pic.frameCorner, dpmm);
            break;
        }
        }
    }
}

bool PagePainter::render(const PrintDocument &doc, QPagedPaintDevice &device, QString *error)
{
    // The list belongs to the latest render; paintPage called directly only adds to it.
    problems.clear();
    if (doc.pages.empty()) {
        if (error)
            *error = QStringLiteral("nothing to print");
        return false;
    }
    // Must come before begin, which opens the first page with the layout then set.
    device.setPageLayout(layoutOf(doc.pages.front()));
    QPainter painter;
    if (!painter.begin(&device)) {
        if (error)
            *error = QStringLiteral("the output cannot be written");
        return false;
    }
    const int total = int(doc.pages.size());
    for (int i = 0; i < total; ++i) {
        if (i > 0) {
            // A printer takes no new layout while it prints; the pages of
            // one document share their size, so only a change is set.
            const QPageLayout next = layoutOf(doc.pages[i]);
            if (!device.pageLayout().isEquivalentTo(next))
                device.setPageLayout(next);
            // Only from the second page on, since begin has opened the first. The layout is set
            // before this call because it applies to the page that follows.
            device.newPage();
        }
        const double dpmm = painter.device()->logicalDpiX() / 25.4;
        paintPage(doc.pages[i], painter, dpmm);
        if (progress)
            progress(i + 1, total);
    }
    // Pictures that failed do not make this false; they show up only in problems.
    return painter.end();
}

bool PagePainter::writePdf(const PrintDocument &doc, const QString &file, QString *error,
                           std::function<void(int, int)> progress)
{
    QPdfWriter writer(file);
    // Sets the grid for text and lines. Pictures keep the painter's 300 dpi.
    writer.setResolution(600);
    writer.setCreator(QStringLiteral("Melvora"));
    PagePainter painter;
    painter.progress = std::move(progress);
    const bool ok = painter.render(doc, writer, error);
    // Removes a half-written file. This also happens for a document without pages, so nothing
    // remains under that name.
    if (!ok)
        QFile::remove(file);
    return ok;
}
