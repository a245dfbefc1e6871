/*
 * Drives the per-picture dialog TFEffectSelect and the time dialog TFTimeselect through their own
 * widgets, with the test in the place of the main window. A test starts a program in one language,
 * builds a dialog on its context, clicks or types, and reads the result back. For the per-picture
 * dialog the path is fill() with a row and the picture before it, show(), which starts the
 * preview, then values() after OK and PictureSettings::WriteBack into a row. Picture commands and
 * changed transitions leave the dialog earlier, through callbacks that the tests replace with
 * lambdas.
 */
#include "mainwindow/PictureSettings.h"
#include "mainwindow/fEffectSelect.h"
#include "mainwindow/fTimeselect.h"
#include "project/TransitionCatalogue.h"
#include "render/PreviewPicture.h"
#include "render/TransitionPreview.h"

#include "AppFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

namespace {

// A started program in one language, as the main window would have it.
struct Program {
    FreshAccount account;
    AppContext ctx;
    ScriptedDialogs dialogs;

    explicit Program(const QString &locale = "de_DE")
    {
        // Set before start(), so whatever the program asks through ctx while starting already
        // reaches the scripted dialogs.
        ctx.dialogs = &dialogs;
        account.start(ctx, "Lumetra", locale);
    }
};

// A file of the same name is overwritten. The picture button test relies on this to change the
// picture behind a row whose path stays the same.
QString writeJpeg(const testsupport::TempFolder &dir, const QString &name, QColor colour, QSize size = {320, 240})
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(colour);
    const QString path = dir.file(name);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and does not compile in a
    // function that returns a QString. The path comes back even when saving failed.
    EXPECT_TRUE(img.save(path, "JPG", 95));
    return path;
}

// Looks at one pixel in seven both ways, so a 440 x 329 image is judged by 63 x 47 points and a
// stray bright pixel between them goes unnoticed. The mask drops alpha: opaque black 0xFF000000
// becomes 0. A null image counts as not black, so a missing frame fails the test.
bool allBlack(const QImage &img)
{
    if (img.isNull())
        return false;
    for (int y = 0; y < img.height(); y += 7)
        for (int x = 0; x < img.width(); x += 7)
            if ((img.pixel(x, y) & 0xFFFFFF) != 0)
                return false;
    return true;
}

// The name is "Strand" whatever the path, so a test can tell the name cell from the file name in
// the dialog's label.
PictureEntry row(const QString &path, const QString &time = "4 sec", const QString &effect = "Fade",
                 const QString &text = {})
{
    PictureEntry e;
    e.GFilename = "Strand";
    e.GPath = path;
    e.GTime = time;
    e.GEffect = effect;
    e.GText = text;
    return e;
}

// ---- captions and ranges -------------------------------------------------

struct CaptionCase {
    const char *locale;
    // The last field, unit, is checked on the time dialog, the others on the per-picture dialog.
    const char *window, *effect, *time, *apply, *repeat, *alignment, *unit;
};

