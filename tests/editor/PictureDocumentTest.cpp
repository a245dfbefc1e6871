// The editor's picture document on real files: working-copy names, undo,
#include <QBuffer>
// the commands, saving in every format checked with exiftool and file, and
// pictures that must be refused.
#include "editor/PictureDocument.h"
#include "editor/PictureFiles.h"
#include "editor/WorkingCopy.h"
#include "util/JpegIO.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace {

using testsupport::TempFolder;
using WorkingCopy::Folders;

// Red runs from 0 to 255 across and green down the picture, so turns and crops change what is
// seen. The max keeps a picture one pixel wide or high from dividing by zero.
QImage picture(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x * 255 / std::max(1, w - 1), y * 255 / std::max(1, h - 1), 90));
    return img;
}

// The option -s3 prints the bare value without the tag's name. Whether the program ran is not
// checked here, so a caller has to make sure it is installed, as SavesInTheSourceFormat does.
QString exiftool(const QString &tag, const QString &file)
{
    QByteArray out;
    testsupport::runProgram(QStringLiteral("exiftool"), {QStringLiteral("-s3"), u'-' + tag, file}, &out);
    return QString::fromUtf8(out).trimmed();
}

// With -b the file's name is left out of the answer, so an expected text cannot match by way of
// the name.
QString fileType(const QString &file)
{
    QByteArray out;
    testsupport::runProgram(QStringLiteral("file"), {QStringLiteral("-b"), file}, &out);
    return QString::fromUtf8(out).trimmed();
}

struct NameCase {
    const char *source;
    const char *working;
    const char *display;
};

TEST(WorkingCopyNames, MarkerRecordsTheSourceType)
{
    // A .jpg keeps its plain name; other types carry their old extension as a marker, _tif_ff for
    // example, before .jpg. Names come out with a lower-case extension, and only the last dot
    // separates it, so my.holiday stays whole. An empty working name means the type is not
    // accepted.
    const NameCase cases[] = {
        {"a.jpg", "a.jpg", "a.jpg"},
        {"photo.JPG", "photo.jpg", "photo.jpg"},
        {"a.jpeg", "a_jpeg_ff.jpg", "a.jpeg"},
        {"a.tif", "a_tif_ff.jpg", "a.tif"},
        {"scan.TIFF", "scan_tiff_ff.jpg", "scan.tiff"},
        {"b.bmp", "b_bmp_ff.jpg", "b.bmp"},
        {"anim.gif", "anim_gif_ff.jpg", "anim.gif"},
        {"my.holiday.tif", "my.holiday_tif_ff.jpg", "my.holiday.tif"},
        {"notes.png", "", ""},
        {"noextension", "", ""},
    };
    for (const NameCase &c : cases) {
        EXPECT_EQ(WorkingCopy::WorkingName(QString::fromUtf8(c.source)), QString::fromUtf8(c.working)) << c.source;
        if (*c.working)
            EXPECT_EQ(WorkingCopy::DisplayName(QString::fromUtf8(c.working)), QString::fromUtf8(c.display)) << c.source;
    }
    // Only the marker is exchanged, from tif to gif; the base name and the .jpg at the end stay.
    // The save dialog test below relies on this.
    EXPECT_EQ(WorkingCopy::WithType(QStringLiteral("a_tif_ff.jpg"), *WorkingCopy::TypeOfName(QStringLiteral("x.gif"))),
              QStringLiteral("a_gif_ff.jpg"));
    EXPECT_TRUE(WorkingCopy::CountsAsPicture(QStringLiteral("Foto.JPEG")));
    EXPECT_FALSE(WorkingCopy::CountsAsPicture(QStringLiteral("notes.txt")));
}

