/*
 * Keeps the one open slideshow, m_show, in step with the project folder, the main window's
 * controls and the four step pages. m_store loads and saves m_show; showToControls and
 * controlsToShow carry its settings to the widgets and back. New, Open and Delete save the old
 * slideshow before they replace or clear m_show, then emit slideshowReplaced. Page changes pass
 * mayLeavePage, unless already approved or no slideshow is open, and end in pageChangeActions,
 * which saves and, on step 4, runs the make wizard. Features such as grids, audio preview and
 * production window are optional callbacks, tested before each call.
 */
#include "SlideshowLifecycle.h"

#include "LifecycleRules.h"
#include "fMain.h"
#include "fNew.h"
#include "fOpen.h"
#include "app/AppContext.h"
#include "project/AppStoreContext.h"
#include "project/ProjectList.h"
#include "util/QVT_Files.h"
#include "util/UserDialogs.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>

#include <exception>

namespace {

// Brings two spellings of a folder to one form so they can be compared as text: "/s/x/../a/" and
// "/s/a" both give "/s/a". Symbolic links are not resolved.
QString cleanFolder(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Cells beyond the grid's last column are dropped. The grid owns the new items and deletes those
// they replace.
void setRow(QTableWidget *grid, int row, const QStringList &cells)
{
    for (int c = 0; c < cells.size() && c < grid->columnCount(); ++c)
        grid->setItem(row, c, new QTableWidgetItem(cells.at(c)));
}

} // namespace

SlideshowLifecycle::SlideshowLifecycle(TMainForm &form, AppContext &ctx)
    : QObject(&form), m_form(form), m_ctx(ctx)
{
    m_store = std::make_unique<ProjectStore>(m_show, MakeStoreContext(ctx));
    m_newForm = new TNewForm(ctx, &form);
    m_openForm = new TOpenForm(ctx, [this] { return m_store->ListProjects(); }, &form);
    // New, Open and Delete run their dialogs through this function, so replacing it replaces the
    // way all three are shown.
    execDialog = [](QDialog &d) { return d.exec(); };

    m_ctx.saveOpenSlideshow = [this] { return saveNow(); };
    m_form.canLeavePage = [this](int from, int to) {
        if (!mayLeavePage(from)) {
            // A refused step button or key still tidies up as a page change
            // does; step 4 has no step buttons and would only reopen the wizard.
            if (from != 3)
                pageChangeActions(from);
            return false;
        }
        // Remembers the approval so that the currentChanged signal that follows does not ask the
        // leaving rule a second time.
        m_approvedPage = to;
        return true;
    };
    m_page = m_form.SlideshowPageControl->currentIndex();
    connect(m_form.SlideshowPageControl, &QTabWidget::currentChanged, this, &SlideshowLifecycle::onPageChanged);
    // A click on step 4 brings a waiting completion dialog back to the front.
    m_form.SlideshowPageControl->widget(3)->installEventFilter(this);
    connectCommands();
    connectSettingsPage();
}

SlideshowLifecycle::~SlideshowLifecycle()
{
    // The callback holds this object, and the context can outlive it; left in place it would call
    // into a destroyed object.
    m_ctx.saveOpenSlideshow = nullptr;
}

void SlideshowLifecycle::connectCommands()
{
    for (QPushButton *b : {m_form.NewBitBtn, m_form.Open1BitBtn, m_form.Delete1BitBtn})
        b->setEnabled(true);
    for (QAction *a : {m_form.NewDiashow1, m_form.OpenDiashow1, m_form.DeleteDiashow1})
        a->setEnabled(true);
    connect(m_form.NewBitBtn, &QPushButton::clicked, this, &SlideshowLifecycle::New);
    connect(m_form.NewDiashow1, &QAction::triggered, this, &SlideshowLifecycle::New);
    connect(m_form.Open1BitBtn, &QPushButton::clicked, this, &SlideshowLifecycle::Open);
    connect(m_form.OpenDiashow1, &QAction::triggered, this, &SlideshowLifecycle::Open);
    connect(m_form.Delete1BitBtn, &QPushButton::clicked, this, &SlideshowLifecycle::Delete);
    connect(m_form.DeleteDiashow1, &QAction::triggered, this, &SlideshowLifecycle::Delete);
    // Step 4 runs the make wizard again, as if the page had just been chosen.
    connect(m_form.WizardStartBtn, &QPushButton::clicked, this, [this] {
        // pageChangeActions(3) may send the user back to another page, so it is run only when step
        // 4 is really showing.
        if (m_form.SlideshowPageControl->currentIndex() == 3)
            pageChangeActions(3);
    });
}

// ---- the step-3 page ---------------------------------------------------

void SlideshowLifecycle::connectSettingsPage()
{
    // textEdited and clicked fire for the user's actions only, so filling these two controls from
    // code does not come back here.
    connect(m_form.TitleEdit, &QLineEdit::textEdited, this, &SlideshowLifecycle::onTitleEdited);
    connect(m_form.BrandingChk, &QCheckBox::clicked, this, [this](bool on) {
        m_show.branding = on;
        m_ctx.settings.branding = on;
    });
    // Unlike those, valueChanged here and currentTextChanged below also fire when code sets the
    // value; showToControls has to block them while it loads.
    connect(m_form.SpinEdit2, &QSpinBox::valueChanged, this, [this](int value) {
        m_show.settings.textOffset = value;
        m_ctx.settings.textOffset = value;
    });
    connect(m_form.NxFontComboBox1, &QComboBox::activated, this, [this] { m_ctx.modified = true; });
    connect(m_form.FontSizeCombo, &QComboBox::currentTextChanged, this, [this] { m_ctx.modified = true; });
    // A click on a colour swatch acts as its button.
    m_form.TextColorPanel->installEventFilter(this);
    m_form.BKGColorPanel->installEventFilter(this);
    // The program's own settings start the controls; the font is picked by name.
    selectFont(QStringLiteral("Arial"));
}

bool SlideshowLifecycle::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && watched == m_form.SlideshowPageControl->widget(3)) {
        QWidget *completion = m_form.findChild<QWidget *>(QStringLiteral("AnweisungForm"));
        if (completion && completion->isVisible()) {
            completion->raise();
            completion->activateWindow();
        }
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == m_form.TextColorPanel)
            m_form.TextcolorButton->click();
        else if (watched == m_form.BKGColorPanel)
            m_form.BKGColorButton->click();
    }
    // The event is passed on in every case, so the watched widgets still react to the mouse as
    // usual.
    return QObject::eventFilter(watched, event);
}

