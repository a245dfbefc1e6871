// The print studio's windows offscreen, entered as a user does: the main
// window's "Druckstudio" and step 1's print menu, the mode selection, the
// print module in its three modes, the poster, the calendar, the photo
// ordering and the calendar tip. Pages are checked in the PDF the preview
// saves, as a viewer shows them.
#include "editor/fBildModul.h"
#include "mainwindow/PictureTabsheet.h"
#include "print/CalendarLayout.h"
#include "print/CalendarMonth.h"
#include "print/PrintPreview.h"
#include "print/PrintStudio.h"
#include "print/fFotosEntwickeln.h"
#include "print/fKalenderModul.h"
#include "print/fPrintModul.h"
#include "print/fSelectPrintMode.h"
#include "print/fStarschnitt.h"
#include "util/IniFile.h"
#include "util/JpegIO.h"
#include "util/TextFile.h"

#include "MainWindowFixture.h"
#include "PrintPdfSupport.h"
#include "StandIns.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QProgressBar>
#include <QToolButton>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QScreen>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <deque>
#include <numeric>
#include <random>

namespace {

// Returns the path so that a call can be appended straight to a file list. EXPECT does not stop
// the function, so the path comes back even when saving failed. A single flat colour comes through
// JPEG at quality 95 almost unchanged, which lets boxOf find each picture in a rendered page by
// its colour.
QString solidJpeg(const QString &path, int w, int h, QColor c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    EXPECT_TRUE(img.save(path, "JPG", 95));
    return path;
}

// The Melvora edition's main window with a slideshow of pictures, whose
// print-studio windows the test answers one after the other.
struct Studio : MainWindowFixture {
    // One handler per expected window, used up from the front. A handler that opens a further
    // window pushes the step for it just before the click, because by then its own step has left
    // the queue and the new one is next in line. What a handler returns is passed on as the result
    // of the window's exec.
    std::deque<std::function<int(QDialog &)>> steps;
    // Filled before the queue is looked at, so a window without a step is listed here too.
    QStringList seen;   // object names of the windows shown, in order

    Studio() : MainWindowFixture("de_DE", "Melvora")
    {
        // No printer: the machine's own printers must not matter.
        qputenv("CUPS_SERVER", "127.0.0.1:1");
        // The layout previews are drawn at build time beside the binaries.
        QDir built(QStringLiteral(MELVORA_BIN_DIR) + "/calender");
        // QFile::copy does not replace an existing file, and a missing build folder gives an empty
        // list. Neither is reported here; the layout pictures have a test of their own further
        // down.
        for (const QString &jpg : built.entryList({"*.jpg"}, QDir::Files))
            QFile::copy(built.filePath(jpg), account.program.file("calender/" + jpg));
        // Summer: the calendar tip stays away unless a test asks for it.
        form->printStudio().today = [] { return QDate(2026, 7, 1); };
        // Takes the place of a modal exec, so the step runs straight in the call that opened the
        // window and the click or trigger in the test returns after the whole chain is done. The
        // handler captures this, so the Studio must stay where it is while the form can still open
        // windows.
        form->printStudio().execDialog = [this](QDialog &d) {
            seen << d.objectName();
            if (steps.empty()) {
                // The failure is recorded and the window refused, so the run goes on instead of
                // waiting for input nobody gives.
                ADD_FAILURE() << "unexpected window " << d.objectName().toStdString();
                return int(QDialog::Rejected);
            }
            // Taken out of the queue before it runs: the step may open another window, which
            // enters this handler again and must find the next step at the front, not this one.
            auto step = std::move(steps.front());
            steps.pop_front();
            // A step that returns d.result() without having clicked a closing button thereby
            // reports a cancel. Steps use this to leave the mode selection, and to check that a
            // refused input did not accept the window.
            d.setResult(QDialog::Rejected);
            // Really shown, because isVisible() of a child is false while its window is hidden.
            // The turn of the event loop after it lets the layout and posted events settle before
            // the step looks at the window.
            d.show();
            QApplication::processEvents();
            // The step's own return value counts, not d.result(), so a step can answer Rejected
            // whatever was clicked.
            const int result = step(d);
            d.hide();
            return result;
        };
    }
    TBildModulForm &editor() { return form->editorWindow(); }
    // Callers append the file name directly, as in work() + "printmodul.ini", so the folder has to
    // end with a separator.
    QString work() const { return ctx.folders.workFolder; }

    void slideshow(const QList<std::pair<QSize, QColor>> &pictures)
    {
        // The parameter hides the fixture's member of the same name, hence this->pictures for the
        // folder below. Files are numbered from one in list order: three pictures become
        // bild1.jpg, bild2.jpg and bild3.jpg, the names the tests look for in the grids and on the
        // pages.
        newShow("Druck");
        QStringList files;
        int i = 1;
        for (const auto &[size, colour] : pictures)
            files << solidJpeg(this->pictures.file(QString("bild%1.jpg").arg(i++)), size.width(), size.height(),
                               colour);
        form->picturePage().addFiles(files);
    }
    // The preview: saves the pages as PDF and answers what it showed.
    std::function<int(QDialog &)> savePdf(const QString &pdf, int *previewPages = nullptr)
    {
        // The path is copied into the step, but previewPages is kept as a pointer: the variable
        // behind it must still exist when the step runs. The cast to a reference throws when
        // another window than the preview turns up.
        return [this, pdf, previewPages](QDialog &d) {
            auto &preview = dynamic_cast<QPrintPreviewDialog &>(d);
            if (previewPages)
                *previewPages = preview.findChild<QPrintPreviewWidget *>()->pageCount();
            // Queued before the action is triggered, because the action asks for the file name
            // within the trigger call and takes the answer from here.
            dialogs.answer(pdf);
            preview.findChild<QAction *>("SavePdfAction")->trigger();
            // The PDF is written by the action itself, so closing the preview as rejected loses
            // nothing.
            return int(QDialog::Rejected);
        };
    }
};

QString pdfText(const QString &pdf)
{
    // Pages count from 1 in poppler's tools. With a page count of 0 the loop does not run and the
    // text is empty.
    QString all;
    for (int p = 1; p <= pdfcheck::info(pdf).pages; ++p)
        all += pdfcheck::text(pdf, p);
    return all;
}

} // namespace

