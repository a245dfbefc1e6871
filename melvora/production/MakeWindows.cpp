#include "MakeWindows.h"

#include "AnweisungForm.h"
#include "DVDForm.h"
#include "DVDWizardForm.h"
#include "FVideoPreview.h"
#include "MakeWizzard.h"
#include "PcSlideshow.h"
#include "UVideoSelect.h"
#include "app/AppContext.h"
#include "util/UserDialogs.h"
#include "project/Slideshow.h"
#include "util/QVT_Programs.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

MakeWindows::MakeWindows(AppContext &ctx, QWidget *mainWindow)
    : QObject(mainWindow), m_ctx(ctx), m_main(mainWindow)
{
    m_wizard = new MakeWizzard(ctx, mainWindow);
    m_format = new DVDWizardForm(ctx, mainWindow);
    m_select = new UVideoSelect(ctx, *m_format, mainWindow);
    m_production = new DVDForm(ctx, mainWindow);
    m_preview = new FVideoPreview(mainWindow);
    m_completion = new AnweisungForm(ctx, mainWindow);

    slideshowFolder = [this] { return m_ctx.projectFolder; };
    m_format->pictureSeconds = [this] { return pictureSeconds(); };
    m_format->audioKbit = [this] { return m_select->audioKbit(); };
    m_format->startProduction = [this](const VideoFormatChoice &c, bool burn) { return startProduction(c, burn); };
    m_select->hideWizard = [this] { m_wizard->hide(); };
    m_wizard->showVideoSelect = [this] {
        using VideoSelection::Page;
        m_select->preselect(m_wizard->RbPortable->isChecked() ? Page::Portable
                            : m_wizard->rbUTube->isChecked()  ? Page::Web
                                                              : Page::Cd);
        return m_select->exec() == QDialog::Accepted && m_production->isVisible();
    };
    m_production->showPreview = [this](const QString &file) { m_preview->play(file); };
    m_production->showCompletion = [this] { showCompletion(); };
    m_production->powerAction = [this] { return powerAction ? powerAction() : -1; };
    m_production->placeOver = [this] { return productionArea ? productionArea() : QRect(); };
    m_production->startBurner = [this](const QString &file) {
        // The burner program sits beside this one; it writes its work files
        // next to the video.
        QStringList arguments{file, m_ctx.languageWord};
        if (m_ctx.settings.burnMode == 1)
            arguments << QStringLiteral("USETAO");
        return RunAndWait(QFileInfo(file).absolutePath(),
                          QCoreApplication::applicationDirPath() + QStringLiteral("/QVTBurnV"), arguments,
                          *m_ctx.dialogs);
    };
    m_preview->closeProduction = [this] { m_production->closeProduction(); };
    m_completion->onOk = [this] {
        m_production->hide();
        if (goToPage)
            goToPage(0);
    };
    m_ctx.productionRunning = [this] { return m_production->isVisible() && m_production->isRunning(); };
    // The main window has asked its own stop question already.
    m_ctx.stopProduction = [this] { m_production->stopProduction(); };
}

MakeWindows::~MakeWindows() = default;

QList<int> MakeWindows::pictureSeconds()
{
    const QString folder = slideshowFolder ? slideshowFolder() : QString();
    Slideshow show;
    if (folder.isEmpty() || !loadSlideshowForVideo(folder, m_ctx, *m_ctx.dialogs, show))
        return {};
    return pictureSecondsOf(show);
}

bool MakeWindows::showMakeWizard()
{
    if (m_production->isVisible())
        m_production->closeProduction();
    m_wizard->prepare();
    const bool ok = m_wizard->exec() == QDialog::Accepted;
    if (ok && m_wizard->rbOpenFolder->isChecked() && goToPage)
        goToPage(0);
    if (ok && m_wizard->PCRadioButton->isChecked() && !m_production->isVisible()) {
        const PcSlideshowResult pc = MakePcSlideshow(m_ctx, powerAction ? powerAction() : -1);
        if (pc.showCompletion) {
            AnweisungForm &d = *m_completion;
            d.cdRomFolderMode = false;
            d.setTexts(pc.mainText, pc.subText);
            d.IconImage->setVisible(pc.showPlayerIcon);
            d.IconLabel->setVisible(pc.showPlayerIcon);
            d.setUploadButtonsVisible(false);
            d.NeroBitBtn->hide();   // nothing to burn for a slideshow played on this PC
            d.exec();
        }
    }
    return ok;
}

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

void MakeWindows::showCompletion()
{
    const VideoSelection::Completion c = m_production->completion(m_wizard->rbUTube->isChecked());
    AnweisungForm &d = *m_completion;
    d.cdRomFolderMode = false;
    d.setTexts(c.mainLabel, c.subLabel);
    d.setVideoPath(m_production->result().outputFile);
    d.IconImage->hide();
    d.IconLabel->hide();
    d.NeroBitBtn->setVisible(c.guideButton);
    d.setUploadButtonsVisible(c.uploadButtons);
    d.BtnShowFolder->setVisible(c.linkAndPath);
    d.btncopyLink->setVisible(c.linkAndPath);
    d.Edit1->setVisible(c.linkAndPath);
    d.exec();
}