// An emptied box never reaches m_show.title, because saveNow refuses a slideshow without a title.
// Deleting "Trip" letter by letter stores "Tri", "Tr" and "T"; the last step shows the message and
// leaves "T" in place.
void SlideshowLifecycle::onTitleEdited(const QString &text)
{
    // Before a slideshow exists the box is just a box.
    if (!m_open || m_show.title.isEmpty())
        return;
    if (text.isEmpty())
        m_ctx.dialogs->message(LifecycleRules::emptyTitleMessage(LifecycleRules::TitleMoment::TitleBox,
                                                                 m_ctx.languageWord, m_ctx.melvoraEdition));
    else {
        m_show.title = text;
        setCaption();   // the caption names the slideshow as it is now called
    }
    m_ctx.modified = true;
}

void SlideshowLifecycle::selectFont(const QString &name)
{
    QFontComboBox *list = m_form.NxFontComboBox1;
    // MatchFixedString ignores case, so "arial" finds "Arial".
    int index = list->findText(name, Qt::MatchFixedString);
    if (index < 0 && !name.isEmpty()) {
        // Fonts are often installed under another family name that the
        // font configuration maps this name to; the name itself is kept,
        // since the player and the video look the font up by it.
        index = 0;
        // Finds the alphabetical place for the missing name: with Arial, Courier and Verdana in
        // the list, "Georgia" stops at index 2 and goes in before Verdana.
        while (index < list->count() && QString::compare(list->itemText(index), name, Qt::CaseInsensitive) < 0)
            ++index;
        list->insertItem(index, name);
    }
    if (index >= 0)
        list->setCurrentIndex(index);
}

