/*
 * Runs the picture editor's main window: it builds menus, tool bars, tool panel and side panels,
 * opens single pictures or whole folders into working copies, and passes tool results to the
 * document. PictureDocument holds the pictures and the undo steps, while the window mirrors them
 * in the file list, the view and the status bar. Tools read the picture through currentPicture(),
 * which settles a pending full decode, and hand their result to takeResult(). Folder conversion
 * and large decodes run on worker threads, and the folder worker reaches the widgets through
 * queued calls. Hiding the window stores the view settings, clears the working files and emits
 * closed, which ends the wait in EditPicture().
 */
#include "fBildModul.h"

#include "EditorIcons.h"
#include "EditorTools.h"
#include "PicInPicTools.h"
#include "PictureView.h"
#include "fLeadEffects.h"
#include "fRahmen.h"
#include "fZelEffects.h"

#include "app/AppContext.h"
#include "mainwindow/GradientPanel.h"
#include "util/IniFile.h"
#include "util/QVT_Exif.h"
#include "util/QVT_PictureFormat.h"
#include "util/UserDialogs.h"

#include <QFontMetrics>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QChildEvent>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QListWidget>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <QtConcurrent>

#include <cmath>

namespace {

// Text numbers of the editor's block in the translation table.
enum Text : int {
    // The enumerators are plain ints that go straight into T(). Many other captions are fetched by
    // a bare number at the place of use, so a search for a text has to cover both forms.
    kWorkingFolderWarning = 22001,
    kOpeningFiles = 22002,
    kPleaseWait = 22003,
    kMakingThumbnails = 22004,
    kPercentPleaseWait = 22005,
    kMarkAreaFirst = 22006,
    kMarkAreaFirstRedEye = 22007,
    kChooseEyeColour = 22008,
    kInvalidRatio = 22009,
    kPictureSaved = 22010,
    kAllSaved = 22011,
    kPicture = 22012,
    kAlreadyExists = 22013,
    kReplace = 22014,
    kSavePicturesTitle = 22015,
    kAttention = 22016,
    kNotSavedYet = 22021,
    kSaveNow = 22022,
    kSaveQuestionTitle = 22020,
    kSavingFile = 22024,
    kChooseSaveFolder = 22025,
    kAbortReading = 22026,
    kTooLarge = 22027,
    kCannotRead = 22028,
    kCannotSave = 22029,
    kSavePicture = 22030,
    kOpenPicture = 22031,
    kOpenSeries = 22032,
    kSaveSeries = 22033,
    kNewPicture = 22034,
    kUndoEditing = 22035,
    kExit = 22036,
    kPixel = 22108,
    kBitColours = 22109,
    kExifExplained = 22110,
    kNoExif = 22111,
    kNotYet = 22137,
};

// Qt separates the entries with ";;". The last entry joins the picture types and lists the
// patterns in lower and upper case, for file systems that tell the two apart.
const char *const kOpenFilter =
    "JPG (*.jpg);;JPEG (*.jpeg);;Bitmap (*.bmp);;CompuServe GIF Image (*.gif);;TIF (*.tif);;TIFF (*.tiff);;"
    "JPG, JPEG, BMP, GIF, TIF, TIFF (*.jpg *.jpeg *.bmp *.gif *.tif *.tiff *.JPG *.JPEG *.BMP *.GIF *.TIF *.TIFF)";
// There is no joined entry here, because savePictureDialog() reads the output format from the
// extension of the chosen name.
const char *const kSaveFilter =
    "JPG (*.jpg);;JPEG (*.jpeg);;Bitmap (*.bmp);;CompuServe GIF Image (*.gif);;TIF (*.tif);;TIFF (*.tiff)";

// Pairs the text number of an eye colour with the colour that removeRedEyeNow() passes to the
// retouching.
struct EyeColour {
    int text;
    QRgb colour;
};
// The order is a contract with EyeColourBox: its row 0 is the prompt, so row n belongs to entry n
// - 1. Row 1 is black, which removeRedEyeNow() treats specially; inserting an entry in front of it
// would move that special case to another colour.
const EyeColour kEyeColours[] = {
    {22099, qRgb(0, 0, 0)},     {22100, qRgb(104, 150, 196)}, {22101, qRgb(120, 155, 119)},
    {22102, qRgb(128, 128, 128)}, {22103, qRgb(18, 10, 7)},   {22104, qRgb(96, 144, 150)},
};

// Height-to-width ratios of the print formats, horizontal and vertical.
const double kRatios[4][2] = {{9.0 / 13, 13.0 / 9}, {10.0 / 15, 15.0 / 10}, {13.0 / 18, 18.0 / 13}, {20.0 / 30, 30.0 / 20}};

} // namespace

// One tool command with its three faces: panel button, menu entry and symbol bar entry. They share
// one run function, so enabling, hiding and hooking have to be done on the three together.
struct TBildModulForm::Tool {
    QString name;
    int text = 0;
    int group = 0;
    // The two hide flags exclude each other in applyLayout(): this one counts in the compact
    // layout, smallScreenHidden counts outside it on a screen at most 768 pixels high.
    bool compactHidden = false;
    bool smallScreenHidden = false;
    // Plain pointers, as the widgets belong to their Qt parents: the button to ToolPanel, the
    // actions to their menu and to the symbol bar.
    QPushButton *button = nullptr;
    QAction *symbol = nullptr;
    QAction *menuItem = nullptr;
    // Empty until setToolHandler() fills it. An empty function keeps the tool disabled even when a
    // picture is open.
    std::function<void()> run;
};

// The order of the build calls matters. buildToolPanel() adds to the menus and the symbol bar from
// buildMenus(), buildCentre() puts the finished ToolPanel into its layout, and buildSidePanels()
// extends the layout of the central widget. Hooking tools comes after that, because
// setToolHandler() ends in updateUndo(), which touches the red-eye undo button.
TBildModulForm::TBildModulForm(AppContext &ctx, QWidget *parent)
    : QMainWindow(parent)
    , m_ctx(ctx)
    , m_doc(std::make_unique<PictureDocument>(WorkingCopy::Folders::in(ctx.folders.workFolder)))
{
    setObjectName(QStringLiteral("BildModulForm"));
    resize(1100, 760);
    m_doc->folders().create();
    m_doc->folders().emptyThumb();
    m_doc->folders().emptyTemp();
    buildMenus();
    buildToolPanel();
    buildCentre();
    buildSidePanels();
    hookOwnTools();
    EditorTools::Install(*this);
    PicInPicTools::Install(*this);
    setPictureCommandsEnabled(false);
    Hilfe1->menuAction()->setVisible(false);
    FarbenDesProgramms1->setVisible(false);
}

// The folder worker holds a pointer to this window and posts calls to it, so it has to be finished
// before the members go. The full decode holds just a path, but its thread is waited for as well.
TBildModulForm::~TBildModulForm()
{
    abortFolderReading();
    m_fullDecode.waitForFinished();
}

QString TBildModulForm::T(int number) const
{
    return m_ctx.Translate(number);
}

// Root and name are joined without a separator, so the root has to end in a slash.
QString TBildModulForm::workFile(const QString &name) const
{
    return m_doc->folders().root + name;
}

// ---- building --------------------------------------------------------------------------

void TBildModulForm::buildMenus()
{
    QMenuBar *bar = menuBar();
    Datei1 = bar->addMenu(T(22037));
    NeuesBild1 = Datei1->addAction(T(kNewPicture));
    NeuesBild1->setEnabled(false);   // needs the size dialog of the geometry tools
    BildOeffnen1 = Datei1->addAction(T(kOpenPicture), this, &TBildModulForm::openPictureDialog);
    BilderserieOeffnen1 = Datei1->addAction(T(kOpenSeries), this, &TBildModulForm::openSeriesDialog);
    BildSpeichern1 = Datei1->addAction(T(kSavePicture), this, [this] { savePictureDialog(); });
    BilderserieSpeichern1 = Datei1->addAction(T(kSaveSeries), this, [this] { saveSeriesDialog(); });
    Rueckgaengig1 = Datei1->addAction(T(22098), this, &TBildModulForm::undo);
    Datei1->addSeparator();
    Programmbeenden1 = Datei1->addAction(T(kExit), this, &QWidget::close);

    Bildrotation1 = bar->addMenu(T(22082));
    Bildmanipulation1 = bar->addMenu(T(22052));
    Bildeffekte1 = bar->addMenu(T(22081));
    Zusatzfunktionen1 = bar->addMenu(T(22054));

    Tools1 = bar->addMenu(T(22038));
    Exif1 = Tools1->addAction(T(22043));
    Exif1->setCheckable(true);
    connect(Exif1, &QAction::toggled, this, &TBildModulForm::showExif);
    for (int text : {22044, 22045, 22046})
        Tools1->addAction(T(text))->setEnabled(false);   // conversion, file types, mail come with their tools

    Druckstudio1 = bar->addMenu(T(22041));
    // The print studio is a callable that may be set after the window was built, so it is tested
    // when the command runs. The entry starts disabled and setPictureCommandsEnabled() releases it
    // once a picture is open and the callable is there.
    DruckstudioStarten1 = Druckstudio1->addAction(T(22042), this, [this] {
        if (printStudio)
            printStudio(*this);
    });
    DruckstudioStarten1->setEnabled(false);

    Einstellungen1 = bar->addMenu(T(22039));
    // Makes a checkable entry where checked means hidden. A change of state goes to applyLayout(),
    // which reads the check marks again, so no separate flags need to be kept in step.
    auto hideItem = [&](int text) {
        QAction *a = Einstellungen1->addAction(T(text));
        a->setCheckable(true);
        connect(a, &QAction::toggled, this, &TBildModulForm::applyLayout);
        return a;
    };
    LogoAusblenden1 = hideItem(22047);
    BefehleAusblenden1 = hideItem(22048);
    SymboleAusblenden1 = hideItem(22049);
    ButtonsAusblenden1 = hideItem(22050);
    FarbenDesProgramms1 = Einstellungen1->addAction(QStringLiteral("Farben des Programms"));

    Hilfe1 = bar->addMenu(T(22040));

    CommandBar = addToolBar(QStringLiteral("Befehle"));
    CommandBar->setObjectName(QStringLiteral("CommandBar"));
    CommandBar->setMovable(false);
    // The two open buttons drop down their history; the plain command is
    // the panel's first line.
    BildOeffnenBtn = CommandBar->addAction(T(kOpenPicture), this, [this] { showHistory(m_historyMode == 1 ? 0 : 1); });
    BildOeffnenBtn->setObjectName(QStringLiteral("BildOeffnenBtn"));
    BilderserieOeffnenBtn = CommandBar->addAction(T(kOpenSeries), this, [this] { showHistory(m_historyMode == 2 ? 0 : 2); });
    BilderserieOeffnenBtn->setObjectName(QStringLiteral("BilderserieOeffnenBtn"));
    // These are the same QAction objects as in the file menu. Enabling, disabling or giving an
    // icon to one of them therefore shows in both places.
    CommandBar->addAction(BildSpeichern1);
    CommandBar->addAction(BilderserieSpeichern1);
    CommandBar->addAction(Rueckgaengig1);
    CommandBar->addAction(DruckstudioStarten1);
    // The commands keep their captions beside the drawings.
    CommandBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    CommandBar->setIconSize(QSize(24, 24));
    BildSpeichern1->setObjectName(QStringLiteral("BildSpeichern1"));
    BilderserieSpeichern1->setObjectName(QStringLiteral("BilderserieSpeichern1"));
    Rueckgaengig1->setObjectName(QStringLiteral("Rueckgaengig1"));
    DruckstudioStarten1->setObjectName(QStringLiteral("DruckstudioStarten1"));
    // The drawing is looked up by the object name, so this loop has to stay behind the
    // setObjectName() calls above. An action added without a name would be looked up with an empty
    // one.
    for (QAction *a : CommandBar->actions())
        a->setIcon(EditorIcons::ForControl(m_ctx.folders.programFolder, a->objectName()));
    // Starts a second tool bar row, so the symbols lie below the captioned commands instead of
    // beside them.
    addToolBarBreak();
    SymbolBar = addToolBar(QStringLiteral("Symbole"));
    SymbolBar->setObjectName(QStringLiteral("SymbolBar"));
    SymbolBar->setMovable(false);
    SymbolBar->setIconSize(QSize(24, 24));
}

