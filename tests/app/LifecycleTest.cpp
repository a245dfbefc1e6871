/*
 * Drives the main window as a user does, through buttons, keys, tabs and dialogs, and checks that
 * creating, opening, saving, producing and deleting slideshows keep the window, the memory and the
 * disk in step. The rules for messages, sorting and leaving a step are tested first without a
 * window. The window tests set w.user or a hook such as showMakeWizard before the command that
 * opens a dialog, because the callback acts while that command is still running. Saved state is
 * checked with readBack, which loads the folder into a separate Slideshow.
 */
#include "app/AppTexts.h"
#include "mainwindow/GradientPanel.h"
#include "mainwindow/LifecycleRules.h"
#include "mainwindow/SlideshowLifecycle.h"
#include "mainwindow/fMain.h"
#include "mainwindow/fNew.h"
#include "mainwindow/fOpen.h"
#include "production/AnweisungForm.h"
#include "production/DVDForm.h"
#include "production/MakeWindows.h"
#include "project/ProjectStore.h"
#include "util/IniFile.h"

#include "AppFixture.h"
#include "MainWindowFixture.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QMenu>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using LifecycleRules::TitleMoment;

namespace {

// ---- rules ---------------------------------------------------------------

struct TitleCase { TitleMoment moment; const char *word; bool melvora; const char *text; };

// The wording depends on moment, language and edition together, so no row can be derived from
// another. ENGLISH with the Melvora edition says "this Melvoran" in the New dialog but "this photo
// archive" when leaving step 3, and FRANCE gets an English text in the title box but a French one
// at step 3.
TEST(LifecycleRules, EmptyTitleMessages)
{
    const TitleCase cases[] = {
        {TitleMoment::TitleBox, "GERMAN", false, "Bitte geben Sie einen Namen für die Diashow ein"},
        {TitleMoment::TitleBox, "FRANCE", false, "Please type in a Name for this Slideshow"},
        {TitleMoment::TitleBox, "GERMAN", true, "Bitte geben Sie einen Namen für das Melvora ein"},
        {TitleMoment::TitleBox, "SPAIN", true, "Please type in a Name for this photo archive"},
        {TitleMoment::NewDialog, "GERMAN", false, "Bitte geben Sie einen Namen für die Diashow ein"},
        {TitleMoment::NewDialog, "ENGLISH", false, "Please type a Title for this Slideshow"},
        {TitleMoment::NewDialog, "GERMAN", true, "Bitte geben Sie einen Namen für das Melvora ein"},
        {TitleMoment::NewDialog, "ENGLISH", true, "Please type a Title for this Melvoran"},
        {TitleMoment::LeavingStep3, "GERMAN", true, "Bitte geben Sie einen Namen für dieses Melvora ein"},
        {TitleMoment::LeavingStep3, "ENGLISH", true, "Please type a Title for this photo archive"},
        {TitleMoment::LeavingStep3, "ENGLISH", false, "Please type a Title for this Slideshow"},
        {TitleMoment::LeavingStep3, "ITALIAN", true, "Inserire Titolo della Presentazione"},
        {TitleMoment::NewDialog, "SPAIN", false, "Inserte el título de la presentación de diapositivas"},
        {TitleMoment::LeavingStep3, "FRANCE", false, "Insérer Titre du diaporama"},
    };
    for (const TitleCase &c : cases)
        EXPECT_EQ(LifecycleRules::emptyTitleMessage(c.moment, c.word, c.melvora), QString::fromUtf8(c.text))
            << c.word << " " << int(c.moment) << " " << c.melvora;
}

// Sorting by title ignores case and keeps the incoming order for equal titles: "slideshow_0010
// berta" stays before "Slideshow_0001 Berta" because it was listed first. Sorting by folder goes
// by the part before the title, which puts 0001 first and 0010 last.
TEST(LifecycleRules, SortOrders)
{
    const QStringList listed = {"Slideshow_0002 Anton", "slideshow_0010 berta", "Slideshow_0001 Berta",
                                "Slideshow_0003 anton"};
    EXPECT_EQ(LifecycleRules::sortedByTitle(listed),
              QStringList({"Slideshow_0002 Anton", "Slideshow_0003 anton", "slideshow_0010 berta",
                           "Slideshow_0001 Berta"}));
    EXPECT_EQ(LifecycleRules::sortedByFolder(listed),
              QStringList({"Slideshow_0001 Berta", "Slideshow_0002 Anton", "Slideshow_0003 anton",
                           "slideshow_0010 berta"}));
}

// The first number counts the slideshow's pictures, the second the rows offered in the file list.
// Without pictures the message depends on whether there was something to add: 10010 with five
// rows, 10031 with none. One picture is enough to leave, even with an empty list.
TEST(LifecycleRules, LeavingStepOneNeedsPictures)
{
    EXPECT_EQ(LifecycleRules::leaveStep1Refusal(0, 5), 10010);
    EXPECT_EQ(LifecycleRules::leaveStep1Refusal(0, 0), 10031);
    EXPECT_EQ(LifecycleRules::leaveStep1Refusal(1, 0), std::nullopt);
}

// ---- the main window -------------------------------------------------------

struct Window : MainWindowFixture {
    using MainWindowFixture::MainWindowFixture;

