/*
 * Turns a control name into a QIcon painted from an SVG drawing. ForControl is the whole path:
 * DrawingFor finds the file name in a fixed table, Folder supplies the directory, and FromFile
 * renders the drawing once per icon size. A name outside the table, a missing file and an
 * unparsable one all end in a null icon. Nothing is cached, so repeated calls read and render
 * again.
 */
#include "EditorIcons.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace {

struct Drawing {
    const char *control;
    const char *file;
};

// Tools (the symbol bar and the tool menus), then the command bar.
const Drawing kDrawings[] = {
    {"BildLinksBtn", "rotate-left"},
    {"BildRechtsBtn", "rotate-right"},
    {"Bild180Btn", "rotate-180"},
    {"VertSpiegelnBtn", "mirror-vertical"},
    {"HorzSpiegelnBtn", "mirror-horizontal"},
    {"FreiRechtsBtn", "free-rotate-right"},
    {"FreiLinksBtn", "free-rotate-left"},
    {"ZuschneidenBtn", "crop"},
    {"PapierabzuegeBtn", "print-crop"},
    {"GroesseBtn", "resize"},
    {"AutoVerbessernBtn", "auto-enhance"},
    {"HelligkeitBtn", "brightness-contrast"},
    {"WeitereEffekteBtn", "more-effects"},
    {"FarbkorrekturBtn", "colour-correction"},
    {"SchaerferBtn", "sharpen-soften"},
    {"TextBtn", "text"},
    {"RahmenBtn", "frame"},
    {"ZeichnenBtn", "draw-retouch"},
    {"MorphingBtn", "morph"},
    {"MaskenBtn", "masks"},
    {"RoteAugenBtn", "red-eye"},
    {"BildInBildBtn", "picture-in-picture"},
    {"ClipartsBtn", "cliparts"},
    {"SymboleBtn", "symbols-lines"},
    {"CollagenBtn", "collage"},
    {"StapelBtn", "batch"},
    {"BildOeffnenBtn", "open-picture"},
    {"BilderserieOeffnenBtn", "open-series"},
    {"BildSpeichern1", "save-picture"},
    {"BilderserieSpeichern1", "save-series"},
    {"Rueckgaengig1", "undo"},
    {"DruckstudioStarten1", "print-studio"},
};

// Menus draw 16, tool bars 24; the larger ones serve screens that scale.
const int kSizes[] = {16, 24, 32, 48};

} // namespace

namespace EditorIcons {

// The two parts are simply joined, so programFolder must end with a slash itself.
QString Folder(const QString &programFolder)
{
    return programFolder + QStringLiteral("icons/editor/");
}

// Exact, case-sensitive scan of the table: "TextBtn" gives "text.svg", while "textbtn" gives an
// empty string.
QString DrawingFor(const QString &controlName)
{
    for (const Drawing &d : kDrawings)
        if (controlName == QLatin1String(d.control))
            return QLatin1String(d.file) + QStringLiteral(".svg");
    return {};
}

QStringList Controls()
{
    QStringList names;
    for (const Drawing &d : kDrawings)
        names << QLatin1String(d.control);
    return names;
}

QIcon FromFile(const QString &svgPath)
{
    if (!QFileInfo(svgPath).isFile())
        return {};
    QSvgRenderer renderer(svgPath);
    if (!renderer.isValid())
        return {};
    QIcon icon;
    // One pixmap per size lets QIcon pick a sharp match instead of scaling a single bitmap.
    for (int side : kSizes) {
        QImage img(side, side, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised memory, so without this the unpainted areas would show
        // garbage.
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        renderer.render(&p, QRectF(0, 0, side, side));
        // The painter must finish before the image is turned into a pixmap.
        p.end();
        icon.addPixmap(QPixmap::fromImage(img));
    }
    return icon;
}

QIcon ForControl(const QString &programFolder, const QString &controlName)
{
    const QString file = DrawingFor(controlName);
    return file.isEmpty() ? QIcon() : FromFile(Folder(programFolder) + file);
}

} // namespace EditorIcons
