// The picture-in-picture and masks tools in the editor window (offscreen),
// on real picture files: cliparts with masks (also damaged ones), pictures
// with effect masks, text layers, the modes, dragging in the view, the
// closing question, and the masks dialog's compose.
#include "editor/LayerView.h"
#include "editor/MaskGrid.h"
#include "editor/PicInPicTools.h"
#include "editor/PictureFiles.h"
#include "editor/fBildModul.h"
#include "editor/fMasken.h"
#include "editor/fPicInPic.h"
#include "editor/fPicInPicDialogs.h"
#include "mainwindow/PictureTabsheet.h"

#include "MainWindowFixture.h"
#include "ProjectFixtures.h"

#include "util/IniFile.h"
#include "util/TextFile.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QScrollBar>
#include <QWheelEvent>
#include "editor/fSize.h"
#include "editor/fSelectSymbol.h"

namespace {

QImage filled(int w, int h, QRgb colour)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}

// Compares colours without alpha. Pictures and masks here often pass through JPEG, which changes
// values slightly, so exact equality would fail.
bool near(QRgb a, QRgb b, int tolerance = 4)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
        && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// Adds sample pictures, cliparts and masks to the main window fixture. The locale is German
// because the tests compare the dialogs' texts word for word. Replies to questions, file choosers
// and colour choosers are queued with dialogs.answer before the click that needs them.
struct PicInPic : MainWindowFixture {
    PicInPic() : MainWindowFixture("de_DE", "Melvora") {}
    TBildModulForm &editor() { return form->editorWindow(); }
    // Joins without a separator, so the program folder has to end with a slash and the relative
    // path must not start with one.
    QString data(const QString &relative) const { return account.programFolder() + relative; }
    // A picture of one colour as the editor opens it.
    TBildModulForm &open(int w, int h, QRgb colour)
    {
        // Each call writes the same file name, so a second call in one test replaces the first
        // picture. BMP keeps the colour exact, which lets tests calculate blends from it.
        const QString path = pictures.file("bild.bmp");
        EXPECT_TRUE(filled(w, h, colour).save(path, "BMP"));
        form->openEditorWindow();
        TBildModulForm &e = editor();
        EXPECT_TRUE(e.openPicture(path));
        e.currentPicture();
        return e;
    }
    // A clipart: the picture, its thumbnail and its mask (left half black).
    QString clipart(const QString &relative, QRgb colour)
    {
        const QString path = data("cliparts/" + relative + ".jpg");
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(PictureFiles::save(filled(40, 40, colour), path, PictureFiles::Format::Jpeg));
        // Thumbnail and mask are found by name alone: the clipart's path with "-thumb" or "-mask"
        // before the extension. Tests damage or delete one of the three to see how the dialog
        // copes.
        EXPECT_TRUE(PictureFiles::save(filled(20, 20, colour), data("cliparts/" + relative + "-thumb.jpg"),
                                       PictureFiles::Format::Jpeg));
        // The border between black and white lies at x = 20, inside an 8 pixel wide JPEG block, so
        // values next to it are not clean after saving. Samples should keep some distance from it.
        QImage mask = filled(40, 40, qRgb(255, 255, 255));
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 20; ++x)
                mask.setPixel(x, y, qRgb(0, 0, 0));
        EXPECT_TRUE(PictureFiles::save(mask, data("cliparts/" + relative + "-mask.jpg"), PictureFiles::Format::Jpeg));
        return path;
    }
    // A mask of one grey level with its thumbnail. The grid lists masks by name, so the prefixes
    // chosen by the tests, such as "1-" or "a-", fix the index passed to choose.
    void mask(const QString &name, QRgb grey)
    {
        QDir().mkpath(data("masks"));
        EXPECT_TRUE(PictureFiles::save(filled(30, 30, grey), data("masks/" + name + ".jpg"), PictureFiles::Format::Jpeg));
        EXPECT_TRUE(PictureFiles::save(filled(10, 10, grey), data("masks/" + name + "-thumb.jpg"),
                                       PictureFiles::Format::Jpeg));
    }
};