// Creates the three controls of a tool, wires them to one shared function and files the tool under
// its name. The menus, ToolPanel and SymbolBar have to exist already. The tool begins disabled
// with a "not yet" hint until setToolHandler() gives it something to do.
void TBildModulForm::addTool(const QString &name, int text, int group, QMenu *menu, bool compactHidden,
                             bool smallScreenHidden)
{
    auto tool = std::make_unique<Tool>();
    tool->name = name;
    tool->text = text;
    tool->group = group;
    tool->compactHidden = compactHidden;
    tool->smallScreenHidden = smallScreenHidden;
    tool->button = new QPushButton(T(text), ToolPanel);
    tool->button->setObjectName(name);
    tool->menuItem = menu->addAction(T(text));
    tool->menuItem->setObjectName(name + QStringLiteral("Item"));
    // Without its drawing a symbol shows the caption's first two letters.
    const QIcon icon = EditorIcons::ForControl(m_ctx.folders.programFolder, name);
    tool->symbol = SymbolBar->addAction(icon.isNull() ? T(text).left(2) : T(text));
    tool->symbol->setIcon(icon);
    tool->menuItem->setIcon(icon);
    tool->symbol->setToolTip(T(text));
    tool->symbol->setObjectName(name + QStringLiteral("Symbol"));
    // The handlers below keep this raw pointer. It stays valid when m_tools grows, because the
    // vector moves the unique_ptrs and not the Tool objects behind them.
    Tool *t = tool.get();
    auto run = [this, t] {
        if (!t->run)
            return;
        // Starting another tool closes an open crop or red-eye panel first. The three tools named
        // here are left out because startCrop() and startRedEye() call hideToolPanels() themselves
        // before they open their own panel.
        if (t->name != QLatin1String("ZuschneidenBtn") && t->name != QLatin1String("PapierabzuegeBtn")
            && t->name != QLatin1String("RoteAugenBtn"))
            hideToolPanels();
        t->run();
    };
    connect(tool->button, &QPushButton::clicked, this, run);
    connect(tool->menuItem, &QAction::triggered, this, run);
    connect(tool->symbol, &QAction::triggered, this, run);
    for (QObject *o : std::initializer_list<QObject *>{tool->button, tool->menuItem, tool->symbol})
        o->setProperty("toolDisabledUntilHooked", true);
    tool->button->setEnabled(false);
    tool->menuItem->setEnabled(false);
    tool->symbol->setEnabled(false);
    tool->button->setToolTip(T(kNotYet));
    // The size before push_back is the index the new tool will get: 0 for the first one, 1 for the
    // second. Swapping the two lines would shift the lookups by one.
    m_toolIndex.insert(name, int(m_tools.size()));
    m_tools.push_back(std::move(tool));
}

// Creates the group captions and registers the tools in the order in which they are stacked.
// layoutToolButtons() sets a caption whenever the group number changes from one tool to the next,
// so the tools of one group have to stay next to each other.
void TBildModulForm::buildToolPanel()
{
    ToolPanel = new GradientPanel;
    ToolPanel->setObjectName(QStringLiteral("ToolPanel"));
    ToolPanel->setFixedWidth(170);
    // The position in m_groupLabels is the group number given to addTool(): rotation 0,
    // manipulation 1, effects 2, extra functions 3. A new group needs its caption at the matching
    // place.
    for (int text : {22051, 22052, 22053, 22054}) {
        auto *label = new QLabel(T(text), ToolPanel);
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
        m_groupLabels << label;
    }
    addTool(QStringLiteral("BildLinksBtn"), 22055, 0, Bildrotation1, false);
    addTool(QStringLiteral("BildRechtsBtn"), 22056, 0, Bildrotation1, false);
    addTool(QStringLiteral("Bild180Btn"), 22057, 0, Bildrotation1, false);
    addTool(QStringLiteral("VertSpiegelnBtn"), 22058, 0, Bildrotation1, false);
    addTool(QStringLiteral("HorzSpiegelnBtn"), 22059, 0, Bildrotation1, false);
    addTool(QStringLiteral("FreiRechtsBtn"), 22060, 0, Bildrotation1, false, true);
    addTool(QStringLiteral("FreiLinksBtn"), 22061, 0, Bildrotation1, false, true);
    addTool(QStringLiteral("ZuschneidenBtn"), 22062, 1, Bildmanipulation1, false);
    addTool(QStringLiteral("PapierabzuegeBtn"), 22063, 1, Bildmanipulation1, true);
    addTool(QStringLiteral("GroesseBtn"), 22064, 1, Bildmanipulation1, false);
    addTool(QStringLiteral("AutoVerbessernBtn"), 22065, 1, Bildmanipulation1, true);
    addTool(QStringLiteral("HelligkeitBtn"), 22066, 2, Bildeffekte1, false);
    addTool(QStringLiteral("WeitereEffekteBtn"), 22067, 2, Bildeffekte1, false);
    // The submenu is created between two addTool() calls so that it stands directly below the
    // entry for further effects.
    Effekte1 = Bildeffekte1->addMenu(T(22115));
    addTool(QStringLiteral("FarbkorrekturBtn"), 22068, 2, Bildeffekte1, false);
    addTool(QStringLiteral("SchaerferBtn"), 22069, 2, Bildeffekte1, false);
    addTool(QStringLiteral("TextBtn"), 22070, 2, Bildeffekte1, false);
    addTool(QStringLiteral("RahmenBtn"), 22071, 2, Bildeffekte1, true);
    addTool(QStringLiteral("ZeichnenBtn"), 22073, 2, Bildeffekte1, true);
    addTool(QStringLiteral("MorphingBtn"), 22074, 2, Bildeffekte1, true);
    addTool(QStringLiteral("MaskenBtn"), 22072, 3, Zusatzfunktionen1, true);
    addTool(QStringLiteral("RoteAugenBtn"), 22075, 3, Zusatzfunktionen1, true);
    addTool(QStringLiteral("BildInBildBtn"), 22076, 3, Zusatzfunktionen1, true);
    addTool(QStringLiteral("ClipartsBtn"), 22077, 3, Zusatzfunktionen1, true);
    addTool(QStringLiteral("SymboleBtn"), 22078, 3, Zusatzfunktionen1, true);
    addTool(QStringLiteral("CollagenBtn"), 22079, 3, Zusatzfunktionen1, true);
    addTool(QStringLiteral("StapelBtn"), 22080, 3, Zusatzfunktionen1, true);

    // Each effect gets its own entry in the submenu. The index is captured by value and stored in
    // selectedEffect before the dialog opens, so the dialog can find the effect that was picked.
    for (int i = 0; i < kEffectCount; ++i) {
        const EffectEntry &e = EffectList()[size_t(i)];
        QAction *a = Effekte1->addAction(T(e.textNumber));
        a->setData(i);
        connect(a, &QAction::triggered, this, [this, i] {
            hideToolPanels();
            selectedEffect = i;
            effectDialog().openEffectList();
        });
        effectItems << a;
    }

    UndoBtn = new QPushButton(T(kUndoEditing), ToolPanel);
    UndoBtn->setObjectName(QStringLiteral("UndoBtn"));
    connect(UndoBtn, &QPushButton::clicked, this, &TBildModulForm::undo);
    BackBtn = new QPushButton(T(22112), ToolPanel);
    BackBtn->setObjectName(QStringLiteral("BackBtn"));
    connect(BackBtn, &QPushButton::clicked, this, &QWidget::close);
    FotosEntwickelnBtn = new QPushButton(T(22083), ToolPanel);
    FotosEntwickelnBtn->setObjectName(QStringLiteral("FotosEntwickelnBtn"));
    FotosEntwickelnBtn->setVisible(false);
    FotosEntwickelnBtn->setEnabled(false);   // photo ordering comes with the print studio
    // eventFilter() uses this for two things: a resize lays the buttons out again, and the pointer
    // entering the panel closes the history list.
    ToolPanel->installEventFilter(this);
}

// Lays out the logo and tool panel on the left, the view with its zoom row in the middle, and
// fills the status bar. The slider is the master of the zoom: buttons set the slider, and its
// valueChanged passes the number on to the view.
void TBildModulForm::buildCentre()
{
    auto *centre = new QWidget;
    auto *h = new QHBoxLayout(centre);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);

    auto *left = new QWidget;
    auto *lv = new QVBoxLayout(left);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->setSpacing(0);
    LogoImage = new QLabel;
    LogoImage->setObjectName(QStringLiteral("LogoImage"));
    LogoImage->setAlignment(Qt::AlignCenter);
    lv->addWidget(LogoImage);
    lv->addWidget(ToolPanel, 1);
    h->addWidget(left);

    auto *middle = new QWidget;
    auto *mv = new QVBoxLayout(middle);
    mv->setContentsMargins(4, 4, 4, 4);
    ImageView = new PictureView;
    mv->addWidget(ImageView, 1);
    auto *zoomRow = new QHBoxLayout;
    ZoomLabel = new QLabel;
    ZoomBar = new QSlider(Qt::Horizontal);
    ZoomBar->setObjectName(QStringLiteral("ZoomBar"));
    // Percent. The lower end of 2 is the same floor that fitZoom() uses.
    ZoomBar->setRange(2, 1000);
    ZoomBar->setValue(100);
    Zoom100Btn = new QPushButton(QStringLiteral("100%"));
    ZoomFitBtn = new QPushButton(T(22107));
    zoomRow->addWidget(ZoomLabel);
    zoomRow->addWidget(ZoomBar, 1);
    zoomRow->addWidget(Zoom100Btn);
    zoomRow->addWidget(ZoomFitBtn);
    mv->addLayout(zoomRow);
    h->addWidget(middle, 1);
    setCentralWidget(centre);

    auto zoomText = [this](int v) { ZoomLabel->setText(T(22105) + u' ' + QString::number(v) + u'%'); };
    zoomText(100);
    connect(ZoomBar, &QSlider::valueChanged, this, [this, zoomText](int v) {
        zoomText(v);
        ImageView->setZoom(v);
    });
    // The way back from the view to the slider. The blocker keeps the slider from sending the
    // value to the view again; since that also silences the label update tied to valueChanged, the
    // text is set here by hand.
    connect(ImageView, &PictureView::zoomChanged, this, [this](int v) {
        const QSignalBlocker block(ZoomBar);
        ZoomBar->setValue(v);
        ZoomLabel->setText(T(22105) + u' ' + QString::number(v) + u'%');
    });
    connect(Zoom100Btn, &QPushButton::clicked, this, [this] { ZoomBar->setValue(100); });
    connect(ZoomFitBtn, &QPushButton::clicked, this, &TBildModulForm::fitZoom);
    connect(ImageView, &PictureView::pointerMoved, this, [this](QPoint at, bool over) {
        StatusPosition->setText(over ? QStringLiteral("X:%1 Y:%2").arg(at.x()).arg(at.y()) : QString());
    });
    // In red-eye mode the last marked area is remembered. Empty rectangles are skipped, so a
    // selection that is cleared when the picture changes does not wipe the memory that undo and a
    // repeated run rely on.
    connect(ImageView, &PictureView::selectionChanged, this, [this](QRect r) {
        CropSizeLabel->setText(QString::number(r.width()) + u'x' + QString::number(r.height()) + u' ' + T(kPixel));
        if (m_redEyeMode && !r.isEmpty())
            m_redEyeSelection = r;
    });

    StatusPosition = new QLabel;
    StatusText = new QLabel;
    Progress = new QProgressBar;
    Progress->setRange(0, 100);
    Progress->setMaximumWidth(160);
    Progress->setVisible(false);
    AbortReadBtn = new QPushButton(T(kAbortReading));
    AbortReadBtn->setObjectName(QStringLiteral("AbortReadBtn"));
    AbortReadBtn->setVisible(false);
    connect(AbortReadBtn, &QPushButton::clicked, this, &TBildModulForm::abortFolderReading);
    statusBar()->addWidget(StatusPosition);
    statusBar()->addWidget(StatusText, 1);
    statusBar()->addPermanentWidget(AbortReadBtn);
    statusBar()->addPermanentWidget(Progress);
}

