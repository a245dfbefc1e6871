// Loading a slideshow of 1000 pictures whose thumbnails exist: no picture
// is decoded, sizes come from the headers, dates from the EXIF blocks, and
// the thumbnails are the only pixels decoded. Prints the CPU time of that
// load beside ffmpeg decoding the same thumbnails, measured in the same run.

#include "app/ProcessSetup.h"
#include "project/ProjectStore.h"
#include "util/JpegIO.h"
#include "util/TextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>

namespace {

// One generated JPEG is written under 1000 names into a slideshow folder, together with its
// picture list and settings. A first LoadSlideshow makes the thumbnails and is reported
// separately. Three more loads, each into an empty Slideshow, then find them on disk, and the best
// one counts. The order matters, because both these loads and the closing ffmpeg run depend on the
// thumbnail files left by the first load.
constexpr int kPictures = 1000;

// User and system time added together, over all threads for RUSAGE_SELF or over ended and awaited
// children for RUSAGE_CHILDREN. Both counters only grow, so callers take the difference of two
// readings.
double cpuSeconds(int who)
{
    rusage u{};
    getrusage(who, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// A 1600 x 1200 photograph-like JPEG, with an EXIF date when exiftool is there.
QByteArray makePicture(const QString &scratch)
{
    QImage img(1600, 1200, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 1600, 1200);
    g.setColorAt(0, QColor(220, 120, 40));
    g.setColorAt(1, QColor(30, 80, 160));
    p.fillRect(img.rect(), g);
    // The remainders keep each square inside the picture: x stays below 1500 and y below 1100,
    // which leaves room for the 100 pixels. Square 16 lands at 52, 848.
    for (int i = 0; i < 40; ++i)
        p.fillRect((i * 97) % 1500, (i * 53) % 1100, 100, 100, QColor::fromHsv((i * 37) % 360, 180, 200));
    // The painter has to finish before the image it draws on is encoded.
    p.end();
    const QString path = scratch + QStringLiteral("/source.jpg");
    TextFile::writeAtomic(path, JpegIO::encode(img, 85));
    if (!QStandardPaths::findExecutable(QStringLiteral("exiftool")).isEmpty())
        QProcess::execute(QStringLiteral("exiftool"),
                          {QStringLiteral("-q"), QStringLiteral("-overwrite_original"),
                           QStringLiteral("-DateTimeOriginal=2019:07:14 10:11:12"), path});
    // Read back from disk instead of returning the encoded bytes, because exiftool changes the
    // file itself and the date would otherwise be lost.
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

int main(int argc, char **argv)
{
    SetupProcess(ProcessKind::Headless);
    QGuiApplication app(argc, argv);
    QTemporaryDir scratch(QDir::tempPath() + QStringLiteral("/bench-project-XXXXXX"));
    const QString root = scratch.path() + QStringLiteral("/");
    const QString folder = root + QStringLiteral("Diashow_0001");
    QDir().mkpath(folder);

    // Drawn, encoded and dated just once; the loop below writes the same bytes 1000 times.
    const QByteArray picture = makePicture(scratch.path());
    QStringList lines;
    for (int i = 1; i <= kPictures; ++i) {
        // Four digits with leading zeros, p0001.jpg to p1000.jpg. The ffmpeg run at the end counts
        // through the thumbnails with %04d from 1, so both patterns must change together.
        const QString name = QStringLiteral("p%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
        QFile f(folder + u'/' + name);
        f.open(QIODevice::WriteOnly);
        f.write(picture);
        // One line per picture, file name and text parted by a bar, such as "p0007.jpg|Bild 7".
        lines << name + QStringLiteral("|Bild ") + QString::number(i);
    }
    TextFile::writeLines(folder + QStringLiteral("/Pictures.ini"), lines);
    TextFile::writeLines(folder + QStringLiteral("/Diashow.ini"),
                         {QStringLiteral("[DIASHOW]"), QStringLiteral("Titel=Benchmark"), QStringLiteral("Time=4")});

    StoreContext context;
    context.slideshowRoot = root;
    Slideshow show;
    ProjectStore store(show, context);

    QElapsedTimer wall;
    wall.start();
    double cpu = cpuSeconds(RUSAGE_SELF);
    store.LoadSlideshow(folder);  // makes the thumbnails
    const double firstCpu = cpuSeconds(RUSAGE_SELF) - cpu;
    const double firstWall = wall.elapsed() / 1000.0;

    double best = 1e9, bestWall = 1e9;
    for (int run = 0; run < 3; ++run) {
        // A new Slideshow and store for each run, so that no rows or thumbnails held in memory by
        // an earlier load are reused through them.
        Slideshow again;
        ProjectStore reader(again, context);
        wall.restart();
        cpu = cpuSeconds(RUSAGE_SELF);
        reader.LoadSlideshow(folder);
        // The lowest processor time and the lowest wall time are kept separately and may stem from
        // different runs.
        best = std::min(best, cpuSeconds(RUSAGE_SELF) - cpu);
        bestWall = std::min(bestWall, wall.elapsed() / 1000.0);
        // A load that broke off early would look fast, so the row count and the last thumbnail are
        // checked before the figure is used. The size comes first, which keeps back() from being
        // called on an empty list.
        if (again.pictures.size() != size_t(kPictures) || again.pictures.back().GThumb.isNull()) {
            std::fprintf(stderr, "bench-project-load: load gave %zu rows\n", again.pictures.size());
            return 1;
        }
    }

    std::printf("LoadSlideshow, %d pictures 1600x1200, thumbnails made:   %.3f s CPU (%.3f s wall)\n", kPictures,
                firstCpu, firstWall);
    std::printf("LoadSlideshow, %d pictures 1600x1200, thumbnails exist:  %.3f s CPU (%.3f s wall)\n", kPictures,
                best, bestWall);

    // Reference: ffmpeg decoding the same 1000 thumbnails.
    if (!QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty()) {
        // The counter already holds earlier children, such as exiftool, so only the increase from
        // here on belongs to ffmpeg.
        const double before = cpuSeconds(RUSAGE_CHILDREN);
        wall.restart();
        // execute returns after ffmpeg has ended, and only then does its time appear in
        // RUSAGE_CHILDREN. The null output discards the decoded pictures, so nothing is encoded or
        // written.
        QProcess::execute(QStringLiteral("ffmpeg"),
                          {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-threads"),
                           QStringLiteral("1"), QStringLiteral("-start_number"), QStringLiteral("1"),
                           QStringLiteral("-i"), folder + QStringLiteral("/_THUMB_p%04d.jpg"),
                           QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")});
        std::printf("reference: ffmpeg decoding the %d thumbnails:            %.3f s CPU (%.3f s wall)\n",
                    kPictures, cpuSeconds(RUSAGE_CHILDREN) - before, wall.elapsed() / 1000.0);
    }
    return 0;
}