TEST(PicInPic, ClipartsFromTheGalleryMergeThroughTheirMasks)
{
    PicInPic w;
    w.clipart("tiere/katze", qRgb(0, 0, 255));
    const QString broken = w.clipart("zzz/kaputt", qRgb(0, 255, 0));
    // Cutting the file to 20 bytes leaves it in the folder with its thumbnail and mask, so it is
    // still listed; the fault shows only when the picture is loaded.
    ASSERT_TRUE(QFile::resize(broken, 20));   // damaged picture
    w.clipart("blume", qRgb(255, 255, 0));
    QFile::remove(w.data("cliparts/blume-mask.jpg"));   // no mask
    TBildModulForm &e = w.open(400, 300, qRgb(200, 200, 200));
    ASSERT_TRUE(e.toolButton("ClipartsBtn")->isEnabled());

    // runToolDialog stands in for the modal run: the editor hands over the finished dialog, the
    // lambda works it like a user, and the returned bool decides whether the result is kept. A
    // dialog of another class makes the reference cast throw, which fails the test.
    e.runToolDialog = [&](QDialog &d) {
        auto &f = dynamic_cast<TPicInPicForm &>(d);
        // The form has to be shown and laid out before the gallery cells have the rectangles that
        // are clicked below.
        f.show();
        QApplication::processEvents();
        EXPECT_EQ(f.mode(), 0);
        EXPECT_EQ(f.HeadingLabel->text(), "Clipart einfügen");
        EXPECT_EQ(f.HintLabel->text(), "Ausgewähltes Clipart -->");
        EXPECT_TRUE(f.ClipartGallery->isVisibleTo(&f));
        EXPECT_TRUE(f.CreditLabel->isVisibleTo(&f));
        EXPECT_FALSE(f.WeiteresBildBtn->isVisibleTo(&f));
        // The slider belongs to a selected layer, so it stays hidden until the first one is added.
        EXPECT_FALSE(f.TransparencyBar->isVisibleTo(&f));
        // Sub-folders are searched too.
        const QStringList all = f.cliparts();
        // The search goes by files and opens none of them, so the damaged clipart and the one
        // without a mask are listed. They are sorted out in addClipart.
        EXPECT_EQ(all, QStringList({w.data("cliparts/blume.jpg"), w.data("cliparts/tiere/katze.jpg"), broken}));
        // The damaged clipart and the one without a mask are not added.
        EXPECT_FALSE(f.addClipart(broken));
        EXPECT_FALSE(f.addClipart(w.data("cliparts/blume.jpg")));
        EXPECT_EQ(f.document().count(), 0);
        // Refused cliparts do not count as changes; otherwise Cancel would ask about work that was
        // never done.
        EXPECT_FALSE(f.changed());
        // A click on a gallery cell adds it at the top left.
        const QRect cell = f.ClipartGallery->visualItemRect(f.ClipartGallery->item(1));
        // Mouse events go to the viewport, as item views receive them there and not on the frame
        // around it.
        QTest::mouseClick(f.ClipartGallery->viewport(), Qt::LeftButton, {}, cell.center());
        EXPECT_EQ(f.document().count(), 1);
        // Half the smaller side of the 400 x 300 picture is 150, the far corner of the layer's
        // square.
        EXPECT_EQ(f.document().layer(0).location, QRectF(QPointF(10, 10), QPointF(150, 150)));
        EXPECT_EQ(f.balloonText(), "Ziehen Sie das neue Bild mit gedrückter Maustaste an die richtige Position. "
                                   "Die Größe des Bildes können Sie an den Ecken des Bildes verändern.");
        EXPECT_TRUE(f.TransparencyBar->isVisibleTo(&f));
        EXPECT_EQ(f.TransparencyBar->value(), 255);
        // Dragging a cell adds it too, shortly after the drag starts.
        const QRect first = f.ClipartGallery->visualItemRect(f.ClipartGallery->item(1));
        QTest::mousePress(f.ClipartGallery->viewport(), Qt::LeftButton, {}, first.center());
        // The move is built by hand because it must carry the held left button, or it would not
        // count as a drag. 30 pixels is well past the usual distance at which a press becomes one.
        QMouseEvent drag(QEvent::MouseMove, first.center() + QPointF(30, 0),
                         f.ClipartGallery->viewport()->mapToGlobal(first.center() + QPointF(30, 0)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.ClipartGallery->viewport(), &drag);
        // Nothing is added within the mouse event itself. The layer arrives later from the event
        // loop, which qWaitFor keeps running for up to three seconds.
        EXPECT_EQ(f.document().count(), 1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return f.document().count() == 2; }, 3000));
        QTest::mouseRelease(f.ClipartGallery->viewport(), Qt::LeftButton, {}, first.center() + QPoint(30, 0));
        // Letting go must not count as a click as well, which would add the clipart a third time.
        EXPECT_EQ(f.document().count(), 2);
        f.RemoveBtn->click();
        EXPECT_EQ(f.document().count(), 1);
        // "Clipart" only tells how.
        w.dialogs.clear();
        f.ClipartBtn->click();
        EXPECT_EQ(w.dialogs.lastText(), "Bitte klicken Sie auf ein Clipart, um es einzufügen!");
        f.OkBtn->click();
        return f.result() == QDialog::Accepted;
    };
    e.toolButton("ClipartsBtn")->click();
    // However many layers were placed, the accepted dialog is a single undo step, so the one undo
    // below restores the whole picture.
    EXPECT_EQ(e.document().undoCount(), 1);
    const QImage &out = e.document().picture();
    ASSERT_EQ(out.size(), QSize(400, 300));
    // The layer (a 57 x 57 canvas, the clipart in its middle) covers
    // (10, 10) - (150, 150); the clipart's right half shows.
    EXPECT_TRUE(near(out.pixel(80 + 20, 80), qRgb(0, 0, 255))) << Qt::hex << out.pixel(100, 80);
    // The 57 pixel canvas is stretched to 140, a factor of about 2.46. x = 60 lies 50 / 2.46 = 20
    // canvas pixels in, which is column 12 of the clipart after the margin of 8: the mask's black
    // half, so the base shows.
    EXPECT_TRUE(near(out.pixel(80 - 20, 80), qRgb(200, 200, 200)));
    EXPECT_TRUE(near(out.pixel(300, 200), qRgb(200, 200, 200)));
    // Inside the layer's square but in the transparent margin around the clipart, which starts
    // only near x = 30.
    EXPECT_TRUE(near(out.pixel(12, 12), qRgb(200, 200, 200)));
    // The working file that hands the picture to the dialog has to be gone once the tool has
    // finished.
    EXPECT_FALSE(QFile::exists(w.ctx.folders.workFolder + "gr32.bmp"));
    e.undo();
    EXPECT_TRUE(near(e.document().picture().pixel(100, 80), qRgb(200, 200, 200)));
    w.dialogs.answer(false);
    e.close();
}

TEST(PicInPic, WithoutClipartsTheDialogSaysSoAndStaysUsable)
{
    PicInPic w;
    TBildModulForm &e = w.open(200, 100, qRgb(10, 20, 30));
    // Proves that the dialog still ran after the message; without it the checks in the lambda
    // could be skipped unnoticed.
    bool shown = false;
    e.runToolDialog = [&](QDialog &d) {
        auto &f = dynamic_cast<TPicInPicForm &>(d);
        shown = true;
        EXPECT_EQ(f.cliparts(), QStringList());
        EXPECT_TRUE(f.OkBtn->isEnabled());
        return false;
    };
    w.dialogs.clear();
    EXPECT_FALSE(PicInPicTools::pictureInPicture(e, 0));
    EXPECT_TRUE(shown);
    // value(0) gives an empty string if no message came, so the comparison fails cleanly instead
    // of reading past the list.
    EXPECT_EQ(w.dialogs.texts().value(0), "ERROR: Es wurden bei der Installation nicht alles mitgeliefert! Path: "
                                              + QDir::toNativeSeparators(w.data("cliparts/")));
    EXPECT_EQ(e.document().undoCount(), 0);
}

