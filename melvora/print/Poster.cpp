/*
 * Cuts a picture into tiles and lays them out as numbered pages. Compute turns the picture size
 * and slider value into a Grid, WriteTiles cuts and saves the tiles by that grid, and Layout puts
 * each file on its own page. The order of the file list carries through to the page numbers, so it
 * must not be changed in between.
 */
#include "Poster.h"

#include "util/JpegIO.h"

#include <QDir>
#include <QPainter>

#include <cmath>

namespace Poster {

using PrintUnits::mmOf;
using PrintUnits::roundEven;

// For 4000 x 3000 at p = 286 the tile width is 3000 / 286 * 38.11 = 399.8, rounded to 400, and the
// height 591. That gives 10 columns and 6 rows, 60 pages in all. A size or p of 0 or less returns
// the default Grid with tile sizes of 0.
Grid Compute(int W, int H, int p)
{
    Grid g;
    if (W <= 0 || H <= 0 || p <= 0)
        return g;
    g.tileWidth = std::max(1, roundEven(double(H) / p * kSizeFactor));
    g.tileHeight = std::max(1, roundEven(g.tileWidth / kTileAspect));
    const double s = std::min(double(kPreviewWidth) / W, double(kPreviewHeight) / H);
    // The side that limits the preview scale sets the cell, and the other side follows from the
    // tile aspect, free of the rounding in tileHeight.
    if (double(W) / H >= double(kPreviewWidth) / kPreviewHeight) {
        g.cellWidth = g.tileWidth * s;
        g.cellHeight = g.cellWidth / kTileAspect;
    } else {
        g.cellHeight = g.tileHeight * s;
        g.cellWidth = kTileAspect * g.cellHeight;
    }
    g.columns = std::max(1, int(std::ceil(W / g.tileWidth)));
    g.rows = std::max(1, int(std::ceil(H / g.tileHeight)));
    // Uses the fraction of rows the picture fills, not the rounded-up count: 3000 / 591 * 26.6
    // gives 135 cm, and the width 180 cm.
    g.heightCm = roundEven(H / g.tileHeight * kRowHeightCm);
    g.widthCm = roundEven(double(g.heightCm) * W / H);
    return g;
}

bool LargeEnough(int width, int height)
{
    return width >= 640 && height >= 480;
}

QString TileFileName(int row, int column)
{
    return QStringLiteral("%1_%2.jpg").arg(row, 3, 10, QLatin1Char('0')).arg(column, 3, 10, QLatin1Char('0'));
}

QStringList WriteTiles(const QImage &picture, const Grid &g, const QString &folder, QString *error,
                       const std::function<void(int)> &progress)
{
    QDir dir(folder);
    // Deletes the folder with everything in it, so it must hold nothing but tiles.
    if (dir.exists() && !dir.removeRecursively()) {
        if (error)
            *error = QStringLiteral("cannot empty %1").arg(folder);
        return {};
    }
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("cannot create %1").arg(folder);
        return {};
    }
    const int tw = int(g.tileWidth), th = int(g.tileHeight);
    QStringList files;
    const int total = g.rows * g.columns;
    for (int r = 0; r < g.rows; ++r) {
        for (int c = 0; c < g.columns; ++c) {
            QImage tile(tw, th, QImage::Format_RGB32);
            tile.fill(Qt::white);
            {
                // The inner block ends the painter before the tile is scaled. Where the source
                // rectangle passes the picture's edge the white stays: in a 3000 high picture the
                // sixth row starts at 2955 and holds 45 lines.
                QPainter painter(&tile);
                painter.drawImage(QPoint(0, 0), picture, QRect(c * tw, r * th, tw, th));
            }
            const QImage scaled = tile.scaled(kTileWidth, kTileHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            const QString path = dir.filePath(TileFileName(r, c));
            if (!JpegIO::saveFile(scaled, path, 95)) {
                if (error)
                    *error = QStringLiteral("cannot write %1").arg(path);
                return {};
            }
            files << path;
            if (progress)
                progress(roundEven(double(files.size()) / total * 100));
        }
    }
    return files;
}

PrintDocument Layout(const QStringList &tileFiles)
{
    PrintDocument doc;
    const double margin = PrintUnits::kMarginMm;
    const double printableHeight = 297 - 2 * margin;
    const double footer = mmOf(24);
    double h = mmOf(kTileHeight), w = mmOf(kTileWidth);
    if (h > printableHeight - footer) {
        // The width comes first, as the factor needs the height before it is replaced. Both shrink
        // alike and the tile keeps its shape.
        w *= (printableHeight - footer) / h;
        h = printableHeight - footer;
    }
    int number = 0;
    for (const QString &file : tileFiles) {
        PrintPage page;
        PrintPicture p;
        p.path = file;
        p.imageMm = QRectF(margin, margin, w, h);
        page.addPicture(p.imageMm, p);
        PrintText t;
        // Pages count from 1 in list order, which for WriteTiles means along each row from the
        // top.
        t.text = QString::number(++number);
        t.alignment = Qt::AlignCenter;
        page.addText(QRectF(margin, 297 - margin - footer, 210 - 2 * margin, footer), t);
        doc.pages.push_back(std::move(page));
    }
    return doc;
}

} // namespace Poster