TEST(PictureDialogs, CaptionsByLanguage)
{
    const CaptionCase cases[] = {
        {"de_DE", "Einstellungen für aktuelles Bild", "Effekt", "Anzeige Zeit", "Anwenden", "Effekt wiederholen",
         "Bildausrichtung", "Sekunden"},
        {"en_US", "Settings for active picture", "Effect", "Display Time", "Apply", "Repeat Transition",
         "Picture alignment", "seconds"},
        {"it_IT", "Impostazioni per attiva Immagine", "Effetto", "Display Tempo", "Applicare", "Ripetere Transizione",
         "Immagine di allineamento", "secondi"},
        {"es_ES", "Ajustes de Imagen activa", "Efecto", "Mostrar hora", "Aplicar", "Repita Transición",
         "Imagen de alineación", "segundos"},
        {"fr_FR", "Paramètres de l image active", "Effect", "Durée d affichage", "Appliquer", "Répéter Transition",
         "Alignement de l image", "secondes"},
    };
    for (const CaptionCase &c : cases) {
        SCOPED_TRACE(c.locale);
        // The language is given when the program starts, so each locale needs a program and
        // dialogs of its own.
        Program p(c.locale);
        TFEffectSelect d(p.ctx);
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8(c.window));
        EXPECT_EQ(d.EffectLabel->text(), QString::fromUtf8(c.effect));
        EXPECT_EQ(d.TimeLabel->text(), QString::fromUtf8(c.time));
        EXPECT_EQ(d.OkBtn->text(), QString::fromUtf8(c.apply));
        EXPECT_EQ(d.btnRepeateffect->text(), QString::fromUtf8(c.repeat));
        EXPECT_EQ(d.Label1->text(), QString::fromUtf8(c.alignment));
        // Texts from the table, in every language.
        EXPECT_EQ(d.TextLabel->text(), p.ctx.Translate(596));
        EXPECT_EQ(d.AbortBitBtn->text(), p.ctx.Translate(6002));
        // The order matters: button i must carry text 603 + i, so left is 603, right 604, the half
        // turn 605, horizontal 606 and vertical 607.
        const QPushButton *turns[] = {d.BtnBildLinks, d.BtnBildRechts, d.BtNBildDrehen, d.BtnHorzSpiegeln,
                                      d.BtnVertSpiegeln};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(turns[i]->toolTip(), p.ctx.Translate(603 + i));
            // Without this, a missing text would pass the line above, with both sides empty.
            EXPECT_FALSE(turns[i]->toolTip().isEmpty());
        }

        TFTimeselect t(p.ctx);
        EXPECT_EQ(t.Label1->text(), QString::fromUtf8(c.unit));
        EXPECT_EQ(t.AbortBitBtn->text(), p.ctx.Translate(6002));
        EXPECT_EQ(t.WeiterBitBtn->text(), p.ctx.Translate(1136));
        EXPECT_FALSE(t.WeiterBitBtn->text().isEmpty());
    }
}

// Pins the words themselves. The test above compares these texts with the same table the program
// uses, so a wrong entry there would go unseen.
TEST(PictureDialogs, GermanTableTexts)
{
    Program p;
    TFEffectSelect d(p.ctx);
    EXPECT_EQ(d.TextLabel->text(), "Text");
    EXPECT_EQ(d.AbortBitBtn->text(), "Abbrechen");
    EXPECT_EQ(d.BtnBildLinks->toolTip(), "Bild nach links drehen");
    EXPECT_EQ(d.BtNBildDrehen->toolTip(), QString::fromUtf8("Bild um 180° drehen"));
    EXPECT_EQ(d.BtnVertSpiegeln->toolTip(), "Bild vertikal spiegeln");
    TFTimeselect t(p.ctx);
    EXPECT_EQ(t.WeiterBitBtn->text(), "Weiter");
}

TEST(PictureDialogs, RangesAndSize)
{
    Program p;
    TFEffectSelect d(p.ctx);
    EXPECT_EQ(d.TimeEdit->minimum(), 1);
    // The same upper limit that PictureSettings::SecondsOfTimeCell applies to a time cell; the
    // time dialog below stops at 300.
    EXPECT_EQ(d.TimeEdit->maximum(), 750);
    EXPECT_EQ(d.TimeEdit->singleStep(), 1);
    EXPECT_EQ(d.size(), QSize(458, 545));
    EXPECT_EQ(d.PicShow1X->size(), QSize(440, 329));
    // Nothing can be typed here, so a transition name outside the list can only come in with a
    // row.
    EXPECT_FALSE(d.EffectCombo->isEditable());

    TFTimeselect t(p.ctx);
    EXPECT_EQ(t.SpinEdit1->minimum(), 1);
    EXPECT_EQ(t.SpinEdit1->maximum(), 300);
    EXPECT_EQ(t.SpinEdit1->value(), 1);
    EXPECT_EQ(t.seconds(), 1);
}

// ---- the time dialog -------------------------------------------------------

