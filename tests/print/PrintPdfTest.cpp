// melvora-make print, calendar and poster: PDF pages checked with poppler's
// pdfinfo, pdftoppm and pdftotext, and the calendar against Python's
// calendar module.

#include "PrintPdfSupport.h"
#include "ProjectFixtures.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace pdfcheck;

namespace {

// The two colours differ by 10 + 100 + 140 = 250 over the three channels, far more than boxOf's
// default tolerance of 60, so the pictures cannot be mistaken for each other.
const QColor kGreen(30, 160, 60);
const QColor kBlue(40, 60, 200);
// At 50 dpi a millimetre is about two pixels, which is enough for the 1 mm checks and keeps
// rendering quick.
constexpr int kDpi = 50;

// A flat colour comes through JPEG nearly unchanged, so boxOf can find the picture on the rendered
// page.
bool solidJpeg(const QString &path, int w, int h, const QColor &c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img.save(path, "JPG", 95);
}

struct MakeRun {
    // Stays -1 when the program does not start, crashes or runs out of time, so it equals none of
    // the exit codes the tests expect.
    int code = -1;
    QString out, err;
};

// Runs the melvora-make from the build's program folder and collects its exit code and both output
// streams separately. The wait is limited to five minutes, so a hanging program fails the test and
// does not block the run.
MakeRun make(const QStringList &args)
{
    QProcess p;
    p.start(testsupport::binDir() + "/melvora-make", args);
    MakeRun r;
    if (!p.waitForFinished(300000))
        return r;
    // After a crash exitCode() has no meaning, so it is replaced by -1.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// A report-unit rectangle inside the 12.7 mm margins, in pixels at kDpi.
QRectF unitBox(double x, double y, double w, double h, double marginMm = 12.7)
{
    // The margin is in millimetres and the rest in units of 1/96 inch, so both are brought to
    // millimetres before px() converts them. For x = 8: 12.7 + 2.12 = 14.82 mm, which is 29.2
    // pixels at 50 dpi.
    return QRectF(px(marginMm + x * kMmPerUnit, kDpi), px(marginMm + y * kMmPerUnit, kDpi), px(w * kMmPerUnit, kDpi),
                  px(h * kMmPerUnit, kDpi));
}

// Each edge of the drawn box within 1 mm of where the layout puts it.
void expectWithinOneMm(const QRect &drawn, const QRectF &expected, const char *what)
{
    const double tol = px(1, kDpi);
    // An ASSERT in a helper leaves just the helper; the calling test goes on with its next check.
    ASSERT_FALSE(drawn.isNull()) << what << ": no picture drawn";
    EXPECT_NEAR(drawn.left(), expected.left(), tol) << what;
    EXPECT_NEAR(drawn.top(), expected.top(), tol) << what;
    // QRect::right() is the last pixel inside, left + width - 1, while QRectF::right() is the edge
    // itself. Adding 1 makes them comparable, and the same goes for the bottom.
    EXPECT_NEAR(drawn.right() + 1, expected.right(), tol) << what;
    EXPECT_NEAR(drawn.bottom() + 1, expected.bottom(), tol) << what;
}

// Widens the expected box by the same 1 mm that expectWithinOneMm allows, then rounds outwards to
// whole pixels. Blurred picture edges therefore do not count as marks outside it.
QRect grown(const QRectF &r)
{
    const double m = px(1, kDpi);
    return r.adjusted(-m, -m, m, m).toAlignedRect();
}

// Gives each test a fresh project with one landscape picture in green and one upright picture in
// blue, and a path for the PDF. The green picture comes first, so the tests look for it on page 1.
class PrintPdf : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // pdftotext is not asked for here; tests that read text check for it themselves, and the
        // rest can run without it.
        if (!testsupport::haveProgram("pdfinfo") || !testsupport::haveProgram("pdftoppm"))
            GTEST_SKIP() << "poppler-utils missing";
        folder = f.makeProject("Diashow_0001", "Ferien", {"quer.jpg", "hoch.jpg"},
                               {"quer.jpg|Am Strand", "hoch.jpg|In den Bergen"});
        ASSERT_TRUE(solidJpeg(folder + "/quer.jpg", 600, 400, kGreen));
        ASSERT_TRUE(solidJpeg(folder + "/hoch.jpg", 400, 600, kBlue));
        pdf = f.temp.file("out.pdf");
    }
    projecttest::StoreFixture f;
    QString folder;
    QString pdf;
};

} // namespace