TEST(PicInPic, ModesShowTheirToolsAndExpertModeShowsAll)
{
    PicInPic w;
    TBildModulForm &e = w.open(200, 100, qRgb(10, 20, 30));
    const QString handOff = w.ctx.folders.workFolder + "gr32.bmp";
    // The form is constructed directly here, without the tool function around it, so the test has
    // to write the hand-off file itself and remove it at the end.
    ASSERT_TRUE(PictureFiles::save(e.currentPicture(), handOff, PictureFiles::Format::Bmp));
    struct Case {
        int mode;
        const char *heading, *hint;
        bool picture, gallery, symbols, expert;
    };
    // Modes 0 to 2 show one kind of tool each and offer the expert box. Modes 3 and 4 start with
    // the wider set and have no box; 4 differs from 3 only by the missing gallery. The text button
    // belongs to all of them.
    const Case cases[] = {
        {0, "Clipart einfügen", "Ausgewähltes Clipart -->", false, true, false, true},
        {1, "Bild in Bild zeichnen", "Ausgewähltes Bild -->", true, false, false, true},
        {2, "Symbole einfügen", "Ausgewähltes Symbol -->", false, false, true, true},
        {3, "Objekte einfügen", "Ausgewähltes Objekt -->", true, true, true, false},
        {4, "Objekte einfügen", "Ausgewähltes Objekt -->", true, false, true, false},
    };
    for (const Case &c : cases) {
        // The last argument is true for the modes that start with the wide set. It hides the
        // expert box for good, so the box does not depend on the current mode alone: mode 3
        // reached by ticking it still shows it.
        TPicInPicForm f(e, handOff, c.mode, c.mode >= 3);
        EXPECT_EQ(f.HeadingLabel->text(), c.heading) << c.mode;
        EXPECT_EQ(f.HintLabel->text(), c.hint) << c.mode;
        // isVisibleTo tells whether a widget would show if the form did, so the form need not be
        // opened for each case.
        EXPECT_EQ(f.WeiteresBildBtn->isVisibleTo(&f), c.picture) << c.mode;
        EXPECT_EQ(f.WeiteresBildEffektBtn->isVisibleTo(&f), c.picture) << c.mode;
        EXPECT_EQ(f.ClipartGallery->isVisibleTo(&f), c.gallery) << c.mode;
        EXPECT_EQ(f.SymboleBtn->isVisibleTo(&f), c.symbols) << c.mode;
        EXPECT_TRUE(f.TextBtn->isVisibleTo(&f)) << c.mode;
        EXPECT_EQ(f.ExpertBox->isVisibleTo(&f), c.expert) << c.mode;
        if (c.expert) {
            f.ExpertBox->setChecked(true);
            EXPECT_EQ(f.mode(), 3);
            EXPECT_TRUE(f.WeiteresBildBtn->isVisibleTo(&f));
            EXPECT_TRUE(f.ClipartGallery->isVisibleTo(&f));
            EXPECT_TRUE(f.ExpertBox->isVisibleTo(&f));   // so that it can be unticked
            // Unticking must lead back to the mode the form was opened with, not to a fixed one.
            f.ExpertBox->setChecked(false);
            EXPECT_EQ(f.mode(), c.mode);
        }
    }
    QFile::remove(handOff);
}

