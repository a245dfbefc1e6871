// The picture editor window offscreen: editing a slideshow picture from
// step 1 (written back, row refreshed; cancel changes nothing), the
// free-standing editor with a folder read in the background, the tool hooks
// of later tools, and the effect dialogs with their preview.
#include "editor/TzelPaintFX.h"
#include "editor/fBildModul.h"
#include "editor/fLeadEffects.h"
#include "editor/fRahmen.h"
#include "editor/fZelEffects.h"
#include "editor/PictureView.h"
#include "mainwindow/GradientPanel.h"
#include "mainwindow/PictureGrids.h"
#include "mainwindow/PictureTabsheet.h"
#include "project/Thumbnail.h"
#include "util/JpegIO.h"

#include "MainWindowFixture.h"
#include "ProjectFixtures.h"

#include <QAction>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QTimer>

namespace {

// Bundles the shortcuts that the tests below share. Each test builds its own Editor as a local
// variable. The inherited constructors let it pass a language code and a second name, or nothing
// at all.
struct Editor : MainWindowFixture {
    using MainWindowFixture::MainWindowFixture;
    PictureTabsheet &page() { return form->picturePage(); }
    Slideshow &show() { return life().show(); }
    TBildModulForm &editor() { return form->editorWindow(); }
    // Creates a JPEG of the given size in the test's picture folder and returns its full path. A
    // failed write is recorded as a test failure, but the path is still returned and the test runs
    // on.
    QString picture(const QString &name, int w, int h)
    {
        const QString path = pictures.file(name);
        EXPECT_TRUE(projecttest::makeJpeg(path, w, h));
        return path;
    }
    // Runs what the user does in the editor once it is open (modal).
    void whileOpen(std::function<void(TBildModulForm &)> act)
    {
        // The zero timer waits for an event loop, and the modal editor's own loop is the one that
        // fires it. `act` is copied since this function has long returned by then; whatever the
        // caller captured by reference must outlive the modal call.
        QTimer::singleShot(0, form.get(), [this, act] {
            TBildModulForm &e = editor();
            act(e);
            // `act` may have closed the editor itself. If not, closing it here ends the modal
            // call, and a question about unsaved edits takes the answer queued beforehand.
            if (e.isVisible())
                e.close();
        });
    }
};

TEST(EditorWindow, EditPictureFromStepOneWritesBackAndRefreshesTheRow)
{
    Editor w;
    w.newShow("Bearbeiten");
    w.page().addFiles({w.picture("weit.jpg", 900, 100), w.picture("zwei.jpg", 320, 240)});
    PictureTabsheet &p = w.page();
    // Effect and text are preset to tell apart what a write-back resets and what it keeps: after
    // saving, the effect is "Zufall" again while the text survives.
    w.show().pictures[0].GEffect = "deaktiviert";
    w.show().pictures[0].GText = "bleibt";
    p.setCurrentRow(0);
    ASSERT_TRUE(p.BildbearbeitungBitBtn->isEnabled());
    const QString file = w.show().pictures[0].GPath;
    // The raw bytes of picture and thumbnail are kept, so that a cancel can be shown to leave the
    // file untouched and a save to renew the thumbnail.
    const QByteArray before = testsupport::readFile(file);
    const QByteArray thumbBefore = testsupport::readFile(Thumbnail::pathFor(file));
    ASSERT_EQ(w.show().pictures[0].GQuality, 100);

    // Cancel: an edit, then "Nicht speichern" when the window closes.
    w.dialogs.answer(false);
    w.whileOpen([](TBildModulForm &e) {
        // The show holds two pictures, but the editor gets just the current one.
        EXPECT_EQ(e.document().count(), 1);
        EXPECT_TRUE(e.turn(PictureOps::Turn::Right));
    });
    EXPECT_FALSE(p.editCurrentPicture());
    EXPECT_EQ(testsupport::readFile(file), before);
    EXPECT_EQ(w.show().pictures[0].GEffect, "deaktiviert");
    EXPECT_FALSE(w.editor().isVisible());

    // Crop to 600 x 100 and "Speichern" on closing, started with F5.
    w.ctx.modified = false;
    w.dialogs.clear();
    w.dialogs.answer(true);
    // The layout is read while the editor is open and checked after it has closed. Capturing by
    // reference works because the key event below returns after the lambda has run.
    bool compact = false;
    w.whileOpen([&](TBildModulForm &e) {
        compact = e.settings().compactLayout;
        EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Korvana");
        e.startCrop(false);
        // The free crop has no ratio field, nor its caption.
        for (const QLabel *label : e.CropPanel->findChildren<QLabel *>())
            EXPECT_FALSE(label->isVisibleTo(e.CropPanel) && label->text() == "Seitenverhältnis");
        // The selection starts at x 100 and takes the full height, so 900 x 100 becomes 600 x 100.
        e.ImageView->setSelection(QRect(100, 0, 600, 100));
        EXPECT_TRUE(e.cropNow());
        EXPECT_EQ(e.document().picture().size(), QSize(600, 100));
    });
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    // sendEvent delivers directly and comes back once the modal editor is closed, so the checks
    // that follow see the finished write-back.
    QApplication::sendEvent(w.form.get(), &f5);
    EXPECT_TRUE(compact);   // the Lumetra edition edits with the reduced tool set
    // The other application name applies while the editor is open and is taken back on closing.
    EXPECT_NE(QGuiApplication::applicationDisplayName(), "Korvana");
    // The size comes from the file on disk, not from the editor's document, which proves that the
    // crop was really written.
    EXPECT_EQ(JpegIO::headerSizeOfFile(file), QSize(600, 100));
    EXPECT_NE(testsupport::readFile(Thumbnail::pathFor(file)), thumbBefore);
    const PictureEntry &e = w.show().pictures[0];
    EXPECT_EQ(e.GQuality, 90);          // by width (600); width + height would give 50
    EXPECT_EQ(e.GEffect, "Zufall");
    EXPECT_EQ(e.GText, "bleibt");
    EXPECT_EQ(p.InputGrid->item(0, PictureTabsheet::ColEffect)->text(), "Zufall");
    EXPECT_TRUE(w.ctx.modified);
    EXPECT_TRUE(w.dialogs.unexpected().isEmpty()) << w.dialogs.unexpected().join("; ").toStdString();
    // The editor's working files are gone once it is closed.
    EXPECT_TRUE(QDir(w.ctx.folders.workFolder + "temp").entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(QDir(w.ctx.folders.workFolder).entryList({"UNDO_*.bmp"}).isEmpty());
}

TEST(EditorWindow, FreeEditorReadsAFolderInTheBackgroundAndKeepsLaterToolsOff)
{
    Editor w("de_DE", "Melvora");
    ASSERT_TRUE(w.form->btnKorvana->isVisible());
    // The padded numbers make bild00 to bild23 sort in counting order and ahead of scan.tif, which
    // therefore ends up at index 24.
    for (int i = 0; i < 24; ++i)
        w.picture(QString("bild%1.jpg").arg(i, 2, 10, QChar('0')), 1200, 800);
    QImage tif(200, 100, QImage::Format_RGB32);
    tif.fill(Qt::darkGreen);
    ASSERT_TRUE(tif.save(w.pictures.file("scan.tif"), "TIFF"));
    testsupport::writeFile(w.pictures.file("kaputt.jpg"), "no picture");
    testsupport::writeFile(w.pictures.file("notiz.txt"), "text");

    // Unlike editing from step 1, this opens the editor without blocking, so the test goes on
    // directly and needs no whileOpen.
    w.form->btnKorvana->click();
    TBildModulForm &e = w.editor();
    ASSERT_TRUE(e.isVisible());
    EXPECT_TRUE(e.Datei1->menuAction()->isVisible());
    EXPECT_FALSE(e.Hilfe1->menuAction()->isVisible());
    EXPECT_FALSE(e.BackBtn->isVisible());

    ASSERT_TRUE(e.openFolder(w.pictures.path()));
    // The window answers while the list fills.
    EXPECT_TRUE(e.folderReading());
    QApplication::processEvents();
    e.ZoomBar->setValue(50);
    EXPECT_EQ(e.ImageView->zoom(), 50);
    // The counts are final only after this wait. 24 JPEGs and one TIF make 25; the text file is
    // left out like the damaged picture.
    e.waitForFolder();
    EXPECT_EQ(e.document().count(), 25);      // the damaged one is skipped
    EXPECT_EQ(e.FileListBox->count(), 25);
    EXPECT_EQ(e.document().displayName(24), "scan.tif");
    EXPECT_EQ(e.printListLines().value(24), e.document().items()[24].thumbnail + "|scan.tif");
    // With true, the name becomes that of a JPEG derived from the source: the dot turns into an
    // underscore and "_ff.jpg" follows, so scan.tif gives scan_tif_ff.jpg.
    EXPECT_EQ(e.printListLines(true).value(24), e.document().items()[24].thumbnail + "|scan_tif_ff.jpg");
    // The history has its newest entry first. value(0) yields an empty string for an empty list,
    // so a missing entry fails the comparison instead of crashing.
    EXPECT_EQ(WorkingCopy::ReadHistory(w.ctx.folders.workFolder + "history2.ini").value(0), QDir(w.pictures.path()).absolutePath());

    // The first picture is shown; TIF pictures name their source type.
    EXPECT_EQ(e.document().selected(), 0);
    // The status line describes it once the progress line is gone.
    EXPECT_FALSE(e.StatusText->text().isEmpty());
    EXPECT_EQ(e.StatusText->text(), e.pictureDescription());
    // Choosing a row in the list makes that picture the current one; the undo steps further down
    // work on this 200 x 100 TIF.
    e.FileListBox->setCurrentRow(24);
    EXPECT_EQ(e.pictureDescription(), "TIF     200x100     RGB/24 Bit");

    // Every tool is hooked in; a handler set again takes the place of the old one.
    for (const QString &name : e.toolNames()) {
        EXPECT_TRUE(e.toolButton(name)->isEnabled()) << qPrintable(name);
        EXPECT_TRUE(e.toolAction(name)->isEnabled()) << qPrintable(name);
    }
    EXPECT_EQ(e.toolNames().size(), 26);
    int ran = 0;
    e.setToolHandler("TextBtn", [&] { ++ran; });
    EXPECT_TRUE(e.toolButton("TextBtn")->isEnabled());
    // The handler was registered under the button's name but is triggered through the menu action,
    // which shows that both lead to the same handler.
    e.toolAction("TextBtn")->trigger();
    EXPECT_EQ(ran, 1);

    // Undo through the window; another picture ends the history.
    EXPECT_FALSE(e.UndoBtn->isEnabled());
    // A quarter turn swaps the sides, so the size alone tells whether the edit or its undo took
    // effect: 200 x 100, then 100 x 200, then back.
    e.toolButton("BildRechtsBtn")->click();
    EXPECT_EQ(e.document().picture().size(), QSize(100, 200));
    EXPECT_TRUE(e.UndoBtn->isEnabled());
    e.UndoBtn->click();
    EXPECT_EQ(e.document().picture().size(), QSize(200, 100));
    EXPECT_FALSE(e.UndoBtn->isEnabled());

    // Closing a changed list asks; "Nicht speichern" closes.
    e.toolButton("Bild180Btn")->click();
    w.dialogs.answer(false);
    e.close();
    EXPECT_FALSE(e.isVisible());
    // Started again, the empty editor describes no picture.
    w.form->btnKorvana->click();
    EXPECT_TRUE(e.StatusText->text().isEmpty()) << e.StatusText->text().toStdString();
    e.close();
}

TEST(EditorWindow, ALowWindowKeepsEveryToolButtonInsideThePanel)
{
    Editor w("de_DE", "Melvora");
    w.form->openEditorWindow();
    TBildModulForm &e = w.editor();
    ASSERT_TRUE(e.openPicture(w.picture("klein.jpg", 300, 200)));
    for (const int height : {760, 740}) {   // about 1024 x 768 less title and task bars
        // A maximized window would not take the size set next, so it is first put back to the
        // normal state.
        e.setWindowState(Qt::WindowNoState);
        e.resize(1000, height);
        // The new layout is worked out in the event loop; panel height and button positions are
        // read after that.
        QApplication::processEvents();
        const int panel = e.ToolPanel->height();
        int shown = 0;
        for (const QPushButton *b : e.ToolPanel->findChildren<QPushButton *>()) {
            if (!b->isVisibleTo(e.ToolPanel))
                continue;
            // Hidden buttons are left out, and the count of at least 20 keeps the check from
            // passing merely because hardly any button was looked at.
            ++shown;
            EXPECT_LE(b->geometry().bottom(), panel) << height << ": " << b->text().toStdString();
        }
        EXPECT_GE(shown, 20) << height;
    }
    w.dialogs.answer(false);
    e.close();
}

TEST(EditorWindow, BadPicturesGiveAMessageAndAWriteProtectedSaveKeepsTheEdit)
{
    Editor w("en_US", "Melvora");
    w.form->openEditorWindow();
    TBildModulForm &e = w.editor();
    // An empty file with a picture extension must be refused with a message and a false result.
    testsupport::writeFile(w.pictures.file("leer.jpg"), QByteArray());
    EXPECT_FALSE(e.openPicture(w.pictures.file("leer.jpg")));
    EXPECT_TRUE(w.dialogs.lastText().startsWith("The picture cannot be read:"));

    const QString locked = w.picture("locked.jpg", 300, 200);
    ASSERT_TRUE(e.openPicture(locked));
    ASSERT_TRUE(e.turn(PictureOps::Turn::Left));
    // Write access is taken away after the picture was opened and turned, so the edit exists in
    // memory while its target refuses the save.
    QFile::setPermissions(locked, QFile::ReadOwner);
    const QByteArray before = testsupport::readFile(locked);
    EXPECT_FALSE(e.saveSelected(locked));
    EXPECT_TRUE(w.dialogs.lastText().startsWith("The picture could not be saved:"));
    EXPECT_EQ(testsupport::readFile(locked), before);
    // The document still counts as changed after the failed save, so the turn is not lost and can
    // be saved elsewhere.
    EXPECT_TRUE(e.document().modified);
    // Write access is given back before the test ends, as a read-only file cannot be deleted on
    // some platforms.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner);

    // Crop and red-eye need a selection, red-eye an eye colour.
    e.startCrop(false);
    EXPECT_FALSE(e.cropNow());
    EXPECT_EQ(w.dialogs.lastText(), "You have to mark an area of your picture first.  To do this, press and hold your "
                                    "left mouse button and drag over the picture.");
    e.startRedEye();
    // With the selection in place, the missing eye colour is the one condition left, and its
    // message is the one that appears.
    e.ImageView->setSelection(QRect(0, 0, 20, 20));
    EXPECT_FALSE(e.removeRedEyeNow());
    EXPECT_EQ(w.dialogs.lastText(), "Please select first the eye color!");
    e.finishRedEye();
    w.dialogs.answer(false);
    e.close();
}

TEST(EditorWindow, SaveWritesUnderTheNameTheUserTyped)
{
    Editor w("de_DE", "Melvora");
    w.form->openEditorWindow();
    TBildModulForm &e = w.editor();
    ASSERT_TRUE(e.openPicture(w.picture("drachen.jpg", 300, 200)));
    // The turn makes 300 x 200 into 200 x 300, so the size of each written file shows that the
    // edited picture was saved and not the original.
    ASSERT_TRUE(e.turn(PictureOps::Turn::Left));
    testsupport::TempFolder out;
    // The typed name with its type, a typed name without an extension (the
    // picture's type is added), a name with dots in it.
    const struct {
        const char *typed;
        const char *written;
        const char *type;
    } cases[] = {
        {"neu.tif", "neu.tif", "TIFF"},
        {"ohne", "ohne.tif", "TIFF"},
        {"a.b.gif", "a.b.gif", "GIF"},
    };
    for (const auto &c : cases) {
        w.dialogs.clear();
        w.dialogs.answer(out.file(c.typed));
        EXPECT_TRUE(e.savePictureDialog()) << c.typed;
        const QString written = out.file(c.written);
        EXPECT_EQ(QImage(written).size(), QSize(200, 300)) << c.typed;
        // Checks the content and not just the extension: a little-endian TIFF begins with "II",
        // and both GIF versions begin with "GIF8". Just the first letter of `type` is used to
        // choose between them.
        EXPECT_TRUE(testsupport::readFile(written).startsWith(c.type[0] == 'T' ? QByteArray("II") : QByteArray("GIF8")))
            << c.typed;
        EXPECT_EQ(w.dialogs.lastText(), "Bild wurde gespeichert!");
    }
    // Three typed names must leave exactly three files, so no additional file called plain "ohne"
    // may lie beside "ohne.tif".
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), 3) << QDir(out.path()).entryList().join(' ').toStdString();
    EXPECT_FALSE(QFileInfo::exists(out.file("drachen.tif")));
    w.dialogs.answer(false);
    e.close();
}