    QString root() const { return ctx.folders.slideshowRoot; }

    // Puts generated pictures straight into the store instead of going through the grids. The
    // asserts end only this helper, not the calling test, so callers that depend on the pictures
    // check the count or the page themselves.
    void addPictures(int count)
    {
        for (int i = 0; i < count; ++i) {
            QImage img(64, 48, QImage::Format_RGB32);
            img.fill(QColor::fromHsv(i * 40 % 360, 200, 200));
            // Numbered by the pictures already in the slideshow, which grows with each AddPicture:
            // a call with two pictures present starts at bild2.jpg.
            const QString file = pictures.file(QString("bild%1.jpg").arg(life().show().pictures.size()));
            ASSERT_TRUE(img.save(file, "JPG"));
            ASSERT_GE(life().store().AddPicture(file), 0);
        }
        // The store was changed behind the window's back, so the modified mark and the grids are
        // brought up to date by hand.
        ctx.modified = true;
        life().showInGrids();
    }
    // Opens or deletes through the selection dialog, choosing entries by folder.
    void choose(const QStringList &folders, bool doubleClick = false)
    {
        // Only prepares the choice; the lambda runs when the next Open or Delete shows its dialog.
        // It captures by value because choose has returned by then, and the cast requires that the
        // next dialog really is the selection dialog.
        user = [folders, doubleClick](QDialog &d) {
            auto &o = static_cast<TOpenForm &>(d);
            for (int i = 0; i < o.OpenListBox->count(); ++i) {
                QListWidgetItem *item = o.OpenListBox->item(i);
                // Entries read "folder title", so the part before the first space is the folder:
                // "Slideshow_0003 Anton" gives Slideshow_0003.
                if (folders.contains(item->text().section(' ', 0, 0))) {
                    item->setSelected(true);
                    if (doubleClick) {
                        // A double click stands for choosing and confirming at once, so the first
                        // match ends the handler and the button is not clicked as well.
                        emit o.OpenListBox->itemDoubleClicked(item);
                        return;
                    }
                }
            }
            o.OpenBitBtn->click();
        };
    }
    int page() const { return form->SlideshowPageControl->currentIndex(); }
    void key(Qt::Key k) { QTest::keyClick(form.get(), k); }
};

// The project as a program started afresh would read it.
Slideshow readBack(const QString &folder)
{
    Slideshow show;
    StoreContext c;
    // The root is the parent of the given folder, with the trailing slash the other folder paths
    // carry: ".../Slideshows/Slideshow_0002" gives ".../Slideshows/".
    c.slideshowRoot = QFileInfo(folder).absolutePath() + "/";
    ProjectStore store(show, c);
    store.LoadSlideshow(folder);
    return show;
}

// One long walk on purpose, since each part builds on the state left by the one before: create, be
// refused at step 1, add pictures, go forward to step 3, edit there and come back. After the step
// changes the project is read from disk to show that the change itself saved it.
TEST(Lifecycle, NewAddPicturesAndWalkTheStepsSavingEachTime)
{
    Window w;
    TMainForm &f = *w.form;
    EXPECT_FALSE(f.stepPagesShown());

    // An empty title keeps the dialog open with its message.
    w.user = [](QDialog &d) {
        auto &n = static_cast<TNewForm &>(d);
        n.Edit1->clear();
        n.BitBtn1->click();
        // Checked inside the callback, while the dialog is still open: the first click must not
        // have accepted it.
        EXPECT_EQ(d.result(), QDialog::Rejected);
        n.Edit1->setText("Urlaub");
        n.BitBtn1->click();
    };
    w.life().New();
    EXPECT_EQ(w.dialogs.texts(), QStringList{"Bitte geben Sie einen Namen für die Diashow ein"});
    EXPECT_TRUE(f.stepPagesShown());
    EXPECT_EQ(f.windowTitle(), "Lumetra : Urlaub");
    EXPECT_EQ(f.TitleEdit->text(), "Urlaub");
    EXPECT_EQ(f.NxFontComboBox1->currentText(), "Arial");
    // With a slideshow open step 1 offers printing; the "Druckstudio" menu
    // belongs to the Melvora edition.
    EXPECT_FALSE(f.Druckstudio1->isVisible());
    EXPECT_TRUE(f.findChild<QPushButton *>("PrintBitBtn")->isEnabled());
    EXPECT_EQ(w.page(), 0);
    // The example slideshow already holds number 0001, so the first new one gets 0002.
    EXPECT_EQ(w.life().show().folder, w.root() + "Diashow_0002");

    // Step 1 cannot be left without pictures.
    w.dialogs.clear();
    // Three ways to leave are tried, by key, button and tab. The file list is empty for the first
    // and has three rows for the other two, hence one 10031 followed by two 10010.
    w.key(Qt::Key_F10);
    EXPECT_EQ(w.page(), 0);
    f.OpenGrid->setRowCount(3);
    f.AdvGlowButton1->click();
    EXPECT_EQ(w.page(), 0);
    f.SlideshowPageControl->setCurrentIndex(2);   // a click on a tab
    EXPECT_EQ(w.page(), 0);
    EXPECT_EQ(w.dialogs.texts(), QStringList({w.ctx.Translate(10031), w.ctx.Translate(10010), w.ctx.Translate(10010)}));

    w.addPictures(2);
    EXPECT_EQ(f.PicNrLabel->text(), "2");
    w.key(Qt::Key_F10);
    ASSERT_EQ(w.page(), 1);
    Slideshow saved = readBack(w.life().show().folder);
    EXPECT_EQ(saved.title, "Urlaub");
    EXPECT_EQ(saved.pictures.size(), 2u);

    f.AdvGlowButton2->click();
    ASSERT_EQ(w.page(), 2);
    w.dialogs.clear();
    // Full screen off: arrow keys are off too, though the box keeps its mark.
    f.ManuellCheckBox->setChecked(true);
    f.FullscreenCheckBox->click();
    EXPECT_FALSE(f.ManuellCheckBox->isEnabled());
    EXPECT_TRUE(f.ManuellCheckBox->isChecked());
    f.FontSizeCombo->setCurrentText("17");

    // Emptying the title complains once, when the last character goes.
    f.TitleEdit->setFocus();
    f.TitleEdit->end(false);
    // "Urlaub" has six letters, so the sixth key press empties the box. Exactly one message shows
    // that the five presses before it stay silent.
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(f.TitleEdit, Qt::Key_Backspace);
    EXPECT_EQ(w.dialogs.texts(), QStringList{"Bitte geben Sie einen Namen für die Diashow ein"});
    EXPECT_TRUE(w.ctx.modified);
    w.key(Qt::Key_F10);
    EXPECT_EQ(w.page(), 2);
    EXPECT_EQ(w.dialogs.lastText(), "Bitte geben Sie einen Namen für die Diashow ein");
    EXPECT_EQ(w.dialogs.texts().size(), 2);
    // The caption keeps the last title that was not empty, so it stops at the first letter instead
    // of going blank.
    EXPECT_EQ(f.windowTitle(), "Lumetra : U");   // the caption follows as the title shrinks

    QTest::keyClicks(f.TitleEdit, "Ferien");
    EXPECT_EQ(f.windowTitle(), "Lumetra : Ferien");   // the caption follows the new title
    // Going back from step 3 saves just as going forward does.
    f.AdvGlowButton5->click();
    ASSERT_EQ(w.page(), 1);
    saved = readBack(w.life().show().folder);
    EXPECT_EQ(saved.title, "Ferien");
    EXPECT_FALSE(saved.settings.fullscreen);
    // The box is still marked, but it is disabled without full screen, and then the saved value is
    // off.
    EXPECT_FALSE(saved.settings.manual);
    EXPECT_EQ(saved.fontSize, "17");
    IniFile options;
    ASSERT_TRUE(options.load(w.life().show().folder + "/Options.ini"));
    EXPECT_EQ(options.ReadString("Slideshow", "FontText"), "Arial");
    EXPECT_FALSE(w.ctx.modified);

    w.key(Qt::Key_F9);
    EXPECT_EQ(w.page(), 0);
    EXPECT_TRUE(w.dialogs.unexpected().isEmpty());
}

TEST(Lifecycle, CancelledMakeWizardReturnsToTheLastStep)
{
    Window w;
    w.newShow("Wizard");
    w.addPictures(1);
    int wizards = 0;
    // Returning false stands for a cancelled wizard.
    w.life().showMakeWizard = [&] { ++wizards; return false; };
    w.form->AdvGlowButton1->click();
    w.form->AdvGlowButton2->click();
    ASSERT_EQ(w.page(), 2);
    w.form->AdvGlowButton3->click();
    EXPECT_EQ(wizards, 1);
    EXPECT_EQ(w.page(), 2);
    // The page to return to is the one the user came from, not a fixed step: a cancel after
    // jumping from the first tab to the last ends on page 0, while the one above ended on page 2.
    w.form->SlideshowPageControl->setCurrentIndex(0);
    w.form->SlideshowPageControl->setCurrentIndex(3);
    EXPECT_EQ(wizards, 2);
    EXPECT_EQ(w.page(), 0);
}

// A step button that is refused still does what every page change does:
// balloons and audio preview stop, the pages take the program's colours
// again and music changed meanwhile is read back in.
TEST(Lifecycle, RefusedStepButtonStillRunsThePageChangeActions)
{
    Window w;
    TMainForm &f = *w.form;
    w.newShow("Abgelehnt");
    int audioStops = 0;
    w.life().stopAudioPreview = [&] { ++audioStops; };
    w.life().audioChanged = true;
    w.ctx.colors.startColor = 0x0000FF;   // red, in the program's colour numbers
    w.ctx.colors.endColor = 0x0000FF;
    // findChild looks only below the page, so a page that is itself the gradient panel needs the
    // cast that follows.
    auto *panel = f.SlideshowPageControl->widget(0)->findChild<GradientPanel *>();
    if (!panel)
        panel = qobject_cast<GradientPanel *>(f.SlideshowPageControl->widget(0));
    ASSERT_NE(panel, nullptr);

    w.dialogs.clear();
    f.AdvGlowButton1->click();
    EXPECT_EQ(w.page(), 0);
    EXPECT_EQ(w.dialogs.texts(), QStringList{w.ctx.Translate(10031)});
    // At least one stop is required, not exactly one, because stopping more than once does no harm
    // to what is tested.
    EXPECT_GE(audioStops, 1);
    EXPECT_FALSE(w.life().audioChanged);
    // Both ends of the gradient are red, so one pixel is enough to tell that the new colours were
    // applied.
    EXPECT_EQ(panel->grab().toImage().pixelColor(2, 2), QColor(Qt::red));
}

// New and deleting the open slideshow hide the step-1 picture preview; a
// click on step 4 brings the completion dialog back to the front.
TEST(Lifecycle, PicturePreviewHiddenAndCompletionDialogRaised)
{
    Window w;
    TMainForm &f = *w.form;
    w.newShow("Vorschau");
    auto *preview = new QLabel(f.SlideshowPageControl->widget(0));
    // The label is made by the test, so its object name is the only thing by which the window can
    // find it.
    preview->setObjectName("LEADImage2");
    preview->show();
    ASSERT_TRUE(preview->isVisible());
    w.newShow("Noch eine");
    EXPECT_FALSE(preview->isVisible());

    w.addPictures(1);
    w.life().showMakeWizard = [] { return true; };
    f.SlideshowPageControl->setCurrentIndex(3);
    ASSERT_EQ(w.page(), 3);
    AnweisungForm &done = f.makeWindows().completionDialog();
    done.show();
    f.activateWindow();
    // Lets pending window events through, so that the main window is in front before the click;
    // otherwise the dialog could still be active from its own show and the check would prove
    // nothing.
    QApplication::processEvents();
    QTest::mouseClick(f.SlideshowPageControl->widget(3), Qt::LeftButton, {}, QPoint(5, 5));
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &done);
    done.hide();

