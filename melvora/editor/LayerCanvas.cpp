/*
 * Lays pictures over one another by turning grey masks into alpha, and keeps an ordered stack of
 * such layers on a base picture. A picture and its mask go onto a square canvas (Layered), become
 * a Layer in the Document and are blended bottom to top by DrawLayer, for the display as well as
 * for the merge. Changes act on the selected layer, whose angle is applied to the bitmap
 * remembered at selection, not to the last result. While an angle is only previewed, that layer's
 * bitmap is out of date, so settle() or setRotation() has to run before anything reads or replaces
 * it.
 */
#include "LayerCanvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace LayerCanvas {

// A 300 x 400 picture gives 500. The diagonal is the widest extent the picture can reach when
// turned about its centre.
int Side(QSize picture)
{
    const double w = picture.width(), h = picture.height();
    return int(std::nearbyint(std::sqrt(w * w + h * h)));
}

// For 300 x 400 on a side of 500 the corner is (100, 50). When the spare width or height is odd,
// the integer division puts the extra pixel at the right or bottom.
QRect PictureRect(QSize picture)
{
    const int d = Side(picture);
    return QRect((d - picture.width()) / 2, (d - picture.height()) / 2, picture.width(), picture.height());
}

QImage WithAlphaFromMask(const QImage &picture, const QImage &mask)
{
    if (picture.isNull() || picture.size() != mask.size())
        return {};
    // The alpha is stored unpremultiplied, which is why the colour bits can stay as they are even
    // where the alpha becomes 0.
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    const QImage m = mask.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(out.scanLine(y));
        const auto *mrow = reinterpret_cast<const QRgb *>(m.constScanLine(y));
        // The weights add up to 256, so white gives 255 * 256 >> 8 = 255 and a grey of 100 gives
        // exactly 100.
        for (int x = 0; x < out.width(); ++x)
            row[x] = (row[x] & 0x00FFFFFFu) | (QRgb(AlphaFromMask(mrow[x])) << 24);
    }
    return out;
}

QImage MaskCanvas(QSize picture, const QImage &mask)
{
    const int d = Side(picture);
    QImage canvas(d, d, QImage::Format_RGB32);
    if (canvas.isNull())
        return {};
    // Black outside the picture's rectangle becomes alpha 0, which keeps the canvas border
    // invisible in the layer.
    canvas.fill(Qt::black);
    QPainter p(&canvas);
    if (mask.isNull()) {
        p.fillRect(PictureRect(picture), Qt::white);
    } else {
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(QRectF(PictureRect(picture)), mask);
    }
    return canvas;
}

QImage Layered(const QImage &picture, const QImage &mask)
{
    if (picture.isNull())
        return {};
    const int d = Side(picture.size());
    QImage canvas(d, d, QImage::Format_ARGB32);
    if (canvas.isNull())
        return {};
    canvas.fill(Qt::transparent);
    {
        QPainter p(&canvas);
        // Going through RGB32 in Source mode drops any alpha the picture had; only the mask
        // decides the opacity. The inner block ends the painter before the canvas is read.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(PictureRect(picture.size()).topLeft(), picture.convertToFormat(QImage::Format_RGB32));
    }
    return WithAlphaFromMask(canvas, MaskCanvas(picture.size(), mask));
}

void DrawLayer(QPainter &painter, const QImage &bitmap, const QRectF &target, int masterAlpha, bool smooth)
{
    if (bitmap.isNull() || masterAlpha <= 0 || target.isEmpty())
        return;
    painter.save();
    painter.setOpacity(std::clamp(masterAlpha, 0, 255) / 255.0);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    painter.drawImage(target, bitmap);
    painter.restore();
}

