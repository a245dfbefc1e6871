// The poster's slider-to-tile rule and its tiles.

#include "print/Poster.h"

#include "util/JpegIO.h"

#include <QDir>
#include <QImage>

#include <TestSupport.h>
#include <gtest/gtest.h>

TEST(PosterGrid, SliderValueGivesTilesPagesAndSize)
{
    struct Case {
        int w, h, p;
        int tileW, tileH, columns, rows, widthCm, heightCm;
    };
    const Case cases[] = {
        {1600, 1200, 286, 160, 236, 10, 6, 180, 135},   // the start position
        {1600, 1200, 27, 1694, 2503, 1, 1, 17, 13},     // smallest poster: one page
        {640, 480, 27, 678, 1002, 1, 1, 17, 13},
        {1200, 1200, 600, 76, 112, 16, 11, 285, 285},
        {2000, 1000, 27, 1412, 2087, 2, 1, 26, 13},     // wider than about 1.41: two pages
    };
    for (const Case &c : cases) {
        const Poster::Grid g = Poster::Compute(c.w, c.h, c.p);
        EXPECT_EQ(g.tileWidth, c.tileW) << c.w << "x" << c.h << " at " << c.p;
        EXPECT_EQ(g.tileHeight, c.tileH) << c.w << "x" << c.h << " at " << c.p;
        EXPECT_EQ(g.columns, c.columns) << c.w << "x" << c.h << " at " << c.p;
        EXPECT_EQ(g.rows, c.rows) << c.w << "x" << c.h << " at " << c.p;
        EXPECT_EQ(g.widthCm, c.widthCm) << c.w << "x" << c.h << " at " << c.p;
        EXPECT_EQ(g.heightCm, c.heightCm) << c.w << "x" << c.h << " at " << c.p;
    }
    EXPECT_EQ(Poster::Compute(1600, 1200, 286).pages(), 60);
    EXPECT_EQ(Poster::kSliderStart, 286);
}

TEST(PosterGrid, PreviewCellsFollowTheLimitingSide)
{
    // Landscape 4:3 fills the preview's width: scale 640 / 1600.
    Poster::Grid g = Poster::Compute(1600, 1200, 286);
    EXPECT_DOUBLE_EQ(g.cellWidth, 160 * 0.4);
    EXPECT_DOUBLE_EQ(g.cellHeight, 64 / Poster::kTileAspect);
    // A square picture is height-limited: scale 480 / H.
    g = Poster::Compute(1200, 1200, 286);
    EXPECT_DOUBLE_EQ(g.cellHeight, g.tileHeight * 480.0 / 1200);
    EXPECT_DOUBLE_EQ(g.cellWidth, Poster::kTileAspect * g.cellHeight);
}

TEST(PosterGrid, MinimumPicture)
{
    EXPECT_TRUE(Poster::LargeEnough(640, 480));
    EXPECT_FALSE(Poster::LargeEnough(639, 480));
    EXPECT_FALSE(Poster::LargeEnough(640, 479));
}

TEST(PosterTiles, TilesAreWrittenRowsThenColumnsWhiteBeyondThePicture)
{
    testsupport::TempFolder t;
    QImage picture(700, 500, QImage::Format_RGB32);
    picture.fill(QColor(20, 20, 20));
    Poster::Grid g = Poster::Compute(700, 500, 600);
    // Make a grid of 2 rows x 3 columns whose last column and row hang over.
    g.tileWidth = 300;
    g.tileHeight = 300;
    g.columns = 3;
    g.rows = 2;
    const QString folder = t.file("starschnitt");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(t.write("starschnitt/old.jpg", "left over"));
    QString error;
    const QStringList files = Poster::WriteTiles(picture, g, folder, &error);
    ASSERT_EQ(files.size(), 6) << error.toStdString();
    QStringList names;
    for (const QString &f : files)
        names << QFileInfo(f).fileName();
    EXPECT_EQ(names, QStringList({"000_000.jpg", "000_001.jpg", "000_002.jpg", "001_000.jpg", "001_001.jpg",
                                  "001_002.jpg"}));
    EXPECT_FALSE(QFileInfo::exists(folder + "/old.jpg"));
    // The last tile: picture in its top-left third (100 x 200 of 300 x 300),
    // white at its right and bottom.
    const QImage last = JpegIO::decodeFile(files.last());
    ASSERT_EQ(last.size(), QSize(686, 1014));
    EXPECT_LT(qGray(last.pixel(686 / 6, 1014 / 3)), 60);
    EXPECT_GT(qGray(last.pixel(686 * 2 / 3, 1014 / 3)), 240);
    EXPECT_GT(qGray(last.pixel(686 / 6, 1014 * 5 / 6)), 240);
}
