// The cliparts, masks and frames the program folder ships, found the way the
// editor's dialogs find them and read with the editor's own loaders; and one
// shipped frame put round a picture by the frames tool's rendering, and
// chosen in the editor's frames dialog.
#include "editor/FrameRender.h"
#include "editor/PictureFiles.h"
#include "editor/fBildModul.h"
#include "editor/fRahmen.h"
#include "util/JpegIO.h"

#include "MainWindowFixture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QPushButton>
#include <QSlider>

namespace {

QString programFolder()
{
    return testsupport::binDir() + u'/';
}

int maskAlpha(QRgb p)
{
    return (61 * qRed(p) + 174 * qGreen(p) + 21 * qBlue(p)) >> 8;
}

// Share of pixels with alpha at most low, and at least high.
std::pair<double, double> darkAndLight(const QImage &img, int low, int high)
{
    qint64 dark = 0, light = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const int a = maskAlpha(img.pixel(x, y));
            dark += a <= low;
            light += a >= high;
        }
    const double n = double(img.width()) * img.height();
    return {dark / n, light / n};
}

QStringList thumbnailsBelow(const QString &folder, bool recursive)
{
    QStringList found;
    QDirIterator it(folder, {QStringLiteral("*-thumb.jpg")}, QDir::Files,
                    recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (it.hasNext())
        found << it.next();
    found.sort();
    return found;
}

QString withoutThumb(const QString &thumb)
{
    return thumb.left(thumb.size() - int(sizeof("-thumb.jpg") - 1)) + QStringLiteral(".jpg");
}

TEST(ShippedArtwork, EveryClipartHasPictureMaskAndThumbnail)
{
    const QStringList thumbs = thumbnailsBelow(programFolder() + QStringLiteral("cliparts"), true);
    EXPECT_GE(thumbs.size(), 20);
    QSet<QString> folders;
    for (const QString &thumbPath : thumbs) {
        SCOPED_TRACE(thumbPath.toStdString());
        folders.insert(QFileInfo(thumbPath).path());
        const QString picturePath = withoutThumb(thumbPath);
        const QString maskPath = picturePath.left(picturePath.size() - 4) + QStringLiteral("-mask.jpg");
        const QImage thumb = JpegIO::decodeFile(thumbPath);
        const QImage picture = JpegIO::decodeFile(picturePath);
        const QImage mask = JpegIO::decodeFile(maskPath);
        ASSERT_FALSE(thumb.isNull());
        ASSERT_FALSE(picture.isNull());
        ASSERT_FALSE(mask.isNull());
        // The mask lies over the picture pixel for pixel; the thumbnail is
        // the same drawing made small for the gallery's 80-pixel rows.
        EXPECT_EQ(mask.size(), picture.size());
        EXPECT_LE(std::max(thumb.width(), thumb.height()), 80);
        EXPECT_NEAR(double(thumb.width()) / thumb.height(), double(picture.width()) / picture.height(), 0.05);
        EXPECT_GE(std::min(picture.width(), picture.height()), 200);
        // A clipart is a shape: opaque inside, transparent around it.
        const auto [transparent, opaque] = darkAndLight(mask, 8, 247);
        EXPECT_GT(transparent, 0.05);
        EXPECT_GT(opaque, 0.2);
        // The corners are outside every drawing.
        EXPECT_LE(maskAlpha(mask.pixel(0, 0)), 8);
    }
    // The gallery searches sub-folders, and the cliparts use them.
    EXPECT_GE(folders.size(), 2);
}

TEST(ShippedArtwork, EveryMaskHasBlackAndWhiteAreas)
{
    const QString folder = programFolder() + QStringLiteral("masks");
    const QStringList thumbs = thumbnailsBelow(folder, false);
    EXPECT_GE(thumbs.size(), 12);
    for (const QString &thumbPath : thumbs) {
        SCOPED_TRACE(thumbPath.toStdString());
        const QImage thumb = JpegIO::decodeFile(thumbPath);
        const QImage mask = JpegIO::decodeFile(withoutThumb(thumbPath));
        ASSERT_FALSE(thumb.isNull());
        ASSERT_FALSE(mask.isNull());
        EXPECT_GE(mask.width(), 320);
        EXPECT_NEAR(double(thumb.width()) / thumb.height(), double(mask.width()) / mask.height(), 0.05);
        // Somewhere the background shows, somewhere the picture stays.
        const auto [black, white] = darkAndLight(mask, 12, 243);
        EXPECT_GT(black, 0.03);
        EXPECT_GT(white, 0.05);
        // Grey levels: the three channels agree, so alpha is the grey.
        const QRgb mid = mask.pixel(mask.width() / 3, mask.height() / 3);
        EXPECT_NEAR(qRed(mid), qBlue(mid), 6);
    }
}

struct FrameFacts {
    double window = 0;         // share of exactly magenta pixels
    qint64 nearMagenta = 0;    // tinted pixels that are not exactly magenta
    qint64 magentaOnEdge = 0;  // magenta in the outermost two pixel rings
};

FrameFacts facts(const QImage &frame)
{
    FrameFacts f;
    qint64 magenta = 0;
    const QImage img = frame.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            const bool key = (p | 0xFF000000) == FrameRender::kKeyColour;
            magenta += key;
            if (!key && qRed(p) > 200 && qBlue(p) > 200 && qGreen(p) < 120)
                ++f.nearMagenta;
            const bool edge = x < 2 || y < 2 || x >= img.width() - 2 || y >= img.height() - 2;
            if (edge && key)
                ++f.magentaOnEdge;
        }
    f.window = double(magenta) / (double(img.width()) * img.height());
    return f;
}