void DrawLayer(QPainter &painter, const Layer &layer, bool smooth)
{
    if (!layer.rotationPending) {
        DrawLayer(painter, layer.bitmap, layer.location, layer.masterAlpha, smooth);
        return;
    }
    // While the rotation is pending, the bitmap still shows an earlier angle, so drawing starts
    // from rotationSource.
    const QImage &src = layer.rotationSource;
    const QRectF &target = layer.location;
    if (src.isNull() || layer.masterAlpha <= 0 || target.isEmpty())
        return;
    // Turned about the bitmap's centre, then stretched to the rectangle, as
    // the rotated bitmap would be.
    painter.save();
    painter.setOpacity(std::clamp(layer.masterAlpha, 0, 255) / 255.0);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    // A settled rotation keeps the source's size and loses whatever turns beyond it. The clip cuts
    // the preview in the same way.
    painter.setClipRect(target, Qt::IntersectClip);
    // Painter transforms reach the points in reverse order: the image is centred on the origin,
    // rotated in its own pixels, then scaled and moved. Scaling last makes a non-square target
    // distort the turned picture just as it would a finished bitmap.
    painter.translate(target.center());
    painter.scale(target.width() / src.width(), target.height() / src.height());
    painter.rotate(layer.rotation);
    painter.drawImage(QPointF(-src.width() / 2.0, -src.height() / 2.0), src);
    painter.restore();
}

