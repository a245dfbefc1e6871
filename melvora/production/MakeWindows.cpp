/*
 * Connects the windows of the make step and carries out the target the user picks. The constructor
 * creates the windows once and links them through callbacks; showMakeWizard() then runs the wizard
 * modally and reads its radio buttons to choose the gallery, PC slideshow, CD-ROM or screensaver
 * path. Videos take another way: the wizard opens the selection window, and the format window's
 * callback reaches startProduction(). The targets share one completion dialog, so each path sets
 * the texts and buttons it depends on before showing it.
 */
#include "MakeWindows.h"

#include "AnweisungForm.h"
#include "BurnWizard.h"
#include "CdRomPackage.h"
#include "DVDForm.h"
#include "DVDWizardForm.h"
#include "FVideoPreview.h"
#include "MakeWizzard.h"
#include "PcSlideshow.h"
#include "ScreensaverExportJob.h"
#include "UVideoSelect.h"
#include "app/AppContext.h"
#include "gallery/GallerySettings.h"
#include "gallery/fHTML.h"
#include "util/UserDialogs.h"
#include "project/Slideshow.h"
#include "project/fExport.h"
#include "util/QVT_Programs.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>

// m_format must exist before m_select, which takes it by reference. The callbacks are set after
// the last window has been made, so they may use any of them.
MakeWindows::MakeWindows(AppContext &ctx, QWidget *mainWindow)
    : QObject(mainWindow), m_ctx(ctx), m_main(mainWindow)
{
    m_wizard = new MakeWizzard(ctx, mainWindow);
    m_format = new DVDWizardForm(ctx, mainWindow);
    m_select = new UVideoSelect(ctx, *m_format, mainWindow);
    m_production = new DVDForm(ctx, mainWindow);
    m_preview = new FVideoPreview(mainWindow);
    m_completion = new AnweisungForm(ctx, mainWindow);
    m_burnWizard = new BurnWizard(ctx, mainWindow);
    burnerProgram = BurnerProgram();
    m_gallery = new THTMLForm(ctx, mainWindow);

    // Reads projectFolder at each call, so the default follows a change of the open slideshow.
    slideshowFolder = [this] { return m_ctx.projectFolder; };
    m_format->pictureSeconds = [this] { return pictureSeconds(); };
    m_format->audioKbit = [this] { return m_select->audioKbit(); };
    m_format->startProduction = [this](const VideoFormatChoice &c, bool burn) { return startProduction(c, burn); };
    m_select->hideWizard = [this] { m_wizard->hide(); };
    m_wizard->showVideoSelect = [this] {
        using VideoSelection::Page;
        // Whatever is neither portable nor web opens the CD page, which covers the wizard's DVD
        // option.
        m_select->preselect(m_wizard->RbPortable->isChecked() ? Page::Portable
                            : m_wizard->rbUTube->isChecked()  ? Page::Web
                                                              : Page::Cd);
        // An accepted selection is not enough: the production window must be showing too.
        // MakeWizzard::next() closes the wizard only on true, so otherwise the user is back at the
        // options.
        return m_select->exec() == QDialog::Accepted && m_production->isVisible();
    };
    m_production->showPreview = [this](const QString &file) { m_preview->play(file); };
    m_production->showCompletion = [this] { showCompletion(); };
    // The member is looked up when the production asks, not now, so the main window may set
    // powerAction after construction; until then the answer is -1. placeOver and the burn mode
    // below work the same way.
    m_production->powerAction = [this] { return powerAction ? powerAction() : -1; };
    m_production->placeOver = [this] { return productionArea ? productionArea() : QRect(); };
    m_production->startBurner = [this](const QString &file) {
        // The same one parameter text as for a CD-ROM package; the burner
        // writes its work files next to the video.
        const int mode = burnMode ? burnMode() : m_ctx.settings.burnMode;
        return RunAndWait(m_ctx.folders.programFolder, burnerProgram,
                          BurnerParameterText(file, m_ctx.languageWord, mode), *m_ctx.dialogs);
    };
    m_preview->closeProduction = [this] { m_production->closeProduction(); };
    m_completion->onOk = [this] {
        m_production->hide();
        if (goToPage)
            goToPage(0);
    };
    showScreensaverSettings = [] {
        if (const QString program = ScreensaverExportJob::SettingsProgram(); !program.isEmpty())
            QProcess::startDetached(program, {});
    };
    // A run counts only while its window is visible.
    m_ctx.productionRunning = [this] { return m_production->isVisible() && m_production->isRunning(); };
    // The main window has asked its own stop question already.
    m_ctx.stopProduction = [this] { m_production->stopProduction(); };
}