TEST_F(PrintPdf, PhotoFormatPutsEachPictureInItsBandAndLeavesTheRestWhite)
{
    const MakeRun r = make({"print", folder, "--layout", "9x13", "--pdf", pdf, "--no-names", "--no-texts", "--no-footer"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Standard output carries the PDF's path and nothing else, while messages go to standard
    // error.
    EXPECT_EQ(r.out.trimmed(), pdf);
    const Info i = info(pdf);
    EXPECT_EQ(i.pages, 1);
    EXPECT_NEAR(i.pageSizePt.width(), 595.28, 0.5);
    EXPECT_NEAR(i.pageSizePt.height(), 841.89, 0.5);
    const QImage page = render(pdf, 1, kDpi);
    ASSERT_FALSE(page.isNull());
    // Band 1: 495 x 330 at (8, 18); band 2 starts at 330 + 20.
    const QRectF first = unitBox(8, 18, 495, 330);
    // Without names and texts, a band is the picture's height plus 20. The second picture begins
    // 18 below its band's start, at 350 + 18 = 368.
    const QRectF second = unitBox(8, 350 + 18, 330, 495);
    expectWithinOneMm(boxOf(page, kGreen), first, "landscape picture");
    expectWithinOneMm(boxOf(page, kBlue), second, "portrait picture");
    EXPECT_EQ(nonWhiteOutside(page, grown(first).united(grown(second))), 0);
}

TEST_F(PrintPdf, CentredPicturesWithNamesTextsAndFooter)
{
    const MakeRun r = make({"print", folder, "--layout", "10x15", "--pdf", pdf, "--center"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QImage page = render(pdf, 1, kDpi);
    // 698 units is the printable width of A4: 210 - 25.4 = 184.6 mm. Centring leaves (698 - 571) /
    // 2 = 63.5 units on the left.
    expectWithinOneMm(boxOf(page, kGreen), unitBox((698 - 571) / 2.0, 18, 571, 381), "centred picture");
    if (testsupport::haveProgram("pdftotext")) {
        const QString t = text(pdf, 1);
        EXPECT_TRUE(t.contains("quer.jpg"));
        EXPECT_TRUE(t.contains("Am Strand"));
        EXPECT_TRUE(t.contains("Ferien: " + QDate::currentDate().toString("dd.MM.yyyy")));
    }
}

TEST_F(PrintPdf, WholePageFormatsTurnLandscapePicturesUpright)
{
    struct Case {
        const char *layout;
        QSizeF pagePt;
        int side;
    };
    for (const Case &c : {Case{"a4", {595.28, 841.89}, 900}, Case{"a5", {419.53, 595.28}, 600}}) {
        const MakeRun r = make({"print", folder, "--layout", c.layout, "--pdf", pdf, "--no-names", "--no-texts",
                            "--no-footer"});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const Info i = info(pdf);
        EXPECT_EQ(i.pages, 2) << c.layout;
        EXPECT_NEAR(i.pageSizePt.width(), c.pagePt.width(), 0.5) << c.layout;
        EXPECT_NEAR(i.pageSizePt.height(), c.pagePt.height(), 0.5) << c.layout;
        const QImage page = render(pdf, 1, kDpi);
        const QRectF upright = unitBox(8, 18, c.side * 2 / 3.0, c.side);
        // Page 1 is the 600 x 400 landscape picture, so a box of side x 2 / 3 by side, 600 x 900
        // on A4, proves that it was turned.
        expectWithinOneMm(boxOf(page, kGreen), upright, c.layout);
        EXPECT_EQ(nonWhiteOutside(page, grown(upright)), 0) << c.layout;
    }
}

TEST_F(PrintPdf, PhotoCardsArePagesOfTheCardSizeWithThePictureCentred)
{
    const MakeRun r = make({"print", folder, "--layout", "card-9x13", "--pdf", pdf});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QList<QSizeF> sizes = pageSizes(pdf);
    ASSERT_EQ(sizes.size(), 2);
    for (const QSizeF &s : sizes) {
        // PDF sizes are in points, 72 to the inch against 96 units, hence the factor 0.75: 340
        // units are 255 points.
        EXPECT_NEAR(s.width(), 340 * 0.75, 0.5);
        EXPECT_NEAR(s.height(), 489 * 0.75, 0.5);
    }
    const QImage page = render(pdf, 1, kDpi);
    // Cards have no page margin, so the origin is the paper's corner. The picture fills the
    // height, and centring leaves 7 units on either side.
    const QRectF card = unitBox((340 - 326) / 2.0, 0, 326, 489, 0);
    expectWithinOneMm(boxOf(page, kGreen), card, "card");
    // Names, texts and footer were not switched off in this call, yet the card must hold nothing
    // but the picture.
    EXPECT_EQ(nonWhiteOutside(page, grown(card)), 0);
}

TEST_F(PrintPdf, AlbumCentresPicturesInHalfPageBandsWithTitle)
{
    const MakeRun r = make({"print", folder, "--layout", "album", "--pdf", pdf, "--title", "Sommer 2024", "--no-footer",
                        "--no-texts"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(info(pdf).pages, 2);   // title band and one record, then the second
    const QImage page = render(pdf, 1, kDpi);
    // Title band 240, record band 481: 550 x 367 centred in it.
    const QRectF picture = unitBox((698 - 550) / 2.0, 240 + (481 - 367) / 2.0, 550, 367);
    // The box starts at x = 74 and at y = 240 + 57 = 297.
    expectWithinOneMm(boxOf(page, kGreen), picture, "album picture");
    if (testsupport::haveProgram("pdftotext")) {
        EXPECT_TRUE(text(pdf, 1).contains("Sommer 2024"));
    }
}

TEST_F(PrintPdf, ADamagedPictureIsReportedAndTheOthersPrint)
{
    // Replaces the upright picture made in SetUp with plain text under the same name.
    ASSERT_TRUE(projecttest::writeLines(folder + "/hoch.jpg", {"no picture"}));
    const MakeRun r = make({"print", folder, "--layout", "a4", "--pdf", pdf});
    // One unreadable picture is not a failure of the run: the exit code stays 0, the name goes to
    // standard error, and its page is kept.
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("hoch.jpg")) << r.err.toStdString();
    EXPECT_EQ(info(pdf).pages, 2);
    EXPECT_FALSE(boxOf(render(pdf, 1, kDpi), kGreen).isNull());
}

TEST_F(PrintPdf, BadArgumentsAreRefused)
{
    // Exit code 2 stands for arguments that are wrong in themselves, 1 for input that cannot be
    // used, such as a folder that does not exist.
    EXPECT_EQ(make({"print", folder, "--layout", "poster", "--pdf", pdf}).code, 2);
    EXPECT_EQ(make({"print", folder, "--layout", "9x13"}).code, 2);
    EXPECT_EQ(make({"print", f.root + "none", "--pdf", pdf}).code, 1);
    EXPECT_EQ(make({"calendar", folder, "--pdf", pdf, "--year", "1500"}).code, 2);
    EXPECT_EQ(make({"calendar", folder, "--pdf", pdf, "--year", "10000"}).code, 2);
    // The command refuses 31, although WrapLayoutNumber would turn it into layout 1.
    EXPECT_EQ(make({"calendar", folder, "--pdf", pdf, "--layout", "31"}).code, 2);
    // None of the refused calls may have created the PDF.
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

namespace {

// Python's calendar module: weekday of the 1st of each month, Monday = 0.
QList<int> pythonFirstWeekdays(int year)
{
    QByteArray out;
    if (testsupport::runProgram("python3",
                                {"-c", QString("import calendar\nprint(*[calendar.weekday(%1, m, 1) for m in "
                                               "range(1, 13)])")
                                           .arg(year)},
                                &out)
        != 0)
        return {};
    // The star in Python's print puts the twelve numbers on one line with spaces between them;
    // 2024 starts with 0 3 4, for Monday, Thursday and Friday. When Python fails, the empty list
    // is caught by the caller's size check.
    QList<int> days;
    for (const QByteArray &w : out.trimmed().split(' '))
        days << w.toInt();
    return days;
}

} // namespace

TEST_F(PrintPdf, CalendarMonthsStartOnTheirWeekdays)
{
    if (!testsupport::haveProgram("pdftotext") || !testsupport::haveProgram("python3"))
        GTEST_SKIP() << "pdftotext or python3 missing";
    QStringList lines;
    for (int m = 1; m <= 12; ++m) {
        // Pads the month to two digits: m01.jpg to m12.jpg.
        const QString name = QString("m%1.jpg").arg(m, 2, 10, QChar('0'));
        ASSERT_TRUE(solidJpeg(folder + "/" + name, 300, 400, kBlue));
        lines << name + "|";
    }
    // The new list puts twelve pictures with empty texts into the project, one for each month.
    ASSERT_TRUE(projecttest::writeLines(folder + "/Pictures.ini", lines));
    struct Case {
        int year;
        const char *layout;
        const char *language;
        QStringList weekdays;
        QSizeF pagePt;
    };
    const QStringList german{"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
    const QStringList english{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    // The cases cover a leap year and 1900, which is not one, both languages, and upright as well
    // as landscape pages. A wrong February length would shift the weekdays from March on.
    const Case cases[] = {{2024, "1", "GERMAN", german, {595.28, 841.89}},
                          {1900, "5", "ENGLISH", english, {595.28, 841.89}},
                          {2027, "19", "GERMAN", german, {841.89, 595.28}}};
    for (const Case &c : cases) {
        const MakeRun r = make({"calendar", folder, "--pdf", pdf, "--year", QString::number(c.year), "--layout", c.layout,
                            "--language", c.language});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const Info i = info(pdf);
        ASSERT_EQ(i.pages, 12);
        EXPECT_NEAR(i.pageSizePt.width(), c.pagePt.width(), 0.5);
        EXPECT_NEAR(i.pageSizePt.height(), c.pagePt.height(), 0.5);
        const QList<int> firsts = pythonFirstWeekdays(c.year);
        ASSERT_EQ(firsts.size(), 12);
        for (int m = 1; m <= 12; ++m) {
            const QStringList words = text(pdf, m).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
            // pdftotext may join a weekday with the day number beside it.
            const QRegularExpression weekday("^(" + c.weekdays.join('|') + ")\\d*$");
            QString first;
            for (const QString &w : words) {
                // The pattern must match the whole word, with or without digits after it. "Mo1"
                // gives "Mo", while a longer word that merely begins like a weekday is passed
                // over.
                const auto m = weekday.match(w);
                if (m.hasMatch()) {
                    first = m.captured(1);
                    break;
                }
            }
            // The first weekday in the page's text is taken as that of the 1st. Python counts from
            // Monday = 0, the order of the weekday lists, so its number serves as the index.
            EXPECT_EQ(first, c.weekdays[firsts[m - 1]]) << c.year << "-" << m << " layout " << c.layout;
        }
    }
    // The month files beside the PDF.
    const MakeRun r = make({"calendar", folder, "--pdf", pdf, "--year", "2024", "--month-files", f.temp.path()});
    ASSERT_EQ(r.code, 0);
    // No language was passed, and the month file comes out in German.
    EXPECT_TRUE(testsupport::readFile(f.temp.file("KAL_01.txt")).startsWith("Mo | 1 | Januar 2024 | \r\n"));
}

TEST_F(PrintPdf, PosterOfTheWorkedExampleHasSixtyPagesAndOneAtTheSmallestSize)
{
    const QString picture = f.temp.file("poster.jpg");
    ASSERT_TRUE(solidJpeg(picture, 1600, 1200, kGreen));
    MakeRun r = make({"poster", picture, "--pdf", pdf, "--tiles", f.temp.file("tiles")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("180 x 135 cm, 60 pages")) << r.err.toStdString();
    EXPECT_EQ(info(pdf).pages, 60);
    // Tile names count rows and columns from 0, so 005_009 is row 6, column 10.
    EXPECT_TRUE(QFileInfo::exists(f.temp.file("tiles/005_009.jpg")));
    // The last tile (row 6, column 10) holds the picture's bottom 20 of its
    // 236 rows across the whole tile width; below them it is white.
    const QImage last = render(pdf, 60, kDpi);
    // Tiles of 160 x 236 cut the 1600 x 1200 picture into 10 columns and 6 rows. Five full rows
    // use 5 x 236 = 1180 lines, which leaves 20 for the last.
    const QRect drawn = boxOf(last, kGreen);
    ASSERT_FALSE(drawn.isNull());
    // On paper the tile is as high as A4 less two margins and 24 units: 297 - 25.4 - 6.35 = 265.25
    // mm. Of that, 20 / 236 is about 22.5 mm, or 44 pixels.
    const double tileHeightPx = px(297 - 2 * 12.7 - 24 * kMmPerUnit, kDpi);
    EXPECT_NEAR(drawn.height(), tileHeightPx * 20 / 236, px(1, kDpi));
    EXPECT_NEAR(drawn.top(), px(12.7, kDpi), px(1, kDpi));

    r = make({"poster", picture, "--pdf", pdf, "--size", "27"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // At the smallest size one tile covers 1694 x 2503 picture pixels, more than the whole
    // picture, so one page is enough.
    EXPECT_TRUE(r.err.contains("17 x 13 cm, 1 pages")) << r.err.toStdString();
    EXPECT_EQ(info(pdf).pages, 1);

    const QString small = f.temp.file("small.jpg");
    ASSERT_TRUE(solidJpeg(small, 639, 480, kGreen));
    // The picture is one pixel narrower than the required 640. That is unusable input, so the code
    // is 1 and not 2.
    EXPECT_EQ(make({"poster", small, "--pdf", pdf}).code, 1);
}