QImage ComposeOnBackground(const QImage &picture, const QImage &mask, const QImage &background)
{
    if (picture.isNull() || background.isNull())
        return {};
    // The same as laying the picture's canvas over the background with the
    // picture's rectangle on the background's middle, without building the
    // canvas: only the picture's rectangle of the mask canvas is not black.
    const QImage pic = picture.convertToFormat(QImage::Format_RGB32);
    QImage m;
    if (!mask.isNull()) {
        m = mask.size() == pic.size() ? mask : mask.scaled(pic.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m = m.convertToFormat(QImage::Format_RGB32);
        if (m.isNull())
            return {};
    }
    QImage out = background.convertToFormat(QImage::Format_RGB32);
    if (out.isNull())
        return {};
    // If the background is already RGB32, the conversion shares its pixels; this gives the result
    // its own before writing.
    out.detach();
    // Centres the picture and limits the loops to the overlap. A picture 100 wide on a background
    // 60 wide gives left = -20, so x runs from 20 to 79 and lands on output columns 0 to 59.
    const int left = (out.width() - pic.width()) / 2, top = (out.height() - pic.height()) / 2;
    const int x0 = std::max(0, -left), x1 = std::min(pic.width(), out.width() - left);
    const int y0 = std::max(0, -top), y1 = std::min(pic.height(), out.height() - top);
    // Rounded blend: p = 200, b = 100, a = 128 gives (25600 + 12700 + 127) / 255 = 150. With a =
    // 255 the result is exactly p, with a = 0 exactly b.
    auto mix = [](uint p, uint b, uint a) { return (p * a + b * (255 - a) + 127) / 255; };
    for (int y = y0; y < y1; ++y) {
        const auto *prow = reinterpret_cast<const QRgb *>(pic.constScanLine(y));
        const auto *mrow = m.isNull() ? nullptr : reinterpret_cast<const QRgb *>(m.constScanLine(y));
        // The row pointer is shifted by left, possibly before the row's start; x0 makes sure that
        // the first pixel touched lies inside it.
        auto *orow = reinterpret_cast<QRgb *>(out.scanLine(y + top)) + left;
        for (int x = x0; x < x1; ++x) {
            const uint a = mrow ? uint(AlphaFromMask(mrow[x])) : 255u;
            const QRgb p = prow[x], b = orow[x];
            orow[x] = qRgb(int(mix(uint(qRed(p)), uint(qRed(b)), a)), int(mix(uint(qGreen(p)), uint(qGreen(b)), a)),
                           int(mix(uint(qBlue(p)), uint(qBlue(b)), a)));
        }
    }
    return out;
}

// One or two characters give 500, three give 1000, seven give 428. An empty text counts as one
// character.
int TextFontSize(const QString &text)
{
    const int n = std::max<int>(1, int(text.size()));
    const int size = 3000 / n;
    return size >= 1500 ? 500 : size;
}

TextLayer RenderText(const QString &text, const QString &fontName, QColor textColour, QColor shadowColour,
                     int shadow)
{
    shadow = std::max(0, shadow);
    QImage probe(1, 1, QImage::Format_RGB32);
    QFont font(fontName);
    font.setPointSize(TextFontSize(text));
    // Measured against an image, so that the metrics use the same kind of device as the drawing
    // below.
    const QFontMetrics metrics(font, &probe);
    const int w = std::max(1, metrics.horizontalAdvance(text)) + shadow;
    const int h = std::max(1, metrics.height()) + shadow;
    TextLayer out;
    out.bitmap = QImage(w, h, QImage::Format_RGB32);
    out.mask = QImage(w, h, QImage::Format_RGB32);
    if (out.bitmap.isNull() || out.mask.isNull())
        return {};
    out.bitmap.fill(Qt::white);
    out.mask.fill(Qt::black);
    // Bitmap and mask are drawn by the same code so that their glyphs coincide. The shadow comes
    // first and the text covers it; drawText expects the baseline, hence the ascent added to y.
    auto draw = [&](QImage &img, QColor shadowPen, QColor textPen) {
        QPainter p(&img);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.setFont(font);
        p.setPen(shadowPen);
        p.drawText(QPoint(shadow, shadow + metrics.ascent()), text);
        p.setPen(textPen);
        p.drawText(QPoint(0, metrics.ascent()), text);
    };
    draw(out.bitmap, shadowColour, textColour);
    // A grey of 254 gives alpha 254 through AlphaFromMask; the antialiased edges on black give the
    // smaller values in between.
    const QColor nearWhite(254, 254, 254);
    draw(out.mask, nearWhite, nearWhite);
    return out;
}

// ---- the document -----------------------------------------------------------------------

void Document::setBase(const QImage &base)
{
    m_base = base.isNull() ? QImage() : base.convertToFormat(QImage::Format_RGB32);
    m_layers.clear();
    m_selected = -1;
    modified = false;
}

int Document::addBitmap(const QImage &bitmap)
{
    if (bitmap.isNull() || m_base.isNull())
        return -1;
    Layer layer;
    layer.bitmap = bitmap.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (layer.bitmap.isNull())
        return -1;
    // A 1000 x 600 base gives m = 300, a rectangle from (10, 10) to (300, 300). The minimum of 11
    // keeps it at least one pixel wide and high on tiny bases.
    const double m = std::max(11.0, std::min(m_base.width(), m_base.height()) / 2.0);
    layer.location = QRectF(QPointF(10, 10), QPointF(m, m));
    m_layers.push_back(std::move(layer));
    select(count() - 1);
    modified = true;
    return count() - 1;
}

int Document::addPicture(const QImage &picture, const QImage &mask)
{
    return addBitmap(Layered(picture, mask));
}

void Document::select(int index)
{
    // Must come before m_selected changes, because settle() works on the layer selected until now.
    settle();
    if (index < 0 || index >= count()) {
        m_selected = -1;
        return;
    }
    m_selected = index;
    Layer &l = m_layers[size_t(index)];
    // Angles count from the look at selection: a layer left at 30 degrees, selected again and set
    // to 10, ends up turned by 40 in all.
    l.rotationSource = l.bitmap;
    l.rotation = 0;
}

int Document::layerAt(QPointF point) const
{
    // Later layers are drawn on top, so the search runs backwards. Only the rectangle counts;
    // transparent parts of a layer are hit too.
    for (int i = count() - 1; i >= 0; --i)
        if (m_layers[size_t(i)].location.contains(point))
            return i;
    return -1;
}

// The pointer leads into the vector and is valid only until a layer is added or removed.
Layer *Document::current()
{
    return m_selected >= 0 && m_selected < count() ? &m_layers[size_t(m_selected)] : nullptr;
}

void Document::setLocation(const QRectF &location)
{
    if (Layer *l = current())
        l->location = location.normalized();
}

void Document::setMasterAlpha(int alpha)
{
    if (Layer *l = current())
        l->masterAlpha = std::clamp(alpha, 0, 255);
}

// Renders from rotationSource each time, so repeated changes of the angle do not add up resampling
// blur. The result keeps the source's size: a picture on its square canvas fits at any angle,
// while content outside the inscribed circle can be cut off.
void Document::setRotation(int degrees)
{
    Layer *l = current();
    if (!l || l->rotationSource.isNull())
        return;
    l->rotation = degrees;
    l->rotationPending = false;
    // Full turns, negative ones included, take the source back without resampling.
    if (degrees % 360 == 0) {
        l->bitmap = l->rotationSource;
        return;
    }
    const QImage &src = l->rotationSource;
    QImage out(src.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.translate(src.width() / 2.0, src.height() / 2.0);
    p.rotate(degrees);
    p.translate(-src.width() / 2.0, -src.height() / 2.0);
    p.drawImage(0, 0, src);
    p.end();
    l->bitmap = out;
}

void Document::previewRotation(int degrees)
{
    Layer *l = current();
    if (!l || l->rotationSource.isNull())
        return;
    l->rotation = degrees;
    l->rotationPending = true;
}

void Document::replaceBitmap(const QImage &bitmap)
{
    Layer *l = current();
    if (!l || bitmap.isNull())
        return;
    l->bitmap = bitmap;
    // Later rotations start from the turned or mirrored bitmap.
    l->rotationSource = bitmap;
    // The new bitmap already contains the old angle; a flag left pending would make the next
    // settle() overwrite it with a render from the source.
    l->rotation = 0;
    l->rotationPending = false;
}

void Document::turnRight()
{
    Layer *l = current();
    if (!l)
        return;
    // A previewed angle has to be in the bitmap before the quarter turn, or it would be lost.
    if (l->rotationPending)
        setRotation(l->rotation);
    replaceBitmap(l->bitmap.transformed(QTransform().rotate(90)));
    // Swaps width and height about the same centre: (50, 50) sized 200 x 100 becomes (100, 0)
    // sized 100 x 200.
    const QPointF c = l->location.center();
    const QSizeF s = l->location.size().transposed();
    l->location = QRectF(c.x() - s.width() / 2, c.y() - s.height() / 2, s.width(), s.height());
}

void Document::turnHalf()
{
    settle();
    if (Layer *l = current())
        replaceBitmap(l->bitmap.mirrored(true, true));
}

void Document::mirrorLeftRight()
{
    settle();
    if (Layer *l = current())
        replaceBitmap(l->bitmap.mirrored(true, false));
}

void Document::mirrorTopBottom()
{
    settle();
    if (Layer *l = current())
        replaceBitmap(l->bitmap.mirrored(false, true));
}

bool Document::canMoveUp() const
{
    return m_selected >= 0 && m_selected < count() - 1;
}

bool Document::canMoveDown() const
{
    return m_selected > 0 && m_selected < count();
}

bool Document::moveUp()
{
    if (!canMoveUp())
        return false;
    // Vector order is drawing order, so swapping neighbours restacks them. The selection moves
    // along and stays on the same layer.
    std::swap(m_layers[size_t(m_selected)], m_layers[size_t(m_selected + 1)]);
    ++m_selected;
    return true;
}

bool Document::moveDown()
{
    if (!canMoveDown())
        return false;
    std::swap(m_layers[size_t(m_selected)], m_layers[size_t(m_selected - 1)]);
    --m_selected;
    return true;
}

bool Document::removeSelected()
{
    if (!current())
        return false;
    m_layers.erase(m_layers.begin() + m_selected);
    m_selected = -1;
    return true;
}

void Document::paint(QPainter &painter, bool smooth) const
{
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    painter.drawImage(QPointF(0, 0), m_base);
    painter.restore();
    for (const Layer &l : m_layers)
        DrawLayer(painter, l, smooth);
}

QImage Document::merged() const
{
    if (m_base.isNull())
        return {};
    // A deep copy, so the base stays unchanged while the layers are drawn over it.
    QImage out = m_base.copy();
    QPainter p(&out);
    for (const Layer &l : m_layers)
        DrawLayer(p, l, false);
    p.end();
    return out;
}

void Document::settle()
{
    if (Layer *l = current(); l && l->rotationPending)
        setRotation(l->rotation);
}

void Document::merge()
{
    for (int i = 0; i < count(); ++i)
        if (m_layers[size_t(i)].rotationPending) {
            // setRotation() acts on the selection, so the index is switched for the moment. Going
            // through select() could instead reset the angle and the source before they are used.
            const int keep = m_selected;
            m_selected = i;
            setRotation(m_layers[size_t(i)].rotation);
            m_selected = keep;
        }
    const QImage result = merged();
    // Without a base there is no result, and the layers stay.
    if (result.isNull())
        return;
    m_base = result;
    m_layers.clear();
    m_selected = -1;
}

} // namespace LayerCanvas
