// The editor's text tool and the symbol chooser as the user meets them: the
// dialogs offscreen with scripted answers, the text's pixels in the edited
// picture, undo, and the settings file.
#include "editor/SymbolShape.h"
#include "editor/fBildModul.h"
#include "editor/fSelectSymbol.h"
#include "editor/fText.h"

#include "MainWindowFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

namespace {

// The text's pixels are found by exact colour, so the background is a plain grey that differs from
// the text and shadow colours.
const QRgb kGrey = qRgb(100, 100, 100);
// The text colour that applies while text.ini gives none. Smoothed edge pixels are blends and
// don't match it, so counts cover the full text pixels only.
const QRgb kDarkRed = qRgb(200, 0, 0);

// The tests make this as a local variable, so each has its own main window and folders. The German
// locale decides the texts they expect.
struct TextTool : MainWindowFixture {
    TextTool() : MainWindowFixture("de_DE", "Melvora") {}

    // The returned editor belongs to the main window, so the reference must not outlive the
    // fixture.
    TBildModulForm &openGrey(int w, int h)
    {
        QImage grey(w, h, QImage::Format_RGB32);
        grey.fill(kGrey);
        const QString path = pictures.file("grau.bmp");
        // BMP keeps the grey exact; a lossy format could shift it away from kGrey. EXPECT is used
        // because ASSERT can't stand in a function that returns a value.
        EXPECT_TRUE(grey.save(path, "BMP"));
        form->openEditorWindow();
        TBildModulForm &e = form->editorWindow();
        EXPECT_TRUE(e.openPicture(path));
        e.currentPicture();
        return e;
    }
    // The name is joined straight to root, so root has to end with its own separator.
    QString ini(TBildModulForm &e) const { return e.document().folders().root + "text.ini"; }
};

// Where a picture pixel lies in the dialog's fitted view.
QPoint viewPoint(const TextPictureView &view, QPoint picturePoint, QSize picture)
{
    const QRectF area = view.pictureArea();
    // Half a pixel is added to hit the middle of the scaled pixel and not its edge, where rounding
    // could reach the neighbour. In an area 640 wide that starts at 0, pixel 160 of 320 goes to
    // 160.5 * 2 = 321, between its edges 320 and 322.
    return QPointF(area.left() + (picturePoint.x() + 0.5) * area.width() / picture.width(),
                   area.top() + (picturePoint.y() + 0.5) * area.height() / picture.height())
        .toPoint();
}

void mouse(QWidget *w, QEvent::Type type, QPoint at, Qt::MouseButtons held)
{
    // Qt reports no button as the cause of a move; what is held down during it comes in through
    // held. A release is therefore sent with NoButton in held, as the button is already up.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
    // sendEvent delivers at once, so the caller can check the effect on its next line, and the
    // event may live on the stack.
    QApplication::sendEvent(w, &event);
}

// Centre of the pixels of one colour, and how many there are.
std::pair<QPointF, int> centreOf(const QImage &img, QRgb colour)
{
    QPointF sum;
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) == colour) {
                sum += QPointF(x, y);
                ++n;
            }
    // With no match the mean would divide by zero, so (0, 0) is returned with a count of 0. Pixels
    // (10, 4) and (12, 4) give (11, 4) and 2.
    return {n ? sum / n : sum, n};
}

