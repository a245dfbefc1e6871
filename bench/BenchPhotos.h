#pragma once

#include "util/JpegIO.h"
#include "util/TextFile.h"

#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <QImage>
#include <QPainter>
#include <QString>

#include <cstdio>
#include <memory>
#include <vector>

// The shipped preview photographs scaled up to 4000 x 3000 (12 megapixels),
// a little different each so that no two files are the same, written as
// foto_NNNN.jpg into folder. False when they cannot be made.
inline bool MakeBenchPhotos(const QString &folder, int count)
{
    const QString data = QStringLiteral(MELVORA_SOURCE_DIR) + QStringLiteral("/data/");
    QImage bases[2] = {QImage(data + QStringLiteral("preview1.jpg")), QImage(data + QStringLiteral("preview2.jpg"))};
    for (QImage &b : bases) {
        if (b.isNull())
            return false;
        b = b.convertToFormat(QImage::Format_RGB32).scaled(4000, 3000, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    std::vector<QByteArray> jpegs;
    for (int v = 0; v < 8; ++v) {
        QImage img = bases[v % 2];
        QPainter p(&img);
        p.fillRect(200 + v * 300, 200 + v * 200, 400, 300, QColor::fromHsv(v * 45, 200, 220));
        p.end();
        jpegs.push_back(JpegIO::encode(img, 88));
    }
    for (int i = 0; i < count; ++i)
        if (!TextFile::writeAtomic(QStringLiteral("%1/foto_%2.jpg").arg(folder).arg(i, 4, 10, QLatin1Char('0')),
                                   jpegs[size_t(i) % jpegs.size()]))
            return false;
    return true;
}

// Makes count photographs in a folder "fotos" below under, saying so on the
// way. Answers the folder, or an empty text (with a message) when they
// cannot be made.
inline QString MakeBenchPhotoFolder(const QString &under, int count)
{
    const QString photos = under + QStringLiteral("/fotos");
    QDir().mkpath(photos);
    std::printf("making %d photographs of 4000 x 3000 ...\n", count);
    if (!MakeBenchPhotos(photos, count)) {
        std::fprintf(stderr, "could not make the photographs\n");
        return {};
    }
    return photos;
}

// vipsthumbnail over files with one single-threaded process per worker,
// each on its share; size is vipsthumbnail's --size, outName its -o
// pattern. Answers the seconds it took.
inline double RunVipsThumbnail(const QString &vips, const QStringList &files, const QString &size,
                               const QString &outName, int processes)
{
    QElapsedTimer t;
    t.start();
    std::vector<std::unique_ptr<QProcess>> procs;
    for (int k = 0; k < processes; ++k) {
        QStringList args{QStringLiteral("--size"), size, QStringLiteral("-o"), outName};
        for (qsizetype i = k; i < files.size(); i += processes)
            args << files.at(i);
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VIPS_CONCURRENCY"), QStringLiteral("1"));
        p->setProcessEnvironment(env);
        p->start(vips, args);
        procs.push_back(std::move(p));
    }
    for (auto &p : procs)
        p->waitForFinished(-1);
    return double(t.nsecsElapsed()) / 1e9;
}