TEST(WorkingCopyNames, ListLinesAndHistoryTexts)
{
    const QString item = WorkingCopy::ListItem(QStringLiteral("/w/thumb/_THUMB_2a_tif_ff.jpg"), QStringLiteral("a.tif"));
    EXPECT_EQ(item, QStringLiteral("<IMG src=\"file:///w/thumb/_THUMB_2a_tif_ff.jpg\" align=\"top\">a.tif"));
    EXPECT_EQ(WorkingCopy::PrintListLine(item), QStringLiteral("/w/thumb/_THUMB_2a_tif_ff.jpg|a.tif"));

    EXPECT_EQ(WorkingCopy::HistoryText(QStringLiteral("/home/anna/Bilder/a.jpg")), QStringLiteral("/home/anna/Bilder/a.jpg"));
    const QString longPath = QStringLiteral("/home/anna/Bilder/Urlaub 2026/Italien/Toskana/Florenz/Dom.jpg");
    // The path must be longer than the limit for the shortening to be tested; it has 61
    // characters. What remains is the first two folders, the dots and the file name.
    ASSERT_GT(longPath.size(), 55);
    EXPECT_EQ(WorkingCopy::HistoryText(longPath), QStringLiteral("/home/anna/...../Dom.jpg"));

    TempFolder dir;
    const QString history = dir.file(QStringLiteral("history1.ini"));
    // Twelve paths go in and ten are kept, so 0 and 1 drop out. Adding 5 again moves it to the
    // front instead of listing it twice, which leaves 11 in second place. The path in the examples
    // folder is not recorded at all.
    for (int i = 0; i < 12; ++i)
        WorkingCopy::AddToHistory(history, QStringLiteral("/p/%1.jpg").arg(i));
    WorkingCopy::AddToHistory(history, QStringLiteral("/p/examples/x.jpg"));
    WorkingCopy::AddToHistory(history, QStringLiteral("/p/5.jpg"));
    const QStringList paths = WorkingCopy::ReadHistory(history);
    ASSERT_EQ(paths.size(), 10);
    EXPECT_EQ(paths.first(), QStringLiteral("/p/5.jpg"));
    EXPECT_EQ(paths[1], QStringLiteral("/p/11.jpg"));
    EXPECT_FALSE(paths.contains(QStringLiteral("/p/examples/x.jpg")));
    // A line holds the path twice with a bar between: 8 + 1 + 8 = 17 characters.
    EXPECT_EQ(testsupport::readFile(history).left(17), QByteArray("/p/5.jpg|/p/5.jpg"));
    EXPECT_TRUE(testsupport::readFile(history).contains("\r\n"));
}

// Working files, source pictures and saved results live in separate folders, so a save cannot hit
// its source unless a test asks for it. googletest builds a new fixture object for each test, and
// with it new folders.
class DocumentTest : public testing::Test
{
protected:
    void SetUp() override
    {
        folders = Folders::in(work.path());
        // A fatal failure in SetUp keeps the test body from running, so no test works on folders
        // that could not be created.
        ASSERT_TRUE(folders.create());
    }
    // The format is passed separately from the name, so the content may differ from what the
    // extension says. EXPECT is used because the ASSERT macros can only stand in functions that
    // return void.
    QString source(const QString &name, const QImage &img, const char *format)
    {
        const QString path = pictures.file(name);
        EXPECT_TRUE(img.save(path, format));
        return path;
    }

    TempFolder work;
    TempFolder pictures;
    TempFolder out;
    Folders folders;
};

