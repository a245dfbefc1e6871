/*
 * Builds the picture page of the main window, where pictures move from a source grid into the open
 * slideshow's grid and get their order, times, captions and transitions. User actions change the
 * picture list that show() returns, and then either refreshRow repaints one row or afterListChange
 * rebuilds the whole grid. m_current holds the current row and drives the caption field, the
 * delayed preview and the picture buttons. The slideshow arrives through attach(), so until then
 * most commands stop at isOpen() or at a null m_life. Grid and field updates made by the code run
 * under signal blockers, which keeps them from counting as user edits.
 */
#include "PictureTabsheet.h"

#include "PictureGrids.h"
#include "SlideshowLifecycle.h"
#include "SourceGridView.h"
#include "PictureSettings.h"
#include "fEffectSelect.h"
#include "fTimeselect.h"
#include "fMain.h"
#include "app/AppContext.h"
#include "app/AppTexts.h"
#include "editor/fBildModul.h"
#include "project/AppStoreContext.h"
#include "project/ProjectFiles.h"
#include "project/ProjectList.h"
#include "project/ProjectStore.h"
#include "project/TransitionCatalogue.h"
#include "render/PreviewPicture.h"
#include "render/TransitionPreview.h"
#include "util/JpegIO.h"
#include "util/UserDialogs.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// setCurrentRow restarts the timer with this delay, so running through the rows with the arrow
// keys decodes just the picture where the user stops.
constexpr int kPreviewDelayMs = 150;
constexpr int kRowHeight = 74;
// showBar switches the window between these two minimum heights as the transition bar appears and
// disappears.
constexpr int kMinHeightWithBar = 650;
constexpr int kMinHeightWithoutBar = 627;

// Brings different spellings of a folder to one form, so that OpenFolder can compare them as
// strings: "/a/b/" and "/a/x/../b" both become "/a/b". An empty path stays empty and so differs
// from every real folder.
QString cleanFolder(const QString &path)
{
    return path.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QPushButton *button(const QString &name, const QString &caption, const QString &hint = {})
{
    auto *b = new QPushButton(caption);
    b->setObjectName(name);
    if (!hint.isEmpty())
        b->setToolTip(hint);
    return b;
}

// The small buttons of the page: as narrow as their sign or word.
QToolButton *toolButton(const QString &name, const QString &caption, const QString &hint = {})
{
    auto *b = new QToolButton;
    b->setObjectName(name);
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setMinimumHeight(26);
    if (!hint.isEmpty())
        b->setToolTip(hint);
    return b;
}

} // namespace

// Builds the page without a slideshow; m_life stays unset until attach(). The build methods depend
// on each other's widgets, so their order matters. Signals are connected once the widgets they
// name exist.
PictureTabsheet::PictureTabsheet(TMainForm &form, AppContext &ctx, QWidget *parent)
    : QWidget(parent), m_form(form), m_ctx(ctx)
{
    setObjectName(QStringLiteral("PicTabsheet"));
    // Has to be filled before buildTargetSide, which hands a copy to the cell delegate. editCell
    // later checks typed names against the same list.
    m_transitions = TransitionList(m_ctx.languageWord);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);

    // The two grids side by side, each as tall as the page allows, the list
    // commands above the slideshow grid; right the preview of the current
    // picture.
    auto *columns = new QHBoxLayout;
    auto *split = new QSplitter(Qt::Horizontal);
    split->setChildrenCollapsible(false);
    auto *source = new QGroupBox(Translate(7050));
    buildSourceSide(source);
    split->addWidget(source);

    auto *lower = new QWidget;
    auto *lv = new QVBoxLayout(lower);
    lv->setContentsMargins(0, 0, 0, 0);
    auto *commands = new QHBoxLayout;
    BtnAddMarked = toolButton(QStringLiteral("BtnAddMarked"), QStringLiteral(">"));
    BtnAddAll = toolButton(QStringLiteral("BtnAddAll"), QStringLiteral(">>"));
    BtnRemoveMarked = toolButton(QStringLiteral("BtnRemoveMarked"), QStringLiteral("<"), Translate(7103));
    BtnRemoveAll = toolButton(QStringLiteral("BtnRemoveAll"), QStringLiteral("<<"), Translate(7104));
    MoveUpBtn = toolButton(QStringLiteral("MoveUpBtn"), QStringLiteral("▲"), Translate(7143));
    MoveDownBtn = toolButton(QStringLiteral("MoveDownBtn"), QStringLiteral("▼"), Translate(7144));
    for (QToolButton *b : {BtnAddMarked, BtnAddAll, BtnRemoveMarked, BtnRemoveAll, MoveUpBtn, MoveDownBtn})
        commands->addWidget(b);
    MoveUpBtn->setProperty("tag", 10);
    MoveDownBtn->setProperty("tag", 20);
    // Creates RemoveButton, SortDSButton, TimeButton and TextButton, which the second row of
    // commands below takes in; called later, that loop would add null pointers.
    buildMenus();
    commands->addStretch(1);
    lv->addLayout(commands);
    auto *menus = new QHBoxLayout;
    for (QToolButton *b : {RemoveButton, SortDSButton, TimeButton, TextButton})
        menus->addWidget(b);
    menus->addStretch(1);
    lv->addLayout(menus);
    // Must come before buildPreviewSide: it creates TextEdit, the caption field, which the preview
    // side then puts into its own layout.
    lv->addWidget(buildTargetSide(), 1);
    split->addWidget(lower);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);
    columns->addWidget(split, 1);
    columns->addWidget(buildPreviewSide());
    v->addLayout(columns, 1);
    v->addWidget(buildTransitionBar());

    // Single shot, because each change of row asks for one preview; a repeating timer would decode
    // the same picture again and again.
    m_previewTimer.setSingleShot(true);
    m_previewTimer.setInterval(kPreviewDelayMs);
    connect(&m_previewTimer, &QTimer::timeout, this, &PictureTabsheet::showPreview);

    // The clicked signal is declared by QAbstractButton, so naming it through QPushButton works
    // for these QToolButtons as well.
    connect(BtnAddMarked, &QPushButton::clicked, this, &PictureTabsheet::BtnAddMarkedClick);
    connect(BtnAddAll, &QPushButton::clicked, this, &PictureTabsheet::BtnAddAllClick);
    connect(BtnRemoveMarked, &QPushButton::clicked, this, &PictureTabsheet::BtnRemoveMarkedClick);
    connect(BtnRemoveAll, &QPushButton::clicked, this, &PictureTabsheet::BtnRemoveAllClick);
    connect(MoveUpBtn, &QPushButton::clicked, this, &PictureTabsheet::MoveUpBtnClick);
    connect(MoveDownBtn, &QPushButton::clicked, this, &PictureTabsheet::MoveDownBtnClick);
    // Pairs the five picture buttons with their turns; runPictureCommand holds the same pairs by
    // control name for the settings dialog. A new turn needs an entry in both tables.
    const std::pair<QToolButton *, PictureList::Turn> turns[] = {
        {BtnBildRechts, PictureList::Turn::Right}, {BtnBildLinks, PictureList::Turn::Left},
        {BtNBildDrehen, PictureList::Turn::Half}, {BtnHorzSpiegeln, PictureList::Turn::MirrorLeftRight},
        {BtnVertSpiegeln, PictureList::Turn::MirrorTopBottom}};
    // The initialiser in the capture copies turn into the lambda. A structured binding can't be
    // captured by its plain name before C++20, and a reference into the local table would dangle
    // after the constructor.
    for (const auto &[b, turn] : turns)
        connect(b, &QPushButton::clicked, this, [this, turn = turn] { turnPicture(turn); });
    // No picture is current yet. setCurrentRow switches the buttons on with the first valid row.
    setPictureButtonsEnabled(false);

    // The controls the main window and the lifecycle know by name.
    m_form.OpenGrid = OpenGrid;
    m_form.InputGrid = InputGrid;
    m_form.OpenBitBtn = OpenBitBtn;
    m_form.ZielfensterLabel = ZielfensterLabel;
    m_form.EffectsPanel = EffectsPanel;
    m_form.Label4 = Label4;
    m_form.Label5 = Label5;
    m_form.ImgFanwerden = ImgFanwerden;
}

// The busy cursor belongs to the whole application and would outlast the page if it closed during
// a fill. At this point the child widgets still exist, which setSourceBusy needs for the progress
// bar.
PictureTabsheet::~PictureTabsheet()
{
    stopSourceFill();
}

QString PictureTabsheet::Translate(int number) const
{
    return m_ctx.Translate(number);
}

// ---- building ------------------------------------------------------------------

