// bench-transitions [REPEATS [all]]   ("all" also lists every style)
//
// Time of one transition frame per style at three frame sizes, on one core:
// the median over all styles and the slowest style, beside one plain memcpy
// of a frame as the floor. Each style's figure is the best of its runs, so
// that other work on a shared machine does not decide which style looks
// slowest. Masks and maps are worked out once per size and
// style before timing (as the first of the 20 frames of a transition does).

#include "app/ProcessSetup.h"
#include "project/TransitionCatalogue.h"
#include "render/TransitionRenderer.h"
#include "render/TransitionStyles.h"

#include <QGuiApplication>
#include <QImage>
#include <QTextStream>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double microseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

QImage ramp(QSize size, int seed)
{
    QImage img(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *row = reinterpret_cast<quint32 *>(img.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            row[x] = qRgb((x + seed) & 255, (y * 3 + seed) & 255, (x ^ y) & 255);
    }
    return img;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    SetupProcess(ProcessKind::Headless);
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    const int repeats = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    const bool listAll = argc > 2 && QByteArray(argv[2]) == "all";
    const QSize sizes[] = {{352, 288}, {720, 576}, {1920, 1080}};
    out << "transition frame, one core, best of " << repeats << " runs per style\n";
    for (const QSize size : sizes) {
        const QImage from = ramp(size, 0), to = ramp(size, 77);
        QImage frame(size, QImage::Format_RGB32);

        std::vector<double> copies;
        for (int r = 0; r < repeats * 4; ++r) {
            const auto t0 = Clock::now();
            std::memcpy(frame.bits(), from.constBits(), size_t(from.sizeInBytes()));
            copies.push_back(microseconds(Clock::now() - t0));
        }

        TransitionRenderer renderer;
        std::vector<double> perStyle;
        std::vector<double> setup;
        int worst = 0, worstSetup = 0;
        for (int style = 1; style <= transitions::kStyleCount; ++style) {
            renderer.setStyle(style);
            const auto s0 = Clock::now();
            renderer.render(from, to, 50, frame);
            setup.push_back(microseconds(Clock::now() - s0));
            if (setup.back() > setup[worstSetup])
                worstSetup = style - 1;
            std::vector<double> runs;
            for (int r = 0; r < repeats; ++r) {
                const int progress = 4 + (r * 5) % 96;
                const auto t0 = Clock::now();
                renderer.render(from, to, progress, frame);
                runs.push_back(microseconds(Clock::now() - t0));
            }
            perStyle.push_back(*std::min_element(runs.begin(), runs.end()));
            if (listAll)
                out << QStringLiteral("  %1 x %2 style %3: %4 ms, set-up %5 ms\n")
                           .arg(size.width())
                           .arg(size.height())
                           .arg(style)
                           .arg(perStyle.back() / 1000, 0, 'f', 3)
                           .arg(setup.back() / 1000, 0, 'f', 2);
            if (perStyle.back() > perStyle[worst])
                worst = style - 1;
        }
        out << QStringLiteral("%1 x %2: median %3 ms, slowest %4 ms (style %5 \"%6\"), memcpy %7 ms; "
                              "first frame of a style (set-up) median %8 ms, max %9 ms (style %10)\n")
                   .arg(size.width())
                   .arg(size.height())
                   .arg(median(perStyle) / 1000, 0, 'f', 3)
                   .arg(perStyle[worst] / 1000, 0, 'f', 3)
                   .arg(worst + 1)
                   .arg(NameOfStyle(worst + 1, QStringLiteral("ENGLISH")))
                   .arg(*std::min_element(copies.begin(), copies.end()) / 1000, 0, 'f', 3)
                   .arg(median(setup) / 1000, 0, 'f', 2)
                   .arg(setup[worstSetup] / 1000, 0, 'f', 2)
                   .arg(worstSetup + 1);
        out.flush();
    }
    return 0;
}
