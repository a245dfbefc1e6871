// Dragging text over a 12-megapixel photograph in the text dialog: a
// 4000 x 3000 picture fitted into the dialog's view (a real window of the
// offscreen platform), the text moved by a stroke of pointer moves with the
// left button held, each move drawn and painted before the next. Prints the
// frames per second for the plain style and the drop shadow, one and three
// lines, beside a plain window that paints the same picture fitted into the
// same view with one QPainter::drawImage per frame, in the same run.
// Goal: 30 frames per second.
//
// bench-text-drag [FRAMES]   (default 200 per row)

#include "BenchFrames.h"

#include "app/ProcessSetup.h"
#include "editor/fText.h"
#include "util/ScriptedDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

constexpr int kWidth = 4000, kHeight = 3000;
constexpr double kGoal = 30;

class FittedView : public QWidget
{
public:
    explicit FittedView(const QImage &img)
        : m_img(img)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const double s = std::min(double(width()) / m_img.width(), double(height()) / m_img.height());
        p.drawImage(QRectF(0, 0, m_img.width() * s, m_img.height() * s), m_img);
    }

private:
    QImage m_img;
};

} // namespace

int main(int argc, char **argv)
{
    SetupProcess(ProcessKind::Headless);
    qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
    QApplication app(argc, argv);
    const int frames = argc > 1 ? std::max(10, atoi(argv[1])) : 200;
    const QImage img = BenchPicture(kWidth, kHeight);

    FittedView plain(img);
    plain.resize(1000, 700);
    plain.show();
    QCoreApplication::processEvents();
    const double reference = FramesPerSecond(frames, [&](int) { plain.repaint(); });
    plain.hide();
    std::printf("reference: drawImage of %d x %d fitted into 1000 x 700: %7.1f frames/s\n", kWidth, kHeight, reference);

    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    TTextForm form(nullptr, 1, dir.filePath(QStringLiteral("text.ini")), dialogs);
    form.resize(1300, 700);
    form.show();
    form.prepare(img);
    QCoreApplication::processEvents();
    TextPictureView &view = *form.View;
    const QRectF area = view.pictureArea();
    auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons held) {
        QMouseEvent e(type, at, view.mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &e);
    };
    bool met = true;
    struct Row {
        const char *name;
        int style;
        const char *text;
    };
    const Row rows[] = {{"plain, one line", 0, "Ihr Text"},
                        {"drop shadow, one line", 9, "Ihr Text"},
                        {"raised heavy, three lines", 6, "Ihr Text\nzweite Zeile\ndritte Zeile"}};
    for (const Row &r : rows) {
        form.EffectBox->setCurrentIndex(r.style);
        form.TextMemo->setPlainText(QString::fromUtf8(r.text));
        send(QEvent::MouseButtonPress, area.center(), Qt::LeftButton);
        const double fps = FramesPerSecond(frames, [&](int k) {
            const double a = k * 0.03;
            const QPointF at(area.center().x() + 0.4 * area.width() * std::sin(a),
                             area.center().y() + 0.35 * area.height() * std::sin(2 * a));
            send(QEvent::MouseMove, at, Qt::LeftButton);
            view.repaint();
        });
        send(QEvent::MouseButtonRelease, area.center(), Qt::NoButton);
        met = met && fps >= kGoal;
        std::printf("text dialog, %-28s size 32: %7.1f frames/s (goal %.0f)\n", r.name, fps, kGoal);
    }
    std::printf("%s\n", met ? "goal met" : "goal NOT met");
    return 0;
}
