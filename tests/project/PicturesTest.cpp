// Adding and removing pictures, their copies, thumbnails and dates.

#include "ProjectFixtures.h"

#include "project/CopyName.h"
#include "project/PictureInfo.h"
#include "project/Thumbnail.h"
#include "util/Cp1252.h"

#include <QDir>
#include <QFile>

#include <turbojpeg.h>

#include <gtest/gtest.h>

using namespace projecttest;

// Drives the project store and its helpers for copy names, thumbnails, quality and dates against
// real files in temporary folders. The store tests add or remove pictures through StoreFixture,
// then compare the rows in f.show with the files on disk, because the two must stay in step. The
// helpers are also called directly, with tables of cases where a rule has many boundaries. Each
// test builds its own folder, so the tests do not depend on their order.
TEST(AddPicture, SameNameGetsNumberedCopies)
{
    StoreFixture f;
    const QString src = f.source("bild.jpg", 640, 480);
    // The return value is the row of the new picture, so adding one source three times gives 0, 1
    // and 2.
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(f.store->AddPicture(src), i);
    const QString folder = f.root + "Diashow_0001";
    EXPECT_EQ(f.show.folder, folder);
    QStringList names;
    for (const PictureEntry &p : f.show.pictures)
        names << QFileInfo(p.GPath).fileName();
    EXPECT_EQ(names, (QStringList{"bild.jpg", "bild_1.jpg", "bild_2.jpg"}));
    const PictureEntry &e = f.show.pictures[1];
    // The shown name follows the numbered copy bild_1.jpg, not the source bild.jpg.
    EXPECT_EQ(e.GFilename, "Bild_1");
    EXPECT_EQ(e.GEffect, "Zufall");
    EXPECT_EQ(e.GTime, "4 sec");
    EXPECT_EQ(e.GQuality, 90);  // 640 wide
    // Scaled to 70 high: 640 * 70 / 480 = 93.3, cut to 93.
    EXPECT_EQ(e.GThumb.size(), QSize(93, 70));
    EXPECT_TRUE(f.show.modified);
    // The folder and its Diashow.ini exist from the first picture on.
    EXPECT_TRUE(QFileInfo::exists(folder + "/Diashow.ini"));
    EXPECT_TRUE(QFileInfo::exists(folder + "/_THUMB_bild_2.jpg"));
    EXPECT_FALSE(QFileInfo::exists(folder + "/bild.jpg.part"));
}

TEST(AddPicture, InsertsBeforeTheLastRowOnlyByPosition)
{
    StoreFixture f;
    for (const char *name : {"a.jpg", "b.jpg", "c.jpg"})
        f.store->AddPicture(f.source(name));
    // Three rows exist, so position 1 lies before the last row (2) and the picture goes in there,
    // pushing b and c down.
    EXPECT_EQ(f.store->AddPicture(f.source("d.jpg"), 1), 1);   // inserted
    EXPECT_EQ(f.store->AddPicture(f.source("e.jpg"), 3), 4);   // position = count - 1: appended
    EXPECT_EQ(f.store->AddPicture(f.source("g.jpg"), -1), 5);  // appended
    QStringList order;
    // GPosition counts from 1 and is renumbered after an insert: b was added as number 2 and ends
    // as 3.
    for (const PictureEntry &p : f.show.pictures)
        order << QFileInfo(p.GPath).baseName() + QString::number(p.GPosition);
    EXPECT_EQ(order, (QStringList{"a1", "d2", "b3", "c4", "e5", "g6"}));
}