TEST(TextTool, FirstOpeningDragAndOkAreOneUndoableEdit)
{
    TextTool w;
    TBildModulForm &e = w.openGrey(320, 200);
    const QImage before = e.document().picture().copy();
    // The start values checked below hold only if no earlier settings file is there.
    ASSERT_FALSE(QFileInfo::exists(w.ini(e)));
    QPushButton *tool = e.toolButton("TextBtn");
    ASSERT_TRUE(tool);
    ASSERT_TRUE(tool->isEnabled());

    bool ran = false;
    // The click further down doesn't return until the dialog closes, so the checks are queued
    // first and run inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        TTextForm *f = e.findChild<TTextForm *>();
        ASSERT_TRUE(f && f->isVisible());
        // A failed ASSERT above leaves just this lambda. The flag lets the outer test notice that
        // the checks did not run.
        ran = true;
        f->resize(900, 600);
        // The layout must be settled before viewPoint reads the picture area, or the mouse
        // positions would belong to another size.
        QApplication::processEvents();
        EXPECT_EQ(f->windowTitle(), "Text");
        EXPECT_EQ(f->TextMemo->toPlainText(), "Ihr Text");
        EXPECT_EQ(f->FontBox->currentText(), "Arial Black");
        EXPECT_EQ(f->SizeBar->value(), 32);
        EXPECT_EQ(f->SizeEdit->text(), "32");
        EXPECT_EQ(f->EffectBox->currentIndex(), 9);
        EXPECT_EQ(f->EffectBox->currentText(), "Schatten fallend");
        EXPECT_EQ(f->EffectBox->placeholderText(), "Texteffekt -bitte auswählen - ");
        EXPECT_EQ(f->ShadowBar->value(), 2);
        EXPECT_EQ(f->ShadowEdit->text(), "2");
        EXPECT_EQ(f->RotationEdit->text(), "0");
        EXPECT_TRUE(f->ShadowBar->isVisible());
        EXPECT_EQ(f->ColourPanel->text(), "  R:200  G:0  B:0");
        // The text's rectangle is twice the picture in both directions and shares its centre: 320
        // x 200 gives 640 x 400, starting at (-160, -100).
        EXPECT_EQ(f->textRect(), QRect(-160, -100, 640, 400));
        // "Ihr Text" in dark red in the middle, its shadow below right.
        const auto [mid, n] = centreOf(f->textPicture(), kDarkRed);
        EXPECT_GT(n, 200);
        EXPECT_NEAR(mid.x(), 160, 8);
        EXPECT_NEAR(mid.y(), 100, 8);
        EXPECT_GT(centreOf(f->textPicture(), qRgb(0, 0, 0)).second, 50);

        // Plain text, dragged with the mouse to (70, 60) of the picture.
        f->EffectBox->setCurrentIndex(0);
        f->TextMemo->setPlainText("HH");
        // The drag starts at the picture's middle, which is also the middle of the text's
        // rectangle, so the text's centre and the pointer agree from the start.
        const QPoint start = viewPoint(*f->View, {160, 100}, {320, 200});
        const QPoint target = viewPoint(*f->View, {70, 60}, {320, 200});
        mouse(f->View, QEvent::MouseButtonPress, start, Qt::LeftButton);
        mouse(f->View, QEvent::MouseMove, (start + target) / 2, Qt::LeftButton);
        mouse(f->View, QEvent::MouseMove, target, Qt::LeftButton);
        mouse(f->View, QEvent::MouseButtonRelease, target, Qt::NoButton);
        mouse(f->View, QEvent::MouseMove, start, Qt::NoButton);   // no button: the text stays
        // Compared with a rectangle built the same way, since QRect::center() rounds down for even
        // sizes: -250 .. 389 gives 69, not 70.
        EXPECT_EQ(f->textRect().center(), QRect(QPoint(70 - 320, 60 - 200), QSize(640, 400)).center());
        // Nothing of the text's earlier places is left.
        QImage fresh = f->picture().copy();
        // Draws the text once, at its last place, on an untouched copy. If the drag had drawn over
        // its own earlier results, the two pictures would differ.
        TextOverlay::Draw(fresh, TextOverlay::JobFor(f->settings(), f->text(), f->textRect()));
        EXPECT_EQ(f->textPicture(), fresh);
        // Closes the dialog, which lets the tool button's click return to the test.
        f->OkBtn->click();
    });
    tool->click();
    ASSERT_TRUE(ran);

    const QImage &after = e.document().picture();
    // Style change, new text and drag steps all happened in the dialog; the document gets them as
    // one undo step.
    EXPECT_EQ(e.document().undoCount(), 1);
    const auto [at, n] = centreOf(after, kDarkRed);
    EXPECT_GT(n, 100);
    EXPECT_NEAR(at.x(), 70, 4);
    EXPECT_NEAR(at.y(), 60, 5);
    EXPECT_EQ(after.pixel(250, 150), kGrey);
    EXPECT_EQ(centreOf(after, qRgb(0, 0, 0)).second, 0);   // style 0: no shadow
    EXPECT_TRUE(testsupport::readFile(w.ini(e)).contains("Effect=0\r\n"));
    EXPECT_TRUE(testsupport::readFile(w.ini(e)).contains("FontName=Arial Black\r\n"));
    // The original comes back with one undo.
    e.undo();
    EXPECT_EQ(e.document().undoCount(), 0);
    // QImage's comparison also fails on different formats, so both sides are brought to RGB32 and
    // only the pixels count.
    EXPECT_EQ(e.document().picture().convertToFormat(QImage::Format_RGB32), before.convertToFormat(QImage::Format_RGB32));
}

