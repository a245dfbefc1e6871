/*
 * Produces the gallery's HTML pages and style sheet as lists of lines; nothing here touches a
 * file. A page is put together from a head, a body and a tail, and a tag opened in one part may be
 * closed in a later one, so the parts of a page belong together in that order. The page context
 * carries title, language, settings and random source through them. German pages get drawn
 * description phrases and keywords, other languages mostly fixed English wording. The fixed links
 * are bare file names, so pages, buttons, scripts and style sheet must share one folder.
 */
#include "GalleryPages.h"

#include "app/Edition.h"
#include "util/QVT_Colors.h"
#include "util/QVT_Text.h"

#include <QRandomGenerator>

#include <algorithm>

namespace {

const QString kDoctype = QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">");
const QString kStyleLink = QStringLiteral("<LINK href=\"layout.css\" rel=\"stylesheet\" type=\"text/css\">");

// Each phrase brings its own dash and spaces, because it is set directly between title and program
// name: "Ostsee" becomes "Ostsee - Seite erstellt mit " and then the name.
const char *const kPhrases[] = {
    " - Seite erstellt mit ",          " - Galerie erstellt mit ",    " - Homepage erstellt mit ",
    " - Internetseite erstellt mit ",  " - Seite hergestellt mit ",   " - Galerie hergestellt mit ",
    " - Homepage hergestellt mit ",    " - Internetseite hergestellt mit ", " - Seite gemacht mit ",
    " - Galerie gemacht mit ",         " - Homepage gemacht mit ",    " - Internetseite gemacht mit ",
};

// The eighth and ninth entries are the same phrase, so it is drawn twice as often.
const char *const kKeywords[] = {
    "Diashow",          "DVD Diashow",       "Diashow DVD",       "Diashow brennen",  "Diashow Software",
    "Diashow erstellen", "TV Diashow",       "Software Diashow",  "Software Diashow", "Software Diashow download",
    "Diashow Programm", "Diashow Generator", "Fotoshow",          "Fotoshow Programm", "Fotoshow Software",
    "Diashow HDTV",     "HDTV Diashow",      "Fernseher Diashow", "Diashow free download",
};

const char *const kEnglishKeywords[] = {
    "Photo Slideshow", "Photo Show", "Photo DVD", "Photo CD", "DVD Slideshow", "Slideshow Creator", "Slideshow Maker",
};

// N comes from the table itself, so entries can be added or removed without touching a count. The
// clamp keeps the index valid whatever the random source returns: with 12 phrases, 12 becomes 11
// and -1 becomes 0.
template <size_t N>
QString draw(const char *const (&table)[N], const GalleryRandom &random)
{
    return QString::fromUtf8(table[std::clamp(random(int(N)), 0, int(N) - 1)]);
}

QString quoted(const QString &s)
{
    return u'"' + s + u'"';
}

QString authorMeta(const GalleryPageContext &c)
{
    return QStringLiteral("<META NAME=\"author\" CONTENT=\"%1\">").arg(c.programName);
}

// German pages: description with a drawn phrase, then the keyword list.
QStringList germanMetas(const GalleryPageContext &c)
{
    // The phrase is drawn before the keywords, as the elements of a braced list are evaluated from
    // left to right. A fixed random source therefore sees one draw for the phrase, then six for
    // the keywords.
    return {QStringLiteral("<META NAME=\"description\" CONTENT=\"") + c.title + GalleryPages::randomPhrase(c.random)
                + c.programName + QStringLiteral("\">"),
            QStringLiteral("<META NAME=\"keywords\" CONTENT=\"") + GalleryPages::keywordList(c.random)
                + QStringLiteral("\">")};
}

// Common end of the three page tails. The credit brings its own center tags, and nothing may
// follow these lines, since they close body and html.
QStringList closingLines(const GalleryPageContext &c)
{
    return {QStringLiteral(" <center>"), GalleryPages::creditLine(c), QStringLiteral(" </center>"),
            QStringLiteral("</body>"), QStringLiteral("</html>")};
}

// Closes the header div that the preceding line of the head opens, so the two lines must stay
// together.
QString headerLine(const GalleryPageContext &c)
{
    return HtmlEntities(c.title) + QStringLiteral("</div>");
}

