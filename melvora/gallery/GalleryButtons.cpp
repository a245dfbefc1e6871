/*
 * Paints the navigation buttons in code and saves a chosen set as GIF files. One index stands for
 * a button throughout: it picks the size, the symbol and the file name, while the set number picks
 * the colours and the shape of the face. picture() paints a single button from that pair, and both
 * previewStrip() and write() take their images from it, so preview and files start from the same
 * drawing. Nothing is cached; each call paints afresh.
 */
#include "GalleryButtons.h"

#include "editor/PictureFiles.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace GalleryButtons {

namespace {

// The values double as the public picture index and follow the order of fileNames(). Next has to
// stay last, because picture() and previewStrip() use it as their upper bound.
enum Symbol { Slideshow, Gallery, Previous, Home, Next };

// kLooks needs one row of this per set: a missing row would still compile and leave that set with
// invalid colours.
struct Look {
    QColor top, bottom, border, symbol;
    bool round;     // rounded face or square tile
};

// Blue glass, grey steel, warm orange.
const Look kLooks[kSetCount] = {
    {QColor(0x5d, 0x9c, 0xec), QColor(0x1f, 0x4e, 0x99), QColor(0x17, 0x3a, 0x73), Qt::white, true},
    {QColor(0xf4, 0xf4, 0xf4), QColor(0xb4, 0xb8, 0xbe), QColor(0x70, 0x74, 0x7a), QColor(0x33, 0x36, 0x3b), false},
    {QColor(0xff, 0xb3, 0x47), QColor(0xe0, 0x6a, 0x10), QColor(0xa8, 0x4a, 0x05), Qt::white, true},
};

QSize sizeOf(Symbol s)
{
    return (s == Slideshow || s == Gallery) ? QSize(48, 32) : QSize(32, 32);
}

void drawSymbol(QPainter &p, Symbol s, const QRectF &r, const QColor &colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    const QPointF c = r.center();
    switch (s) {
    case Slideshow: {
        // A film frame with a play triangle.
        const QRectF frame(c.x() - 14, c.y() - 9, 28, 18);
        // The frame is an outline, so pen and brush swap roles here and swap back before the
        // triangle, which is filled.
        p.setPen(QPen(colour, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(frame, 2, 2);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawPolygon(QPolygonF{{c.x() - 4, c.y() - 6}, {c.x() + 6, c.y()}, {c.x() - 4, c.y() + 6}});
        break;
    }
    case Gallery:
        // Three by two thumbnails.
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 3; ++col)
                p.drawRect(QRectF(c.x() - 14 + col * 10, c.y() - 9 + row * 10, 8, 8));
        break;
    case Previous:
        p.drawPolygon(QPolygonF{{c.x() + 6, c.y() - 8}, {c.x() - 6, c.y()}, {c.x() + 6, c.y() + 8}});
        break;
    case Next:
        p.drawPolygon(QPolygonF{{c.x() - 6, c.y() - 8}, {c.x() + 6, c.y()}, {c.x() - 6, c.y() + 8}});
        break;
    case Home:
        p.drawPolygon(QPolygonF{{c.x(), c.y() - 10}, {c.x() + 10, c.y() - 1}, {c.x() - 10, c.y() - 1}});
        p.drawRect(QRectF(c.x() - 7, c.y() - 1, 14, 10));
        break;
    }
}

} // namespace

QStringList fileNames()
{
    return {QStringLiteral("slideshow.gif"), QStringLiteral("gallery.gif"), QStringLiteral("previous.gif"),
            QStringLiteral("home.gif"), QStringLiteral("next.gif")};
}

QImage picture(int set, int index)
{
    if (set < 0 || set >= kSetCount || index < 0 || index > Next)
        return {};
    const Symbol symbol = Symbol(index);
    const Look &look = kLooks[set];
    QImage image(sizeOf(symbol), QImage::Format_RGB32);
    // GIF has no partial transparency: the face fills the whole picture.
    image.fill(look.bottom);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Half a pixel inward, so that the one-pixel border centred on this edge covers exactly the
    // outermost pixels: a width of 48 gives 0.5 to 47.5.
    const QRectF face = QRectF(image.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient gradient(face.topLeft(), face.bottomLeft());
    gradient.setColorAt(0, look.top);
    gradient.setColorAt(1, look.bottom);
    p.setPen(QPen(look.border, 1));
    p.setBrush(gradient);
    if (look.round)
        p.drawRoundedRect(face, 6, 6);
    else
        p.drawRect(face);
    drawSymbol(p, symbol, face, look.symbol);
    return image;
}

QImage previewStrip(int set)
{
    if (set < 0 || set >= kSetCount)
        return {};
    constexpr int gap = 4;
    // Starts one gap short because the loop adds a gap after the last button too: -4 + 2 * 52 + 3
    // * 36 = 208 pixels.
    int width = -gap;
    for (int i = 0; i <= Next; ++i)
        width += picture(set, i).width() + gap;
    QImage strip(width, 32, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    int x = 0;
    for (int i = 0; i <= Next; ++i) {
        const QImage img = picture(set, i);
        p.drawImage(x, 0, img);
        x += img.width() + gap;
    }
    return strip;
}

bool write(int set, const QString &folder, QString *error)
{
    if (set < 0 || set >= kSetCount)
        return true;
    const QStringList names = fileNames();
    // Stops at the first file that fails; those written before it stay in the folder.
    for (int i = 0; i < names.size(); ++i)
        if (!PictureFiles::saveGif8(picture(set, i), folder + names[i], error))
            return false;
    return true;
}

} // namespace GalleryButtons