TEST(TimeDialog, KeepsItsLastValueBetweenUses)
{
    // One dialog object is shown three times, because the value has to outlive both ways of
    // closing it.
    Program p;
    TFTimeselect t(p.ctx);
    t.setWindowTitle("Anzeige Zeit");

    t.show();
    t.SpinEdit1->setValue(45);
    EXPECT_EQ(t.seconds(), 45);
    t.WeiterBitBtn->click();
    EXPECT_EQ(t.result(), QDialog::Accepted);
    EXPECT_FALSE(t.isVisible());
    // Closing hides the dialog without clearing it, so a caller may read seconds() afterwards.
    EXPECT_EQ(t.seconds(), 45);

    // Next time it opens with 45; a value beyond the range is held at 300.
    t.show();
    EXPECT_EQ(t.SpinEdit1->value(), 45);
    EXPECT_EQ(t.seconds(), 45);
    t.SpinEdit1->setValue(999);
    EXPECT_EQ(t.seconds(), 300);
    t.AbortBitBtn->click();
    EXPECT_EQ(t.result(), QDialog::Rejected);

    t.show();
    // Cancelling rolls nothing back: the 300 set before "Abbrechen" is still there, and a caller
    // has to look at result() to know whether to use it.
    EXPECT_EQ(t.SpinEdit1->value(), 300);
    QTest::keyClick(t.SpinEdit1, Qt::Key_Down);
    EXPECT_EQ(t.seconds(), 299);
    QTest::keyClick(t.SpinEdit1, Qt::Key_Return);
    EXPECT_EQ(t.result(), QDialog::Accepted);
    EXPECT_EQ(t.seconds(), 299);
}

// ---- the per-picture dialog ------------------------------------------------

struct EffectDialog : Program {
    testsupport::TempFolder pictures;
    // Built after the Program base, so ctx has been started by then, and destroyed before the
    // picture folder and ctx.
    TFEffectSelect dialog{ctx};
    QString red, blue;

    explicit EffectDialog(const QString &locale = "de_DE") : Program(locale)
    {
        red = writeJpeg(pictures, "rot.jpg", Qt::red);
        blue = writeJpeg(pictures, "blau.jpg", Qt::blue, {200, 300});
        dialog.setTransitionList(TransitionList(ctx.languageWord));
        dialog.showHelp = [] {};
        dialog.PicShow1X->setDuration(80);
    }
    // Some tests end with the dialog open. It is hidden here while the dialog, its pictures and
    // ctx all still exist.
    ~EffectDialog() { dialog.hide(); }

    // Waits for the preview's transition run to end.
    void previewEnds()
    {
        QSignalSpy finished(dialog.PicShow1X, &TransitionPreview::finished);
        // Waiting for a run that has already ended would use up the full 5000 ms and fail, hence
        // the check. The ASSERT leaves just this helper; the calling test goes on.
        if (dialog.PicShow1X->isPlaying()) {
            ASSERT_TRUE(finished.wait(5000));
        }
    }
};

TEST(EffectDialog, FilledForARow)
{
    EffectDialog e("en_US");
    TFEffectSelect &d = e.dialog;
    EXPECT_EQ(d.EffectCombo->count(), 178);
    EXPECT_EQ(d.transitionList(), TransitionList("ENGLISH"));

    // The empty second argument means that no picture comes before this row.
    d.fill(row(e.red, "12 SEC", "Push left", "Am Meer"), {});
    EXPECT_EQ(d.FilenameLabel->text(), "Strand");
    EXPECT_TRUE(d.FilenameLabel->font().bold());
    EXPECT_EQ(d.TimeEdit->value(), 12);
    EXPECT_EQ(d.TextEdit->text(), "Am Meer");
    EXPECT_EQ(d.EffectCombo->currentText(), "Push left");
    const PictureSettings::Values v = d.values();
    EXPECT_EQ(v.seconds, 12);
    EXPECT_EQ(v.caption, "Am Meer");
    EXPECT_EQ(v.transition, "Push left");

    // A name the list does not hold (a German show opened in English) is
    // kept, not blanked, until the user picks another.
    d.fill(row(e.red, "", "Zufall"), {});
    // An empty time cell gives the default of 3 seconds, not the 12 left from the previous fill.
    EXPECT_EQ(d.TimeEdit->value(), 3);
    EXPECT_EQ(d.values().transition, "Zufall");

    d.show();
    EXPECT_EQ(d.focusWidget(), d.TextEdit);
}