// A description sits inside a script string: a backslash there would escape
// the next character (or the closing quote), so it goes in as its entity.
QString scriptSafe(const QString &html)
{
    QString s = html;
    return s.replace(u'\\', QStringLiteral("&#92;"));
}

} // namespace

GalleryRandom DefaultGalleryRandom()
{
    // A bound of zero or less yields 0 without asking the generator, which needs a positive range;
    // a bound of 5 yields 0 to 4. The global generator may be used from several threads at once.
    return [](int bound) { return bound > 0 ? int(QRandomGenerator::global()->bounded(bound)) : 0; };
}

bool GalleryPageContext::german() const
{
    return languageWord == Language::German;
}

GallerySiteRecord SiteRecordFor(const QString &languageWord)
{
    if (languageWord == Language::German)
        return {QStringLiteral("Lumetra"), QStringLiteral("https://www.quvatek-hq.de/"), QStringLiteral("Diashow")};
    return {QStringLiteral("QUVATEK Slideshow"), QStringLiteral("https://www.quvatek-hq.com/"),
            QStringLiteral("Slideshow")};
}

namespace GalleryPages {

QString randomPhrase(const GalleryRandom &random)
{
    return draw(kPhrases, random);
}

QString keywordList(const GalleryRandom &random)
{
    QStringList drawn;
    // Six draws in any case, but a repeat is dropped and not replaced, so the list holds one to
    // six keywords: drawing A, B, A, C, B, D gives "A, B, C, D".
    for (int i = 0; i < 6; ++i) {
        const QString k = draw(kKeywords, random);
        if (!drawn.contains(k))
            drawn << k;
    }
    return drawn.join(QStringLiteral(", "));
}

QString englishKeyword(const GalleryRandom &random)
{
    return draw(kEnglishKeywords, random);
}

QString creditLine(const GalleryPageContext &c)
{
    const GallerySiteRecord site = SiteRecordFor(c.languageWord);
    const QString link = QStringLiteral("<a href=\"%1\" TARGET=\"_blank\">%2</a>").arg(site.address, site.label);
    if (c.german())
        return QStringLiteral("Erstellt mit ") + c.programName + QStringLiteral(" --- Bilder ins Internet mit ") + link;
    return QStringLiteral("Created with ") + c.programName + QStringLiteral(" --- pictures on the web with ") + link;
}

// Leaves the thumbnail table open at its end: the rows of galleryBody() come next and
// galleryTail() closes it. The start link shows slideshow.gif, one of the names in
// GalleryButtons::fileNames().
QStringList galleryHead(const GalleryPageContext &c)
{
    QStringList l{kDoctype, QStringLiteral("<html><head>"),
                  QStringLiteral("<TITLE>") + c.title + QStringLiteral("</TITLE>"), authorMeta(c)};
    if (c.german())
        l << germanMetas(c);
    else
        l << QStringLiteral("<META NAME=\"description\" CONTENT=\"") + c.title + QStringLiteral(" - Made with ")
                + c.programName + QStringLiteral("\">");
    l << kStyleLink << QStringLiteral("</head>") << QStringLiteral("<body>")
      << QStringLiteral("<center><div class=\"header\">") << headerLine(c);
    l << QStringLiteral("<br /><a href=\"slideshow.html\"><img src=\"slideshow.gif\" border=\"0\" alt=\"%1\" /></a> "
                        "<br /><br />")
             .arg(c.german() ? QStringLiteral("Slideshow starten") : QStringLiteral("start slideshow"));
    if (c.german())
        l << QStringLiteral("Klicken Sie auf die Bilder, um diese in Originalgr&ouml;&szlig;e zu sehen.<br />");
    else if (c.languageWord == Language::Italian)
        l << QStringLiteral("Clicca per visualizzare immagine ingrandita.<br />");
    else if (c.languageWord == Language::Spain)
        l << QStringLiteral("Haga clic para ampliar la Imagen.<br />");
    else if (c.languageWord == Language::France)
        l << QStringLiteral("Cliquez pour agrandir l image.<br />");
    else
        l << QStringLiteral("Click to view larger Picture.<br />");
    l << QStringLiteral("<table width=\"100%\" border=\"0\" cellspacing=\"15\" cellpadding=\"0\">");
    return l;
}

QStringList galleryTail(const GalleryPageContext &c)
{
    return QStringList{QStringLiteral("</table>"), QStringLiteral("<hr />")} + closingLines(c);
}

// Stops at the body tag, unlike the other two heads, because singleBody() writes the visible
// heading itself.
QStringList einzelHead(const GalleryPageContext &c, const QString &pictureText)
{
    QStringList l{kDoctype, QStringLiteral("<html><head>")};
    if (c.german()) {
        l << QStringLiteral("<TITLE>") + (c.title + u' ' + pictureText).trimmed() + QStringLiteral("</TITLE>")
          << authorMeta(c) << germanMetas(c);
    } else {
        l << authorMeta(c)
          << QStringLiteral("<META NAME=\"description\" CONTENT=\"Page created with %1 for %2\">")
                 .arg(c.programName, SiteRecordFor(c.languageWord).kindWord);
    }
    l << kStyleLink << QStringLiteral("</head>") << QStringLiteral("<body>");
    return l;
}

QStringList einzelTail(const GalleryPageContext &c)
{
    return QStringList{QStringLiteral("<hr />")} + closingLines(c);
}

// Hidden texts come back empty, so callers can join the result in without testing the setting
// again.
QString shownText(const GalleryPageContext &c, const QString &pictureText)
{
    return c.settings.textVisible ? HtmlEntities(pictureText) : QString();
}

// Hands the pictures to the fade script as a JavaScript array, and leaves the header's center tag
// open for the first line of slideshowBody() to close. Both functions need the same largestWidth,
// as it sets the script's width here and the width of the table around it there. Titles in
// languages other than German take one random draw.
QStringList slideshowHead(const GalleryPageContext &c, const QList<GalleryPagePicture> &pictures, int largestWidth,
                          int largestHeight)
{
    const GallerySiteRecord site = SiteRecordFor(c.languageWord);
    QStringList l{kDoctype, QStringLiteral("<html><head>")};
    if (c.german()) {
        l << QStringLiteral("<TITLE>") + c.title + QStringLiteral("</TITLE>") << authorMeta(c) << germanMetas(c);
    } else {
        l << QStringLiteral("<TITLE>%1 Galerie - %2 %3</TITLE>")
                 .arg(site.kindWord, englishKeyword(c.random), c.programName)
          << authorMeta(c)
          << QStringLiteral("<META NAME=\"description\" CONTENT=\"Created with %1 for %2\">")
                 .arg(c.programName, site.kindWord);
    }
    // fadeslideshow.js has to come before the inline script that calls fadeSlideShow(). A browser
    // ignores the content of a script element that has a src, so the notice inside it is only
    // carried along.
    l << kStyleLink << QStringLiteral("<script type=\"text/javascript\" src=\"jquery.min.js\"></script>")
      << QStringLiteral("<script type=\"text/javascript\" src=\"fadeslideshow.js\">")
      << u'/' + QString(47, u'*') << QStringLiteral("* Fade Slideshow 2.0 - (c) QUVATEK, free for galleries made with it")
      << QStringLiteral("* This notice MUST stay intact for legal use")
      << QStringLiteral("* Visit https://www.quvatek-hq.com/slidescript/ for the script and its notes")
      << QString(47, u'*') + u'/' << QStringLiteral("</script>")
      << QStringLiteral("<script type=\"text/javascript\">") << QStringLiteral("var mygallery=new fadeSlideShow({")
      << QStringLiteral("\twrapperid: \"fadeshow1\", //ID of blank DIV on page to house Slideshow")
      << QStringLiteral("\tdimensions: [%1, %2], //width/height of gallery in pixels. Should reflect dimensions of "
                        "largest image")
             .arg(largestWidth)
             .arg(largestHeight + 75)
      << QStringLiteral("\timagearray: [");
    // One array entry per picture: file, two empty strings, caption. The comma is left off after
    // the last entry, as some old browsers count a trailing comma as one more, empty element.
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        const GalleryPagePicture &p = pictures[i];
        const QString text = shownText(c, p.text);
        const QString file = c.settings.filenameVisible ? p.large() : QString();
        // With both settings on, a break separates text and file name. With only one on, the other
        // string is empty and trimmed() removes the leftover space: "" and "a.jpg" give "a.jpg".
        // With both off the caption is empty.
        const QString caption = (c.settings.textVisible && c.settings.filenameVisible)
            ? (text + QStringLiteral(" <br /> ") + file).trimmed()
            : (text + u' ' + file).trimmed();
        l << QString(12, u' ') + u'[' + quoted(p.large()) + QStringLiteral(", \"\", \"\", ") + quoted(scriptSafe(caption))
                + u']' + (i + 1 < pictures.size() ? QStringLiteral(",") : QString());
    }
    // descreveal is "always" as soon as texts or file names can appear in the captions. togglerid,
    // the last option, has no comma after it, so an option added behind it needs one in between.
    l << QStringLiteral("\t],") << QStringLiteral("\tdisplaymode: {type:'auto', pause:3000, cycles:0, wraparound:false},")
      << QStringLiteral("\tpersist: false, //remember last viewed slide and recall within same session?")
      << QStringLiteral("\tfadeduration: 500, //transition duration (milliseconds)")
      << ((c.settings.textVisible || c.settings.filenameVisible) ? QStringLiteral("\tdescreveal: \"always\",")
                                                                 : QStringLiteral("\tdescreveal: \"ondemand\","))
      << QStringLiteral("\ttogglerid: \"\"") << QStringLiteral("})") << QStringLiteral("</script>")
      << QStringLiteral("</head>") << QStringLiteral("<body>") << QStringLiteral("<center><div class=\"header\">")
      << headerLine(c);
    return l;
}