QStringList shippedFrames()
{
    QStringList files = QDir(programFolder() + QStringLiteral("frames"))
                            .entryList({QStringLiteral("*.bmp")}, QDir::Files, QDir::Name);
    for (QString &f : files)
        f = programFolder() + QStringLiteral("frames/") + f;
    return files;
}

TEST(ShippedArtwork, EveryFrameHasAnExactMagentaWindowInsideItsBorder)
{
    const QStringList files = shippedFrames();
    EXPECT_GE(files.size(), 12);
    int landscape = 0, portrait = 0;
    for (const QString &path : files) {
        SCOPED_TRACE(path.toStdString());
        PictureFiles::LoadError error = PictureFiles::LoadError::None;
        const QImage frame = PictureFiles::load(path, &error);
        ASSERT_FALSE(frame.isNull());
        (frame.width() > frame.height() ? landscape : portrait) += 1;
        const FrameFacts f = facts(frame);
        EXPECT_GT(f.window, 0.3);
        EXPECT_LT(f.window, 0.9);
        EXPECT_EQ(f.nearMagenta, 0);
        EXPECT_EQ(f.magentaOnEdge, 0);
        EXPECT_EQ(frame.pixel(frame.width() / 2, frame.height() / 2) | 0xFF000000, FrameRender::kKeyColour);
    }
    EXPECT_GE(landscape, 12);
    EXPECT_GE(portrait, 12);
}

TEST(ShippedArtwork, AShippedFrameGoesRoundThePicture)
{
    const QString path = programFolder() + QStringLiteral("frames/wood-landscape.bmp");
    const QImage frame = PictureFiles::load(path);
    ASSERT_FALSE(frame.isNull()) << path.toStdString();
    // A 1200 x 900 picture of a colour ramp, so every pixel says where it
    // came from.
    QImage picture(1200, 900, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 40 + (y / 256)));
    const int zoom = FrameRender::ZoomMinimum(picture.size(), frame.size());
    const QImage scaled = FrameRender::Scaled(picture, zoom);
    ASSERT_GE(scaled.width(), frame.width());
    ASSERT_GE(scaled.height(), frame.height());
    const int left = (scaled.width() - frame.width()) / 2, top = (scaled.height() - frame.height()) / 2;
    const QImage out = FrameRender::Paint(scaled, frame, left, top);
    ASSERT_EQ(out.size(), frame.size());
    qint64 picturePixels = 0, framePixels = 0, wrong = 0;
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const bool window = (frame.pixel(x, y) | 0xFF000000) == FrameRender::kKeyColour;
            const QRgb expected = window ? scaled.pixel(left + x, top + y) : frame.pixel(x, y);
            wrong += (out.pixel(x, y) | 0xFF000000) != (expected | 0xFF000000);
            (window ? picturePixels : framePixels) += 1;
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(picturePixels, out.width() * out.height() / 3);
    EXPECT_GT(framePixels, 0);
    // The middle is the picture, the corners are wood.
    EXPECT_EQ(out.pixel(out.width() / 2, out.height() / 2) | 0xFF000000,
              scaled.pixel(left + out.width() / 2, top + out.height() / 2) | 0xFF000000);
    for (QPoint corner : {QPoint(3, 3), QPoint(out.width() - 4, out.height() - 4)}) {
        const QRgb c = out.pixel(corner);
        EXPECT_EQ(c | 0xFF000000, frame.pixel(corner) | 0xFF000000);
        EXPECT_GT(qRed(c), qBlue(c)) << "wood is brown";
    }
}

} // namespace

TEST(ShippedArtwork, TheFramesDialogPutsAShippedFrameRoundTheEditedPicture)
{
    MainWindowFixture w("de_DE", "Melvora");
    w.form->openEditorWindow();
    TBildModulForm &e = w.form->editorWindow();
    QImage photo(1200, 900, QImage::Format_RGB32);
    photo.fill(qRgb(40, 170, 70));
    const QString photoPath = w.pictures.file("wiese.jpg");
    ASSERT_TRUE(JpegIO::saveFile(photo, photoPath, 95));
    ASSERT_TRUE(e.openPicture(photoPath));
    const QString framePath = programFolder() + QStringLiteral("frames/oval-portrait.bmp");
    const QImage frame = PictureFiles::load(framePath);
    ASSERT_EQ(frame.size(), QSize(600, 800));

    e.runToolDialog = [&](QDialog &d) {
        auto &r = dynamic_cast<TRahmenForm &>(d);
        w.dialogs.answer(framePath);
        r.ChooseBtn->click();
        // A landscape picture under a portrait frame: the picture is scaled
        // wide enough to cover the frame's height.
        EXPECT_EQ(r.ZoomBar->minimum(), FrameRender::ZoomMinimum(QSize(1200, 900), frame.size()));
        r.OkBtn->click();
        return r.QDialog::result() == QDialog::Accepted;
    };
    e.toolButton("RahmenBtn")->click();
    const QImage out = e.document().picture();
    ASSERT_EQ(out.size(), QSize(600, 800));
    // The oval window shows the meadow, the corners stay the frame's.
    const QRgb middle = out.pixel(300, 400);
    EXPECT_NEAR(qRed(middle), 40, 6);
    EXPECT_NEAR(qGreen(middle), 170, 6);
    EXPECT_NEAR(qBlue(middle), 70, 6);
    for (QPoint corner : {QPoint(2, 2), QPoint(597, 2), QPoint(2, 797), QPoint(597, 797)})
        EXPECT_EQ(out.pixel(corner) | 0xFF000000, frame.pixel(corner) | 0xFF000000);
    EXPECT_TRUE(w.dialogs.unexpected().isEmpty());
    e.close();
}