    preview->show();
    // The answer and the selection must both be in place before Delete, which shows the dialog and
    // asks its question within the one call.
    w.dialogs.answer(true);
    w.choose({QFileInfo(w.life().show().folder).fileName()});
    w.life().Delete();
    EXPECT_FALSE(w.life().isOpen());
    EXPECT_FALSE(preview->isVisible());
}

// The production window takes step 3's power choice each time it opens
// and sits over step 4.
TEST(Lifecycle, ProductionWindowTakesThePowerChoiceAndSitsOnStepFour)
{
    Window w;
    TMainForm &f = *w.form;
    w.newShow("Strom");
    DVDForm &production = f.makeWindows().productionWindow();
    f.ChkShutPC->setChecked(true);
    f.ShutdownGroupBox->button(2)->click();
    production.show();
    EXPECT_TRUE(production.ShutdownCheck->isChecked());
    const QWidget *page = f.SlideshowPageControl->widget(3);
    EXPECT_EQ(production.geometry(), QRect(page->mapToGlobal(QPoint(0, 0)), page->size()));
    production.hide();
    // Only the box is cleared while the chosen button stays as it is. The second show must follow
    // the box, which proves that the choice is read at each opening and not just at the first.
    f.ChkShutPC->setChecked(false);
    production.show();
    EXPECT_FALSE(production.ShutdownCheck->isChecked());
    production.hide();
}