TEST(PrintStudioWindow, DruckstudioLeadsThroughTheModeSelectionToPrintedPictures)
{
    Studio s;
    ASSERT_TRUE(s.form->Druckstudio1->isVisible());
    // A colour of its own for each picture tells them apart in the rendered page: blue is bild1,
    // green bild2, red bild3.
    s.slideshow({{QSize(1500, 1000), QColor(0, 0, 255)}, {QSize(1000, 1500), QColor(0, 160, 0)},
                 {QSize(1200, 900), QColor(255, 0, 0)}});
    ASSERT_TRUE(s.form->Druckstudio1->isEnabled());
    const QString pdf = s.pictures.file("bilder.pdf");
    int previewPages = 0;

    // The steps are queued first, since the trigger further down runs through the whole chain
    // before it returns. They may capture the test's locals by reference for the same reason.
    s.steps.push_back([&](QDialog &d) {
        auto &select = dynamic_cast<TSelectPrintModeForm &>(d);
        EXPECT_EQ(select.windowTitle(), "Druckstudio");
        EXPECT_EQ(select.size(), QSize(878, 411));
        EXPECT_EQ(select.NormalCheckBox->text(), "Bilder drucken");
        EXPECT_EQ(select.FotoalbumCheckBox->text(), "Fotoalbum drucken");
        // The caption is broken over two lines on the button; replacing the line break compares
        // the words alone.
        EXPECT_EQ(select.StarschnittCheckBox->text().replace('\n', ' '), "Poster / Starschnitt drucken");
        EXPECT_EQ(select.KalenderCheckBox->text(), "Kalender drucken");
        EXPECT_EQ(select.EmailCheckBox->text().replace('\n', ' '), "Bilder per E-Mail versenden");
        // The click sets the dialog's result, and handing that result back is what makes the
        // studio open the print module next.
        select.NormalCheckBox->click();
        return select.result();
    });
    s.steps.push_back([&](QDialog &d) {
        auto &m = dynamic_cast<TPrintModulForm &>(d);
        EXPECT_EQ(m.HeadlineLabel->text(), "Drucken");
        EXPECT_EQ(m.PrintBitBtn->text(), "Vorschau / Drucken");
        EXPECT_TRUE(m.PrintPanel->isVisible());
        EXPECT_FALSE(m.PhotoalbumPanel->isVisible());
        QTableWidget &grid = *m.GalleryNextGrid;
        EXPECT_EQ(grid.rowCount(), 3);
        EXPECT_EQ(grid.item(1, TPrintModulForm::ColName)->text(), "bild2.jpg");
        EXPECT_TRUE(m.FileNameCheckBox->isChecked());   // presets without printmodul.ini
        EXPECT_TRUE(m.Format9x13Radio->isChecked());
        EXPECT_FALSE(m.WidthEdit->isVisible());

        // Nothing ticked: the message, no preview.
        m.AlleUnmarkierenBtn->click();
        // The step queue is empty at this point, so a preview opened by mistake would be reported
        // as an unexpected window.
        m.PrintBitBtn->click();
        EXPECT_EQ(s.dialogs.lastText(), "Bitte markieren Sie zuerst Bilder!");
        m.AlleMarkierenBtn->click();

        // The first row moved up goes to the end; then the text of the
        // (now) last row is typed and kept in photoalbum-texts.ini.
        m.BildHochBtn->click();
        EXPECT_EQ(s.dialogs.lastText(), "Bitte zuerst ein Bild zum Verschieben auswählen!");
        grid.setCurrentCell(0, TPrintModulForm::ColName);
        grid.selectRow(0);
        m.BildHochBtn->click();
        // Moving up from row 0 wraps round: bild1, bild2, bild3 becomes bild2, bild3, bild1. The
        // selection goes along to row 2, so a further click would move the same picture. The row
        // numbers used below refer to this new order.
        EXPECT_EQ(grid.item(2, TPrintModulForm::ColName)->text(), "bild1.jpg");
        EXPECT_EQ(grid.currentRow(), 2);
        grid.item(2, TPrintModulForm::ColText)->setText("Am Meer");
        grid.item(0, TPrintModulForm::ColTick)->setCheckState(Qt::Unchecked);   // bild2 not printed

        m.CenterCheckBox->setChecked(true);
        m.AndereGroesseRadio->setChecked(true);
        EXPECT_TRUE(m.WidthEdit->isVisible());
        m.WidthEdit->setText("9,5");
        // The comma counts as the decimal sign: 362 for 9.5 is about 38.1 units each, while 9
        // alone would give about 343 at that rate.
        EXPECT_EQ(m.layoutOptions().side, 362);
        // Back to the preset size, because the measurements on the page below expect its 495
        // units, not the 362 of the typed width.
        m.Format9x13Radio->setChecked(true);
        // Queued here and not at the start of the test: this window is opened by the next click,
        // from inside the running step.
        s.steps.push_back(s.savePdf(pdf, &previewPages));
        m.PrintBitBtn->click();
        EXPECT_FALSE(m.ProgressBar->isVisible());
        m.AbortBitBtn->click();
        return m.result();
    });
    s.form->Druckstudio1->trigger();
    // Leftover steps would mean that an expected window never opened; the list of names below then
    // checks the order.
    EXPECT_TRUE(s.steps.empty());
    EXPECT_EQ(s.seen, QStringList({"SelectPrintModeForm", "PrintModulForm", "PrintPreviewDialog"}));

    // Two pictures of 495 units wide, centred on the A4 band, one page.
    ASSERT_EQ(pdfcheck::info(pdf).pages, 1);
    EXPECT_EQ(previewPages, 1);
    const QImage page = pdfcheck::render(pdf, 1, 50);
    const QRect red = pdfcheck::boxOf(page, QColor(255, 0, 0));
    const QRect blue = pdfcheck::boxOf(page, QColor(0, 0, 255));
    // Page margin plus half of what the picture leaves free in the 698 units wide band: (698 -
    // 495) / 2 = 101.5 units, about 26.9 mm, and 12.7 mm more make about 39.6 mm. At 50 dpi that
    // is near pixel 78, and the tolerance of 2.5 pixels is about 1.3 mm.
    const double left = 12.7 + (698 - 495) / 2.0 * pdfcheck::kMmPerUnit;
    EXPECT_NEAR(red.left(), pdfcheck::px(left, 50), 2.5);
    EXPECT_NEAR(red.width(), pdfcheck::px(495 * pdfcheck::kMmPerUnit, 50), 2.5);
    EXPECT_NEAR(blue.left(), red.left(), 1.5);
    EXPECT_LT(red.top(), blue.top());   // bild3 before bild1 after the move
    // Green is bild2, whose tick was removed, so neither its picture nor, below, its file name may
    // be on the page.
    EXPECT_TRUE(pdfcheck::boxOf(page, QColor(0, 160, 0)).isEmpty());
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains("bild3.jpg"));
    EXPECT_TRUE(text.contains("Am Meer"));
    EXPECT_FALSE(text.contains("bild2.jpg"));
    EXPECT_TRUE(text.contains(s.ctx.branding.productName));   // the footer

    // The settings written when the window closed, the text kept by key.
    IniFile ini(s.work() + "printmodul.ini");
    EXPECT_EQ(ini.ReadString("SETTINGS", "CenterImages"), "1");
    EXPECT_EQ(ini.ReadString("SETTINGS", "MiddlePic"), "1");
    EXPECT_EQ(ini.ReadString("SETTINGS", "Shadow"), "1");
    // One line for the one text typed. The key is the path of the working copy in temp, not of the
    // user's file, and the pictures without a text leave no line.
    EXPECT_EQ(TextFile::readLines(s.work() + "photoalbum-texts.ini"),
              QStringList({s.work() + "temp/bild1.jpg|Am Meer"}));
    EXPECT_TRUE(s.dialogs.unexpected().isEmpty()) << s.dialogs.unexpected().join("; ").toStdString();
}

