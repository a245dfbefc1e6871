#pragma once

#include <QImage>
#include <QRect>
#include <QSizeF>
#include <QString>

// PDF checks through poppler's tools, as a user's viewer would see the file.
namespace pdfcheck {

struct Info {
    int pages = 0;
    QSizeF pageSizePt;   // of the first page
};
Info info(const QString &pdf);
// Page sizes of every page in points (pdfinfo -l).
QList<QSizeF> pageSizes(const QString &pdf);
// One page rendered by pdftoppm at dpi; null when that fails.
QImage render(const QString &pdf, int page, int dpi);
// Text of one page (pdftotext -layout).
QString text(const QString &pdf, int page);
// The bounding box of pixels near colour c.
QRect boxOf(const QImage &img, QColor c, int tolerance = 60);
// Pixels that are neither white nor inside `allowed`.
int nonWhiteOutside(const QImage &img, const QRect &allowed);
// Millimetres to pixels at dpi.
inline double px(double mm, int dpi) { return mm / 25.4 * dpi; }
constexpr double kMmPerUnit = 25.4 / 96;

} // namespace pdfcheck