TEST(EffectDialog, FirstPicturePreviewsFromBlack)
{
    EffectDialog e;
    TFEffectSelect &d = e.dialog;
    d.fill(row(e.red, "4 sec", QString::fromUtf8("Übergang")), {});
    d.show();
    EXPECT_EQ(d.PicShow1X->style(), transitions::kFade);
    // Has to be read before previewEnds() runs the event loop, while the transition still stands
    // at its first frame.
    EXPECT_TRUE(allBlack(d.PicShow1X->currentFrame()));
    EXPECT_TRUE(d.PicShow1X->isPlaying());
    e.previewEnds();
    EXPECT_EQ(d.PicShow1X->currentFrame(), preview::preparePicture(e.red));
    // The preview starts when the dialog is shown, and show() on a visible dialog would do
    // nothing.
    d.hide();

    // A later row starts from the picture before it.
    d.fill(row(e.red, "4 sec", "Gepixelt"), e.blue);
    d.show();
    EXPECT_EQ(d.PicShow1X->currentFrame(), preview::preparePicture(e.blue));
    e.previewEnds();
    EXPECT_EQ(d.PicShow1X->currentFrame(), preview::preparePicture(e.red));

    // "Effekt wiederholen" plays it again from the start.
    d.btnRepeateffect->click();
    EXPECT_TRUE(d.PicShow1X->isPlaying());
    EXPECT_EQ(d.PicShow1X->currentFrame(), preview::preparePicture(e.blue));
    e.previewEnds();
}

TEST(EffectDialog, UnreadablePictureGivesNoPreviewAndTheDialogStaysUsable)
{
    EffectDialog e;
    TFEffectSelect &d = e.dialog;
    ASSERT_TRUE(e.pictures.write("kaputt.jpg", "not a picture"));
    // The picture before it is readable, so it is the row's own broken file that stops the
    // preview.
    d.fill(row(e.pictures.file("kaputt.jpg")), e.red);
    d.show();
    EXPECT_FALSE(d.PicShow1X->isPlaying());
    d.TextEdit->setText("trotzdem");
    d.OkBtn->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.values().caption, "trotzdem");
}

TEST(EffectDialog, OkWritesBackAndCancelLeavesTheRow)
{
    EffectDialog e;
    TFEffectSelect &d = e.dialog;
    PictureEntry r = row(e.red, "4 sec", "Gepixelt", "alt");

    // "Abbrechen" and Esc: the caller writes nothing.
    for (int viaKey = 0; viaKey < 2; ++viaKey) {
        // Filled again on each pass, since the cancelled 20 and "neu" are still in the boxes.
        d.fill(r, {});
        d.show();
        d.TimeEdit->setValue(20);
        d.TextEdit->setText("neu");
        if (viaKey)
            QTest::keyClick(d.TextEdit, Qt::Key_Escape);
        else
            d.AbortBitBtn->click();
        EXPECT_EQ(d.result(), QDialog::Rejected);
        EXPECT_FALSE(d.isVisible());
    }

    // OK, and Enter in each of the three boxes, apply.
    QWidget *enterIn[] = {nullptr, d.TimeEdit, d.EffectCombo, d.TextEdit};
    // Raised before use, so the four passes type 21, 22, 23 and 24, and a value left from an
    // earlier pass cannot satisfy the check.
    int seconds = 20;
    for (QWidget *w : enterIn) {
        d.fill(r, {});
        d.show();
        // Selected first so that the digits replace the 4 in the box instead of being added to it.
        d.TimeEdit->selectAll();
        QTest::keyClicks(d.TimeEdit, QString::number(++seconds));   // typed, not yet taken
        d.TextEdit->setText("Am Meer");
        if (w)
            QTest::keyClick(w, Qt::Key_Return);
        else
            d.OkBtn->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_FALSE(d.isVisible());
        // Written into a copy, so r still holds "4 sec" and "alt" for the next pass.
        PictureEntry written = r;
        bool modified = false;
        PictureSettings::WriteBack(written, d.values(), modified);
        EXPECT_TRUE(modified);
        EXPECT_EQ(written.GTime, QString::number(seconds) + " sec");
        EXPECT_EQ(written.GText, "Am Meer");
        EXPECT_EQ(written.GEffect, "Gepixelt");
    }
}