TEST(PrintStudioWindow, AlbumFromStepOneReadsItsSettingsAndMarksADamagedPicture)
{
    Studio s;
    s.slideshow({{QSize(1500, 1000), QColor(0, 0, 255)}, {QSize(1000, 1500), QColor(0, 160, 0)},
                 {QSize(1200, 900), QColor(255, 0, 0)}});
    // An album file of an earlier run: a bad size and a background gone.
    QDir().mkpath(s.work());
    {
        // Has to be on disk before the window is opened, since the form reads its start values
        // from it. The inner block ends the object's life before the form opens the same file.
        IniFile ini(s.work() + "photoalbum.ini");
        ini.WriteString("Text", "Text", "Sommer");
        ini.WriteString("Text", "FontColor", "FF0000");
        ini.WriteString("Text", "Size", "99");
        ini.WriteString("Text2", "Size", "abc");
        ini.WriteString("SETTINGS", "BKGImage", s.pictures.file("weg.jpg"));
        ASSERT_TRUE(ini.UpdateFile());
    }
    const QString pdf = s.pictures.file("album.pdf");
    s.steps.push_back([&](QDialog &d) {
        auto &m = dynamic_cast<TPrintModulForm &>(d);
        EXPECT_EQ(m.HeadlineLabel->text(), "Fotoalbum drucken");
        EXPECT_TRUE(m.PhotoalbumPanel->isVisible());
        EXPECT_EQ(m.TitleEdit->text(), "Sommer");
        // 99 is not cut down to the largest size but replaced by the preset 12; a size of 30 is
        // accepted further down, so 12 is no upper limit. The text size, which is no number at
        // all, ends at the same preset.
        EXPECT_EQ(m.TitleSizeBar->value(), 12);
        EXPECT_EQ(m.TextSizeBar->value(), 12);
        // The stored background file does not exist, so the path is dropped on reading. It is then
        // saved as empty, as the last check of the test shows.
        EXPECT_TRUE(m.BackgroundLabel->text().isEmpty());
        EXPECT_EQ(m.TitleColorSwatch->text(), "  R:255  G:0  B:0");
        m.TitleEdit->setText("Urlaub 2024");
        m.TitleSizeEdit->setText("30");
        // setText does not emit editingFinished, which Qt sends on Return or on losing the focus.
        // Without this line the slider would not follow the typed size.
        emit m.TitleSizeEdit->editingFinished();
        EXPECT_EQ(m.TitleSizeBar->value(), 30);
        s.dialogs.answer(int(0x00FF00));   // the text colour: green (red in the lowest byte)
        m.TextColorBtn->click();
        // The second working copy is damaged after it was listed.
        QFile bad(s.work() + "temp/bild2.jpg");
        // Truncated and refilled with text that is no picture. The file is still there under its
        // listed name, so the failure comes up on decoding during the print and not as a missing
        // file. It is closed before the print so that the new bytes are on disk.
        EXPECT_TRUE(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
        bad.write("kein Bild");
        bad.close();
        s.steps.push_back(s.savePdf(pdf));
        m.PrintBitBtn->click();
        // The message names the damaged file, yet the print goes on: the preview step queued above
        // is still used up.
        EXPECT_TRUE(s.dialogs.texts().join("\n").contains("bild2.jpg"));
        m.AbortBitBtn->click();
        return m.result();
    });
    QMenu *menu = s.form->picturePage().PrintBitBtn->menu();
    ASSERT_TRUE(s.form->picturePage().PrintBitBtn->isEnabled());
    // This menu leads straight to the album, so the list of windows below has no mode selection in
    // it.
    menu->actions().at(0)->trigger();   // "Album drucken"
    EXPECT_TRUE(s.steps.empty());
    EXPECT_EQ(s.seen, QStringList({"PrintModulForm", "PrintPreviewDialog"}));

    // Two records a page: the title and the first picture, the damaged
    // frame (grey with a red cross) and the third picture on page 2.
    ASSERT_EQ(pdfcheck::info(pdf).pages, 2);
    EXPECT_TRUE(pdfText(pdf).contains("Urlaub 2024"));
    const QImage p1 = pdfcheck::render(pdf, 1, 50);
    const QImage p2 = pdfcheck::render(pdf, 2, 50);
    EXPECT_FALSE(pdfcheck::boxOf(p1, QColor(0, 0, 255)).isEmpty());
    EXPECT_FALSE(pdfcheck::boxOf(p2, QColor(255, 0, 0), 40).isEmpty());
    // Holds when the grey frame is on at least one of the two pages. The narrow tolerance of 8
    // matters: this grey is 20 steps from white in each channel, so the default of 60 would take
    // the blank paper for the frame.
    EXPECT_FALSE(pdfcheck::boxOf(p1, QColor(235, 235, 235), 8).isEmpty()
                 && pdfcheck::boxOf(p2, QColor(235, 235, 235), 8).isEmpty());

    IniFile ini(s.work() + "photoalbum.ini");
    EXPECT_EQ(ini.ReadString("Text", "Text"), "Urlaub 2024");
    EXPECT_EQ(ini.ReadString("Text", "Size"), "30");
    EXPECT_EQ(ini.ReadString("Text", "FontColor"), "FF0000");
    EXPECT_EQ(ini.ReadString("Text2", "FontColor"), "00FF00");
    EXPECT_EQ(ini.ReadString("SETTINGS", "BKGImage"), "");
}

TEST(PrintStudioWindow, EmailChecksTheAddressAndHandsReducedPicturesToXdgEmail)
{
    Studio s;
    s.slideshow({{QSize(800, 600), QColor(0, 0, 255)}, {QSize(600, 800), QColor(0, 160, 0)}});
    const QString bin = s.pictures.file("bin");
    QDir().mkpath(bin);
    const QString record = s.pictures.file("args.txt");
    // The script writes each argument it gets on a line of its own, which shows later exactly what
    // the program handed over.
    ASSERT_TRUE(standins::writeScript(bin + "/xdg-email", "printf '%s\\n' \"$@\" > '" + record + "'"));
    const QByteArray oldPath = qgetenv("PATH");
    // Put in front, so that the script is found before an installed xdg-email while the other
    // tools stay reachable. The environment belongs to the whole process, so the old value is put
    // back after the trigger; otherwise later tests would run the script too.
    qputenv("PATH", bin.toUtf8() + ":" + oldPath);

    s.steps.push_back([&](QDialog &d) {
        auto &m = dynamic_cast<TPrintModulForm &>(d);
        EXPECT_EQ(m.HeadlineLabel->text(), "Bilder per E-Mail versenden");
        EXPECT_EQ(m.PrintBitBtn->text(), "E-Mail versenden");
        EXPECT_TRUE(m.EmailPanel->isVisible());
        EXPECT_TRUE(m.GalleryNextGrid->isColumnHidden(TPrintModulForm::ColText));
        EXPECT_TRUE(m.MiddlePicRadio->isChecked());
        m.EmailEdit->setText("anna@@example.org");
        m.PrintBitBtn->click();
        EXPECT_EQ(s.dialogs.lastText(), "Bitte geben Sie eine gültige E-Mail Adresse für den Empfänger ein!");
        // Still the value set before the step began: the doubled @ brought up the message, and the
        // window was not accepted.
        EXPECT_EQ(m.result(), QDialog::Rejected);
        // The blanks around the address are typed on purpose; both the mail program's argument and
        // the stored setting are expected without them.
        m.EmailEdit->setText("  anna@post.melvora.test ");
        m.SmallPicRadio->setChecked(true);
        m.GalleryNextGrid->item(0, TPrintModulForm::ColTick)->setCheckState(Qt::Unchecked);
        m.PrintBitBtn->click();
        return m.result();
    });
    s.form->picturePage().PrintBitBtn->menu()->actions().at(2)->trigger();   // "E-Mail erstellen"
    qputenv("PATH", oldPath);
    EXPECT_TRUE(s.steps.empty());

    // The script is a process of its own and may finish after the trigger has returned, so its
    // record is waited for. Its last line ends with a line break, and the empty part after that is
    // skipped, so last() is the address.
    const QStringList args = QString::fromUtf8(standins::waitForFile(record)).split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(args.isEmpty());
    EXPECT_EQ(args.last(), "anna@post.melvora.test");
    EXPECT_EQ(args.count("--attach"), 1);
    // The path follows its flag as a separate argument. value() gives an empty string past the end
    // of the list, so a missing path fails the comparison below instead of stopping the run.
    const QString attached = args.value(int(args.indexOf("--attach")) + 1);
    EXPECT_EQ(attached, s.work() + "sendmails/bild2.jpg");
    // The small size limits the longer side to 150 and keeps the proportions: 600 x 800 becomes
    // 600 * 150 / 800 = 112.5 by 150, and the half pixel is dropped.
    EXPECT_EQ(JpegIO::headerSizeOfFile(attached), QSize(112, 150));
    IniFile ini(s.work() + "printmodul.ini");
    EXPECT_EQ(ini.ReadString("SETTINGS", "SmallPic"), "1");
    EXPECT_EQ(ini.ReadString("SETTINGS", "MiddlePic"), "0");
    EXPECT_EQ(ini.ReadString("SETTINGS", "Email"), "anna@post.melvora.test");
}

TEST(PrintStudioWindow, PosterShowsItsGridWritesTilesAndPrintsOnePerPage)
{
    Studio s;
    s.slideshow({{QSize(1600, 1200), QColor(0, 0, 255)}});
    const QString pdf = s.pictures.file("poster.pdf");
    int previewPages = 0;
    s.steps.push_back([](QDialog &d) {
        dynamic_cast<TSelectPrintModeForm &>(d).StarschnittImage->click();
        return d.result();
    });
    s.steps.push_back([&](QDialog &d) {
        auto &p = dynamic_cast<TStarschnittForm &>(d);
        EXPECT_TRUE(p.DruckenBtn->isEnabled());
        EXPECT_EQ(p.SizeBar->value(), 286);
        EXPECT_EQ(p.WidthPanel->text(), "180");
        EXPECT_EQ(p.HeightPanel->text(), "135");
        // At 286 a tile covers 160 x 236 pixels of the picture. The width needs 1600 / 160 = 10
        // columns, and the height of 1200 a little over five tiles, so 6 rows: 60 pages.
        EXPECT_EQ(p.PagesPanel->text(), "60");
        // The yellow grid over the fitted picture: ten columns of 64 pixels.
        const QImage shown = p.PreviewImage->pixmap().toImage();
        EXPECT_EQ(shown.size(), QSize(640, 480));
        // The picture is shown at 640 / 1600 = 0.4, which makes a tile 160 * 0.4 = 64 pixels wide:
        // grid lines at 64 and 128, and 96 halfway between them. Row 30 is well above the first
        // horizontal line at about 94, so that line cannot colour the sample at 96.
        EXPECT_EQ(QColor(shown.pixel(64, 30)), QColor(Qt::yellow));
        EXPECT_EQ(QColor(shown.pixel(128, 30)), QColor(Qt::yellow));
        EXPECT_NE(QColor(shown.pixel(96, 30)), QColor(Qt::yellow));
        p.SizeBar->setValue(27);
        EXPECT_EQ(p.PagesPanel->text(), "1");
        p.SizeBar->setValue(50);   // tiles of 915 x 1352: two columns, one row
        EXPECT_EQ(p.PagesPanel->text(), "2");
        p.DruckenBtn->click();
        // Looked at before the form is left, as the tiles belong to it: 1600 pixels need two tiles
        // of 915, and 1200 fit into one of 1352.
        EXPECT_EQ(p.tileFiles.size(), 2);
        return p.result();
    });
    // The tiles' preview opens maximised.
    bool maximised = false;
    // Wraps the usual saving step, copied into the capture, and reads the window state first,
    // while the preview is still shown; the Studio hides it right after the step.
    s.steps.push_back([&, save = s.savePdf(pdf, &previewPages)](QDialog &d) {
        maximised = d.windowState() & Qt::WindowMaximized;
        return save(d);
    });
    s.form->Druckstudio1->trigger();
    EXPECT_TRUE(s.steps.empty());
    EXPECT_TRUE(maximised);
    EXPECT_EQ(previewPages, 2);
    EXPECT_EQ(pdfcheck::info(pdf).pages, 2);
    // Row 0, column 1, the right-hand tile. Two tiles reach to 2 * 915 = 1830 and the picture ends
    // at 1600, but the file still has the full tile size.
    EXPECT_EQ(JpegIO::headerSizeOfFile(s.work() + "starschnitt/000_001.jpg"), QSize(686, 1014));

    // A picture below 640 x 480 cannot become a poster.
    Studio small;
    // One pixel short in the width, exactly enough in the height, so the width alone causes the
    // refusal.
    small.slideshow({{QSize(639, 480), QColor(0, 0, 255)}});
    small.steps.push_back([](QDialog &d) {
        dynamic_cast<TSelectPrintModeForm &>(d).StarschnittCheckBox->click();
        return d.result();
    });
    small.steps.push_back([&](QDialog &d) {
        auto &p = dynamic_cast<TStarschnittForm &>(d);
        QApplication::processEvents();
        EXPECT_FALSE(p.DruckenBtn->isEnabled());
        EXPECT_FALSE(p.SizeGroup->isVisible());
        // The two blanks before "zu klein" belong to the text compared here; tidying them in this
        // string alone would fail the test.
        EXPECT_EQ(small.dialogs.lastText(), "Das Bild ist  zu klein! Bitte wählen Sie ein Bild, welches mindestens "
                                            "640 x 480 Pixel groß ist");
        return int(QDialog::Rejected);
    });
    small.form->Druckstudio1->trigger();
    EXPECT_TRUE(small.steps.empty());
}

TEST(PrintStudioWindow, CalendarTicksTwelveRefusesABadYearAndPrintsTheMonths)
{
    Studio s;
    QList<std::pair<QSize, QColor>> pics;
    for (int i = 0; i < 13; ++i)
        pics.append({QSize(300, 400), QColor(20 * i, 100, 200)});
    s.slideshow(pics);
    const QString pdf = s.pictures.file("kalender.pdf");
    s.steps.push_back([](QDialog &d) {
        dynamic_cast<TSelectPrintModeForm &>(d).KalenderImage->click();
        return d.result();
    });
    s.steps.push_back([&](QDialog &d) {
        auto &k = dynamic_cast<TKalenderModulForm &>(d);
        QTableWidget &grid = *k.GalleryNextGrid;
        // A plain check with an early return, because ASSERT needs a function returning void and
        // this step returns int. Going on with fewer rows would follow null items in the loops
        // below.
        if (grid.rowCount() != 13) {
            ADD_FAILURE() << "rows: " << grid.rowCount();
            return int(QDialog::Rejected);
        }
        EXPECT_EQ(k.LayoutEdit->value(), 30);   // no calendermodul.ini yet
        // The preset year comes from the real clock, not from the studio's today, which the
        // fixture holds in 2026.
        EXPECT_EQ(k.YearEdit->text(), QString::number(QDate::currentDate().year() + 1));
        EXPECT_TRUE(k.Tipp1Label->text().contains("Querformat"));
        for (int r = 0; r < 13; ++r)
            grid.item(r, TKalenderModulForm::ColTick)->setCheckState(Qt::Checked);
        // Twelve ticks are the limit: the thirteenth is taken back at once. Months are given out
        // in row order, so rows 0 to 11 run from January to December.
        EXPECT_EQ(grid.item(12, TKalenderModulForm::ColTick)->checkState(), Qt::Unchecked);
        EXPECT_EQ(grid.item(0, TKalenderModulForm::ColMonth)->text(), "Januar");
        EXPECT_EQ(grid.item(11, TKalenderModulForm::ColMonth)->text(), "Dezember");
        EXPECT_EQ(grid.item(0, TKalenderModulForm::ColOrientation)->text(), "V");

        // Layout 31 wraps to 1 (vertical), 0 to 30.
        k.LayoutEdit->setValue(0);
        EXPECT_EQ(k.LayoutEdit->value(), 30);
        k.LayoutEdit->setValue(31);
        EXPECT_EQ(k.LayoutEdit->value(), 1);
        EXPECT_TRUE(k.Tipp1Label->text().contains("Hochformat"));
        EXPECT_FALSE(k.LayoutImage->icon().isNull());

        k.YearEdit->setText("1500");
        k.PreviewBtn->click();
        // 1500 lies below the accepted range. No step is queued for a preview, so one opening in
        // spite of the message would fail the test.
        EXPECT_EQ(s.dialogs.lastText(), "Bitte geben Sie ein Jahr von 1601 bis 9999 ein!");
        k.YearEdit->setText("2024");
        s.steps.push_back(s.savePdf(pdf));
        k.PreviewBtn->click();
        // The month files made for the preview are gone by the time the click returns, whether or
        // not the user saved a PDF.
        EXPECT_TRUE(QDir(s.work() + "temp").entryList({"KAL_*"}).isEmpty());
        k.CloseBtn->click();
        return k.result();
    });
    s.form->Druckstudio1->trigger();
    EXPECT_TRUE(s.steps.empty());
    ASSERT_EQ(pdfcheck::info(pdf).pages, 12);
    EXPECT_TRUE(pdfcheck::text(pdf, 1).contains("Januar 2024"));
    EXPECT_TRUE(pdfcheck::text(pdf, 12).contains("Dezember 2024"));

    IniFile ini(s.work() + "calendermodul.ini");
    EXPECT_EQ(ini.ReadString("Settings", "Year"), "2024");
    EXPECT_EQ(ini.ReadString("Settings", "Layout"), "1");
    // The first file holds the ticked pictures, the second the whole list with the unticked
    // thirteenth.
    EXPECT_EQ(TextFile::readLines(s.work() + "calenderpics.ini").size(), 12);
    EXPECT_EQ(TextFile::readLines(s.work() + "calenderpicstotal.ini").size(), 13);

    // Opened again, the ticks and settings come back; fewer than twelve
    // ticks ask first, and No prints nothing.
    s.steps.push_back([](QDialog &d) {
        dynamic_cast<TSelectPrintModeForm &>(d).KalenderCheckBox->click();
        return d.result();
    });
    s.steps.push_back([&](QDialog &d) {
        auto &k = dynamic_cast<TKalenderModulForm &>(d);
        EXPECT_EQ(k.YearEdit->text(), "2024");
        EXPECT_EQ(k.LayoutEdit->value(), 1);
        EXPECT_EQ(k.GalleryNextGrid->item(11, TKalenderModulForm::ColTick)->checkState(), Qt::Checked);
        k.GalleryNextGrid->item(0, TKalenderModulForm::ColTick)->setCheckState(Qt::Unchecked);
        // Months follow the ticks and not the row number: with row 0 unticked, row 1 is the first
        // ticked one and becomes January.
        EXPECT_EQ(k.GalleryNextGrid->item(1, TKalenderModulForm::ColMonth)->text(), "Januar");
        // The No to the question that eleven ticks bring up. As no further step is queued, a
        // preview opening anyway would be noticed.
        s.dialogs.answer(false);
        k.PreviewBtn->click();
        EXPECT_EQ(s.dialogs.lastText(),
                  "Sie haben weniger als 12 Bilder ausgewählt! Möchten Sie trotzdem fortfahren?");
        return int(QDialog::Rejected);
    });
    s.form->Druckstudio1->trigger();
    EXPECT_TRUE(s.steps.empty());
}

namespace {

// Drags a row of a picture list with the mouse, from the middle of row from
// to the middle of row to.
void dragRow(QTableWidget &grid, int from, int to)
{
    // A table receives its mouse events through the viewport, and the row positions used here are
    // viewport coordinates as well. Both rows must therefore be in view, which is why callers
    // enlarge the window first.
    QWidget *view = grid.viewport();
    auto middle = [&](int row) { return QPoint(200, grid.rowViewportPosition(row) + grid.rowHeight(row) / 2); };
    QTest::mousePress(view, Qt::LeftButton, {}, middle(from));
    const int steps = 4;
    // Several moves rather than one jump, so that the drag passes the start distance and is
    // followed on its way. With rows 40 pixels high, dragging from row 2 to row 5 gives moves at
    // 30, 60, 90 and 120 pixels; the last one is exactly the release point. With equal rows the
    // mouse stays where it was pressed.
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(view, middle(from) + (middle(to) - middle(from)) * i / steps);
    QTest::mouseRelease(view, Qt::LeftButton, {}, middle(to));
}

} // namespace

TEST(PrintStudioWindow, CalendarRowsDraggedToANewPlaceTakeTheirMonthsFromTheNewOrder)
{
    Studio s;
    QList<std::pair<QSize, QColor>> pics;
    // A single landscape picture, at row 2, so that its "H" shows whether the hidden orientation
    // cell travels with the row.
    for (int i = 0; i < 13; ++i)
        pics.append({i == 2 ? QSize(400, 300) : QSize(300, 400), QColor(20 * i, 100, 200)});
    s.slideshow(pics);
    s.steps.push_back([](QDialog &d) {
        dynamic_cast<TSelectPrintModeForm &>(d).KalenderImage->click();
        return d.result();
    });
    s.steps.push_back([&](QDialog &d) {
        auto &k = dynamic_cast<TKalenderModulForm &>(d);
        k.resize(1180, 2000);   // every row in view
        QApplication::processEvents();
        QTableWidget &grid = *k.GalleryNextGrid;
        if (grid.rowCount() != 13) {
            ADD_FAILURE() << "rows: " << grid.rowCount();
            return int(QDialog::Rejected);
        }
        using K = TKalenderModulForm;
        auto text = [&](int r, int c) { return grid.item(r, c)->text(); };
        auto ticked = [&](int r) { return grid.item(r, K::ColTick)->checkState() == Qt::Checked; };
        for (int r = 0; r < 13; ++r)
            grid.item(r, K::ColTick)->setCheckState(Qt::Checked);
        EXPECT_FALSE(ticked(12));   // the thirteenth tick is taken back
        // The order before any dragging, kept as the reference: each later check names a picture
        // by its old row.
        QStringList names, thumbs;
        for (int r = 0; r < 13; ++r) {
            names << text(r, K::ColName);
            thumbs << text(r, K::ColThumbPath);
        }
        EXPECT_EQ(text(2, K::ColOrientation), "H");

        // The landscape picture, March, is dragged down to the sixth place:
        // the rows between move up a month, it becomes June, and its hidden
        // cells go with it.
        dragRow(grid, 2, 5);
        EXPECT_EQ(text(5, K::ColName), names[2]);
        EXPECT_EQ(text(5, K::ColThumbPath), thumbs[2]);
        EXPECT_EQ(text(5, K::ColOrientation), "H");
        // The gap closes upwards: the old rows 3, 4 and 5 are now rows 2, 3 and 4.
        EXPECT_EQ(text(2, K::ColName), names[3]);
        EXPECT_EQ(grid.currentRow(), 5);
        const QStringList months = {"Januar", "Februar", "März", "April", "Mai", "Juni"};
        for (int r = 0; r < 6; ++r)
            EXPECT_EQ(text(r, K::ColMonth), months[r]) << r;
        EXPECT_EQ(text(11, K::ColMonth), "Dezember");

        // The unticked last row dragged to the top carries its empty tick;
        // ticking it then makes it January and the row that would be the
        // thirteenth loses its tick.
        dragRow(grid, 12, 0);
        // The first drag changed rows 2 to 5 only, so the last row was still the old row 12. The
        // other rows move down one, which puts the twelve ticked ones at rows 1 to 12.
        EXPECT_EQ(text(0, K::ColName), names[12]);
        EXPECT_FALSE(ticked(0));
        EXPECT_EQ(text(0, K::ColMonth), "");
        EXPECT_EQ(text(1, K::ColMonth), "Januar");
        EXPECT_EQ(text(12, K::ColMonth), "Dezember");
        grid.item(0, K::ColTick)->setCheckState(Qt::Checked);
        EXPECT_EQ(text(0, K::ColMonth), "Januar");
        EXPECT_EQ(text(11, K::ColMonth), "Dezember");
        // The tick set by hand stays and the last ticked row gives way, so ticking at the top
        // shifts each month down a row instead of being refused.
        EXPECT_FALSE(ticked(12));
        EXPECT_EQ(text(12, K::ColMonth), "");

        // A press and release without moving is a click: the tick changes,
        // the order stays.
        const QRect tick = grid.visualItemRect(grid.item(4, K::ColTick));
        const QString fourth = text(4, K::ColName);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, tick.center());
        EXPECT_EQ(text(4, K::ColName), fourth);
        // Dropped back on its own row, nothing moves.
        dragRow(grid, 7, 7);
        for (int r = 0; r < 13; ++r)
            EXPECT_FALSE(text(r, K::ColName).isEmpty());
        k.CloseBtn->click();
        return int(QDialog::Rejected);
    });
    s.form->Druckstudio1->trigger();
    EXPECT_TRUE(s.steps.empty());
}

