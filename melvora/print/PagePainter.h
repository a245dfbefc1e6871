#pragma once

#include "PrintPage.h"

#include <QImage>

#include <functional>

class QPagedPaintDevice;
class QPainter;

// Draws print pages onto a paged device (a QPrinter for preview and
// printing, a QPdfWriter for PDF files). Pictures are decoded at the scale
// the page needs at `pictureDpi`, never larger, so a page of twelve
// megapixel photographs costs little memory.
class PagePainter
{
public:
    int pictureDpi = 300;
    // Called after every page with (pages done, pages in all).
    std::function<void(int, int)> progress;

    // Sets each page's size on the device and draws it. False when the
    // device cannot be painted on (error says why).
    bool render(const PrintDocument &doc, QPagedPaintDevice &device, QString *error = nullptr);
    // Draws one page with the painter; `dotsPerMm` is the device's scale.
    void paintPage(const PrintPage &page, QPainter &painter, double dotsPerMm);

    // Problems met while drawing (pictures that failed to decode).
    QStringList problems;

    // Writes a document as a PDF file through QPdfWriter.
    static bool writePdf(const PrintDocument &doc, const QString &file, QString *error = nullptr,
                         std::function<void(int, int)> progress = {});

    // The picture of an element, turned and scaled for `pixels` (the size of
    // its imageMm at the painter's resolution). Null when it cannot be read.
    static QImage preparePicture(const PrintPicture &p, QSize pixels);
};