void SlideshowLifecycle::showToControls()
{
    const ShowSettings &s = m_show.settings;
    // Without the two blockers, loading a slideshow would overwrite the program's own text offset
    // and mark the slideshow as modified. They hold until the function returns.
    const QSignalBlocker offset(m_form.SpinEdit2);
    const QSignalBlocker size(m_form.FontSizeCombo);
    m_form.TitleEdit->setText(m_show.title);
    m_form.EndlessPlayCheckBox->setChecked(s.endlessPlay);
    m_form.FullscreenCheckBox->setChecked(s.fullscreen);
    m_form.ManuellCheckBox->setChecked(s.manual);
    m_form.ManuellCheckBox->setEnabled(s.fullscreen);
    m_form.TextCheckBox->setChecked(s.pictureTextVisible);
    m_form.PictureNameCheckBox->setChecked(s.fileNameVisible);
    m_form.setShowColours(s.textColor, s.bkgColor);
    // The name wins over the index, since an index means something else once the list of fonts
    // differs. An index outside the list falls back to Arial.
    if (!m_show.fontName.isEmpty())
        selectFont(m_show.fontName);
    else if (m_show.fontIndex >= 0 && m_show.fontIndex < m_form.NxFontComboBox1->count())
        m_form.NxFontComboBox1->setCurrentIndex(m_show.fontIndex);
    else
        selectFont(QStringLiteral("Arial"));
    m_form.FontSizeCombo->setCurrentText(m_show.fontSize);
    m_form.ChkFontBold->setChecked(m_show.bold);
    m_form.BrandingChk->setChecked(m_show.branding);
    m_form.SpinEdit2->setValue(s.textOffset);
}

// The reverse of showToControls, except for the title: that enters m_show through onTitleEdited
// and mayLeavePage. Everything here is overwritten from the widgets, so they must already show the
// slideshow that is to be saved.
void SlideshowLifecycle::controlsToShow()
{
    ShowSettings &s = m_show.settings;
    s.endlessPlay = m_form.EndlessPlayCheckBox->isChecked();
    s.fullscreen = m_form.FullscreenCheckBox->isChecked();
    // Arrow keys only advance a full-screen show.
    s.manual = s.fullscreen && m_form.ManuellCheckBox->isChecked();
    s.pictureTextVisible = m_form.TextCheckBox->isChecked();
    s.fileNameVisible = m_form.PictureNameCheckBox->isChecked();
    s.textColor = m_form.textColor();
    s.bkgColor = m_form.bkgColor();
    s.textOffset = m_form.SpinEdit2->value();
    m_show.fontIndex = m_form.NxFontComboBox1->currentIndex();
    m_show.fontName = m_form.NxFontComboBox1->currentText();
    m_show.fontSize = m_form.FontSizeCombo->currentText();
    m_show.bold = m_form.ChkFontBold->isChecked();
    m_show.branding = m_form.BrandingChk->isChecked();
}

// ---- saving and showing ------------------------------------------------

bool SlideshowLifecycle::saveNow()
{
    // After resetOpenSlideshow any of these tests can stop a save: the slideshow is closed, its
    // title is empty, and the discard flag is set if its folder is being deleted.
    if (!m_open || m_ctx.discard || m_show.title.isEmpty())
        return false;
    controlsToShow();
    const ProjectStore::SaveResult r = m_store->SaveSlideshow(false);
    // On failure m_ctx.modified stays as it was, so the changes still count as unsaved.
    if (r != ProjectStore::SaveResult::Saved)
        return false;
    m_ctx.projectFolder = m_show.folder;
    m_ctx.modified = false;
    return true;
}

void SlideshowLifecycle::setCaption()
{
    m_form.setWindowTitle(m_show.title.isEmpty() ? m_ctx.branding.productName
                                                 : m_ctx.branding.productName + QStringLiteral(" : ") + m_show.title);
}

void SlideshowLifecycle::zeroCounters()
{
    m_form.PicNrLabel->setText(QStringLiteral("0"));
    m_form.ShowTimeLabel->setText(QStringLiteral("0 sec"));
    m_form.ZielfensterLabel->setText(m_ctx.Translate(594) + QStringLiteral(" 0 ") + m_ctx.Translate(595));
    m_form.ShowCDSizeLabel->setText(QStringLiteral("0 Mb"));
    m_form.AudioTimeLabel->setText(QStringLiteral("0 min"));
}

// Stands in when no fillGrids callback is set. Row r shows picture r, and the order of the cells
// below is the order of the grid's columns.
void SlideshowLifecycle::fillPictureGridPlain()
{
    QTableWidget *in = m_form.InputGrid;
    in->setRowCount(int(m_show.pictures.size()));
    for (int r = 0; r < in->rowCount(); ++r) {
        const PictureEntry &p = m_show.pictures[size_t(r)];
        setRow(in, r, {p.GFilename, p.GEffect, p.GTime, p.GText, p.GDate, p.GFileDate, QString::number(p.GQuality)});
    }
}