TEST(PicInPic, LayersMoveTurnStackAndCancelAsksFirst)
{
    PicInPic w;
    TBildModulForm &e = w.open(400, 300, qRgb(250, 250, 250));
    const QString other = w.pictures.file("anderes.bmp");
    ASSERT_TRUE(filled(30, 40, qRgb(255, 0, 0)).save(other, "BMP"));
    const QString damaged = w.pictures.file("kaputt.jpg");
    // The file begins like a JPEG but holds no picture, so it gets past a check of its first bytes
    // and fails only when decoded.
    ASSERT_TRUE(TextFile::writeAtomic(damaged, QByteArray("\xFF\xD8\xFF garbage")));

    // Three attempts give two layers, as the damaged file between them is refused. Each file name
    // is queued right before the click that opens the chooser, so the answers stay in step.
    auto addTwo = [&](TPicInPicForm &f) {
        w.dialogs.answer(other);
        f.WeiteresBildBtn->click();
        w.dialogs.answer(damaged);
        f.WeiteresBildBtn->click();   // not added, no crash
        w.dialogs.answer(other);
        f.WeiteresBildBtn->click();
        EXPECT_EQ(f.document().count(), 2);
    };
    // Cancel and "no": the picture stays as it was.
    e.runToolDialog = [&](QDialog &d) {
        auto &f = dynamic_cast<TPicInPicForm &>(d);
        addTwo(f);
        w.dialogs.clear();
        // "No" to saving makes the form end as rejected, and the tool then leaves the picture and
        // the undo list alone.
        w.dialogs.answer(false);
        f.CancelBtn->click();
        EXPECT_EQ(w.dialogs.lastText(), "Änderungen speichern?");
        return f.result() == QDialog::Accepted;
    };
    EXPECT_FALSE(PicInPicTools::pictureInPicture(e, 1));
    EXPECT_EQ(e.document().undoCount(), 0);
    EXPECT_TRUE(near(e.document().picture().pixel(20, 20), qRgb(250, 250, 250)));

    e.runToolDialog = [&](QDialog &d) {
        auto &f = dynamic_cast<TPicInPicForm &>(d);
        f.show();
        QApplication::processEvents();
        addTwo(f);
        // The topmost layer cannot go further up.
        EXPECT_EQ(f.document().selected(), 1);
        EXPECT_FALSE(f.ForwardBtn->isEnabled());
        EXPECT_TRUE(f.BackwardBtn->isEnabled());
        // With two layers one step down reaches the bottom, so the enabled states of both buttons
        // swap.
        f.BackwardBtn->click();
        EXPECT_TRUE(f.ForwardBtn->isEnabled());
        EXPECT_FALSE(f.BackwardBtn->isEnabled());
        // Delete removes the selected layer.
        QTest::keyClick(&f, Qt::Key_Delete);
        EXPECT_EQ(f.document().count(), 1);
        // After a removal no layer is selected, so the next drag also has to select the remaining
        // one by its press.
        EXPECT_EQ(f.document().selected(), -1);
        EXPECT_FALSE(f.RemoveBtn->isEnabled());
        // Drag it by the mouse: 100 view pixels to the right at the view's scale.
        f.ZoomBar->setValue(100);
        LayerView &v = f.view();
        // Positions are given in picture coordinates and converted by the view, so scrolling and
        // the placing of the picture in the widget do not matter. (100, 100) is inside the layer
        // from (10, 10) to (150, 150).
        const QPointF start = v.toWidget(QPointF(100, 100));
        QTest::mousePress(&v, Qt::LeftButton, {}, start.toPoint());
        EXPECT_EQ(f.document().selected(), 0);
        QMouseEvent move(QEvent::MouseMove, start + QPointF(100, 0), v.mapToGlobal(start + QPointF(100, 0)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&v, &move);
        QTest::mouseRelease(&v, Qt::LeftButton, {}, (start + QPointF(100, 0)).toPoint());
        // At a zoom of 100 one view pixel is one picture pixel, so the left edge moves from 10 to
        // 110 and the size of 140 stays.
        EXPECT_EQ(f.document().layer(0).location, QRectF(110, 10, 140, 140));
        // Ctrl on a handle resizes about the centre.
        const QPointF corner = v.handles().value(4).center();
        // Handle 4 is the lower right corner, here (250, 150). Pulling it out by 10 with Ctrl held
        // moves the opposite corner by 10 as well: 140 grows to 160 and the centre stays at (180,
        // 80), so the square starts at (100, 0).
        QTest::mousePress(&v, Qt::LeftButton, Qt::ControlModifier, corner.toPoint());
        QMouseEvent grow(QEvent::MouseMove, corner + QPointF(10, 10), v.mapToGlobal(corner + QPointF(10, 10)),
                         Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
        QApplication::sendEvent(&v, &grow);
        // The modifier is passed with every event of the drag, as each mouse event carries its own
        // state.
        QTest::mouseRelease(&v, Qt::LeftButton, Qt::ControlModifier, (corner + QPointF(10, 10)).toPoint());
        EXPECT_EQ(f.document().layer(0).location, QRectF(100, 0, 160, 160));
        // Half transparent, turned: the merge shows the mix.
        f.TransparencyBar->setValue(128);
        f.RotationBar->setValue(90);
        // Moving the slider from code must reach the document just as a user's drag does.
        EXPECT_EQ(f.document().layer(0).rotation, 90);
        // A click outside every layer clears the selection.
        QTest::mouseClick(&v, Qt::LeftButton, {}, v.toWidget(QPointF(350, 250)).toPoint());
        EXPECT_EQ(f.document().selected(), -1);
        // The sliders vanish with the selection, but the values set before stay with the layer;
        // the merge below depends on that.
        EXPECT_FALSE(f.TransparencyBar->isVisibleTo(&f));
        // Escape asks, "yes" keeps the work.
        w.dialogs.answer(true);
        // Escape takes the same way as the Cancel button, question included, and "yes" ends the
        // form as accepted.
        QTest::keyClick(&f, Qt::Key_Escape);
        return f.result() == QDialog::Accepted;
    };
    EXPECT_TRUE(PicInPicTools::pictureInPicture(e, 1));
    EXPECT_EQ(e.document().undoCount(), 1);
    const QImage &out = e.document().picture();
    // The layer's centre. Red is 250 * 0.498 + 255 * 0.502 = 252, green and blue are 250 * 0.498 =
    // 125.
    EXPECT_TRUE(near(out.pixel(180, 80), qRgb(252, 125, 125), 6)) << Qt::hex << out.pixel(180, 80);
    // In the layer's square but outside its picture, where the canvas is transparent and the base
    // must be untouched.
    EXPECT_TRUE(near(out.pixel(105, 5), qRgb(250, 250, 250)));
    EXPECT_TRUE(near(out.pixel(300, 250), qRgb(250, 250, 250)));
    w.dialogs.answer(false);
    e.close();
}

TEST(PicInPic, TextAndEffectPicturesBecomeLayers)
{
    PicInPic w;
    w.mask("a-oval", qRgb(255, 255, 255));
    w.mask("b-dunkel", qRgb(0, 0, 0));
    TBildModulForm &e = w.open(800, 600, qRgb(0, 0, 0));
    const QString other = w.pictures.file("gruen.bmp");
    ASSERT_TRUE(filled(60, 40, qRgb(0, 255, 0)).save(other, "BMP"));
    const QString ini = w.ctx.folders.workFolder + "text_picinpic.ini";
    e.runToolDialog = [&](QDialog &d) {
        auto &f = dynamic_cast<TPicInPicForm &>(d);
        // runDialog replaces the modal run of the dialogs opened from this form. Both the text and
        // the effect dialog come through it, so the pointer cast tells them apart: it gives null
        // for the other class, and the code goes on below.
        f.runDialog = [&](QDialog &c) {
            if (auto *font = dynamic_cast<TPicInPicFontForm *>(&c)) {
                EXPECT_EQ(font->TextEdit->text(), "Ihr Text");
                EXPECT_EQ(font->ShadowEdit->text(), "8");
                font->TextEdit->setText("Hallo");
                font->ShadowEdit->setText("x");   // no number: 4
                // Colour answers have blue in the high byte and red in the low one, so 0xFF8000 is
                // red 0, green 128, blue 255. The ini file holds the same colour the other way
                // round, as "0080FF".
                w.dialogs.answer(0xFF8000);       // text colour: blue 255, green 128
                font->FontColorBtn->click();
                font->OkBtn->click();
                return font->result() == QDialog::Accepted;
            }
            auto &rgba = dynamic_cast<TPicInPicRGBALoaderForm &>(c);
            EXPECT_EQ(rgba.Grid->thumbnails().size(), 2);
            // A mask alone is not enough: OK is enabled only after a picture has been opened.
            EXPECT_FALSE(rgba.OkBtn->isEnabled());
            w.dialogs.answer(other);
            rgba.OpenBtn->click();
            EXPECT_TRUE(rgba.OkBtn->isEnabled());
            // The dark mask: the picture does not show at all.
            rgba.Grid->choose(1);
            rgba.OkBtn->click();
            return rgba.result() == QDialog::Accepted;
        };
        f.TextBtn->click();
        EXPECT_EQ(f.document().count(), 1);
        // The rendered text and its mask pass through two files in the work folder on their way to
        // becoming a layer.
        EXPECT_TRUE(QFile::exists(w.ctx.folders.workFolder + "actsymbol.bmp"));
        EXPECT_TRUE(QFile::exists(w.ctx.folders.workFolder + "actsymbol-mask.bmp"));
        f.WeiteresBildEffektBtn->click();
        // The effect picture counts as a layer even though its black mask hides it completely;
        // only the merged pixels show the difference.
        EXPECT_EQ(f.document().count(), 2);
        f.OkBtn->click();
        return f.result() == QDialog::Accepted;
    };
    EXPECT_TRUE(PicInPicTools::pictureInPicture(e, 1));
    const IniFile settings(ini);
    EXPECT_EQ(settings.ReadString("Text", "FontColor"), "0080FF");
    EXPECT_EQ(settings.ReadString("Text", "ShadowColor"), "000000");
    // What is stored is the fallback 4 and not the "x" that was typed, so the next dialog starts
    // with a usable number.
    EXPECT_EQ(settings.ReadString("Text", "Shadow"), "4");
    {
        // The next text layer starts from them.
        TPicInPicFontForm again(e, ini);
        EXPECT_EQ(again.textColour(), QColor(0, 128, 255));
        EXPECT_EQ(again.shadowColour(), QColor(0, 0, 0));
        EXPECT_EQ(again.ShadowEdit->text(), "4");
        // Colours and shadow are remembered, the text is not. An empty field yields the default
        // text too, so a text layer is never made from nothing.
        EXPECT_EQ(again.TextEdit->text(), "Ihr Text");
        again.TextEdit->clear();
        EXPECT_EQ(again.text(), "Ihr Text");
    }
    // Text pixels in the text colour landed in the layer's square.
    const QImage out = e.document().picture().convertToFormat(QImage::Format_RGB32);
    int textPixels = 0, green = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            textPixels += near(out.pixel(x, y), qRgb(0, 128, 255), 12);
            // The wide tolerance of 40 makes the check for no green at all stricter: even a faint
            // remainder close to the picture's colour would be counted.
            green += near(out.pixel(x, y), qRgb(0, 255, 0), 40);
        }
    EXPECT_GT(textPixels, 500);
    EXPECT_EQ(green, 0);
    w.dialogs.answer(false);
    e.close();
}

TEST(Masks, BlackWhiteAndGreyMasksAgainstTheBackground)
{
    PicInPic w;
    w.mask("1-schwarz", qRgb(0, 0, 0));
    w.mask("2-weiss", qRgb(255, 255, 255));
    w.mask("3-grau", qRgb(128, 128, 128));
    w.mask("4-kaputt", qRgb(0, 0, 0));
    // Only the mask is cut; its thumbnail stays whole. So the grid still shows four entries, and
    // the fault appears on choosing the fourth.
    ASSERT_TRUE(QFile::resize(w.data("masks/4-kaputt.jpg"), 10));
    TBildModulForm &e = w.open(120, 90, qRgb(0, 0, 200));
    ASSERT_TRUE(e.toolButton("MaskenBtn")->isEnabled());
    const QString handOff = w.ctx.folders.workFolder + "gr32.bmp";
    const QString background = w.ctx.folders.workFolder + "maskk-bkg.bmp";
    // Read from the editor instead of being written down again, so the comparisons below use the
    // pixel the dialog starts from.
    const QRgb picture = e.currentPicture().pixel(60, 45);
    e.runToolDialog = [&](QDialog &d) {
        auto &m = dynamic_cast<TMasksForm &>(d);
        m.show();
        QApplication::processEvents();
        EXPECT_EQ(m.Grid->thumbnails().size(), 4);
        EXPECT_NE(m.Grid->widget()->findChild<QLabel *>("IMAGE_3"), nullptr);
        // The labels are numbered from 1, while choose and chooseMask count from 0. Cells are 90
        // pixels apart: the second starts at 14 + 90 = 104, and the fourth begins the next row at
        // 19 + 90 = 109, so a row has three.
        EXPECT_EQ(m.Grid->widget()->findChild<QLabel *>("IMAGE_2")->geometry(), QRect(104, 19, 78, 78));
        EXPECT_EQ(m.Grid->widget()->findChild<QLabel *>("IMAGE_4")->geometry(), QRect(14, 109, 78, 78));
        // The first mask (black): all background, white at first.
        EXPECT_TRUE(QFile::exists(background));
        // The black mask lets nothing of the picture through, so this pixel is purely the starting
        // background colour.
        EXPECT_EQ(m.composed().pixel(60, 45), qRgb(255, 255, 255));
        // White: the picture unchanged.
        QTest::mouseClick(m.Grid->widget()->findChild<QLabel *>("IMAGE_2"), Qt::LeftButton);
        EXPECT_EQ(m.composed().pixel(60, 45), picture);
        // Grey: a mix, from the unchanged file each time the colour changes.
        m.Grid->choose(2);
        w.dialogs.answer(0x0000FF);   // red
        m.BkgColorBtn->click();
        // Level 128 gives each side about half: red 255 * 0.498 = 127 from the background, and
        // half of the picture's blue.
        EXPECT_TRUE(near(m.composed().pixel(60, 45), qRgb(128, 0, (qBlue(picture) + 0) / 2), 3));
        w.dialogs.answer(0x00FF00);   // green
        m.BkgColorBtn->click();
        // Red must be 0 again. Had green been mixed into the previous result, about a quarter of
        // the red, 64, would be left.
        EXPECT_TRUE(near(m.composed().pixel(60, 45), qRgb(0, 128, qBlue(picture) / 2), 3));
        // A damaged mask leaves the grey one in place.
        w.dialogs.clear();
        EXPECT_FALSE(m.chooseMask(3));
        EXPECT_TRUE(w.dialogs.lastText().startsWith("Die Datei konnte nicht geladen werden: "));
        // The failed load must not replace the current mask or the composed picture; the user can
        // go on from there.
        EXPECT_TRUE(near(m.composed().pixel(60, 45), qRgb(0, 128, qBlue(picture) / 2), 3));
        // The wheel scrolls the grid one row per notch, down for a turn towards the user.
        m.Grid->setMinimumHeight(0);
        m.Grid->setFixedHeight(60);
        QApplication::processEvents();
        // The scroll range has to exceed one row, otherwise the step below would stop at the end
        // and prove nothing about its size.
        EXPECT_GT(m.Grid->verticalScrollBar()->maximum(), 90);
        // An angle delta of 120 is one notch of a common wheel, and negative means towards the
        // user. The pixel delta stays empty, so the grid has to work from the angle.
        QWheelEvent wheel(QPointF(20, 20), m.Grid->mapToGlobal(QPointF(20, 20)), {}, QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(m.Grid->viewport(), &wheel);
        EXPECT_EQ(m.Grid->verticalScrollBar()->value(), 90);
        const double scale = m.viewScale();
        m.ZoomInBtn->click();
        EXPECT_DOUBLE_EQ(m.viewScale(), scale * 1.5);
        QTest::keyClick(&m, Qt::Key_Return);
        return m.result() == QDialog::Accepted;
    };
    e.toolButton("MaskenBtn")->click();
    // The file with the picture and the one with the background exist only while the dialog runs.
    // Both have to be removed after it is accepted.
    EXPECT_FALSE(QFile::exists(handOff));
    EXPECT_FALSE(QFile::exists(background));
    EXPECT_EQ(e.document().undoCount(), 1);
    // The mask is one grey throughout, so the corner shows the same mix as the middle. Green was
    // the last colour chosen, and that is what reaches the editor.
    EXPECT_TRUE(near(e.document().picture().pixel(5, 5), qRgb(0, 128, qBlue(picture) / 2), 4));

    // Escape: nothing changes.
    e.runToolDialog = [&](QDialog &d) {
        QTest::keyClick(&d, Qt::Key_Escape);
        return d.result() == QDialog::Accepted;
    };
    EXPECT_FALSE(PicInPicTools::applyMask(e));
    // Still the single step from the first run: a cancelled dialog adds none.
    EXPECT_EQ(e.document().undoCount(), 1);
    w.dialogs.answer(false);
    e.close();
}

TEST(Masks, WithoutMasksTheMessageNamesTheFolder)
{
    PicInPic w;
    TBildModulForm &e = w.open(60, 40, qRgb(9, 9, 9));
    e.runToolDialog = [&](QDialog &d) {
        auto &m = dynamic_cast<TMasksForm &>(d);
        EXPECT_TRUE(m.Grid->thumbnails().isEmpty());
        // Without a mask the picture shows as it is.
        EXPECT_TRUE(near(m.composed().pixel(30, 20), qRgb(9, 9, 9)));
        return false;
    };
    w.dialogs.clear();
    EXPECT_FALSE(PicInPicTools::applyMask(e));
    // The same message as for missing cliparts, but with the masks folder in the system's own path
    // notation.
    EXPECT_EQ(w.dialogs.texts().value(0), "ERROR: Es wurden bei der Installation nicht alles mitgeliefert! Path: "
                                              + QDir::toNativeSeparators(w.data("masks/")));
    w.dialogs.answer(false);
    e.close();
}

TEST(TextPage, StepOneInsertsTheDesignedPageAtTheSelectedRow)
{
    PicInPic w;
    w.newShow("Titel");
    PictureTabsheet &page = w.form->picturePage();
    QStringList sources;
    for (const char *name : {"eins.jpg", "zwei.jpg", "drei.jpg"}) {
        sources << w.pictures.file(name);
        ASSERT_TRUE(projecttest::makeJpeg(sources.back(), 320, 240));
    }
    ASSERT_EQ(page.addFiles(sources), 3);
    ASSERT_TRUE(page.BtnZwischentitel->isEnabled());
    TBildModulForm &e = w.editor();

    // Cancelling the colour dialog adds nothing.
    w.dialogs.answer(QVariant());
    // An invalid QVariant stands for a cancelled chooser, unlike black, which would be a valid
    // colour. The page must then be given up before anything is inserted.
    page.BtnZwischentitel->click();
    EXPECT_EQ(w.life().show().pictures.size(), 3u);

    // Rows count from 0, so this selects "zwei.jpg", and the new page has to come before it.
    page.selectRows({1});
    // The page is made in the system's temporary folder under the first free number.
    int n = 1;
    // Files from other programs or earlier runs may already hold a number. The search must come
    // before the click, as the page then takes the name found here.
    while (QFile::exists(QDir(QDir::tempPath()).filePath(QString("new-%1.jpg").arg(n))))
        ++n;
    const QString pageFile = QDir(QDir::tempPath()).filePath(QString("new-%1.jpg").arg(n));
    e.runToolDialog = [&](QDialog &d) {
        auto &f = dynamic_cast<TPicInPicForm &>(d);
        EXPECT_TRUE(QFile::exists(pageFile));
        // Mode 4 is the page designer: text, pictures and symbols, but no clipart gallery and no
        // expert box.
        EXPECT_EQ(f.mode(), 4);
        EXPECT_EQ(f.document().base().size(), QSize(1600, 1200));
        EXPECT_FALSE(f.ExpertBox->isVisibleTo(&f));
        EXPECT_FALSE(f.CreditLabel->isVisibleTo(&f));
        EXPECT_FALSE(f.ClipartGallery->isVisibleTo(&f));
        f.runDialog = [&](QDialog &c) {
            auto &font = dynamic_cast<TPicInPicFontForm &>(c);
            font.TextEdit->setText("Ende");
            font.OkBtn->click();
            return font.result() == QDialog::Accepted;
        };
        f.TextBtn->click();
        // Half of 1200 is 600. The text layer is not moved afterwards, so the search for red
        // pixels below can keep to this square.
        EXPECT_EQ(f.document().layer(0).location, QRectF(QPointF(10, 10), QPointF(600, 600)));
        f.OkBtn->click();
        return f.result() == QDialog::Accepted;
    };
    w.dialogs.answer(0x00C000);   // the page's colour: green 192
    page.BtnZwischentitel->click();
    const Slideshow &show = w.life().show();
    ASSERT_EQ(show.pictures.size(), 4u);
    // The page stands where the selection was; its working file is gone.
    const QStringList lines = TextFile::readLines(show.folder + "/Pictures.ini");
    // One line per picture in show order, with the file name before the first bar.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith("eins.jpg|"));
    EXPECT_TRUE(lines[1].startsWith(QFileInfo(pageFile).fileName() + "|")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith("zwei.jpg|"));
    // The temporary page is deleted only after the show has its own copy, which is read below
    // under the same name.
    EXPECT_FALSE(QFile::exists(pageFile));
    EXPECT_FALSE(QFile::exists(w.ctx.folders.workFolder + "gr32.bmp"));
    // The picture: a 1600 x 1200 JPEG of the chosen colour with the red text in it.
    const QString copy = show.pictures[1].GPath;
    EXPECT_EQ(QFileInfo(copy).fileName(), QFileInfo(pageFile).fileName());
    QByteArray head;
    {
        QFile f(copy);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        head = f.read(3);
    }
    // The first three bytes prove that the content is JPEG and not another format under a .jpg
    // name.
    EXPECT_EQ(head, QByteArray("\xFF\xD8\xFF"));
    const QImage stored = PictureFiles::load(copy);
    ASSERT_EQ(stored.size(), QSize(1600, 1200));
    // Far outside the text layer, so only the page's own colour can be here. The tolerance of 6
    // allows for JPEG loss.
    EXPECT_TRUE(near(stored.pixel(1500, 1100), qRgb(0, 192, 0), 6));
    int red = 0;
    // Every second pixel in both directions is enough to find the letters, and it quarters the
    // work. The 200 hits asked for below stand for some 800 pixels.
    for (int y = 10; y < 600; y += 2)
        for (int x = 10; x < 600; x += 2)
            red += near(stored.pixel(x, y), qRgb(255, 0, 0), 40);
    EXPECT_GT(red, 200);
}

TEST(PicInPic, EveryShippedClipartAndMaskCanBeUsed)
{
    PicInPic w;
    // Works on a copy of the shipped folders below the test's own program folder, so the real
    // files are only read.
    for (const char *folder : {"cliparts", "masks"})
        copyTree(QStringLiteral(MELVORA_BIN_DIR) + "/" + folder, w.data(folder));
    TBildModulForm &e = w.open(640, 480, qRgb(90, 120, 150));
    const QString handOff = w.ctx.folders.workFolder + "gr32.bmp";
    ASSERT_TRUE(PictureFiles::save(e.currentPicture(), handOff, PictureFiles::Format::Bmp));
    w.dialogs.clear();
    {
        TPicInPicForm f(e, handOff, TPicInPicForm::Collage, true);
        const QStringList all = f.cliparts();
        // A lower bound and not an exact number, so adding cliparts does not break the test.
        EXPECT_GE(all.size(), 10);
        for (const QString &clipart : all)
            EXPECT_TRUE(f.addClipart(clipart)) << clipart.toStdString();
        // Equal counts mean that none was refused, and only then does layer i belong to the name
        // all[i] used in the message below.
        EXPECT_EQ(f.document().count(), all.size());
        // Every clipart is partly transparent, so the merge keeps some of the picture.
        for (int i = 0; i < f.document().count(); ++i) {
            const QImage &b = f.document().layer(i).bitmap;
            EXPECT_EQ(qAlpha(b.pixel(0, 0)), 0) << all[i].toStdString();
        }
    }
    {
        TMasksForm m(e, handOff);
        ASSERT_GE(m.Grid->thumbnails().size(), 5);
        for (int k = 0; k < m.Grid->thumbnails().size(); ++k)
            EXPECT_TRUE(m.chooseMask(k)) << m.Grid->thumbnails()[k].toStdString();
    }
    // Loading problems are reported through dialogs, so an empty list means that every clipart and
    // mask went through without a message.
    EXPECT_EQ(w.dialogs.texts(), QStringList());
    QFile::remove(handOff);
}

TEST(PicInPic, CollageStartsOnANewPlainPicture)
{
    PicInPic w;
    TBildModulForm &e = w.open(100, 100, qRgb(0, 0, 0));
    const QString other = w.pictures.file("rot.bmp");
    ASSERT_TRUE(filled(50, 50, qRgb(255, 0, 0)).save(other, "BMP"));
    // The size dialog runs its own event loop inside the button's click, so the code after the
    // click cannot reach it. The timer is set beforehand and fires within that loop, where it
    // finds the visible dialog and accepts it.
    QTimer::singleShot(0, [] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<TSizeForm *>(top); d && d->isVisible()) {
                d->OkBtn->click();   // the preset 1024 x 768
            }
    });
    // Queued before the click as well, since the colour is asked for during the same call.
    w.dialogs.answer(0xFFFFFF);   // white
    e.runToolDialog = [&](QDialog &d) {
        auto &f = dynamic_cast<TPicInPicForm &>(d);
        EXPECT_EQ(f.mode(), 3);
        EXPECT_FALSE(f.ExpertBox->isVisibleTo(&f));
        EXPECT_EQ(f.document().base().size(), QSize(1024, 768));
        w.dialogs.answer(other);
        f.WeiteresBildBtn->click();
        f.OkBtn->click();
        return f.result() == QDialog::Accepted;
    };
    e.toolButton("CollagenBtn")->click();
    // The collage does not overwrite the opened picture: a second entry joins the list and becomes
    // the selected one.
    ASSERT_EQ(e.FileListBox->count(), 2);
    EXPECT_EQ(e.document().selected(), 1);
    const QImage &out = e.document().picture();
    ASSERT_EQ(out.size(), QSize(1024, 768));
    // Half of 768 is 384. (200, 200) is close to the middle of that square, well inside the red
    // picture on its transparent canvas.
    EXPECT_TRUE(near(out.pixel(200, 200), qRgb(255, 0, 0)));   // in (10, 10) - (384, 384)
    EXPECT_TRUE(near(out.pixel(900, 700), qRgb(255, 255, 255)));
    w.dialogs.answer(false);
    e.close();
}