// Builds the right-hand column with file list, EXIF text, crop and red-eye panels, and the
// floating history list. It adds itself to the layout made in buildCentre(), so it has to run
// after that.
void TBildModulForm::buildSidePanels()
{
    auto *side = new QWidget;
    side->setFixedWidth(250);
    auto *v = new QVBoxLayout(side);
    v->setContentsMargins(4, 4, 4, 4);

    FileListBox = new QListWidget;
    FileListBox->setObjectName(QStringLiteral("FileListBox"));
    FileListBox->setIconSize(QSize(105, 70));
    FileListBox->setUniformItemSizes(true);
    // Clearing the list reports row -1, and a row that is already the document's selection needs
    // no second load; both are filtered out here.
    connect(FileListBox, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row != m_doc->selected())
            selectItem(row);
    });
    v->addWidget(FileListBox, 1);

    ExifPanel = new QTextEdit;
    ExifPanel->setObjectName(QStringLiteral("ExifPanel"));
    ExifPanel->setReadOnly(true);
    ExifPanel->setVisible(false);
    v->addWidget(ExifPanel, 1);

    // Crop panel.
    CropPanel = new QFrame;
    CropPanel->setObjectName(QStringLiteral("CropPanel"));
    auto *cv = new QVBoxLayout(CropPanel);
    auto *cropHelp = new QLabel(QStringLiteral("<b>") + T(22084) + QStringLiteral("</b><br>") + T(22085));
    cropHelp->setWordWrap(true);
    cv->addWidget(cropHelp);
    FormatGroup = new QGroupBox(T(22087));
    auto *fv = new QVBoxLayout(FormatGroup);
    auto *formats = new QButtonGroup(this);
    // The button ids 0 to 3 are the row numbers of kRatios, so the captions have to keep the same
    // order as that table.
    const char *names[] = {"9 x 13", "10 x 15", "13 x 18", "20 x 30"};
    for (int i = 0; i < 4; ++i) {
        auto *r = new QRadioButton(QString::fromLatin1(names[i]));
        r->setChecked(i == 0);
        formats->addButton(r, i);
        fv->addWidget(r);
    }
    OrientationGroup = new QGroupBox(T(22088));
    auto *ov = new QVBoxLayout(OrientationGroup);
    auto *orientation = new QButtonGroup(this);
    auto *horizontal = new QRadioButton(T(22089));
    horizontal->setChecked(true);
    auto *vertical = new QRadioButton(T(22090));
    orientation->addButton(horizontal, 0);
    orientation->addButton(vertical, 1);
    ov->addWidget(horizontal);
    ov->addWidget(vertical);
    // Orientation id 1 is vertical. The groups report idClicked for clicks by the user, so
    // setChecked() in the building code does not trigger this.
    auto update = [this, formats, orientation] { setRatioFormat(formats->checkedId(), orientation->checkedId() == 1); };
    connect(formats, &QButtonGroup::idClicked, this, update);
    connect(orientation, &QButtonGroup::idClicked, this, update);
    cv->addWidget(FormatGroup);
    cv->addWidget(OrientationGroup);
    RatioLabel = new QLabel(T(22091));
    cv->addWidget(RatioLabel);
    RatioEdit = new QLineEdit;
    RatioEdit->setObjectName(QStringLiteral("RatioEdit"));
    cv->addWidget(RatioEdit);
    // textEdited reports typing but not setText(), so setRatioFormat() can fill the field without
    // coming back here. A comma is accepted as decimal sign: "0,75" becomes 0.75. Text that is no
    // number, or a value of zero or less, passes 0 to the view.
    connect(RatioEdit, &QLineEdit::textEdited, this, [this](const QString &text) {
        bool ok = false;
        const double ratio = QString(text).replace(u',', u'.').toDouble(&ok);
        ImageView->setAspectRatio(ok && ratio > 0 ? ratio : 0);
    });
    CropSizeLabel = new QLabel;
    cv->addWidget(CropSizeLabel);
    CropBtn = new QPushButton(T(22086));
    CropBtn->setObjectName(QStringLiteral("CropBtn"));
    CropCancelBtn = new QPushButton(T(22018));
    cv->addWidget(CropBtn);
    cv->addWidget(CropCancelBtn);
    connect(CropBtn, &QPushButton::clicked, this, &TBildModulForm::cropNow);
    connect(CropCancelBtn, &QPushButton::clicked, this, &TBildModulForm::hideToolPanels);
    CropPanel->setVisible(false);
    v->addWidget(CropPanel);

    // Red-eye panel.
    RedEyePanel = new QFrame;
    RedEyePanel->setObjectName(QStringLiteral("RedEyePanel"));
    auto *rv = new QVBoxLayout(RedEyePanel);
    rv->addWidget(new QLabel(T(22092)));
    EyeColourBox = new QComboBox;
    EyeColourBox->setObjectName(QStringLiteral("EyeColourBox"));
    // Row 0 is a prompt and no colour; removeRedEyeNow() refuses to work while it is selected.
    EyeColourBox->addItem(T(22093));
    for (const EyeColour &c : kEyeColours)
        EyeColourBox->addItem(T(c.text));
    rv->addWidget(EyeColourBox);
    // Builds a slider with a caption that shows its value. The slider comes in as a reference to a
    // pointer, so the call fills the member itself. The label is the context of the connection,
    // which therefore ends together with the label.
    auto bar = [&](int text, int lo, int hi, int start, QSlider *&slider) {
        auto *label = new QLabel(T(text) + u' ' + QString::number(start));
        slider = new QSlider(Qt::Horizontal);
        slider->setRange(lo, hi);
        slider->setValue(start);
        connect(slider, &QSlider::valueChanged, label, [this, label, text](int v) {
            label->setText(T(text) + u' ' + QString::number(v));
        });
        rv->addWidget(label);
        rv->addWidget(slider);
    };
    bar(22094, 80, 180, 143, ThresholdBar);
    bar(22095, 75, 100, 95, LightnessBar);
    RedEyeBtn = new QPushButton(T(22075));
    RedEyeBtn->setObjectName(QStringLiteral("RedEyeBtn"));
    RedEyeUndoBtn = new QPushButton(T(22098));
    RedEyeDoneBtn = new QPushButton(T(22096));
    auto *moreHelp = new QPushButton(T(22097));
    rv->addWidget(RedEyeBtn);
    rv->addWidget(RedEyeUndoBtn);
    rv->addWidget(RedEyeDoneBtn);
    rv->addWidget(moreHelp);
    connect(RedEyeBtn, &QPushButton::clicked, this, &TBildModulForm::removeRedEyeNow);
    // Undo puts another picture into the view, so the remembered area is marked again. The user
    // can then try the same eye with other slider values without marking it anew.
    connect(RedEyeUndoBtn, &QPushButton::clicked, this, [this] {
        undo();
        if (!m_redEyeSelection.isEmpty())
            ImageView->setSelection(m_redEyeSelection);
    });
    connect(RedEyeDoneBtn, &QPushButton::clicked, this, &TBildModulForm::finishRedEye);
    connect(moreHelp, &QPushButton::clicked, this, [this] {
        QDesktopServices::openUrl(QUrl::fromLocalFile(m_ctx.folders.programFolder + m_ctx.branding.helpFolder
                                                      + QStringLiteral("roteaugen.html")));
    });
    RedEyePanel->setVisible(false);
    v->addWidget(RedEyePanel);

    // The central layout is the horizontal one from buildCentre(); the new column goes to its
    // right end.
    auto *dock = qobject_cast<QHBoxLayout *>(centralWidget()->layout());
    dock->addWidget(side);

    // The history drop-down floats over the window below the command bar.
    HistoryPanel = new QListWidget(this);
    HistoryPanel->setObjectName(QStringLiteral("HistoryPanel"));
    HistoryPanel->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    HistoryPanel->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    HistoryPanel->setUniformItemSizes(true);
    HistoryPanel->setVisible(false);
    connect(HistoryPanel, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { chooseHistory(HistoryPanel->row(item)); });
    // Moving the pointer over the list, the logo or the tools closes it.
    for (QWidget *w : {static_cast<QWidget *>(FileListBox), static_cast<QWidget *>(LogoImage)})
        w->installEventFilter(this);
}

// Connects the tools whose work is done by this class or by its two effect dialogs. The dialogs
// are fetched inside the lambdas, so they are created at the first use and not while the window is
// being built.
void TBildModulForm::hookOwnTools()
{
    using PictureOps::Turn;
    setToolHandler(QStringLiteral("BildLinksBtn"), [this] { turn(Turn::Left); });
    setToolHandler(QStringLiteral("BildRechtsBtn"), [this] { turn(Turn::Right); });
    setToolHandler(QStringLiteral("Bild180Btn"), [this] { turn(Turn::Half); });
    setToolHandler(QStringLiteral("VertSpiegelnBtn"), [this] { turn(Turn::MirrorLeftRight); });
    setToolHandler(QStringLiteral("HorzSpiegelnBtn"), [this] { turn(Turn::MirrorTopBottom); });
    setToolHandler(QStringLiteral("ZuschneidenBtn"), [this] { startCrop(false); });
    setToolHandler(QStringLiteral("PapierabzuegeBtn"), [this] { startCrop(true); });
    setToolHandler(QStringLiteral("RoteAugenBtn"), [this] { startRedEye(); });
    setToolHandler(QStringLiteral("RahmenBtn"), [this] { addFrame(); });
    setToolHandler(QStringLiteral("HelligkeitBtn"), [this] { effectDialog().openBrightness(); });
    setToolHandler(QStringLiteral("WeitereEffekteBtn"), [this] { effectDialog().openEffectList(); });
    setToolHandler(QStringLiteral("AutoVerbessernBtn"), [this] { effectDialog().openAutomatic(); });
    setToolHandler(QStringLiteral("FarbkorrekturBtn"), [this] { colourDialog().openFor(0); });
    setToolHandler(QStringLiteral("SchaerferBtn"), [this] { colourDialog().openFor(1); });
}

