#pragma once

#include "GallerySettings.h"

#include <QString>
#include <QStringList>

#include <functional>

// The text of every gallery file: the six fragments, the body lines of the
// index, single and slideshow pages, and the style sheet. Pure functions of
// their inputs, so a test compares them line by line.

// Uniform draw from 0 .. bound - 1; the META texts of German pages use it.
using GalleryRandom = std::function<int(int bound)>;
GalleryRandom DefaultGalleryRandom();

struct GalleryPageContext {
    QString languageWord;        // GERMAN, ENGLISH, ITALIAN, SPAIN or FRANCE
    QString title;               // as entered
    QString programName;         // author META and credit line
    GallerySettings settings;
    GalleryRandom random = DefaultGalleryRandom();

    bool german() const;
};

// The credit line's link target: label, address and the kind word of META texts.
struct GallerySiteRecord {
    QString label;
    QString address;
    QString kindWord;
};
GallerySiteRecord SiteRecordFor(const QString &languageWord);

// One picture of the pages, after conversion.
struct GalleryPagePicture {
    QString base;                // web-safe base name
    QString text;                // picture text, cut at "|"
    int thumbWidth = 0;
    int thumbHeight = 0;

    QString page() const { return base + QStringLiteral(".html"); }
    QString thumb() const { return base + QStringLiteral("_thumb.jpg"); }
    QString large() const { return base + QStringLiteral(".jpg"); }
};

namespace GalleryPages {

QString randomPhrase(const GalleryRandom &random);
QString keywordList(const GalleryRandom &random);
QString englishKeyword(const GalleryRandom &random);
QString creditLine(const GalleryPageContext &c);

QStringList galleryHead(const GalleryPageContext &c);
QStringList galleryTail(const GalleryPageContext &c);
QStringList einzelHead(const GalleryPageContext &c, const QString &pictureText);
QStringList einzelTail(const GalleryPageContext &c);
QStringList slideshowHead(const GalleryPageContext &c, const QList<GalleryPagePicture> &pictures, int largestWidth,
                          int largestHeight);
QStringList slideshowTail(const GalleryPageContext &c);

// The index table: rows of thumbnail cells.
QStringList galleryBody(const GalleryPageContext &c, const QList<GalleryPagePicture> &pictures);
// Picture k's page between the "einzel" fragments.
QStringList singleBody(const GalleryPageContext &c, const QList<GalleryPagePicture> &pictures, int k);
QStringList slideshowBody(int largestWidth);
QStringList layoutCss(const GallerySettings &s);

// The picture text as pages show it: entities, or empty when texts are hidden.
QString shownText(const GalleryPageContext &c, const QString &pictureText);

} // namespace GalleryPages
