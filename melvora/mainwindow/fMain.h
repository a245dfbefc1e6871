#pragma once

#include <QMainWindow>

#include <functional>
#include <vector>

class AppContext;
class AudioTabsheet;
class SlideshowLifecycle;
class UpdateCommands;
class MakeWindows;
class TBildModulForm;
struct EditorSettings;
class TExportForm;
class TFbackup;
class TFImport;
class PictureTabsheet;
class PrintStudio;
class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFontComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QTableWidget;
class QWidget;

// The main window: the start panel on the left, the four step pages of a
// slideshow on the right, and the main menu. Commands of later steps plug
// into the hooks and the public controls.
class TMainForm : public QMainWindow
{
    Q_OBJECT

public:
    explicit TMainForm(AppContext &ctx, QWidget *parent = nullptr);
    ~TMainForm() override;

    AppContext &context() { return m_ctx; }
    // The open slideshow, its New/Open/Delete and the step navigation.
    SlideshowLifecycle &lifecycle() { return *m_lifecycle; }
    // The windows of step 4 (make wizard, format windows, production).
    MakeWindows &makeWindows() { return *m_make; }
    // Step 2, the music of the open slideshow.
    AudioTabsheet &audioPage() { return *m_audioPage; }
    // The "Update" menu and the online update behind it.
    UpdateCommands &updateCommands() { return *m_update; }
    // The slideshow chooser of the CD-ROM package and the screensaver.
    TExportForm &exportForm() { return *m_exportForm; }
    // "Diashow Komplettsicherung" and "Diashow importieren".
    TFbackup &backupForm() { return *m_backupForm; }
    TFImport &importForm() { return *m_importForm; }

    // The accounting of step 1 (picture count, show time, size estimate),
    // to be called after every change of the picture list; afterCellEdit
    // for the lighter form after a single time cell was edited. Answers the
    // rows whose unreadable time was set to "3 sec", whose cells the picture
    // grid then shows anew.
    std::vector<int> UpdateShowLength(bool afterCellEdit = false);
    // Step 1: the picture list page.
    PictureTabsheet &picturePage() { return *m_picturePage; }
    // The picture editor, made on first use and kept; and what the main
    // window hands it (caption, colours, edition, language).
    TBildModulForm &editorWindow();
    EditorSettings editorSettings(const QString &picturePath) const;
    // "Bildbearbeitung starten": the free-standing picture editor.
    void openEditorWindow();
    // "Druckstudio" and step 1's print entries: the slideshow is saved, its
    // pictures go into the editor's list and the print studio opens there,
    // at its mode selection (-1) or straight at one choice (PrintStudio).
    bool openPrintStudio(int choice = -1);
    PrintStudio &printStudio();
    // Druckstudio1 and step 1's print button follow whether a slideshow is open.
    void enablePrintStudio(bool on);

    // Shows the step pages instead of the welcome panel and enables the
    // slideshow menus; done once a slideshow is open.
    void showStepPages();
    bool stepPagesShown() const;

    // The program settings into the controls and back.
    void settingsToControls();
    void controlsToSettings();
    // The two colours of step 3 (colour numbers, red in the lowest byte).
    int textColor() const { return m_textColor; }
    int bkgColor() const { return m_bkgColor; }
    void setShowColours(int text, int bkg);

    // Guidance balloons: 1 source grid, 2 first transition preview,
    // 3 picture selection button.
    void showBalloon(int type);
    void closeBalloon();
    // Paints the step pages with the program's gradient colours again.
    void colourGradients();

    // Moves between step pages; the rule for leaving a page comes from the
    // slideshow lifecycle (canLeavePage), everything is allowed without it.
    void goToPage(int index);
    std::function<bool(int from, int to)> canLeavePage;

    // Language menu by tag (1 German ... 5 Spanish).
    void switchLanguage(int tag);
    // Ends the process after closing or a language switch; replaced in tests.
    std::function<void()> endProcess;

    // Controls the later steps fill.
    QMenu *Diashow1 = nullptr;
    QMenu *Sonstiges1 = nullptr;
    QMenu *Hilfe1 = nullptr;
    QMenu *Language1 = nullptr;
    QMenu *Update2 = nullptr;
    QMenu *ScannenDigitalkamera1 = nullptr;
    QMenu *InputGridPopup = nullptr;
    QAction *OpenDiashow1 = nullptr;
    QAction *NewDiashow1 = nullptr;
    QAction *DeleteDiashow1 = nullptr;
    QAction *DiashowPlayerstarten1 = nullptr;
    QAction *Diashowimportieren1 = nullptr;
    QAction *Programmbeenden1 = nullptr;
    QAction *Bildbearbeitungstarten1 = nullptr;
    QAction *Druckstudio1 = nullptr;
    QAction *Deutsch1 = nullptr;
    QAction *English1 = nullptr;
    QAction *France1 = nullptr;
    QAction *Italian1 = nullptr;
    QAction *spain1 = nullptr;
    QAction *nachUpdatesuchen1 = nullptr;
    QAction *automatischeUpdatesuche1 = nullptr;
    QAction *ProgrammKomplettsicherung1 = nullptr;
    QAction *TreiberAuswaehlen1 = nullptr;
    QAction *EinlesenStarten1 = nullptr;
    QAction *PlayerVerknpfungaufDesktoperstellen1 = nullptr;
    QAction *ChkBallonHints = nullptr;
    QAction *Effekteanzeigen1 = nullptr;
    QAction *Credits1 = nullptr;
    QAction *Hilfedatei1 = nullptr;
    QAction *KorvanaHelp1 = nullptr;
    QAction *Info1 = nullptr;
    QAction *Zwischentiteleinfgen1 = nullptr;
    QAction *duplicatepicture1 = nullptr;
    QAction *EinstellungenfraktuellesBild1 = nullptr;

