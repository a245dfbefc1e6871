#pragma once

#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <vector>

// The pages of a print job as plain geometry: every element has its place
// in millimetres from the page's top-left corner. The layouts (photo lists,
// cards, thumbnails, album, calendar, poster) build these pages; one painter
// draws them onto a printer or a PDF, so the preview, the printout and the
// PDF always agree.
//
// Layout numbers are given in report units, pixels at 96 per inch, as the
// print formats are defined; `mmOf` turns them into millimetres.
namespace PrintUnits {
constexpr double kMmPerUnit = 25.4 / 96.0;
constexpr double mmOf(double units) { return units * kMmPerUnit; }
// The printable area of the report pages: 12.7 mm margins on every side.
constexpr double kMarginMm = 12.7;
// Round to the nearest whole number, halves to even.
int roundEven(double v);
} // namespace PrintUnits

struct PrintText {
    QString text;
    QString fontFamily = QStringLiteral("Arial");
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
    QColor colour = Qt::black;
    int alignment = Qt::AlignLeft | Qt::AlignTop;   // Qt::Alignment flags
    QColor background;                              // invalid: transparent
    bool clip = false;                              // clip to the rectangle
};

inline PrintText TextStyle(const QString &family, double points)
{
    PrintText t;
    t.fontFamily = family;
    t.pointSize = points;
    return t;
}

struct PrintPicture {
    QString path;             // the picture file
    QRectF imageMm;           // where the whole (turned) picture goes
    bool turnClockwise = false;
    bool frame3d = false;     // raised frame with a drop shadow
    QColor frameCorner = Qt::white;
    bool damaged = false;     // could not be read: a marked empty frame
};

struct PrintElement {
    enum class Kind { Picture, Text, Fill };
    Kind kind = Kind::Text;
    QRectF rectMm;            // the element's box; pictures are clipped to it
    PrintText text;
    PrintPicture picture;
    QColor fill;              // Fill: the colour of the box
};

struct PrintPage {
    QSizeF sizeMm{210, 297};
    std::vector<PrintElement> elements;

    void addText(const QRectF &mm, const PrintText &t);
    void addPicture(const QRectF &boxMm, const PrintPicture &p);
    void addFill(const QRectF &mm, const QColor &c);
};

struct PrintDocument {
    std::vector<PrintPage> pages;
    // Pictures that could not be read, one message each; the rest prints.
    QStringList problems;
};