MakeWindows::~MakeWindows() = default;

// Loads the slideshow from its folder again at each call. The list is empty when there is no
// folder or loading fails.
QList<int> MakeWindows::pictureSeconds()
{
    const QString folder = slideshowFolder ? slideshowFolder() : QString();
    Slideshow show;
    if (folder.isEmpty() || !loadSlideshowForVideo(folder, m_ctx, *m_ctx.dialogs, show))
        return {};
    return pictureSecondsOf(show);
}

// A cancelled slideshow chooser in makeCdRom() or ScreensaverExport() calls this again from
// inside, so the answer is then that of the latest round. The radio buttons keep their state after
// exec() returns, which is what the branches below rely on; prepare() clears them at the start of
// the next round.
bool MakeWindows::showMakeWizard()
{
    if (m_production->isVisible())
        m_production->closeProduction();
    m_wizard->prepare();
    const bool ok = m_wizard->exec() == QDialog::Accepted;
    if (ok && m_wizard->rbOpenFolder->isChecked() && goToPage)
        goToPage(0);
    if (ok && m_wizard->HTMLRadioButton->isChecked())
        makeWebGallery();
    // The visibility test here and below keeps a target from starting while a production window is
    // open.
    if (ok && m_wizard->PCRadioButton->isChecked() && !m_production->isVisible()) {
        const PcSlideshowResult pc = MakePcSlideshow(m_ctx, powerAction ? powerAction() : -1);
        if (pc.showCompletion) {
            AnweisungForm &d = *m_completion;
            // The previous target may have left the shared dialog in another mode, so the flag is
            // reset here and not assumed to be false.
            d.cdRomFolderMode = false;
            d.setTexts(pc.mainText, pc.subText);
            d.IconImage->setVisible(pc.showPlayerIcon);
            d.IconLabel->setVisible(pc.showPlayerIcon);
            d.setUploadButtonsVisible(false);
            d.NeroBitBtn->hide();   // nothing to burn for a slideshow played on this PC
            d.exec();
        }
    }
    if (ok && m_wizard->CDROMRadioButton->isChecked() && !m_production->isVisible())
        return makeCdRom();
    if (ok && m_wizard->ScreenSaverRadioButton->isChecked() && !m_production->isVisible())
        return ScreensaverExport();
    return ok;
}

// An empty choice means cancelled, and a missing exportForm is treated the same way. In both cases
// built stays false and neither the package folder nor the burner is touched.
MakeWindows::CdRomOutcome MakeWindows::BuildCdRomPackage(bool burn)
{
    CdRomOutcome r;
    const QStringList chosen = exportForm ? exportForm->chooseSlideshows(TExportForm::kCdRomInstruction) : QStringList();
    if (chosen.isEmpty())
        return r;
    r.built = true;
    // Override cursors are stacked, so this call needs exactly one restore; it comes before the
    // burner starts, as RunAndWait() may take long.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    AssembleCdRomPackage(m_ctx.folders, m_ctx.languageWord, m_ctx.melvoraEdition, chosen);
    QApplication::restoreOverrideCursor();
    if (burn) {
        const int mode = burnMode ? burnMode() : m_ctx.settings.burnMode;
        r.burnerStarted = RunAndWait(m_ctx.folders.programFolder, burnerProgram,
                                     BurnerParameterText(m_ctx.folders.cdromFolder, m_ctx.languageWord, mode),
                                     *m_ctx.dialogs);
    }
    return r;
}

