// The picture editor's effects on a 12-megapixel photograph, each timed
// (best of three) beside the vips program's operation of the same name on
// the same picture in the same run; and the time from opening a
// 12-megapixel JPEG until the editor can show it.
//
// bench-editor-effects [REPEATS]   (default 3)

#include "app/ProcessSetup.h"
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

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr double kGoalMs = 150;
constexpr double kVipsFactor = 1.5;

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

double bestMs(int repeats, const std::function<void()> &run)
{
    double best = 1e18;
    for (int i = 0; i < repeats; ++i) {
        QElapsedTimer t;
        t.start();
        run();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

// vips reads and writes its own format in place (memory-mapped), so the
// figure is mostly the operation; its start-up is measured and taken off.
double vipsMs(const QString &vips, int repeats, const QStringList &args)
{
    return bestMs(repeats, [&] { QProcess::execute(vips, args); });
}

} // namespace

int main(int argc, char **argv)
{
    SetupProcess(ProcessKind::Headless);
    QCoreApplication app(argc, argv);
    const int repeats = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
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
    double vipsStart = 0;
    if (!vips.isEmpty()) {
        QProcess::execute(vips, {QStringLiteral("copy"), jpeg, in});
        vipsStart = vipsMs(vips, repeats, {QStringLiteral("--version")});
    }
    std::printf("picture %dx%d (%.1f megapixels), %d runs each, best shown; vips start-up %.0f ms taken off\n",
                photo.width(), photo.height(), photo.width() * photo.height() / 1e6, repeats, vipsStart);
    std::printf("%-28s %10s %10s %8s  %s\n", "effect", "ms", "vips ms", "ratio", "goal");

    const QImage work = TzelPaintFX::toWorkFormat(photo);
    int failures = 0;
    auto row = [&](const char *name, const std::function<void(QImage &)> &effect, const QStringList &vipsArgs = {}) {
        QImage img;
        const double ms = bestMs(repeats, [&] {
            img = work.copy();
            effect(img);
        }) - bestMs(repeats, [&] { img = work.copy(); });
        double twin = 0;
        if (!vips.isEmpty() && !vipsArgs.isEmpty())
            twin = std::max(1.0, vipsMs(vips, repeats, vipsArgs) - vipsStart);
        const bool ok = ms <= kGoalMs && (twin == 0 || ms <= kVipsFactor * twin);
        failures += ok ? 0 : 1;
        if (twin > 0)
            std::printf("%-28s %10.1f %10.1f %8.2f  %s\n", name, ms, twin, ms / twin, ok ? "ok" : "MISSED");
        else
            std::printf("%-28s %10.1f %10s %8s  %s\n", name, ms, "-", "-", ok ? "ok" : "MISSED");
        std::fflush(stdout);
    };

    TzelDrawImage host;
    for (const EffectEntry &e : EffectList()) {
        const int v = e.number == 54 ? 64 : std::max(e.start, e.minimum + (e.maximum - e.minimum) / 4);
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
    row("halbe Größe", [](QImage &img) {
        img = img.scaled(img.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }, {QStringLiteral("resize"), in, out, QStringLiteral("0.5")});

    // Opening: the working copy, its thumbnail and a reduced decode for the
    // view; the full decode follows on a worker.
    QTemporaryDir work2;
    PictureDocument doc(WorkingCopy::Folders::in(work2.path()));
    const double openMs = bestMs(repeats, [&] {
        doc.openFile(jpeg);
        PictureFiles::load(doc.workingPath(0), nullptr, QSize(1000, 750));
    });
    const double fullMs = bestMs(repeats, [&] { PictureFiles::load(doc.workingPath(0)); });
    const bool openOk = openMs <= 200;
    failures += openOk ? 0 : 1;
    std::printf("%-28s %10.1f %10s %8s  %s (full decode behind it: %.0f ms)\n", "open 12 MP until shown", openMs, "-",
                "-", openOk ? "ok" : "MISSED", fullMs);
    std::printf("%d figure(s) missed the goal (each effect <= %.0f ms, <= %.1f x vips; opening <= 200 ms)\n", failures,
                kGoalMs, kVipsFactor);
    return 0;
}