QStringList slideshowTail(const GalleryPageContext &c)
{
    return QStringList{QStringLiteral("<br />"), QStringLiteral("<hr />")} + closingLines(c);
}

QStringList galleryBody(const GalleryPageContext &c, const QList<GalleryPagePicture> &pictures)
{
    // Must be at least 1, as both the cell width and the row count are divided by it. The width is
    // cut to whole percent: three pictures per row give 33.
    const int p = c.settings.picProRow;
    const int n = int(pictures.size());
    const int last = n - 1;
    const QString cellWidth = QString::number(100 / p);
    QStringList l;
    // The added row takes the remainder: 7 pictures at 3 per row give 7 / 3 + 1 = 3 rows. Row 3
    // covers k = 6 to 8 and so holds one picture and two filler cells.
    for (int r = 1; r <= n / p + 1; ++r) {
        l << QStringLiteral("<tr>");
        for (int k = (r - 1) * p; k <= r * p - 1; ++k) {
            if (k > last) {
                l << QStringLiteral("<td align=\"center\">&nbsp;</td>");
                continue;
            }
            const GalleryPagePicture &pic = pictures[k];
            l << QStringLiteral("<td align=\"center\" width=\"%1%\">").arg(cellWidth);
            const QString img = QStringLiteral("<a href=\"%1\"><img src=\"%2\" width=\"%3\" height=\"%4\" border=\"0\" "
                                               "alt=\"Klicken Sie auf das Bild, um es zu vergr&ouml;&szlig;ern\" />")
                                    .arg(pic.page(), pic.thumb())
                                    .arg(pic.thumbWidth)
                                    .arg(pic.thumbHeight);
            const QString text = shownText(c, pic.text);
            // A visible file name goes inside the link, so it can be clicked like the picture; the
            // text stays outside the link either way.
            if (c.settings.filenameVisible)
                l << img + QStringLiteral("<br />") + pic.page() + QStringLiteral("<br /></a>") + text;
            else
                l << img + QStringLiteral("</a><br />") + text;
            l << QStringLiteral("</td>");
        }
        l << QStringLiteral("</tr>");
    }
    return l;
}