// Gives a tool its function, or takes it away when an empty one is passed; the tooltip changes
// between caption and "not yet" accordingly. An unknown name is ignored without a message. The
// last call refreshes the enabled states, so a tool hooked while pictures are open can be used at
// once.
void TBildModulForm::setToolHandler(const QString &controlName, std::function<void()> run)
{
    const auto it = m_toolIndex.constFind(controlName);
    if (it == m_toolIndex.constEnd())
        return;
    Tool &t = *m_tools[size_t(*it)];
    t.run = std::move(run);
    for (QObject *o : std::initializer_list<QObject *>{t.button, t.menuItem, t.symbol})
        o->setProperty("toolDisabledUntilHooked", !t.run);
    t.button->setToolTip(t.run ? T(t.text) : T(kNotYet));
    setPictureCommandsEnabled(m_doc->count() > 0);
}

// Returns null for a name that was not registered with addTool().
QPushButton *TBildModulForm::toolButton(const QString &controlName) const
{
    const auto it = m_toolIndex.constFind(controlName);
    return it == m_toolIndex.constEnd() ? nullptr : m_tools[size_t(*it)]->button;
}

// Hands out the menu entry, not the symbol bar entry, and null for an unknown name.
QAction *TBildModulForm::toolAction(const QString &controlName) const
{
    const auto it = m_toolIndex.constFind(controlName);
    return it == m_toolIndex.constEnd() ? nullptr : m_tools[size_t(*it)]->menuItem;
}

QStringList TBildModulForm::toolNames() const
{
    QStringList names;
    for (const auto &t : m_tools)
        names << t->name;
    return names;
}

// ---- settings and layout ------------------------------------------------------------------

void TBildModulForm::applySettings()
{
    // Takes over m_settings, which the caller has to set first. Empty captions fall back to the
    // translated texts. The view settings are read before applyLayout() because the layout depends
    // on their check marks.
    setWindowTitle(m_settings.windowCaption.isEmpty() ? T(22000) : m_settings.windowCaption);
    colourGradients();
    BackBtn->setText(m_settings.returnButtonCaption.isEmpty() ? T(22112) : m_settings.returnButtonCaption);
    // The way back is offered just when the window was opened for a certain picture; the entry
    // points without one clear picturePath.
    BackBtn->setVisible(!m_settings.picturePath.isEmpty());
    const QPixmap logo(recommendationFolder() + m_settings.logoPicture);
    // With no logo name or an unreadable file the label gets an empty pixmap, which also removes
    // the logo of an earlier call.
    LogoImage->setPixmap(m_settings.logoPicture.isEmpty() || logo.isNull()
                             ? QPixmap()
                             : logo.scaledToWidth(ToolPanel->width(), Qt::SmoothTransformation));
    Datei1->menuAction()->setVisible(!m_settings.hideFileMenu && !m_settings.compactLayout);
    Hilfe1->menuAction()->setVisible(false);
    FarbenDesProgramms1->setVisible(false);
    readViewSettings();
    applyLayout();
}

// Language 1 has its own folder; any other number uses the second one. The name is returned with
// its closing slash, as the callers append file names directly.
QString TBildModulForm::recommendationFolder() const
{
    return m_ctx.folders.programFolder
        + (m_settings.languageNumber == 1 ? QStringLiteral("recom_GR/") : QStringLiteral("recom_EN/"));
}

// Gives a null pixmap when no header picture is set, so callers have to be ready for a dialog
// without a header.
QPixmap TBildModulForm::dialogHeader() const
{
    return m_settings.dialogHeaderPicture.isEmpty() ? QPixmap()
                                                    : QPixmap(recommendationFolder() + m_settings.dialogHeaderPicture);
}

// Decides what is visible from the settings, the check marks of the settings menu, the screen
// height and the number of open pictures. It can be called at any time after building. The button
// positions come last, because they are computed from the visibility set here.
void TBildModulForm::applyLayout()
{
    const bool compact = m_settings.compactLayout;
    const bool smallScreen = screen() && screen()->geometry().height() <= 768;
    for (const auto &t : m_tools) {
        // On a screen 768 pixels high FreiRechtsBtn vanishes in the normal layout but stays in the
        // compact one, because the small-screen rule is skipped there. ZeichnenBtn is the reverse
        // case: shown in the normal layout, hidden in the compact one.
        const bool shown = !(compact && t->compactHidden) && !(!compact && smallScreen && t->smallScreenHidden);
        // The check mark for buttons affects the panel alone; the menu entry and the symbol stay
        // reachable.
        t->button->setVisible(shown && !ButtonsAusblenden1->isChecked());
        t->menuItem->setVisible(shown);
        t->symbol->setVisible(shown);
    }
    // Every tool in group 3 is hidden in the compact layout, so its caption would otherwise stand
    // above nothing. A tool added to that group with compactHidden false would need this line
    // changed.
    m_groupLabels[3]->setVisible(!compact);
    for (QMenu *m : {Tools1, Druckstudio1, Einstellungen1, Zusatzfunktionen1})
        m->menuAction()->setVisible(!compact);
    Datei1->menuAction()->setVisible(!compact && !m_settings.hideFileMenu);
    FileListBox->setVisible(!compact);
    SymbolBar->setVisible(!compact && !SymboleAusblenden1->isChecked());
    CommandBar->setVisible(!compact && !m_settings.hideFileMenu && !BefehleAusblenden1->isChecked());
    LogoImage->setVisible(!LogoAusblenden1->isChecked());
    FotosEntwickelnBtn->setVisible(!compact && m_settings.languageNumber == 1 && m_doc->count() > 0);
    layoutToolButtons();
}

// The panel's buttons have a fixed width; a caption wider than its button
// (our fonts run wider than the ones the texts were written for) gets a
// smaller font instead of losing its first and last letters.
static void fitCaption(QPushButton *button, int width)
{
    // Starts from the panel's font and not from the button's own, so a caption that was shrunk
    // earlier can grow back when its text gets shorter. For a width of 155 the room is 147 pixels;
    // the size falls in half-point steps until the text fits or 6.5 points are reached.
    QFont font = button->parentWidget()->font();
    const int room = width - 8;
    while (font.pointSizeF() > 6.5 && QFontMetrics(font).horizontalAdvance(button->text()) > room)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    button->setFont(font);
}

// Computes one common row height and places captions and buttons from top to bottom. It runs on a
// resize of the panel, after each layout change and after the window is shown.
void TBildModulForm::layoutToolButtons()
{
    // Buttons stacked under their group captions; their height follows the
    // panel's height so the whole set fits.
    const int H = ToolPanel->height();
    const bool compact = m_settings.compactLayout;
    const bool smallScreen = screen() && screen()->geometry().height() <= 768;
    // First guess from the height alone, with a floor of 18. On a large screen in the normal
    // layout a panel of 700 gives (700 - 40) / 33 = 20.
    int h = std::max(18, compact ? (H - 40) / 22 : (smallScreen ? (H - 20) / 30 : (H - 40) / 33));
    // A low panel (1024 x 768 with a title bar and task bar) cannot hold the
    // whole stack at that height: the last tools and the undo button would
    // lie below the window's edge. Flatter buttons keep every one reachable.
    // The undo, back and photo buttons keep their rows even when hidden.
    int fixed = 4 + 8 + 4 + 4;
    int rows = 3;
    // isVisibleTo() asks whether the caption would show if the panel did, so the sum is right even
    // while the window is still hidden; isVisible() would count nothing then. The extra 4 per
    // caption pays for the gap between the groups.
    for (const QLabel *caption : m_groupLabels)
        fixed += caption->isVisibleTo(ToolPanel) ? 22 + 4 : 0;
    for (const auto &t : m_tools)
        rows += t->button->isVisibleTo(ToolPanel) ? 1 : 0;
    // With 26 tools and four captions a panel of 700 has fixed = 20 + 104 = 124 and rows = 29. At
    // height 20 that needs 704, so h becomes (700 - 124) / 29 = 19. Below 12 the rows are not
    // shrunk further.
    if (fixed + rows * h > H)
        h = std::max(12, (H - fixed) / rows);
    int y = 4;
    int group = -1;
    for (const auto &t : m_tools) {
        // A change of group starts a new block. The gap is left out before the first group, and a
        // hidden caption takes no room apart from that gap.
        if (t->group != group) {
            if (group >= 0)
                y += 4;
            group = t->group;
            QLabel *caption = m_groupLabels[group];
            if (caption->isVisibleTo(ToolPanel)) {
                caption->setGeometry(7, y, 155, 20);
                y += 22;
            }
        }
        if (t->button->isVisibleTo(ToolPanel)) {
            fitCaption(t->button, 155);
            t->button->setGeometry(7, y, 155, h);
            y += h;
        }
    }
    y += 8;
    for (QPushButton *b : {UndoBtn, BackBtn, FotosEntwickelnBtn})
        fitCaption(b, 155);
    // The three lower buttons are placed whether visible or not, so showing one later needs no new
    // layout.
    UndoBtn->setGeometry(7, y, 155, h);
    y += h + 4;
    BackBtn->setGeometry(7, y, 155, h);
    y += h + 4;
    FotosEntwickelnBtn->setGeometry(7, y, 155, h);
}