    QFrame *SelectVariablesPanel = nullptr;
    QLabel *ProgrammBildImage = nullptr;
    QPushButton *Open1BitBtn = nullptr;
    QPushButton *Delete1BitBtn = nullptr;
    QPushButton *NewBitBtn = nullptr;
    QPushButton *btnKorvana = nullptr;
    QPushButton *BeispielBitBtn = nullptr;
    QStackedWidget *ContentStack = nullptr;
    QWidget *WelcomePanel = nullptr;
    QTabWidget *SlideshowPageControl = nullptr;

    // Step 1
    QTableWidget *OpenGrid = nullptr;
    QTableWidget *InputGrid = nullptr;
    QFrame *EffectsPanel = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *ImgFanwerden = nullptr;
    QPushButton *OpenBitBtn = nullptr;
    QLabel *ZielfensterLabel = nullptr;
    QLabel *PicNrLabel = nullptr;
    QLabel *ShowTimeLabel = nullptr;
    QLabel *AudioTrackLBL = nullptr;
    QLabel *AudioTimeLabel = nullptr;
    QLabel *ShowCDSizeLabel = nullptr;
    QPushButton *AdvGlowButton1 = nullptr;
    // Step 2
    QTableWidget *AudioGrid = nullptr;
    QPushButton *AdvGlowButton2 = nullptr;
    QPushButton *AdvGlowButton4 = nullptr;
    // Step 3
    QLineEdit *TitleEdit = nullptr;
    QCheckBox *EndlessPlayCheckBox = nullptr;
    QCheckBox *FullscreenCheckBox = nullptr;
    QCheckBox *ManuellCheckBox = nullptr;
    QCheckBox *TextCheckBox = nullptr;
    QCheckBox *PictureNameCheckBox = nullptr;
    QFrame *BKGColorPanel = nullptr;
    QFrame *TextColorPanel = nullptr;
    QPushButton *BKGColorButton = nullptr;
    QPushButton *TextcolorButton = nullptr;
    QFontComboBox *NxFontComboBox1 = nullptr;
    QComboBox *FontSizeCombo = nullptr;
    QCheckBox *ChkFontBold = nullptr;
    QCheckBox *BrandingChk = nullptr;
    QSlider *AdvTrackBar1 = nullptr;
    QSpinBox *SpinEdit2 = nullptr;
    QCheckBox *ChkShutPC = nullptr;
    QButtonGroup *ShutdownGroupBox = nullptr;
    QGroupBox *GBBurn = nullptr;
    QButtonGroup *RGBurnMode = nullptr;
    QPushButton *AdvGlowButton3 = nullptr;
    QPushButton *AdvGlowButton5 = nullptr;
    // Step 4
    QLabel *ProgrammBild2Image = nullptr;
    QPushButton *WizardStartBtn = nullptr;   // "Assistent starten": the make wizard again
    QPushButton *AdvGlowButton6 = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QString Translate(int number) const;
    void buildMenus();
    void buildStartPanel();
    void buildWelcome();
    QWidget *buildPicturePage();
    QWidget *buildAudioPage();
    void connectAudioPage();
    QWidget *buildSettingsPage();
    QWidget *buildWizardPage();
    QWidget *pageWithHeading(const QString &heading, QWidget *body, const QList<QPushButton *> &stepButtons);
    void applyLanguageCaptions();
    void applyEdition();
    void setColourPanel(QFrame *panel, int colour);
    void openHelp(const QString &file);
    void showInfo();
    void showCredits();
    void onShutdownChoice(int id);
    void restorePlacement();
    void connectBackupAndImport();
    void storePlacement();

    AppContext &m_ctx;
    MakeWindows *m_make = nullptr;
    bool m_closing = false;
    int m_bkgColor = 0;
    int m_textColor = 0xFFFFFF;
    SlideshowLifecycle *m_lifecycle = nullptr;   // a child of this window
    AudioTabsheet *m_audioPage = nullptr;
    PictureTabsheet *m_picturePage = nullptr;
    UpdateCommands *m_update = nullptr;
    TBildModulForm *m_editor = nullptr;          // a child window of this one
    PrintStudio *m_printStudio = nullptr;        // made with the editor
    TExportForm *m_exportForm = nullptr;
    TFbackup *m_backupForm = nullptr;
    TFImport *m_importForm = nullptr;
};