// What every packaging target does first: the completion dialog without
// the upload buttons and the player icon, the settings and the open
// slideshow saved.
void MakeWindows::beginTarget()
{
    m_completion->setUploadButtonsVisible(false);
    m_completion->IconImage->hide();
    m_completion->IconLabel->hide();
    m_ctx.SaveProgramSettings();
    if (m_ctx.saveOpenSlideshow)
        m_ctx.saveOpenSlideshow();
}

// The make wizard's CD-ROM target: the burn question, the package, the
// power action, then the completion dialog on the package folder, unless
// the package went to the burner.
bool MakeWindows::makeCdRom()
{
    AnweisungForm &d = *m_completion;
    beginTarget();
    // Leaving the burn question without OK drops the CD-ROM target but still answers true, because
    // the make wizard itself was left with OK.
    if (m_burnWizard->exec() != QDialog::Accepted) {
        if (goToPage)
            goToPage(0);
        return true;
    }
    const bool burn = m_burnWizard->ChkBurn->isChecked();
    d.setTexts(m_ctx.Translate(4603),
               m_ctx.Translate(4620) + u' ' + m_ctx.folders.cdromFolder + u' ' + m_ctx.Translate(4621));
    const CdRomOutcome r = BuildCdRomPackage(burn);
    // A cancelled chooser leads back to the choice of what to make.
    if (!r.built)
        return showMakeWizard();
    const int action = powerAction ? powerAction() : -1;
    // The range test leaves out -1, meaning no action. After 0, switch off, no further dialog is
    // opened; after 1 or 2 the user returns to the machine, so the steps below still run.
    if (action >= 0 && action <= 2 && m_ctx.power) {
        ShutdownAfterProduction(action, *m_ctx.power);
        if (action == 0)
            return true;
    }
    // The burner had the package; a burner that never started leaves the
    // user with the package and this dialog.
    if (burn && r.burnerStarted) {
        if (goToPage)
            goToPage(0);
        return true;
    }
    // Set only around exec() and cleared afterwards, so the next user of the shared dialog does
    // not inherit the folder mode.
    d.cdRomFolderMode = true;
    d.NeroBitBtn->hide();
    d.btncopyLink->hide();
    d.Edit1->hide();
    d.BtnShowFolder->show();
    d.exec();
    d.cdRomFolderMode = false;
    return true;
}

bool MakeWindows::ScreensaverExport()
{
    // The windows stay usable while the password prompt waits; step 4 chosen
    // again meanwhile must not start a second export over the first.
    if (m_screensaverRunning)
        return true;
    AnweisungForm &d = *m_completion;
    beginTarget();
    if (!exportForm)
        return true;
    // Only one entry can be highlighted; ticks stay free.
    exportForm->setMultiSelect(false);
    // Multi-selection is switched back on before the result is tested, so the cancelled path also
    // returns the chooser in the mode the CD-ROM package expects.
    const QStringList chosen = exportForm->chooseSlideshows(TExportForm::kScreensaverInstruction);
    exportForm->setMultiSelect(true);
    // Cancelled: back to step 4, which asks again what to make.
    if (chosen.isEmpty())
        return showMakeWizard();

    // The flag and the wait cursor are both undone after job.run(). A return added in between
    // would block every later export and leave the wait cursor on.
    m_screensaverRunning = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ScreensaverExportJob job(m_ctx);
    if (prepareScreensaverJob)
        prepareScreensaverJob(job);
    const ScreensaverExportJob::Result r = job.run(chosen);
    // The dialog below waits for the user; it gets the normal cursor.
    QApplication::restoreOverrideCursor();
    m_screensaverRunning = false;

    // The dialog comes after the flag is cleared, and the screensaver settings open only once the
    // user has closed it.
    d.cdRomFolderMode = false;
    d.setTexts(r.mainText, r.subText);
    d.NeroBitBtn->hide();
    d.BtnShowFolder->hide();
    d.btncopyLink->hide();
    d.Edit1->hide();
    d.exec();
    if (showScreensaverSettings)
        showScreensaverSettings();
    return true;
}

