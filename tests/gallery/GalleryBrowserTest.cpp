/*
 * Runs melvora-make once for the whole suite and looks at the resulting web folder with other
 * programs. The setup redirects the home and XDG folders into a temporary folder and keeps output
 * and exit code in static members, which the tests share. Page checks go two ways: chromium()
 * returns the document after its scripts ran, and screenshot() renders it to an image whose pixels
 * are counted. A failed build is reported by the test of the command itself, while the page tests
 * need its files.
 */
#include "TestSupport.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

// The example slideshow's gallery built by melvora-make and opened the way a
// visitor opens it: in Chromium (headless), checked by tidy.
namespace {

using testsupport::TempFolder;

class GalleryBrowser : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Held by pointer so that the folder can be removed in TearDownTestSuite, after the last
        // test, rather than at program exit.
        s_home = new TempFolder;
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Home and XDG folders all point into the temporary folder, so programs that follow these
        // variables neither read nor change the settings of the person running the tests.
        env.insert("HOME", s_home->path());
        env.insert("XDG_CONFIG_HOME", s_home->path() + "/.config");
        env.insert("XDG_DATA_HOME", s_home->path() + "/.local/share");
        env.insert("XDG_CACHE_HOME", s_home->path() + "/.cache");
        env.insert("LANG", "de_DE.UTF-8");
        p.setProcessEnvironment(env);
        p.start(testsupport::binDir() + "/melvora-make", {"gallery", "Diashow_0001", "--out", s_home->file("web")});
        // If the program does not finish within two minutes, the function returns here and s_exit
        // keeps its starting value of -1.
        ASSERT_TRUE(p.waitForFinished(120000));
        s_err = p.readAllStandardError();
        s_out = p.readAllStandardOutput();
        s_exit = p.exitCode();
    }
    static void TearDownTestSuite()
    {
        delete s_home;
        s_home = nullptr;
    }

    static QString page(const QString &name) { return s_home->file("web/" + name); }

    // Chromium as a visitor: its own profile, no sandbox when running as root.
    static QByteArray chromium(const QStringList &args, QByteArray *log = nullptr)
    {
        // A new profile for each call, so no cache or stored state carries over between pages. It
        // is deleted on return, by which time the process has ended.
        QTemporaryDir profile;
        QProcess p;
        QStringList all = {"--headless", "--disable-gpu", "--no-sandbox", "--user-data-dir=" + profile.path(),
                           "--no-first-run", "--enable-logging=stderr", "--v=0", "--window-size=800,700"};
        p.start("chromium", all + args);
        // After a kill the second wait lets the process really end, so what it printed until then
        // can still be collected below.
        if (!p.waitForFinished(90000)) {
            p.kill();
            p.waitForFinished();
        }
        if (log)
            *log = p.readAllStandardError();
        return p.readAllStandardOutput();
    }

    static QImage screenshot(const QString &file, int virtualMs, QByteArray *log = nullptr)
    {
        // The time is part of the name because one page is shot twice: shot-slideshow-1000.png
        // must not be overwritten by shot-slideshow-5000.png.
        const QString png = s_home->file(QStringLiteral("shot-%1-%2.png").arg(QFileInfo(file).baseName()).arg(virtualMs));
        chromium({"--virtual-time-budget=" + QString::number(virtualMs), "--screenshot=" + png,
                  QUrl::fromLocalFile(file).toString()},
                 log);
        // The image is null when Chromium wrote no file; callers check for that before reading
        // pixels.
        return QImage(png);
    }

    // Pixels of a region that are clearly not the white page.
    static int picturePixels(const QImage &image, QRect region)
    {
        // Dark pixels count by their grey value, bright but colourful ones by their saturation;
        // white has grey 255 and saturation 0 and is left out. The loops also stop at the image's
        // edge, so a region may reach beyond it.
        int n = 0;
        for (int y = region.top(); y <= region.bottom() && y < image.height(); ++y)
            for (int x = region.left(); x <= region.right() && x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 200 || qSaturation(image.pixel(x, y)) > 60)
                    ++n;
        return n;
    }
    static int qSaturation(QRgb p) { return QColor(p).hsvSaturation(); }

    static void expectNoScriptErrors(const QByteArray &log)
    {
        // Messages from page scripts reach this log through --enable-logging=stderr. ADD_FAILURE
        // does not stop the test, so further lines are reported too.
        for (const QByteArray &line : log.split('\n'))
            if (line.contains("CONSOLE") || line.contains("Uncaught"))
                ADD_FAILURE() << line.constData();
    }

    static inline TempFolder *s_home = nullptr;
    static inline QByteArray s_out, s_err;
    static inline int s_exit = -1;
};

