// The rules of the picture list page: cell checks, show length, removing,
// moving, sorting, adding at a row, duplicating and turning pictures.

#include "ProjectFixtures.h"

#include "project/PictureListRules.h"
#include "project/TransitionCatalogue.h"
#include "util/JpegIO.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace projecttest;

namespace {

// Builds rows that carry just a display name. Renumber then fills GPosition from 1, as the rules
// under test expect of a list.
std::vector<PictureEntry> rows(const QStringList &names)
{
    std::vector<PictureEntry> v;
    for (const QString &n : names) {
        PictureEntry e;
        e.GFilename = n;
        v.push_back(e);
    }
    PictureList::Renumber(v);
    return v;
}

// Reduces a list to its display names, so that one comparison checks both the order and the number
// of rows.
QStringList names(const std::vector<PictureEntry> &v)
{
    QStringList out;
    for (const auto &e : v)
        out << e.GFilename;
    return out;
}

} // namespace

// AcceptTime takes a whole number above zero, with or without the suffix, and returns the cell in
// its one stored form. Spaces around it and the case of "sec" do not matter: "12 SEC" becomes "12
// sec". For zero, negative, broken or empty input it returns no value.
TEST(PictureList, TimeCells)
{
    // A null in accepted means that the typed text has to be rejected.
    struct Case { const char *typed; const char *accepted; };
    const Case cases[] = {
        {"7", "7 sec"}, {"7 sec", "7 sec"}, {"12 SEC", "12 sec"}, {" 3 ", "3 sec"},
        {"0 sec", nullptr}, {"-5", nullptr}, {"abc", nullptr}, {"", nullptr}, {"2.5", nullptr},
    };
    for (const Case &c : cases) {
        const auto r = PictureList::AcceptTime(QString::fromUtf8(c.typed));
        if (c.accepted)
            EXPECT_EQ(r.value_or("<rejected>"), QString::fromUtf8(c.accepted)) << c.typed;
        else
            EXPECT_FALSE(r.has_value()) << c.typed;
    }
    const QStringList list = PictureList::TimeList();
    EXPECT_EQ(list.size(), 21);
    EXPECT_EQ(list.first(), "1 sec");
    // The eleventh entry is already 15 sec, so the list does not run on in single seconds and an
    // index cannot be turned into a time by adding one.
    EXPECT_EQ(list.at(10), "15 sec");
    EXPECT_EQ(list.last(), "120 sec");
}

// A cell must match an entry of the list exactly. The same word in capitals is refused, so a
// caller has to pass the text as the list spells it.
TEST(PictureList, TransitionCellMustBeAListEntry)
{
    const QStringList german = TransitionList("GERMAN");
    EXPECT_TRUE(PictureList::AcceptTransition(german.at(1), german));
    EXPECT_TRUE(PictureList::AcceptTransition(german.at(100), german));
    EXPECT_FALSE(PictureList::AcceptTransition("Gibt es nicht", german));
    EXPECT_FALSE(PictureList::AcceptTransition(german.at(5).toUpper(), german));
}

// A number of stars stands for one quality value: 1 gives 5, 3 gives 50 and 5 gives 90.
// RowsWithQuality looks for that value and not for a range, so lower qualities are left alone.
TEST(PictureList, QualityRemovalTakesExactlyTheStarValue)
{
    auto v = rows({"q100", "q90", "q75", "q50", "q25", "q5"});
    const int q[] = {100, 90, 75, 50, 25, 5};
    for (size_t i = 0; i < v.size(); ++i)
        v[i].GQuality = q[i];
    // Fewer than 3 stars removes quality 50 only; 25 and 5 stay.
    PictureList::RemoveRows(v, PictureList::RowsWithQuality(v, PictureList::QualityOfStars(3)));
    EXPECT_EQ(names(v), (QStringList{"q100", "q90", "q75", "q25", "q5"}));
    // q25 moved up from index 4 to index 3, and its position followed to 4. RemoveRows therefore
    // renumbers the list itself.
    EXPECT_EQ(v[3].GPosition, 4);
    EXPECT_EQ(PictureList::QualityOfStars(1), 5);
    EXPECT_EQ(PictureList::QualityOfStars(5), 90);
}

// A caption of blanks counts as none, so row 1 is listed with row 2, which has no caption at all.
// The flag chooses rows with a caption (true) or without one (false).
TEST(PictureList, RowsByTrimmedCaption)
{
    auto v = rows({"a", "b", "c"});
    v[0].GText = "Strand";
    v[1].GText = "   ";
    EXPECT_EQ(PictureList::RowsByText(v, true), std::vector<int>({0}));
    EXPECT_EQ(PictureList::RowsByText(v, false), std::vector<int>({1, 2}));
}

