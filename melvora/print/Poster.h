#pragma once

#include "PrintPage.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>

// The poster print: one picture cut into portrait tiles, each printed on
// its own A4 page, which laid side by side form the poster. A slider value
// (27 ... 600) sets the size: a larger value gives smaller tiles and so a
// larger poster with more pages.
namespace Poster {

constexpr double kTileAspect = 90.0 / 133.0;   // tile width / tile height
constexpr double kSizeFactor = 686.0 / 18.0;
constexpr double kRowHeightCm = 26.6;
constexpr int kTileWidth = 686;                // tile files, pixels
constexpr int kTileHeight = 1014;
constexpr int kSliderMin = 27;
constexpr int kSliderMax = 600;
constexpr int kSliderStep = 5;
constexpr int kSliderStart = (kSliderMax - kSliderMin) / 2;   // 286
constexpr int kPreviewWidth = 640;
constexpr int kPreviewHeight = 480;

struct Grid {
    double tileWidth = 0, tileHeight = 0;   // in picture pixels
    double cellWidth = 0, cellHeight = 0;   // in preview pixels
    int columns = 1, rows = 1;
    int heightCm = 0, widthCm = 0;
    int pages() const { return columns * rows; }
};

// The tile grid of a W x H picture at slider value p.
Grid Compute(int width, int height, int p);
// A picture smaller than 640 x 480 cannot be printed as a poster.
bool LargeEnough(int width, int height);

// "000_000.jpg": row and column, three digits each.
QString TileFileName(int row, int column);

// Cuts the picture into tiles (white beyond its right and bottom edge),
// resamples each to 686 x 1014 and writes it as JPEG into folder, which is
// emptied first. Answers the files in writing order (rows, then columns);
// empty on failure (error says why). progress gets 0 ... 100.
QStringList WriteTiles(const QImage &picture, const Grid &grid, const QString &folder, QString *error = nullptr,
                       const std::function<void(int)> &progress = {});

// One tile per A4 portrait page at the page's top-left margin corner, the
// page number centred in the footer. A tile is scaled down to the space
// above the footer (it is slightly higher than the printable area).
PrintDocument Layout(const QStringList &tileFiles);

} // namespace Poster
