// The picture-in-picture view and merge over a 12-megapixel photograph
// with four layers (two pictures, a text, a symbol-sized square), beside a
// plain QPainter drawImage of the same photograph to the same screen size
// measured in the same run:
// - drag: one frame of the view while a layer is dragged (the reduced copy
//   plus the layers), median of 60 frames, each with the layer moved;
// - release: the exact picture the view shows once the drag ends (merge,
//   then reduced to the screen);
// - merge: the flatten that OK runs.
//
// bench-picinpic [FRAMES]   (default 60)

#include "app/ProcessSetup.h"
#include "editor/LayerCanvas.h"
#include "editor/LayerView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

const QSize kScreen(1600, 900);

QImage photograph()
{
    QImage img(QStringLiteral(MELVORA_SOURCE_DIR) + QStringLiteral("/data/preview1.jpg"));
    if (img.isNull())
        return {};
    return img.convertToFormat(QImage::Format_RGB32).scaled(4000, 3000, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

double medianMs(int runs, const std::function<void(int)> &work)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work(i);
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    SetupProcess(ProcessKind::Headless);
    QApplication app(argc, argv);
    const int frames = argc > 1 ? std::max(3, atoi(argv[1])) : 60;
    const QImage photo = photograph();
    if (photo.isNull()) {
        std::fprintf(stderr, "no photograph (data/preview1.jpg)\n");
        return 1;
    }
    LayerCanvas::Document doc;
    doc.setBase(photo);
    doc.addPicture(photo.scaled(1500, 1000), {});
    doc.setLocation(QRectF(200, 200, 1800, 1800));
    doc.setMasterAlpha(200);
    doc.addPicture(photo.scaled(800, 600).mirrored(true, false), {});
    doc.setLocation(QRectF(2200, 900, 1500, 1500));
    doc.setRotation(30);
    const LayerCanvas::TextLayer text = LayerCanvas::RenderText(QStringLiteral("Urlaub"), QStringLiteral("DejaVu Sans"),
                                                                Qt::red, Qt::black, 8);
    doc.addPicture(text.bitmap, text.mask);
    doc.setLocation(QRectF(500, 1800, 1600, 1600));
    QImage square(500, 500, QImage::Format_RGB32);
    square.fill(Qt::yellow);
    doc.addPicture(square, {});
    std::printf("base %dx%d, %d layers, screen %dx%d\n", photo.width(), photo.height(), doc.count(),
                kScreen.width(), kScreen.height());

    LayerView view(doc);
    view.resize(kScreen);
    view.setScale(view.fitScale(kScreen));
    QImage screen(kScreen, QImage::Format_RGB32);

    // Reference: the whole photograph drawn to the screen size, as a view
    // that redraws the full picture each frame would.
    const double reference = medianMs(frames, [&](int) {
        QPainter p(&screen);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(QRect(QPoint(0, 0), kScreen), photo);
    });
    const double referenceFast = medianMs(frames, [&](int) {
        QPainter p(&screen);
        p.drawImage(QRect(QPoint(0, 0), kScreen), photo);
    });

    doc.select(0);
    const QRectF start = doc.layer(0).location;
    const double drag = medianMs(frames, [&](int i) {
        doc.setLocation(start.translated(i * 7.0, i * 3.0));
        QPainter p(&screen);
        view.render(p, QRect(QPoint(0, 0), kScreen), true);
    });
    const double release = medianMs(std::max(3, frames / 10), [&](int) {
        view.makeExact();
        QPainter p(&screen);
        view.render(p, QRect(QPoint(0, 0), kScreen), false);
    });
    const double merge = medianMs(std::max(3, frames / 10), [&](int) {
        const QImage out = doc.merged();
        if (out.isNull())
            std::abort();
    });

    QImage background(photo.size(), QImage::Format_RGB32);
    background.fill(Qt::white);
    QImage mask(600, 450, QImage::Format_RGB32);
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            mask.setPixel(x, y, qRgb(x * 255 / 600, x * 255 / 600, x * 255 / 600));
    const double compose = medianMs(3, [&](int) {
        if (LayerCanvas::ComposeOnBackground(photo, mask, background).isNull())
            std::abort();
    });

    // One step of the rotation bar on a layer made from a whole 12 MP picture.
    doc.addPicture(photo, {});
    const double rotate = medianMs(3, [&](int i) { doc.setRotation(10 + i); });
    // While the bar is dragged the view turns the layer as it draws it.
    const double rotateDrag = medianMs(frames, [&](int i) {
        doc.previewRotation(20 + i);
        QPainter p(&screen);
        view.render(p, QRect(QPoint(0, 0), kScreen), true);
    });
    doc.settle();

    std::printf("%-44s %9s\n", "", "ms");
    std::printf("%-44s %9.1f  (%.0f frames/s)\n", "drag redraw, one frame", drag, 1000.0 / drag);
    std::printf("%-44s %9.1f\n", "reference: drawImage 12 MP to screen, smooth", reference);
    std::printf("%-44s %9.1f\n", "reference: drawImage 12 MP to screen, nearest", referenceFast);
    std::printf("%-44s %9.1f\n", "release: exact view (merge + reduce)", release);
    std::printf("%-44s %9.1f\n", "merge (flatten) of the 12 MP picture", merge);
    std::printf("%-44s %9.1f\n", "masks: compose 12 MP with a mask", compose);
    std::printf("%-44s %9.1f\n", "rotation bar released, 12 MP picture layer", rotate);
    std::printf("%-44s %9.1f\n", "rotation bar dragged, one frame of the view", rotateDrag);
    std::printf("goal: drag >= 30 frames/s (<= 33.3 ms): %s\n", drag <= 1000.0 / 30 ? "met" : "NOT met");
    return drag <= 1000.0 / 30 ? 0 : 2;
}