// Both moves return the new indexes of the given rows. Moving up {0, 1, 3} leaves the block 0, 1
// where it is, because row 0 has no place above it, and d swaps with c. Moving down {1, 4} keeps e
// at the end while b swaps with d. Without the edge rule a and b would trade places.
TEST(PictureList, MoveUpAndDownKeepBlocksAtTheEdges)
{
    auto v = rows({"a", "b", "c", "d", "e"});
    EXPECT_EQ(PictureList::MoveUp(v, {0, 1, 3}), std::vector<int>({0, 1, 2}));
    EXPECT_EQ(names(v), (QStringList{"a", "b", "d", "c", "e"}));
    EXPECT_EQ(PictureList::MoveDown(v, {1, 4}), std::vector<int>({2, 4}));
    EXPECT_EQ(names(v), (QStringList{"a", "d", "b", "c", "e"}));
    EXPECT_EQ(v[4].GPosition, 5);
}

// Dates are text in the order day, month, year but must sort by calendar. Compared as text,
// 01.02.2019 would come before 31.12.2018 and a would lead instead of c. Each sort starts from the
// order the one before it left.
TEST(PictureList, SortKeys)
{
    auto v = rows({"b", "a", "c"});
    v[0].GFileDate = "02.01.2020"; v[1].GFileDate = "01.02.2019"; v[2].GFileDate = "31.12.2018";
    v[0].GText = "zebra"; v[1].GText = "Affe"; v[2].GText = "maus";
    PictureList::Sort(v, PictureList::SortKey::FileDate);
    EXPECT_EQ(names(v), (QStringList{"c", "a", "b"}));
    PictureList::Sort(v, PictureList::SortKey::Text);
    EXPECT_EQ(names(v), (QStringList{"a", "c", "b"}));
    PictureList::Sort(v, PictureList::SortKey::FileName);
    EXPECT_EQ(names(v), (QStringList{"a", "b", "c"}));
}

// Underscores become spaces, outer spaces are cut, and each word gets one capital followed by
// small letters, so IMG turns into Img.
TEST(PictureList, CaptionFromDisplayName)
{
    EXPECT_EQ(PictureList::CaptionOfName("Urlaub_am_meer_"), "Urlaub Am Meer");
    EXPECT_EQ(PictureList::CaptionOfName("IMG_0042"), "Img 0042");
}

// Refused are the program folder and a folder below the slideshow root. Diashows2 begins with the
// same text as the root but lies beside it, so comparing bare text prefixes would wrongly refuse
// it.
TEST(PictureList, FolderChecksAndConvertedCopies)
{
    testsupport::TempFolder t;
    const QString root = t.path() + "/Diashows";
    const QString prog = t.path() + "/Programm";
    EXPECT_TRUE(PictureList::FolderRefused(prog, root, prog));
    EXPECT_TRUE(PictureList::FolderRefused(root + "/Diashow_0001", root, prog));
    EXPECT_FALSE(PictureList::FolderRefused(t.path() + "/Diashows2", root, prog));
    EXPECT_FALSE(PictureList::FolderRefused(t.path() + "/Fotos", root, prog));

    QDir().mkpath(t.path() + "/Fotos");
    for (const char *n : {"scan_tiff.jpg", "logo_GIF.JPG", "a_bmp.jpg", "urlaub.jpg", "tiff.jpg"})
        testsupport::writeFile(t.path() + "/Fotos/" + n, "x");
    // A converted copy is known by _tiff, _gif or _bmp right before .jpg, in either case. tiff.jpg
    // lacks the underscore and stays, which leaves three of the five files to delete.
    EXPECT_EQ(PictureList::DeleteConvertedCopies(t.path() + "/Fotos"), 3);
    EXPECT_EQ(QDir(t.path() + "/Fotos").entryList(QDir::Files), (QStringList{"tiff.jpg", "urlaub.jpg"}));
}

// The row is zero-based, so 1 means the second row. The dropped files go in before it and keep
// their own order, which needs the insert position to move on with each file. A row of -1 appends.
// The result is the number of pictures added.
TEST(PictureListStore, DroppingThreeOnRowTwoOfFive)
{
    StoreFixture f;
    for (const char *n : {"r1.jpg", "r2.jpg", "r3.jpg", "r4.jpg", "r5.jpg"})
        f.store->AddPicture(f.source(n));
    const QStringList dropped{f.source("s1.jpg"), f.source("s2.jpg"), f.source("s3.jpg")};
    EXPECT_EQ(PictureList::AddAt(*f.store, dropped, 1), 3);
    EXPECT_EQ(names(f.show.pictures), (QStringList{"R1", "S1", "S2", "S3", "R2", "R3", "R4", "R5"}));
    EXPECT_EQ(PictureList::AddAt(*f.store, {f.source("s4.jpg")}, -1), 1);
    EXPECT_EQ(names(f.show.pictures).last(), "S4");
}

