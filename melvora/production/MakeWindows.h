#pragma once

#include "VideoJobFromSlideshow.h"

#include <QObject>

#include <functional>
#include <memory>

class AnweisungForm;
class AppContext;
class BurnWizard;
class DVDForm;
class DVDWizardForm;
class FVideoPreview;
class MakeWizzard;
class THTMLForm;
class QWidget;
class ScreensaverExportJob;
class TExportForm;
class UVideoSelect;

// The windows of step 4, made once and reused: the make wizard, the video
// selection and format windows, the production window, the preview and the
// completion dialog. The main window calls showMakeWizard() for page 4.
class MakeWindows : public QObject
{
    Q_OBJECT
public:
    MakeWindows(AppContext &ctx, QWidget *mainWindow);
    ~MakeWindows() override;

    // Shows the make wizard modally and runs what the user chose; answers
    // whether the wizard was left with OK.
    bool showMakeWizard();

    // Builds the production from the open slideshow and starts it.
    bool startProduction(const VideoFormatChoice &choice, bool burn);

    // The main window's page, set to 1 (0-based 0) after a finished target.
    std::function<void(int page)> goToPage;
    // Where the production reads the slideshow from; the open slideshow by default.
    std::function<QString()> slideshowFolder;
    // The main window's power action after a production: -1 none, else
    // 0 switch off, 1 hibernate, 2 standby.
    std::function<int()> powerAction;
    // The screen area of the main window's step 4, where the production
    // window is shown.
    std::function<QRect()> productionArea;
    // The slideshow chooser (made by the main window) for the CD-ROM
    // package and the screensaver.
    TExportForm *exportForm = nullptr;
    // The main window's burn mode: 0 disc at once, 1 track at once.
    std::function<int()> burnMode;
    // The burner every burn is handed to.
    QString burnerProgram;

    // The CD-ROM package: the chooser, the package folder and, when burn is
    // set, the burner on it. built is false when the chooser was cancelled;
    // burnerStarted false when the burner could not be started.
    struct CdRomOutcome {
        bool built = false;
        bool burnerStarted = false;
    };
    CdRomOutcome BuildCdRomPackage(bool burn);

    // The screensaver target: the chooser (one highlighted entry, any
    // number ticked), the export, the completion dialog, then the desktop's
    // screensaver settings. A cancelled chooser brings the make wizard
    // back. Answers what showMakeWizard() answers.
    bool ScreensaverExport();
    // Adjusts each screensaver export before it runs (program folders,
    // the elevation program); nothing by default.
    std::function<void(ScreensaverExportJob &)> prepareScreensaverJob;
    // Opens the screensaver settings without waiting; by default the
    // installed settings program, or nothing.
    std::function<void()> showScreensaverSettings;

    MakeWizzard &wizard() { return *m_wizard; }
    UVideoSelect &videoSelect() { return *m_select; }
    DVDWizardForm &formatWindow() { return *m_format; }
    DVDForm &productionWindow() { return *m_production; }
    FVideoPreview &preview() { return *m_preview; }
    AnweisungForm &completionDialog() { return *m_completion; }
    BurnWizard &burnWizard() { return *m_burnWizard; }
    THTMLForm &galleryWindow() { return *m_gallery; }

private:
    void showCompletion();
    void beginTarget();
    bool makeCdRom();
    void makeWebGallery();
    QList<int> pictureSeconds();

    AppContext &m_ctx;
    QWidget *m_main;
    MakeWizzard *m_wizard;
    DVDWizardForm *m_format;
    UVideoSelect *m_select;
    DVDForm *m_production;
    FVideoPreview *m_preview;
    AnweisungForm *m_completion;
    BurnWizard *m_burnWizard;
    THTMLForm *m_gallery;
    bool m_screensaverRunning = false;
};