void SlideshowLifecycle::showInGrids()
{
    if (fillGrids)
        fillGrids();
    else
        fillPictureGridPlain();
    // The hint appears once per slideshow, when its first pictures arrive. New clears firstRows;
    // openFolder sets it beforehand for a slideshow that already has pictures.
    if (!m_show.pictures.empty() && !firstRows) {
        firstRows = true;
        m_form.showBalloon(2);
    }
}

// The program's argument counts only if it names an existing folder; for anything else the result
// is empty and callers leave the source grid alone.
QString SlideshowLifecycle::pictureFolderArgument() const
{
    return !m_ctx.argument.isEmpty() && QFileInfo(m_ctx.argument).isDir() ? m_ctx.argument : QString();
}

// The New and Open dialogs are children of the main form, so findChildren looks inside them as
// well; comparing window() leaves their widgets out.
void SlideshowLifecycle::hidePicturePreview()
{
    // The step-1 preview of the current picture, whichever of its two
    // forms the page shows; dialogs have previews of their own.
    for (const char *name : {"LEADImage2", "PicShow1X"})
        for (QWidget *w : m_form.findChildren<QWidget *>(QLatin1String(name)))
            if (w->window() == &m_form)
                w->hide();
}

// False means one thing only: the window is visible and a production is running. A hidden window
// or an unset visibility callback counts as nothing to close and gives true.
bool SlideshowLifecycle::closeProductionWindowIfIdle()
{
    if (!productionWindowVisible || !productionWindowVisible())
        return true;
    if (m_ctx.productionRunning && m_ctx.productionRunning())
        return false;
    if (closeProductionWindow)
        closeProductionWindow();
    return true;
}

// ---- New, Open, Delete -------------------------------------------------

void SlideshowLifecycle::New()
{
    if (!m_ctx.mayDisturbProduction())
        return;
    closeProductionWindowIfIdle();

    if (execDialog(*m_newForm) == QDialog::Accepted) {
        // Must come before m_show is touched, as it still holds the previous slideshow here.
        m_ctx.SaveAll();
        m_form.showStepPages();
        m_ctx.modified = false;
        // Delete can leave this flag set, and saveNow refuses to write while it is.
        m_ctx.discard = false;
        m_form.AudioTimeLabel->setText(QStringLiteral("0 min"));
        selectFont(QStringLiteral("Arial"));
        m_store->PurgeThumbnails();

        m_show.title = m_newForm->title();
        m_show.pictures.clear();
        m_show.audio.clear();
        m_show.modified = false;
        m_show.discard = false;
        m_form.TitleEdit->setText(m_show.title);
        m_show.folder = m_store->NewProjectFolder();
        m_ctx.projectFolder = m_show.folder;
        m_open = true;

        hidePicturePreview();
        DeleteRotationUndoPictures(m_ctx);
        m_form.controlsToSettings();
        m_ctx.SaveProgramSettings();

        m_form.InputGrid->setRowCount(0);
        m_form.AudioGrid->setRowCount(0);
        m_form.AudioTrackLBL->setText(QStringLiteral("0"));
        setCaption();
        // The page actions run with m_open already true, but saveNow is skipped there because the
        // picture list is still empty.
        selectPage(0);
        zeroCounters();
        firstRows = false;
        emit slideshowReplaced();
    }

    // Reached after a cancelled dialog too, so the hints below do not depend on a new slideshow
    // having been made.
    m_form.enablePrintStudio(true);
    const QString pictures = pictureFolderArgument();
    if (!pictures.isEmpty() && fillSourceGrid) {
        fillSourceGrid(pictures);
        m_form.showBalloon(1);
    } else {
        m_form.showBalloon(3);
    }
}

void SlideshowLifecycle::Open()
{
    if (!m_ctx.mayDisturbProduction())
        return;
    closeProductionWindowIfIdle();

    m_openForm->setMode(TOpenForm::Mode::Open);
    if (execDialog(*m_openForm) != QDialog::Accepted)
        return;
    // A folder name relative to the slideshow root; openFolder puts the root in front.
    const QString chosen = m_openForm->chosenFolder();
    if (chosen.isEmpty())
        return;
    openFolder(chosen);
    // Without a double click the user stays on the current page.
    if (m_openForm->closedByDoubleClick())
        selectPage(0);
}