// A picture file is deleted together with the last row that uses it. The rows are a, b, a:
// removing the first two deletes b.jpg, but a.jpg lives on until the third row goes as well.
TEST(PictureListStore, RemovingKeepsAFileStillUsed)
{
    StoreFixture f;
    f.store->AddPicture(f.source("a.jpg"));
    f.store->AddPicture(f.source("b.jpg"));
    // Pushed directly, because AddPicture would make a numbered copy of the file instead of
    // sharing it. The pushed row brings along position 1, hence the Renumber.
    f.show.pictures.push_back(f.show.pictures[0]);  // two rows share a.jpg
    PictureList::Renumber(f.show.pictures);
    // The paths are noted now, since the rows holding them are gone when the files are checked.
    const QString a = f.show.pictures[0].GPath;
    const QString b = f.show.pictures[1].GPath;
    EXPECT_EQ(PictureList::RemoveWithFiles(*f.store, {1, 0}), 2);
    EXPECT_EQ(f.show.pictures.size(), 1u);
    EXPECT_TRUE(QFileInfo::exists(a));
    EXPECT_FALSE(QFileInfo::exists(b));
    EXPECT_EQ(PictureList::RemoveWithFiles(*f.store, {0}), 1);
    EXPECT_FALSE(QFileInfo::exists(a));
}

// The new row gets a picture file of its own, so that turning or removing one of the two leaves
// the other alone. The values set here differ from what AddPicture fills in by default, so finding
// them again proves that they were carried over.
TEST(PictureListStore, DuplicateKeepsTimeCaptionAndTransition)
{
    StoreFixture f;
    f.store->AddPicture(f.source("a.jpg"));
    f.show.pictures[0].GTime = "9 sec";
    f.show.pictures[0].GText = "Hallo";
    f.show.pictures[0].GEffect = "deaktiviert";
    EXPECT_EQ(PictureList::Duplicate(*f.store, {0}), 1);
    ASSERT_EQ(f.show.pictures.size(), 2u);
    const PictureEntry &d = f.show.pictures[1];
    EXPECT_NE(d.GPath, f.show.pictures[0].GPath);
    EXPECT_EQ(d.GTime, "9 sec");
    EXPECT_EQ(d.GText, "Hallo");
    EXPECT_EQ(d.GEffect, "deaktiviert");
}

// Picture a is turned right twice and picture b once by half, and both must then look alike.
// Caption and time have to survive the turn, while size, thumbnail and quality are brought up to
// date.
TEST(PictureListStore, TurningTwiceRightEqualsHalfTurn)
{
    StoreFixture f;
    f.store->AddPicture(f.source("a.jpg", 640, 400));
    f.store->AddPicture(f.source("b.jpg", 640, 400));
    for (auto &e : f.show.pictures) {
        e.GText = "bleibt";
        e.GTime = "6 sec";
    }
    const QString undo = f.temp.path() + "/UNDO_1.jpg";
    QString err;
    ASSERT_TRUE(PictureList::TurnPicture(f.show, 0, PictureList::Turn::Right, undo, &err)) << err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(undo));
    // Read from the header of the file, so this shows that the picture on disk was turned and not
    // just its thumbnail.
    EXPECT_EQ(JpegIO::headerSizeOfFile(f.show.pictures[0].GPath), QSize(400, 640));
    EXPECT_EQ(f.show.pictures[0].GThumb.height(), 70);
    EXPECT_EQ(f.show.pictures[0].GText, "bleibt");
    EXPECT_EQ(f.show.pictures[0].GTime, "6 sec");
    ASSERT_TRUE(PictureList::TurnPicture(f.show, 0, PictureList::Turn::Right, {}, &err));
    ASSERT_TRUE(PictureList::TurnPicture(f.show, 1, PictureList::Turn::Half, {}, &err));
    const QImage a = JpegIO::decodeFile(f.show.pictures[0].GPath);
    const QImage b = JpegIO::decodeFile(f.show.pictures[1].GPath);
    ASSERT_EQ(a.size(), b.size());
    // Takes one pixel in seven both ways and averages the difference in grey. The files are JPEGs,
    // which lose a little when stored, so equal pixels cannot be demanded. At 640 x 400 there are
    // 92 x 58 samples but the divisor is 91 x 57, so the average comes out slightly high and the
    // limit is a little stricter than it reads.
    double diff = 0;
    for (int y = 0; y < a.height(); y += 7)
        for (int x = 0; x < a.width(); x += 7)
            diff += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    EXPECT_LT(diff / ((a.width() / 7) * (a.height() / 7)), 4.0);
    EXPECT_EQ(f.show.pictures[0].GQuality, 90);  // 640 + 400 by the width + height rule

    // A file that is no picture: nothing changes.
    testsupport::writeFile(f.show.pictures[1].GPath, "kein Bild");
    // A failed turn must return false, fill the error text and leave the bytes of the file as they
    // were.
    EXPECT_FALSE(PictureList::TurnPicture(f.show, 1, PictureList::Turn::Left, {}, &err));
    EXPECT_FALSE(err.isEmpty());
    EXPECT_EQ(testsupport::readFile(f.show.pictures[1].GPath), "kein Bild");
}