QStringList singleBody(const GalleryPageContext &c, const QList<GalleryPagePicture> &pictures, int k)
{
    const int n = int(pictures.size());
    const GalleryPagePicture &pic = pictures[k];
    // The pictures form a ring: of 5, k = 4 leads on to 0 and k = 0 leads back to 4, while a
    // single picture links to itself. k must be a valid index, so the list cannot be empty here.
    const QString next = pictures[k == n - 1 ? 0 : k + 1].page();
    const QString previous = pictures[k == 0 ? n - 1 : k - 1].page();
    const bool g = c.german();
    const QString text = shownText(c, pic.text);
    return {
        QStringLiteral("<center><div class=\"header\">"),
        HtmlEntities(c.title),
        QStringLiteral("</div><br />"),
        QStringLiteral("<a href=\"%1\"><img src=\"previous.gif\" border=\"0\" alt=\"%2\" /></a>&nbsp;&nbsp;&nbsp;&nbsp;")
            .arg(previous, g ? QStringLiteral("Vorheriges Bild") : QStringLiteral("Previous Picture")),
        QStringLiteral("<a href=\"gallery.html\"><img src=\"home.gif\" border=\"0\" alt=\"%1\" /></a>&nbsp;&nbsp;&nbsp;&nbsp;")
            .arg(g ? QStringLiteral("Alle Bilder") : QStringLiteral("All Pictures")),
        QStringLiteral("<a href=\"%1\"><img src=\"next.gif\" border=\"0\" alt=\"%2\" /></a><br /> ")
            .arg(next, g ? QStringLiteral("N\u00e4chstes Bild") : QStringLiteral("Next Picture")),
        QStringLiteral("</center>"),
        QStringLiteral("<table height=\"75%\" width=\"100%\"><tr><td valign=\"top\">"),
        QStringLiteral("<div align=\"center\"><a href=\"gallery.html\"><img src=\"%1\" border=\"0\" /></a>").arg(pic.large()),
        c.settings.filenameVisible ? QStringLiteral("<br />") + pic.large() + QStringLiteral("<br />") + text
                + QStringLiteral("<br />")
                                   : QStringLiteral("<br />") + text + QStringLiteral("<br />"),
        QStringLiteral("</div>"),
        QStringLiteral("<tr><td></table>"),
    };
}

