// bench-player [PICTURES]
//
// Frames per second the player reaches during its transitions at
// 1920 x 1080 over a sequence of 12-megapixel JPEG pictures (made here,
// 4000 x 3000), with the pictures prepared ahead of time on the other core
// while the transitions run, as in the player. Prints how many frames came
// late and how many found their pictures not ready, the rate of drawing
// alone and the longest single frame; before that, what the worker spends
// on one picture (decoding at a reduced scale, fitting, composing) and on
// working out a transition's mask or map, which is what the first frame of
// a transition would cost if it were left to the frame itself. The
// reference is ffmpeg decoding and scaling the same pictures.

#include "app/ProcessSetup.h"
#include "core/PlayerFrames.h"
#include "core/PlayerSequence.h"
#include "render/TransitionRenderer.h"
#include "util/JpegIO.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <chrono>

namespace {

QImage photoLike(QSize size, int seed)
{
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor::fromHsv((seed * 47) % 360, 180, 220));
    g.setColorAt(1, QColor::fromHsv((seed * 47 + 160) % 360, 200, 90));
    p.fillRect(img.rect(), g);
    QRandomGenerator rng(seed);
    for (int i = 0; i < 400; ++i) {
        p.setBrush(QColor::fromRgb(rng.generate() | 0xff000000));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPoint(rng.bounded(size.width()), rng.bounded(size.height())), rng.bounded(20, 300),
                      rng.bounded(20, 300));
    }
    p.end();
    return img;
}

} // namespace

int main(int argc, char **argv)
{
    SetupProcess(ProcessKind::Headless);
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    const int count = argc > 1 ? std::max(2, atoi(argv[1])) : 8;
    const QSize screen(1920, 1080);

    QTemporaryDir dir;
    PlayerShow show;
    show.settings.pictureTextVisible = true;
    for (int i = 0; i < count; ++i) {
        const QString path = dir.filePath(QStringLiteral("photo%1.jpg").arg(i));
        JpegIO::saveFile(photoLike(QSize(4000, 3000), i + 1), path, 90);
        PlayerPicture p;
        p.path = path;
        p.fileName = QStringLiteral("photo%1.jpg").arg(i);
        p.text = QStringLiteral("Picture %1").arg(i + 1);
        p.seconds = 1;  // the shortest show time: the least head start for decoding ahead
        show.pictures.push_back(p);
    }
    out << "pictures: " << count << " of 4000 x 3000, frames " << screen.width() << " x " << screen.height()
        << Qt::endl;

    std::vector<int> styles;
    for (int i = 0; i < count; ++i)
        styles.push_back(1 + (i * 37) % 176);
    {
        // What the worker does for each picture, timed here on its own.
        QElapsedTimer t;
        t.start();
        const QImage key = MakeKeyFrame(show, show.pictures[0], screen);
        const double keyMs = t.nsecsElapsed() / 1e6;
        double prepareMs = 0;
        int slowest = 0;
        for (int i = 1; i < count; ++i) {
            TransitionRenderer r;
            r.setStyle(styles[i]);
            t.restart();
            r.prepare(screen);
            const double ms = t.nsecsElapsed() / 1e6;
            if (ms > prepareMs) {
                prepareMs = ms;
                slowest = styles[i];
            }
        }
        out << "worker, per picture: decoded at reduced scale, fitted and composed in "
            << QString::number(keyMs, 'f', 1) << " ms; transition worked out in at most "
            << QString::number(prepareMs, 'f', 1) << " ms (style " << slowest
            << "), which a first frame would cost without it" << Qt::endl;
    }

    PlayerFrames frames(show, screen, styles);
    // The show starts once its first picture is there; the first picture's
    // own show time gives the next ones their head start.
    frames.prefetch(0);
    for (int i = 0; i <= std::min(count - 1, PlayerFrames::kAhead); ++i)
        frames.keyFrame(i);

    // The player's clock runs 25 frames through each 1 s transition, one
    // frame every 40 ms; between two transitions a picture stands for 1 s,
    // the shortest show time, while the next pictures are decoded. A frame
    // that is not ready by its time is late.
    constexpr int kSteps = 25;
    constexpr qint64 kFrameNs = 40'000'000;
    QElapsedTimer total;
    total.start();
    qint64 worstNs = 0, busyNs = 0;
    int drawn = 0, late = 0, waited = 0;
    qint64 standing = 0;
    for (int to = 1; to < count; ++to) {
        QThread::msleep(1000);
        standing += 1'000'000'000;
        for (int s = 0; s < kSteps; ++s) {
            const qint64 due = standing + qint64(drawn + 1) * kFrameNs;
            const PlayerSequence::View view{to - 1, to, s * 100 / kSteps, false};
            QElapsedTimer one;
            one.start();
            if (!frames.ready(view))
                ++waited;
            const QImage f = frames.frame(view);
            const qint64 took = one.nsecsElapsed();
            worstNs = std::max(worstNs, took);
            busyNs += took;
            ++drawn;
            if (total.nsecsElapsed() > due)
                ++late;
            else
                QThread::usleep((due - total.nsecsElapsed()) / 1000);
        }
    }
    const double seconds = (total.nsecsElapsed() - standing) / 1e9;
    out << "player: " << drawn << " transition frames paced at 25/s in " << QString::number(seconds, 'f', 2)
        << " s = " << QString::number(drawn / seconds, 'f', 1) << " frames/s (goal 25), " << late
        << " late, " << waited << " waiting for a picture; drawing alone " << QString::number(drawn / (busyNs / 1e9), 'f', 1)
        << " frames/s, longest frame " << QString::number(worstNs / 1e6, 'f', 1) << " ms" << Qt::endl;

    if (!QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty()) {
        QElapsedTimer ref;
        ref.start();
        for (int i = 0; i < count; ++i)
            QProcess::execute(QStringLiteral("ffmpeg"),
                              {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"),
                               dir.filePath(QStringLiteral("photo%1.jpg").arg(i)), QStringLiteral("-vf"),
                               QStringLiteral("scale=1920:-1"), QStringLiteral("-f"), QStringLiteral("null"),
                               QStringLiteral("-")});
        out << "reference: ffmpeg decoding and scaling the " << count << " pictures: "
            << QString::number(ref.nsecsElapsed() / 1e6 / count, 'f', 1) << " ms per picture" << Qt::endl;
    }
    return 0;
}