namespace {

// The gradient panel behind a tool dialog's controls: the dialog's whole
// area, under every other child.
class DialogGradient : public GradientPanel
{
public:
    // The dialog owns the panel as its parent. The panel lets mouse events through and takes no
    // focus, so it acts as mere background. It is in no layout, which is why it watches the
    // dialog's events to follow its size.
    explicit DialogGradient(QDialog &dialog)
        : GradientPanel(&dialog)
    {
        setObjectName(QStringLiteral("ToolDialogGradient"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(dialog.rect());
        lower();
        dialog.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Takes the dialog's new area and goes to the bottom of the stack again. The event is
        // passed on, so the dialog still handles its own resize.
        if (watched == parent() && event->type() == QEvent::Resize) {
            setGeometry(static_cast<QWidget *>(watched)->rect());
            lower();
        }
        return GradientPanel::eventFilter(watched, event);
    }
};

// Qt's message, file, colour and input dialogs, and anything made from them.
bool isStandardDialog(const QDialog &dialog)
{
    // Climbs from the dialog's own class towards QDialog and stops before it. A class derived from
    // QMessageBox meets a name with 'Q' and counts as standard; TAirbrushForm goes straight to
    // QDialog and does not. A plain QDialog skips the loop and is treated as a tool dialog.
    for (const QMetaObject *m = dialog.metaObject(); m && m != &QDialog::staticMetaObject; m = m->superClass())
        if (m->className()[0] == 'Q')
            return true;
    return false;
}

} // namespace

// Returns the background panel added by dressToolDialog(), or null when the dialog has none. The
// search is limited to direct children, so a panel inside a nested dialog is not taken for this
// one's.
GradientPanel *TBildModulForm::toolDialogPanel(const QDialog &dialog)
{
    return dialog.findChild<GradientPanel *>(QStringLiteral("ToolDialogGradient"), Qt::FindDirectChildrenOnly);
}

// Puts the gradient behind a dialog unless it is one of Qt's own, sets the property
// paintsOwnBackground, or has a panel already. The last test makes repeated calls harmless. The
// explicit show() matters for a dialog that is already on screen, where a new child would stay
// hidden.
void TBildModulForm::dressToolDialog(QDialog &dialog)
{
    if (isStandardDialog(dialog) || dialog.property("paintsOwnBackground").toBool() || toolDialogPanel(dialog))
        return;
    auto *panel = new DialogGradient(dialog);
    panel->setColours(m_settings.gradientStartColour, m_settings.gradientEndColour, m_settings.colouredLayout);
    panel->show();
}

// The search goes through the whole tree below the window, so dialogs that are children of it
// change colour together with the tool panel.
void TBildModulForm::colourGradients()
{
    // The tool panel and the panels of the tool dialogs made so far.
    for (GradientPanel *p : findChildren<GradientPanel *>())
        p->setColours(m_settings.gradientStartColour, m_settings.gradientEndColour, m_settings.colouredLayout);
}

// ChildPolished is used and not ChildAdded, because at the time of ChildAdded the child may still
// be in its QWidget constructor and the cast to QDialog would fail. Children that are no dialogs
// are passed over.
bool TBildModulForm::event(QEvent *event)
{
    // A dialog of this window is polished before it first shows.
    if (event->type() == QEvent::ChildPolished)
        if (auto *dialog = qobject_cast<QDialog *>(static_cast<QChildEvent *>(event)->child()))
            dressToolDialog(*dialog);
    return QMainWindow::event(event);
}

// Works for the tool panel, the file list and the logo, which had this filter installed while
// building. It watches without swallowing anything: the events go on to their widgets.
bool TBildModulForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ToolPanel && event->type() == QEvent::Resize)
        layoutToolButtons();
    if (m_historyMode != 0 && event->type() == QEvent::Enter
        && (watched == ToolPanel || watched == FileListBox || watched == LogoImage))
        showHistory(0);
    return QMainWindow::eventFilter(watched, event);
}

// Despite their names the Show_ keys hold the hidden state: true means the part is not shown, and
// a missing key gives false, so everything is visible at first. A check mark that changes here
// already runs applyLayout(); one that keeps its state does not, so applySettings() calls it once
// more.
void TBildModulForm::readViewSettings()
{
    const IniFile ini(workFile(QStringLiteral("program.ini")));
    LogoAusblenden1->setChecked(ini.ReadBool(QStringLiteral("SETTINGS"), QStringLiteral("Show_Logo"), false));
    BefehleAusblenden1->setChecked(ini.ReadBool(QStringLiteral("SETTINGS"), QStringLiteral("Show_Befehle"), false));
    SymboleAusblenden1->setChecked(ini.ReadBool(QStringLiteral("SETTINGS"), QStringLiteral("Show_Symbols"), false));
    ButtonsAusblenden1->setChecked(ini.ReadBool(QStringLiteral("SETTINGS"), QStringLiteral("Show_Buttons"), false));
}

// Counterpart of readViewSettings() with the same section, keys and sense, so the two have to be
// changed together. It runs when the window is hidden.
void TBildModulForm::writeViewSettings()
{
    IniFile ini(workFile(QStringLiteral("program.ini")));
    ini.WriteBool(QStringLiteral("SETTINGS"), QStringLiteral("Show_Logo"), LogoAusblenden1->isChecked());
    ini.WriteBool(QStringLiteral("SETTINGS"), QStringLiteral("Show_Befehle"), BefehleAusblenden1->isChecked());
    ini.WriteBool(QStringLiteral("SETTINGS"), QStringLiteral("Show_Symbols"), SymboleAusblenden1->isChecked());
    ini.WriteBool(QStringLiteral("SETTINGS"), QStringLiteral("Show_Buttons"), ButtonsAusblenden1->isChecked());
    ini.UpdateFile();
}

// Central switch for what needs an open picture. A tool also needs its function, and the print
// studio its callable; the effect entries have their handler from the start. The EXIF entry stays
// enabled because its panel has an explanation to show even without a picture.
void TBildModulForm::setPictureCommandsEnabled(bool on)
{
    for (const auto &t : m_tools) {
        const bool enabled = on && t->run;
        t->button->setEnabled(enabled);
        t->menuItem->setEnabled(enabled);
        t->symbol->setEnabled(enabled);
    }
    for (QAction *a : effectItems)
        a->setEnabled(on);
    BildSpeichern1->setEnabled(on);
    BilderserieSpeichern1->setEnabled(on);
    DruckstudioStarten1->setEnabled(on && printStudio);
    Exif1->setEnabled(true);
    updateUndo();
}

// Keeps the three undo controls in step with the document. It has to be called after anything that
// may change the number of undo steps or the selected picture.
void TBildModulForm::updateUndo()
{
    const bool on = m_doc->undoCount() >= 1;
    UndoBtn->setEnabled(on);
    Rueckgaengig1->setEnabled(on);
    RedEyeUndoBtn->setEnabled(on);
}

// ---- ways in ----------------------------------------------------------------------------

bool TBildModulForm::EditPicture(const EditorSettings &settings)
{
    // Blocks the caller in a local event loop until the window is hidden, and returns whether the
    // picture was written back. That becomes true solely through askSaveChanges(), when the user
    // agrees to save and the writing succeeds.
    m_settings = settings;
    m_mode = Mode::EditPicture;
    m_writtenBack = false;
    applySettings();
    setWindowModality(Qt::ApplicationModal);
    show();
    openPicture(settings.picturePath);
    QEventLoop loop;
    connect(this, &TBildModulForm::closed, &loop, &QEventLoop::quit);
    // The window may already have been closed while openPicture() was showing a message. The
    // closed signal is then past, and a loop started now would not end.
    if (isVisible())
        loop.exec();
    setWindowModality(Qt::NonModal);
    m_mode = Mode::None;
    return m_writtenBack;
}

// Opens the editor as a free window. The settings come in by value so the parts meant for a hosted
// call can be reset: no target picture, the full layout and a visible file menu.
void TBildModulForm::OpenEditorWindow(EditorSettings settings)
{
    settings.picturePath.clear();
    settings.compactLayout = false;
    settings.hideFileMenu = false;
    m_settings = settings;
    m_mode = Mode::Free;
    applySettings();
    show();
    raise();
    activateWindow();
    // On the very first start the example folder is shown once.
    const QString marker = workFile(QStringLiteral("FirstStart.ini"));
    const QString examples = m_ctx.folders.programFolder + QStringLiteral("examples/");
    // The marker counts by its existence, its content is empty. It is written once the examples
    // folder was found, right after the reading has been started and without waiting for its end.
    if (!QFileInfo::exists(marker) && QFileInfo(examples).isDir()) {
        openFolder(examples);
        QFile(marker).open(QIODevice::WriteOnly);
    }
}

bool TBildModulForm::OpenForPrintStudio(EditorSettings settings, const QStringList &pictures)
{
    // Loads the given pictures and hands the window to the print studio. Conversion runs here on
    // the calling thread, unlike in openFolder(). Of three paths with one unreadable, two lines
    // remain; with none left it returns false before anything is shown.
    settings.picturePath.clear();
    m_settings = settings;
    m_mode = Mode::PrintHost;
    abortFolderReading();
    m_doc->clear();
    FileListBox->clear();
    for (const QString &path : pictures) {
        const QString name = WorkingCopy::Convert(path, m_doc->folders());
        if (!name.isEmpty() && m_doc->append(name) >= 0) {
            // append() has just put the picture at the end, so count() - 1 is its index. List row
            // and document index have to stay the same, since selection works by row number.
            auto *item = new QListWidgetItem(QIcon(m_doc->items().back().thumbnail), m_doc->displayName(m_doc->count() - 1));
            item->setData(Qt::UserRole, m_doc->listItem(m_doc->count() - 1));
            FileListBox->addItem(item);
        }
    }
    if (m_doc->count() == 0)
        return false;
    applySettings();
    show();
    selectItem(0);
    setPictureCommandsEnabled(true);
    if (printStudio)
        printStudio(*this);
    return true;
}

// Stores the settings without redrawing. Captions and layout follow with the next applySettings(),
// while a dialog dressed in between already gets the new colours.
void TBildModulForm::ConfigureEditor(const EditorSettings &settings)
{
    m_settings = settings;
}

// Lets the installed text page maker do the work and returns its file name, or an empty string
// when none is installed. Hiding a window that is on screen also runs the clean-up in hideEvent().
QString TBildModulForm::CreateTextPage(int width, int height, int colour, const QString &folder)
{
    if (!textPageMaker)
        return {};
    m_mode = Mode::TextPage;
    const QString file = textPageMaker(width, height, colour, folder);
    m_mode = Mode::None;
    hide();
    return file;
}

// ---- opening ----------------------------------------------------------------------------

void TBildModulForm::openPictureDialog()
{
    // The folder is remembered as soon as a file was chosen, even if the user then backs out of
    // the save question. That question comes after the choice, so cancelling the file dialog
    // leaves the current picture and its changes alone.
    showHistory(0);
    const QString file = m_ctx.dialogs->openFile(T(kOpenPicture), rememberedFolder(QStringLiteral("oldonepic.ini")),
                                                 QString::fromLatin1(kOpenFilter));
    if (file.isEmpty())
        return;
    rememberFolder(QStringLiteral("oldonepic.ini"), QFileInfo(file).absolutePath());
    if (m_doc->modified && !askSaveChanges())
        return;
    openPicture(file);
}

// Same order as in openPictureDialog(), with a folder list of its own: choose, remember, settle
// unsaved changes, then open.
void TBildModulForm::openSeriesDialog()
{
    showHistory(0);
    const QString folder = m_ctx.dialogs->chooseFolder(T(kOpenSeries), rememberedFolder(QStringLiteral("oldmorepics.ini")));
    if (folder.isEmpty())
        return;
    rememberFolder(QStringLiteral("oldmorepics.ini"), folder);
    if (m_doc->modified && !askSaveChanges())
        return;
    openFolder(folder);
}