// The first line closes the center tag that slideshowHead() left open. The id fadeshow1 must stay
// equal to the wrapperid given there, since that is how the script is told which div to fill.
QStringList slideshowBody(int largestWidth)
{
    return {
        QStringLiteral("<br><a href=\"gallery.html\"><img src=\"gallery.gif\" border=\"0\" alt=\"start gallery\" /></a></center>"),
        QStringLiteral("<table width=\"%1\" border=\"0\" align=\"center\">").arg(largestWidth),
        QStringLiteral("<tr>"),
        QStringLiteral("<td>"),
        QStringLiteral("<div id=\"fadeshow1\"></div>"),
        QStringLiteral("</td>"),
        QStringLiteral("</tr>"),
        QStringLiteral("</table>"),
    };
}

QStringList layoutCss(const GallerySettings &s)
{
    // Goes into every rule below, so links take the chosen text colour too and not the browser's
    // own link colours.
    const QString fg = QStringLiteral(" color:") + ColorToHtml(s.textColor) + u';';
    QStringList l{QString(),
                  QStringLiteral("BODY {"),
                  QStringLiteral(" FONT-FAMILY: verdana, arial, helvetica;"),
                  QStringLiteral(" FONT-SIZE: 10pt;"),
                  QStringLiteral(" FONT-WEIGHT: normal;"),
                  QStringLiteral(" margin-top:20px;"),
                  QStringLiteral(" margin-left:0px;"),
                  fg,
                  QStringLiteral(" background-color :") + ColorToHtml(s.bkgColor) + u';',
                  QStringLiteral("}")};
    // Appends to l at the moment of the call, so the place of a call decides where its rules stand
    // in the sheet. Each call adds four rules of four lines, from "a:link" to "a:hover", all
    // alike: text colour and no underline.
    const auto links = [&](const QString &prefix) {
        for (const char *state : {"link", "visited", "active", "hover"})
            l << prefix + QLatin1String(state) + QStringLiteral(" {") << fg << QStringLiteral(" text-decoration: none")
              << QStringLiteral("}");
    };
    links(QStringLiteral("a:"));
    l << QStringLiteral("td {") << QStringLiteral(" FONT-FAMILY: verdana, arial, helvetica;")
      << QStringLiteral(" FONT-SIZE: 10pt;") << fg << QStringLiteral("}");
    l << QStringLiteral(".footer {") << QStringLiteral(" FONT-FAMILY: verdana, arial,  helvetica;")
      << QStringLiteral(" FONT-SIZE: 10pt;") << fg << QStringLiteral("}");
    l << QStringLiteral(".header {") << QStringLiteral(" FONT-SIZE: 14pt;") << fg << QStringLiteral("}");
    l << QStringLiteral(".partner {") << QStringLiteral(" FONT-FAMILY: arial, verdana, helvetica;")
      << QStringLiteral(" FONT-SIZE: 6pt;") << fg << QStringLiteral("}");
    // The same four rules for links of class partner. The prefix ends in a colon because the state
    // name is joined directly to it.
    links(QStringLiteral("a.partner:"));
    return l;
}

} // namespace GalleryPages