void PictureTabsheet::buildSourceSide(QWidget *box)
{
    // Sets up the left column: the source grid, the SourceGridView that fills it, and the row with
    // the open button, sort button and progress bar. PicProgressBar is created near the end, after
    // the lambdas that use it; they run on signals, so it exists by then.
    auto *v = new QVBoxLayout(box);
    OpenGrid = new PictureGrid(box);
    OpenGrid->setObjectName(QStringLiteral("OpenGrid"));
    OpenGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows can be dragged out of this grid but nothing can be dropped on it; InputGrid is the drop
    // target.
    OpenGrid->setAcceptDrops(false);
    OpenGrid->setColumnCount(SourceGridView::ColumnCount);
    OpenGrid->setHorizontalHeaderLabels({QString(), Translate(7053), Translate(7058), Translate(7057), Translate(7062),
                                         QStringLiteral("Nr")});
    OpenGrid->horizontalHeader()->setStretchLastSection(true);
    OpenGrid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    // The hidden path column still serves the sort menu below, which offers ColPath as one of its
    // keys.
    OpenGrid->setColumnHidden(SourceGridView::ColPath, true);
    OpenGrid->setColumnHidden(SourceGridView::ColNumber, true);
    OpenGrid->dragData = [this] { return sourceDragData(); };
    OpenGrid->rowDoubleClicked = [this](int) { BtnAddMarkedClick(); };
    v->addWidget(OpenGrid);
    // The folder name is appended as it stands, so workFolder has to end with a separator.
    m_source = new SourceGridView(OpenGrid, m_ctx.folders.workFolder + QStringLiteral("thumbs/"), this);
    // The upper limit is at least 1, because a QProgressBar with the range 0 to 0 shows an endless
    // busy animation. With nothing to load the bar stays hidden.
    connect(m_source, &SourceGridView::fillStarted, this, [this](int count) {
        PicProgressBar->setRange(0, std::max(count, 1));
        PicProgressBar->setValue(0);
        PicProgressBar->setVisible(count > 0);
    });
    // Progress is read from the grid itself: every inserted row moves the bar to the present row
    // count. The m_sourceBusy test leaves the bar alone when rows appear outside a fill, since
    // addFiles uses the same bar for its own count.
    connect(OpenGrid->model(), &QAbstractItemModel::rowsInserted, this, [this] {
        if (m_sourceBusy)
            PicProgressBar->setValue(OpenGrid->rowCount());
    });
    // The regular end of a fill. setSourceBusy(false) also hides the progress bar and takes back
    // the cursor and the status message.
    connect(m_source, &SourceGridView::fillFinished, this, [this] {
        setSourceBusy(false);
        m_form.showBalloon(1);
    });

    auto *row = new QHBoxLayout;
    OpenBitBtn = button(QStringLiteral("OpenBitBtn"), Translate(7052));
    auto *openMenu = new QMenu(OpenBitBtn);
    einzelneBilderffnen1 = openMenu->addAction(Translate(7100), this, &PictureTabsheet::OpenPictures);
    OrdnermitBildernffnen1 = openMenu->addAction(Translate(7101), this, &PictureTabsheet::OpenFolder);
    OpenBitBtn->setMenu(openMenu);
    row->addWidget(OpenBitBtn);
    QMenu *sortMenu = nullptr;
    SortButton = menuButton(QStringLiteral("SortButton"), Translate(7109), sortMenu);
    const std::pair<int, SourceGridView::Column> sorts[] = {{7111, SourceGridView::ColDate},
                                                            {7112, SourceGridView::ColFile},
                                                            {7113, SourceGridView::ColPath},
                                                            {7114, SourceGridView::ColExif}};
    // The column is copied into each action, since the loop's binding is gone by the time an entry
    // is chosen.
    for (const auto &[text, column] : sorts)
        sortMenu->addAction(Translate(text), this, [this, column = column] { sortSource(column); });
    row->addWidget(SortButton);
    PicProgressBar = new QProgressBar;
    PicProgressBar->setObjectName(QStringLiteral("PicProgressBar"));
    PicProgressBar->setVisible(false);
    row->addWidget(PicProgressBar, 1);
    v->addLayout(row);
}

// Builds the right column with the preview, the turn buttons, the editor and print buttons and the
// caption field. TextEdit must already exist, so buildTargetSide has to run first.
QWidget *PictureTabsheet::buildPreviewSide()
{
    auto *side = new QWidget;
    auto *v = new QVBoxLayout(side);
    v->setContentsMargins(0, 0, 0, 0);
    // Two pages share one place: LEADImage2 shows the still picture, PicShow1X plays a transition.
    // showPreview and previewTransitionOnce each bring their own page to the front.
    PreviewStack = new QStackedWidget;
    PreviewStack->setFixedSize(240, 180);
    LEADImage2 = new QLabel;
    LEADImage2->setObjectName(QStringLiteral("LEADImage2"));
    LEADImage2->setAlignment(Qt::AlignCenter);
    LEADImage2->setStyleSheet(QStringLiteral("background: black"));
    PicShow1X = new TransitionPreview;
    PicShow1X->setObjectName(QStringLiteral("PicShow1X"));
    PicShow1X->setDuration(1500);
    PreviewStack->addWidget(LEADImage2);
    PreviewStack->addWidget(PicShow1X);
    // Both pages are watched, so a double click opens the picture editor whichever of them is in
    // front; see eventFilter.
    LEADImage2->installEventFilter(this);
    PicShow1X->installEventFilter(this);
    v->addWidget(PreviewStack);

    auto *turns = new QHBoxLayout;
    BtnBildLinks = toolButton(QStringLiteral("BtnBildLinks"), QStringLiteral("⟲"), Translate(603));
    BtnBildRechts = toolButton(QStringLiteral("BtnBildRechts"), QStringLiteral("⟳"), Translate(604));
    BtNBildDrehen = toolButton(QStringLiteral("BtNBildDrehen"), QStringLiteral("180°"), Translate(605));
    BtnHorzSpiegeln = toolButton(QStringLiteral("BtnHorzSpiegeln"), QStringLiteral("⇆"), Translate(606));
    BtnVertSpiegeln = toolButton(QStringLiteral("BtnVertSpiegeln"), QStringLiteral("⇅"), Translate(607));
    for (QToolButton *b : {BtnBildLinks, BtnBildRechts, BtNBildDrehen, BtnHorzSpiegeln, BtnVertSpiegeln})
        turns->addWidget(b);
    turns->addStretch(1);
    v->addLayout(turns);
    BtnZwischentitel = button(QStringLiteral("BtnZwischentitel"),
                              AppTexts::fixedCaptions(m_ctx.languageWord, m_ctx.melvoraEdition).insertTextPage);
    connect(BtnZwischentitel, &QPushButton::clicked, this, &PictureTabsheet::insertTextPage);
    v->addWidget(BtnZwischentitel);
    BildbearbeitungBitBtn = button(QStringLiteral("BildbearbeitungBitBtn"), Translate(7006));
    BildbearbeitungBitBtn->setEnabled(false);
    connect(BildbearbeitungBitBtn, &QPushButton::clicked, this, &PictureTabsheet::editCurrentPicture);
    v->addWidget(BildbearbeitungBitBtn);
    PrintBitBtn = button(QStringLiteral("PrintBitBtn"), Translate(7137));
    auto *print = new QMenu(PrintBitBtn);
    print->setObjectName(QStringLiteral("PrintMenu"));
    // "Album drucken", "Bilder drucken", "E-Mail erstellen": the print
    // studio opened straight at that choice.
    const std::pair<int, int> entries[] = {{7138, 1}, {7139, 0}, {7140, 3}};
    for (const auto &[text, choice] : entries) {
        // A copy under its own name, because a structured binding can't be captured directly
        // before C++20.
        const int c = choice;
        print->addAction(Translate(text), this, [this, c] { m_form.openPrintStudio(c); });
    }
    PrintBitBtn->setMenu(print);
    PrintBitBtn->setEnabled(false);
    v->addWidget(PrintBitBtn);
    v->addSpacing(8);
    v->addWidget(new QLabel(Translate(7127)));
    // Created by buildTargetSide without a parent; it gets its parent widget through this layout.
    v->addWidget(TextEdit);
    v->addStretch(1);
    return side;
}

// Builds the slideshow grid and connects its edits, drags, drops and keys to the page's methods.
// It also creates the caption field, though buildPreviewSide places it.
QWidget *PictureTabsheet::buildTargetSide()
{
    auto *box = new QGroupBox(Translate(7051));
    auto *v = new QVBoxLayout(box);
    InputGrid = new PictureGrid(box);
    InputGrid->setObjectName(QStringLiteral("InputGrid"));
    InputGrid->setColumnCount(ColumnCount);
    InputGrid->setHorizontalHeaderLabels({QString(), QStringLiteral("#"), Translate(7053), Translate(7054),
                                          Translate(7055), Translate(596), Translate(7057), Translate(7058),
                                          Translate(7059), Translate(7062)});
    InputGrid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    InputGrid->horizontalHeader()->setStretchLastSection(true);
    // A double click is deliberately absent from the edit triggers, because rowDoubleClicked opens
    // the settings dialog for the row.
    InputGrid->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    // With this policy Qt emits customContextMenuRequested instead of showing a menu; attach()
    // connects that signal and opens the popup.
    InputGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    InputGrid->setColumnWidth(ColThumb, 100);
    InputGrid->setColumnWidth(ColPosition, 36);
    InputGrid->setColumnWidth(ColFilename, 140);
    InputGrid->setColumnWidth(ColEffect, 180);
    InputGrid->setColumnWidth(ColTime, 70);
    InputGrid->setColumnWidth(ColText, 180);
    InputGrid->setColumnWidth(ColQuality, 90);
    m_delegate = new PictureCellDelegate(ColEffect, ColTime, ColQuality, InputGrid);
    // The delegate gets its own copy of the names. Every value it commits still passes through
    // editCell, which checks times and transitions and restores the old value if one is refused.
    m_delegate->transitions = m_transitions;
    m_delegate->times = PictureList::TimeList();
    m_delegate->commit = [this](int row, int column, const QString &text) { editCell(row, column, text); };
    InputGrid->setItemDelegate(m_delegate);
    InputGrid->dragData = [this] { return pictureDragData(); };
    // These are the kinds of data dropOnInputGrid can handle. A new drag format has to be added in
    // both places, or the grid refuses it before the drop handler sees it.
    InputGrid->accepts = [](const QMimeData *d) {
        return d->hasFormat(PictureDrag::kSourceRows) || d->hasFormat(PictureDrag::kPictureRows)
               || d->hasFormat(PictureDrag::kTransition) || d->hasUrls();
    };
    InputGrid->dropped = [this](const QMimeData *d, int row) { return dropOnInputGrid(d, row); };
    InputGrid->deletePressed = [this] { BtnRemoveMarkedClick(); };
    // selectedRows() is sorted, so the dialog opens for the lowest selected row in the list: with
    // rows 2, 5 and 7 selected it is row 7. Without a selection the current row is used, and -1 is
    // turned away by openPictureSettings.
    InputGrid->enterPressed = [this] {
        const std::vector<int> rows = selectedRows();
        openPictureSettings(rows.empty() ? m_current : rows.back());
    };
    InputGrid->rowDoubleClicked = [this](int row) { openPictureSettings(row); };
    // The signal also fires when just the column changes, and the test filters those cases out. It
    // also ends the round trip when setCurrentRow has moved the cell itself.
    connect(InputGrid, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row != m_current)
            setCurrentRow(row);
    });
    v->addWidget(InputGrid, 1);

    TextEdit = new QLineEdit;
    TextEdit->setObjectName(QStringLiteral("TextEdit"));
    // Typing goes straight into the current picture and its grid row. Code that fills the field
    // blocks its signals first; without that, merely selecting another row would mark the
    // slideshow as changed.
    connect(TextEdit, &QLineEdit::textChanged, this, [this](const QString &caption) {
        if (m_current < 0 || !m_life || m_current >= int(show().pictures.size()))
            return;
        show().pictures[size_t(m_current)].GText = caption;
        refreshRow(m_current);
        setModified();
    });
    ZielfensterLabel = new QLabel;
    ZielfensterLabel->setObjectName(QStringLiteral("ZielfensterLabel"));
    v->addWidget(ZielfensterLabel);
    return box;
}