TEST(PrintStudioWindow, CalendarSweepsEveryLayoutWithAnyNumberOfTicksThroughTheRealPreview)
{
    // Thirteen pictures, landscape and portrait mixed; every layout once in
    // a shuffled order (a fixed seed, so a failure repeats), each with
    // another number of ticks, rows dragged and the year and language
    // settings changed in between, and every preview shown in Qt's own
    // preview window, whose pages must be the ticked months.
    Studio s;
    QList<std::pair<QSize, QColor>> pics;
    // Rows 0, 3, 6, 9 and 12 are portrait and the other eight landscape. The colour parts stay
    // between 0 and 216, and each picture has its own.
    for (int i = 0; i < 13; ++i)
        pics.append({i % 3 == 0 ? QSize(200, 320) : QSize(320, 200), QColor(18 * i, 90, 200 - 10 * i)});
    s.slideshow(pics);
    s.steps.push_back([](QDialog &d) {
        dynamic_cast<TSelectPrintModeForm &>(d).KalenderImage->click();
        return d.result();
    });
    int previews = 0;
    s.steps.push_back([&](QDialog &d) {
        auto &k = dynamic_cast<TKalenderModulForm &>(d);
        k.resize(1180, 1400);
        QApplication::processEvents();
        QTableWidget &grid = *k.GalleryNextGrid;
        using K = TKalenderModulForm;
        if (grid.rowCount() != 13) {
            ADD_FAILURE() << "rows: " << grid.rowCount();
            return int(QDialog::Rejected);
        }
        int expectedPages = -1;
        // Set on the form's own preview, so these windows go round the Studio's step queue and one
        // handler can answer them all. It reads expectedPages by reference; the loop has to set
        // that before each click.
        k.preview.execDialog = [&](QDialog &p) {
            p.show();
            QApplication::processEvents();
            auto *widget = p.findChild<QPrintPreviewWidget *>();
            EXPECT_EQ(widget ? widget->pageCount() : -1, expectedPages);
            // Through the pages and back, as a user leafs through them.
            if (widget) {
                // Jumping to the last page and switching the view has pages laid out and drawn
                // that a preview left on page 1 might not touch.
                widget->setCurrentPage(widget->pageCount());
                widget->setViewMode(QPrintPreviewWidget::AllPagesView);
                QApplication::processEvents();
                widget->setViewMode(QPrintPreviewWidget::SinglePageView);
                widget->setCurrentPage(1);
                QApplication::processEvents();
            }
            ++previews;
            p.reject();
            return int(QDialog::Rejected);
        };
        std::vector<int> layouts(CalendarLayout::kLayoutCount);
        std::iota(layouts.begin(), layouts.end(), 1);
        // The generator's numbers are fixed by the C++ standard, but how std::shuffle uses them is
        // not, so another standard library may run the layouts in a different order.
        std::mt19937 random(20270104);
        std::shuffle(layouts.begin(), layouts.end(), random);
        const QStringList years = {"2024", "2027", "1601", "9999", "2100"};
        for (int i = 0; i < int(layouts.size()); ++i) {
            // Over the 30 layouts the number runs from 0 to 13 twice and then gives 0 and 1 again.
            // There is no tick at i = 0, 14 and 28, which leaves 27 previews for the count at the
            // end.
            const int ticks = i % 14;   // 0 to 13 ticks
            // Ticks from the end of the list up, the way a user may click.
            for (int r = 0; r < 13; ++r)
                grid.item(r, K::ColTick)->setCheckState(Qt::Unchecked);
            // Three ticks are rows 12, 11 and 10. With thirteen, row 0 is ticked last and is one
            // too many, so twelve remain, hence the std::min below.
            for (int r = 12; r >= 13 - ticks; --r)
                grid.item(r, K::ColTick)->setCheckState(Qt::Checked);
            if (i % 4 == 1)
                dragRow(grid, int(random() % 13), int(random() % 13));
            if (i % 5 == 2)
                k.LayoutImage->click();   // the next layout, then the chosen one again
            k.LayoutEdit->setValue(layouts[i]);
            // 1601 and 9999 are the ends of the accepted range, 2024 is a leap year, and 2100 is
            // none although it can be divided by four.
            k.YearEdit->setText(years[i % years.size()]);
            k.MonthShadowCheckBox->setChecked(i % 2);
            k.MonthSizeBox->setCurrentIndex(i % k.MonthSizeBox->count());
            k.DayFontBox->setCurrentIndex(i % k.DayFontBox->count());

            int ticked = 0;
            for (int r = 0; r < 13; ++r)
                if (grid.item(r, K::ColTick)->checkState() == Qt::Checked) {
                    ++ticked;
                    // The counter is raised first, so the first ticked row is compared with entry
                    // 0. A thirteenth tick would ask for entry 12, which value() answers with an
                    // empty string.
                    EXPECT_EQ(grid.item(r, K::ColMonth)->text(), CalendarMonth::MonthNames(1).value(ticked - 1))
                        << "layout " << layouts[i] << " row " << r;
                }
            EXPECT_EQ(ticked, std::min(ticks, 12)) << "layout " << layouts[i];
            expectedPages = ticked;
            // The question comes for 1 to 11 ticks. Queuing an answer in the other cases would
            // leave it lying there for a later dialog to take; the check of the empty queue at the
            // end of the round guards against that.
            if (ticked > 0 && ticked < 12)
                s.dialogs.answer(true);   // fewer than twelve: go on
            const int before = previews;
            k.PreviewBtn->click();
            EXPECT_EQ(previews - before, ticked > 0 ? 1 : 0) << "layout " << layouts[i];
            EXPECT_TRUE(s.dialogs.queueEmpty());
        }
        k.CloseBtn->click();
        return int(QDialog::Rejected);
    });
    s.form->Druckstudio1->trigger();
    EXPECT_TRUE(s.steps.empty());
    EXPECT_EQ(previews, 27);   // three rounds had no tick
}

