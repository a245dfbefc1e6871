// Filling the source grid from a folder of 12-megapixel photographs with a
// cold thumbnail cache, beside vipsthumbnail making 70-pixel-high
// thumbnails of the same files with the same number of threads, in the
// same run. Prints thumbnails per second of both.
//
// bench-source-grid [COUNT] [THREADS]   (defaults 200 and 2)

#include "BenchPhotos.h"
#include "app/ProcessSetup.h"
#include "project/SourceGridFill.h"
#include "util/JpegIO.h"
#include "util/TextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

double fillSeconds(const QString &folder, const QString &thumbs, int threads, int *rows)
{
    SourceGridFill fill(thumbs);
    QEventLoop loop;
    int n = 0;
    QObject::connect(&fill, &SourceGridFill::rowsReady, [&](const QVector<SourceRow> &r) { n += int(r.size()); });
    QObject::connect(&fill, &SourceGridFill::finished, &loop, &QEventLoop::quit);
    QElapsedTimer t;
    t.start();
    fill.start(folder, threads);
    loop.exec();
    *rows = n;
    return double(t.nsecsElapsed()) / 1e9;
}


} // namespace

int main(int argc, char **argv)
{
    SetupProcess(ProcessKind::Headless);
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 200;
    const int threads = argc > 2 ? std::max(1, atoi(argv[2])) : 2;
    QTemporaryDir tmp;
    const QString photos = MakeBenchPhotoFolder(tmp.path(), count);
    if (photos.isEmpty())
        return 1;
    // Both read the files from the page cache alike; "cold" means no
    // cached thumbnail exists yet.

    int rows = 0;
    const double ours = fillSeconds(photos, tmp.path() + QStringLiteral("/thumbs"), threads, &rows);
    std::printf("source grid fill: %d thumbnails in %.2f s = %.1f per second (%d threads, cold cache)\n",
                rows, ours, rows / ours, threads);

    const QString vips = QStandardPaths::findExecutable(QStringLiteral("vipsthumbnail"));
    if (vips.isEmpty()) {
        std::printf("vipsthumbnail: not installed (Debian libvips-tools)\n");
        return 0;
    }
    const QString out = tmp.path() + QStringLiteral("/vips");
    QDir().mkpath(out);
    const QStringList files = SourceThumbs::jpegFiles(photos);
    const double theirs = RunVipsThumbnail(vips, files, QStringLiteral("x70"), out + QStringLiteral("/%s.jpg[Q=90]"), threads);
    const int made = int(QDir(out).entryList(QDir::Files).size());
    std::printf("vipsthumbnail:    %d thumbnails in %.2f s = %.1f per second (%d processes of one thread)\n",
                made, theirs, made / theirs, threads);
    std::printf("ratio: %.2f\n", (rows / ours) / (made / theirs));
    return 0;
}