TEST(TextTool, CancellingAsksAndKeepsThePictureButStoresTheSettings)
{
    TextTool w;
    TBildModulForm &e = w.openGrey(200, 120);
    const QImage before = e.document().picture().copy();
    // Escape, then "no": nothing taken, the settings stored.
    w.dialogs.answer(false);
    // The function passed in stands in for the modal run: it gets the finished dialog, plays the
    // user and returns the dialog's result. No timer is needed.
    EXPECT_FALSE(addTextToPicture(e, [&](QDialog &d) {
        auto &f = static_cast<TTextForm &>(d);
        f.show();
        f.SizeBar->setValue(48);
        QTest::keyClick(&f, Qt::Key_Escape);
        return f.result();
    }));
    // Escape doesn't close silently. It asks first, and the scripted "no" is what makes the call
    // return false.
    EXPECT_EQ(w.dialogs.lastText(), "Änderungen speichern?");
    EXPECT_EQ(e.document().undoCount(), 0);
    EXPECT_EQ(e.document().picture(), before);
    const QByteArray stored = testsupport::readFile(w.ini(e));
    EXPECT_TRUE(stored.contains("Size=48\r\n"));
    // Stored as hexadecimal red, green, blue: C8 is 200.
    EXPECT_TRUE(stored.contains("FontColor=C80000\r\n"));
    EXPECT_TRUE(stored.contains("Shadow=2\r\n"));

    // Closing with "yes" takes the text.
    w.dialogs.answer(true);
    EXPECT_TRUE(addTextToPicture(e, [&](QDialog &d) {
        auto &f = static_cast<TTextForm &>(d);
        EXPECT_EQ(f.SizeBar->value(), 48);   // read again from text.ini
        f.reject();
        // Although reject() started the closing, the "yes" turns the result into an accepted one,
        // so the text is drawn as after OK.
        return f.result();
    }));
    EXPECT_EQ(e.document().undoCount(), 1);
    EXPECT_GT(centreOf(e.document().picture(), kDarkRed).second, 50);
}