TEST(EditorWindow, EffectDialogsPreviewOnAReducedCopyAndApplyInFull)
{
    Editor w("de_DE", "Melvora");
    w.form->openEditorWindow();
    TBildModulForm &e = w.editor();
    ASSERT_TRUE(e.openPicture(w.picture("foto.jpg", 1600, 1200)));
    // Kept from before any edit, as the source from which the expected full-size result is
    // calculated.
    const QImage original = e.currentPicture();

    TBildModulZelEffects &d = e.effectDialog();
    // prepare sets the dialog up without showing it, so the test can move the bars and apply
    // directly. OK stays disabled until a value has been moved.
    d.prepare(TBildModulZelEffects::Mode::Brightness);
    EXPECT_FALSE(d.OkBtn->isEnabled());
    // The edition's header picture tops the dialog.
    ASSERT_NE(d.HeaderImage, nullptr);
    EXPECT_FALSE(d.HeaderImage->pixmap().isNull());
    EXPECT_LE(d.previewPicture().width(), 360);
    // A Qt slider reports a value only when it changes. Going to 260 first makes sure that 250
    // arrives as a change; the label shows 250 as 0.
    d.ColorBar->setValue(260);
    d.ColorBar->setValue(250);
    ASSERT_TRUE(d.OkBtn->isEnabled());
    EXPECT_EQ(d.ColorLabel->text(), "Farbe: 0");
    ASSERT_TRUE(d.applyToPicture());
    // Runs the same effect on the full 1600 x 1200 picture and compares pixel by pixel. A result
    // enlarged from the preview, at most 360 wide, would not match.
    QImage expected = TzelPaintFX::toWorkFormat(original);
    TzelPaintFX::Saturation(expected, 250);
    EXPECT_EQ(e.document().picture(), expected.convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(e.document().undoCount(), 1);

    // Must be set before prepare, which takes the row to highlight from it. Later the list writes
    // the user's choice back to the same field.
    e.selectedEffect = 0;
    d.prepare(TBildModulZelEffects::Mode::EffectList);
    EXPECT_EQ(d.EffectListBox->currentRow(), 0);
    EXPECT_EQ(d.StrengthBar->value(), 1);
    d.ValueEdit->setText("abc");
    // Qt sends textEdited for typing but not for setText, so the signal is sent by hand. Text that
    // is no number is replaced by the bar's current value, 1.
    emit d.ValueEdit->textEdited("abc");
    EXPECT_EQ(d.ValueEdit->text(), "1");
    d.EffectListBox->setCurrentRow(10);   // Mosaik, start 15
    EXPECT_EQ(d.StrengthBar->value(), 15);
    EXPECT_EQ(e.selectedEffect, 10);

    TLeadEffectsForm &c = e.colourDialog();
    c.prepare(0);
    // The button sets the three colour bars to 100, 83 and 34, which is why red comes out
    // strongest and blue weakest in the preview.
    c.SepiaBtn->click();
    const QRgb sepia = c.previewPicture().pixel(10, 10);
    EXPECT_GE(qRed(sepia), qGreen(sepia));
    EXPECT_GT(qGreen(sepia), qBlue(sepia));
    EXPECT_EQ(c.RedBar->value(), 100);
    EXPECT_EQ(c.GreenBar->value(), 83);
    EXPECT_EQ(c.BlueBar->value(), 34);
    c.prepare(1);
    // The bar counts in tenths of a percent: -1000 is shown as -100%.
    c.SharpnessBar->setValue(-1000);
    EXPECT_EQ(c.SharpnessLabel->text(), "Wert: -100%");
    const QImage before = e.currentPicture();
    ASSERT_TRUE(c.applyToPicture());
    EXPECT_NE(e.document().picture(), before);
    // Two dialogs have been applied so far. Choosing an entry in the effect list changed the
    // preview settings but added no undo step.
    EXPECT_EQ(e.document().undoCount(), 2);

    // The batch entries apply what was last chosen, without a dialog, as
    // one undoable edit each.
    d.prepare(TBildModulZelEffects::Mode::Brightness);
    // These three values are what the first batch entry below has to repeat, so they must match
    // the numbers in its expected function.
    d.BrightnessBar->setValue(40);
    d.ColorBar->setValue(300);
    d.ContrastBar->setValue(-30);
    ASSERT_TRUE(d.applyToPicture());
    // Pairs a batch call with a function that works out the same result directly on an image,
    // using fixed numbers instead of the dialogs' stored values.
    struct Batch {
        const char *what;
        std::function<bool()> run;
        std::function<void(QImage &)> expected;
    } batches[] = {
        {"brightness", [&] { return d.applyLastBrightness(); },
         [](QImage &img) { TzelPaintFX::BrightnessColorContrast(img, 40, 300, -30); }},
        {"boost", [&] { return d.applyAutomaticBoost(); },   // no sharpening
         [](QImage &img) { TzelPaintFX::BrightnessColorContrast(img, 0, 350, 0); }},
        {"percentages", [&] { return c.applyLastPercentages(); },   // sepia's, without the grey
         [](QImage &img) { TzelPaintFX::ColorBalance(img, 100, 83, 34); }},
    };
    for (const Batch &b : batches) {
        const int undo = e.document().undoCount();
        // Taken before the run, since each entry builds on the result of the one before it. The
        // undo count is likewise compared with its value just before the run.
        QImage expect = TzelPaintFX::toWorkFormat(e.currentPicture());
        b.expected(expect);
        EXPECT_FALSE(d.isVisible() || c.isVisible()) << b.what;
        ASSERT_TRUE(b.run()) << b.what;
        EXPECT_EQ(e.document().picture(), expect.convertToFormat(QImage::Format_RGB32)) << b.what;
        EXPECT_EQ(e.document().undoCount(), undo + 1) << b.what;
    }
    w.dialogs.answer(false);
    e.close();
}

TEST(EditorWindow, AFrameGivesThePictureTheFrameSizeAndUndoesInOneStep)
{
    Editor w("de_DE", "Melvora");
    w.form->openEditorWindow();
    TBildModulForm &e = w.editor();
    ASSERT_TRUE(e.openPicture(w.picture("foto.jpg", 400, 300)));
    QImage frame(200, 100, QImage::Format_RGB32);
    frame.fill(qRgb(120, 60, 20));
    // The frame is a brown border 10 pixels wide around a magenta field of 180 x 80.
    for (int y = 10; y < 90; ++y)
        for (int x = 10; x < 190; ++x)
            frame.setPixel(x, y, qRgb(255, 0, 255));
    const QString framePath = w.pictures.file("holz.bmp");
    ASSERT_TRUE(frame.save(framePath, "BMP"));
    ASSERT_TRUE(e.toolButton("RahmenBtn")->isEnabled());

    QString handOff;
    // Stands in for showing the dialog: the editor hands over the prepared dialog, and the
    // returned bool says whether its result is taken. The whole body runs inside the click on
    // RahmenBtn further down.
    e.runToolDialog = [&](QDialog &d) {
        auto &r = dynamic_cast<TRahmenForm &>(d);
        // The path is remembered outside the lambda, so the hand-off file can be checked twice:
        // present while the dialog is in use, gone afterwards.
        handOff = w.ctx.folders.workFolder + "rahmen.bmp";
        EXPECT_TRUE(QFile::exists(handOff));
        EXPECT_FALSE(r.OkBtn->isVisibleTo(&r));   // nothing to take before a frame is chosen
        // The answer has to be queued before the click, because the click itself asks for the
        // frame file.
        w.dialogs.answer(framePath);
        r.ChooseBtn->click();
        EXPECT_TRUE(r.OkBtn->isVisibleTo(&r));
        // 400 x 300 (a 1.33) under a 200 x 100 frame (f 2): the frame's
        // width is the minimum; the bar starts half-way to 3000.
        EXPECT_EQ(r.ZoomBar->minimum(), 200);
        EXPECT_EQ(r.ZoomBar->value(), 200 + (3000 - 200) / 2);
        EXPECT_EQ(r.ZoomLabel->text(), "Zoom: 1600");
        r.TurnBtn->click();   // now 100 x 200: f 0.5, minimum rnd(100 x 1.333 / 0.5) + 1 = 268
        EXPECT_EQ(r.ZoomBar->minimum(), 268);
        r.ZoomBar->setValue(268);
        // The bars reach as far as the picture extends beyond the frame. At zoom 268 it is 268 x
        // 201 under a 100 x 200 frame, leaving 1 pixel vertically and 168 horizontally, so the
        // value 1 set below is already the far end.
        EXPECT_EQ(r.TopBar->maximum(), 268 * 300 / 400 - 200);
        EXPECT_EQ(r.LeftBar->maximum(), 268 - 100);
        r.TopBar->setValue(1);
        EXPECT_EQ(r.TopLabel->text(), "von oben: 1 Pixel");
        EXPECT_EQ(r.framed().size(), QSize(100, 200));
        r.OkBtn->click();
        return r.QDialog::result() == QDialog::Accepted;
    };
    ASSERT_TRUE(e.toolButton("RahmenBtn")->isEnabled());
    e.toolButton("RahmenBtn")->click();
    EXPECT_EQ(e.document().picture().size(), QSize(100, 200));
    // The corner lies in the frame's border and must show its brown, not the picture.
    EXPECT_EQ(e.document().picture().pixel(0, 0), qRgb(120, 60, 20));
    EXPECT_FALSE(QFile::exists(handOff));
    EXPECT_EQ(e.document().undoCount(), 1);
    // A single undo brings back both the old size and the old content.
    e.undo();
    EXPECT_EQ(e.document().picture().size(), QSize(400, 300));

    // Cancel leaves the picture and its history alone.
    e.runToolDialog = [](QDialog &) { return false; };
    EXPECT_FALSE(e.addFrame());
    EXPECT_EQ(e.document().picture().size(), QSize(400, 300));
    EXPECT_EQ(e.document().undoCount(), 0);
    w.dialogs.answer(false);
    e.close();
}

TEST(EditorWindow, HistoryDropDownsOpenRecentPicturesAndFolders)
{
    Editor w("de_DE", "Melvora");
    w.form->openEditorWindow();
    TBildModulForm &e = w.editor();
    const QString gone = w.picture("weg.jpg", 120, 80);
    const QString here = w.picture("da.jpg", 100, 60);
    // The order of opening decides the order in the history: da.jpg, opened last, comes first.
    // weg.jpg has to exist while it is opened and is deleted afterwards, so that a dead entry
    // remains.
    ASSERT_TRUE(e.openPicture(gone));
    ASSERT_TRUE(e.openPicture(here));
    ASSERT_TRUE(QFile::remove(gone));
    const QString deep = w.pictures.file("Urlaub 2026 an der Nordsee/Tag 3 am Strand/Abends");
    ASSERT_TRUE(QDir().mkpath(deep));
    projecttest::makeJpeg(deep + "/strand.jpg", 90, 60);
    ASSERT_TRUE(e.openFolder(deep));
    e.waitForFolder();
    // Guards the test data: the path has to be long enough for the shortened form checked further
    // down.
    ASSERT_GT(QDir(deep).absolutePath().size(), 55);

    // "Bild öffnen" on the command bar drops down the plain command and the
    // recent pictures, newest first; a picture that is gone is silver.
    e.BildOeffnenBtn->trigger();
    ASSERT_EQ(e.historyMode(), 1);
    ASSERT_TRUE(e.HistoryPanel->isVisible());
    ASSERT_EQ(e.HistoryPanel->count(), 3);
    EXPECT_EQ(e.HistoryPanel->item(0)->text(), "Bild öffnen");
    EXPECT_EQ(e.HistoryPanel->item(1)->foreground().color(), QColor(Qt::black));
    EXPECT_EQ(e.HistoryPanel->item(2)->foreground().color(), QColor(192, 192, 192));
    EXPECT_EQ(e.HistoryPanel->geometry().topLeft(), QPoint(11, 64));
    // The panel is just high enough for its three lines of 16 pixels each plus the frame above and
    // below.
    EXPECT_EQ(e.HistoryPanel->geometry().height(), 3 * 16 + 2 * e.HistoryPanel->frameWidth());

    // The gone picture opens nothing; the other one opens.
    e.chooseHistory(2);
    EXPECT_FALSE(e.HistoryPanel->isVisible());
    // The document still holds the folder read before, so the failed choice left the list alone.
    EXPECT_EQ(e.document().displayName(0), "strand.jpg");
    // Any choice closes the panel, so it has to be dropped down again for the next one.
    e.BildOeffnenBtn->trigger();
    e.chooseHistory(1);
    EXPECT_EQ(e.document().count(), 1);
    EXPECT_EQ(e.document().displayName(0), "da.jpg");

    // The folder history shows a long path shortened; its first line runs
    // the folder dialog.
    e.BilderserieOeffnenBtn->trigger();
    ASSERT_EQ(e.historyMode(), 2);
    EXPECT_EQ(e.HistoryPanel->geometry().topLeft(), QPoint(155, 64));
    // Empty parts are skipped, so the leading slash does not count as one. The shortened text
    // keeps the first two folders and the last, with "/...../" for everything between.
    const QStringList parts = QDir(deep).absolutePath().split('/', Qt::SkipEmptyParts);
    EXPECT_EQ(e.HistoryPanel->item(1)->text(), "/" + parts[0] + "/" + parts[1] + "/...../Abends");
    w.dialogs.answer(QString());
    e.chooseHistory(0);
    // Asserted first, because back() on an empty list of shown dialogs would be undefined.
    ASSERT_FALSE(w.dialogs.shown().empty());
    EXPECT_EQ(w.dialogs.shown().back().kind, "folder");

    // Moving the pointer over the picture list closes the panel.
    e.BilderserieOeffnenBtn->trigger();
    ASSERT_TRUE(e.HistoryPanel->isVisible());
    // The event is sent straight to the list, so the test needs no real pointer.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(e.FileListBox, &enter);
    EXPECT_FALSE(e.HistoryPanel->isVisible());
    EXPECT_EQ(e.historyMode(), 0);
    e.close();
}

TEST(EditorWindow, AFolderOfFiveThousandPicturesFillsTheListInTheBackground)
{
    Editor w("de_DE", "Melvora");
    w.form->openEditorWindow();
    TBildModulForm &e = w.editor();
    QImage small(16, 12, QImage::Format_RGB32);
    small.fill(qRgb(40, 90, 160));
    // Encoded once and written 5000 times, so the test's time goes into reading the folder and not
    // into compressing pictures.
    const QByteArray jpeg = JpegIO::encode(small, 90);
    const int total = 5000;
    for (int i = 0; i < total; ++i) {
        QFile f(w.pictures.file(QString("bild%1.jpg").arg(i, 4, 10, QChar('0'))));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(jpeg) == jpeg.size());
    }

    ASSERT_TRUE(e.openFolder(w.pictures.path()));
    EXPECT_TRUE(e.folderReading());
    EXPECT_TRUE(e.AbortReadBtn->isVisibleTo(&e));
    // While the list fills, the window keeps answering: timers fire, the
    // first picture is shown and can be worked on, the zoom follows.
    int ticks = 0;
    // Counts how often the event loop gets round to other work during the reading. It also
    // guarantees a steady supply of events for the waiting loops below.
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(5);
    // WaitForMoreEvents sleeps until something arrives, and the 5 ms timer keeps it from sleeping
    // forever. The second condition ends the loop if the reading finishes without selecting a
    // picture.
    while (e.document().selected() < 0 && e.folderReading())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    ASSERT_TRUE(e.folderReading()) << "the fill ended before the first picture could be used";
    EXPECT_EQ(e.document().selected(), 0);
    e.ZoomBar->setValue(300);
    EXPECT_EQ(e.ImageView->zoom(), 300);
    EXPECT_TRUE(e.turn(PictureOps::Turn::Right));
    EXPECT_EQ(e.document().picture().size(), QSize(12, 16));
    const int ticksBefore = ticks;
    // Noted right after the edit; being below the total, it later proves that the turn happened
    // while the list was still filling.
    const int countBefore = e.document().count();
    while (ticks == ticksBefore && e.folderReading())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_GT(ticks, ticksBefore);
    e.waitForFolder();
    tick.stop();
    EXPECT_LT(countBefore, total);
    EXPECT_EQ(e.document().count(), total);
    EXPECT_EQ(e.FileListBox->count(), total);
    EXPECT_EQ(e.document().displayName(total - 1), "bild4999.jpg");
    EXPECT_FALSE(e.AbortReadBtn->isVisibleTo(&e));

    // "Bilder einlesen abbrechen" stops a second reading part-way; the
    // folder is then not recorded again.
    WorkingCopy::AddToHistory(w.ctx.folders.workFolder + "history2.ini", "/anderer/ordner");
    ASSERT_TRUE(e.openFolder(w.pictures.path()));
    while (e.document().count() < 10 && e.folderReading())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    e.AbortReadBtn->click();
    EXPECT_FALSE(e.folderReading());
    // Gives results that were still queued when the button was clicked a chance to arrive; even
    // then the list must stay short of the total.
    QApplication::processEvents();
    EXPECT_LT(e.document().count(), total);
    EXPECT_EQ(WorkingCopy::ReadHistory(w.ctx.folders.workFolder + "history2.ini").value(0), "/anderer/ordner");
    w.dialogs.answer(false);
    e.close();
}

} // namespace