TEST(EffectDialog, PictureButtonsRunTheMainWindowCommandAndReplay)
{
    EffectDialog e;
    TFEffectSelect &d = e.dialog;
    QStringList ran;
    // Stands in for the main window: the command changes the picture file.
    d.runPictureCommand = [&](const QString &name) {
        ran << name;
        // The name was appended just before, so the sizes 1 to 5 give green, red, green, red,
        // green. The file starts red, so every click changes the colour and a preview of the old
        // picture would show.
        writeJpeg(e.pictures, "rot.jpg", ran.size() % 2 ? Qt::green : Qt::red);
    };
    d.fill(row(e.red, "4 sec", "Auflösen"), {});
    d.show();
    // The opening run must be over, or isPlaying() after the first click would prove nothing.
    e.previewEnds();

    for (QPushButton *b : {d.BtnBildLinks, d.BtnBildRechts, d.BtNBildDrehen, d.BtnHorzSpiegeln, d.BtnVertSpiegeln}) {
        b->click();
        EXPECT_TRUE(d.PicShow1X->isPlaying()) << b->objectName().toStdString();
        e.previewEnds();
        // The preview ends on the picture as the command left it.
        EXPECT_EQ(d.PicShow1X->currentFrame(), preview::preparePicture(e.red)) << b->objectName().toStdString();
    }
    EXPECT_EQ(ran, QStringList({"BtnBildLinks", "BtnBildRechts", "BtNBildDrehen", "BtnHorzSpiegeln",
                                "BtnVertSpiegeln"}));
}

TEST(EffectDialog, ChangedTransitionGoesToTheRowAtOnceAndStaysAfterCancel)
{
    EffectDialog e;
    TFEffectSelect &d = e.dialog;
    PictureEntry r = row(e.red, "8 sec", "Gepixelt", "alt");
    QStringList changed;
    d.effectChanged = [&](const QString &name) {
        changed << name;
        r.GEffect = name;   // what the page does with the row
    };

    d.fill(r, {});   // filling is no change
    EXPECT_TRUE(changed.isEmpty());
    d.show();
    const int pixelate = d.EffectCombo->currentIndex();
    // Moves to the next entry because a combo box reports no change when the index stays the same.
    d.EffectCombo->setCurrentIndex(pixelate + 1);
    EXPECT_EQ(changed, QStringList{d.EffectCombo->itemText(pixelate + 1)});
    EXPECT_EQ(d.PicShow1X->style(), StyleOfName(d.EffectCombo->itemText(pixelate + 1)));
    EXPECT_TRUE(d.PicShow1X->isPlaying());
    d.TimeEdit->setValue(30);
    // The row already has the new transition through effectChanged. Time and caption would need
    // WriteBack, which is not called after a cancel, so the 30 is lost.
    d.AbortBitBtn->click();

    EXPECT_EQ(r.GEffect, d.EffectCombo->itemText(pixelate + 1));
    EXPECT_EQ(r.GTime, "8 sec");
    EXPECT_EQ(r.GText, "alt");
}

TEST(EffectDialog, TransitionListCopiedAgainKeepsTheChoice)
{
    EffectDialog e;
    TFEffectSelect &d = e.dialog;
    d.fill(row(e.red, "4 sec", "Gepixelt"), {});
    d.setTransitionList(TransitionList("GERMAN"));
    EXPECT_EQ(d.EffectCombo->currentText(), "Gepixelt");
    // One list's worth of entries shows that the second call replaced the first list and did not
    // append to it.
    EXPECT_EQ(d.EffectCombo->count(), transitions::kListSize);
}

} // namespace
