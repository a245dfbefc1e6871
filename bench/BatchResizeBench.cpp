// The picture editor's batch size: 12-megapixel photographs resized to
// 1920 pixels wide and written as JPEG on two workers, beside
// vipsthumbnail --size 1920 on the same folder with two processes, in the
// same run. Prints both times and the ratio (goal: at most 1.2 x vips).
//
// bench-batch-resize [COUNT] [WORKERS]   (defaults 200 and 2)

#include "BenchPhotos.h"
#include "app/ProcessSetup.h"
#include "editor/Batch.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    SetupProcess(ProcessKind::Headless);
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 200;
    const int workers = argc > 2 ? std::max(1, atoi(argv[2])) : 2;
    QTemporaryDir tmp;
    const QString photos = MakeBenchPhotoFolder(tmp.path(), count);
    if (photos.isEmpty())
        return 1;
    const QStringList names = QDir(photos).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    QStringList files;
    const QString ours = tmp.path() + QStringLiteral("/batch");
    QDir().mkpath(ours);
    std::vector<Batch::Item> items;
    for (const QString &n : names) {
        files << photos + u'/' + n;
        items.push_back({photos + u'/' + n, ours + u'/' + n, PictureFiles::Format::Jpeg});
    }

    Batch::Operation op;
    op.width = 1920;
    Batch::Control control;
    control.workers = workers;
    QElapsedTimer t;
    t.start();
    const Batch::Result r = Batch::Run(items, op, control);
    const double mine = double(t.nsecsElapsed()) / 1e9;
    std::printf("batch resize:  %d pictures to 1920 px in %.2f s (%d workers)\n", r.written, mine, workers);

    const QString vips = QStandardPaths::findExecutable(QStringLiteral("vipsthumbnail"));
    if (vips.isEmpty()) {
        std::printf("vipsthumbnail: not installed (Debian libvips-tools)\n");
        return 0;
    }
    const QString out = tmp.path() + QStringLiteral("/vips");
    QDir().mkpath(out);
    const double theirs = RunVipsThumbnail(vips, files, QStringLiteral("1920"), out + QStringLiteral("/%s.jpg[Q=95]"), workers);
    const int made = int(QDir(out).entryList(QDir::Files).size());
    std::printf("vipsthumbnail: %d pictures to 1920 px in %.2f s (%d processes of one thread)\n", made, theirs, workers);
    std::printf("ratio (batch / vips): %.2f  (goal: at most 1.20)\n", mine / theirs);
    return r.written == int(items.size()) ? 0 : 1;
}