void SlideshowLifecycle::openFolder(const QString &chosen)
{
    // Saves the previous slideshow while m_show and the widgets still belong to it.
    m_ctx.SaveAll();
    m_form.showStepPages();
    m_ctx.modified = false;
    m_ctx.discard = false;
    const QString pictures = pictureFolderArgument();
    if (!pictures.isEmpty() && fillSourceGrid) {
        fillSourceGrid(pictures);
        m_form.showBalloon(1);
    }

    m_store->LoadSlideshow(m_ctx.folders.slideshowRoot + chosen);
    m_ctx.projectFolder = m_show.folder;
    m_open = true;
    // Has to follow the load before anything saves: saveNow reads the widgets back and would
    // otherwise write the previous slideshow's settings into this one.
    showToControls();
    setCaption();
    // Set before showInGrids so that pictures loaded from disk do not count as the first ones
    // added.
    firstRows = !m_show.pictures.empty();
    showInGrids();
    emit slideshowReplaced();

    m_form.enablePrintStudio(true);
    if (m_form.EffectsPanel->isVisible())
        m_form.showBalloon(2);
}

// Lets go of the slideshow without marking its folder for discarding. The preview stops first,
// before the audio list it may be playing from is cleared.
void SlideshowLifecycle::letGoOfSlideshow()
{
    if (stopAudioPreview)
        stopAudioPreview();
    resetOpenSlideshow(false);
}

// With discardFolder true the folder is about to be deleted: m_ctx.discard blocks later saves,
// while the folder paths and the audio grid stay as they are. With false the paths are cleared as
// well.
void SlideshowLifecycle::resetOpenSlideshow(bool discardFolder)
{
    m_show.title.clear();
    m_show.time = QStringLiteral("4");
    m_show.pictures.clear();
    m_show.audio.clear();
    m_form.TitleEdit->clear();
    setCaption();
    m_form.ContentStack->setCurrentWidget(m_form.WelcomePanel);
    hidePicturePreview();
    DeleteRotationUndoPictures(m_ctx);
    m_form.InputGrid->setRowCount(0);
    zeroCounters();
    m_open = false;
    m_ctx.modified = false;
    // Stays set until New or openFolder clears it.
    m_ctx.discard = discardFolder;
    if (!discardFolder) {
        // The folder is replaced under the program, not deleted: nothing of
        // the slideshow is saved or discarded later.
        m_show.folder.clear();
        m_ctx.projectFolder.clear();
        m_form.AudioGrid->setRowCount(0);
        m_form.AudioTrackLBL->setText(QStringLiteral("0"));
    }
    emit slideshowReplaced();
}

void SlideshowLifecycle::Delete()
{
    if (!m_ctx.mayDisturbProduction())
        return;
    closeProductionWindowIfIdle();
    // Runs before the dialog, so the open slideshow is written even if the user then cancels.
    m_ctx.SaveAll();

    m_openForm->setMode(TOpenForm::Mode::Delete);
    if (execDialog(*m_openForm) == QDialog::Accepted
        && m_ctx.dialogs->askYesNo(m_ctx.Translate(10008), QString(), UserDialogs::Icon::Question)) {
        const QStringList entries = m_openForm->selectedEntries();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            for (qsizetype i = entries.size() - 1; i >= 0; --i) {
                const QString folder = ProjectList::folderOfEntry(entries.at(i));
                // With an empty name the path below would be the slideshow root itself, and every
                // slideshow would go with it.
                if (folder.isEmpty())
                    continue;
                const QString path = m_ctx.folders.slideshowRoot + folder;
                // The open slideshow is closed before its folder goes, so that no later save
                // writes into it again.
                if (m_open && cleanFolder(path) == cleanFolder(m_show.folder))
                    resetOpenSlideshow(true);
                // Success needs both the call's result and the folder really being gone. After a
                // failure the loop goes on with the next entry, whereas an exception ends it.
                if (!RecycleFolder(path, true) || QFileInfo::exists(path)) {
                    // Override cursors stack, so each restore around a message is matched by a new
                    // set; the restore after the loop then removes exactly one.
                    QApplication::restoreOverrideCursor();
                    m_ctx.dialogs->message(m_ctx.Translate(10009));
                    QApplication::setOverrideCursor(Qt::WaitCursor);
                }
            }
        } catch (const std::exception &) {
            QApplication::restoreOverrideCursor();
            m_ctx.dialogs->message(QStringLiteral("Error - Can not Delete Slideshow!"));
            QApplication::setOverrideCursor(Qt::WaitCursor);
        }
        QApplication::restoreOverrideCursor();
    }
    // The dialog is shared with Open, so its mode is put back even after a cancel.
    m_openForm->setMode(TOpenForm::Mode::Open);
    selectPage(0);
}