// Opens the drop-down for pictures (1) or folders (2); any other number closes it and forgets the
// paths. The history is read from its file at each opening, so entries added meanwhile appear.
void TBildModulForm::showHistory(int mode)
{
    m_historyMode = mode == 1 || mode == 2 ? mode : 0;
    if (m_historyMode == 0) {
        HistoryPanel->setVisible(false);
        m_historyPaths.clear();
        return;
    }
    m_historyPaths = WorkingCopy::ReadHistory(
        workFile(m_historyMode == 1 ? QStringLiteral("history1.ini") : QStringLiteral("history2.ini")));
    HistoryPanel->clear();
    // The fixed row height of 16 is what the panel's height is computed from below. Entries whose
    // file or folder is gone are drawn grey, and chooseHistory() does nothing for them.
    auto add = [this](const QString &text, bool there) {
        auto *item = new QListWidgetItem(text, HistoryPanel);
        item->setSizeHint(QSize(0, 16));
        item->setForeground(there ? QColor(Qt::black) : QColor(192, 192, 192));
    };
    // Row 0 is the open command itself, so the path of row n is m_historyPaths[n - 1].
    add(T(m_historyMode == 1 ? kOpenPicture : kOpenSeries), true);
    for (const QString &path : m_historyPaths) {
        const QFileInfo info(path);
        add(QDir::toNativeSeparators(WorkingCopy::HistoryText(path)),
            m_historyMode == 1 ? info.isFile() : info.isDir());
    }
    int width = 0;
    const QFontMetrics metrics(HistoryPanel->font());
    for (int i = 0; i < HistoryPanel->count(); ++i)
        width = std::max(width, metrics.horizontalAdvance(HistoryPanel->item(i)->text()));
    // The panel is in no layout and has no scroll bars, so it must be large enough for its
    // content. Four paths and the command make five rows: 80 pixels plus twice the frame width.
    HistoryPanel->setGeometry(m_historyMode == 1 ? 11 : 155, 64, std::max(200, width + 24),
                              16 * HistoryPanel->count() + 2 * HistoryPanel->frameWidth());
    HistoryPanel->setVisible(true);
    HistoryPanel->raise();
}

void TBildModulForm::chooseHistory(int row)
{
    // Mode and path are copied first, because showHistory(0) resets the mode and empties the list
    // of paths. value() gives an empty string for a row outside the list, which is then treated
    // like a path that is gone.
    const int mode = m_historyMode;
    const QString path = row >= 1 ? m_historyPaths.value(row - 1) : QString();
    showHistory(0);
    if (mode == 0)
        return;
    if (row == 0) {
        mode == 1 ? openPictureDialog() : openSeriesDialog();
        return;
    }
    const QFileInfo info(path);
    if (path.isEmpty() || (mode == 1 ? !info.isFile() : !info.isDir()))
        return;   // a picture or folder that is gone: nothing to open
    if (m_doc->modified && !askSaveChanges())
        return;
    mode == 1 ? openPicture(path) : openFolder(path);
}

// Warns when the picture lies directly in the program folder or in the editor's own working
// folders; opening goes on afterwards. Canonical paths are compared, so links and different
// spellings match. They are empty for folders that do not exist, hence the test that keeps two
// missing folders from looking equal.
void TBildModulForm::warnIfWorkingFolder(const QString &path, int text)
{
    const QString folder = QFileInfo(path).isDir() ? QDir(path).absolutePath() : QFileInfo(path).absolutePath();
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    for (const QString &own : {m_ctx.folders.programFolder, m_doc->folders().temp, m_doc->folders().root})
        if (!canonical.isEmpty() && canonical == QFileInfo(own).canonicalFilePath()) {
            m_ctx.dialogs->message(T(text));
            return;
        }
}

// Tells the user and writes to the error log. TooLarge has its own text; every other error value
// is reported as unreadable.
void TBildModulForm::loadMessage(const QString &path, PictureFiles::LoadError error)
{
    const int text = error == PictureFiles::LoadError::TooLarge ? kTooLarge : kCannotRead;
    m_ctx.dialogs->message(T(text) + u'\n' + QDir::toNativeSeparators(path), windowTitle(), UserDialogs::Icon::Warning);
    m_ctx.errorLog.append(QStringLiteral("LoadFileException(BildModulForm.Open): ") + path);
}

bool TBildModulForm::openPicture(const QString &path)
{
    // Replaces whatever is open by one picture. A running folder reading is stopped first, since
    // its late results would otherwise be added to the new list. List and view are emptied before
    // loading, so a failure leaves no old picture on display.
    abortFolderReading();
    warnIfWorkingFolder(path, kWorkingFolderWarning);
    QFile::remove(workFile(QStringLiteral("calenderpics.ini")));
    QFile::remove(workFile(QStringLiteral("calenderpicstotal.ini")));
    FileListBox->clear();
    ImageView->setPicture(QImage());
    PictureFiles::LoadError error = PictureFiles::LoadError::None;
    if (!m_doc->openFile(path, &error)) {
        setPictureCommandsEnabled(false);
        loadMessage(path, error);
        return false;
    }
    auto *item = new QListWidgetItem(QIcon(m_doc->items()[0].thumbnail), m_doc->displayName(0));
    item->setData(Qt::UserRole, m_doc->listItem(0));
    FileListBox->addItem(item);
    setPictureCommandsEnabled(true);
    selectItem(0);
    {
        // selectItem() has already shown the picture, so the row is marked without a signal that
        // could ask for it again.
        const QSignalBlocker block(FileListBox);
        FileListBox->setCurrentRow(0);
    }
    WorkingCopy::AddToHistory(workFile(QStringLiteral("history1.ini")), path);
    applyLayout();
    return true;
}

bool TBildModulForm::openFolder(const QString &folder)
{
    // Starts reading a folder and returns at once: true means the reading has begun, and
    // folderReadFinished reports its end. A folder without a known picture type returns false
    // before anything that is open has been touched.
    QDir dir(folder);
    QStringList files;
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
        if (WorkingCopy::TypeOfName(name))
            files << dir.absoluteFilePath(name);
    if (files.isEmpty())
        return false;
    abortFolderReading();
    warnIfWorkingFolder(folder, kWorkingFolderWarning);
    QFile::remove(workFile(QStringLiteral("calenderpics.ini")));
    QFile::remove(workFile(QStringLiteral("calenderpicstotal.ini")));
    FileListBox->clear();
    ImageView->setPicture(QImage());
    m_doc->clear();
    m_doc->sourceFolder = dir.absolutePath() + u'/';
    setPictureCommandsEnabled(false);
    AbortReadBtn->setVisible(true);
    Progress->setVisible(true);
    Progress->setValue(0);

    // Converting and thumbnails run on a worker; each finished picture is
    // handed to the window, which stays usable meanwhile.
    auto abort = std::make_shared<std::atomic<bool>>(false);
    m_abort = abort;
    // Folders and paths are copied for the worker, so it does not read the document while the
    // window may be changing it.
    const WorkingCopy::Folders folders = m_doc->folders();
    const QString history = workFile(QStringLiteral("history2.ini"));
    const QString folderPath = dir.absolutePath();
    m_folderRead = QtConcurrent::run([this, abort, folders, files, history, folderPath] {
        const int count = int(files.size());
        // The flag is looked at between two pictures. An abort therefore takes effect after the
        // current conversion and not in the middle of it.
        for (int i = 0; i < count && !*abort; ++i) {
            PictureFiles::LoadError error = PictureFiles::LoadError::None;
            const QString name = WorkingCopy::Convert(files[i], folders, &error);
            QString thumb;
            if (!name.isEmpty()) {
                const QImage small = PictureFiles::load(folders.temp + name, nullptr, QSize(140, 70));
                thumb = WorkingCopy::WriteThumbnail(small, name, folders);
            }
            const QString file = files[i];
            // Widgets and the document may be touched on the window's thread alone, so the result
            // is posted there. The flag is tested again because the call may already have been
            // waiting in the queue when the reading was aborted.
            QMetaObject::invokeMethod(this, [this, abort, name, thumb, file, i, count] {
                if (*abort)
                    return;
                // The third of eight pictures gives 37.5, which becomes 38. nearbyint rounds
                // halves to the even number by default, so the first of eight, 12.5, shows as 12.
                const int percent = int(std::nearbyint(double(i + 1) / count * 100));
                StatusText->setText(T(kOpeningFiles) + u' ' + QString::number(percent) + QStringLiteral("%  ")
                                    + QFileInfo(file).fileName() + QStringLiteral("   ") + T(kPleaseWait));
                Progress->setValue(percent);
                // A picture that could not be converted is logged and left out, without a message
                // for each one. The progress has already counted it, so the display still reaches
                // 100.
                if (name.isEmpty() || thumb.isEmpty()) {
                    m_ctx.errorLog.append(QStringLiteral("LoadFileException(BildModulForm.OpenFolder): ") + file);
                    return;
                }
                m_doc->appendReady(name, thumb);
                auto *item = new QListWidgetItem(QIcon(thumb), m_doc->displayName(m_doc->count() - 1));
                item->setData(Qt::UserRole, m_doc->listItem(m_doc->count() - 1));
                FileListBox->addItem(item);
                // The first picture that arrives is shown at once. Setting the row triggers
                // selectItem() through the list's signal, so the user can start working while the
                // rest is still being read.
                if (m_doc->count() == 1) {
                    setPictureCommandsEnabled(true);
                    FileListBox->setCurrentRow(0);
                }
            }, Qt::QueuedConnection);
        }
        // Posted after the picture calls to the same object, so it runs after them. It also runs
        // for an aborted reading, to take the progress controls away; the folder enters the
        // history just when it was read to the end.
        QMetaObject::invokeMethod(this, [this, abort, history, folderPath] {
            AbortReadBtn->setVisible(false);
            Progress->setVisible(false);
            // The progress line gives way to the description of the picture
            // shown meanwhile (empty when none loaded).
            StatusText->setText(pictureDescription());
            if (!*abort)
                WorkingCopy::AddToHistory(history, folderPath);
            applyLayout();
            emit folderReadFinished();
        }, Qt::QueuedConnection);
    });
    return true;
}

// Tells whether the worker itself is still running. Calls it has posted may still be waiting when
// this already says false; waitForFolder() takes care of those.
bool TBildModulForm::folderReading() const
{
    return m_folderRead.isRunning();
}

void TBildModulForm::waitForFolder()
{
    // Sleeps in the event loop until the reading reports its end, so the
    // worker keeps the processor.
    if (m_folderRead.isRunning()) {
        QEventLoop loop;
        // The connection is made before the second test, so the end signal has a receiver by the
        // time the loop starts.
        connect(this, &TBildModulForm::folderReadFinished, &loop, &QEventLoop::quit);
        if (m_folderRead.isRunning())
            loop.exec();
    }
    // If the worker had already ended, its last results may still be queued. Handling the events
    // here brings them into the list before the caller goes on.
    QCoreApplication::processEvents();
}

// Sets the flag and then blocks until the worker has finished its current picture. Without a
// reading it returns at once, so callers need not ask first. Results still in the queue are not
// delivered here; their own test of the flag discards them.
void TBildModulForm::abortFolderReading()
{
    if (m_abort)
        *m_abort = true;
    m_folderRead.waitForFinished();
    if (AbortReadBtn) {
        AbortReadBtn->setVisible(false);
        Progress->setVisible(false);
    }
}

// ---- the selected picture ------------------------------------------------------------------