// New, Open and Delete meet a running production: the user is asked once;
// No leaves the production running and the command undone, Yes stops the
// production and the command goes on.
TEST(Lifecycle, ARunningProductionIsAskedAboutOnce)
{
    Window w;
    TMainForm &f = *w.form;
    w.newShow("Lauf");
    w.addPictures(2);
    // Two pictures of 600 sec each make a production long enough to be still running after all
    // three refused commands.
    for (PictureEntry &p : w.life().show().pictures)
        p.GTime = "600 sec";
    ASSERT_TRUE(w.life().saveNow());
    DVDForm &production = f.makeWindows().productionWindow();
    VideoFormatChoice choice;
    choice.code = "DVD";
    ASSERT_TRUE(f.makeWindows().startProduction(choice, false));
    // The question comes up only while a production runs, so the rest of the test means nothing
    // without this.
    ASSERT_TRUE(w.ctx.productionRunning());
    const QString question = AppTexts::stopProductionQuestion("GERMAN", false);

    const std::pair<const char *, std::function<void()>> commands[] = {
        {"New", [&] { w.life().New(); }}, {"Open", [&] { w.life().Open(); }}, {"Delete", [&] { w.life().Delete(); }}};
    for (const auto &[name, command] : commands) {
        SCOPED_TRACE(name);
        w.dialogs.clear();
        w.dialogs.answer(false);
        bool dialogShown = false;
        w.user = [&](QDialog &) { dialogShown = true; };
        command();
        // The handler refers to dialogShown, which ends with this round of the loop, so it must be
        // removed before then.
        w.user = nullptr;
        EXPECT_EQ(w.dialogs.texts(), QStringList{question});
        EXPECT_FALSE(dialogShown);
        EXPECT_TRUE(production.isRunning());
        EXPECT_TRUE(production.isVisible());
        EXPECT_EQ(w.life().show().title, "Lauf");
    }

    w.dialogs.clear();
    w.dialogs.answer(true);
    // The same question is asked once more, and this time the command goes through: the production
    // ends as aborted, its window closes and no completion dialog follows.
    w.newShow("Danach");
    EXPECT_EQ(w.dialogs.texts(), QStringList{question});
    EXPECT_TRUE(w.dialogs.unexpected().isEmpty()) << w.dialogs.unexpected().join(" | ").toStdString();
    EXPECT_FALSE(production.isRunning());
    EXPECT_FALSE(production.isVisible());
    EXPECT_TRUE(production.result().aborted);
    EXPECT_EQ(w.life().show().title, "Danach");
    EXPECT_FALSE(f.makeWindows().completionDialog().isVisible());
}

