#pragma once

#include "EditorSettings.h"
#include "PictureDocument.h"
#include "TzelDrawImage.h"

#include <QFuture>
#include <QMainWindow>
#include <QMap>
#include <QPixmap>

#include <atomic>
#include <functional>
#include <memory>

class AppContext;
class GradientPanel;
class PictureView;
class QAction;
class QComboBox;
class QDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QTextEdit;
class QToolBar;
class TBildModulZelEffects;
class TLeadEffectsForm;

// The picture editor window ("Bildbearbeitung"): a list of pictures (one
// folder or one file), the selected picture large with zoom and rectangle
// selection, and the tools. Made once and reused. The main window opens it
// with EditPicture (modal, writes the edited picture back over the
// slideshow's file), OpenEditorWindow (a free-standing picture editor), as
// the print studio's host, or hidden for a text page.
//
// Every tool exists three times: a button in the tool panel, a button in
// the symbol bar and a menu item. setToolHandler is the one place where a
// tool is hooked in; a tool without a handler stays disabled.
class TBildModulForm : public QMainWindow
{
    Q_OBJECT

public:
    explicit TBildModulForm(AppContext &ctx, QWidget *parent = nullptr);
    ~TBildModulForm() override;

    // ---- ways in ----
    // Modal on one picture; answers true when the edited picture was
    // written back over settings.picturePath.
    bool EditPicture(const EditorSettings &settings);
    // Non-modal with an empty list and the full tool set.
    void OpenEditorWindow(EditorSettings settings);
    // The print studio's host: the list holds copies of these pictures and
    // the first is selected; printStudio runs then (the print studio plugs
    // in through setPrintStudio). False when no picture could be copied.
    bool OpenForPrintStudio(EditorSettings settings, const QStringList &pictures);
    // A text page for the slideshow: stays unavailable (answers empty)
    // until a text tool is hooked in with setTextPageMaker.
    void ConfigureEditor(const EditorSettings &settings);
    QString CreateTextPage(int width, int height, int colour, const QString &folder);
    std::function<QString(int width, int height, int colour, const QString &folder)> textPageMaker;
    std::function<void(TBildModulForm &)> printStudio;

    // ---- tools ----
    // The tool named by its button's control name gets run as its action;
    // its button, symbol-bar button and menu item become enabled.
    void setToolHandler(const QString &controlName, std::function<void()> run);
    // The controls of one tool (button, symbol button, menu item).
    QPushButton *toolButton(const QString &controlName) const;
    QAction *toolAction(const QString &controlName) const;
    QStringList toolNames() const;

    // ---- the document, for the tools ----
    PictureDocument &document() { return *m_doc; }
    const EditorSettings &settings() const { return m_settings; }
    AppContext &context() { return m_ctx; }
    TzelDrawImage &effectHost() { return m_effectHost; }
    // The full picture (waits for a decode still running).
    const QImage &currentPicture();
    // A tool's result: snapshot, take into the view, commit.
    bool takeResult(const QImage &result);
    // The small picture at the top of every tool dialog (null when the
    // settings name none or it is missing), from the recommendation folder.
    QPixmap dialogHeader() const;
    // Every tool dialog of this window (a dialog whose parent it is) shows
    // the window's gradient behind its controls, plain when the window
    // shows none: the dialog gets the panel when it is first shown, and the
    // panel follows later settings. Qt's own dialogs (messages, files,
    // colours) and dialogs with the property "paintsOwnBackground" are left
    // as they are. The panel of a dialog, null when it has none:
    static GradientPanel *toolDialogPanel(const QDialog &dialog);
    // The list's lines as the print studio takes them.
    QStringList printListLines(bool workingNames = false) const;
    int selectedEffect = 0;
    bool effectAborted = false;

    // ---- commands ----
    bool openPicture(const QString &path);
    // Fills the list from a folder in the background; false when the folder
    // holds no picture of the six types.
    bool openFolder(const QString &folder);
    bool folderReading() const;
    void waitForFolder();
    void abortFolderReading();
    void selectItem(int index);
    void undo();
    bool saveSelected(const QString &destination);
    bool savePictureDialog();
    bool saveSeriesDialog();
    bool turn(PictureOps::Turn turn);
    void startCrop(bool printFormat);
    bool cropNow();
    // "Rahmen hinzufügen": the frames dialog through "rahmen.bmp"; true
    // when a framed picture was taken.
    bool addFrame();
    // How the editor shows a tool dialog modally (tests drive it instead);
    // true for OK.
    std::function<bool(QDialog &)> runToolDialog;
    void startRedEye();
    bool removeRedEyeNow();
    void finishRedEye();
    void setRatioFormat(int format, bool vertical);   // 0 .. 3: 9x13, 10x15, 13x18, 20x30
    void showExif(bool on);
    // The tools, save and print commands follow whether a list is loaded.
    void setPictureCommandsEnabled(bool on);
    void fitZoom();
    // "Bild öffnen" and "Bilderserie öffnen" with their file dialogs.
    void openPictureDialog();
    void openSeriesDialog();

    // ---- history drop-downs of the command bar ----
    // mode 1 pictures ("history1.ini"), 2 folders ("history2.ini"): the
    // panel lists the plain command and the recorded paths; entries whose
    // file or folder is gone are drawn silver. 0 closes it.
    void showHistory(int mode);
    int historyMode() const { return m_historyMode; }
    // Row 0 runs the open dialog, row k opens history entry k; an entry
    // that no longer exists does nothing.
    void chooseHistory(int row);

