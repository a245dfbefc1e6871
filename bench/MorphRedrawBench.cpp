// The morph brush on a screen-sized view: a 1920 x 1080 picture in the morph
// view (a real window of the offscreen platform), bent by a stroke of pointer
// moves with the left button held, each move painted before the next, as
// the pointer sends them. Prints the frames per second for several brush
// sizes and for the strength slider (the whole picture bent anew), beside a
// plain window that paints the same size with one QPainter::drawImage per
// frame, in the same run. Goal: 30 frames per second.
//
// bench-morph-redraw [FRAMES]   (default 300 per row)

#include "BenchFrames.h"

#include "app/ProcessSetup.h"
#include "editor/fMorph.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr double kGoal = 30;

void send(QWidget &w, QEvent::Type type, QPointF at, Qt::MouseButtons held)
{
    QMouseEvent e(type, at, w.mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &e);
}

// The pointer's way: a wide figure of eight over the view, a few pixels a
// move, as a hand drags it.
QPointF way(int k)
{
    const double a = k * 0.02;
    return {kWidth / 2 + 0.4 * kWidth * std::sin(a), kHeight / 2 + 0.35 * kHeight * std::sin(2 * a)};
}

class PlainView : public QWidget
{
public:
    explicit PlainView(const QImage &img)
        : m_img(img)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.drawImage(0, 0, m_img);
    }

private:
    QImage m_img;
};

} // namespace

int main(int argc, char **argv)
{
    SetupProcess(ProcessKind::Headless);
    // Paint as soon as asked; the platform would otherwise wait a few
    // milliseconds for more updates to gather.
    qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
    QApplication app(argc, argv);
    const int frames = argc > 1 ? std::max(10, atoi(argv[1])) : 300;
    const QImage img = BenchPicture(kWidth, kHeight);

    PlainView plain(img.convertToFormat(QImage::Format_ARGB32));
    plain.resize(kWidth, kHeight);
    plain.show();
    QCoreApplication::processEvents();
    const double reference = FramesPerSecond(frames, [&](int) { plain.update(); });
    plain.hide();
    std::printf("reference: drawImage of %d x %d, whole view: %7.1f frames/s\n", kWidth, kHeight, reference);

    Morph::Engine engine;
    engine.setSource(img);
    engine.setBrush(0.5, 0, 0.12);
    MorphView view(engine);
    view.resize(kWidth, kHeight);
    view.show();
    QCoreApplication::processEvents();

    bool met = true;
    for (const Morph::Tool tool : {Morph::Tool::Warp, Morph::Tool::Twirl}) {
        for (const int size : {100, 250, 500}) {
            engine.reset();
            engine.setTool(tool, 20);
            engine.setSize(size);
            send(view, QEvent::MouseButtonPress, way(0), Qt::LeftButton);
            const double fps = FramesPerSecond(frames, [&](int k) { send(view, QEvent::MouseMove, way(k + 1), Qt::LeftButton); });
            send(view, QEvent::MouseButtonRelease, way(frames), Qt::NoButton);
            met = met && fps >= kGoal;
            std::printf("morph brush %-5s size %3d, stroke:      %7.1f frames/s  (goal %.0f; %.2f x reference)\n",
                        tool == Morph::Tool::Warp ? "warp" : "twirl", size, fps, kGoal, fps / reference);
        }
    }
    // The strength slider bends the whole picture anew at each release.
    const double full = FramesPerSecond(std::max(10, frames / 10), [&](int k) {
        engine.setScale(k % 2 ? 1.5 : 0.5);
        view.update();
    });
    met = met && full >= kGoal;
    std::printf("morph strength change, whole view:   %7.1f frames/s  (goal %.0f; %.2f x reference)\n", full, kGoal,
                full / reference);
    std::printf("%s\n", met ? "goal met" : "goal missed");
    return 0;
}