TEST(TextTool, RotationOnlyWithOneLineAndTheFields)
{
    TextTool w;
    TBildModulForm &e = w.openGrey(200, 120);
    const QImage before = e.document().picture().copy();
    EXPECT_TRUE(addTextToPicture(e, [&](QDialog &d) {
        auto &f = static_cast<TTextForm &>(d);
        f.show();
        f.TextMemo->setPlainText("Zeile 1\nZeile 2");
        // The memo separates lines with a bare \n, while text() joins them with \r\n, the form the
        // overlay's jobs use.
        EXPECT_EQ(f.text(), "Zeile 1\r\nZeile 2");
        f.RotationBar->setValue(45);
        EXPECT_EQ(w.dialogs.lastText(), "Rotation nur mit einzeiligem Text möglich!");
        // The refused angle must leave bar, field and settings alike at 0, or a later redraw could
        // still turn the two lines.
        EXPECT_EQ(f.RotationBar->value(), 0);
        EXPECT_EQ(f.RotationEdit->text(), "0");
        EXPECT_EQ(f.settings().rotation, 0);
        // One line turns; a second line then sets the angle back again.
        const size_t shown = w.dialogs.shown().size();
        f.TextMemo->setPlainText("Zeile");
        f.RotationEdit->setText("45");
        // setText() doesn't emit textEdited, which stands for typing, so the test sends the signal
        // itself.
        emit f.RotationEdit->textEdited("45");
        EXPECT_EQ(f.RotationBar->value(), 45);
        EXPECT_EQ(w.dialogs.shown().size(), shown);
        f.TextMemo->setPlainText("A\nB");
        EXPECT_EQ(f.RotationBar->value(), 0);
        // Exactly one more message: putting the bar back to 0 must not raise a second one.
        EXPECT_EQ(w.dialogs.shown().size(), shown + 1);

        // A size that is no number becomes 12.
        f.SizeEdit->setText("abc");
        emit f.SizeEdit->textEdited("abc");
        // The field is corrected on leaving it, so typing can pass through states that are no
        // valid number.
        emit f.SizeEdit->editingFinished();
        EXPECT_EQ(f.SizeEdit->text(), "12");
        EXPECT_EQ(f.SizeBar->value(), 12);

        // The distance shows for the last three styles only, once the user chooses.
        f.EffectBox->setCurrentIndex(4);
        // setCurrentIndex() alone doesn't count as a choice by the user; activated does, and it
        // decides whether the distance bar shows.
        emit f.EffectBox->activated(4);
        EXPECT_FALSE(f.ShadowBar->isVisible());
        f.EffectBox->setCurrentIndex(10);
        emit f.EffectBox->activated(10);
        EXPECT_TRUE(f.ShadowBar->isVisible());

        // Colours through the colour dialogs; the panel in the inverse colour.
        w.dialogs.answer(0x00FF00);
        f.FontColourBtn->click();
        EXPECT_EQ(f.settings().fontColour, QColor(0, 255, 0));
        EXPECT_EQ(f.ColourPanel->text(), "  R:0  G:255  B:0");
        // The inverse takes each channel from 255: (0, 255, 0) becomes (255, 0, 255), which is
        // #ff00ff.
        EXPECT_TRUE(f.ColourPanel->styleSheet().contains("color: #ff00ff"));
        // Scripted colours have red in the lowest byte, so 0xFF0000 is blue. QColor and the
        // settings file use the opposite order.
        w.dialogs.answer(0xFF0000);   // blue
        f.ShadowColourBtn->click();
        EXPECT_EQ(f.settings().shadowColour, QColor(0, 0, 255));
        w.dialogs.answer(0x0000FF);   // red
        f.LightColourBtn->click();
        EXPECT_EQ(f.settings().hiliteColour, QColor(255, 0, 0));

        // Picking a colour from the picture: cross pointer, blinking hint.
        f.resize(800, 500);
        QApplication::processEvents();
        f.PickBtn->click();
        EXPECT_TRUE(f.picking());
        EXPECT_TRUE(f.PickHint->isVisible());
        EXPECT_EQ(f.View->cursor().shape(), Qt::CrossCursor);
        const QString hintBefore = f.PickHint->styleSheet();
        // qWait keeps the event loop running, so the hint's blinking can go on; a plain sleep
        // would stop it.
        QTest::qWait(250);
        EXPECT_NE(f.PickHint->styleSheet(), hintBefore);
        const QPoint corner = viewPoint(*f.View, {5, 5}, {200, 120});
        mouse(f.View, QEvent::MouseMove, corner, Qt::NoButton);
        // Moving without a button already shows the colour under the pointer in the panel. Only
        // the press below takes it over and ends the picking.
        EXPECT_EQ(f.ColourPanel->text(), "  R:100  G:100  B:100");
        mouse(f.View, QEvent::MouseButtonPress, corner, Qt::LeftButton);
        EXPECT_FALSE(f.picking());
        EXPECT_FALSE(f.PickHint->isVisible());
        EXPECT_EQ(f.settings().fontColour, QColor(100, 100, 100));

        // An empty text draws nothing.
        f.TextMemo->setPlainText("");
        // The result must equal the picture exactly, although style, colours and size have all
        // been changed by now.
        EXPECT_EQ(f.textPicture(), f.picture());
        f.OkBtn->click();
        return f.result();
    }));
    // OK was pressed and the call returned true, yet with an empty text the picture stays as it
    // was. The settings are stored all the same.
    EXPECT_EQ(e.document().picture(), before);
    const QByteArray stored = testsupport::readFile(w.ini(e));
    // The grey picked from the picture: 64 hexadecimal is 100.
    EXPECT_TRUE(stored.contains("FontColor=646464\r\n"));
    // The answer 0x0000FF for red appears here as FF0000, so a mix-up of the two byte orders would
    // show.
    EXPECT_TRUE(stored.contains("HiliteColor=FF0000\r\n"));
    EXPECT_TRUE(stored.contains("ShadowColor=0000FF\r\n"));
    EXPECT_TRUE(stored.contains("Effect=10\r\n"));
    EXPECT_TRUE(stored.contains("Size=12\r\n"));
}