void TBildModulForm::selectItem(int index)
{
    // Shows the picture at the given index and makes it the document's selection; an index out of
    // range is ignored. The order is: wait for the previous decode, load at view size, select,
    // then set zoom, EXIF text and status.
    if (index < 0 || index >= m_doc->count())
        return;
    m_fullDecode.waitForFinished();
    const QString path = m_doc->workingPath(index);
    // A reduced decode shows at once; the full picture follows from a worker
    // and is what every tool works on.
    const QSize full = PictureFiles::storedSize(path);
    const QImage preview = PictureFiles::load(path, nullptr, ImageView->viewport()->size());
    // An unreadable working copy is logged and the document keeps its former selection and
    // picture.
    if (preview.isNull()) {
        m_ctx.errorLog.append(QStringLiteral("LoadFileException(BildModulForm.Select): ") + path);
        return;
    }
    // Notes which picture the pending decode belongs to. currentPicture() compares it with the
    // selection before taking the result.
    m_decodeFor = index;
    // If the decode already has the stored size it is the full picture and no worker is needed.
    // Otherwise the document gets an empty image, which is the sign for currentPicture() that the
    // full one is still to be fetched.
    if (preview.size() == full) {
        m_doc->select(index, preview);
        ImageView->setPicture(m_doc->picture());
    } else {
        m_doc->select(index, QImage());
        ImageView->setPreview(preview, full);
        m_fullDecode = QtConcurrent::run([path] { return PictureFiles::load(path); });
    }
    if (full.height() > ImageView->viewport()->height() || full.width() > ImageView->viewport()->width())
        fitZoom();
    else
        ZoomBar->setValue(100);
    // The slider sends no signal when its value stays the same, for example 100 before and after.
    // The view is therefore told directly.
    ImageView->setZoom(ZoomBar->value());
    if (ExifPanel->isVisible())
        showExif(true);
    updateStatus();
    updateUndo();
    emit pictureShown();
}

// Access to the full picture for tools and saving. If only the preview is there, it blocks until
// the worker delivers, then stores the picture in document and view. The result is null when
// nothing is selected or the decode failed, so callers have to test it.
const QImage &TBildModulForm::currentPicture()
{
    if (m_doc->picture().isNull() && m_decodeFor == m_doc->selected() && m_fullDecode.isValid()) {
        const QImage full = m_fullDecode.result();
        // Dropping the future makes the result count once. After a failed decode the next call
        // returns the empty picture at once instead of asking again.
        m_fullDecode = QFuture<QImage>();
        if (!full.isNull()) {
            m_doc->setPicture(full);
            ImageView->setPicture(full);
        }
    }
    return m_doc->picture();
}

// Goes one percent below the view's own answer, as a small margin: 45 becomes 44. The floor of 2
// matches the slider's range.
void TBildModulForm::fitZoom()
{
    ZoomBar->setValue(std::max(2, ImageView->fitZoom() - 1));
}

// Brings list line, view, status text and undo controls in line with the document after its
// picture has changed. Without a selection the list returns no item and the first part is skipped.
void TBildModulForm::refreshSelectedLine()
{
    const int i = m_doc->selected();
    if (QListWidgetItem *item = FileListBox->item(i)) {
        item->setIcon(QIcon(m_doc->items()[size_t(i)].thumbnail));
        item->setData(Qt::UserRole, m_doc->listItem(i));
    }
    ImageView->setPicture(m_doc->picture());
    updateStatus();
    updateUndo();
}

// The way in for tool results. The pending decode is settled first, so the document holds the old
// picture when Apply() replaces it. The return value is false when the document did not take the
// result, and the display then stays as it was.
bool TBildModulForm::takeResult(const QImage &result)
{
    currentPicture();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = m_doc->Apply(result);
    QApplication::restoreOverrideCursor();
    if (ok) {
        refreshSelectedLine();
        // Marking stays on in red-eye mode, so the next eye can be treated right away; the other
        // tools end it with their result.
        if (!m_redEyeMode)
            ImageView->setSelectionMode(false);
    }
    return ok;
}

// Like takeResult() it settles the pending decode first. When the document has nothing to take
// back, the display is left alone.
void TBildModulForm::undo()
{
    currentPicture();
    if (m_doc->Undo())
        refreshSelectedLine();
}

// False means there was no picture or the result was not taken. The panels are closed here as
// well, so direct callers get the same behaviour as the tool buttons.
bool TBildModulForm::turn(PictureOps::Turn how)
{
    hideToolPanels();
    const QImage &picture = currentPicture();
    return !picture.isNull() && takeResult(PictureOps::Turned(picture, how));
}

// Returns the window to plain viewing and may be called when no panel is open. Red-eye mode is
// ended through finishRedEye(), because the file list has to be released again.
void TBildModulForm::hideToolPanels()
{
    if (m_redEyeMode)
        finishRedEye();
    CropPanel->setVisible(false);
    RedEyePanel->setVisible(false);
    m_cropMode = false;
    ImageView->setSelectionMode(false);
}

// One panel serves both crop tools. Its ratio controls are visible for the print formats alone,
// and cropNow() takes that visibility as the sign to check the ratio. Print cropping begins with 9
// x 13 horizontal.
void TBildModulForm::startCrop(bool printFormat)
{
    hideToolPanels();
    CropPanel->setVisible(true);
    FormatGroup->setVisible(printFormat);
    OrientationGroup->setVisible(printFormat);
    RatioLabel->setVisible(printFormat);
    RatioEdit->setVisible(printFormat);
    m_cropMode = true;
    ImageView->setSelectionMode(true);
    if (printFormat)
        setRatioFormat(0, false);
}

void TBildModulForm::setRatioFormat(int format, bool vertical)
{
    // The clamp also covers the -1 that a button group reports when nothing is checked. Format 1
    // vertical gives 15 / 10 and shows "1.5000"; 9 / 13 shows "0.6923", while the view gets the
    // unrounded number.
    format = std::clamp(format, 0, 3);
    const double ratio = kRatios[format][vertical ? 1 : 0];
    RatioEdit->setText(QString::number(ratio, 'f', 4));
    ImageView->setAspectRatio(ratio);
}

// Cuts the marked area out of the full picture. The panel closes after success alone; a missing
// selection, a bad ratio or a failed cut leaves it open, so the user can correct and try again.
bool TBildModulForm::cropNow()
{
    const QRect selection = ImageView->selection();
    if (selection.isEmpty()) {
        m_ctx.dialogs->message(T(kMarkAreaFirst));
        return false;
    }
    // The field is tested for being a number, with comma or point as decimal sign. The value is
    // not applied to the cut, which follows the selection as it stands.
    if (RatioEdit->isVisible()) {
        bool ok = false;
        QString(RatioEdit->text()).replace(u',', u'.').toDouble(&ok);
        if (!ok) {
            m_ctx.dialogs->message(T(kInvalidRatio));
            return false;
        }
    }
    const QImage &picture = currentPicture();
    const QImage part = PictureOps::Cropped(picture, selection);
    if (part.isNull() || !takeResult(part))
        return false;
    CropPanel->setVisible(false);
    m_cropMode = false;
    ImageView->setSelectionMode(false);
    return true;
}

bool TBildModulForm::addFrame()
{
    const QImage &picture = currentPicture();
    if (picture.isNull())
        return false;
    // The hand-off: the picture goes out in "rahmen.bmp", the dialog writes
    // the framed picture back into it on OK; the file never outlives this.
    const QString handOff = workFile(QStringLiteral("rahmen.bmp"));
    bool taken = false;
    if (PictureFiles::saveScratch(picture, handOff, PictureFiles::Format::Bmp)) {
        TRahmenForm dialog(*this, handOff);
        // When runToolDialog is set it takes the place of exec() and decides with its result
        // whether the dialog counts as accepted. After a refusal the hand-off file is not read
        // back.
        const bool ok = runToolDialog ? runToolDialog(dialog) : dialog.exec() == QDialog::Accepted;
        if (ok) {
            const QImage framed = PictureFiles::load(handOff);
            taken = !framed.isNull() && takeResult(framed);
        }
    }
    QFile::remove(handOff);
    return taken;
}

void TBildModulForm::startRedEye()
{
    // hideToolPanels() has to come before the mode is set, since it would otherwise end the mode
    // just started. The file list is locked so that the picture cannot be switched there while
    // eyes are being corrected; finishRedEye() releases it.
    hideToolPanels();
    RedEyePanel->setVisible(true);
    FileListBox->setEnabled(false);
    m_redEyeMode = true;
    m_redEyeSelection = QRect();
    ImageView->setSelectionMode(true);
}

bool TBildModulForm::removeRedEyeNow()
{
    // Falls back to the remembered area when the view has no selection at the moment.
    const QRect selection = ImageView->selection().isEmpty() ? m_redEyeSelection : ImageView->selection();
    if (selection.isEmpty()) {
        m_ctx.dialogs->message(T(kMarkAreaFirstRedEye));
        return false;
    }
    const int choice = EyeColourBox->currentIndex();
    if (choice < 1) {
        m_ctx.dialogs->message(T(kChooseEyeColour));
        return false;
    }
    const EyeColour &eye = kEyeColours[choice - 1];
    // Black, row 1 of the box, works with a lightness lowered by 20: the starting value of 95
    // becomes 75.
    const int lightness = LightnessBar->value() - (choice == 1 ? 20 : 0);
    // The retouching changes the image it is given, so it works on a deep copy. The document's
    // picture stays untouched until takeResult() replaces it.
    QImage result = currentPicture().copy();
    PictureOps::RemoveRedEye(result, selection, eye.colour, ThresholdBar->value(), lightness);
    m_redEyeSelection = selection;
    if (!takeResult(result))
        return false;
    // The display was refreshed with the new picture, so the area is marked again for another run.
    ImageView->setSelection(selection);
    return true;
}

// Ends the mode without undoing anything. The remembered area is left in place; startRedEye()
// clears it for the next round.
void TBildModulForm::finishRedEye()
{
    m_redEyeMode = false;
    FileListBox->setEnabled(true);
    RedEyePanel->setVisible(false);
    ImageView->setSelectionMode(false);
}

// ---- EXIF and status ------------------------------------------------------------------------

void TBildModulForm::showExif(bool on)
{
    // Serves the menu toggle and, while the panel is open, each change of picture. Without a
    // selection the explanation stands alone.
    ExifPanel->setVisible(on);
    if (!on)
        return;
    QString html = QStringLiteral("<p>") + T(kExifExplained).toHtmlEscaped() + QStringLiteral("</p>");
    const int i = m_doc->selected();
    if (i >= 0) {
        const TExif exif(m_doc->workingPath(i));
        html += QStringLiteral("<p><b>") + m_doc->displayName(i).toHtmlEscaped() + QStringLiteral("</b><br>");
        if (exif.hasExif)
            html += exif.summaryLines().join(QStringLiteral("\n")).toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"));
        else
            html += T(kNoExif).toHtmlEscaped();
        html += QStringLiteral("</p>");
    }
    ExifPanel->setHtml(html);
}

QString TBildModulForm::pictureDescription() const
{
    const int i = m_doc->selected();
    if (i < 0)
        return {};
    const QString path = m_doc->workingPath(i);
    // The size is taken from the view, because the document's picture is still empty while a full
    // decode is running.
    const QSize size = ImageView->pictureSize();
    const QString dims = QString::number(size.width()) + u'x' + QString::number(size.height());
    const QString gap = QStringLiteral("     ");
    const WorkingCopy::SourceType type = WorkingCopy::TypeOfWorkingName(m_doc->items()[size_t(i)].workingName);
    // A working name that carries a type marker is described by the label of that type. Without a
    // marker the format is found out from the file itself.
    if (*type.marker)
        return QString::fromLatin1(type.label) + gap + dims + gap + QStringLiteral("RGB/24 Bit");
    return PictureFormatText(DetectPictureFormat(path)) + gap + dims + gap + QStringLiteral("24 ") + T(kBitColours);
}

// While a folder is being read the line belongs to the progress text. The description is set when
// the reading reports its end.
void TBildModulForm::updateStatus()
{
    if (!folderReading())
        StatusText->setText(pictureDescription());
}

// ---- saving ------------------------------------------------------------------------------