TEST_F(GalleryBrowser, MakeCommandBuildsTheGallery)
{
    ASSERT_EQ(s_exit, 0) << s_err.constData();
    EXPECT_EQ(QString::fromUtf8(s_out).trimmed(), page("gallery.html"));
    EXPECT_EQ(QDir(s_home->file("web")).entryList({"*_thumb.jpg"}).size(), 9);
    // Nine picture pages plus gallery.html and slideshow.html.
    EXPECT_EQ(QDir(s_home->file("web")).entryList({"*.html"}).size(), 11);
}

TEST_F(GalleryBrowser, TidyFindsNoErrors)
{
    ASSERT_TRUE(testsupport::haveProgram("tidy"));
    for (const QString &name : QDir(s_home->file("web")).entryList({"*.html"})) {
        QProcess p;
        // The pages are written in code page 1252, so tidy is told to read them that way.
        p.start("tidy", {"-errors", "-quiet", "-win1252", page(name)});
        ASSERT_TRUE(p.waitForFinished(30000));
        // 0: clean, 1: warnings only, 2: errors.
        EXPECT_LT(p.exitCode(), 2) << name.toStdString() << "\n" << p.readAllStandardError().constData();
    }
}

TEST_F(GalleryBrowser, IndexShowsEveryThumbnailAndLinksToItsPage)
{
    ASSERT_TRUE(testsupport::haveProgram("chromium"));
    QByteArray log;
    const QByteArray dom = chromium({"--dump-dom", QUrl::fromLocalFile(page("gallery.html")).toString()}, &log);
    expectNoScriptErrors(log);
    EXPECT_EQ(dom.count("_thumb.jpg\""), 9) << dom.constData();
    EXPECT_TRUE(dom.contains("<a href=\"abendrot.html\">"));

    // The threshold below is half the area of nine thumbnails, 46080 pixels, which leaves room for
    // bright picture parts and rounding.
    const QImage shot = screenshot(page("gallery.html"), 500);
    ASSERT_FALSE(shot.isNull());
    // Nine framed photographs of about 128 x 80 pixels fill the table.
    EXPECT_GT(picturePixels(shot, QRect(0, 120, 800, 340)), 9 * 128 * 80 / 2);
}

TEST_F(GalleryBrowser, PicturePageShowsTheLargePicture)
{
    QByteArray log;
    const QByteArray dom = chromium({"--dump-dom", QUrl::fromLocalFile(page("abendrot.html")).toString()}, &log);
    expectNoScriptErrors(log);
    EXPECT_TRUE(dom.contains("src=\"abendrot.jpg\""));
    EXPECT_TRUE(dom.contains("<a href=\"blaue_stunde.html\"><img src=\"previous.gif\""));
    // The picture must cover at least 75000 of the region's 150000 pixels.
    const QImage shot = screenshot(page("abendrot.html"), 500);
    ASSERT_FALSE(shot.isNull());
    EXPECT_GT(picturePixels(shot, QRect(150, 80, 500, 300)), 400 * 250 * 3 / 4);
    // The navigation buttons are loaded pictures, not empty boxes.
    EXPECT_GT(picturePixels(shot, QRect(300, 50, 200, 45)), 3 * 32 * 32 / 2);
}

TEST_F(GalleryBrowser, SlideshowPageFadesToTheNextPicture)
{
    QByteArray log;
    const QByteArray dom = chromium({"--virtual-time-budget=1000", "--dump-dom",
                                     QUrl::fromLocalFile(page("slideshow.html")).toString()},
                                    &log);
    expectNoScriptErrors(log);
    // The script built its layers inside the wrapper, starting at the first picture.
    EXPECT_TRUE(dom.contains("class=\"fadeslidelayer\"")) << dom.constData();
    EXPECT_TRUE(dom.contains("src=\"bootssteg.jpg\""));
    EXPECT_TRUE(dom.contains("Morgens am Bootssteg"));

    QByteArray log1, log2;
    // The shots are 4000 milliseconds of virtual time apart, enough for the page to move on to
    // another picture.
    const QImage first = screenshot(page("slideshow.html"), 1000, &log1);
    const QImage later = screenshot(page("slideshow.html"), 5000, &log2);
    expectNoScriptErrors(log1 + log2);
    ASSERT_FALSE(first.isNull());
    // Equal sizes matter because the loop below reads both images at the same coordinates.
    ASSERT_EQ(first.size(), later.size());
    const QRect box(200, 95, 390, 240);
    EXPECT_GT(picturePixels(first, box), 390 * 240 / 2);
    int changed = 0;
    // A pixel counts as changed when its grey value moves by more than 24. More than a quarter of
    // the box, 23400 of 93600 pixels, has to change.
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (std::abs(qGray(first.pixel(x, y)) - qGray(later.pixel(x, y))) > 24)
                ++changed;
    EXPECT_GT(changed, box.width() * box.height() / 4);
}

} // namespace
