/*
 * Runs the print, calendar and poster commands of the shell tool. A command splits its arguments
 * with parse, checks the option values, then loads its pictures and builds a PrintDocument, which
 * writePdf turns into the file. Bad arguments return 2 and a failure in the work itself returns 1,
 * while 0 means the PDF was written. Complaints, notes and progress go to err; out gets just the
 * path of the finished PDF, so a script can read it.
 */
#include "PrintCommands.h"

#include "CalendarLayout.h"
#include "CalendarMonth.h"
#include "PagePainter.h"
#include "Poster.h"
#include "PrintLayout.h"
#include "project/ProjectStore.h"
#include "util/JpegIO.h"
#include "util/ScriptedDialogs.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>

namespace PrintCommands {

namespace {

struct Args {
    QStringList words;
    QHash<QString, QString> values;
    QSet<QString> flags;
    QString error;
};

// Sorts the words into options with a value, bare flags and plain words, and stops at the first
// error. For example {"trip", "--pdf", "a.pdf", "--center"} gives words {trip}, values {--pdf:
// a.pdf} and flags {--center}. When a valued option is repeated, its last value wins.
Args parse(const QStringList &args, const QStringList &valued, const QStringList &flags)
{
    Args a;
    for (qsizetype i = 0; i < args.size() && a.error.isEmpty(); ++i) {
        const QString &w = args[i];
        if (valued.contains(w)) {
            // The word after a valued option is taken as it stands, even when it begins with "--":
            // "--title --shadow" makes "--shadow" the title and sets no flag.
            if (i + 1 >= args.size())
                a.error = w + QStringLiteral(" needs a value");
            else
                a.values.insert(w, args[++i]);
        } else if (flags.contains(w)) {
            a.flags.insert(w);
        } else if (w.startsWith(u"--")) {
            a.error = QStringLiteral("unknown option ") + w;
        } else {
            a.words << w;
        }
    }
    return a;
}

bool loadPictures(const QString &folderIn, Slideshow &show, QTextStream &err, const char *command)
{
    // absolutePath drops a trailing slash, which matters for the root below: "/home/trip/" becomes
    // "/home/trip", whose parent is "/home". With the slash kept, QFileInfo would give the folder
    // itself as the parent.
    const QString folder = QDir(folderIn).absolutePath();
    ScriptedDialogs dialogs;
    StoreContext context;
    context.slideshowRoot = QFileInfo(folder).absolutePath() + u'/';
    context.german = true;
    context.dialogs = &dialogs;
    ProjectStore store(show, context);
    // A slideshow that loads but holds no pictures is a failure too, so after true the callers can
    // rely on at least one picture.
    if (!store.LoadSlideshow(folder) || show.pictures.empty()) {
        err << "melvora-make " << command << ": no slideshow with pictures in " << folder << "\n";
        return false;
    }
    return true;
}

// Takes a number from 1 to 5 or a language word in upper or lower case, and returns 0 for anything
// else.
int language(const QString &text)
{
    const QString t = text.trimmed().toUpper();
    bool ok = false;
    const int n = t.toInt(&ok);
    if (ok)
        return n >= 1 && n <= 5 ? n : 0;
    const QStringList words{"GERMAN", "ENGLISH", "SPAIN", "ITALIAN", "FRANCE"};
    // indexOf gives -1 for an unknown word, which the added 1 turns into 0; "spain" is found at
    // index 2 and gives 3.
    return int(words.indexOf(t)) + 1;
}

int writePdf(const PrintDocument &doc, const QString &pdf, QTextStream &out, QTextStream &err, const char *command)
{
    // Problems noted in the document are passed on but do not change the return value; the pages
    // are still written.
    for (const QString &p : doc.problems)
        err << p << "\n";
    QString error;
    if (!PagePainter::writePdf(doc, pdf, &error, [&](int done, int total) {
            err << done << "/" << total << "\n";
            err.flush();
        })) {
        err << "melvora-make " << command << ": " << error << "\n";
        return 1;
    }
    out << QFileInfo(pdf).absoluteFilePath() << "\n";
    return 0;
}

} // namespace

int print(const QStringList &argsIn, QTextStream &out, QTextStream &err)
{
    const char usage[] = "usage: melvora-make print SLIDESHOW_FOLDER --layout LAYOUT --pdf FILE [--center] [--no-names]\n"
                         "           [--no-texts] [--no-footer] [--title TEXT] [--shadow] [--background PICTURE]\n";
    const Args a = parse(argsIn, {"--layout", "--pdf", "--title", "--background", "--footer"},
                         {"--center", "--no-names", "--no-texts", "--no-footer", "--shadow"});
    if (!a.error.isEmpty() || a.words.size() != 1 || !a.values.contains("--pdf")) {
        err << "melvora-make print: " << (a.error.isEmpty() ? QStringLiteral("wrong arguments") : a.error) << "\n"
            << usage;
        return 2;
    }
    // The flags go into a base first, since OptionsForName copies it and sets no more than
    // variant, side and card.
    PrintLayout::Options base;
    base.printFileNames = !a.flags.contains("--no-names");
    base.printTexts = !a.flags.contains("--no-texts");
    base.printFooter = !a.flags.contains("--no-footer");
    base.center = a.flags.contains("--center");
    base.title = a.values.value("--title");
    base.shadow = a.flags.contains("--shadow");
    base.background = a.values.value("--background");
    const auto options = PrintLayout::OptionsForName(a.values.value("--layout", "9x13"), base);
    if (!options) {
        err << "melvora-make print: --layout takes one of " << PrintLayout::LayoutNames().join(u", ") << "\n";
        return 2;
    }
    Slideshow show;
    if (!loadPictures(a.words.first(), show, err, "print"))
        return 1;
    PrintLayout::Options o = *options;
    // An empty "--footer" value counts as given and is kept. The slideshow's title stands in when
    // the option is absent, and "Melvora" when that title is empty too.
    o.footerText = a.values.value("--footer", show.title.isEmpty() ? QStringLiteral("Melvora") : show.title);
    std::vector<PrintLayout::Item> items;
    for (const PictureEntry &p : show.pictures)
        items.push_back({p.GPath, QFileInfo(p.GPath).fileName(), p.GText});
    return writePdf(PrintLayout::Layout(items, o), a.values.value("--pdf"), out, err, "print");
}

int calendar(const QStringList &argsIn, QTextStream &out, QTextStream &err)
{
    const char usage[] = "usage: melvora-make calendar SLIDESHOW_FOLDER --pdf FILE [--year YEAR] [--layout 1-30]\n"
                         "           [--language GERMAN|ENGLISH|SPAIN|ITALIAN|FRANCE] [--month-files DIR]\n";
    const Args a = parse(argsIn, {"--pdf", "--year", "--layout", "--language", "--month-files"}, {});
    if (!a.error.isEmpty() || a.words.size() != 1 || !a.values.contains("--pdf")) {
        err << "melvora-make calendar: " << (a.error.isEmpty() ? QStringLiteral("wrong arguments") : a.error)
            << "\n" << usage;
        return 2;
    }
    bool ok = true;
    // The default is next year, and it goes through the same conversion and range check as a typed
    // value.
    const int year = a.values.value("--year", QString::number(QDate::currentDate().year() + 1)).toInt(&ok);
    if (!ok || year < CalendarMonth::kFirstYear || year > CalendarMonth::kLastYear) {
        err << "melvora-make calendar: --year takes a year from " << CalendarMonth::kFirstYear << " to "
            << CalendarMonth::kLastYear << "\n";
        return 2;
    }
    const int layout = a.values.value("--layout", "30").toInt(&ok);
    if (!ok || layout < 1 || layout > CalendarLayout::kLayoutCount) {
        err << "melvora-make calendar: --layout takes a number from 1 to 30\n";
        return 2;
    }
    const int lang = language(a.values.value("--language", "GERMAN"));
    if (lang == 0) {
        err << "melvora-make calendar: --language takes GERMAN, ENGLISH, SPAIN, ITALIAN or FRANCE\n";
        return 2;
    }
    Slideshow show;
    if (!loadPictures(a.words.first(), show, err, "calendar"))
        return 1;
    const QString layoutFile = QCoreApplication::applicationDirPath() + QStringLiteral("/calender/")
                               + CalendarLayout::LayoutName(layout) + QStringLiteral(".ini");
    bool found = false;
    const CalendarLayout::Geometry g = CalendarLayout::ReadGeometry(layoutFile, &found);
    // A missing layout file is reported but does not stop the command: the pages are laid out with
    // the geometry ReadGeometry returned.
    if (!found)
        err << "File not found: " << layoutFile << "\n";
    CalendarLayout::Settings s;
    s.layout = layout;
    s.year = year;
    std::vector<CalendarLayout::Month> months;
    // Picture i goes to month i + 1, up to December. Five pictures cover January to May; of 15
    // pictures the last 3 are left out.
    for (size_t i = 0; i < show.pictures.size() && i < 12; ++i)
        months.push_back({show.pictures[i].GPath, int(i) + 1});
    // The month files come before the PDF, so when they fail the command ends with 1 and no PDF is
    // written.
    if (a.values.contains("--month-files")
        && !CalendarMonth::WriteMonthFiles(a.values.value("--month-files"), year, lang)) {
        err << "melvora-make calendar: cannot write the month files\n";
        return 1;
    }
    return writePdf(CalendarLayout::Layout(g, s, year, lang, months), a.values.value("--pdf"), out, err, "calendar");
}

int poster(const QStringList &argsIn, QTextStream &out, QTextStream &err)
{
    const char usage[] = "usage: melvora-make poster PICTURE --pdf FILE [--size 27-600] [--tiles DIR]\n";
    const Args a = parse(argsIn, {"--pdf", "--size", "--tiles"}, {});
    if (!a.error.isEmpty() || a.words.size() != 1 || !a.values.contains("--pdf")) {
        err << "melvora-make poster: " << (a.error.isEmpty() ? QStringLiteral("wrong arguments") : a.error) << "\n"
            << usage;
        return 2;
    }
    bool ok = true;
    const int size = a.values.value("--size", QString::number(Poster::kSliderStart)).toInt(&ok);
    if (!ok || size < Poster::kSliderMin || size > Poster::kSliderMax) {
        err << "melvora-make poster: --size takes a number from 27 to 600\n";
        return 2;
    }
    const QImage picture = JpegIO::loadPicture(a.words.first());
    if (picture.isNull()) {
        err << "melvora-make poster: cannot read " << a.words.first() << "\n";
        return 1;
    }
    if (!Poster::LargeEnough(picture.width(), picture.height())) {
        err << "The picture is too small! Please choose a picture with a minimum size of 640 x 480 px!\n";
        return 1;
    }
    const Poster::Grid g = Poster::Compute(picture.width(), picture.height(), size);
    err << g.widthCm << " x " << g.heightCm << " cm, " << g.pages() << " pages\n";
    // Without --tiles the tiles lie in a temporary folder that is deleted with `temp` when the
    // function returns. writePdf has finished by then, so the files are still there while it
    // paints. A folder given with --tiles stays.
    QTemporaryDir temp;
    const QString tiles = a.values.value("--tiles", temp.path() + QStringLiteral("/starschnitt"));
    QString error;
    const QStringList files = Poster::WriteTiles(picture, g, tiles, &error);
    if (files.isEmpty()) {
        err << "melvora-make poster: " << error << "\n";
        return 1;
    }
    return writePdf(Poster::Layout(files), a.values.value("--pdf"), out, err, "poster");
}

} // namespace PrintCommands