// Step 4's "Assistent starten" brings the make wizard back, for instance
// after the completion dialog was closed with Esc.
TEST(Lifecycle, StepFourStartsTheWizardAgain)
{
    Window w;
    TMainForm &f = *w.form;
    w.newShow("Nochmal");
    w.addPictures(1);
    int wizards = 0;
    // True means the wizard was completed, so step 4 stays open.
    w.life().showMakeWizard = [&] {
        ++wizards;
        return true;
    };
    f.SlideshowPageControl->setCurrentIndex(3);
    ASSERT_EQ(w.page(), 3);
    EXPECT_EQ(wizards, 1);
    ASSERT_TRUE(f.WizardStartBtn->isEnabled());
    f.WizardStartBtn->click();
    EXPECT_EQ(wizards, 2);
    EXPECT_EQ(w.page(), 3);

    // Cancelled there, it leaves step 4 as cancelling it always does.
    w.life().showMakeWizard = [&] {
        ++wizards;
        return false;
    };
    f.WizardStartBtn->click();
    EXPECT_EQ(wizards, 3);
    // Compared with returnPage instead of a fixed number, because the target depends on the page
    // shown before step 4.
    EXPECT_EQ(w.page(), w.life().returnPage());
}

TEST(Lifecycle, OpenReplacesAndCancelledNewKeepsTheOpenSlideshow)
{
    Window w;
    w.newShow("Erste");
    w.addPictures(2);
    // Set before the step change, so that 22 is saved with the first slideshow and can be
    // recognised when it is opened again.
    w.form->FontSizeCombo->setCurrentText("22");
    w.form->AdvGlowButton1->click();
    const QString first = w.life().show().folder;

    w.newShow("Zweite");
    EXPECT_EQ(w.life().show().title, "Zweite");
    EXPECT_TRUE(w.life().show().pictures.empty());
    w.addPictures(1);
    EXPECT_EQ(w.form->FontSizeCombo->currentText(), "22");   // values shown are kept

    // Cancelling New changes nothing.
    w.user = [](QDialog &d) { static_cast<TNewForm &>(d).BitBtn2->click(); };
    w.life().New();
    EXPECT_EQ(w.life().show().title, "Zweite");
    EXPECT_EQ(w.life().show().pictures.size(), 1u);

    // Nothing chosen: the dialog says so and stays.
    w.user = [&](QDialog &d) {
        // Nothing is selected, so the button must show the message and leave the dialog
        // unaccepted.
        static_cast<TOpenForm &>(d).OpenBitBtn->click();
        EXPECT_EQ(d.result(), QDialog::Rejected);
    };
    w.dialogs.clear();
    w.life().Open();
    EXPECT_EQ(w.dialogs.texts(), QStringList{w.ctx.Translate(10026)});

    // Moves the box away from 22; without this the check after opening would pass even if the font
    // size were never loaded.
    w.form->FontSizeCombo->setCurrentText("8");
    w.choose({QFileInfo(first).fileName()}, true);
    w.life().Open();
    EXPECT_EQ(w.life().show().title, "Erste");
    EXPECT_EQ(w.life().show().pictures.size(), 2u);
    EXPECT_EQ(w.form->InputGrid->rowCount(), 2);
    EXPECT_EQ(w.form->TitleEdit->text(), "Erste");
    EXPECT_EQ(w.form->FontSizeCombo->currentText(), "22");
    EXPECT_EQ(w.form->windowTitle(), "Lumetra : Erste");
    EXPECT_EQ(w.page(), 0);
    // The second slideshow was saved on the way out.
    EXPECT_EQ(readBack(w.root() + "Diashow_0003").pictures.size(), 1u);
}