TEST(PrintStudioWindow, EveryCalendarLayoutHasAPreviewPictureOfItsKind)
{
    const QString folder = QStringLiteral(MELVORA_BIN_DIR) + "/calender/";
    for (int n = 1; n <= CalendarLayout::kLayoutCount; ++n) {
        const QString name = CalendarLayout::LayoutName(n);
        const QImage img = JpegIO::loadPicture(folder + name + ".jpg");
        ASSERT_FALSE(img.isNull()) << name.toStdString();
        const bool horizontal = CalendarLayout::KindOfFile(name) == CalendarLayout::Kind::Horizontal;
        // Compares two booleans, so it fails both for a portrait picture of a horizontal layout
        // and for the reverse.
        EXPECT_EQ(img.width() > img.height(), horizontal) << name.toStdString();
        EXPECT_EQ(std::max(img.width(), img.height()), 212);
        // The photograph's sky at the top, a white strip of days beside or below.
        const QColor sky = img.pixelColor(img.width() / 4, img.height() / 6);
        // Sampled a quarter in from the left and a sixth down, a point inside the photograph in
        // either kind of layout. A picture left blank or grey has equal blue and red and fails.
        EXPECT_GT(sky.blue(), sky.red() + 40) << name.toStdString();
    }
}

TEST(PrintStudioWindow, PhotoOrderingWritesTheListAndSaysTheProgramIsMissing)
{
    Studio s;
    s.slideshow({{QSize(400, 300), QColor(0, 0, 255)}, {QSize(400, 300), QColor(0, 160, 0)}});
    // The editor takes the pictures; the mode selection is cancelled.
    s.steps.push_back([](QDialog &d) { return d.result(); });
    // Opening the studio is what hands the slideshow to the editor; the step gives back the preset
    // Rejected, so nothing else opens. The ordering button is enabled after that.
    s.form->Druckstudio1->trigger();
    ASSERT_TRUE(s.editor().FotosEntwickelnBtn->isEnabled());
    s.steps.push_back([&](QDialog &d) {
        auto &o = dynamic_cast<TFotosEntwickelnForm &>(d);
        EXPECT_EQ(o.GalleryNextGrid->rowCount(), 2);
        o.EntwickelnBtn->click();
        EXPECT_EQ(s.dialogs.lastText(), "Bitte markieren Sie zuerst Bilder zum entwickeln mit der Maus!");
        // The list is written even when no picture is marked, and is then empty, so entries of an
        // earlier order cannot stay behind in it.
        EXPECT_TRUE(QFileInfo::exists(o.orderListFile()));
        EXPECT_TRUE(TextFile::readLines(o.orderListFile()).isEmpty());
        o.AlleMarkierenBtn->click();
        o.EntwickelnBtn->click();
        EXPECT_EQ(s.dialogs.lastText(), "Error starting " + o.orderProgram());
        const QStringList list = TextFile::readLines(o.orderListFile());
        // The list names copies in the order folder, in grid order. The check after it compares
        // the first copy byte for byte with the working picture, so it must not have been encoded
        // again.
        EXPECT_EQ(list, QStringList({o.orderFolder + "bild1.jpg", o.orderFolder + "bild2.jpg"}));
        EXPECT_EQ(testsupport::readFile(list.value(0)), testsupport::readFile(s.work() + "temp/bild1.jpg"));
        return o.result();
    });
    s.editor().FotosEntwickelnBtn->click();
    EXPECT_TRUE(s.steps.empty());
    EXPECT_EQ(s.seen.last(), "FotosEntwickelnForm");
}

