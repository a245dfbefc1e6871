// transition-contact-sheet OUTPUT_FOLDER FROM_PICTURE TO_PICTURE [WIDTH HEIGHT]
//
// Renders every transition style at progress 25, 50 and 75 and writes one
// PNG per 16 styles ("transitions-001-016.png" …), each style labelled with
// its number and English name.

#include "app/ProcessSetup.h"
#include "project/TransitionCatalogue.h"
#include "render/TransitionRenderer.h"
#include "render/TransitionStyles.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextStream>

namespace {

// Sheet geometry in pixels, apart from the counts. kStylesPerSheet has to stay a multiple of
// kColumns, because the row count is their plain integer quotient.
constexpr int kStylesPerSheet = 16;
constexpr int kColumns = 2;
constexpr int kGap = 8;
constexpr int kLabel = 20;
constexpr int kProgress[] = {25, 50, 75};

// Scales the picture to cover the frame and cuts off what sticks out.
QImage fitted(const QImage &picture, QSize size)
{
    // Expanding makes the scaled picture at least as large as the frame both ways, so the centred
    // cut below never reaches outside it. A 4000 x 3000 picture for a 240 x 150 frame becomes 240
    // x 180 and loses 15 rows at the top and 15 at the bottom.
    const QImage scaled = picture.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return scaled.copy((scaled.width() - size.width()) / 2, (scaled.height() - size.height()) / 2, size.width(),
                       size.height())
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace

int main(int argc, char **argv)
{
    SetupProcess(ProcessKind::Headless);
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments().mid(1);
    // A width without a height is refused too. Wrong usage ends with 2, a failure while working
    // with 1.
    if (args.size() != 3 && args.size() != 5) {
        err << "Usage: transition-contact-sheet OUTPUT_FOLDER FROM_PICTURE TO_PICTURE [WIDTH HEIGHT]\n";
        return 2;
    }
    // toInt() gives 0 for text that is no number, which the isEmpty() test below turns into an
    // error exit.
    const QSize frame = args.size() == 5 ? QSize(args[3].toInt(), args[4].toInt()) : QSize(240, 150);
    const QImage fromPicture(args[1]), toPicture(args[2]);
    if (fromPicture.isNull() || toPicture.isNull() || frame.isEmpty()) {
        err << "transition-contact-sheet: cannot read the pictures\n";
        return 1;
    }
    const QImage from = fitted(fromPicture, frame), to = fitted(toPicture, frame);
    if (!QDir().mkpath(args[0])) {
        err << "transition-contact-sheet: cannot create " << args[0] << "\n";
        return 1;
    }

    // Three frames and the two half gaps between them: at 240 x 150 a block is 3 * 240 + 8 = 728
    // wide and 20 + 150 = 170 high. The sheet is then 2 * 728 + 3 * 16 = 1504 by 8 * 178 + 8 =
    // 1432.
    const int blockW = 3 * frame.width() + kGap;
    const int blockH = kLabel + frame.height();
    const int rows = kStylesPerSheet / kColumns;
    const QSize sheetSize(kColumns * blockW + (kColumns + 1) * kGap * 2, rows * (blockH + kGap) + kGap);
    TransitionRenderer renderer;
    for (int first = 1; first <= transitions::kStyleCount; first += kStylesPerSheet) {
        // The last sheet may hold fewer styles. It keeps the full size with white cells left over,
        // and its file name carries the real last number.
        const int last = std::min(first + kStylesPerSheet - 1, transitions::kStyleCount);
        QImage sheet(sheetSize, QImage::Format_RGB32);
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        QFont font = painter.font();
        font.setPixelSize(13);
        painter.setFont(font);
        for (int style = first; style <= last; ++style) {
            const int index = style - first;
            // Blocks fill row by row. Index 3 is column 1 of row 1, so x = 16 + 744 = 760 and y =
            // 8 + 178 = 186.
            const int x = kGap * 2 + (index % kColumns) * (blockW + kGap * 2);
            const int y = kGap + (index / kColumns) * (blockH + kGap);
            painter.setPen(Qt::black);
            painter.drawText(QRect(x, y, blockW, kLabel), Qt::AlignLeft | Qt::AlignVCenter,
                             QStringLiteral("%1  %2").arg(style).arg(NameOfStyle(style, QStringLiteral("ENGLISH"))));
            // The style is set once for its three frames, which land at offsets 0, 244 and 488 for
            // a width of 240.
            renderer.setStyle(style);
            for (int k = 0; k < 3; ++k)
                painter.drawImage(x + k * (frame.width() + kGap / 2), y + kLabel,
                                  renderer.render(from, to, kProgress[k]));
        }
        // Painting must be finished before the sheet is written, and the painter would otherwise
        // live until the end of the loop body.
        painter.end();
        const QString name = QStringLiteral("%1/transitions-%2-%3.png")
                                 .arg(args[0])
                                 .arg(first, 3, 10, QLatin1Char('0'))
                                 .arg(last, 3, 10, QLatin1Char('0'));
        if (!sheet.save(name)) {
            err << "transition-contact-sheet: cannot write " << name << "\n";
            return 1;
        }
        QTextStream(stdout) << name << "\n";
    }
    return 0;
}
