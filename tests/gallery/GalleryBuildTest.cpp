/*
 * Builds web galleries in a temporary folder and compares the pages, style sheet, images and
 * buttons that come out with expected lines and bytes. A typical test makes source pictures, puts
 * "path | text" entries into a job, adjusts the job's settings and then hands it to
 * GalleryBuild::run. The result gives success, error, skipped pictures and largest sizes, while
 * the files are read back from the output folder. That folder is shared by all builds within one
 * test, so loops rely on each run replacing what the last one left. The plain tests need no build:
 * they call the size, quality, settings, entry and encoding helpers directly.
 */
#include "GalleryFixture.h"

#include "gallery/GalleryButtons.h"
#include "gallery/GalleryPictures.h"
#include "gallery/GallerySettings.h"
#include "gallery/Generate.h"
#include "util/Cp1252.h"
#include "util/JpegIO.h"

#include <QDir>
#include <QFile>
#include <QImage>

namespace {

using testsupport::readFile;

// Turns expected lines into the bytes of a file: CR LF between the lines and after the last one,
// then code page 1252. An empty first line therefore gives a file that starts with CR LF, as the
// style sheet does.
QByteArray pageBytes(const QStringList &lines)
{
    return Cp1252::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

// These three texts are compared byte for byte. The umlauts in kAlt are entities here, whereas the
// "Nächstes Bild" text of the single pages is a raw character, so the two forms must not be made
// uniform.
const QString kDoctype = QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">");
const QString kAlt = QStringLiteral("Klicken Sie auf das Bild, um es zu vergr&ouml;&szlig;ern");
const QString kCredit = QStringLiteral("Erstellt mit Melvora Deluxe --- Bilder ins Internet mit "
                                       "<a href=\"https://www.quvatek-hq.de/\" TARGET=\"_blank\">Lumetra</a>");

// Counts lines that equal the text as a whole. A cell with other attributes or extra text on the
// line is not counted, which lets the row test tell filler cells from picture cells.
int count(const QStringList &lines, const QString &line)
{
    return int(lines.count(line));
}

// The shorter side becomes the setting and the longer one follows in proportion, rounded to the
// nearest pixel. 1600x1200 at 80 gives 1600 * 80 / 1200 = 106.67, so 107; at 250 it gives 333.33,
// so 333.
TEST(GallerySizeRule, ShorterSideTakesTheSetting)
{
    struct Case {
        QSize source;
        int setting;
        QSize expected;
    };
    // The last two cases are the extremes. 4000x3000 at 1 would be 1.33 wide and becomes 1.
    // 3000x10 at 80 is enlarged to 24000x80, so the rule neither refuses to enlarge nor caps the
    // longer side.
    const Case cases[] = {
        {{1600, 1200}, 80, {107, 80}},  {{1600, 1200}, 250, {333, 250}}, {{1200, 1600}, 80, {80, 107}},
        {{1200, 1600}, 250, {250, 333}}, {{1000, 1000}, 80, {80, 80}},    {{1000, 1000}, 250, {250, 250}},
        {{4000, 3000}, 1, {1, 1}},       {{3000, 10}, 80, {24000, 80}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GalleryPictures::targetSize(c.source, c.setting), c.expected)
            << c.source.width() << "x" << c.source.height() << " at " << c.setting;
}

// The factor runs against the quality: 2 gives 100 and 255 gives 1. A factor of 0 also ends at
// 100, and the galleries' own constant must stay at 95.
TEST(GalleryQuality, FactorFourIsNearTheTop)
{
    EXPECT_EQ(GalleryPictures::jpegQualityOf(2), 100);
    EXPECT_EQ(GalleryPictures::jpegQualityOf(GalleryPictures::kGalleryQualityFactor), 95);
    EXPECT_EQ(GalleryPictures::jpegQualityOf(255), 1);
    EXPECT_EQ(GalleryPictures::jpegQualityOf(0), 100);
}

// Fixes the full content of all three page types and the style sheet for one job of two pictures.
// A changed blank or line break in the generator fails here, so an intended change to the output
// has to be made in these lists too.
TEST_F(GalleryFixture, EveryPageByteForByte)
{
    // One landscape and one portrait picture, so that a mix-up of width and height shows. They
    // become 107x80 and 80x107 as thumbnails, 333x250 and 250x333 as large pictures.
    const QString see = picture("See.jpg", 1600, 1200);
    const QString berg = picture("Berg.jpg", 1200, 1600);
    // The second text holds another bar. What follows it is dropped, so the pages show "Gipfel"
    // alone.
    GalleryJob j = job({see + " | Am See & Ufer", berg + " | Gipfel|mit Kreuz"});
    j.settings.textVisible = true;
    const GalleryResult r = GalleryBuild::run(j);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.galleryPage, out("gallery.html"));
    // The two maxima are taken separately: the width of 333 comes from the landscape picture and
    // the height of 333 from the portrait one. No single picture is 333x333.
    EXPECT_EQ(r.largestWidth, 333);
    EXPECT_EQ(r.largestHeight, 333);

    // Head of the gallery page. The other pages have titles of their own or fewer lines before the
    // script, so they write their first three lines themselves and take the rest with head.mid(3),
    // from the author line on. Inserting a line before that point shifts them all.
    const QStringList head = {kDoctype,
                              "<html><head>",
                              "<TITLE>Urlaub</TITLE>",
                              "<META NAME=\"author\" CONTENT=\"Melvora Deluxe\">",
                              "<META NAME=\"description\" CONTENT=\"Urlaub - Seite erstellt mit Melvora Deluxe\">",
                              "<META NAME=\"keywords\" CONTENT=\"Diashow\">",
                              "<LINK href=\"layout.css\" rel=\"stylesheet\" type=\"text/css\">"};
    // The closing lines are the same on the gallery page, the single pages and the slideshow page.
    const QStringList tail = {" <center>", kCredit, " </center>", "</body>", "</html>"};
    // The row has four columns, hence the width of 25%. Two pictures fill two of them and two
    // filler cells without a width complete the row. The "&" of the picture text is written as it
    // is, not as an entity.
    EXPECT_EQ(outBytes("gallery.html"),
              pageBytes(head
                        + QStringList{"</head>", "<body>", "<center><div class=\"header\">", "Urlaub</div>",
                                      "<br /><a href=\"slideshow.html\"><img src=\"slideshow.gif\" border=\"0\" "
                                      "alt=\"Slideshow starten\" /></a> <br /><br />",
                                      "Klicken Sie auf die Bilder, um diese in Originalgr&ouml;&szlig;e zu sehen.<br />",
                                      "<table width=\"100%\" border=\"0\" cellspacing=\"15\" cellpadding=\"0\">",
                                      "<tr>",
                                      "<td align=\"center\" width=\"25%\">",
                                      "<a href=\"see.html\"><img src=\"see_thumb.jpg\" width=\"107\" height=\"80\" "
                                      "border=\"0\" alt=\"" + kAlt + "\" /></a><br />Am See & Ufer",
                                      "</td>",
                                      "<td align=\"center\" width=\"25%\">",
                                      "<a href=\"berg.html\"><img src=\"berg_thumb.jpg\" width=\"80\" height=\"107\" "
                                      "border=\"0\" alt=\"" + kAlt + "\" /></a><br />Gipfel",
                                      "</td>",
                                      "<td align=\"center\">&nbsp;</td>",
                                      "<td align=\"center\">&nbsp;</td>",
                                      "</tr>",
                                      "</table>",
                                      "<hr />"}
                        + tail));

    // With two pictures the previous and the next link both lead to berg.html, because the
    // navigation wraps around. The large picture itself links back to the gallery.
    EXPECT_EQ(outBytes("see.html"),
              pageBytes(QStringList{kDoctype, "<html><head>", "<TITLE>Urlaub Am See & Ufer</TITLE>"} + head.mid(3)
                        + QStringList{"</head>", "<body>", "<center><div class=\"header\">", "Urlaub", "</div><br />",
                                      "<a href=\"berg.html\"><img src=\"previous.gif\" border=\"0\" alt=\"Vorheriges "
                                      "Bild\" /></a>&nbsp;&nbsp;&nbsp;&nbsp;",
                                      "<a href=\"gallery.html\"><img src=\"home.gif\" border=\"0\" alt=\"Alle Bilder\" "
                                      "/></a>&nbsp;&nbsp;&nbsp;&nbsp;",
                                      QString::fromUtf8("<a href=\"berg.html\"><img src=\"next.gif\" border=\"0\" "
                                                        "alt=\"Nächstes Bild\" /></a><br /> "),
                                      "</center>",
                                      "<table height=\"75%\" width=\"100%\"><tr><td valign=\"top\">",
                                      "<div align=\"center\"><a href=\"gallery.html\"><img src=\"see.jpg\" border=\"0\" "
                                      "/></a>",
                                      "<br />Am See & Ufer<br />",
                                      "</div>",
                                      "<tr><td></table>",
                                      "<hr />"}
                        + tail));
    // "Nächstes" is one code page 1252 byte.
    EXPECT_TRUE(outBytes("see.html").contains("alt=\"N\xe4" "chstes Bild\""));

    // The box is as wide as the largest width and 75 pixels higher than the largest height: 333
    // and 333 + 75 = 408. The table below it takes the width of 333 again. The last entry of the
    // image array has no comma after it.
    EXPECT_EQ(outBytes("slideshow.html"),
              pageBytes(QStringList{kDoctype, "<html><head>", "<TITLE>Urlaub</TITLE>"} + head.mid(3)
                        + QStringList{"<script type=\"text/javascript\" src=\"jquery.min.js\"></script>",
                                      "<script type=\"text/javascript\" src=\"fadeslideshow.js\">",
                                      "/***********************************************",
                                      "* Fade Slideshow 2.0 - (c) QUVATEK, free for galleries made with it",
                                      "* This notice MUST stay intact for legal use",
                                      "* Visit https://www.quvatek-hq.com/slidescript/ for the script and its notes",
                                      "***********************************************/",
                                      "</script>",
                                      "<script type=\"text/javascript\">",
                                      "var mygallery=new fadeSlideShow({",
                                      "\twrapperid: \"fadeshow1\", //ID of blank DIV on page to house Slideshow",
                                      "\tdimensions: [333, 408], //width/height of gallery in pixels. Should reflect "
                                      "dimensions of largest image",
                                      "\timagearray: [",
                                      "            [\"see.jpg\", \"\", \"\", \"Am See & Ufer\"],",
                                      "            [\"berg.jpg\", \"\", \"\", \"Gipfel\"]",
                                      "\t],",
                                      "\tdisplaymode: {type:'auto', pause:3000, cycles:0, wraparound:false},",
                                      "\tpersist: false, //remember last viewed slide and recall within same session?",
                                      "\tfadeduration: 500, //transition duration (milliseconds)",
                                      "\tdescreveal: \"always\",",
                                      "\ttogglerid: \"\"",
                                      "})",
                                      "</script>",
                                      "</head>",
                                      "<body>",
                                      "<center><div class=\"header\">",
                                      "Urlaub</div>",
                                      "<br><a href=\"gallery.html\"><img src=\"gallery.gif\" border=\"0\" alt=\"start "
                                      "gallery\" /></a></center>",
                                      "<table width=\"333\" border=\"0\" align=\"center\">",
                                      "<tr>",
                                      "<td>",
                                      "<div id=\"fadeshow1\"></div>",
                                      "</td>",
                                      "</tr>",
                                      "</table>",
                                      "<br />",
                                      "<hr />"}
                        + tail));

    // The leading empty string stands for the blank line at the top of the style sheet. The
    // colours are those of unchanged settings: text 0 is #000000 and background 16777215 is
    // #FFFFFF.
    QStringList css = {"", "BODY {", " FONT-FAMILY: verdana, arial, helvetica;", " FONT-SIZE: 10pt;",
                       " FONT-WEIGHT: normal;", " margin-top:20px;", " margin-left:0px;", " color:#000000;",
                       " background-color :#FFFFFF;", "}"};
    // The four link states share one block, but their order in the file is compared as well. The
    // missing semicolon after "none" is part of the expected bytes.
    for (const char *state : {"a:link {", "a:visited {", "a:active {", "a:hover {"})
        css << state << " color:#000000;" << " text-decoration: none" << "}";
    // The two blanks before "helvetica" in the .footer block belong to the expected output.
    // Tidying them here breaks the comparison.
    css << "td {" << " FONT-FAMILY: verdana, arial, helvetica;" << " FONT-SIZE: 10pt;" << " color:#000000;" << "}"
        << ".footer {" << " FONT-FAMILY: verdana, arial,  helvetica;" << " FONT-SIZE: 10pt;" << " color:#000000;"
        << "}" << ".header {" << " FONT-SIZE: 14pt;" << " color:#000000;" << "}" << ".partner {"
        << " FONT-FAMILY: arial, verdana, helvetica;" << " FONT-SIZE: 6pt;" << " color:#000000;" << "}";
    for (const char *state : {"a.partner:link {", "a.partner:visited {", "a.partner:active {", "a.partner:hover {"})
        css << state << " color:#000000;" << " text-decoration: none" << "}";
    EXPECT_EQ(outBytes("layout.css"), pageBytes(css));

    // The sizes the pages give are those of the files.
    EXPECT_EQ(JpegIO::headerSizeOfFile(out("see_thumb.jpg")), QSize(107, 80));
    // 333x250 has its shorter side at the large setting of 250, just as the thumbnails have theirs
    // at 80.
    EXPECT_EQ(JpegIO::headerSizeOfFile(out("see.jpg")), QSize(333, 250));
    EXPECT_EQ(JpegIO::headerSizeOfFile(out("berg_thumb.jpg")), QSize(80, 107));
    EXPECT_EQ(JpegIO::headerSizeOfFile(out("berg.jpg")), QSize(250, 333));

    // Output and working folder hold the same files; the fragments are gone.
    QStringList expected = {"berg.html", "berg.jpg", "berg_thumb.jpg", "fadeslideshow.js", "gallery.gif",
                            "gallery.html", "home.gif", "jquery.min.js", "layout.css", "next.gif", "previous.gif",
                            "restore.png", "see.html", "see.jpg", "see_thumb.jpg", "slideshow.gif", "slideshow.html",
                            "x.png"};
    // Hidden files are listed too, so that a temporary file with a leading dot left behind by the
    // build would fail the comparison. The list must be kept in name order: three files for each
    // of the two pictures and twelve shared ones.
    EXPECT_EQ(QDir(tmp.path() + "/out").entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
    EXPECT_EQ(QDir(tmp.path() + "/work").entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
    EXPECT_TRUE(QDir(tmp.path() + "/fragments").entryList(QDir::Files).isEmpty());
}

// Checks encoding and line ends with a picture whose name and text hold umlauts. Expected strings
// with a hex escape are split into two literals, because a following "b" or "c" would otherwise be
// read as another hex digit.
TEST_F(GalleryFixture, EveryTextFileIsCodePage1252WithCrLf)
{
    GalleryJob j = job({picture(QString::fromUtf8("Brücke.jpg"), 320, 240) + QString::fromUtf8(" | Über die Brücke")});
    j.settings.textVisible = true;
    j.settings.filenameVisible = true;
    ASSERT_TRUE(GalleryBuild::run(j).ok);
    // jquery.min.js is left out of this list because it has to equal the installed file byte for
    // byte, whatever its line ends are.
    for (const QString name : {"gallery.html", "bruecke.html", "slideshow.html", "layout.css", "fadeslideshow.js"}) {
        const QByteArray bytes = outBytes(name);
        // An empty file would pass the line end count below with 0 equal to 0, so it is ruled out
        // first.
        ASSERT_FALSE(bytes.isEmpty()) << name.toStdString();
        EXPECT_TRUE(bytes.endsWith("\r\n")) << name.toStdString();
        // Equal counts mean that no LF stands without a CR before it. The check above adds that
        // the last line is ended as well.
        EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n")) << name.toStdString();
    }
    // Umlauts of the picture text are entities; the file name shown is the page's.
    EXPECT_TRUE(outBytes("gallery.html").contains("<br />bruecke.html<br /></a>&Uuml;ber die Br&uuml;cke"));
    // On the single page the name shown is that of the picture, bruecke.jpg, while the gallery
    // page shows bruecke.html.
    EXPECT_TRUE(outBytes("bruecke.html").contains("<br />bruecke.jpg<br />&Uuml;ber die Br&uuml;cke<br />"));
    // In the slideshow the order is reversed: the text comes first and the file name follows after
    // a line break.
    EXPECT_TRUE(outBytes("slideshow.html").contains("[\"bruecke.jpg\", \"\", \"\", \"&Uuml;ber die Br&uuml;cke <br /> bruecke.jpg\"]"));
    // The German title of the single page is written as typed, in code page 1252.
    EXPECT_TRUE(outBytes("bruecke.html").contains("<TITLE>Urlaub \xdc" "ber die Br\xfc" "cke</TITLE>"));
}

// A row is closed as soon as it is full and a new one is begun at once, so a full last row is
// followed by a row of fillers. With three columns the page has pictures / 3 + 1 rows and 3 -
// pictures % 3 empty cells: 7 pictures give 3 rows and 2 empty cells, 6 give 3 rows and 3.
TEST_F(GalleryFixture, RowsOfThreeForZeroOneSixAndSevenPictures)
{
    struct Case {
        int pictures;
        int rows;
        int emptyCells;
    };
    // Zero pictures is a valid job: the build succeeds and the table holds one row of three
    // fillers.
    for (const Case c : {Case{0, 1, 3}, Case{1, 1, 2}, Case{6, 3, 3}, Case{7, 3, 2}}) {
        SCOPED_TRACE(c.pictures);
        QStringList entries;
        for (int i = 0; i < c.pictures; ++i)
            entries << picture(QStringLiteral("p%1.jpg").arg(i), 64, 48);
        GalleryJob j = job(entries);
        j.settings.picProRow = 3;
        const GalleryResult r = GalleryBuild::run(j);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        const QStringList index = outLines("gallery.html");
        EXPECT_EQ(count(index, "<tr>"), c.rows);
        EXPECT_EQ(count(index, "<td align=\"center\">&nbsp;</td>"), c.emptyCells);
        // The width is 100 / 3 without its fraction. Fillers carry no width, so this line counts
        // the pictures alone.
        EXPECT_EQ(count(index, "<td align=\"center\" width=\"33%\">"), c.pictures);
        // The pictures are named p0, p1 and so on, so the pattern finds their pages but neither
        // gallery.html nor slideshow.html. A page left from the round before would make the count
        // too high.
        const QStringList pages = QDir(tmp.path() + "/out").entryList({"p*.html"});
        EXPECT_EQ(pages.size(), c.pictures);
        const QStringList show = outLines("slideshow.html");
        if (c.pictures == 0) {
            // Without pictures both maxima are 0, which leaves 0 for the width and 0 + 75 for the
            // height.
            EXPECT_TRUE(show.contains("\tdimensions: [0, 75], //width/height of gallery in pixels. Should reflect "
                                      "dimensions of largest image"));
            const qsizetype at = show.indexOf("\timagearray: [");
            // If the line were missing, the index would be -1 and the next check would look at the
            // first line of the page instead.
            ASSERT_GE(at, 0);
            // The closing bracket directly after the opening line means that the image array is
            // empty.
            EXPECT_EQ(show.value(at + 1), "\t],");
        }
        if (c.pictures == 1) {
            // A lone picture is its own predecessor and successor, so both arrows lead back to the
            // same page.
            const QStringList page = outLines("p0.html");
            EXPECT_TRUE(page.contains("<a href=\"p0.html\"><img src=\"previous.gif\" border=\"0\" alt=\"Vorheriges "
                                      "Bild\" /></a>&nbsp;&nbsp;&nbsp;&nbsp;"));
            EXPECT_TRUE(page.contains(QString::fromUtf8("<a href=\"p0.html\"><img src=\"next.gif\" border=\"0\" "
                                                        "alt=\"Nächstes Bild\" /></a><br /> ")));
        }
        if (c.pictures == 7) {
            // Navigation wraps around at both ends.
            EXPECT_TRUE(outLines("p0.html").join('\n').contains("<a href=\"p6.html\"><img src=\"previous.gif\""));
            EXPECT_TRUE(outLines("p6.html").join('\n').contains("<a href=\"p0.html\"><img src=\"next.gif\""));
        }
    }
}

// "Bild 1" and "Bild_1" lie in different folders but both become bild_1. The build accepts this,
// and the second picture overwrites the files of the first.
TEST_F(GalleryFixture, EqualWebSafeNamesShareOneSetOfFiles)
{
    // The two pictures have opposite orientations, so the size of the remaining thumbnail tells
    // whose file it is: 107x80 for the first, 80x107 for the second.
    const QString first = picture("a/Bild 1.jpg", 800, 600);
    const QString second = picture("b/Bild_1.jpg", 600, 800);
    const GalleryResult r = GalleryBuild::run(job({first + " | erstes", second + " | zweites"}));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(QDir(tmp.path() + "/out").entryList({"bild_1*"}, QDir::Files, QDir::Name),
              QStringList({"bild_1.html", "bild_1.jpg", "bild_1_thumb.jpg"}));
    // The later picture's files and page stay; both cells link to them.
    EXPECT_EQ(JpegIO::headerSizeOfFile(out("bild_1_thumb.jpg")), QSize(80, 107));
    // The expected cell carries the size of the second picture. It has to appear twice, so the
    // first picture's cell must also give the size of the file that is really there, not its own
    // 107x80.
    const QString cell = "<a href=\"bild_1.html\"><img src=\"bild_1_thumb.jpg\" width=\"80\" height=\"107\" border=\"0\" "
                         "alt=\"" + kAlt + "\" /></a><br />";
    EXPECT_EQ(count(outLines("gallery.html"), cell), 2);
    EXPECT_TRUE(outLines("bild_1.html").contains("<TITLE>Urlaub zweites</TITLE>"));
    // Both count for the slideshow's box.
    EXPECT_EQ(r.largestWidth, 333);
    // The width of 333 can only stem from the first picture, 333x250, although its file is gone;
    // the height of 333 stems from the second, 250x333.
    EXPECT_EQ(r.largestHeight, 333);
}

// The title goes through two treatments. In TITLE and the meta line "<" stays as typed, while in
// the visible header it becomes "&lt;". "&" is kept in both places, and the Omega is a reference
// in both.
TEST_F(GalleryFixture, TitleIsConvertedInHeadersAndKeptInTitleAndMeta)
{
    GalleryJob j = job({picture("a.jpg", 64, 48) + " | x"});
    j.title = QString::fromUtf8("Tom & Jerry <3 | Ω");
    ASSERT_TRUE(GalleryBuild::run(j).ok);
    const QByteArray index = outBytes("gallery.html");
    // A character code page 1252 lacks is a character reference, never "?".
    EXPECT_TRUE(index.contains("<TITLE>Tom & Jerry <3 | &#937;</TITLE>")) << index.constData();
    EXPECT_TRUE(index.contains("CONTENT=\"Tom & Jerry <3 | &#937; - Seite erstellt mit Melvora Deluxe\""));
    EXPECT_TRUE(index.contains("\r\nTom & Jerry &lt;3 | &#937;</div>\r\n"));
    EXPECT_TRUE(outBytes("a.html").contains("\r\nTom & Jerry &lt;3 | &#937;\r\n</div><br />"));
    // A question mark is the usual sign of a lossy conversion. The check works because neither the
    // title nor the page's fixed texts contain one.
    EXPECT_FALSE(index.contains('?'));
}

// The other languages share one set of English texts; just the line above the table is translated.
// Their pages lack the keywords line, and the single pages have no TITLE either.
TEST_F(GalleryFixture, OtherLanguagesHaveNoKeywordsAndNoSinglePageTitle)
{
    struct Case {
        const char *language;
        const char *clickLine;
    };
    // The language strings are matched as they stand here, with SPAIN and FRANCE next to ENGLISH
    // and ITALIAN.
    for (const Case c : {Case{"ENGLISH", "Click to view larger Picture.<br />"},
                         Case{"ITALIAN", "Clicca per visualizzare immagine ingrandita.<br />"},
                         Case{"SPAIN", "Haga clic para ampliar la Imagen.<br />"},
                         Case{"FRANCE", "Cliquez pour agrandir l image.<br />"}}) {
        SCOPED_TRACE(c.language);
        const GalleryResult r = GalleryBuild::run(job({picture("a.jpg", 64, 48) + " | x"}, c.language));
        ASSERT_TRUE(r.ok);
        const QStringList index = outLines("gallery.html");
        const QStringList single = outLines("a.html");
        const QStringList show = outLines("slideshow.html");
        EXPECT_TRUE(index.contains(c.clickLine));
        EXPECT_TRUE(index.contains("<META NAME=\"description\" CONTENT=\"Urlaub - Made with Melvora Deluxe\">"));
        EXPECT_TRUE(index.contains("<br /><a href=\"slideshow.html\"><img src=\"slideshow.gif\" border=\"0\" "
                                   "alt=\"start slideshow\" /></a> <br /><br />"));
        // The author line moves up to index 2, where the German page has its TITLE. value()
        // returns an empty string beyond the end, so a page that is too short fails the comparison
        // instead of stopping the test.
        EXPECT_EQ(single.value(2), "<META NAME=\"author\" CONTENT=\"Melvora Deluxe\">");
        EXPECT_EQ(single.value(3), "<META NAME=\"description\" CONTENT=\"Page created with Melvora Deluxe for Slideshow\">");
        EXPECT_TRUE(single.contains("<a href=\"gallery.html\"><img src=\"home.gif\" border=\"0\" alt=\"All Pictures\" "
                                    "/></a>&nbsp;&nbsp;&nbsp;&nbsp;"));
        // The slideshow page has a fixed title here, without the "Urlaub" that the German page
        // shows.
        EXPECT_EQ(show.value(2), "<TITLE>Slideshow Galerie - Photo Slideshow Melvora Deluxe</TITLE>");
        EXPECT_EQ(show.value(4), "<META NAME=\"description\" CONTENT=\"Created with Melvora Deluxe for Slideshow\">");
        for (const QStringList &page : {index, single, show}) {
            EXPECT_FALSE(page.join('\n').contains("keywords"));
            EXPECT_TRUE(page.contains("Created with Melvora Deluxe --- pictures on the web with <a "
                                      "href=\"https://www.quvatek-hq.com/\" TARGET=\"_blank\">QUVATEK Slideshow</a>"));
        }
        EXPECT_FALSE(single.join('\n').contains("<TITLE>"));
    }
}

TEST_F(GalleryFixture, GermanMetaTextsAreDrawnPerFragment)
{
    // Draws 3, then 7, 8, 7, 0, 18, 1 for the keywords: the repeated phrase
    // (entries 8 and 9 are equal, and 7 comes twice) is added once.
    QList<int> draws = {3, 7, 8, 7, 0, 18, 1};
    // Replaces the random source by the list above and ignores the upper bound it is given. Once
    // the list is used up it returns 0.
    GalleryRandom random = [&draws](int) { return draws.isEmpty() ? 0 : draws.takeFirst(); };
    EXPECT_EQ(GalleryPages::randomPhrase(random), " - Internetseite erstellt mit ");
    // Both calls draw from the same list, so their order matters: the first uses up the 3, and the
    // keywords start with the 7.
    EXPECT_EQ(GalleryPages::keywordList(random),
              "Software Diashow, Diashow, Diashow free download, DVD Diashow");
}

// Clearing the output folder removes the plain files directly in it, even those a gallery never
// wrote, but does not go into subfolders.
TEST_F(GalleryFixture, OutputFolderFilesGoSubfoldersStay)
{
    ASSERT_TRUE(QDir().mkpath(tmp.path() + "/out/sub"));
    ASSERT_TRUE(tmp.write("out/old.txt", "old"));
    ASSERT_TRUE(tmp.write("out/sub/keep.txt", "keep"));
    ASSERT_TRUE(GalleryBuild::run(job({picture("a.jpg", 64, 48)})).ok);
    EXPECT_FALSE(QFile::exists(out("old.txt")));
    EXPECT_EQ(readFile(out("sub/keep.txt")), "keep");
}

// The output folder has to be checked before the settings are saved and before the working folder
// is filled. A failed run then leaves no trace behind.
TEST_F(GalleryFixture, UnwritableOutputFolderStopsBeforeAnythingIsWritten)
{
    // A file stands where the parent folder would have to be, so creating the folder fails
    // whatever rights the test runs with.
    ASSERT_TRUE(tmp.write("blocker", "a file where a folder should be"));
    GalleryJob j = job({picture("a.jpg", 64, 48)});
    j.outputFolder = tmp.file("blocker/gallery/");
    const GalleryResult r = GalleryBuild::run(j);
    EXPECT_FALSE(r.ok);
    // The message has to name the folder, as that is what the user needs to choose another one.
    EXPECT_TRUE(r.error.contains(tmp.file("blocker/gallery/"))) << r.error.toStdString();
    EXPECT_EQ(readFile(tmp.file("blocker")), "a file where a folder should be");
    EXPECT_FALSE(QFile::exists(tmp.file("settings/Gallery_Diashow_0001.ini")));
    EXPECT_FALSE(QFile::exists(work("gallery.html")));
}

// A picture that cannot be read does not fail the build: it is listed in skipped, and the gallery
// is made from the rest.
TEST_F(GalleryFixture, DamagedAndMissingPicturesAreLeftOut)
{
    // The bytes begin like a real JPEG, so looking at the signature is not enough to find the
    // damage; the header or the decoder has to.
    ASSERT_TRUE(tmp.write("pictures/kaputt.jpg", QByteArray("\xff\xd8\xff\xe0 not really a jpeg")));
    const QString good = picture("gut.jpg", 160, 120);
    const GalleryResult r = GalleryBuild::run(
        job({tmp.file("pictures/kaputt.jpg") + " | a", tmp.file("pictures/fehlt.jpg") + " | b", good + " | c"}));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // The size is asserted because the next two lines index the list. They also fix that skipped
    // pictures keep the order of the entries.
    ASSERT_EQ(r.skipped.size(), 2);
    EXPECT_TRUE(r.skipped[0].contains("kaputt.jpg"));
    EXPECT_TRUE(r.skipped[1].contains("fehlt.jpg"));
    EXPECT_EQ(r.pictureCount, 1);
    EXPECT_EQ(QDir(tmp.path() + "/out").entryList({"*.html"}, QDir::Files, QDir::Name),
              QStringList({"gallery.html", "gut.html", "slideshow.html"}));
    // Files named .part are hidden, so without QDir::Hidden the list would be empty even if some
    // had been left behind.
    EXPECT_TRUE(QDir(tmp.path() + "/work").entryList({".part*"}, QDir::Files | QDir::Hidden).isEmpty());
}

// Sets 0 to 2 write GIF buttons 32 pixels high, while set 3 writes none. Set 3 comes last in the
// loop, so buttons left over from set 2 would be noticed.
TEST_F(GalleryFixture, ButtonSetsAndTheScriptFolder)
{
    for (int set : {0, 1, 2, 3}) {
        SCOPED_TRACE(set);
        GalleryJob j = job({picture("a.jpg", 64, 48)});
        j.settings.buttons = set;
        // The colour value holds blue in its highest byte and red in its lowest: 0x336699 is red
        // 0x99, green 0x66, blue 0x33 and appears in the files as #996633.
        j.settings.bkgColor = 0x336699;
        ASSERT_TRUE(GalleryBuild::run(j).ok);
        for (const QString &name : GalleryButtons::fileNames()) {
            const QImage image(out(name), "GIF");
            EXPECT_EQ(image.isNull(), set == 3) << name.toStdString();
            if (set < 3) {
                EXPECT_EQ(image.height(), 32);
            }
        }
        // The pages refer to the buttons whatever the set.
        EXPECT_TRUE(outBytes("a.html").contains("src=\"next.gif\""));
    }
    // Sets differ from each other.
    EXPECT_NE(GalleryButtons::picture(0, 0), GalleryButtons::picture(1, 0));
    EXPECT_NE(GalleryButtons::picture(1, 4), GalleryButtons::picture(2, 4));
    EXPECT_TRUE(GalleryButtons::previewStrip(3).isNull());

    // The fade script is painted in the page background; jQuery is Debian's.
    const QByteArray script = outBytes("fadeslideshow.js");
    // The output of the last round, set 3, is still in the folder and is read from here on. Script
    // and style sheet do not depend on the buttons.
    EXPECT_TRUE(script.contains("var fadeSlideShowBackground = \"#996633\";"));
    // The text is put in capitals first, so a placeholder in any spelling would be found.
    EXPECT_FALSE(script.toUpper().contains("$BKGCOLOR$"));
    EXPECT_EQ(outBytes("jquery.min.js"), readFile("/usr/share/javascript/jquery/jquery.min.js"));
    EXPECT_TRUE(outBytes("layout.css").contains(" background-color :#996633;\r\n"));
}

// Frame and shadow are painted inside the target size, so the picture measures 333x250 with and
// without them. Each probed pixel must have the frame's colour exactly when the setting is on.
TEST_F(GalleryFixture, FrameAndShadowInTheBackgroundColour)
{
    const QString source = picture("rahmen.jpg", 1600, 1200, QColor(30, 160, 60));
    for (bool shape : {true, false}) {
        SCOPED_TRACE(shape);
        GalleryJob j = job({source});
        j.settings.shapeVisible = shape;
        j.settings.bkgColor = 0x336699;   // red 0x99, green 0x66, blue 0x33
        ASSERT_TRUE(GalleryBuild::run(j).ok);
        const QImage large(out("rahmen.jpg"));
        ASSERT_EQ(large.size(), QSize(333, 250));
        // JPEG is lossy, so each channel may differ by up to 8 from the colour that was painted.
        const auto near = [](QRgb p, QColor c) {
            return std::abs(qRed(p) - c.red()) <= 8 && std::abs(qGreen(p) - c.green()) <= 8
                && std::abs(qBlue(p) - c.blue()) <= 8;
        };
        // The shadow is the background at nine tenths: 153, 102, 51 become 138, 92, 46. The
        // photo's green is far from all the other colours, so a plain photo cannot pass for a
        // frame.
        const QColor background(0x99, 0x66, 0x33), shadow(138, 92, 46), photo(30, 160, 60);
        // The corners the shadow leaves open, the shadow itself, the silver line.
        EXPECT_EQ(near(large.pixel(1, 248), background), shape);
        EXPECT_EQ(near(large.pixel(331, 1), background), shape);
        // The shadow lies along the right and the bottom edge. x = 331 and y = 248 are each one
        // pixel in from the last column and row of the 333x250 picture.
        EXPECT_EQ(near(large.pixel(331, 60), shadow), shape);
        EXPECT_EQ(near(large.pixel(60, 248), shadow), shape);
        EXPECT_EQ(near(large.pixel(40, 5), QColor(192, 192, 192)), shape);
        EXPECT_TRUE(near(large.pixel(60, 60), photo));
    }
}

// Settings come from the defaults file as long as the slideshow's own file does not exist. Once
// saved, the own file is complete and is the one that is read.
TEST(GallerySettings, DefaultsFileUntilTheSlideshowHasItsOwn)
{
    testsupport::TempFolder tmp;
    const QString defaults = tmp.file("Gallery.ini");
    const QString own = tmp.file("Gallery_Diashow_0007.ini");
    // The file leaves keys out and holds odd values on purpose. 0 pictures per row is raised to 1,
    // "true" counts in small letters, and "nein" counts as false.
    ASSERT_TRUE(tmp.write("Gallery.ini", "[SETTINGS]\r\nSmallPicX=120\r\nPicProRow=0\r\nTextVisible=true\r\n"
                                         "ShapeVisible=nein\r\nButtons=2\r\n"));
    GallerySettings s = GallerySettings::load(own, defaults);
    EXPECT_EQ(s.smallPicX, 120);
    // This key is missing from the file, so the built-in value applies; the same goes for the file
    // name switch and the background colour below.
    EXPECT_EQ(s.largePicX, 250);
    EXPECT_EQ(s.picProRow, 1);
    EXPECT_TRUE(s.textVisible);
    EXPECT_FALSE(s.filenameVisible);
    EXPECT_FALSE(s.shapeVisible);
    EXPECT_EQ(s.buttons, 2);
    EXPECT_EQ(s.bkgColor, 16777215);
    // With no output path set, the gallery goes to a fixed subfolder of the documents folder that
    // is passed in.
    EXPECT_EQ(s.outputFolder("/home/u/Dokumente"), "/home/u/Dokumente/HTML-Gallery/");

    s.outputPath = "/srv/web";
    ASSERT_TRUE(s.save(own));
    // Saving writes all keys in a fixed order, including those the defaults file lacked. It stores
    // the corrected 1 for the pictures per row and writes the switches in capitals.
    EXPECT_EQ(readFile(own), "[SETTINGS]\r\nSmallPicX=120\r\nLargePicX=250\r\nCompression=80\r\nPicProRow=1\r\n"
                             "TextColor=0\r\nBKGColor=16777215\r\nOutputPath=/srv/web\r\nButtons=2\r\n"
                             "TextVisible=TRUE\r\nFilenameVisible=FALSE\r\nShapeVisible=FALSE\r\n");
    EXPECT_EQ(GallerySettings::load(own, defaults), s);
    // A chosen path is used as it is, with a slash added at the end, and the documents folder no
    // longer matters.
    EXPECT_EQ(s.outputFolder("/home/u/Dokumente"), "/srv/web/");
    // The name of the settings file is made from the last folder of the slideshow's path, so each
    // slideshow folder name has a file of its own.
    EXPECT_EQ(GallerySettingsFile("/home/u/.config/QUVATEK/", "/home/u/Diashows/Diashow_0007/"),
              "/home/u/.config/QUVATEK/Gallery_Diashow_0007.ini");
}

// The path ends at the first bar and the text at the second, both without surrounding blanks. A
// prefix up to ">" is not part of the path, and an entry without a bar has an empty text.
TEST(GalleryEntries, PathAndTextOfAnEntry)
{
    struct Case {
        const char *entry, *path, *text;
    };
    const Case cases[] = {
        {" /p/a.jpg | Am See ", "/p/a.jpg", "Am See"},
        {"/p/a.jpg | Text|mehr", "/p/a.jpg", "Text"},
        {"Anzeige > /p/b.jpg | Text", "/p/b.jpg", "Text"},
        {"/p/c.jpg", "/p/c.jpg", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(GalleryEntryPath(c.entry), c.path) << c.entry;
        EXPECT_EQ(GalleryEntryText(c.entry), c.text) << c.entry;
    }
    // The base name loses folder and extension and is put in small letters. "ö" becomes "oe", "ü"
    // becomes "ue", "ß" becomes "ss" and a blank becomes an underscore.
    EXPECT_EQ(GalleryBaseName(QString::fromUtf8("/x/Schöne Grüße.JPG")), "schoene_gruesse");
}

TEST(GalleryText, CharactersOutsideTheCodePageBecomeReferences)
{
    // "ä" and the euro sign exist in code page 1252 as 0xE4 and 0x80. The emoji takes two UTF-16
    // units but must give one reference, 128512, not one for each half. The empty second line
    // still gets its CR LF.
    EXPECT_EQ(EncodeGalleryLines({QString::fromUtf8("ä€Ω😀"), ""}), QByteArray("\xe4\x80&#937;&#128512;\r\n\r\n"));
}

} // namespace