    // ---- controls, named as the editor's windows name them ----
    PictureView *ImageView = nullptr;
    QListWidget *FileListBox = nullptr;
    QSlider *ZoomBar = nullptr;
    QLabel *ZoomLabel = nullptr;
    QPushButton *Zoom100Btn = nullptr;
    QPushButton *ZoomFitBtn = nullptr;
    QLabel *LogoImage = nullptr;
    GradientPanel *ToolPanel = nullptr;
    QToolBar *CommandBar = nullptr;
    QToolBar *SymbolBar = nullptr;
    QLabel *StatusPosition = nullptr;
    QLabel *StatusText = nullptr;
    QProgressBar *Progress = nullptr;
    QPushButton *AbortReadBtn = nullptr;
    QPushButton *UndoBtn = nullptr;
    QPushButton *BackBtn = nullptr;
    QTextEdit *ExifPanel = nullptr;
    QFrame *CropPanel = nullptr;
    QPushButton *CropBtn = nullptr;
    QPushButton *CropCancelBtn = nullptr;
    QLabel *CropSizeLabel = nullptr;
    QGroupBox *FormatGroup = nullptr;
    QGroupBox *OrientationGroup = nullptr;
    QLabel *RatioLabel = nullptr;
    QLineEdit *RatioEdit = nullptr;
    QFrame *RedEyePanel = nullptr;
    QComboBox *EyeColourBox = nullptr;
    QSlider *ThresholdBar = nullptr;
    QSlider *LightnessBar = nullptr;
    QPushButton *RedEyeBtn = nullptr;
    QPushButton *RedEyeUndoBtn = nullptr;
    QPushButton *RedEyeDoneBtn = nullptr;
    QMenu *Datei1 = nullptr;
    QMenu *Bildrotation1 = nullptr;
    QMenu *Bildmanipulation1 = nullptr;
    QMenu *Bildeffekte1 = nullptr;
    QMenu *Effekte1 = nullptr;
    QMenu *Zusatzfunktionen1 = nullptr;
    QMenu *Tools1 = nullptr;
    QMenu *Druckstudio1 = nullptr;
    QMenu *Einstellungen1 = nullptr;
    QMenu *Hilfe1 = nullptr;
    QAction *NeuesBild1 = nullptr;
    QAction *BildOeffnen1 = nullptr;
    QAction *BildOeffnenBtn = nullptr;          // command bar: drops the history down
    QAction *BilderserieOeffnenBtn = nullptr;
    QListWidget *HistoryPanel = nullptr;
    QAction *BilderserieOeffnen1 = nullptr;
    QAction *BildSpeichern1 = nullptr;
    QAction *BilderserieSpeichern1 = nullptr;
    QAction *Rueckgaengig1 = nullptr;
    QAction *Programmbeenden1 = nullptr;
    QAction *Exif1 = nullptr;
    QAction *DruckstudioStarten1 = nullptr;
    QAction *LogoAusblenden1 = nullptr;
    QAction *BefehleAusblenden1 = nullptr;
    QAction *SymboleAusblenden1 = nullptr;
    QAction *ButtonsAusblenden1 = nullptr;
    QAction *FarbenDesProgramms1 = nullptr;
    QPushButton *FotosEntwickelnBtn = nullptr;
    QList<QAction *> effectItems;   // the 21 items of "Bildeffekte"

    // The dialogs of the effect engine (made on first use).
    TBildModulZelEffects &effectDialog();
    TLeadEffectsForm &colourDialog();

    // Status bar description of the selected picture.
    QString pictureDescription() const;

signals:
    void closed();
    void folderReadFinished();
    void pictureShown();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    struct Tool;
    QString T(int number) const;
    void dressToolDialog(QDialog &dialog);
    void colourGradients();
    void buildMenus();
    void buildToolPanel();
    void buildCentre();
    void buildSidePanels();
    void addTool(const QString &name, int text, int group, QMenu *menu, bool compactHidden, bool smallScreenHidden = false);
    void hookOwnTools();
    void applySettings();
    void applyLayout();
    void layoutToolButtons();
    void updateUndo();
    void refreshSelectedLine();
    void showSelected();
    void updateStatus();
    void hideToolPanels();
    bool askSaveChanges();
    bool confirmReplace(const QString &path, bool *all);
    void readViewSettings();
    void writeViewSettings();
    void removeWorkingFiles();
    void warnIfWorkingFolder(const QString &path, int text);
    void loadMessage(const QString &path, PictureFiles::LoadError error);
    void rememberFolder(const QString &file, const QString &folder);
    QString rememberedFolder(const QString &file) const;
    QString workFile(const QString &name) const;
    QString recommendationFolder() const;

    AppContext &m_ctx;
    EditorSettings m_settings;
    std::unique_ptr<PictureDocument> m_doc;
    TzelDrawImage m_effectHost;
    std::vector<std::unique_ptr<Tool>> m_tools;
    QMap<QString, int> m_toolIndex;
    QList<QLabel *> m_groupLabels;
    enum class Mode { None, EditPicture, Free, PrintHost, TextPage };
    Mode m_mode = Mode::None;
    bool m_writtenBack = false;
    bool m_sizedToScreen = false;
    bool m_redEyeMode = false;
    bool m_cropMode = false;
    QRect m_redEyeSelection;
    QString m_previousTitle;
    std::shared_ptr<std::atomic<bool>> m_abort;
    QFuture<void> m_folderRead;
    QFuture<QImage> m_fullDecode;
    int m_decodeFor = -1;
    int m_historyMode = 0;
    QStringList m_historyPaths;
    TBildModulZelEffects *m_effectDialog = nullptr;
    TLeadEffectsForm *m_colourDialog = nullptr;
};