TEST(PrintStudioWindow, CalendarTipOnceAroundTheTurnOfTheYearUntilSwitchedOff)
{
    Studio s;
    s.slideshow({{QSize(400, 300), QColor(0, 0, 255)}});
    PrintStudio &studio = s.form->printStudio();
    studio.today = [] { return QDate(2026, 7, 1); };
    // No step is queued yet, so a tip shown in July would be reported as an unexpected window as
    // well as listed.
    studio.MaybeShowTip();   // summer: nothing
    EXPECT_TRUE(s.seen.isEmpty());
    studio.today = [] { return QDate(2026, 12, 1); };
    s.steps.push_back([](QDialog &d) {
        auto &tip = dynamic_cast<TKalenderTipForm &>(d);
        tip.NoTipCheckBox->setChecked(true);
        tip.CloseBtn->click();
        return tip.result();
    });
    studio.MaybeShowTip();
    // The date is still in the tip's season and the queue is empty: a second window would fail
    // here, and the name would stand twice in the list below.
    studio.MaybeShowTip();   // once a program run
    EXPECT_EQ(s.seen, QStringList({"KalenderTipForm"}));
    EXPECT_TRUE(QFileInfo::exists(s.work() + "NoKalenderTip.ini"));
}

TEST(PrintStudioWindow, LumetraEditionHasNoDruckstudioMenu)
{
    // The plain fixture, because Studio is tied to the Melvora edition.
    MainWindowFixture w("de_DE", "Lumetra");
    EXPECT_FALSE(w.form->Druckstudio1->isVisible());
}