TEST_F(DocumentTest, UndoWalksBackThroughEveryEditAndEndsThere)
{
    PictureDocument doc(folders);
    ASSERT_TRUE(doc.openFile(source(QStringLiteral("a.jpg"), picture(40, 30), "JPG")));
    ASSERT_TRUE(doc.selectAndLoad(0));
    // QImage shares its pixels until one side writes, so this copy keeps the state even while the
    // document goes on editing.
    const QImage start = doc.picture();
    ASSERT_TRUE(doc.Turn(PictureOps::Turn::Right));
    const QImage one = doc.picture();
    EXPECT_EQ(one.size(), QSize(30, 40));
    ASSERT_TRUE(doc.Crop(QRect(5, 5, 10, 20)));
    const QImage two = doc.picture();
    EXPECT_EQ(two.size(), QSize(10, 20));
    ASSERT_TRUE(doc.Turn(PictureOps::Turn::MirrorLeftRight));
    EXPECT_EQ(doc.undoCount(), 3);
    EXPECT_TRUE(doc.modified);

    ASSERT_TRUE(doc.Undo());
    // The pictures are compared pixel by pixel, so an undo step that went through lossy
    // compression would fail here.
    EXPECT_EQ(doc.picture(), two);
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.picture(), one);
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.picture(), start);
    // Three edits allow three steps back. The fourth call returns false and leaves the count at 0.
    EXPECT_FALSE(doc.Undo());
    EXPECT_EQ(doc.undoCount(), 0);

    // Selecting a picture again starts a new history.
    ASSERT_TRUE(doc.Turn(PictureOps::Turn::Half));
    // Loading the same picture again discards the steps taken so far, and the UNDO_ files in the
    // working folder must go with them.
    ASSERT_TRUE(doc.selectAndLoad(0));
    EXPECT_EQ(doc.undoCount(), 0);
    EXPECT_FALSE(doc.Undo());
    EXPECT_TRUE(QDir(folders.root).entryList({QStringLiteral("UNDO_*")}).isEmpty());
}

TEST_F(DocumentTest, EveryEditGivesTheThumbnailANewNumber)
{
    PictureDocument doc(folders);
    ASSERT_TRUE(doc.openFile(source(QStringLiteral("a.bmp"), picture(140, 70), "BMP")));
    ASSERT_TRUE(doc.selectAndLoad(0));
    EXPECT_EQ(doc.items()[0].workingName, QStringLiteral("a_bmp_ff.jpg"));
    // The number in the name starts at 1 on opening and grows by one with each edit, so an edited
    // picture never reuses the thumbnail name it had just before.
    EXPECT_EQ(QFileInfo(doc.items()[0].thumbnail).fileName(), QStringLiteral("_THUMB_1a_bmp_ff.jpg"));
    doc.Turn(PictureOps::Turn::Half);
    EXPECT_EQ(QFileInfo(doc.items()[0].thumbnail).fileName(), QStringLiteral("_THUMB_2a_bmp_ff.jpg"));
    doc.Turn(PictureOps::Turn::Half);
    EXPECT_EQ(QFileInfo(doc.items()[0].thumbnail).fileName(), QStringLiteral("_THUMB_3a_bmp_ff.jpg"));
    const QImage thumb(doc.items()[0].thumbnail);
    // Two half turns leave the size as it was, and a picture of 140 by 70 is not scaled for its
    // thumbnail.
    EXPECT_EQ(thumb.size(), QSize(140, 70));
    EXPECT_EQ(doc.listItem(0), WorkingCopy::ListItem(doc.items()[0].thumbnail, QStringLiteral("a.bmp")));
    // The edited working copy is a lossless BMP under its JPEG name.
    EXPECT_TRUE(testsupport::readFile(doc.workingPath(0)).startsWith("BM"));
}

struct FormatCase {
    const char *source;
    // This is the format Qt writes the test's source in. For anim.gif it is PNG, because Qt's own
    // GIF support only reads; the marker still comes from the name, so the save has to produce a
    // GIF.
    const char *qtFormat;
    const char *saved;          // name the save writes
    const char *fileSays;       // part of file(1)'s description
    const char *tag;            // exiftool tag and its value
    const char *tagValue;
};

// WithParamInterface adds only the parameter to the fixture. TestWithParam would bring in
// testing::Test a second time beside the one from DocumentTest.
class SaveRoundTrip : public DocumentTest, public testing::WithParamInterface<FormatCase> {};

