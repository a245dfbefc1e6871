#pragma once

#include "VideoSelection.h"

#include <QDialog>

class AppContext;
class DVDWizardForm;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// The video selection window: the user picks a device page and an entry,
// which sets the format window's code, resolution and norm.
class UVideoSelect : public QDialog
{
    Q_OBJECT
public:
    UVideoSelect(AppContext &ctx, DVDWizardForm &format, QWidget *parent = nullptr);

    // Preselects the page before showing (portable → portable page,
    // DVD player → CD page, video portal → Internet page).
    void preselect(VideoSelection::Page page);
    void setPage(VideoSelection::Page page);
    VideoSelection::Page page() const { return m_page; }
    int audioKbit() const;
    // Copies the page's entry, resolution and norm into the format window.
    void apply();
    // "Weiter": applies once more, hides, and runs the format window's "Weiter".
    bool next();

    QRadioButton *pageButtons[VideoSelection::kPageCount] = {};   // CDrb DVDrb PCrb WEBrb MP3Plrb
    QComboBox *lists[VideoSelection::kPageCount] = {};            // CDcb DVDcb PCcb WEBcb MP3Plcb
    QComboBox *CbResolution = nullptr;
    QComboBox *Cb3gpResolutions = nullptr;
    QComboBox *CbAudioBitrate = nullptr;
    QCheckBox *ChkBurn = nullptr;
    QRadioButton *PalRadioButton = nullptr;
    QRadioButton *NTSCRadioButton = nullptr;
    QLineEdit *DiashowSizeEdit = nullptr;
    QLineEdit *FreeSpaceEdit = nullptr;
    QLabel *ResolutionLabel = nullptr;

    // Hides the make wizard once the production starts.
    std::function<void()> hideWizard;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showPageControls();
    VideoSelection::Entry currentEntry() const;

    AppContext &m_ctx;
    DVDWizardForm &m_format;
    VideoSelection::Page m_page = VideoSelection::Page::Cd;
    bool m_filling = false;
};