// ---- moving between the step pages -------------------------------------

bool SlideshowLifecycle::mayLeavePage(int from)
{
    // Pages count from 0, so 0 is step 1 and 2 is step 3. An idle production window is closed even
    // if a rule further down then refuses.
    if (!closeProductionWindowIfIdle())
        return false;
    if (from == 0) {
        m_form.statusBar()->clearMessage();
        // Holds the number of a message when the step may not be left, and is empty otherwise.
        if (const auto refusal = LifecycleRules::leaveStep1Refusal(int(m_show.pictures.size()),
                                                                   m_form.OpenGrid->rowCount())) {
            m_ctx.dialogs->message(m_ctx.Translate(*refusal));
            return false;
        }
    }
    if (from == 2) {
        const QString title = m_form.TitleEdit->text();
        if (title.isEmpty()) {
            m_ctx.dialogs->message(LifecycleRules::emptyTitleMessage(LifecycleRules::TitleMoment::LeavingStep3,
                                                                     m_ctx.languageWord, m_ctx.melvoraEdition));
            return false;
        }
        // Takes the title over now, so that the save during the page change already uses it.
        m_show.title = title;
    }
    return true;
}

// Goes to a page without asking the leaving rule. The tab widget signals only real changes, so
// when the page is already showing, for instance New on step 1, the handler is called directly to
// run the page actions anyway.
void SlideshowLifecycle::selectPage(int index)
{
    m_approvedPage = index;
    if (m_form.SlideshowPageControl->currentIndex() == index)
        onPageChanged(index);
    else
        m_form.SlideshowPageControl->setCurrentIndex(index);
}

void SlideshowLifecycle::onPageChanged(int index)
{
    if (m_reverting)
        return;
    // A click on a tab has not asked the leaving rule yet.
    if (index != m_approvedPage && m_open && !mayLeavePage(m_page)) {
        // The tab has already switched when the signal arrives, so a refusal must switch it back.
        // That sends the signal again, and m_reverting makes the nested call return at once.
        m_reverting = true;
        m_form.SlideshowPageControl->setCurrentIndex(m_page);
        m_reverting = false;
        return;
    }
    // An approval is good for one change; -1 matches no page, so the next tab click is checked.
    m_approvedPage = -1;
    m_page = index;

    // Step 4 is never recorded here, so a wizard that is turned down leads back to the last of
    // steps 1 to 3.
    if (index <= 2)
        m_returnPage = index;
    if (index == 2)
        m_form.BrandingChk->show();
    pageChangeActions(index);
}

void SlideshowLifecycle::pageChangeActions(int index)
{
    if (productionWindowVisible && productionWindowVisible() && closeProductionWindow)
        closeProductionWindow();
    m_form.closeBalloon();
    m_form.colourGradients();
    if (stopAudioPreview)
        stopAudioPreview();
    // Every step change leaves the project folder written.
    if (m_open && !m_show.pictures.empty())
        saveNow();

    if (index == 3) {
        // Reloaded ahead of the wizard so that it works with the current audio list.
        if (audioChanged) {
            m_store->LoadAudioList();
            showInGrids();
            audioChanged = false;
        }
        m_store->PurgeThumbnails();
        if (showMakeWizard && !showMakeWizard()) {
            if (productionWindowVisible && productionWindowVisible() && closeProductionWindow)
                closeProductionWindow();
            // Calls onPageChanged again, so the page actions for the earlier step run nested
            // inside this call; nothing may follow but the return.
            selectPage(m_returnPage);
        }
        return;
    }
    if (audioChanged) {
        if (stopAudioPreview)
            stopAudioPreview();
        m_store->LoadAudioList();
        showInGrids();
        m_form.AudioTrackLBL->setText(QString::number(m_show.audio.size()));
        // On the audio page itself the flag stays set, so the list is read once more when the user
        // moves on: entering page 1 reloads, going to page 2 reloads again and clears it.
        if (index != 1)
            audioChanged = false;
    }
}