namespace {

// Scripted answers that also note where a file dialog would open.
struct FolderNotingDialogs : ScriptedDialogs {
    QStringList folders;   // the folder or proposed file of each file dialog
protected:
    QString doOpenFile(const QString &title, const QString &folder, const QString &filter) override
    {
        // Noted before the scripted answer is fetched, so the folder is kept for a dialog that
        // gets cancelled too.
        folders << folder;
        return ScriptedDialogs::doOpenFile(title, folder, filter);
    }
    QString doSaveFile(const QString &title, const QString &suggested, const QString &filter) override
    {
        folders << suggested;
        return ScriptedDialogs::doSaveFile(title, suggested, filter);
    }
};

} // namespace

TEST(PrintStudioWindow, FileDialogsOpenInTheUsersFoldersNotTheProgramsWorkingFolder)
{
    Studio s;
    s.slideshow({{QSize(400, 300), QColor(0, 0, 255)}});
    s.steps.push_back([](QDialog &d) { return d.result(); });   // the mode selection, cancelled
    s.form->Druckstudio1->trigger();
    const PrintStudioInput in = s.form->printStudio().input();
    // Handed to the windows below in place of the Studio's own dialogs, so the list holds nothing
    // but the file dialogs of this test.
    FolderNotingDialogs dialogs;

    // "Als PDF speichern" proposes the document in the user's documents.
    const QString pdf = s.pictures.file("seiten.pdf");
    PrintPreview preview;
    preview.documentName = "Melvora Deluxe";
    // The preview is not shown at all here; its action can be triggered on the hidden window. The
    // answer sends the PDF to the test's folder, while the name the program proposed is what gets
    // noted.
    preview.execDialog = [&](QDialog &d) {
        dialogs.answer(pdf);
        d.findChild<QAction *>("SavePdfAction")->trigger();
        return int(QDialog::Rejected);
    };
    TPrintModulForm album(TPrintModulForm::Mode::Album, in, dialogs);
    preview.show(album.pages(), nullptr, dialogs);
    EXPECT_EQ(pdfcheck::info(pdf).pages, 1);
    // The album's background picture is looked for among the user's pictures.
    dialogs.answer(QString());
    // The empty answer queued above stands for a cancelled dialog: no background is chosen, but
    // the folder it would have opened in has been noted.
    album.BackgroundChooseBtn->click();

    // Checked with ASSERT because the entries are read by index below: first the proposal for
    // saving the PDF, then the folder for the background picture.
    ASSERT_EQ(dialogs.folders.size(), 2);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    ASSERT_FALSE(documents.isEmpty());
    EXPECT_EQ(dialogs.folders[0], QDir(documents).filePath("Melvora Deluxe.pdf"));
    // Qt may know no pictures folder on a machine; the home folder is expected then.
    EXPECT_EQ(dialogs.folders[1], pictures.isEmpty() ? QDir::homePath() : pictures);
}