TEST(TextTool, AFontThatIsNotInstalledKeepsItsName)
{
    TextTool w;
    TBildModulForm &e = w.openGrey(200, 120);
    // Written before the dialog exists, as it reads its settings when it is set up. The file names
    // no colour, so the text keeps the dark red that is counted below.
    ASSERT_TRUE(testsupport::writeFile(w.ini(e), "[Text]\r\nFontName=Keine Solche Schrift\r\nEffect=3\r\nSize=40\r\n"));
    EXPECT_TRUE(addTextToPicture(e, [&](QDialog &d) {
        auto &f = static_cast<TTextForm &>(d);
        f.show();
        EXPECT_EQ(f.FontBox->currentText(), "Keine Solche Schrift");
        EXPECT_EQ(f.EffectBox->currentIndex(), 3);
        EXPECT_TRUE(f.ShadowBar->isVisible());   // always at opening
        EXPECT_GT(centreOf(f.textPicture(), kDarkRed).second, 20);
        // The key goes to the memo, which by itself would insert a line break. The dialog has to
        // catch it first, or it would stay open and give no accepted result.
        QTest::keyClick(f.TextMemo, Qt::Key_Return);   // Enter confirms
        return f.result();
    }));
    EXPECT_EQ(e.document().undoCount(), 1);
    // Drawing uses a substitute face, but its name must not replace the chosen one in the file.
    EXPECT_TRUE(testsupport::readFile(w.ini(e)).contains("FontName=Keine Solche Schrift\r\n"));
}

TEST(TextTool, EnglishTexts)
{
    testsupport::TempFolder dir;
    ScriptedDialogs dialogs;
    // Made without an editor or parent; 2 selects the English texts. The folder and the scripted
    // dialogs are declared first so that they outlive the form.
    TTextForm f(nullptr, 2, dir.file("text.ini"), dialogs);
    QImage grey(120, 80, QImage::Format_RGB32);
    grey.fill(kGrey);
    // Hands over the picture to draw on, which the editor supplies in the other tests.
    f.prepare(grey);
    EXPECT_EQ(f.TextMemo->toPlainText(), "Your Text");
    EXPECT_EQ(f.EffectBox->itemText(9), "Drop Shadow");
    EXPECT_EQ(f.EffectBox->itemText(5), "Raised light");
    EXPECT_EQ(f.EffectBox->placeholderText(), "Effect of Text -please select-");
    EXPECT_EQ(f.PickBtn->text(), "Pick colour from picture");
    f.show();
    f.TextMemo->setPlainText("One\nTwo");
    f.RotationBar->setValue(10);
    EXPECT_EQ(dialogs.lastText(), "Rotation is only possible with one line of text!");
    // The answer has to be in place before close(), because closing asks its question at once.
    dialogs.answer(false);
    f.close();
    EXPECT_EQ(dialogs.lastText(), "Save changes?");
    EXPECT_EQ(f.result(), QDialog::Rejected);
    // Written even though the answer was no: that answer concerns the picture, not the settings.
    EXPECT_TRUE(QFileInfo::exists(dir.file("text.ini")));
}

