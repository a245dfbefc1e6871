/*
 * Builds the pictures, text files and stores that the store tests work on. A StoreFixture keeps
 * its slideshow root, temp folder and error log inside one temporary folder, and its constructor
 * hands the store the fixture's own show, dialogs and log, so a test can change the show directly
 * and read back what the store reported. makeProject writes a folder below the root and source
 * writes a picture outside it, both through the two free functions.
 */
#include "ProjectFixtures.h"

#include "util/JpegIO.h"
#include "util/TextFile.h"

#include <QDir>
#include <QImage>
#include <QPainter>

namespace projecttest {

bool makeJpeg(const QString &path, int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, QColor(200, 40, 40));
    g.setColorAt(1, QColor(40, 60, 220));
    p.fillRect(img.rect(), g);
    // Painting has to be finished before the image is encoded below.
    p.end();
    QDir().mkpath(QFileInfo(path).absolutePath());
    return TextFile::writeAtomic(path, JpegIO::encode(img, 85));
}

bool writeLines(const QString &path, const QStringList &lines)
{
    // Callers may name a file in a folder that does not exist yet; makeProject relies on this for
    // its new folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return TextFile::writeLines(path, lines);
}

StoreFixture::StoreFixture(bool german)
{
    root = temp.path() + QStringLiteral("/root/");
    QDir().mkpath(root);
    log.setPath(temp.file(QStringLiteral("ErrorLog.txt")));
    log.setTitle(QStringLiteral("Melvora"));
    StoreContext c;
    c.slideshowRoot = root;
    c.tempFolder = temp.path() + QStringLiteral("/tmp/");
    QDir().mkpath(c.tempFolder);
    c.german = german;
    c.productName = QStringLiteral("Melvora Deluxe");
    c.dialogs = &dialogs;
    c.errorLog = &log;
    // A message shows up as its number, so a test can expect "text 10001" whatever the language.
    c.translate = [](int n) { return QStringLiteral("text %1").arg(n); };
    store = std::make_unique<ProjectStore>(show, c);
}

QString StoreFixture::logText() const
{
    return QString::fromUtf8(testsupport::readFile(temp.file(QStringLiteral("ErrorLog.txt"))));
}

QString StoreFixture::makeProject(const QString &name, const QString &title, const QStringList &pictures,
                                  const QStringList &picturesIniLines)
{
    const QString folder = root + name;
    writeLines(folder + QStringLiteral("/Diashow.ini"),
               {QStringLiteral("[DIASHOW]"), QStringLiteral("Titel=") + title, QStringLiteral("Time=5")});
    for (const QString &p : pictures)
        makeJpeg(folder + u'/' + p, 320, 240);
    writeLines(folder + QStringLiteral("/Pictures.ini"), picturesIniLines);
    return folder;
}

QString StoreFixture::source(const QString &name, int w, int h)
{
    const QString path = temp.path() + QStringLiteral("/source/") + name;
    makeJpeg(path, w, h);
    return path;
}

} // namespace projecttest