// Each slideshow keeps its own caption font: opening one after another
// shows the font it was saved with, and the next step change writes that
// font, not the one of the slideshow opened before.
TEST(Lifecycle, ReopenedSlideshowsKeepTheirOwnFont)
{
    Window w;
    TMainForm &f = *w.form;
    const QString fonts[] = {"DejaVu Sans", "Liberation Serif"};
    QStringList folders;
    for (const QString &font : fonts) {
        w.newShow(font);
        w.addPictures(1);
        const int index = f.NxFontComboBox1->findText(font);
        // Both fonts have to be installed where the test runs. Without this check an index of -1
        // would just clear the selection and the failure would show up much later.
        ASSERT_GE(index, 0) << font.toStdString();
        f.NxFontComboBox1->setCurrentIndex(index);
        f.AdvGlowButton1->click();   // a step change saves
        folders << w.life().show().folder;
        ASSERT_EQ(readBack(folders.last()).fontName, font);
    }
    // The two slideshows are opened in turn, so each follows the other. The second round starts
    // from files written again in the first, where a font carried over by a step change would
    // show.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(fonts[i].toStdString());
            w.choose({QFileInfo(folders[i]).fileName()}, true);
            w.life().Open();
            ASSERT_EQ(w.life().show().folder, folders[i]);
            EXPECT_EQ(f.NxFontComboBox1->currentText(), fonts[i]);
            f.AdvGlowButton1->click();
            EXPECT_EQ(readBack(folders[i]).fontName, fonts[i]);
        }
    }
}