TEST(PicInPic, SymbolsComeFromTheChooserAsLayersWithTheirMask)
{
    PicInPic w;
    TBildModulForm &e = w.open(1000, 1000, qRgb(0, 0, 0));
    e.runToolDialog = [&](QDialog &d) {
        auto &f = dynamic_cast<TPicInPicForm &>(d);
        EXPECT_EQ(f.HeadingLabel->text(), "Symbole einfügen");
        EXPECT_TRUE(f.SymboleBtn->isVisibleTo(&f));
        int asked = 0;
        // Takes the place of the symbol chooser: it fills in the design through the reference and
        // returns true for OK. The design is also filled on the second call, so the test shows
        // that a false result discards it.
        f.chooseSymbol = [&](SymbolSpec &design) {
            ++asked;
            design.shape = SymbolKind::Rectangle;
            design.fillColour = QColor(0, 255, 0);
            design.lineColour = QColor(255, 0, 0);
            design.fill = true;
            return asked == 1;   // the second time the chooser is cancelled
        };
        // Sets the same mode once more so that the buttons' states are worked out again after
        // chooseSymbol was replaced.
        f.setMode(f.mode());
        EXPECT_TRUE(f.SymboleBtn->isEnabled());
        f.SymboleBtn->click();
        f.SymboleBtn->click();
        EXPECT_EQ(asked, 2);
        // Two clicks but one layer, as the cancelled chooser adds nothing.
        EXPECT_EQ(f.document().count(), 1);
        EXPECT_EQ(PictureFiles::storedSize(w.ctx.folders.workFolder + "actsymbol.bmp"), QSize(500, 500));
        EXPECT_EQ(PictureFiles::storedSize(w.ctx.folders.workFolder + "actsymbol-mask.bmp"), QSize(500, 500));
        // A 500 x 500 symbol lies on a 707 x 707 canvas.
        EXPECT_EQ(f.document().layer(0).bitmap.size(), QSize(707, 707));
        // Stretches the layer over the whole picture. The symbol's margin of (707 - 500) / 2 = 103
        // canvas pixels becomes about 146, which is why (5, 5) stays black below while the middle
        // is filled.
        f.document().setLocation(QRectF(0, 0, 1000, 1000));
        f.OkBtn->click();
        return f.result() == QDialog::Accepted;
    };
    e.toolButton("SymboleBtn")->click();
    const QImage &out = e.document().picture();
    EXPECT_TRUE(near(out.pixel(500, 500), qRgb(0, 255, 0)));   // the inside, filled
    EXPECT_TRUE(near(out.pixel(5, 5), qRgb(0, 0, 0)));         // outside the canvas' picture
    w.dialogs.answer(false);
    e.close();
}