TEST(PrintStudioWindow, StudioWindowsFitOntoA1024x768Screen)
{
    // The rule: larger than the work area -> as large as it (never below
    // the minimum), then moved inside.
    struct Case {
        QRect window, available;
        QSize minimum;
        QRect kept;
    };
    // The first window is cut to the work area and the second fits and stays. The third only
    // moves: 1024 - 980 = 44 and 738 - 701 = 37. In the fourth the minimum of 1100 x 800 wins over
    // a work area of 1024 x 718; it cannot fit, so it starts at the area's top left corner.
    const Case cases[] = {
        {QRect(0, 0, 1180, 760), QRect(0, 0, 1024, 738), QSize(900, 600), QRect(0, 0, 1024, 738)},
        {QRect(100, 50, 980, 701), QRect(0, 0, 1280, 994), QSize(600, 400), QRect(100, 50, 980, 701)},
        {QRect(200, 100, 980, 701), QRect(0, 0, 1024, 738), QSize(600, 400), QRect(44, 37, 980, 701)},
        {QRect(50, 0, 1000, 760), QRect(0, 20, 1024, 718), QSize(1100, 800), QRect(0, 20, 1100, 800)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(StudioDialog::fitIntoScreen(c.window, c.available, c.minimum), c.kept) << c.window.width();

    // Every studio window can be made that small (work area of a 1024 x 768
    // screen under a panel and a title bar).
    Studio s;
    s.slideshow({{QSize(800, 600), QColor(0, 0, 255)}, {QSize(600, 800), QColor(0, 160, 0)}});
    s.steps.push_back([](QDialog &d) { return d.result(); });
    s.form->Druckstudio1->trigger();
    const PrintStudioInput in = s.form->printStudio().input();
    TKalenderModulForm calendar(in, s.dialogs);
    TPrintModulForm pictures(TPrintModulForm::Mode::Pictures, in, s.dialogs);
    TPrintModulForm album(TPrintModulForm::Mode::Album, in, s.dialogs);
    TPrintModulForm mail(TPrintModulForm::Mode::Email, in, s.dialogs);
    TStarschnittForm poster(s.editor().currentPicture(), in, s.dialogs);
    TSelectPrintModeForm select(in, s.dialogs);
    // The element type is written out because the addresses belong to different classes, from
    // which no common type would be deduced.
    for (QDialog *d : std::initializer_list<QDialog *>{&calendar, &pictures, &album, &mail, &poster, &select}) {
        // The larger value of each direction: the layout's own minimum and a minimum set by hand
        // both keep a window from shrinking. Hints of 1000 x 600 and 900 x 700 would give 1000 x
        // 700.
        const QSize least = d->minimumSizeHint().expandedTo(d->minimumSize());
        EXPECT_LE(least.width(), 1024) << d->objectName().toStdString();
        EXPECT_LE(least.height(), 738) << d->objectName().toStdString();
    }
    // Shown on this screen the calendar keeps inside it as far as it can.
    calendar.show();
    QApplication::processEvents();
    const QRect screen = calendar.screen()->availableGeometry();
    // The test's screen may be smaller than the window can become, so its minimum is allowed as
    // well. The 30 taken from the height below leave room for a title bar.
    EXPECT_LE(calendar.width(), std::max(screen.width(), calendar.minimumSizeHint().width()));
    EXPECT_LE(calendar.height(), std::max(screen.height() - 30, calendar.minimumSizeHint().height()));
    calendar.hide();

    // The photo ordering keeps its designed width: the long heading wraps.
    s.form->printStudio().execDialog = {};
    TFotosEntwickelnForm order(s.form->printStudio().input(true), s.dialogs);
    EXPECT_LE(order.minimumSizeHint().width(), 899);
    // An unwrapped label needs its whole text as minimum width and would push the window beyond
    // 899.
    EXPECT_TRUE(order.HeadlineLabel->wordWrap());
}
