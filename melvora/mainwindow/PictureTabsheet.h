#pragma once

#include "PicturePageRules.h"
#include "project/PictureListRules.h"

#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>

class AppContext;
class PictureCellDelegate;
class PictureGrid;
class ProjectStore;
class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMimeData;
class QProgressBar;
class QPushButton;
class QScrollBar;
class QStackedWidget;
class QTableWidget;
class QToolButton;
class SlideshowLifecycle;
class SourceGridView;
class TFEffectSelect;
class TFTimeselect;
class TMainForm;
class TransitionBarSlot;
class TransitionPreview;
struct Slideshow;

// Step 1 of the main window ("PicTabsheet"): the source grid of a picture
// folder, the slideshow grid with its cell editors, the preview of the
// current picture, the transition bar and every command that fills and
// changes the picture list. The slideshow itself belongs to the lifecycle;
// this page shows it and changes it through the project store.
class PictureTabsheet : public QWidget
{
    Q_OBJECT

public:
    enum Column { ColThumb, ColPosition, ColFilename, ColEffect, ColTime, ColText, ColDate, ColFileDate,
                  ColQuality, ColPath, ColumnCount };

    PictureTabsheet(TMainForm &form, AppContext &ctx, QWidget *parent = nullptr);
    ~PictureTabsheet() override;

    // Ties the page to the open slideshow once the lifecycle exists: its
    // hooks fillSourceGrid and fillGrids, and the grid's context menu.
    void attach(SlideshowLifecycle &life);

    // ---- source grid ----
    void OpenPictures();                 // einzelneBilderffnen1
    void OpenFolder();                   // OrdnermitBildernffnen1
    void fillSource(const QString &folder);
    void stopSourceFill();
    SourceGridView &sourceView() { return *m_source; }

    // ---- adding ----
    void BtnAddMarkedClick();
    void BtnAddAllClick();
    // Adds files at row (appended when row < 0), then saves the picture list
    // and updates counters and show length. Answers how many were added.
    int addFiles(const QStringList &files, int row = -1);
    // What a drop on the slideshow grid does (source rows, own rows, a
    // transition from the bar, files from the file manager).
    bool dropOnInputGrid(const QMimeData *data, int row);
    // Files dropped on the window from the file manager.
    bool dropFiles(const QMimeData *data);
    QMimeData *sourceDragData() const;
    QMimeData *pictureDragData() const;

    // ---- removing, moving, sorting ----
    void BtnRemoveMarkedClick();
    void BtnRemoveAllClick();
    void removeByText(bool withText);
    void removeByQuality(int stars);
    void MoveUpBtnClick();
    void MoveDownBtnClick();
    void moveRows(const std::vector<int> &rows, int to);
    void sortPictures(PictureList::SortKey key);
    void sortSource(int column);

    // ---- time, text and transition menus ----
    void setTimes(PicturePage::Rows which, int seconds);
    void setTimesAsked(PicturePage::Rows which);
    void captionsFromNames(PicturePage::Rows which);
    void clearCaptions(PicturePage::Rows which);
    void applyBarTransition(PicturePage::Rows which);
    void applyRandom(PicturePage::Rows which);
    void transitionsOff();
    void applyStyleToSelected(int style);
    bool dropStyle(int style, int row);

    // ---- transition bar ----
    void setBarPage(int page);
    int barFirstStyle() const { return m_barFirst; }
    void chooseBarPreview(int slot);
    int chosenStyle() const;
    void replayBar();
    void showBar(bool on);

    // ---- cells and the current row ----
    // A cell edit by the user; answers whether it was taken.
    bool editCell(int row, int column, const QString &text);
    void setCurrentRow(int row);
    int currentRow() const { return m_current; }
    std::vector<int> selectedRows() const;
    void selectRows(const std::vector<int> &rows);

    // ---- picture commands on the current row ----
    bool turnPicture(PictureList::Turn turn);
    // The rotate or mirror command of the main window's button of that name.
    bool runPictureCommand(const QString &controlName);
    // "Bildbearbeitung" (button, F5, double-click on the preview): the
    // current picture in the picture editor; true when it came back changed.
    bool editCurrentPicture();
    // "Textseite einfügen": the editor makes a 1600 x 1200 text page in the
    // show's background colour; it goes into the list at the first selected
    // row (appended when none is selected). False when cancelled.
    bool insertTextPage();

    // ---- context menu ----
    void selectAll();
    void unselectAll();
    void duplicateSelected();
    void copySelectedTo(const QString &folderName);
    // The per-picture dialog for row (Enter, double-click, context menu).
    void openPictureSettings(int row);
    // The seconds for "x Sek" from the time dialog; 0 when cancelled.
    int askSeconds();
    TFEffectSelect &effectSelect() { return *m_effectSelect; }
    TFTimeselect &timeSelect() { return *m_timeSelect; }