TEST(Lifecycle, DeleteThreeIncludingTheOpenOne)
{
    Window w;
    QStringList folders;
    for (const char *title : {"Eins", "Zwei", "Drei"}) {
        w.newShow(title);
        w.addPictures(1);
        w.form->AdvGlowButton1->click();
        folders << QFileInfo(w.life().show().folder).fileName();
    }
    ASSERT_TRUE(QFileInfo(w.root() + folders.last()).isDir());

    // Refused question: nothing goes.
    w.choose(folders);
    // Nothing has been answered with Yes yet, so the question counts as refused and all three
    // folders must survive, the open one included.
    w.life().Delete();
    EXPECT_EQ(w.dialogs.lastText(), w.ctx.Translate(10008));
    for (const QString &folder : folders)
        EXPECT_TRUE(QFileInfo(w.root() + folder).isDir());

    w.dialogs.clear();
    w.dialogs.answer(true);
    w.choose(folders);
    w.life().Delete();
    EXPECT_EQ(w.dialogs.texts(), QStringList{w.ctx.Translate(10008)});
    for (const QString &folder : folders)
        EXPECT_FALSE(QFileInfo::exists(w.root() + folder)) << folder.toStdString();
    EXPECT_FALSE(w.form->stepPagesShown());
    EXPECT_TRUE(w.form->Diashow1->isEnabled());
    EXPECT_EQ(w.form->PicNrLabel->text(), "0");
    EXPECT_EQ(w.form->InputGrid->rowCount(), 0);
    EXPECT_EQ(w.form->windowTitle(), "Lumetra");
    // The open slideshow went with its folder, so nothing of it may be written back; discard
    // records that, and SaveAll below runs before the next slideshow is opened.
    EXPECT_TRUE(w.ctx.discard);
    EXPECT_FALSE(w.life().isOpen());
    // The example slideshow is still listed and opens like any other.
    EXPECT_EQ(w.life().store().ListProjects().size(), 1);
    w.ctx.SaveAll();
    w.choose({"Diashow_0001"});
    w.life().Open();
    EXPECT_TRUE(w.form->stepPagesShown());
    EXPECT_FALSE(w.life().show().pictures.empty());
}

// The three new slideshows take the folders 0002 to 0004 beside the example in 0001. One button
// switches between the two orders: the first click sorts by title, the next one by folder.
TEST(Lifecycle, SelectionDialogSortsByTitleThenByFolder)
{
    Window w("en_US");
    // Beside the example slideshow, Slideshow_0001 "Beispiel Diashow: ...".
    for (const char *title : {"Zeta", "Anton", "zeta"}) {
        w.newShow(title);
        w.addPictures(1);
        w.form->AdvGlowButton1->click();
    }
    TOpenForm &o = w.life().openForm();
    o.setMode(TOpenForm::Mode::Open);
    o.refill();
    o.AdvGlowButton1->click();
    const QStringList byTitle = o.listedEntries();
    ASSERT_EQ(byTitle.size(), 4);
    EXPECT_EQ(byTitle.at(0), "Slideshow_0003 Anton");
    EXPECT_EQ(byTitle.at(1).section(' ', 0, 0), "Slideshow_0001");
    // Zeta and zeta count as the same title, so they keep their folder order, 0002 before 0004.
    EXPECT_EQ(QStringList({byTitle.at(2), byTitle.at(3)}),
              QStringList({"Slideshow_0002 Zeta", "Slideshow_0004 zeta"}));
    o.AdvGlowButton1->click();
    EXPECT_EQ(o.listedEntries().first().section(' ', 0, 0), "Slideshow_0001");
    EXPECT_EQ(o.listedEntries().last(), "Slideshow_0004 zeta");
}

} // namespace