TEST_P(SaveRoundTrip, SavesInTheSourceFormat)
{
    if (!testsupport::haveProgram(QStringLiteral("exiftool")) || !testsupport::haveProgram(QStringLiteral("file")))
        GTEST_SKIP() << "exiftool or file missing";
    const FormatCase &c = GetParam();
    PictureDocument doc(folders);
    ASSERT_TRUE(doc.openFile(source(QString::fromUtf8(c.source), picture(64, 48), c.qtFormat)));
    ASSERT_TRUE(doc.selectAndLoad(0));
    ASSERT_TRUE(doc.Turn(PictureOps::Turn::Right));
    // The file dialog proposes the display name; the marker decides the type.
    const QString written = doc.SaveSelected(out.file(doc.displayName(0)));
    // The name is checked as well as the content: photo.JPG is saved as photo.jpg, while a.jpeg
    // gets its own extension back from the marker.
    ASSERT_EQ(QFileInfo(written).fileName(), QString::fromUtf8(c.saved));
    EXPECT_FALSE(doc.modified);
    EXPECT_TRUE(fileType(written).contains(QString::fromUtf8(c.fileSays))) << fileType(written).toStdString();
    EXPECT_EQ(exiftool(QString::fromUtf8(c.tag), written), QString::fromUtf8(c.tagValue));
    const QImage back(written);
    // The right turn made 48 by 64 out of 64 by 48, so this size proves that the edit and not the
    // source was saved.
    EXPECT_EQ(back.size(), QSize(48, 64));

    // Undo and save again: the first state comes back in the same format.
    ASSERT_TRUE(doc.Undo());
    // Saving does not end the undo history. The second save goes to the same path and has to
    // replace the turned picture there.
    ASSERT_EQ(doc.SaveSelected(out.file(doc.displayName(0))), written);
    EXPECT_EQ(QImage(written).size(), QSize(64, 48));
    EXPECT_EQ(exiftool(QString::fromUtf8(c.tag), written), QString::fromUtf8(c.tagValue));
}

// The tags pin down how each format is written and not only which one: JPEG with colour halved
// horizontally, LZW for TIFF, 24 bits for BMP and 8 bits per pixel for GIF. The two TIFF rows
// check a different property each.
INSTANTIATE_TEST_SUITE_P(
    Formats, SaveRoundTrip,
    testing::Values(FormatCase{"photo.JPG", "JPG", "photo.jpg", "JPEG image data", "YCbCrSubSampling", "YCbCr4:2:2 (2 1)"},
                    FormatCase{"a.jpeg", "JPG", "a.jpeg", "JPEG image data", "YCbCrSubSampling", "YCbCr4:2:2 (2 1)"},
                    FormatCase{"a.tif", "TIFF", "a.tif", "TIFF image data", "Compression", "LZW"},
                    FormatCase{"scan.tiff", "TIFF", "scan.tiff", "TIFF image data", "BitsPerSample", "8 8 8"},
                    FormatCase{"b.bmp", "BMP", "b.bmp", "PC bitmap", "BitDepth", "24"},
                    FormatCase{"anim.gif", "PNG", "anim.gif", "GIF image data", "BitsPerPixel", "8"}));

TEST_F(DocumentTest, SaveAsAnotherTypeFollowsTheChosenMarker)
{
    PictureDocument doc(folders);
    ASSERT_TRUE(doc.openFile(source(QStringLiteral("a.tif"), picture(20, 10), "TIFF")));
    ASSERT_TRUE(doc.selectAndLoad(0));
    // The save dialog's filter renames the working copy's marker.
    const QString gifName = WorkingCopy::WithType(doc.items()[0].workingName, *WorkingCopy::TypeOfName(QStringLiteral("x.gif")));
    // QFile::copy does not overwrite, so this also fails if a file of that name is already there.
    ASSERT_TRUE(QFile::copy(doc.workingPath(0), folders.temp + gifName));
    const QString written = WorkingCopy::Export(folders.temp + gifName, out.file(QStringLiteral("a.tif")));
    // The target asked for was a.tif, but the marker in the working name wins and the extension is
    // replaced to match.
    EXPECT_EQ(QFileInfo(written).fileName(), QStringLiteral("a.gif"));
    // GIF8 is the common start of both signatures, GIF87a and GIF89a.
    EXPECT_TRUE(testsupport::readFile(written).startsWith("GIF8"));
}

