#pragma once

#include "PrintPage.h"

#include <QDate>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

// The print module's page layouts: photos on A4 or A5 in a photo format or
// the whole page, a thumbnail overview, photo cards and the photo album.
namespace PrintLayout {

enum class Variant { A4List, A4Whole, A5Whole, Thumbnails, Card, Album };

// One ticked row of the print list.
struct Item {
    QString path;        // the picture file (a working copy)
    QString fileName;    // the name printed under it
    QString text;        // the row's text
};

struct Options {
    Variant variant = Variant::A4List;
    int side = 495;                  // S: the longest picture side in report units
    QSize card{340, 489};            // card page for Variant::Card
    bool printFileNames = true;
    bool printTexts = true;
    bool printFooter = true;
    bool center = false;
    QString footerText;
    QDate date = QDate::currentDate();
    QString dateFormat = QStringLiteral("dd.MM.yyyy");
    QString pageWord = QStringLiteral("Seite ");   // thumbnails footer
    // Album.
    QString title;
    PrintText titleFont = TextStyle(QStringLiteral("Arial Black"), 14);
    PrintText textFont = TextStyle(QStringLiteral("Arial Black"), 12);
    bool shadow = false;
    QString background;              // picture behind every album page
};

// The picture sizes of the print variants (report units).
int CustomSide(double widthCm);     // "Andere Größe": width capped at 19 cm
struct Placed {
    QSize size;          // as printed (after turning)
    bool turned = false; // turned 90 degrees clockwise to stand upright
};
Placed ListSize(QSize picture, int side);       // A4 list in a photo format
Placed WholePageSize(QSize picture, int side);  // "DIN A4" and "DIN A5"
Placed CardSize(QSize picture, QSize card);
Placed ThumbnailSize(QSize picture);
Placed AlbumSize(QSize picture);

// A named layout as melvora-make takes it: "9x13", "10x15", "13x18",
// "custom:CM", "a4", "a5", "thumbnails", "card-9x13", "card-10x15",
// "card-13x18", "album". Sets variant, side and card; nullopt when unknown.
std::optional<Options> OptionsForName(const QString &name, const Options &base = {});
QStringList LayoutNames();

// Lays out the pages. A picture whose size cannot be read gets a marked
// empty frame of a 4:3 landscape picture, and a line in doc.problems.
PrintDocument Layout(const std::vector<Item> &items, const Options &options);

} // namespace PrintLayout
