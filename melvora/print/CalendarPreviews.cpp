// Draws the preview pictures of the thirty calendar layouts at build time:
// each layout's January page with a landscape made here, so the pictures
// always show what the layout files say.
//
//   calendar-previews LAYOUT_FOLDER
//
// reads LAYOUT_FOLDER/<name>.ini and writes LAYOUT_FOLDER/<name>.jpg.
#include "CalendarLayout.h"
#include "util/JpegIO.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// A landscape: sky, sun, two hills and a lake; portrait or landscape.
QImage scenery(int w, int h)
{
    // The image starts with undefined pixels, and the sky fill over the whole rectangle sets them
    // all. What follows is painted back to front, each shape covering the earlier ones: sun, far
    // hill, near hill, lake. Positions are fractions of w and h, so one drawing serves both
    // orientations.
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, h * 0.6);
    sky.setColorAt(0, QColor(70, 120, 200));
    sky.setColorAt(1, QColor(190, 220, 245));
    p.fillRect(img.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 210, 80));
    // Both radii come from w, which keeps the sun a circle: 48 pixels at 600 x 800, 64 at 800 x
    // 600.
    p.drawEllipse(QPointF(w * 0.75, h * 0.2), w * 0.08, w * 0.08);
    QPainterPath far;
    far.moveTo(0, h * 0.62);
    far.quadTo(w * 0.3, h * 0.35, w * 0.6, h * 0.58);
    far.quadTo(w * 0.8, h * 0.45, w, h * 0.55);
    far.lineTo(w, h);
    far.lineTo(0, h);
    p.fillPath(far, QColor(95, 140, 90));
    QPainterPath near;
    near.moveTo(0, h * 0.8);
    near.quadTo(w * 0.5, h * 0.6, w, h * 0.78);
    near.lineTo(w, h);
    near.lineTo(0, h);
    p.fillPath(near, QColor(60, 110, 55));
    p.setBrush(QColor(90, 150, 210));
    p.drawEllipse(QPointF(w * 0.35, h * 0.9), w * 0.22, h * 0.04);
    return img;
}

} // namespace

// Exit codes are 0 for success, 1 when a picture cannot be written and 2 for a wrong argument
// count. The application object comes first because Qt needs it for fonts and text drawing.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        err << "usage: calendar-previews LAYOUT_FOLDER\n";
        return 2;
    }
    const QString folder = args[1] + u'/';
    // PreviewPicture takes its photo as a path, so the samples are saved as files. The folder is
    // deleted with this object, which must therefore outlive the loop.
    QTemporaryDir temp;
    const QString portrait = temp.filePath(QStringLiteral("portrait.jpg"));
    const QString landscape = temp.filePath(QStringLiteral("landscape.jpg"));
    if (!JpegIO::saveFile(scenery(600, 800), portrait, 90) || !JpegIO::saveFile(scenery(800, 600), landscape, 90)) {
        err << "calendar-previews: cannot write the sample photographs\n";
        return 1;
    }
    for (int n = 1; n <= CalendarLayout::kLayoutCount; ++n) {
        const QString name = CalendarLayout::LayoutName(n);
        bool found = false;
        const CalendarLayout::Geometry g = CalendarLayout::ReadGeometry(folder + name + QStringLiteral(".ini"), &found);
        // A missing layout file is just reported; g then holds defaults, the preview is still
        // drawn and the exit code is unaffected.
        if (!found)
            err << "calendar-previews: no layout file " << name << ".ini, defaults drawn\n";
        // The kind read into g chooses the sample, so a Horizontal layout gets the 800 x 600
        // picture and both vertical kinds the 600 x 800 one.
        const bool horizontal = g.kind == CalendarLayout::Kind::Horizontal;
        const QImage preview = CalendarLayout::PreviewPicture(g, horizontal ? landscape : portrait, 2025, 212);
        // The first failure ends the run; previews of lower numbers are already written and stay.
        if (preview.isNull() || !JpegIO::saveFile(preview, folder + name + QStringLiteral(".jpg"), 90)) {
            err << "calendar-previews: cannot write " << name << ".jpg\n";
            return 1;
        }
    }
    return 0;
}