TEST_F(DocumentTest, TwoPicturesOfOneNameKeepTheirTypes)
{
    // Both pictures have the base name a. Without the marker the converted TIFF would take the
    // name a.jpg and collide with the real JPEG. The widths 20 and 30 tell them apart after
    // saving.
    source(QStringLiteral("a.tif"), picture(20, 10), "TIFF");
    source(QStringLiteral("a.jpg"), picture(30, 10), "JPG");
    PictureDocument doc(folders);
    doc.clear();
    // Sorting by name puts a.jpg before a.tif, which fixes the index each picture has in the
    // checks below.
    for (const QString &name : QDir(pictures.path()).entryList(QDir::Files, QDir::Name)) {
        const QString w = WorkingCopy::Convert(pictures.file(name), folders);
        ASSERT_FALSE(w.isEmpty()) << name.toStdString();
        doc.append(w);
    }
    ASSERT_EQ(doc.count(), 2);
    EXPECT_EQ(doc.items()[0].workingName, QStringLiteral("a.jpg"));
    EXPECT_EQ(doc.items()[1].workingName, QStringLiteral("a_tif_ff.jpg"));
    EXPECT_EQ(doc.SaveAll(out.path(), {}), 2);
    EXPECT_EQ(JpegIO::headerSizeOfFile(out.file(QStringLiteral("a.jpg"))), QSize(30, 10));
    // II* opens a TIFF in little-endian byte order.
    EXPECT_TRUE(testsupport::readFile(out.file(QStringLiteral("a.tif"))).startsWith("II*"));
}

TEST_F(DocumentTest, ARedEyeTakesTheChosenColourInsideTheSelectionOnly)
{
    QImage eye(20, 10, QImage::Format_RGB32);
    eye.fill(qRgb(220, 40, 50));        // red everywhere
    for (int y = 2; y <= 5; ++y)                 // a reflection stays
        for (int x = 2; x <= 5; ++x)
            eye.setPixel(x, y, qRgb(200, 190, 180));
    const QString path = source(QStringLiteral("eye.bmp"), eye, "BMP");
    PictureDocument doc(folders);
    ASSERT_TRUE(doc.openFile(path));
    ASSERT_TRUE(doc.selectAndLoad(0));
    // The selection covers columns and rows 0 to 9, only the left half of a picture that is red on
    // both sides.
    ASSERT_TRUE(doc.RemoveRedEye(QRect(0, 0, 10, 10), qRgb(104, 150, 196), 143, 100));
    // The working copy of a BMP is a JPEG, so colours are compared loosely.
    auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) < 16 && std::abs(qGreen(a) - qGreen(b)) < 16 && std::abs(qBlue(a) - qBlue(b)) < 16;
    };
    // One pixel stands for each rule: (8, 8) is red and selected and takes exactly the new colour,
    // (3, 3) is selected but belongs to the reflection, and (15, 5) is red but outside the
    // selection.
    EXPECT_EQ(doc.picture().pixel(8, 8), qRgb(104, 150, 196));
    EXPECT_TRUE(near(doc.picture().pixel(3, 3), qRgb(200, 190, 180)));
    EXPECT_TRUE(near(doc.picture().pixel(15, 5), qRgb(220, 40, 50)));
    EXPECT_EQ(doc.undoCount(), 1);
}

// ---- pictures that must be refused ----