// Reached from the format window's callback. The job is built from the slideshow as stored in its
// folder, not from the grid. Without a loadable slideshow the user gets a message and false comes
// back; otherwise the answer is that of DVDForm::Start().
bool MakeWindows::startProduction(const VideoFormatChoice &choice, bool burn)
{
    const QString folder = slideshowFolder ? slideshowFolder() : QString();
    Slideshow show;
    if (folder.isEmpty() || !loadSlideshowForVideo(folder, m_ctx, *m_ctx.dialogs, show)) {
        m_ctx.dialogs->message(m_ctx.Translate(10026));
        return false;
    }
    return m_production->Start(videoJobFromSlideshow(show, m_ctx, choice), burn);
}

void MakeWindows::makeWebGallery()
{
    const QString folder = slideshowFolder ? slideshowFolder() : QString();
    // The picture list is written once more, so the gallery sees what the grid shows.
    if (m_ctx.saveOpenSlideshow)
        m_ctx.saveOpenSlideshow();
    Slideshow show;
    if (folder.isEmpty() || !loadSlideshowFolder(folder, m_ctx, *m_ctx.dialogs, show)) {
        m_ctx.dialogs->message(m_ctx.Translate(10026));
        return;
    }
    THTMLForm::Input input;
    input.programFolder = m_ctx.folders.programFolder;
    input.title = show.title;
    input.gradientLook = true;
    // Each entry is one string of path and text, for example "C:/show/1.jpg | Beach". A picture
    // without text still gets the separator.
    for (const PictureEntry &p : show.pictures)
        input.entries << p.GPath + QStringLiteral(" | ") + p.GText;
    input.programName = m_ctx.branding.productName;
    input.sidePicture = m_ctx.branding.programPicturePath();
    input.settingsFile = GallerySettingsFile(m_ctx.folders.settingsFolder, folder);
    // Leaving the gallery window without OK skips the completion dialog, but both ways end on page
    // 0.
    if (m_gallery->open(input) == QDialog::Accepted) {
        AnweisungForm &d = *m_completion;
        d.cdRomFolderMode = false;
        d.setTexts(m_ctx.Translate(4604), m_ctx.Translate(4613));
        d.IconImage->hide();
        d.IconLabel->hide();
        d.NeroBitBtn->hide();
        d.setUploadButtonsVisible(false);
        d.exec();
    }
    m_gallery->hide();
    if (goToPage)
        goToPage(0);
}

// Runs when the production asks for it, long after the wizard has closed. Whether the video was
// meant for the web is read from the wizard's radio button, which still holds the choice because
// prepare() runs only after showMakeWizard() has closed a visible production.
void MakeWindows::showCompletion()
{
    const VideoSelection::Completion c = m_production->completion(m_wizard->rbUTube->isChecked());
    AnweisungForm &d = *m_completion;
    d.cdRomFolderMode = false;
    d.setTexts(c.mainLabel, c.subLabel);
    d.setVideoPath(m_production->result().outputFile);
    d.IconImage->hide();
    d.IconLabel->hide();
    // The completion data decides each button again, since a CD-ROM or screensaver run may have
    // hidden them.
    d.NeroBitBtn->setVisible(c.guideButton);
    d.setUploadButtonsVisible(c.uploadButtons);
    d.BtnShowFolder->setVisible(c.linkAndPath);
    d.btncopyLink->setVisible(c.linkAndPath);
    d.Edit1->setVisible(c.linkAndPath);
    d.exec();
}