// Builds the strip of animated transition samples, with paging by arrows or scroll bar and a menu
// that applies a transition to all, selected or unselected rows. Paging goes through setBarPage,
// which keeps slots, labels and scroll bar in step.
QWidget *PictureTabsheet::buildTransitionBar()
{
    auto *panel = new QFrame;
    EffectsPanel = panel;
    panel->setObjectName(QStringLiteral("EffectsPanel"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto *v = new QVBoxLayout(panel);
    v->setContentsMargins(6, 4, 6, 4);
    v->setSpacing(2);
    auto *head = new QHBoxLayout;
    Label4 = new QLabel;
    Label5 = new QLabel;
    QFont bold = Label5->font();
    bold.setBold(true);
    Label4->setFont(bold);
    Label5->setFont(bold);
    head->addWidget(Label4);
    head->addWidget(Label5);
    head->addStretch(1);
    ImgFanwerden = new QLabel;
    head->addWidget(ImgFanwerden);
    QMenu *use = nullptr;
    UseEffectButton = menuButton(QStringLiteral("UseEffectButton"), Translate(7128), use);
    using PicturePage::Rows;
    use->addAction(Translate(7129), this, [this] { applyBarTransition(Rows::All); });
    use->addAction(Translate(7130), this, [this] { applyBarTransition(Rows::Selected); });
    use->addAction(Translate(7131), this, [this] { applyBarTransition(Rows::NotSelected); });
    use->addSeparator();
    use->addAction(Translate(7132), this, [this] { applyRandom(Rows::All); });
    use->addAction(Translate(7133), this, [this] { applyRandom(Rows::Selected); });
    use->addAction(Translate(7134), this, [this] { applyRandom(Rows::NotSelected); });
    use->addSeparator();
    use->addAction(Translate(7135), this, &PictureTabsheet::transitionsOff);
    head->addWidget(UseEffectButton);
    EffectRepeatButton = button(QStringLiteral("EffectRepeatButton"), Translate(7136));
    connect(EffectRepeatButton, &QPushButton::clicked, this, &PictureTabsheet::replayBar);
    head->addWidget(EffectRepeatButton);
    v->addLayout(head);

    auto *strip = new QHBoxLayout;
    EffectsleftBtn = toolButton(QStringLiteral("EffectsleftBtn"), QStringLiteral("<"));
    EffectsrightBtn = toolButton(QStringLiteral("EffectsrightBtn"), QStringLiteral(">"));
    strip->addWidget(EffectsleftBtn);
    // The slots are made once and given new styles on paging. Object names count from 1, indices
    // from 0, so slot 0 is "PicShow1". The double click reads slot->style when it happens and
    // therefore follows the page then shown.
    for (int i = 0; i < PicturePage::kBarPreviews; ++i) {
        auto *slot = new TransitionBarSlot;
        slot->setObjectName(QStringLiteral("PicShow%1").arg(i + 1));
        slot->label->setObjectName(QStringLiteral("LB%1").arg(i + 1));
        PicShow[size_t(i)] = slot;
        connect(slot, &TransitionBarSlot::clicked, this, [this, i] { chooseBarPreview(i); });
        connect(slot, &TransitionBarSlot::doubleClicked, this, [this, slot] { applyStyleToSelected(slot->style); });
        strip->addWidget(slot);
    }
    strip->addWidget(EffectsrightBtn);
    strip->addStretch(1);
    v->addLayout(strip);
    ScrollBar1 = new QScrollBar(Qt::Horizontal);
    ScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
    // The scroll bar counts from 1 and the pages from 0: position 1 is page 0. The slot below
    // subtracts 1 and setBarPage adds it again.
    ScrollBar1->setRange(1, PicturePage::kBarPositions);
    ScrollBar1->setPageStep(1);
    v->addWidget(ScrollBar1);
    connect(ScrollBar1, &QScrollBar::valueChanged, this, [this](int position) { setBarPage(position - 1); });
    // Stepping past either end does no harm, because setBarPage clamps the page; at page 0 the
    // left arrow asks for -1 and gets page 0 again.
    connect(EffectsleftBtn, &QPushButton::clicked, this,
            [this] { setBarPage(PicturePage::BarPageOf(m_barFirst) - 1); });
    connect(EffectsrightBtn, &QPushButton::clicked, this,
            [this] { setBarPage(PicturePage::BarPageOf(m_barFirst) + 1); });
    // Gives the slots their first styles. The panel is not on screen yet, so replayBar just stops
    // the players here, and showEvent starts them later.
    setBarPage(0);
    return panel;
}

// Makes a button whose press opens a menu at once. The new menu comes back through the reference
// so the caller can fill it, and it belongs to the button, which deletes it.
QToolButton *PictureTabsheet::menuButton(const QString &name, const QString &caption, QMenu *&menu)
{
    QToolButton *b = toolButton(name, caption);
    menu = new QMenu(b);
    b->setMenu(menu);
    b->setPopupMode(QToolButton::InstantPopup);
    return b;
}

// Creates the four menu buttons above the slideshow grid. The constructor places them afterwards,
// so this must run before that layout row is filled.
void PictureTabsheet::buildMenus()
{
    using PicturePage::Rows;
    QMenu *remove = nullptr;
    RemoveButton = menuButton(QStringLiteral("RemoveButton"), Translate(7142), remove);
    RemoveMarked1 = remove->addAction(Translate(7103), this, &PictureTabsheet::BtnRemoveMarkedClick);
    RemoveAll1 = remove->addAction(Translate(7104), this, &PictureTabsheet::BtnRemoveAllClick);
    remove->addSeparator();
    RemoveWithText1 = remove->addAction(Translate(7105), this, [this] { removeByText(true); });
    RemoveWithoutText1 = remove->addAction(Translate(7106), this, [this] { removeByText(false); });
    remove->addSeparator();
    // One star has a text of its own; for 2 to 5 the number is inserted into a shared text. The
    // action for n stars sits at index n - 1, so five stars is RemoveStars[4].
    for (int stars = 1; stars <= 5; ++stars) {
        const QString caption = stars == 1 ? Translate(7107) : Translate(7108).arg(stars);
        RemoveStars[size_t(stars - 1)] = remove->addAction(caption, this, [this, stars] { removeByQuality(stars); });
    }

    QMenu *sort = nullptr;
    SortDSButton = menuButton(QStringLiteral("SortDSButton"), Translate(7109), sort);
    const std::pair<int, PictureList::SortKey> keys[] = {
        {7110, PictureList::SortKey::Quality}, {7111, PictureList::SortKey::FileDate},
        {7112, PictureList::SortKey::FileName}, {7113, PictureList::SortKey::Path},
        {7114, PictureList::SortKey::ExifDate}, {7115, PictureList::SortKey::Text}};
    for (const auto &[text, key] : keys)
        sort->addAction(Translate(text), this, [this, key = key] { sortPictures(key); });

    QMenu *time = nullptr;
    TimeButton = menuButton(QStringLiteral("TimeButton"), Translate(7116), time);
    // The first pass makes the entries for all pictures, the second those for the selected ones,
    // with a separator after each block. 60 seconds has a separate text instead of a number put
    // into the common one.
    for (const Rows which : {Rows::All, Rows::Selected}) {
        const bool all = which == Rows::All;
        for (int seconds : PicturePage::TimeMenuSeconds()) {
            const QString caption = seconds == 60 ? Translate(all ? 7119 : 7120)
                                                  : Translate(all ? 7117 : 7118).arg(seconds);
            QAction *a = time->addAction(caption, this, [this, which, seconds] { setTimes(which, seconds); });
            // The action carries its seconds as data, so code going through the two action lists
            // can tell the entries apart without reading captions.
            a->setData(seconds);
            (all ? timeAllActions : timeSelectedActions) << a;
        }
        time->addAction(Translate(all ? 7121 : 7122), this, [this, which] { setTimesAsked(which); });
        time->addSeparator();
    }

    QMenu *text = nullptr;
    TextButton = menuButton(QStringLiteral("TextButton"), Translate(596), text);
    text->addAction(Translate(7123), this, [this] { captionsFromNames(Rows::All); });
    text->addAction(Translate(7124), this, [this] { captionsFromNames(Rows::Selected); });
    text->addAction(Translate(7125), this, [this] { clearCaptions(Rows::All); });
    text->addAction(Translate(7126), this, [this] { clearCaptions(Rows::Selected); });
}

// Ties the page to the slideshow lifecycle. The page keeps a plain pointer, so life must exist for
// as long as the page uses it. Meant to be called once: a second call would create the dialogs
// again and connect every signal twice.
void PictureTabsheet::attach(SlideshowLifecycle &life)
{
    m_life = &life;
    life.fillSourceGrid = [this](const QString &folder) { fillSource(folder); };
    // An empty slideshow clears the rows left from the one before. When pictures are listed, this
    // slot leaves the grid as it is.
    connect(&life, &SlideshowLifecycle::slideshowReplaced, this, [this] {
        if (show().pictures.empty())
            fillGrid();
    });
    OpenBitBtn->setEnabled(true);

    // The two dialogs of the page, made once and reused.
    m_effectSelect = new TFEffectSelect(m_ctx, &m_form);
    // Lets the dialog turn the current picture while it is open. openPictureSettings makes its row
    // current first, so the command reaches the picture the dialog shows.
    m_effectSelect->runPictureCommand = [this](const QString &name) { runPictureCommand(name); };
    // A transition chosen in the dialog takes the same way as one typed into the cell: it is
    // checked, stored, shown in the row and played once, before the dialog is closed.
    m_effectSelect->effectChanged = [this](const QString &name) {
        if (m_current >= 0)
            editCell(m_current, ColEffect, name);
    };
    m_timeSelect = new TFTimeselect(m_ctx, &m_form);

    // The slideshow grid's context menu.
    QMenu *popup = m_form.InputGridPopup;
    popup->setObjectName(QStringLiteral("Copypopup"));
    m_form.EinstellungenfraktuellesBild1->setEnabled(true);
    m_form.duplicatepicture1->setEnabled(true);
    // The row comes from the property stored when the menu was opened, not from the current row. A
    // click below the last row leaves -1 there, which openPictureSettings ignores.
    connect(m_form.EinstellungenfraktuellesBild1, &QAction::triggered, this, [this] {
        openPictureSettings(InputGrid->property("popupRow").toInt());
    });
    connect(m_form.duplicatepicture1, &QAction::triggered, this, &PictureTabsheet::duplicateSelected);
    popup->addSeparator();
    // The German interface gets these in German, like "duplicate selected
    // pictures" beside them; the other languages keep the English words.
    const bool german = m_ctx.isGerman();
    SelectAll1 = popup->addAction(german ? QStringLiteral("alle auswählen") : QStringLiteral("select all"), this,
                                  &PictureTabsheet::selectAll);
    UnselectAll1 = popup->addAction(german ? QStringLiteral("Auswahl aufheben") : QStringLiteral("unselect all"), this,
                                    &PictureTabsheet::unselectAll);
    CopyToMenu = popup->addMenu(german ? QStringLiteral("gewählte Bilder kopieren nach")
                                       : QStringLiteral("copy selected to"));
    // Filled each time it opens, so slideshows created or removed in the meantime are shown
    // correctly.
    connect(CopyToMenu, &QMenu::aboutToShow, this, &PictureTabsheet::fillCopyToMenu);
    // The row is stored before the popup appears, because the settings entry reads it. For a
    // scroll area this position is in viewport coordinates, which is what rowAt and the viewport's
    // mapToGlobal expect.
    connect(InputGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        InputGrid->setProperty("popupRow", InputGrid->rowAt(at.y()));
        m_form.InputGridPopup->popup(InputGrid->viewport()->mapToGlobal(at));
    });

    // The transition bar follows the menu entry; files dropped on the window are added.
    connect(m_form.Effekteanzeigen1, &QAction::toggled, this, &PictureTabsheet::showBar);
    // Lets the whole window take dropped files, not just the grid; eventFilter handles the drag
    // and drop events.
    m_form.installEventFilter(this);
}

// ---- state -------------------------------------------------------------------------

Slideshow &PictureTabsheet::show()
{
    // Within this class the name hides QWidget::show(), so a bare show() means the open slideshow
    // and displays nothing. It dereferences m_life, so callers must know that attach() has run.
    return m_life->show();
}

ProjectStore &PictureTabsheet::store()
{
    return m_life->store();
}

// False as well before attach(), which makes it the usual first test of the commands.
bool PictureTabsheet::isOpen() const
{
    return m_life && m_life->isOpen();
}

bool PictureTabsheet::confirm()
{
    return m_ctx.dialogs->askYesNo(Translate(2203));
}

// Two flags are kept, one in the application context and one in the slideshow. Setting them
// together here keeps them from drifting apart.
void PictureTabsheet::setModified()
{
    m_ctx.modified = true;
    if (m_life)
        show().modified = true;
}

// Qt gives no useful order for the selected rows, so they are sorted. Callers depend on that:
// front() is the topmost selected row, back() the lowest.
std::vector<int> PictureTabsheet::selectedRows() const
{
    std::vector<int> rows;
    for (const QModelIndex &index : InputGrid->selectionModel()->selectedRows())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Replaces the selection without moving the current row. Rows outside the grid are skipped. Only
// the grid's own signals are blocked, so the selection model still tells the view to repaint.
void PictureTabsheet::selectRows(const std::vector<int> &rows)
{
    QItemSelectionModel *model = InputGrid->selectionModel();
    const QSignalBlocker block(InputGrid);
    model->clearSelection();
    for (int r : rows)
        if (r >= 0 && r < InputGrid->rowCount())
            model->select(InputGrid->model()->index(r, 0),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// ---- the slideshow grid ---------------------------------------------------------------

void PictureTabsheet::refreshRow(int row)
{
    // The grid can have fewer rows than the list while a change is under way, so both sizes are
    // checked. Callers may pass any row number.
    if (!m_life || row < 0 || row >= int(show().pictures.size()) || row >= InputGrid->rowCount())
        return;
    const PictureEntry &e = show().pictures[size_t(row)];
    // Without the blocker every value written here would be announced by the grid as a changed
    // cell.
    const QSignalBlocker block(InputGrid);
    // Creates the cell on first use and reuses it afterwards, so a refresh doesn't replace items.
    // Only cells marked editable get the flag that lets the delegate open an editor: transition,
    // time and text.
    auto item = [&](int column, const QVariant &value, bool editable = false) {
        QTableWidgetItem *it = InputGrid->item(row, column);
        if (!it) {
            it = new QTableWidgetItem;
            InputGrid->setItem(row, column, it);
        }
        it->setData(Qt::DisplayRole, value);
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
        if (editable)
            flags |= Qt::ItemIsEditable;
        it->setFlags(flags);
        return it;
    };
    // The picture goes into the decoration role and the text stays empty. An entry without a
    // thumbnail writes an empty pixmap, which also wipes the one shown before.
    item(ColThumb, QVariant())->setData(Qt::DecorationRole, e.GThumb.isNull() ? QPixmap() : QPixmap::fromImage(e.GThumb));
    item(ColPosition, row + 1);
    item(ColFilename, e.GFilename);
    item(ColEffect, e.GEffect, true);
    item(ColTime, e.GTime, true);
    item(ColText, e.GText, true);
    item(ColDate, e.GDate);
    item(ColFileDate, e.GFileDate);
    item(ColQuality, e.GQuality);
    item(ColPath, e.GPath);
}

// Rebuilds all rows from the list and then sets the current row. Setting m_current to -1
// beforehand makes it start at the first row; otherwise the row number is kept as far as the list
// still reaches.
void PictureTabsheet::fillGrid()
{
    const bool fresh = m_current < 0;
    const int count = m_life ? int(show().pictures.size()) : 0;
    {
        // Changing the row count can move the grid's current cell, and the signal would call
        // setCurrentRow on a half-filled grid. The block ends before setCurrentRow is called
        // below.
        const QSignalBlocker block(InputGrid);
        InputGrid->clearSelection();
        InputGrid->setRowCount(count);
        for (int r = 0; r < count; ++r)
            refreshRow(r);
    }
    updateCounters();
    updateShowLength(5);
    // If row 7 was current and five pictures remain, min(7, 4) makes row 4 current. An empty list
    // gives -1, meaning no current picture.
    int current = fresh ? 0 : std::min(m_current, count - 1);
    if (count == 0)
        current = -1;
    m_current = -2;   // makes setCurrentRow act even for the same number
    setCurrentRow(current);
}

// The common last step after the list has changed: renumber, rebuild the grid, select the given
// rows and mark the slideshow as modified. It doesn't save the list, so callers that need it on
// disk call SavePictureList themselves.
void PictureTabsheet::afterListChange(const std::vector<int> &select)
{
    PictureList::Renumber(show().pictures);
    fillGrid();
    selectRows(select);
    // fillGrid has put the current row back by its number. With a selection given, its first row
    // becomes current instead, for example the first of several pictures just added.
    if (!select.empty())
        setCurrentRow(select.front());
    // firstRows makes this hint appear once, when the list first has pictures, and not after every
    // later change.
    if (!show().pictures.empty() && !m_life->firstRows) {
        m_life->firstRows = true;
        m_form.showBalloon(2);
    }
    setModified();
    emit pictureListChanged();
}

void PictureTabsheet::updateCounters()
{
    const int count = m_life ? int(show().pictures.size()) : 0;
    ZielfensterLabel->setText(PicturePage::CounterText(Translate(594), count, Translate(595)));
    m_form.PicNrLabel->setText(QString::number(count));
}

void PictureTabsheet::showPictures()
{
    m_current = -1;   // a slideshow read afresh starts with its first row
    fillGrid();
}

// The argument matters only as "3 or not": 3 passes true to the main window, while the 5 from
// fillGrid passes false. Rows the window reports back are repainted.
void PictureTabsheet::updateShowLength(int emptySeconds)
{
    if (!m_life)
        return;
    // The accounting mends unreadable times; their cells show the new value.
    for (int row : m_form.UpdateShowLength(emptySeconds == 3))
        refreshRow(row);
}

// The one way in for a changed cell, whether from the delegate or from the settings dialog.
// Returns whether the value was accepted; a column not handled here is refused.
bool PictureTabsheet::editCell(int row, int column, const QString &text)
{
    if (!m_life || row < 0 || row >= int(show().pictures.size()))
        return false;
    PictureEntry &e = show().pictures[size_t(row)];
    bool taken = false;
    switch (column) {
    case ColTime:
        // The accepted value is stored instead of the typed text, so AcceptTime decides how a time
        // is written in the list.
        if (const auto time = PictureList::AcceptTime(text)) {
            e.GTime = *time;
            taken = true;
        }
        break;
    case ColEffect:
        if (PictureList::AcceptTransition(text, m_transitions)) {
            e.GEffect = text;
            taken = true;
            // Comes after the assignment, because the preview reads the transition from the entry.
            previewTransitionOnce(row);
        }
        break;
    case ColText:
        e.GText = text;
        taken = true;
        // The caption field shows the same text as the current row. Unblocked, its textChanged
        // slot would write the caption back and mark the slideshow as changed a second time.
        if (row == m_current) {
            const QSignalBlocker block(TextEdit);
            TextEdit->setText(text);
        }
        break;
    default:
        break;
    }
    // A refused value shows the old one again.
    refreshRow(row);
    if (taken) {
        setModified();
        updateShowLength(3);
    }
    return taken;
}

// Makes a row current and brings caption, grid cell, buttons and preview in line with it. Numbers
// past the end become the last row, and -1 means none. The same number again does nothing, which
// is why fillGrid first sets m_current to -2.
void PictureTabsheet::setCurrentRow(int row)
{
    const int count = m_life ? int(show().pictures.size()) : 0;
    if (row >= count)
        row = count - 1;
    if (row == m_current)
        return;
    m_current = row;
    // Happens on every real pass through here. As fillGrid forces such a pass, a list change drops
    // the undo pictures too, even if the row number stays the same.
    DeleteRotationUndoPictures(m_ctx);
    {
        const QSignalBlocker block(TextEdit);
        TextEdit->setText(row >= 0 ? show().pictures[size_t(row)].GText : QString());
    }
    // NoUpdate moves the current cell and leaves the selection alone, so several selected rows
    // stay selected. The blocker keeps currentCellChanged from leading back into this method.
    if (row >= 0 && InputGrid->currentRow() != row) {
        const QSignalBlocker block(InputGrid);
        InputGrid->selectionModel()->setCurrentIndex(InputGrid->model()->index(row, ColFilename),
                                                     QItemSelectionModel::NoUpdate);
    }
    setPictureButtonsEnabled(row >= 0);
    // The old picture goes at once, so it can't be taken for the new row's during the delay.
    // Switching pages also puts away a transition that was playing.
    LEADImage2->clear();
    PreviewStack->setCurrentWidget(LEADImage2);
    // Starting a running timer restarts its interval, so quick changes of row end in one preview.
    // Without a row, a pending preview is cancelled.
    if (row >= 0)
        m_previewTimer.start();
    else
        m_previewTimer.stop();
}

void PictureTabsheet::setPictureButtonsEnabled(bool on)
{
    for (QToolButton *b : {BtnBildLinks, BtnBildRechts, BtNBildDrehen, BtnHorzSpiegeln, BtnVertSpiegeln})
        b->setEnabled(on);
    BildbearbeitungBitBtn->setEnabled(on);
}

// Opens the current picture in the editor and shows the result. The row is looked up again by its
// file afterwards, because its number is not taken for granted once the editor has run. Returns
// false if nothing was edited or the file is no longer listed.
bool PictureTabsheet::editCurrentPicture()
{
    if (!isOpen() || m_current < 0 || m_current >= int(show().pictures.size()) || !BildbearbeitungBitBtn->isEnabled())
        return false;
    m_form.closeBalloon();
    // A preview still pending could otherwise fire while the editor is working on the same file.
    m_previewTimer.stop();
    const QString path = PictureList::FileOfRow(show().pictures[size_t(m_current)]);
    if (!m_form.editorWindow().EditPicture(m_form.editorSettings(path)))
        return false;
    // The row of that file becomes current and shows the edited picture;
    // its transition starts again from the random entry.
    int row = -1;
    // Stops at the first match; if several rows use the same file, the topmost one is refreshed
    // and becomes current.
    for (int r = 0; r < int(show().pictures.size()) && row < 0; ++r)
        if (PictureList::FileOfRow(show().pictures[size_t(r)]) == path)
            row = r;
    if (row < 0 || !PictureList::RefreshAfterEdit(show(), row, m_transitions.value(1)))
        return false;
    refreshRow(row);
    selectRows({row});
    // Set directly instead of through setCurrentRow, which would return early for the same row and
    // otherwise add the preview delay. showPreview draws the edited picture straight away.
    m_current = row;
    setModified();
    showPreview();
    return true;
}

// Lets the editor create a text page as a picture file and adds that file like any other picture.
// Returns true only if the slideshow took it.
bool PictureTabsheet::insertTextPage()
{
    if (!isOpen())
        return false;
    m_form.closeBalloon();
    TBildModulForm &editor = m_form.editorWindow();
    editor.ConfigureEditor(m_form.editorSettings(QString()));
    // The page is written to the temporary folder at 1600 by 1200. An empty name means no page was
    // made, and the slideshow stays as it was.
    const QString file = editor.CreateTextPage(1600, 1200, m_form.bkgColor(), QDir::tempPath() + u'/');
    if (file.isEmpty())
        return false;
    // At the first selected row, appended when none is selected.
    const std::vector<int> rows = selectedRows();
    // addFiles takes -1 as "append". With rows 4 and 6 selected the page goes in at row 4, and the
    // picture there moves down.
    const int added = addFiles({file}, rows.empty() ? -1 : rows.front());
    // Removed whether or not the page was added, so no list entry may depend on this temporary
    // file.
    QFile::remove(file);
    return added > 0;
}

// Draws the current picture into the preview. It runs from the timer as well as directly, and the
// list may have shrunk since the timer started, so the row is checked again.
void PictureTabsheet::showPreview()
{
    if (!m_life || m_current < 0 || m_current >= int(show().pictures.size()))
        return;
    const QString path = PictureList::FileOfRow(show().pictures[size_t(m_current)]);
    // Before its first layout the label may have no size, and the stack's is used. Half the box is
    // requested from the decoder: for 240 by 180 that is 120 by 90.
    const QSize box = LEADImage2->size().isEmpty() ? PreviewStack->size() : LEADImage2->size();
    // A reduced DCT scale is enough for a preview of this size.
    QImage picture = JpegIO::decodeFile(path, box.scaled(box, Qt::KeepAspectRatio) / 2);
    // Files JpegIO can't decode are tried with Qt's own reader. Its automatic rotation is off, so
    // an orientation mark in the file doesn't turn the picture here.
    if (picture.isNull()) {
        QImageReader reader(path);
        reader.setAutoTransform(false);
        picture = reader.read();
    }
    // An unreadable file leaves the preview empty instead of showing the picture of another row.
    if (picture.isNull()) {
        LEADImage2->clear();
        return;
    }
    // Fitted into the box with its proportions kept, so the black background shows at the sides of
    // a narrower picture.
    LEADImage2->setPixmap(QPixmap::fromImage(picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    PreviewStack->setCurrentWidget(LEADImage2);
    // New and Open hide the preview; the stack shows a page only when it
    // changes to it, and this one may have been its page all along.
    LEADImage2->show();
}

// Plays the transition into the given row, from the picture before it or, for row 0, from black.
// If either picture can't be prepared, the preview stays as it is.
void PictureTabsheet::previewTransitionOnce(int row)
{
    const std::vector<PictureEntry> &pictures = show().pictures;
    if (row < 0 || row >= int(pictures.size()))
        return;
    const QImage from = row == 0 ? preview::blackPicture()
                                 : preview::preparePicture(PictureList::FileOfRow(pictures[size_t(row - 1)]));
    const QImage to = preview::preparePicture(PictureList::FileOfRow(pictures[size_t(row)]));
    if (from.isNull() || to.isNull())
        return;
    PicShow1X->setStyle(StyleOfName(pictures[size_t(row)].GEffect));
    PreviewStack->setCurrentWidget(PicShow1X);
    // The last argument is false here, whereas the bar's samples in replayBar are played with
    // true.
    PicShow1X->play(from, to, false);
}

// ---- source grid -------------------------------------------------------------------

void PictureTabsheet::setSourceBusy(bool busy)
{
    // Override cursors are stacked, so each one set needs exactly one restore. Ignoring a repeated
    // state keeps the two balanced even if a fill is started twice or ended twice.
    if (busy == m_sourceBusy)
        return;
    m_sourceBusy = busy;
    if (busy) {
        m_form.statusBar()->showMessage(Translate(7145));
        QApplication::setOverrideCursor(Qt::BusyCursor);
    } else {
        m_form.statusBar()->clearMessage();
        QApplication::restoreOverrideCursor();
        PicProgressBar->setVisible(false);
    }
}

// The busy state is set before the fill starts, so that a fill ending at once still finds
// something for fillFinished to clear.
void PictureTabsheet::fillSource(const QString &folder)
{
    setSourceBusy(true);
    m_source->fill(folder);
}

// Clears the busy state itself and doesn't wait for fillFinished. Should that signal still arrive,
// setSourceBusy ignores the second call.
void PictureTabsheet::stopSourceFill()
{
    if (m_source)
        m_source->stop();
    setSourceBusy(false);
}

// Adds the chosen files straight to the slideshow, without passing through the source grid. The
// folder of the last file is remembered as the starting point for next time.
void PictureTabsheet::OpenPictures()
{
    m_form.closeBalloon();
    // A remembered folder that no longer exists is replaced by an empty start path.
    const QString start = QFileInfo(m_ctx.settings.picSource).isDir() ? m_ctx.settings.picSource : QString();
    const QStringList files = m_ctx.dialogs->openFiles(Translate(7100), start,
                                                       PicturePage::PictureFilter(m_ctx.languageWord));
    if (files.isEmpty())
        return;
    m_ctx.settings.picSource = QFileInfo(files.last()).absolutePath();
    addFiles(files);
    m_form.showBalloon(2);
}

void PictureTabsheet::OpenFolder()
{
    m_form.closeBalloon();
    const QString folder = SourceGridView::askFolder(
        *m_ctx.dialogs, [this](int n) { return Translate(n); }, m_ctx.settings.picSource,
        m_ctx.folders.slideshowRoot, m_ctx.folders.programFolder);
    if (folder.isEmpty())
        return;
    // Kept before picSource is overwritten, because the converted copies belong to the folder
    // being left. Choosing the same folder again, even spelled differently, leaves them in place.
    const QString previous = m_ctx.settings.picSource;
    if (cleanFolder(folder) != cleanFolder(previous))
        PictureList::DeleteConvertedCopies(previous);
    m_ctx.settings.picSource = folder;
    // The same folder again fills the grid only when it shows something else.
    if (cleanFolder(folder) != cleanFolder(m_source->folder()) || OpenGrid->rowCount() == 0)
        fillSource(folder);
    m_form.showBalloon(1);
}

void PictureTabsheet::sortSource(int column)
{
    m_source->sortBy(SourceGridView::Column(column));
    if (column != SourceGridView::ColExif)
        setModified();
}

// ---- adding -----------------------------------------------------------------------

int PictureTabsheet::addFiles(const QStringList &files, int row)
{
    // Adds files to the open slideshow, beginning at the given row or at the end, and returns how
    // many were taken. All ways of adding new picture files on this page come through here:
    // buttons, drops, the file dialog and the text page.
    if (!isOpen() || files.isEmpty())
        return 0;
    m_form.closeBalloon();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A single file is added without the progress bar.
    const bool progress = files.size() > 1;
    if (progress) {
        PicProgressBar->setRange(0, int(files.size()));
        PicProgressBar->setValue(0);
        PicProgressBar->show();
    }
    std::vector<int> added;
    for (const QString &file : files) {
        const int count = int(show().pictures.size());
        // Only files that were accepted move the insertion point. With row 3, ten pictures and the
        // second of three files refused, the others land at 3 and 4 without a gap. A row outside
        // the list, such as -1, appends.
        const int at = (row >= 0 && row < count) ? row + int(added.size()) : -1;
        const int placed = store().AddPicture(file, at);
        if (placed >= 0)
            added.push_back(placed);
        if (progress) {
            PicProgressBar->setValue(PicProgressBar->value() + 1);
            // Lets the bar repaint during the loop. User input is held back, because a click on a
            // command now could change the list while it is being extended.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    }
    // The bar is shared with the source fill, so it stays visible if such a fill is still running.
    if (progress && !m_sourceBusy)
        PicProgressBar->hide();
    // Comes before the early return, so the wait cursor is also taken away when no file was
    // accepted.
    QApplication::restoreOverrideCursor();
    if (added.empty())
        return 0;
    // Pictures added after "alle entfernen" make the slideshow worth keeping again.
    m_ctx.discard = false;
    show().discard = false;
    m_ctx.projectFolder = show().folder;
    store().SavePictureList();
    afterListChange(added);
    return int(added.size());
}

// Serves the ">" button and a double click in the source grid. Pictures go to the end of the list.
void PictureTabsheet::BtnAddMarkedClick()
{
    const QStringList paths = m_source->selectedPaths();
    if (paths.isEmpty()) {
        m_ctx.dialogs->message(Translate(10004));
        return;
    }
    addFiles(paths);
}

void PictureTabsheet::BtnAddAllClick()
{
    addFiles(m_source->allPaths());
}

// Packs the marked source files as UTF-8 paths, one per line, the form dropOnInputGrid splits
// again. Returns null when nothing is marked.
QMimeData *PictureTabsheet::sourceDragData() const
{
    const QStringList paths = m_source->selectedPaths();
    if (paths.isEmpty())
        return nullptr;
    auto *data = new QMimeData;
    data->setData(PictureDrag::kSourceRows, paths.join(u'\n').toUtf8());
    return data;
}

// Packs row numbers, not files, since dropping them back on the grid moves existing entries. The
// numbers fit the list as it stands when the drag begins.
QMimeData *PictureTabsheet::pictureDragData() const
{
    QStringList rows;
    for (int r : selectedRows())
        rows << QString::number(r);
    if (rows.isEmpty())
        return nullptr;
    auto *data = new QMimeData;
    data->setData(PictureDrag::kPictureRows, rows.join(u'\n').toUtf8());
    return data;
}

// Decides by data format what a drop means: source files are inserted, slideshow rows are moved, a
// transition is assigned, anything else is tried as files. The page's own formats are tested
// before URLs.
bool PictureTabsheet::dropOnInputGrid(const QMimeData *data, int row)
{
    if (!data || !isOpen())
        return false;
    if (data->hasFormat(PictureDrag::kSourceRows)) {
        const QStringList paths = QString::fromUtf8(data->data(PictureDrag::kSourceRows)).split(u'\n', Qt::SkipEmptyParts);
        addFiles(paths, row);
        return true;
    }
    if (data->hasFormat(PictureDrag::kPictureRows)) {
        std::vector<int> rows;
        for (const QString &r : QString::fromUtf8(data->data(PictureDrag::kPictureRows)).split(u'\n', Qt::SkipEmptyParts))
            rows.push_back(r.toInt());
        moveRows(rows, row);
        return true;
    }
    if (data->hasFormat(PictureDrag::kTransition))
        return dropStyle(data->data(PictureDrag::kTransition).toInt(), row);
    return dropFiles(data);
}

// Takes files dragged in from outside, on the grid or anywhere on the window. They are appended,
// since no row is passed on. False leaves the drop unaccepted.
bool PictureTabsheet::dropFiles(const QMimeData *data)
{
    if (!data || !isOpen() || !data->hasUrls())
        return false;
    const QStringList files = PicturePage::LocalFiles(data->urls());
    if (files.isEmpty())
        return false;
    addFiles(files);
    return true;
}

bool PictureTabsheet::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_form) {
        // Qt delivers a Drop only to a widget that accepted the drag on entry, so the drag has to
        // be accepted here for the branch below to be reached.
        if (event->type() == QEvent::DragEnter) {
            auto *drag = static_cast<QDragEnterEvent *>(event);
            if (isOpen() && drag->mimeData()->hasUrls()) {
                drag->acceptProposedAction();
                return true;
            }
        } else if (event->type() == QEvent::Drop) {
            auto *drop = static_cast<QDropEvent *>(event);
            if (dropFiles(drop->mimeData())) {
                drop->acceptProposedAction();
                return true;
            }
        }
    } else if ((watched == LEADImage2 || watched == PicShow1X) && event->type() == QEvent::MouseButtonDblClick) {
        if (m_life && !show().pictures.empty()) {
            setModified();
            if (BildbearbeitungBitBtn->isEnabled())
                editCurrentPicture();
        }
        // A double click on the preview counts as handled even with an empty slideshow and goes no
        // further.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- removing, moving, sorting -----------------------------------------------------------

void PictureTabsheet::BtnRemoveMarkedClick()
{
    // Removes the selected pictures after a question. On an empty list it clears leftover copies
    // from the slideshow folder instead. Serves the "<" button, the menu entry and the delete key.
    if (!isOpen() || !confirm())
        return;
    m_form.closeBalloon();
    if (show().pictures.empty()) {
        // Nothing listed: the folder's leftover picture copies go.
        if (!show().folder.isEmpty()) {
            // The check above matters: QDir takes an empty path as the working directory, and the
            // loop would delete the pictures there. The name filter ignores case, so "A.JPG" goes
            // as well.
            QDir folder(show().folder);
            for (const QString &name : folder.entryList({QStringLiteral("*.jpg")}, QDir::Files))
                folder.remove(name);
        }
        return;
    }
    const int removed = PictureList::RemoveWithFiles(store(), selectedRows());
    if (removed == 0) {
        m_ctx.dialogs->message(Translate(10006));
        return;
    }
    // The old row number may now belong to another picture, so fillGrid is made to start at the
    // first row.
    m_current = -1;
    store().SavePictureList();
    afterListChange();
}

// Empties the list in memory and sets the discard flags; SavePictureList is not called, so the
// stored list isn't rewritten here. addFiles takes the flags back as soon as a picture is added.
void PictureTabsheet::BtnRemoveAllClick()
{
    if (!isOpen() || !m_ctx.dialogs->askYesNo(Translate(10007)))
        return;
    m_form.closeBalloon();
    show().pictures.clear();
    m_current = -1;
    fillGrid();
    setModified();
    // The folder goes at the next save unless pictures are added again.
    m_ctx.discard = true;
    show().discard = true;
    emit pictureListChanged();
}

// Takes rows out of the list without saving it, unlike BtnRemoveMarkedClick, which removes through
// the store and saves. An empty set of rows changes nothing and doesn't mark the slideshow as
// modified.
void PictureTabsheet::removeRowsOnly(const std::vector<int> &rows)
{
    if (rows.empty())
        return;
    PictureList::RemoveRows(show().pictures, rows);
    m_current = -1;
    afterListChange();
}

void PictureTabsheet::removeByText(bool withText)
{
    if (!isOpen() || !confirm())
        return;
    removeRowsOnly(PictureList::RowsByText(show().pictures, withText));
}

void PictureTabsheet::removeByQuality(int stars)
{
    if (!isOpen() || !confirm())
        return;
    removeRowsOnly(PictureList::RowsWithQuality(show().pictures, PictureList::QualityOfStars(stars)));
}

void PictureTabsheet::MoveUpBtnClick()
{
    moveSelected(PictureList::MoveUp);
}

void PictureTabsheet::MoveDownBtnClick()
{
    moveSelected(PictureList::MoveDown);
}

// Shared by both arrow buttons. The given function reorders the list and returns the rows' new
// positions; selecting those lets the user press the button repeatedly to carry the same pictures
// further.
void PictureTabsheet::moveSelected(std::vector<int> (*move)(std::vector<PictureEntry> &, std::vector<int>))
{
    if (!isOpen())
        return;
    const std::vector<int> rows = selectedRows();
    if (!rows.empty())
        afterListChange(move(show().pictures, rows));
}

// An empty result means nothing was moved, so the slideshow isn't marked as changed.
// dropOnInputGrid has already checked that a slideshow is open.
void PictureTabsheet::moveRows(const std::vector<int> &rows, int to)
{
    const std::vector<int> placed = PicturePage::MoveRowsTo(show().pictures, rows, to);
    if (!placed.empty())
        afterListChange(placed);
}

void PictureTabsheet::sortPictures(PictureList::SortKey key)
{
    if (!isOpen())
        return;
    // The selection is cleared, because the old row numbers now point at other pictures. The
    // current row keeps its number, so a different picture may become current.
    PictureList::Sort(show().pictures, key);
    afterListChange();
}

// ---- time, text and transition menus -------------------------------------------------------

bool PictureTabsheet::changeRows(PicturePage::Rows which, bool ask,
                                 const std::function<void(std::vector<PictureEntry> &, const std::vector<int> &)> &change)
{
    // Runs one change over all, selected or unselected rows, then rebuilds the grid. The change
    // may alter values but must keep the number and order of entries, because the old selection is
    // put back by row number afterwards.
    if (!isOpen() || (ask && !confirm()))
        return false;
    // Read before the change, because rebuilding the grid clears the selection.
    const std::vector<int> selected = selectedRows();
    change(show().pictures, PicturePage::RowsFor(which, InputGrid->rowCount(), selected));
    afterListChange(selected);
    return true;
}

void PictureTabsheet::setTimes(PicturePage::Rows which, int seconds)
{
    changeRows(which, true, [seconds](auto &pictures, const auto &rows) { PicturePage::SetTimes(pictures, rows, seconds); });
}

void PictureTabsheet::setTimesAsked(PicturePage::Rows which)
{
    if (!isOpen())
        return;
    // Asked before anything changes; 0 means the dialog was cancelled. The dialog itself serves as
    // the confirmation, so changeRows is told not to ask again.
    const int seconds = askSeconds();
    if (seconds > 0)
        changeRows(which, false,
                   [seconds](auto &pictures, const auto &rows) { PicturePage::SetTimes(pictures, rows, seconds); });
}

void PictureTabsheet::captionsFromNames(PicturePage::Rows which)
{
    changeRows(which, true, PicturePage::CaptionsFromNames);
}

void PictureTabsheet::clearCaptions(PicturePage::Rows which)
{
    changeRows(which, true, PicturePage::ClearCaptions);
}

// Gives the transition chosen in the bar to the rows. Without a choice so far, the first visible
// sample is taken. The missing selection is reported before the confirmation, so the user isn't
// asked about a change that would touch no row.
void PictureTabsheet::applyBarTransition(PicturePage::Rows which)
{
    if (!isOpen())
        return;
    if (chosenStyle() <= 0)
        chooseBarPreview(0);
    if (which == PicturePage::Rows::Selected && selectedRows().empty()) {
        m_ctx.dialogs->message(PicturePage::NoSelectionMessage(m_ctx.languageWord));
        return;
    }
    const QString name = NameOfStyle(chosenStyle(), m_ctx.languageWord);
    changeRows(which, true, [&name](auto &pictures, const auto &rows) { PicturePage::SetTransition(pictures, rows, name); });
}

void PictureTabsheet::applyRandom(PicturePage::Rows which)
{
    // Entry 1 of the transition list is the random one; transitionsOff uses entry 0 in the same
    // way.
    const QString name = m_transitions.value(1);
    changeRows(which, true, [&name](auto &pictures, const auto &rows) { PicturePage::SetTransition(pictures, rows, name); });
}

void PictureTabsheet::transitionsOff()
{
    const QString name = m_transitions.value(0);
    changeRows(PicturePage::Rows::All, true,
               [&name](auto &pictures, const auto &rows) { PicturePage::SetTransition(pictures, rows, name); });
}

// Answers a double click on a sample. Unlike the menu commands it asks no question before changing
// the selected rows.
void PictureTabsheet::applyStyleToSelected(int style)
{
    if (!isOpen())
        return;
    const std::vector<int> rows = selectedRows();
    if (rows.empty()) {
        m_ctx.dialogs->message(PicturePage::NoSelectionMessage(m_ctx.languageWord));
        return;
    }
    PicturePage::SetTransition(show().pictures, rows, NameOfStyle(style, m_ctx.languageWord));
    afterListChange(rows);
}

bool PictureTabsheet::dropStyle(int style, int row)
{
    if (!isOpen() || style < 0 || style > transitions::kLastStyle)
        return false;
    std::vector<int> rows = selectedRows();
    // With two or more rows selected, a dropped transition goes to all of them, wherever it lands:
    // rows 2, 5 and 7 change even if the drop hits row 9. With fewer, only the row under the
    // pointer changes, and a drop outside the rows is refused.
    if (rows.size() < 2)
        rows = row >= 0 ? std::vector<int>{row} : std::vector<int>{};
    if (rows.empty())
        return false;
    // The user's own selection is restored, not the rows that were changed, so a drop doesn't
    // select the row it hit.
    const std::vector<int> keep = selectedRows();
    PicturePage::SetTransition(show().pictures, rows, NameOfStyle(style, m_ctx.languageWord));
    afterListChange(keep);
    return true;
}

// ---- transition bar ----------------------------------------------------------------------

void PictureTabsheet::setBarPage(int page)
{
    // Both arrows and the scroll bar come here, and the clamp keeps every request within the pages
    // 0 to kBarPositions - 1.
    page = std::clamp(page, 0, PicturePage::kBarPositions - 1);
    m_barFirst = PicturePage::BarFirstStyle(page);
    {
        // Without the block, setting the scroll bar would emit valueChanged and enter this method
        // a second time.
        const QSignalBlocker block(ScrollBar1);
        ScrollBar1->setValue(PicturePage::BarPageOf(m_barFirst) + 1);
    }
    for (int i = 0; i < PicturePage::kBarPreviews; ++i) {
        TransitionBarSlot *slot = PicShow[size_t(i)];
        // Neighbouring slots show consecutive styles: if the page begins with style 13, slot 2
        // shows style 15. Label, player and the later double click all follow slot->style.
        slot->style = m_barFirst + i;
        slot->label->setText(NameOfStyle(slot->style, m_ctx.languageWord));
        slot->player->setStyle(slot->style);
    }
    chooseBarPreview(-1);
    replayBar();
}

// Remembers the style of the chosen slot, not the slot itself. After paging, the mark shows again
// wherever that style appears, and no slot is marked while it is on another page.
void PictureTabsheet::chooseBarPreview(int slot)
{
    // -1 only repaints the labels after paging.
    if (slot >= 0 && slot < PicturePage::kBarPreviews)
        m_chosenStyle = PicShow[size_t(slot)]->style;
    const int chosen = chosenStyle();
    for (TransitionBarSlot *s : PicShow)
        s->setChosen(s->style == chosen);
}

int PictureTabsheet::chosenStyle() const
{
    return m_chosenStyle;
}

// Loads the two sample pictures when the bar is first played and then keeps them. They are scaled
// once to the size of the first player, ignoring proportions, so that they fill it. If the first
// picture is missing, the next replay tries again.
void PictureTabsheet::loadBarPictures()
{
    if (!m_barFrom.isNull())
        return;
    const QSize size = PicShow[0]->player->size();
    auto load = [&](const char *name) {
        const QImage picture = preview::preparePicture(m_ctx.folders.programFolder + QLatin1String(name));
        return picture.isNull() ? QImage() : picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    };
    m_barFrom = load("preview1.jpg");
    m_barTo = load("preview2.jpg");
}

// Plays the visible samples anew, or stops them all when the bar can't be seen. isVisible() is
// also false while the page or window around the panel is hidden, so nothing is animated out of
// sight.
void PictureTabsheet::replayBar()
{
    if (!EffectsPanel->isVisible()) {
        for (TransitionBarSlot *s : PicShow)
            s->player->stop();
        return;
    }
    loadBarPictures();
    for (TransitionBarSlot *s : PicShow)
        s->player->play(m_barFrom, m_barTo, true);
}

void PictureTabsheet::showBar(bool on)
{
    // Has to come before replayBar, which looks at the panel's visibility to decide between
    // playing and stopping.
    EffectsPanel->setVisible(on);
    m_ctx.settings.effectsVisible = on;
    m_form.setMinimumHeight(on ? kMinHeightWithBar : kMinHeightWithoutBar);
    if (on) {
        if (chosenStyle() <= 0)
            chooseBarPreview(0);
        replayBar();
        m_form.showBalloon(2);
    } else {
        replayBar();   // stops the players
    }
}

// By the time this event arrives Qt has shown the child widgets, so replayBar finds the panel
// visible, provided the bar is switched on.
void PictureTabsheet::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    replayBar();
}

// Stops the players directly. During a hide event the panel may still count as visible, and
// replayBar would then start them instead.
void PictureTabsheet::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    for (TransitionBarSlot *s : PicShow)
        s->player->stop();
}

// ---- picture commands ------------------------------------------------------------------------

bool PictureTabsheet::turnPicture(PictureList::Turn turn)
{
    // Turns or mirrors the current picture and refreshes its row and preview. Used by the page's
    // buttons and, through runPictureCommand, by the settings dialog. False means there was no
    // current picture or the turn failed.
    if (!isOpen() || m_current < 0 || m_current >= int(show().pictures.size()))
        return false;
    m_form.closeBalloon();
    const int row = m_current;
    // The number goes up with every attempt, so each turn gets an undo file name of its own and
    // doesn't overwrite an earlier one.
    const QString undo = PicturePage::UndoPicturePath(m_ctx.folders.workFolder, ++m_undoNumber);
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool turned = PictureList::TurnPicture(show(), row, turn, undo, &error);
    // Restored before the result is tested, so that the error message doesn't appear under a wait
    // cursor.
    QApplication::restoreOverrideCursor();
    if (!turned) {
        m_ctx.dialogs->message(PicturePage::TurnFailedMessage(m_ctx.languageWord, error), QStringLiteral("Error"),
                               UserDialogs::Icon::Error);
        return false;
    }
    refreshRow(row);
    selectRows({row});
    setModified();
    // The preview is redrawn right away, so a delayed one still waiting would only decode the
    // picture a second time.
    m_previewTimer.stop();
    showPreview();
    return true;
}

// Translates the control names sent by the settings dialog into turns; they match the object names
// of the page's own buttons. An unknown name does nothing and returns false.
bool PictureTabsheet::runPictureCommand(const QString &controlName)
{
    static const std::pair<const char *, PictureList::Turn> commands[] = {
        {"BtnBildRechts", PictureList::Turn::Right}, {"BtnBildLinks", PictureList::Turn::Left},
        {"BtNBildDrehen", PictureList::Turn::Half}, {"BtnHorzSpiegeln", PictureList::Turn::MirrorLeftRight},
        {"BtnVertSpiegeln", PictureList::Turn::MirrorTopBottom}};
    for (const auto &[name, turn] : commands)
        if (controlName == QLatin1String(name))
            return turnPicture(turn);
    return false;
}

// ---- context menu -------------------------------------------------------------------------

void PictureTabsheet::selectAll()
{
    InputGrid->selectAll();
}

void PictureTabsheet::unselectAll()
{
    InputGrid->clearSelection();
}

// Copies the selected pictures and selects the copies.
void PictureTabsheet::duplicateSelected()
{
    if (!isOpen())
        return;
    const int before = int(show().pictures.size());
    if (PictureList::Duplicate(store(), selectedRows()) == 0)
        return;
    store().SavePictureList();
    // The copies are taken to be at the end of the list: with ten pictures before and two
    // duplicated, rows 10 and 11 are selected.
    std::vector<int> added;
    for (int r = before; r < int(show().pictures.size()); ++r)
        added.push_back(r);
    afterListChange(added);
}

void PictureTabsheet::fillCopyToMenu()
{
    CopyToMenu->clear();
    if (!isOpen())
        return;
    // Only the last part of the path, since the menu entries are compared by folder name. This
    // keeps the open slideshow from being offered as its own target.
    const QString open = QFileInfo(show().folder).fileName();
    for (const QString &entry : store().ListProjects()) {
        const QString folder = ProjectList::folderOfEntry(entry);
        if (folder.isEmpty() || folder == open)
            continue;
        CopyToMenu->addAction(entry, this, [this, folder] { copySelectedTo(folder); });
    }
}

// Copies the selected pictures into another slideshow and leaves that one open. The order is
// essential: remember the entries, save the open slideshow, load the target, then add the files
// with their time, text and transition.
void PictureTabsheet::copySelectedTo(const QString &folderName)
{
    if (!isOpen())
        return;
    const std::vector<int> rows = selectedRows();
    if (rows.empty()) {
        m_ctx.dialogs->message(PicturePage::NoSelectionMessage(m_ctx.languageWord));
        return;
    }
    // The folder name is appended directly, so slideshowRoot has to end with a separator.
    const QString target = m_ctx.folders.slideshowRoot + folderName;
    // A folder without this file isn't treated as a slideshow. The test comes before the open one
    // is saved and replaced, so giving up here changes nothing.
    if (!QFileInfo(ProjectFiles::join(target, QStringLiteral("Diashow.ini"))).isFile())
        return;
    // Full copies, not references or row numbers, because loading the target replaces the list
    // they come from.
    std::vector<PictureEntry> copies;
    for (int r : rows)
        copies.push_back(show().pictures[size_t(r)]);

    // The open slideshow is saved first, so its copies are there to be copied from.
    m_life->saveNow();
    // From here on show() means the target slideshow. The context's folder, flags and the window
    // title are brought in line below before pictures are added.
    store().LoadSlideshow(target);
    m_ctx.projectFolder = show().folder;
    m_ctx.modified = false;
    m_ctx.discard = false;
    m_life->showToControls();
    m_form.setWindowTitle(show().title.isEmpty() ? m_ctx.branding.productName
                                                 : m_ctx.branding.productName + QStringLiteral(" : ") + show().title);
    for (const PictureEntry &c : copies) {
        // Gives the row of the new entry, or a negative number if the file couldn't be added; such
        // a picture is skipped and the rest are still copied.
        const int at = store().AddPicture(PictureList::FileOfRow(c));
        if (at < 0)
            continue;
        // Fetched anew for each picture, because adding the next one may move the vector's
        // elements and leave an older reference dangling.
        PictureEntry &e = show().pictures[size_t(at)];
        e.GTime = c.GTime;
        e.GText = c.GText;
        e.GEffect = c.GEffect;
    }
    store().SavePictureList();
    // The row number belonged to the slideshow just left, so the display starts again without a
    // current row.
    m_current = -1;
    m_life->showInGrids();
    // Set after loading has cleared the flag, since the added pictures are a change to the target
    // slideshow.
    setModified();
    emit m_life->slideshowReplaced();
}

// Shows the settings dialog for one row and writes the accepted values back. Rows outside the
// list, such as -1 from a click below the last row, are ignored.
void PictureTabsheet::openPictureSettings(int row)
{
    m_form.closeBalloon();
    if (!isOpen() || row < 0 || row >= int(show().pictures.size()))
        return;
    // The dialog's turn buttons and transition choice act on m_current, so the row must be current
    // before the dialog opens.
    setCurrentRow(row);
    // The picture before this one, which the transition starts from. The first row has none and
    // passes an empty path.
    const QString previous = row > 0 ? PictureList::FileOfRow(show().pictures[size_t(row - 1)]) : QString();
    m_effectSelect->setTransitionList(m_transitions);
    m_effectSelect->fill(show().pictures[size_t(row)], previous);
    // Cancelling skips the write-back below. Turns and transitions already applied through the
    // dialog's callbacks are in the list by then and stay there.
    if (m_life->execDialog(*m_effectSelect) != QDialog::Accepted)
        return;
    // The dialog's turns may have refreshed the row; its place stays the same.
    const PictureSettings::Values values = m_effectSelect->values();
    bool modified = false;
    PictureSettings::WriteBack(show().pictures[size_t(row)], values, modified);
    setModified();
    {
        // The entry already has this caption. With signals active, setting the field would store
        // it and refresh the row once more.
        const QSignalBlocker block(TextEdit);
        TextEdit->setText(values.caption);
    }
    refreshRow(row);
    // A new time changes the length of the show. The 3 passes true to the accounting, as it does
    // after an edit in a cell.
    updateShowLength(3);
}

// Returns the chosen number of seconds, or 0 if the dialog was cancelled, so setTimesAsked treats
// 0 as "leave the times alone".
int PictureTabsheet::askSeconds()
{
    m_timeSelect->setWindowTitle(TimeButton->text());
    if (m_life->execDialog(*m_timeSelect) != QDialog::Accepted)
        return 0;
    return m_timeSelect->seconds();
}