QByteArray jpegClaiming(int w, int h)
{
    // A real small JPEG whose frame header is changed to claim another size.
    QByteArray jpeg = JpegIO::encode(picture(16, 16), 90);
    // The loop stops early enough for i + 8 to stay inside the data. FF C0 starts the frame header
    // of a baseline JPEG, FF C2 that of a progressive one. The cast to uchar is needed because a
    // signed char holding FF would never equal 0xFF.
    for (int i = 0; i + 9 < jpeg.size(); ++i)
        if (uchar(jpeg[i]) == 0xFF && (uchar(jpeg[i + 1]) == 0xC0 || uchar(jpeg[i + 1]) == 0xC2)) {
            // After the marker come two bytes of length and one of precision, so the height starts
            // at offset 5 and the width at 7, high byte first. 20000 is 0x4E20 and is stored as 4E
            // 20.
            jpeg[i + 5] = char(h >> 8);
            jpeg[i + 6] = char(h & 0xFF);
            jpeg[i + 7] = char(w >> 8);
            jpeg[i + 8] = char(w & 0xFF);
            break;
        }
    return jpeg;
}

TEST_F(DocumentTest, BadPicturesAreRefusedAndChangeNothing)
{
    QByteArray png;
    {
        QImage img = picture(12, 8);
        // The buffer writes straight into png, and the block closes it before the bytes are used.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        img.save(&buffer, "PNG");
    }
    QByteArray damaged = JpegIO::encode(picture(64, 64), 90);
    // Two thirds of the file are cut off and 40 bytes of the rest overwritten, so the data is both
    // incomplete and wrong, though it still begins like a JPEG.
    damaged.truncate(damaged.size() / 3);
    damaged.replace(200, 40, QByteArray(40, '\x55'));

    // The error is expected to stay None exactly where the picture opens. The PNG named .jpg is
    // such a case: the content decides how it is read, not the extension.
    struct BadCase {
        const char *name;
        QByteArray bytes;
        PictureFiles::LoadError expected;
        bool opens;
    } cases[] = {
        {"empty.jpg", QByteArray(), PictureFiles::LoadError::NotAPicture, false},
        {"damaged.jpg", damaged, PictureFiles::LoadError::NotAPicture, false},
        {"huge.jpg", jpegClaiming(20000, 20000), PictureFiles::LoadError::TooLarge, false},
        {"really-a-png.jpg", png, PictureFiles::LoadError::None, true},
    };
    for (const BadCase &c : cases) {
        const QString path = pictures.file(QString::fromUtf8(c.name));
        ASSERT_TRUE(testsupport::writeFile(path, c.bytes));
        // Each case gets a new document, so the count shows what this one file did.
        PictureDocument doc(folders);
        PictureFiles::LoadError error = PictureFiles::LoadError::None;
        EXPECT_EQ(doc.openFile(path, &error), c.opens) << c.name;
        EXPECT_EQ(error, c.expected) << c.name;
        EXPECT_EQ(doc.count(), c.opens ? 1 : 0) << c.name;
        if (c.opens) {
            ASSERT_TRUE(doc.selectAndLoad(0));
            EXPECT_EQ(doc.picture().size(), QSize(12, 8));
        }
        // Whether opening succeeds or fails, the bytes of the source file must stay as they were.
        EXPECT_EQ(testsupport::readFile(path), c.bytes) << c.name;
    }
}

TEST_F(DocumentTest, AWriteProtectedPictureIsNotOverwritten)
{
    const QString path = source(QStringLiteral("locked.jpg"), picture(30, 20), "JPG");
    const QByteArray before = testsupport::readFile(path);
    PictureDocument doc(folders);
    ASSERT_TRUE(doc.openFile(path));
    ASSERT_TRUE(doc.selectAndLoad(0));
    ASSERT_TRUE(doc.Turn(PictureOps::Turn::Right));
    // The permission is taken away only after the edit, so opening and turning work normally and
    // the save is the first step to meet it.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser);
    QString error;
    // A failed save returns an empty name and fills in the error text. The document must stay
    // marked as modified, or the edit would pass for saved.
    EXPECT_TRUE(doc.SaveSelected(path, &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(doc.modified);
    EXPECT_EQ(testsupport::readFile(path), before);
    // The working copy keeps the edit.
    EXPECT_EQ(PictureFiles::load(doc.workingPath(0)).size(), QSize(20, 30));
    // Some platforms refuse to delete a read-only file, so the owner gets write permission back
    // before the test ends.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace
