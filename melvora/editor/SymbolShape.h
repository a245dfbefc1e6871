#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPolygon>
#include <QRect>

// The shapes of the symbol chooser and how a chosen symbol becomes a
// picture with its mask. Every shape lives in a 500 x 500 square.
enum class SymbolKind { Rectangle, Ellipse, Polygon, Star, Line, Triangle };

struct SymbolSpec {
    static constexpr int Side = 500;

    SymbolKind shape = SymbolKind::Rectangle;
    QColor lineColour = QColor(0, 0, 0);
    QColor fillColour = QColor(255, 0, 0);
    bool fill = true;
    int lineWidth = 5;     // 1 .. 250
    int aspectBar = 0;     // 0 .. 120; aspect = 1 + aspectBar / 15 (rectangle, ellipse)
    // Per shape: the rectangle's corner size (0 .. 500), the polygon's
    // corners or the star's spikes (3 .. 100). The chooser sets the shape's
    // start value when a shape is picked (see StartCorner).
    int corner = 0;
    int spikeLength = 120; // 1 .. 200, star only

    double aspect() const { return 1.0 + aspectBar / 15.0; }
    // The value the corner bar starts with for a shape.
    static int StartCorner(SymbolKind kind);
    // Range of the corner bar for a shape (min > max: no bar).
    static int CornerMin(SymbolKind kind);
    static int CornerMax(SymbolKind kind);
};

// Nearest integer, halves to the even neighbour.
int SymbolRound(double v);

// The box of the rectangle and the ellipse (from (c - f, h) to (c + f, S - h)
// as corner points; normalised, so a box that turned over is still drawn).
QRect SymbolBox(const SymbolSpec &design);
// The outline as a closed polygon: corner points of the polygon, triangle
// and star (first point repeated at the end), the two ends of the line, and
// the flattened outline of the (rounded) rectangle and the ellipse.
QPolygon SymbolOutline(const SymbolSpec &design);
// The outline as it is stroked (rounded rectangle and ellipse as curves).
QPainterPath SymbolPath(const SymbolSpec &design);

struct SymbolPictures {
    QImage picture;   // white, outline in the line colour, inside in the fill colour
    QImage mask;      // black, outline near-white (254, 254, 254), inside white
};

// The 500 x 500 symbol picture and its mask. The inside is what a flood
// fill from the centre (250, 250) reaches without crossing the outline; it
// is filled only with filling on, and never for the line.
SymbolPictures RenderSymbol(const SymbolSpec &design);
// Only the picture (the chooser's preview).
QImage RenderSymbolPicture(const SymbolSpec &design);
