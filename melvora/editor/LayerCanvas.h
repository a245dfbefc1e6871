#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

#include <vector>

class QPainter;

// Layers laid over a picture: the square canvas every layer picture is put
// on (so that any rotation stays inside the layer), transparency taken from
// a grey mask, and the document of the picture-in-picture tool with its
// ordered layers and the merge. The masks tool composes with the same
// pieces.
namespace LayerCanvas {

// The side of the square canvas: the picture's diagonal, rounded to the
// nearest integer (halves to even).
int Side(QSize picture);
// Where the picture lies on its canvas: ((D - w) / 2, (D - h) / 2).
QRect PictureRect(QSize picture);

// Opacity from a mask pixel: (61 R + 174 G + 21 B) >> 8; black is
// transparent, white opaque.
inline int AlphaFromMask(QRgb mask)
{
    return (61 * qRed(mask) + 174 * qGreen(mask) + 21 * qBlue(mask)) >> 8;
}
// The picture (any format) with its alpha channel taken from the mask of
// the same size, colours untouched (Format_ARGB32). Null when the sizes
// differ.
QImage WithAlphaFromMask(const QImage &picture, const QImage &mask);

// The mask canvas for a picture of this size: black, with the mask
// stretched over the picture's rectangle, or white there when mask is null.
QImage MaskCanvas(QSize picture, const QImage &mask = {});
// The picture placed in the middle of its canvas, alpha from MaskCanvas
// (Format_ARGB32). Null for a null picture.
QImage Layered(const QImage &picture, const QImage &mask = {});

// Draws a layer bitmap into target on painter with per-pixel alpha times
// masterAlpha, nearest-neighbour scaled (smooth for a display copy).
void DrawLayer(QPainter &painter, const QImage &bitmap, const QRectF &target, int masterAlpha,
               bool smooth = false);

struct Layer;
// The same for a layer of the document (its rotation may still be pending).
void DrawLayer(QPainter &painter, const Layer &layer, bool smooth = false);

// The picture faded into a plain background through the mask (stretched
// over the picture): where the mask is white the picture stays, black shows
// the background, grey mixes them. Answers the background's size.
QImage ComposeOnBackground(const QImage &picture, const QImage &mask, const QImage &background);

// A text layer: font size 3000 div the number of characters, 500 when that
// comes to 1500 or more (a single character).
int TextFontSize(const QString &text);
struct TextLayer {
    QImage bitmap;   // white, shadow at (s, s), text at (0, 0)
    QImage mask;     // black, both texts near-white
};
TextLayer RenderText(const QString &text, const QString &fontName, QColor textColour, QColor shadowColour,
                     int shadow);

struct Layer {
    QImage bitmap;            // premultiplied ARGB, what is drawn
    QImage rotationSource;    // the bitmap as it was when selected
    int rotation = 0;         // degrees applied to rotationSource
    bool rotationPending = false;   // bitmap not yet rotated: drawn from rotationSource
    int masterAlpha = 255;
    QRectF location;          // in base-picture pixels
};

class Document
{
public:
    void setBase(const QImage &base);
    const QImage &base() const { return m_base; }
    bool isEmpty() const { return m_base.isNull(); }

    int count() const { return int(m_layers.size()); }
    const Layer &layer(int i) const { return m_layers[size_t(i)]; }
    const std::vector<Layer> &layers() const { return m_layers; }

    // A finished layer bitmap (already on its square canvas) on top of all
    // others, placed at (10, 10) - (m, m) with m half the smaller side of
    // the base, and selected. -1 for a null bitmap or an empty base.
    int addBitmap(const QImage &bitmap);
    // A picture with its mask (null: opaque) on its canvas, added as above.
    int addPicture(const QImage &picture, const QImage &mask = {});

    int selected() const { return m_selected; }
    // -1 clears the selection.
    void select(int index);
    // The topmost layer under a point of the base picture, -1 for none.
    int layerAt(QPointF point) const;

    // The selected layer's changes; nothing without a selection.
    void setLocation(const QRectF &location);
    void setMasterAlpha(int alpha);
    void setRotation(int degrees);
    // The angle while the rotation bar is being dragged: the layer is drawn
    // turned from rotationSource and its bitmap follows with setRotation.
    void previewRotation(int degrees);
    void turnRight();
    void turnHalf();
    void mirrorLeftRight();
    void mirrorTopBottom();
    bool canMoveUp() const;
    bool canMoveDown() const;
    bool moveUp();
    bool moveDown();
    bool removeSelected();

    // The base with every layer blended over it in order.
    QImage merged() const;
    // merged() becomes the base; the layers are gone.
    void merge();
    // A pending rotation of the selected layer becomes its bitmap.
    void settle();
    // Draws the base and the layers into a painter whose coordinates are
    // base-picture pixels (the caller scales); smooth for the exact view.
    void paint(QPainter &painter, bool smooth) const;

    bool modified = false;

private:
    Layer *current();
    void replaceBitmap(const QImage &bitmap);

    QImage m_base;
    std::vector<Layer> m_layers;
    int m_selected = -1;
};

} // namespace LayerCanvas