TEST(SymbolChooser, ShapesControlsPreviewAndResult)
{
    TextTool w;
    std::optional<SymbolSpec> chosen = TSelectSymbolForm::choose(w.form.get(), 1, w.dialogs, [&](QDialog &d) {
        auto &s = static_cast<TSelectSymbolForm &>(d);
        s.show();
        EXPECT_EQ(s.windowTitle(), "Symbol auswählen");
        EXPECT_EQ(s.Preview->size(), QSize(500, 500));
        // The preview must match a default spec pixel for pixel, so controls whose start values
        // differ from SymbolSpec's would show up here.
        EXPECT_EQ(s.preview(), RenderSymbolPicture(SymbolSpec{}));
        EXPECT_TRUE(s.ShapeBtn[0]->isChecked());
        EXPECT_TRUE(s.FillBox->isChecked());
        EXPECT_EQ(s.LineWidthBar->value(), 5);
        EXPECT_EQ(s.SpikeBar->value(), 120);
        EXPECT_EQ(s.CornerLabel->text(), "Runde Ecken");
        EXPECT_TRUE(s.CornerBar->isVisible());
        EXPECT_TRUE(s.AspectBar->isVisible());
        EXPECT_FALSE(s.SpikeBar->isVisible());

        s.ShapeBtn[1]->click();   // ellipse: the aspect only
        EXPECT_TRUE(s.AspectBar->isVisible());
        EXPECT_FALSE(s.CornerBar->isVisible());
        s.ShapeBtn[2]->click();   // polygon
        EXPECT_EQ(s.CornerLabel->text(), "Anzahl Ecken");
        // The one bar serves rounding, corners and spikes. Changing the shape loads that kind's
        // start value, 5, and the minimum of 3 keeps the polygon from collapsing.
        EXPECT_EQ(s.CornerBar->value(), 5);
        EXPECT_EQ(s.CornerBar->minimum(), 3);
        EXPECT_FALSE(s.AspectBar->isVisible());
        s.ShapeBtn[5]->click();   // triangle: no parameter
        EXPECT_FALSE(s.CornerBar->isVisible());
        EXPECT_FALSE(s.SpikeBar->isVisible());
        s.ShapeBtn[3]->click();   // star
        EXPECT_EQ(s.CornerLabel->text(), "Anzahl Spitzen");
        EXPECT_TRUE(s.SpikeBar->isVisible());
        s.CornerBar->setValue(7);
        s.SpikeBar->setValue(80);
        s.LineWidthBar->setValue(9);
        w.dialogs.answer(0xFF0000);   // blue fill
        s.FillColourBtn->click();
        w.dialogs.answer(0x00FF00);   // green line
        s.LineColourBtn->click();
        // Compares with a fresh drawing of the current design, so a control that changes the
        // design without redrawing is caught.
        EXPECT_EQ(s.preview(), RenderSymbolPicture(s.design()));   // redrawn on every change
        // Width 9 gives a radius of 236 and an inner radius of 236 - 80 = 156, so the centre is
        // inside the star and has the fill colour.
        EXPECT_EQ(s.preview().pixel(250, 250), qRgb(0, 0, 255));
        EXPECT_EQ(s.preview().pixel(5, 5), qRgb(255, 255, 255));
        QTest::keyClick(&s, Qt::Key_Return);   // Enter confirms
        return s.result();
    });
    // A value comes back only on acceptance, so it is checked before it is read.
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->shape, SymbolKind::Star);
    EXPECT_EQ(chosen->corner, 7);
    EXPECT_EQ(chosen->spikeLength, 80);
    EXPECT_EQ(chosen->lineWidth, 9);
    EXPECT_EQ(chosen->fillColour, QColor(0, 0, 255));
    EXPECT_EQ(chosen->lineColour, QColor(0, 255, 0));
    EXPECT_TRUE(chosen->fill);

    // Escape cancels; English texts.
    EXPECT_FALSE(TSelectSymbolForm::choose(w.form.get(), 2, w.dialogs, [&](QDialog &d) {
        auto &s = static_cast<TSelectSymbolForm &>(d);
        s.show();
        EXPECT_EQ(s.windowTitle(), "Choose symbol");
        s.FillBox->setChecked(false);
        // Turning the fill off leaves the rectangle's outline far from the centre, so the preview
        // has to be white there again.
        EXPECT_EQ(s.preview().pixel(250, 250), qRgb(255, 255, 255));
        QTest::keyClick(&s, Qt::Key_Escape);
        return s.result();
    }));
}

} // namespace
