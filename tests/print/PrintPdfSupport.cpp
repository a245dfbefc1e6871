/*
 * Runs poppler's command-line tools on a PDF and turns what they print or write into values a test
 * can compare. Page counts and sizes are parsed from pdfinfo's text, and a rendered page is loaded
 * from a temporary PNG. The pixel functions then search such an image for a colour or for stray
 * marks. A tool that fails raises no error: its caller gets an empty string, list or image, or
 * zero pages. Page numbers start at 1.
 */
#include "PrintPdfSupport.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <TestSupport.h>

namespace pdfcheck {

namespace {

QString run(const QString &program, const QStringList &args)
{
    QByteArray out;
    if (testsupport::runProgram(program, args, &out) != 0)
        return {};
    return QString::fromUtf8(out);
}

} // namespace

Info info(const QString &pdf)
{
    Info i;
    const QString out = run("pdfinfo", {pdf});
    const auto pages = QRegularExpression(R"(Pages:\s+(\d+))").match(out);
    if (pages.hasMatch())
        i.pages = pages.captured(1).toInt();
    const auto size = QRegularExpression(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)").match(out);
    if (size.hasMatch())
        i.pageSizePt = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble());
    return i;
}

QList<QSizeF> pageSizes(const QString &pdf)
{
    QList<QSizeF> sizes;
    // Given a page range, pdfinfo prints one size line per page. The high end is cut down to the
    // last page.
    const QString out = run("pdfinfo", {"-f", "1", "-l", "100000", pdf});
    auto it = QRegularExpression(R"(Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts)").globalMatch(out);
    while (it.hasNext()) {
        const auto m = it.next();
        sizes << QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    return sizes;
}

QImage render(const QString &pdf, int page, int dpi)
{
    QTemporaryDir dir;
    const QString base = dir.filePath("page");
    if (testsupport::runProgram("pdftoppm", {"-r", QString::number(dpi), "-f", QString::number(page), "-l",
                                             QString::number(page), "-png", "-singlefile", pdf, base})
        != 0)
        return {};
    // The image is loaded before dir goes out of scope and deletes the file. RGB32 lets the pixel
    // functions read a line as QRgb values.
    return QImage(base + ".png").convertToFormat(QImage::Format_RGB32);
}

QString text(const QString &pdf, int page)
{
    return run("pdftotext", {"-layout", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
}

QRect boxOf(const QImage &img, QColor c, int tolerance)
{
    QRect box;
    for (int y = 0; y < img.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = line[x];
            // The three channel differences are added up. With a tolerance of 60, (50, 170, 80)
            // still counts as (30, 160, 60): 20 + 10 + 20 = 50.
            if (std::abs(qRed(p) - c.red()) + std::abs(qGreen(p) - c.green()) + std::abs(qBlue(p) - c.blue())
                < tolerance)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

int nonWhiteOutside(const QImage &img, const QRect &allowed)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (!allowed.contains(x, y) && qGray(line[x]) < 245)
                ++n;
    }
    return n;
}

} // namespace pdfcheck
