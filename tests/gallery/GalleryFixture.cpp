/*
 * Prepares a gallery test inside the fixture's temporary folder: picture() writes a JPEG there and
 * returns its path, job() fills a GalleryJob with folders below it, and outLines() reads a result
 * back from the same out/ folder that job() names.
 */
#include "GalleryFixture.h"

#include "gallery/Generate.h"
#include "util/JpegIO.h"

#include <QDir>
#include <QPainter>

QString GalleryFixture::picture(const QString &name, int width, int height, QColor colour) const
{
    const QString path = tmp.file(QStringLiteral("pictures/") + name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    // For 400 x 300 the square is 200 x 150 at (100, 75). The temporary painter ends with this
    // statement, so the image is free before it is saved.
    QPainter(&image).fillRect(width / 4, height / 4, width / 2, height / 2, colour.darker(200));
    EXPECT_TRUE(JpegIO::saveFile(image, path, 90)) << path.toStdString();
    return path;
}

GalleryJob GalleryFixture::job(const QStringList &entries, const QString &language) const
{
    GalleryJob j;
    j.entries = entries;
    j.title = QStringLiteral("Urlaub");
    j.programName = QStringLiteral("Melvora Deluxe");
    j.languageWord = language;
    j.settingsFile = tmp.file(QStringLiteral("settings/Gallery_Diashow_0001.ini"));
    // Of the job's folders, only this one is created here.
    QDir().mkpath(tmp.file(QStringLiteral("settings")));
    j.outputFolder = tmp.path() + QStringLiteral("/out/");
    j.workingFolder = tmp.path() + QStringLiteral("/work/");
    j.fragmentFolder = tmp.path() + QStringLiteral("/fragments/");
    j.scriptFolder = testsupport::binDir() + QStringLiteral("/slidescript/");
    j.random = [](int) { return 0; };
    return j;
}

QStringList GalleryFixture::outLines(const QString &name) const
{
    return ReadGalleryLines(out(name));
}
