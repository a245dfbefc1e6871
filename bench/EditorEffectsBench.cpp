// The picture editor's effects on a 12-megapixel photograph, each timed
// (best of three) beside the vips program's operation of the same name on
// the same picture in the same run; and the time from opening a
// 12-megapixel JPEG until the editor can show it.
//
// bench-editor-effects [REPEATS [ONLY]]   (default 3; ONLY: rows whose name contains it)

#include "app/ProcessSetup.h"
#include "editor/Geometry.h"
#include "editor/PictureDocument.h"
#include "editor/PictureFiles.h"
#include "editor/TzelDrawImage.h"
#include "editor/TzelPaintFX.h"
#include "util/JpegIO.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

namespace {

// A wallpaper scaled to 12 megapixels is the input for everything timed here. Each effect goes
// through the row lambda in main, which times it with best(), takes off the cost of copying the
// picture, runs the vips twin if there is one, and prints and judges the result. The start-up time
// of vips has to be measured before the first row, since the rows subtract it. Opening a file is
// timed last, and failures gathers the misses of all rows for the closing line.
constexpr double kGoalMs = 150;
// Applied to processor time: if vips needs 200 ms, the effect may use up to 300 ms.
constexpr double kVipsFactor = 1.5;

// The first wallpaper that loads is taken. It is stretched without regard to its proportions, so
// the result has 4000 x 3000 pixels whichever file was found. A null image means that neither
// could be read, and main then stops.
QImage photograph()
{
    for (const char *path : {"/usr/share/wallpapers/Autumn/contents/images/2560x1440.jpg",
                             "/usr/share/wallpapers/Path/contents/images/2560x1600.jpg"}) {
        const QImage img(QString::fromLatin1(path));
        if (!img.isNull())
            return img.convertToFormat(QImage::Format_RGB32).scaled(4000, 3000, Qt::IgnoreAspectRatio,
                                                                    Qt::SmoothTransformation);
    }
    return {};
}

// Processor time of this process and of its finished children, in ms.
double cpuMs(bool children)
{
    rusage u{};
    // RUSAGE_CHILDREN only counts children that have ended and been waited for, so the work to be
    // measured must wait for its process, as QProcess::execute does. RUSAGE_SELF adds up all
    // threads, so the result can exceed the wall time.
    getrusage(children ? RUSAGE_CHILDREN : RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// Wall-clock and processor time of one run, best of repeats each. On a
// machine shared with other work the wall clock says little; the processor
// time over two cores is what an otherwise idle machine would show.
struct Time {
    // Start values above any real time, so the first run always replaces them. The two minimums
    // are kept apart and may come from different runs.
    double wall = 1e18;
    double cpu = 1e18;
};
// Set children when run does its work in another process; this process's own processor time would
// then show almost nothing. With repeats below 1 the start values of Time would come back, which
// is why main raises the count to at least 1.
Time best(int repeats, const std::function<void()> &run, bool children = false)
{
    Time t;
    for (int i = 0; i < repeats; ++i) {
        const double c0 = cpuMs(children);
        QElapsedTimer clock;
        clock.start();
        run();
        t.wall = std::min(t.wall, clock.nsecsElapsed() / 1e6);
        t.cpu = std::min(t.cpu, cpuMs(children) - c0);
    }
    return t;
}

double bestMs(int repeats, const std::function<void()> &run)
{
    return best(repeats, run).wall;
}

// vips reads and writes its own format in place (memory-mapped), so the
// figure is mostly the operation; its start-up is measured and taken off.
Time vipsTime(const QString &vips, int repeats, const QStringList &args)
{
    // The start-up time is still contained in this result; row takes it off.
    return best(repeats, [&] { QProcess::execute(vips, args); }, true);
}

} // namespace

int main(int argc, char **argv)
{
    SetupProcess(ProcessKind::Headless);
    QCoreApplication app(argc, argv);
    const int repeats = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    const QString only = argc > 2 ? QString::fromUtf8(argv[2]) : QString();
    const QImage photo = photograph();
    if (photo.isNull()) {
        std::fprintf(stderr, "no photograph (plasma-workspace-wallpapers missing)\n");
        return 1;
    }
    QTemporaryDir dir;
    const QString jpeg = dir.filePath(QStringLiteral("photo.jpg"));
    PictureFiles::save(photo, jpeg, PictureFiles::Format::Jpeg);
    const QString vips = QStandardPaths::findExecutable(QStringLiteral("vips"));
    const QString in = dir.filePath(QStringLiteral("in.v"));
    const QString out = dir.filePath(QStringLiteral("out.v"));
    Time vipsStart{0, 0};
    if (!vips.isEmpty()) {
        QProcess::execute(vips, {QStringLiteral("copy"), jpeg, in});
        vipsStart = vipsTime(vips, repeats, {QStringLiteral("--version")});
    }
    std::printf("picture %dx%d (%.1f megapixels), %d runs each, best shown; vips start-up %.0f ms (cpu %.0f ms) taken off\n",
                photo.width(), photo.height(), photo.width() * photo.height() / 1e6, repeats, vipsStart.wall,
                vipsStart.cpu);
    std::printf("wall: elapsed ms; cpu/2: processor ms over both cores (what an idle machine shows); the goal is\n"
                "judged on cpu/2, and the ratio to vips on processor time\n");
    std::printf("%-28s %8s %8s %9s %9s %7s  %s\n", "effect", "wall", "cpu/2", "vips wall", "vips cpu", "ratio", "goal");

    const QImage work = TzelPaintFX::toWorkFormat(photo);
    int failures = 0;
    auto row = [&](const char *name, const std::function<void(QImage &)> &effect, const QStringList &vipsArgs = {}) {
        if (!only.isEmpty() && !QString::fromUtf8(name).contains(only, Qt::CaseInsensitive))
            return;
        QImage img;
        const Time plain = best(repeats, [&] { img = work.copy(); });
        const Time t = best(repeats, [&] {
            img = work.copy();
            effect(img);
        });
        const double wall = std::max(0.0, t.wall - plain.wall), cpu = std::max(0.0, t.cpu - plain.cpu);
        Time twin{0, 0};
        if (!vips.isEmpty() && !vipsArgs.isEmpty()) {
            twin = vipsTime(vips, repeats, vipsArgs);
            twin.wall = std::max(1.0, twin.wall - vipsStart.wall);
            twin.cpu = std::max(1.0, twin.cpu - vipsStart.cpu);
        }
        const bool ok = cpu / 2 <= kGoalMs && (twin.cpu == 0 || cpu <= kVipsFactor * twin.cpu);
        failures += ok ? 0 : 1;
        if (twin.cpu > 0)
            std::printf("%-28s %8.1f %8.1f %9.1f %9.1f %7.2f  %s\n", name, wall, cpu / 2, twin.wall, twin.cpu,
                        cpu / twin.cpu, ok ? "ok" : "MISSED");
        else
            std::printf("%-28s %8.1f %8.1f %9s %9s %7s  %s\n", name, wall, cpu / 2, "-", "-", "-", ok ? "ok" : "MISSED");
        std::fflush(stdout);
    };

    TzelDrawImage host;
    // Each effect at a quarter of its range; twist and fish-eye, whose cost
    // depends on the value, also at their start value and at half range,
    // and the blur (v + 1 passes) at its strongest.
    std::vector<std::pair<EffectEntry, int>> runs;
    for (const EffectEntry &e : EffectList()) {
        runs.emplace_back(e, e.number == 54 ? 64 : std::max(e.start, e.minimum + (e.maximum - e.minimum) / 4));
        if (e.number == 10 || e.number == 11)
            for (int v : {e.start, e.minimum + (e.maximum - e.minimum) / 2})
                if (v != runs.back().second)
                    runs.emplace_back(e, v);
        if (e.number == 3)
            runs.emplace_back(e, e.maximum);
    }
    for (const auto &[e, v] : runs) {
        const QString name = QString::fromUtf8(e.german) + QStringLiteral(" (") + QString::number(v) + u')';
        row(name.toUtf8().constData(), [&](QImage &img) {
            switch (e.number) {
            case 16: TzelPaintFX::LightTable(img, v); break;
            case 25: TzelPaintFX::Emboss(img); break;
            case 41: TzelPaintFX::Skew(img, v); break;
            case 42: TzelPaintFX::Plasma(img, v); break;
            case 53: TzelPaintFX::Solarize(img, v); break;
            case 54: TzelPaintFX::Posterize(img, v); break;
            case 3: TzelPaintFX::Blur(img, v); break;
            case 5: TzelPaintFX::ColorNoise(img, v, 1); break;
            case 6: TzelPaintFX::GreyNoise(img, v, 1); break;
            case 8: TzelPaintFX::SeamlessEdges(img, v); break;
            case 9: TzelPaintFX::Mosaic(img, v); break;
            case 10: TzelPaintFX::Twist(img, v); break;
            case 11: TzelPaintFX::FishEye(img, v); break;
            case 26: case 27: case 28: TzelPaintFX::ChannelKey(img, TzelPaintFX::Channel(e.number - 26), v, false); break;
            case 29: case 30: case 31: TzelPaintFX::ChannelKey(img, TzelPaintFX::Channel(e.number - 29), v, true); break;
            case 49: TzelPaintFX::Tiles(img, v, false); break;
            case 50: TzelPaintFX::Tiles(img, v, true); break;
            }
        });
    }
    row("Helligkeit/Kontrast/Farbe", [](QImage &img) { TzelPaintFX::BrightnessColorContrast(img, 20, 300, 30); });
    row("Farbkorrektur RGB", [](QImage &img) { TzelPaintFX::ColorBalance(img, 100, 83, 34); });
    row("Schwarz-Weiß", [](QImage &img) { TzelPaintFX::Grey(img); },
        {QStringLiteral("colourspace"), in, out, QStringLiteral("b-w")});
    row("Weichzeichnen (radius 15)", [](QImage &img) { TzelPaintFX::GaussianBlur(img, 15); },
        {QStringLiteral("gaussblur"), in, out, QStringLiteral("5")});
    row("Schärfer (500)", [](QImage &img) { TzelPaintFX::Sharpen(img, 500); },
        {QStringLiteral("sharpen"), in, out});
    row("nach rechts drehen", [](QImage &img) { img = PictureOps::Turned(img, PictureOps::Turn::Right); },
        {QStringLiteral("rot"), in, out, QStringLiteral("d90")});
    // The size dialog's scaler on the picture as the editor holds it.
    const QImage held = photo.convertToFormat(QImage::Format_RGB32);
    row("halbe Größe", [&](QImage &img) {
        img = Geometry::Resized(held, held.size() / 2, Geometry::Filter::Resample);
    }, {QStringLiteral("resize"), in, out, QStringLiteral("0.5")});

    // Opening: the working copy, its thumbnail and a reduced decode for the
    // view; the full decode follows on a worker.
    QTemporaryDir work2;
    PictureDocument doc(WorkingCopy::Folders::in(work2.path()));
    const Time open = best(repeats, [&] {
        doc.openFile(jpeg);
        PictureFiles::load(doc.workingPath(0), nullptr, QSize(1000, 750));
    });
    const double openMs = open.cpu;   // one thread: processor time is the idle machine's wall clock
    const double fullMs = bestMs(repeats, [&] { PictureFiles::load(doc.workingPath(0)); });
    const bool openOk = openMs <= 200;
    failures += openOk ? 0 : 1;
    std::printf("%-28s %8.1f %8.1f %9s %9s %7s  %s (cpu ms; full decode behind it: %.0f ms)\n",
                "open 12 MP until shown", open.wall, openMs, "-", "-", "-", openOk ? "ok" : "MISSED", fullMs);
    std::printf("%d figure(s) missed the goal (each effect <= %.0f ms, <= %.1f x vips; opening <= 200 ms)\n", failures,
                kGoalMs, kVipsFactor);
    return 0;
}