    // The grid from a slideshow just read (first row current), and again
    // after a change; the counters and the show length.
    void showPictures();
    void fillGrid();
    void updateCounters();
    // The show length from the time cells; emptySeconds as the show
    // accounting takes it (5 after a list change, 3 after a cell edit).
    void updateShowLength(int emptySeconds = 5);

    // Controls, named as the program's windows name them.
    PictureGrid *OpenGrid = nullptr;
    PictureGrid *InputGrid = nullptr;
    QPushButton *OpenBitBtn = nullptr;
    QAction *einzelneBilderffnen1 = nullptr;
    QAction *OrdnermitBildernffnen1 = nullptr;
    QToolButton *SortButton = nullptr;
    QToolButton *BtnAddMarked = nullptr;
    QToolButton *BtnAddAll = nullptr;
    QToolButton *BtnRemoveMarked = nullptr;
    QToolButton *BtnRemoveAll = nullptr;
    QToolButton *RemoveButton = nullptr;
    QAction *RemoveMarked1 = nullptr;
    QAction *RemoveAll1 = nullptr;
    QAction *RemoveWithText1 = nullptr;
    QAction *RemoveWithoutText1 = nullptr;
    std::array<QAction *, 5> RemoveStars{};
    QToolButton *MoveUpBtn = nullptr;
    QToolButton *MoveDownBtn = nullptr;
    QToolButton *SortDSButton = nullptr;
    QToolButton *TimeButton = nullptr;
    QToolButton *TextButton = nullptr;
    QPushButton *BtnZwischentitel = nullptr;
    QPushButton *BildbearbeitungBitBtn = nullptr;
    QPushButton *PrintBitBtn = nullptr;
    QToolButton *BtnBildLinks = nullptr;
    QToolButton *BtnBildRechts = nullptr;
    QToolButton *BtNBildDrehen = nullptr;
    QToolButton *BtnHorzSpiegeln = nullptr;
    QToolButton *BtnVertSpiegeln = nullptr;
    QLineEdit *TextEdit = nullptr;
    QStackedWidget *PreviewStack = nullptr;
    QLabel *LEADImage2 = nullptr;
    TransitionPreview *PicShow1X = nullptr;
    QProgressBar *PicProgressBar = nullptr;
    QLabel *ZielfensterLabel = nullptr;
    QFrame *EffectsPanel = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *ImgFanwerden = nullptr;
    std::array<TransitionBarSlot *, PicturePage::kBarPreviews> PicShow{};
    QToolButton *EffectsleftBtn = nullptr;
    QToolButton *EffectsrightBtn = nullptr;
    QScrollBar *ScrollBar1 = nullptr;
    QToolButton *UseEffectButton = nullptr;
    QPushButton *EffectRepeatButton = nullptr;
    QMenu *CopyToMenu = nullptr;
    QAction *SelectAll1 = nullptr;
    QAction *UnselectAll1 = nullptr;

    // Time menu entries by seconds, for all and for the selected rows.
    QList<QAction *> timeAllActions;
    QList<QAction *> timeSelectedActions;

signals:
    // The picture list changed in a way the show length depends on.
    void pictureListChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // Moves the selected rows with one of the list's move rules.
    void moveSelected(std::vector<int> (*move)(std::vector<PictureEntry> &, std::vector<int>));
    QString Translate(int number) const;
    Slideshow &show();
    ProjectStore &store();
    bool isOpen() const;
    bool confirm();
    void setModified();
    void buildSourceSide(QWidget *box);
    QWidget *buildTargetSide();
    QWidget *buildPreviewSide();
    QWidget *buildTransitionBar();
    void buildMenus();
    QToolButton *menuButton(const QString &name, const QString &caption, QMenu *&menu);
    void refreshRow(int row);
    void afterListChange(const std::vector<int> &select = {});
    void onCurrentCellChanged(int row);
    void showPreview();
    void previewTransitionOnce(int row);
    void setPictureButtonsEnabled(bool on);
    void setSourceBusy(bool busy);
    void removeRowsOnly(const std::vector<int> &rows);
    // Asks (when ask is set), changes the rows a menu entry names, then
    // shows the list again with the same selection.
    bool changeRows(PicturePage::Rows which, bool ask,
                    const std::function<void(std::vector<PictureEntry> &, const std::vector<int> &)> &change);
    void fillCopyToMenu();
    void loadBarPictures();

    TMainForm &m_form;
    AppContext &m_ctx;
    SlideshowLifecycle *m_life = nullptr;
    SourceGridView *m_source = nullptr;
    PictureCellDelegate *m_delegate = nullptr;
    TFEffectSelect *m_effectSelect = nullptr;   // children of the main window
    TFTimeselect *m_timeSelect = nullptr;
    QStringList m_transitions;
    QTimer m_previewTimer;
    int m_current = -1;
    int m_undoNumber = 0;
    int m_barFirst = 1;
    int m_chosenStyle = 0;
    bool m_sourceBusy = false;
    QImage m_barFrom;
    QImage m_barTo;
};