QString TBildModulForm::rememberedFolder(const QString &file) const
{
    // A remembered folder that no longer exists, or none at all, gives the user's documents
    // folder, so the dialogs open at a usable place.
    const QString folder = WorkingCopy::ReadRememberedFolder(workFile(file));
    return !folder.isEmpty() && QFileInfo(folder).isDir()
        ? folder
        : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void TBildModulForm::rememberFolder(const QString &file, const QString &folder)
{
    WorkingCopy::WriteRememberedFolder(workFile(file), folder);
}

// False means the file must stay as it is. Callers with one picture pass null for all and get one
// question; with several, agreeing brings a second question whose yes sets the flag, and the
// caller is expected to stop asking from then on.
bool TBildModulForm::confirmReplace(const QString &path, bool *all)
{
    const QString text = T(kAttention) + u'\n' + T(kPicture) + u' ' + QDir::toNativeSeparators(path) + u' '
        + T(kAlreadyExists) + u'\n' + T(kReplace);
    if (!m_ctx.dialogs->askYesNo(text, T(kSavePicturesTitle), UserDialogs::Icon::Warning))
        return false;
    // With several pictures the first "replace" also offers "replace all".
    if (all && m_ctx.dialogs->askYesNo(T(22019) + u'?', T(kSavePicturesTitle)))
        *all = true;
    return true;
}

// Writes the selected picture and reports a failure itself, so callers need no message of their
// own. The history gets the path that SaveSelected() returned, which may differ from the one asked
// for.
bool TBildModulForm::saveSelected(const QString &destination)
{
    currentPicture();
    QString error;
    const QString written = m_doc->SaveSelected(destination, &error);
    if (written.isEmpty()) {
        m_ctx.dialogs->message(T(kCannotSave) + u'\n' + QDir::toNativeSeparators(destination) + u'\n' + error,
                               windowTitle(), UserDialogs::Icon::Error);
        return false;
    }
    WorkingCopy::AddToHistory(workFile(QStringLiteral("history1.ini")), written);
    return true;
}

bool TBildModulForm::savePictureDialog()
{
    const int i = m_doc->selected();
    if (i < 0)
        return false;
    const QString folder = rememberedFolder(QStringLiteral("saveonepic.ini"));
    const QString chosen = m_ctx.dialogs->saveFile(T(kSavePicture), folder + u'/' + m_doc->displayName(i),
                                                   QString::fromLatin1(kSaveFilter));
    if (chosen.isEmpty())
        return false;
    rememberFolder(QStringLiteral("saveonepic.ini"), QFileInfo(chosen).absolutePath());
    // The chosen type decides the format: the working copy is copied under
    // the marker of that type.
    if (const auto type = WorkingCopy::TypeOfName(chosen)) {
        const QString renamed = WorkingCopy::WithType(m_doc->items()[size_t(i)].workingName, *type);
        if (renamed != m_doc->items()[size_t(i)].workingName)
            m_doc->renameSelected(renamed);
    }
    // The name the user typed is the destination; only its extension follows
    // the type, as the export writes it (a name without a picture extension
    // keeps all of it and gets the working copy's).
    const QFileInfo chosenInfo(chosen);
    // "a.b.jpg" gives the base "a.b". "trip.v2" has no picture extension, so it is kept whole and
    // becomes "trip.v2.jpg" when the working copy is a jpg.
    QString base = chosenInfo.fileName();
    if (WorkingCopy::TypeOfName(base))
        base = chosenInfo.completeBaseName();
    // The display name is read after the possible renaming above, so its extension already follows
    // the chosen type.
    const QString target = chosenInfo.absolutePath() + u'/' + base + u'.' + QFileInfo(m_doc->displayName(i)).suffix();
    if (QFileInfo::exists(target) && !confirmReplace(target, nullptr))
        return false;
    if (!saveSelected(target))
        return false;
    m_ctx.dialogs->message(T(kPictureSaved));
    return true;
}

bool TBildModulForm::saveSeriesDialog()
{
    if (m_doc->count() == 0)
        return false;
    const QString folder = m_ctx.dialogs->chooseFolder(T(kChooseSaveFolder), rememberedFolder(QStringLiteral("saveallpic.ini")));
    if (folder.isEmpty())
        return false;
    rememberFolder(QStringLiteral("saveallpic.ini"), folder);
    // A picture still showing its preview is decoded in full before the saving starts.
    currentPicture();
    bool all = false;
    int done = 0;
    QStringList errors;
    Progress->setVisible(true);
    // The callback gets a target path, updates the progress and returns true when the user refuses
    // to replace an existing file. The tests are ordered so that no question comes up for a new
    // file or once "replace all" was chosen.
    m_doc->SaveAll(folder, [&](const QString &target) {
        ++done;
        const int percent = int(std::nearbyint(100.0 * done / m_doc->count()));
        StatusText->setText(T(kSavingFile) + QFileInfo(target).fileName() + u' ' + QString::number(percent) + u'%');
        Progress->setValue(percent);
        // Lets the status bar repaint but holds back mouse and keys, so the user cannot change the
        // list in the middle of the saving.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return QFileInfo::exists(target) && !all && !confirmReplace(target, &all);
    }, &errors);
    Progress->setVisible(false);
    updateStatus();
    if (!errors.isEmpty()) {
        m_ctx.dialogs->message(T(kCannotSave) + u'\n' + errors.join(u'\n'), windowTitle(), UserDialogs::Icon::Error);
        return false;
    }
    // One picture is remembered as a file in the picture history, several as their folder in the
    // series history.
    WorkingCopy::AddToHistory(workFile(m_doc->count() == 1 ? QStringLiteral("history1.ini") : QStringLiteral("history2.ini")),
                              m_doc->count() == 1 ? folder + u'/' + m_doc->displayName(0) : folder);
    if (QListWidgetItem *last = FileListBox->item(m_doc->count() - 1))
        FileListBox->setCurrentItem(last);
    m_ctx.dialogs->message(T(kAllSaved));
    return true;
}

// True tells the caller to go on, which includes the answer not to save. False comes from a failed
// or cancelled saving and has to stop whatever would discard the changes.
bool TBildModulForm::askSaveChanges()
{
    const QString text = T(kAttention) + u'\n' + T(kNotSavedYet) + u'\n' + T(kSaveNow);
    if (!m_ctx.dialogs->askYesNo(text, T(kSaveQuestionTitle), UserDialogs::Icon::Warning))
        return true;   // "Nicht speichern"
    // A hosted call writes straight back to the file it was given, without a file dialog, and
    // notes it for the return value of EditPicture().
    if (m_mode == Mode::EditPicture) {
        if (!saveSelected(m_settings.picturePath))
            return false;
        m_writtenBack = true;
        return true;
    }
    return m_doc->count() < 2 ? savePictureDialog() : saveSeriesDialog();
}

// ---- closing -----------------------------------------------------------------------------

void TBildModulForm::closeEvent(QCloseEvent *event)
{
    // A folder reading is stopped even if the user then decides to stay. Ignoring the event keeps
    // the window open; the clean-up itself waits for hideEvent().
    abortFolderReading();
    if (m_doc->modified && !askSaveChanges()) {
        event->ignore();
        return;
    }
    event->accept();
    QMainWindow::closeEvent(event);
}

void TBildModulForm::showEvent(QShowEvent *event)
{
    // The name found at the first showing is kept for restoring. The null test stops a later show
    // event, as after minimising, from saving the editor's own name over it.
    if (m_previousTitle.isNull())
        m_previousTitle = QGuiApplication::applicationDisplayName();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Korvana"));
    if (!m_sizedToScreen && screen()) {
        // The tool panel stacks some thirty buttons whose height follows the
        // panel's; a window of a fixed size cuts the last ones off on a tall
        // screen and runs off a small one. The first showing takes the whole
        // free desktop, later ones keep what the user made of it.
        m_sizedToScreen = true;
        setGeometry(screen()->availableGeometry());
        setWindowState(windowState() | Qt::WindowMaximized);
    }
    QMainWindow::showEvent(event);
    // The buttons are placed once more now that the base class has handled the showing.
    layoutToolButtons();
}

void TBildModulForm::hideEvent(QHideEvent *event)
{
    QMainWindow::hideEvent(event);
    // A spontaneous event comes from the window system, for instance on minimising. The pictures
    // are still in use then, so nothing is cleaned up.
    if (event->spontaneous())
        return;
    if (!m_previousTitle.isNull())
        QGuiApplication::setApplicationDisplayName(m_previousTitle);
    m_previousTitle = QString();
    writeViewSettings();
    removeWorkingFiles();
    // Comes last, so that the caller waiting in EditPicture() goes on after the settings are
    // stored and the working files are gone.
    emit closed();
}

// Empties the session while the window object lives on for the next opening. Both workers are
// finished first, as they may still be using the files that are removed below.
void TBildModulForm::removeWorkingFiles()
{
    showHistory(0);
    abortFolderReading();
    m_fullDecode.waitForFinished();
    m_doc->clear();
    m_doc->modified = false;
    FileListBox->clear();
    ImageView->setPicture(QImage());
    StatusText->clear();   // the next start must not describe a picture that is gone
    m_doc->folders().emptyThumb();
    const QString root = m_doc->folders().root;
    QDir dir(root);
    // Fixed names and the UNDO pattern, in the root folder itself. Files outside this list, such
    // as the histories, the remembered folders and program.ini, survive for the next session.
    for (const QString &name : dir.entryList({QStringLiteral("UNDO*.bmp"), QStringLiteral("Assign.bmp"),
                                              QStringLiteral("gr32.bmp"), QStringLiteral("rahmen.bmp"),
                                              QStringLiteral("Morph.jpg"), QStringLiteral("prev.bmp"),
                                              QStringLiteral("maskk-bkg.bmp"), QStringLiteral("actsymbol.bmp"),
                                              QStringLiteral("actsymbol-mask.bmp"), QStringLiteral("calenderpics.ini"),
                                              QStringLiteral("calenderpicstotal.ini")},
                                             QDir::Files))
        dir.remove(name);
    // These subfolders go with everything in them.
    for (const char *sub : {"convert", "sendmails", "starschnitt"})
        QDir(root + QLatin1String(sub)).removeRecursively();
    setPictureCommandsEnabled(false);
    hideToolPanels();
}

// One line per picture in list order. With workingNames a line is the thumbnail and the working
// name joined by '|'; otherwise WorkingCopy builds it from the list item.
QStringList TBildModulForm::printListLines(bool workingNames) const
{
    QStringList lines;
    for (int i = 0; i < m_doc->count(); ++i) {
        const QString item = m_doc->listItem(i);
        lines << (workingNames ? WorkingCopy::ThumbnailOfItem(item) + u'|' + m_doc->items()[size_t(i)].workingName
                               : WorkingCopy::PrintListLine(item));
    }
    return lines;
}

// Created at the first call and kept, so later calls get the same dialog back.
TBildModulZelEffects &TBildModulForm::effectDialog()
{
    if (!m_effectDialog)
        m_effectDialog = new TBildModulZelEffects(*this);
    return *m_effectDialog;
}

// Shared by colour correction and sharpening, which differ in the number passed to openFor().
TLeadEffectsForm &TBildModulForm::colourDialog()
{
    if (!m_colourDialog)
        m_colourDialog = new TLeadEffectsForm(*this);
    return *m_colourDialog;
}