// A source file name and the name its copy must get, both UTF-8; they are equal where nothing
// needs mending.
struct MendCase {
    const char *source;
    const char *copy;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MendCase. Without it a failing case is printed as raw bytes.
void PrintTo(const MendCase &c, std::ostream *os)
{
    *os << '"' << c.source << '"';
}


class MendedName : public testing::TestWithParam<MendCase> {};

TEST_P(MendedName, CopyNameFitsTheProjectFiles)
{
    StoreFixture f;
    const QString source = QString::fromUtf8(GetParam().source);
    ASSERT_EQ(f.store->AddPicture(f.source(source)), 0);
    const QString copy = QString::fromUtf8(GetParam().copy);
    EXPECT_EQ(QFileInfo(f.show.pictures[0].GPath).fileName(), copy);
    // The mended name is reported only when the copy's name differs from the source; for an
    // unchanged name it must be empty.
    EXPECT_EQ(f.store->lastMendedName().isEmpty(), source == copy);
    EXPECT_TRUE(Cp1252::canEncode(copy));

    f.show.title = "T";
    ASSERT_EQ(f.store->SaveSlideshow(false), ProjectStore::SaveResult::Saved);
    Slideshow back;
    // A second store with its own Slideshow reads the project back, so the path compared below
    // comes from the files and not from memory.
    ProjectStore reader(back, f.store->context());
    ASSERT_TRUE(reader.LoadSlideshow(f.show.folder));
    ASSERT_EQ(back.pictures.size(), 1u);
    EXPECT_EQ(back.pictures[0].GPath, f.show.pictures[0].GPath);
}

// Characters that Windows-1252 has, such as ü, ó and €, stay. Others lose their accent where they
// have one (ź to z, Č to C) or become an underscore (Ł, 東). The emoji is two UTF-16 units but
// gives one underscore. A leading _THUMB_ loses its first underscore, so the copy cannot pass for
// a thumbnail file.
INSTANTIATE_TEST_SUITE_P(Cases, MendedName, testing::Values(
    MendCase{"Grüße € Straße.jpg", "Grüße € Straße.jpg"},
    MendCase{"Łódź.jpg", "_ódz.jpg"},
    MendCase{"Şehir Čapek.jpg", "Sehir Capek.jpg"},
    MendCase{"東京.jpg", "__.jpg"},
    MendCase{"Tag|Nacht.jpg", "Tag_Nacht.jpg"},
    MendCase{"_THUMB_x.jpg", "THUMB_x.jpg"},
    MendCase{"😀 smile.jpg", "_ smile.jpg"}));

TEST(CopyName, FreeNameNumbersFromOne)
{
    testsupport::TempFolder t;
    EXPECT_EQ(CopyName::freeName(t.path(), "bild.jpg"), "bild.jpg");
    t.write("bild.jpg", "x");
    t.write("bild_1.jpg", "x");
    EXPECT_EQ(CopyName::freeName(t.path(), "bild.jpg"), "bild_2.jpg");
    t.write("v.1.tar.gz", "x");
    // The number goes before the last dot only, so the earlier dots count as part of the name.
    EXPECT_EQ(CopyName::freeName(t.path(), "v.1.tar.gz"), "v.1.tar_1.gz");
}

TEST(AddPicture, APictureThatDoesNotDecodeIsNotAdded)
{
    StoreFixture f;
    const QString bad = f.temp.file("source/kaputt.jpg");
    testsupport::writeFile(bad, "this is no picture at all");
    EXPECT_EQ(f.store->AddPicture(bad), -1);
    EXPECT_EQ(f.dialogs.texts(), QStringList{"text 10000"});
    EXPECT_TRUE(f.show.pictures.empty());
    EXPECT_FALSE(QFileInfo::exists(f.show.folder + "/kaputt.jpg"));
}

TEST(AddPicture, OtherFormatsAreCopiedAsTheyAre)
{
    StoreFixture f;
    QImage png(300, 200, QImage::Format_RGB32);
    png.fill(Qt::darkGreen);
    const QString src = f.temp.file("source/gruen.png");
    // QImage::save does not create missing folders.
    QDir().mkpath(f.temp.file("source"));
    ASSERT_TRUE(png.save(src));
    ASSERT_EQ(f.store->AddPicture(src), 0);
    // Byte for byte the same: the PNG is neither re-encoded nor converted on its way into the
    // project.
    EXPECT_EQ(testsupport::readFile(f.show.pictures[0].GPath), testsupport::readFile(src));
    EXPECT_EQ(f.show.pictures[0].GQuality, 50);
    // The thumbnail keeps the picture's name but is a JPEG.
    EXPECT_TRUE(testsupport::readFile(f.show.folder + "/_THUMB_gruen.png").startsWith("\xFF\xD8\xFF"));
}

TEST(RemovePicture, ASharedFileStaysUntilItsLastRowGoes)
{
    StoreFixture f;
    f.store->AddPicture(f.source("a.jpg"));
    f.store->AddPicture(f.source("b.jpg"));
    f.show.pictures.push_back(f.show.pictures[0]);  // two rows, one file
    const QString path = f.show.pictures[0].GPath;
    // The duplicate row still names a.jpg, so only the row goes. The rows left are b.jpg and the
    // duplicate, renumbered from 1.
    f.store->RemovePicture(0);
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(f.show.pictures[0].GPosition, 1);
    // Row 1 is now the duplicate, the last one to name a.jpg, so this time the file goes too.
    f.store->RemovePicture(1);
    EXPECT_FALSE(QFileInfo::exists(path));
    f.store->RemovePicture(5);  // no such row: nothing happens
    ASSERT_EQ(f.show.pictures.size(), 1u);

    // A path cell "something>path" names the file after the first ">".
    f.show.pictures[0].GPath = "preview>" + f.show.pictures[0].GPath;
    const QString b = f.show.folder + "/b.jpg";
    f.store->RemovePicture(0);
    EXPECT_FALSE(QFileInfo::exists(b));
    f.store->PurgeThumbnails();
    EXPECT_EQ(QDir(f.show.folder).entryList({"_THUMB*"}, QDir::Files), QStringList{});
}

TEST(Thumbnail, SeventyHighWithWhiteEdgesAs422Jpeg)
{
    testsupport::TempFolder t;
    const QString pic = t.file("wide.jpg");
    ASSERT_TRUE(makeJpeg(pic, 1600, 900));
    ASSERT_TRUE(Thumbnail::ensure(pic));
    const QByteArray bytes = testsupport::readFile(t.file("_THUMB_wide.jpg"));
    tjhandle h = tjInitDecompress();
    int w = 0, ht = 0, sub = -1, cs = 0;
    // Reads only the header, which is enough for size and subsampling; 0 means success.
    ASSERT_EQ(tjDecompressHeader3(h, reinterpret_cast<const unsigned char *>(bytes.constData()),
                                  bytes.size(), &w, &ht, &sub, &cs), 0);
    tjDestroy(h);
    // 1600 * 70 / 900 = 124.4, cut to 124.
    EXPECT_EQ(QSize(w, ht), QSize(124, 70));
    EXPECT_EQ(sub, TJSAMP_422);

    const QImage thumb = Thumbnail::load(pic, nullptr);
    // The white edge is the bottom two rows and, in the next loop, the right two columns. The
    // limit of 240 instead of 255 leaves room for JPEG loss.
    for (int x : {0, 60, 123})
        for (int y : {68, 69})
            EXPECT_GT(qGray(thumb.pixel(x, y)), 240) << x << "," << y;
    for (int y : {0, 35})
        for (int x : {122, 123})
            EXPECT_GT(qGray(thumb.pixel(x, y)), 240) << x << "," << y;
    EXPECT_LT(qGray(thumb.pixel(10, 10)), 200);

    // An existing thumbnail is kept as it is.
    testsupport::writeFile(t.file("_THUMB_wide.jpg"), bytes + "tail");
    // The appended "tail" would vanish if the thumbnail were written again, so the comparison
    // below proves the file was left alone.
    ASSERT_TRUE(Thumbnail::ensure(pic));
    EXPECT_EQ(testsupport::readFile(t.file("_THUMB_wide.jpg")), bytes + "tail");
}

// A thumbnail file far larger than a thumbnail is kept at thumbnail size:
// the list holds one per picture, and a damaged or foreign one would
// otherwise be kept in full for every picture that shows it.
TEST(Thumbnail, AnOversizedThumbnailFileIsKeptAtThumbnailSize)
{
    testsupport::TempFolder t;
    struct Case {
        // The size of the file on disk and the size load must return. For 9000x100 the width limit
        // decides: 16 * 70 = 1120 wide, and 100 * 1120 / 9000 gives 12 high.
        QSize file, kept;
    } cases[] = {
        {{4000, 3000}, {93, 70}},    // a whole photograph as the thumbnail
        {{300, 4000}, {5, 70}},      // tall and narrow
        {{9000, 100}, {1120, 12}},   // wide: at most 16 thumbnails wide
        {{124, 70}, {124, 70}},      // a thumbnail as this program writes it: as it is
        {{200, 140}, {200, 140}},    // up to twice the height: as it is
    };
    for (const Case &c : cases) {
        const QString pic = t.file("p.jpg");
        // Only the thumbnail file is written; p.jpg itself never exists. Each pass overwrites the
        // same path, so a size remembered by path would fail the next case.
        ASSERT_TRUE(makeJpeg(Thumbnail::pathFor(pic), c.file.width(), c.file.height()));
        const QImage thumb = Thumbnail::load(pic, nullptr);
        EXPECT_EQ(thumb.size(), c.kept) << c.file.width() << "x" << c.file.height();
    }
}

// A picture size with the quality expected from each of the two rules, for loaded and for added
// pictures.
struct QualityCase {
    int w, h, loaded, added;
};

void PrintTo(const QualityCase &c, std::ostream *os)
{
    *os << c.w << "x" << c.h;
}


class Quality : public testing::TestWithParam<QualityCase> {};

TEST_P(Quality, FromTheSizeRules)
{
    const QualityCase c = GetParam();
    EXPECT_EQ(PictureInfo::qualityOfLoaded(QSize(c.w, c.h)), c.loaded);
    EXPECT_EQ(PictureInfo::qualityOfAdded(QSize(c.w, c.h)), c.added);
}

// In these cases the added value follows the width alone: 30, 250, 400, 512 and 800 are the last
// widths for 5, 25, 50, 75 and 90. The loaded value also depends on the height, so the rules part
// at 800x601 (100 against 90), 401x299 (50 against 75) and 31x69 (5 against 25). An empty size
// gives 5.
INSTANTIATE_TEST_SUITE_P(Cases, Quality, testing::Values(
    QualityCase{801, 600, 100, 100}, QualityCase{800, 600, 90, 90}, QualityCase{800, 601, 100, 90},
    QualityCase{700, 700, 90, 90}, QualityCase{513, 384, 90, 90}, QualityCase{512, 384, 75, 75},
    QualityCase{500, 201, 75, 75}, QualityCase{401, 299, 50, 75}, QualityCase{400, 300, 50, 50},
    QualityCase{251, 150, 50, 50}, QualityCase{250, 151, 50, 25}, QualityCase{250, 150, 25, 25}, QualityCase{60, 41, 25, 25},
    QualityCase{31, 69, 5, 25}, QualityCase{31, 70, 25, 25}, QualityCase{30, 20, 5, 5}, QualityCase{0, 0, 5, 5}));

TEST(PictureInfo, DisplayNameInTitleCase)
{
    EXPECT_EQ(PictureInfo::displayName("hallo welt-weit.jpg"), "Hallo Welt-Weit");
    EXPECT_EQ(PictureInfo::displayName("ÄPFEL.JPG"), "Äpfel");
    // A name of a single letter keeps its case, though single letters between dots are raised in
    // the last example.
    EXPECT_EQ(PictureInfo::displayName("x.jpg"), "x");
    EXPECT_EQ(PictureInfo::displayName("a.b.c.jpg"), "A.B.C");
}

// EXIF dates in either byte order, written by exiftool into real JPEGs.
struct ExifCase {
    // "II" is little-endian and "MM" big-endian, as in the TIFF header of the EXIF block.
    const char *byteOrder;
    std::vector<const char *> tags;
    const char *date;  // empty: the file date
};

// Names a case by its byte order and first tag, with a guard for an empty tag list.
void PrintTo(const ExifCase &c, std::ostream *os)
{
    *os << c.byteOrder << " " << (c.tags.empty() ? "" : c.tags[0]);
}


class ExifDate : public testing::TestWithParam<ExifCase> {};

TEST_P(ExifDate, FirstOfOriginalModifyDigitized)
{
    if (!testsupport::haveProgram("exiftool"))
        GTEST_SKIP() << "exiftool not installed";
    testsupport::TempFolder t;
    const QString pic = t.file("p.jpg");
    ASSERT_TRUE(makeJpeg(pic, 64, 48));
    // Without -overwrite_original exiftool would leave a backup copy beside the picture.
    QStringList args{"-q", "-overwrite_original", QStringLiteral("-ExifByteOrder=") + GetParam().byteOrder};
    for (const char *tag : GetParam().tags)
        args << QString::fromUtf8(tag);
    args << pic;
    ASSERT_EQ(testsupport::runProgram("exiftool", args), 0);
    // The file date must be read after exiftool has run, because rewriting the picture can change
    // its modification time.
    const QString expected = *GetParam().date ? QString::fromUtf8(GetParam().date) : PictureInfo::fileDate(pic);
    EXPECT_EQ(PictureInfo::pictureDate(pic), expected);
}

// The original date wins over the modify date, and that over CreateDate, exiftool's name for the
// digitized date. The last case has EXIF data but no date in it, so the file date counts.
INSTANTIATE_TEST_SUITE_P(Cases, ExifDate, testing::Values(
    ExifCase{"II", {"-DateTimeOriginal=2019:07:14 10:11:12", "-ModifyDate=2020:01:02 03:04:05"}, "14.07.2019"},
    ExifCase{"MM", {"-DateTimeOriginal=2018:12:31 23:59:59", "-CreateDate=2017:01:01 00:00:00"}, "31.12.2018"},
    ExifCase{"MM", {"-ModifyDate=2020:01:02 03:04:05", "-CreateDate=2017:01:01 00:00:00"}, "02.01.2020"},
    ExifCase{"II", {"-CreateDate=2017:06:09 08:00:00"}, "09.06.2017"},
    ExifCase{"II", {"-Artist=Nobody"}, ""}));

TEST(PictureInfo, DateOfAPictureWithoutExifIsTheFileDate)
{
    testsupport::TempFolder t;
    const QString pic = t.file("p.jpg");
    ASSERT_TRUE(makeJpeg(pic, 64, 48));
    const QDateTime when(QDate(2021, 3, 4), QTime(12, 0));
    QFile f(pic);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Qt sets file times only on an open file. A day in the past keeps today's date from passing
    // by chance.
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    f.close();
    EXPECT_EQ(PictureInfo::fileDate(pic), "04.03.2021");
    EXPECT_EQ(PictureInfo::pictureDate(pic), "04.03.2021");
}