TEST(PicInPic, TheSymbolButtonOpensTheSymbolChooser)
{
    PicInPic w;
    TBildModulForm &e = w.open(600, 600, qRgb(0, 0, 0));
    e.runToolDialog = [&](QDialog &d) {
        auto &f = dynamic_cast<TPicInPicForm &>(d);
        EXPECT_TRUE(f.SymboleBtn->isEnabled());
        int shown = 0;
        // chooseSymbol is left alone this time, so the click opens the real chooser form, which
        // arrives here like any other nested dialog.
        f.runDialog = [&](QDialog &c) {
            auto &chooser = dynamic_cast<TSelectSymbolForm &>(c);
            ++shown;
            chooser.setShape(SymbolKind::Ellipse);
            chooser.OkBtn->click();
            return chooser.result() == QDialog::Accepted;
        };
        f.SymboleBtn->click();
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(f.document().count(), 1);
        // Cancelled: nothing more.
        f.runDialog = [&](QDialog &) { return false; };
        f.SymboleBtn->click();
        // A refused chooser leaves the layer from the first click in place and adds no second one.
        EXPECT_EQ(f.document().count(), 1);
        f.OkBtn->click();
        return f.result() == QDialog::Accepted;
    };
    e.toolButton("SymboleBtn")->click();
    EXPECT_EQ(e.document().undoCount(), 1);
    w.dialogs.answer(false);
    e.close();
}

} // namespace
