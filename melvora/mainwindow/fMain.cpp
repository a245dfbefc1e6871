/*
 * Builds the main window and joins its parts: menus, the left start panel, and a stack that shows
 * either the welcome page or the four step tabs. The constructor creates the widgets first, then
 * gives them captions, edition rules, colours and stored settings, and only then makes the
 * lifecycle, production, backup, import, scan and update objects, which reach back through
 * callbacks. Choices on the settings page travel between the controls and m_ctx.settings by
 * settingsToControls and controlsToSettings, so code that saves or starts another program reads
 * the controls first. Step buttons and function keys go through goToPage, which may refuse the
 * move. The program ends through closeEvent or switchLanguage; both set m_closing, store the
 * placement and call endProcess.
 */
#include "fMain.h"

#include "AudioTabsheet.h"
#include "GradientPanel.h"
#include "PictureTabsheet.h"
#include "ScanCommands.h"
#include "UpdateCommands.h"
#include "SlideshowLifecycle.h"
#include "app/AppContext.h"
#include "app/AppTexts.h"
#include "app/Edition.h"
#include "app/InstallTemplates.h"
#include "editor/fBildModul.h"
#include "print/PrintStudio.h"
#include "project/PictureListRules.h"
#include "production/PcSlideshow.h"
#include "production/DVDForm.h"
#include "production/DVDWizardForm.h"
#include "production/MakeWindows.h"
#include "project/TransitionCatalogue.h"
#include "project/fBackup.h"
#include "project/fExport.h"
#include "project/fImport.h"
#include "util/QVT_Programs.h"
#include "util/QVT_System.h"
#include "util/QVT_WindowPos.h"
#include "util/TextFile.h"
#include "util/UserDialogs.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// Makes a label that breaks its text into lines. Callers here leave parent null and put the label
// into a layout, which then hands it to the widget that owns the layout.
QLabel *wrapped(const QString &text, QWidget *parent = nullptr)
{
    auto *l = new QLabel(text, parent);
    l->setWordWrap(true);
    return l;
}

// "1. Schritt: Bilder auswählen" shown on two lines so four steps fit.
QString twoLines(const QString &caption)
{
    // Looks for the first colon followed by a space. In "1. Schritt: Bilder auswählen" it is at
    // index 10, so left(11) keeps "1. Schritt:" and mid(12) starts at "Bilder"; the space gives
    // way to the line break. A caption without such a colon comes back unchanged.
    const qsizetype colon = caption.indexOf(QLatin1String(": "));
    return colon < 0 ? caption : caption.left(colon + 1) + u'\n' + caption.mid(colon + 2);
}

} // namespace

// The order of the steps matters: captions, edition and settings write into widgets that the build
// methods create, and the lifecycle and the connect methods need finished pages. A new control
// must exist before applyLanguageCaptions or settingsToControls touches it.
TMainForm::TMainForm(AppContext &ctx, QWidget *parent)
    : QMainWindow(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("MainForm"));
    // The last call of closeEvent and switchLanguage. It leaves the message loop with exit code 0,
    // and as a callable member it can be exchanged without changing those two methods.
    endProcess = [] { QCoreApplication::exit(0); };
    setWindowTitle(m_ctx.branding.productName);
    setWindowIcon(QIcon(m_ctx.branding.programPicturePath()));
    QFont windowFont = font();
    UseIconTitleFont(windowFont);
    setFont(windowFont);

    buildMenus();
    buildStartPanel();
    buildWelcome();

    SlideshowPageControl = new QTabWidget;
    SlideshowPageControl->setObjectName(QStringLiteral("SlideshowPageControl"));
    SlideshowPageControl->setDocumentMode(false);
    SlideshowPageControl->tabBar()->setExpanding(true);
    SlideshowPageControl->tabBar()->setElideMode(Qt::ElideNone);
    SlideshowPageControl->tabBar()->setUsesScrollButtons(false);
    // The order of these four calls fixes the page numbers 0 to 3 that goToPage, keyPressEvent and
    // the productionArea callback use. Inserting a page means changing those numbers too.
    SlideshowPageControl->addTab(buildPicturePage(), twoLines(Translate(7030)));
    SlideshowPageControl->addTab(buildAudioPage(), twoLines(Translate(7031)));
    SlideshowPageControl->addTab(buildSettingsPage(), twoLines(Translate(7032)));
    SlideshowPageControl->addTab(buildWizardPage(), twoLines(Translate(7033)));

    // A stacked widget shows the first page added to it, so the window starts on the welcome page
    // until showStepPages switches over.
    ContentStack = new QStackedWidget;
    ContentStack->addWidget(WelcomePanel);
    ContentStack->addWidget(SlideshowPageControl);

    auto *central = new QWidget;
    auto *h = new QHBoxLayout(central);
    h->setContentsMargins(0, 0, 6, 0);
    h->setSpacing(6);
    h->addWidget(SelectVariablesPanel);
    // The stretch of 1 gives the stack all the width that the fixed start panel leaves.
    h->addWidget(ContentStack, 1);
    setCentralWidget(central);
    statusBar()->showMessage(m_ctx.branding.productName + QStringLiteral("  ") + m_ctx.branding.versionText);

    // Needs the menus and all four pages, because it writes to widgets from each of them, for
    // example the transition labels and the step buttons.
    applyLanguageCaptions();
    applyEdition();
    // Runs after setCentralWidget, since it finds the gradient panels by searching the children of
    // this window; panels not yet placed in it would keep their own colours.
    colourGradients();
    settingsToControls();

    // Start state: no slideshow open yet.
    SlideshowPageControl->setCurrentIndex(0);
    // The slideshow menu stays disabled and the scanner menu hidden until showStepPages. The
    // scanner menu is hidden through its menuAction, because that is the entry in the parent menu,
    // while the visibility of a QMenu itself concerns the popup.
    Diashow1->setEnabled(false);
    ScannenDigitalkamera1->menuAction()->setVisible(false);

    // Created after the pages and the stored settings, because it receives this window and works
    // on the controls. The picture page is attached right after it, and the later callbacks use
    // this pointer.
    m_lifecycle = new SlideshowLifecycle(*this, m_ctx);
    m_picturePage->attach(*m_lifecycle);
    Zwischentiteleinfgen1->setEnabled(true);
    connect(Zwischentiteleinfgen1, &QAction::triggered, m_picturePage, &PictureTabsheet::insertTextPage);
    // Step 4 opens the make wizard and its production windows.
    m_make = new MakeWindows(m_ctx, this);
    m_exportForm = new TExportForm(m_ctx, this);
    m_make->exportForm = m_exportForm;
    connectBackupAndImport();
    // Sets the tab directly, so the canLeavePage question of goToPage is not asked and no balloon
    // is closed.
    m_make->goToPage = [this](int page) { SlideshowPageControl->setCurrentIndex(page); };
    // Answers -1 when the PC is to stay on, otherwise the number 0 to 2 of the chosen radio
    // button. checkedId gives -1 when no button is checked, and qMax turns that into 0, so a
    // ticked box never reads as "stay on".
    m_make->powerAction = [this] { return ChkShutPC->isChecked() ? qMax(0, ShutdownGroupBox->checkedId()) : -1; };
    // Answers 1 only for "Track at once". Button 0 and the -1 of an unset group both give 0, the
    // same mapping as in controlsToSettings.
    m_make->burnMode = [this] { return RGBurnMode->checkedId() == 1 ? 1 : 0; };
    // The rectangle of the step-4 page in screen coordinates. It is worked out at each call, so it
    // follows a moved or resized main window.
    m_make->productionArea = [this] {
        const QWidget *page = SlideshowPageControl->widget(3);
        return QRect(page->mapToGlobal(QPoint(0, 0)), page->size());
    };
    // Without an open slideshow there is nothing to make.
    m_lifecycle->showMakeWizard = [this] { return m_ctx.projectFolder.isEmpty() || m_make->showMakeWizard(); };
    m_lifecycle->productionWindowVisible = [this] { return m_make->productionWindow().isVisible(); };
    m_lifecycle->closeProductionWindow = [this] { m_make->productionWindow().closeProduction(); };
    // Must follow the creation of both m_lifecycle and m_make: it takes the slideshow's address
    // from the first at once, and its callbacks use the second.
    connectAudioPage();
    // "Scannen": the scanner choice and one scan into the open slideshow.
    new ScanCommands(*this, m_ctx);
    // "Update": the check on request and the automatic check at start.
    m_update = new UpdateCommands(*this, m_ctx);

    // The size for a window without a stored placement. It comes before restorePlacement so that
    // restored values replace it and not the other way round.
    resize(1024, 768);
    restorePlacement();
}

TMainForm::~TMainForm() = default;

// Creates the backup and import windows and enables their two menu entries, which buildMenus left
// disabled. It relies on m_lifecycle and m_make being set by the time the callbacks run.
void TMainForm::connectBackupAndImport()
{
    m_backupForm = new TFbackup(m_ctx, this);
    // A restore replaces the open slideshow's files: the window lets go of
    // it first and reads the restored program settings afterwards.
    m_backupForm->letGoOfSlideshow = [this] { m_lifecycle->letGoOfSlideshow(); };
    // Loads the settings before copying them into the controls. Without the second step the
    // controls would still hold the old values, and the next controlsToSettings would write those
    // over the restored ones.
    m_backupForm->afterRestore = [this] {
        m_ctx.LoadProgramSettings();
        settingsToControls();
    };
    ProgrammKomplettsicherung1->setEnabled(true);
    connect(ProgrammKomplettsicherung1, &QAction::triggered, this, [this] {
        closeBalloon();
        m_backupForm->showBackupWindow();
    });

    m_importForm = new TFImport(m_ctx, this);
    m_importForm->openSlideshow = [this](const QString &folder) { m_lifecycle->openFolder(folder); };
    Diashowimportieren1->setEnabled(true);
    connect(Diashowimportieren1, &QAction::triggered, this, [this] {
        // The user is asked about a running production first. Only after agreement is a production
        // window that is still visible closed, and then the import window opens.
        if (!m_ctx.mayDisturbProduction())
            return;
        if (m_make->productionWindow().isVisible())
            m_make->productionWindow().closeProduction();
        m_importForm->showImportWindow();
    });
}

// Creates the editor on first use and the print studio with it, because the studio is built on the
// editor. Later calls return the same window, so callers may keep the reference while the main
// window lives.
TBildModulForm &TMainForm::editorWindow()
{
    if (!m_editor) {
        m_editor = new TBildModulForm(m_ctx, this);
        m_printStudio = new PrintStudio(m_ctx, *m_editor, this);
    }
    return *m_editor;
}

PrintStudio &TMainForm::printStudio()
{
    // Called for its effect only: it makes sure m_printStudio exists before it is dereferenced.
    editorWindow();
    return *m_printStudio;
}

// Answers false without opening anything when no slideshow is open, when the user keeps a running
// production, or when the slideshow has no pictures. Otherwise the result is that of the studio.
bool TMainForm::openPrintStudio(int choice)
{
    closeBalloon();
    if (!m_lifecycle->isOpen() || !m_ctx.mayDisturbProduction())
        return false;
    // The studio prints the slideshow's files as they are saved.
    controlsToSettings();
    // Follows controlsToSettings, and the picture list is gathered only afterwards, so the studio
    // is started on files and settings that match what the window shows.
    m_lifecycle->saveNow();
    QStringList pictures;
    // One entry for each picture row, in the order of the slideshow.
    for (const PictureEntry &p : m_lifecycle->show().pictures)
        pictures << PictureList::FileOfRow(p);
    if (pictures.isEmpty()) {
        m_ctx.dialogs->message(Tr5(Language::index(m_ctx.languageWord), "Die Diashow enthält noch keine Bilder.",
                                   "The slideshow has no pictures yet.", "La presentación aún no tiene imágenes.",
                                   "La presentazione non contiene ancora immagini.",
                                   "Le diaporama ne contient pas encore d'images."),
                               m_ctx.branding.productName);
        return false;
    }
    return printStudio().OpenWithPictures(editorSettings(QString()), pictures, PrintStudio::Choice(choice));
}

// Keeps the menu entry and the button on the picture page in step, so that neither offers printing
// while the other refuses it.
void TMainForm::enablePrintStudio(bool on)
{
    Druckstudio1->setEnabled(on);
    m_picturePage->PrintBitBtn->setEnabled(on);
}

// Collects what the editor needs to know about this program. It is built anew for each call, so
// language, colours and edition are the current ones. Both callers in this window pass an empty
// picture path; openPrintStudio hands its pictures over separately.
EditorSettings TMainForm::editorSettings(const QString &picturePath) const
{
    EditorSettings s;
    s.picturePath = picturePath;
    s.windowCaption = m_ctx.branding.productName;
    s.returnButtonCaption = Translate(3010);
    s.programName = m_ctx.programFileName;
    s.logoPicture = m_ctx.branding.programPicture;
    s.dialogHeaderPicture = m_ctx.branding.headerPicture;
    s.languageNumber = Language::index(m_ctx.languageWord);
    // The Lumetra edition gets the reduced tool set; the Melvora edition
    // the full one without the editor's own file handling.
    s.compactLayout = !m_ctx.melvoraEdition;
    // The opposite of compactLayout: one edition gets the small tool set, the other loses the file
    // menu, and no edition gets both.
    s.hideFileMenu = m_ctx.melvoraEdition;
    s.colouredLayout = true;
    s.gradientStartColour = m_ctx.colors.startColor;
    s.gradientEndColour = m_ctx.colors.endColor;
    return s;
}

void TMainForm::openEditorWindow()
{
    closeBalloon();
    editorWindow().OpenEditorWindow(editorSettings(QString()));
}

QString TMainForm::Translate(int number) const
{
    return m_ctx.Translate(number);
}

// Creates the menu bar and the context menu of the slideshow grid. Entries made without text
// receive it in applyLanguageCaptions, so they must all exist before that runs.
void TMainForm::buildMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("AdvMainMenu1"));
    // Adds an entry in disabled state. Whoever connects its command enables it as well, as
    // connectBackupAndImport does for import and backup; an entry that is connected but not
    // enabled stays dead.
    auto later = [](QAction *a) { a->setEnabled(false); return a; };

    Diashow1 = bar->addMenu(Translate(7000));
    OpenDiashow1 = later(Diashow1->addAction(Translate(7001)));
    NewDiashow1 = later(Diashow1->addAction(Translate(7002)));
    DeleteDiashow1 = later(Diashow1->addAction(Translate(7003)));
    Diashow1->addSeparator();
    DiashowPlayerstarten1 = Diashow1->addAction(QString());
    connect(DiashowPlayerstarten1, &QAction::triggered, this, [this] {
        // Brings the values of the settings page into m_ctx before the player start reads it;
        // otherwise recent clicks would be missing there.
        controlsToSettings();
        StartPlayerFromMenu(m_ctx);
    });
    Diashowimportieren1 = later(Diashow1->addAction(Translate(7004)));
    Diashow1->addSeparator();
    Programmbeenden1 = Diashow1->addAction(Translate(7005));
    Programmbeenden1->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    // Leads to closeEvent, so the menu entry saves and asks about a running production just like
    // the window's close button.
    connect(Programmbeenden1, &QAction::triggered, this, &QWidget::close);

    Bildbearbeitungstarten1 = bar->addAction(Translate(7006));
    connect(Bildbearbeitungstarten1, &QAction::triggered, this, &TMainForm::openEditorWindow);
    Druckstudio1 = later(bar->addAction(Translate(7007)));
    // The lambda drops the checked flag that triggered sends. Connected directly, that bool would
    // arrive as the choice parameter and replace its default.
    connect(Druckstudio1, &QAction::triggered, this, [this] { openPrintStudio(); });

    Language1 = bar->addMenu(QStringLiteral("Language"));
    // An action group is exclusive, so clicking one language unchecks the others before
    // switchLanguage runs. That is why a refused switch has to put the mark back.
    auto *langs = new QActionGroup(this);
    auto addLang = [&](const QString &caption, int tag) {
        QAction *a = Language1->addAction(caption);
        a->setCheckable(true);
        // The tag is kept in the action so that applyLanguageCaptions and switchLanguage can find
        // the entry of the current language through Language::menuTag.
        a->setData(tag);
        langs->addAction(a);
        // The tag is captured by value, because this handler outlives addLang and its parameters.
        connect(a, &QAction::triggered, this, [this, tag] { switchLanguage(tag); });
        return a;
    };
    Deutsch1 = addLang(QStringLiteral("Deutsch"), 1);
    English1 = addLang(QStringLiteral("English"), 2);
    France1 = addLang(QStringLiteral("Français"), 3);
    Italian1 = addLang(QStringLiteral("Italiano"), 4);
    spain1 = addLang(QStringLiteral("Español"), 5);

    Update2 = bar->addMenu(Translate(7008));
    nachUpdatesuchen1 = later(Update2->addAction(Translate(7009)));
    automatischeUpdatesuche1 = later(Update2->addAction(Translate(7010)));
    automatischeUpdatesuche1->setCheckable(true);

    Sonstiges1 = bar->addMenu(Translate(7011));
    ProgrammKomplettsicherung1 = later(Sonstiges1->addAction(QString()));
    ScannenDigitalkamera1 = Sonstiges1->addMenu(Translate(7012));
    TreiberAuswaehlen1 = later(ScannenDigitalkamera1->addAction(Translate(7013)));
    EinlesenStarten1 = later(ScannenDigitalkamera1->addAction(Translate(7014)));
    PlayerVerknpfungaufDesktoperstellen1 = Sonstiges1->addAction(Translate(7015));
    connect(PlayerVerknpfungaufDesktoperstellen1, &QAction::triggered, this, [this] {
        CreatePlayerShortcut(m_ctx.folders, m_ctx.languageWord, m_ctx.melvoraEdition, m_ctx.desktopFolder);
    });
    Sonstiges1->addSeparator();
    ChkBallonHints = Sonstiges1->addAction(QString());
    ChkBallonHints->setCheckable(true);
    // toggled also fires when settingsToControls sets the check mark, which merely writes the same
    // value back. Switching the hints off also removes a balloon that is on the screen.
    connect(ChkBallonHints, &QAction::toggled, this, [this](bool on) {
        m_ctx.settings.balloonHints = on;
        if (!on)
            closeBalloon();
    });
    Effekteanzeigen1 = Sonstiges1->addAction(QString());
    Effekteanzeigen1->setCheckable(true);
    connect(Effekteanzeigen1, &QAction::toggled, this, [this](bool on) {
        m_ctx.settings.effectsVisible = on;
        // The menus are built before the picture page sets EffectsPanel, so a toggle arriving that
        // early must not touch the panel.
        if (EffectsPanel)
            EffectsPanel->setVisible(on);
    });

    Hilfe1 = bar->addMenu(Translate(7016));
    Credits1 = Hilfe1->addAction(Translate(7017));
    connect(Credits1, &QAction::triggered, this, &TMainForm::showCredits);
    Hilfedatei1 = Hilfe1->addAction(Translate(7018));
    Hilfedatei1->setShortcut(QKeySequence(Qt::Key_F1));
    connect(Hilfedatei1, &QAction::triggered, this, [this] { openHelp(m_ctx.branding.helpFolder + m_ctx.branding.helpFile); });
    KorvanaHelp1 = Hilfe1->addAction(Translate(7019));
    connect(KorvanaHelp1, &QAction::triggered, this, [this] {
        // Paths here are relative; openHelp puts the program folder in front. German has its own
        // help pages, and every other language gets the English ones.
        openHelp(m_ctx.isGerman() ? QStringLiteral("help_GR/fhelp.html") : QStringLiteral("help_EN/fhelp.html"));
    });
    Hilfe1->addSeparator();
    Info1 = Hilfe1->addAction(Translate(7020));
    connect(Info1, &QAction::triggered, this, &TMainForm::showInfo);

    // The slideshow grid's context menu; its commands come with step 1.
    InputGridPopup = new QMenu(this);
    Zwischentiteleinfgen1 = later(InputGridPopup->addAction(QString()));
    duplicatepicture1 = later(InputGridPopup->addAction(Translate(7075)));
    EinstellungenfraktuellesBild1 = later(InputGridPopup->addAction(Translate(7076)));
}

// Builds the column on the left: program picture, command buttons and the box with the totals. The
// total labels start at zero here and are handed to the audio page in connectAudioPage.
void TMainForm::buildStartPanel()
{
    auto *panel = new GradientPanel;
    SelectVariablesPanel = panel;
    panel->setObjectName(QStringLiteral("SelectVariablesPanel"));
    panel->setFixedWidth(212);
    auto *v = new QVBoxLayout(panel);
    v->setContentsMargins(12, 12, 12, 12);
    v->setSpacing(8);

    ProgrammBildImage = new QLabel;
    ProgrammBildImage->setAlignment(Qt::AlignCenter);
    ProgrammBildImage->setPixmap(QPixmap(m_ctx.branding.programPicturePath()));
    v->addWidget(ProgrammBildImage);
    v->addSpacing(8);

    // Creates a command button in disabled state and adds it to the column, so the order of the
    // calls below is the order on the screen.
    auto button = [&](const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption);
        b->setObjectName(name);
        b->setMinimumHeight(34);
        b->setEnabled(false);   // the slideshow commands arrive with their step
        v->addWidget(b);
        return b;
    };
    Open1BitBtn = button(QStringLiteral("Open1BitBtn"), Translate(7001));
    Delete1BitBtn = button(QStringLiteral("Delete1BitBtn"), Translate(7003));
    NewBitBtn = button(QStringLiteral("NewBitBtn"), Translate(7002));
    btnKorvana = button(QStringLiteral("btnKorvana"), Translate(7021));
    // Can be enabled at once, as its command is connected right here and needs no open slideshow.
    btnKorvana->setEnabled(true);
    connect(btnKorvana, &QPushButton::clicked, this, &TMainForm::openEditorWindow);
    BeispielBitBtn = new QPushButton;
    BeispielBitBtn->setVisible(false);

    v->addSpacing(12);
    auto *info = new QGroupBox(Translate(7077));
    info->setObjectName(QStringLiteral("InfoGroupBox"));
    auto *g = new QGridLayout(info);
    g->setVerticalSpacing(4);
    // Takes the label pointer by reference, so the call fills the member itself and later code can
    // update the value. r is the grid row, with the caption on the left and the value aligned to
    // the right.
    auto row = [&](int r, const QString &caption, QLabel *&value, const QString &start) {
        g->addWidget(new QLabel(caption), r, 0);
        value = new QLabel(start);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->addWidget(value, r, 1);
    };
    row(0, Translate(7066), PicNrLabel, QStringLiteral("0"));
    row(1, Translate(7067), ShowTimeLabel, QStringLiteral("0 sec"));
    row(2, Translate(7068), AudioTrackLBL, QStringLiteral("0"));
    row(3, Translate(7069), AudioTimeLabel, QStringLiteral("0 min"));
    row(4, Translate(7070), ShowCDSizeLabel, QStringLiteral("0 Mb"));
    v->addWidget(info);
    v->addStretch(1);
}

// Builds the page shown before a slideshow is opened: header picture, title, four boxes that
// explain the steps, and a strip of thumbnails from the example slideshow.
void TMainForm::buildWelcome()
{
    auto *panel = new QWidget;
    WelcomePanel = panel;
    auto *v = new QVBoxLayout(panel);
    v->setContentsMargins(24, 18, 24, 18);
    v->setSpacing(14);

    auto *header = new QLabel;
    header->setPixmap(QPixmap(m_ctx.branding.picturePath(m_ctx.branding.headerPicture)));
    header->setScaledContents(true);
    header->setFixedHeight(60);
    // The ignored width policy keeps a wide header picture from dictating the minimum width of the
    // window; setScaledContents stretches the picture to whatever width there is, at a fixed
    // height of 60.
    header->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    v->addWidget(header);

    auto *title = new QLabel(Translate(7040).replace(QLatin1String("%1"), m_ctx.branding.productName));
    QFont f = title->font();
    f.setPointSizeF(f.pointSizeF() * 1.8);
    f.setBold(true);
    title->setFont(f);
    title->setWordWrap(true);
    v->addWidget(title);
    v->addWidget(wrapped(Translate(7041)));

    auto *steps = new QGridLayout;
    steps->setHorizontalSpacing(16);
    steps->setVerticalSpacing(10);
    const QString captions[] = {Translate(7030), Translate(7031), Translate(7032), Translate(7033)};
    const QString texts[] = {Translate(7044), Translate(7045), Translate(7046), Translate(7047)};
    for (int i = 0; i < 4; ++i) {
        auto *box = new QGroupBox(captions[i]);
        auto *bv = new QVBoxLayout(box);
        bv->addWidget(wrapped(texts[i]));
        // Lays four boxes out in two columns: i = 0 and 1 go to row 0, i = 2 and 3 to row 1, so
        // the third step stands below the first.
        steps->addWidget(box, i / 2, i % 2);
    }
    v->addLayout(steps);
    v->addWidget(wrapped(Translate(7042)));

    // A glimpse of the example slideshow: its thumbnails in show order.
    const QString example = m_ctx.folders.slideshowRoot
                            + (m_ctx.isGerman() ? QStringLiteral("Diashow_0001/") : QStringLiteral("Slideshow_0001/"));
    auto *strip = new QHBoxLayout;
    strip->setSpacing(8);
    int shown = 0;
    // The text before the first bar of each line is the picture's file name. A line beginning
    // "a.jpg|" therefore leads to the file "_THUMB_a.jpg" in the example folder.
    for (const QString &line : TextFile::readLines(example + QStringLiteral("Pictures.ini"))) {
        const QPixmap thumb(example + QStringLiteral("_THUMB_") + line.section(u'|', 0, 0).trimmed());
        // Lines without a loadable thumbnail are skipped before the counter rises, so they do not
        // use up one of the places. If none loads, the strip simply stays empty.
        if (thumb.isNull())
            continue;
        auto *l = new QLabel;
        l->setPixmap(thumb);
        strip->addWidget(l);
        // Stops after six thumbnails, which keeps the strip short for a long slideshow.
        if (++shown == 6)
            break;
    }
    strip->addStretch(1);
    v->addLayout(strip);
    v->addStretch(1);
}

// Wraps a page body in the common frame: heading above, body in the middle, step buttons below on
// the right in the order of the list. The layout makes the new page the parent of body and
// buttons, so callers pass them without one.
QWidget *TMainForm::pageWithHeading(const QString &heading, QWidget *body, const QList<QPushButton *> &stepButtons)
{
    auto *page = new GradientPanel;
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(10, 10, 10, 10);
    auto *head = new QLabel(heading);
    QFont f = head->font();
    f.setPointSizeF(f.pointSizeF() * 1.3);
    f.setBold(true);
    head->setFont(f);
    v->addWidget(head);
    // The stretch lets the body take all spare height and keeps heading and buttons at the edges.
    v->addWidget(body, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : stepButtons) {
        b->setMinimumHeight(32);
        b->setMinimumWidth(150);
        buttons->addWidget(b);
    }
    v->addLayout(buttons);
    return page;
}

QWidget *TMainForm::buildPicturePage()
{
    // The page sets OpenGrid, InputGrid, EffectsPanel and its other controls here.
    m_picturePage = new PictureTabsheet(*this, m_ctx);
    AdvGlowButton1 = new QPushButton;
    AdvGlowButton1->setObjectName(QStringLiteral("AdvGlowButton1"));
    // Uses goToPage, not the tab widget, so that leaving the page can be refused. The step buttons
    // of the other pages do the same.
    connect(AdvGlowButton1, &QPushButton::clicked, this, [this] { goToPage(1); });
    return pageWithHeading(Translate(7030), m_picturePage, {AdvGlowButton1});
}

QWidget *TMainForm::buildAudioPage()
{
    m_audioPage = new AudioTabsheet(m_ctx);
    // Keeps the page's grid as a member of the window too, which closeEvent needs to empty it.
    AudioGrid = m_audioPage->AudioGrid;
    AdvGlowButton4 = new QPushButton;
    AdvGlowButton2 = new QPushButton;
    AdvGlowButton4->setObjectName(QStringLiteral("AdvGlowButton4"));
    AdvGlowButton2->setObjectName(QStringLiteral("AdvGlowButton2"));
    connect(AdvGlowButton4, &QPushButton::clicked, this, [this] { goToPage(0); });
    connect(AdvGlowButton2, &QPushButton::clicked, this, [this] { goToPage(2); });
    return pageWithHeading(Translate(7031), m_audioPage, {AdvGlowButton4, AdvGlowButton2});
}

// Joins the audio page with the lifecycle and the format window. Called once from the constructor,
// after both objects exist.
void TMainForm::connectAudioPage()
{
    // The slideshow is a value inside the lifecycle, so this address stays valid when another
    // slideshow is opened. Only the content changes, and the slideshowReplaced signal tells the
    // page about that.
    m_audioPage->setSlideshow(&m_lifecycle->show());
    m_audioPage->setAccountingLabels(
        {PicNrLabel, ShowTimeLabel, AudioTrackLBL, AudioTimeLabel, ShowCDSizeLabel, ZielfensterLabel});
    m_audioPage->audioChanged = [this] { m_lifecycle->audioChanged = true; };
    m_audioPage->showLengthChanged = [this] {
        // The format window reads the slideshow anew whenever it is shown.
        if (m_make->formatWindow().isVisible())
            m_make->formatWindow().computeDiskSpace();
    };
    m_lifecycle->stopAudioPreview = [this] { m_audioPage->stopPreview(); };
    m_lifecycle->fillGrids = [this] {
        // Unreadable times are mended before the picture grid shows them.
        UpdateShowLength();
        m_picturePage->showPictures();
        m_audioPage->showAudioList();
    };
    connect(m_lifecycle, &SlideshowLifecycle::slideshowReplaced, m_audioPage, &AudioTabsheet::slideshowReplaced);
}

// Passes the call on to the audio page, which holds the labels of the totals and does the
// calculation.
std::vector<int> TMainForm::UpdateShowLength(bool afterCellEdit)
{
    return m_audioPage->UpdateShowLength(afterCellEdit);
}

// Builds step 3. Only widgets and their reactions are set up here; the values come from
// settingsToControls and, for an open slideshow, from the lifecycle.
QWidget *TMainForm::buildSettingsPage()
{
    auto *body = new QWidget;
    auto *grid = new QGridLayout(body);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);

    auto *show = new QGroupBox(Translate(1101));
    show->setObjectName(QStringLiteral("ShowTitleGroupBox"));
    auto *sv = new QVBoxLayout(show);
    sv->addWidget(new QLabel(Translate(1102)));
    TitleEdit = new QLineEdit;
    TitleEdit->setObjectName(QStringLiteral("TitleEdit"));
    sv->addWidget(TitleEdit);
    auto check = [&](const QString &name, const QString &caption) {
        auto *c = new QCheckBox(caption);
        c->setObjectName(name);
        sv->addWidget(c);
        return c;
    };
    EndlessPlayCheckBox = check(QStringLiteral("EndlessPlayCheckBox"), Translate(1105));
    FullscreenCheckBox = check(QStringLiteral("FullscreenCheckBox"), Translate(1106));
    ManuellCheckBox = check(QStringLiteral("ManuellCheckBox"), Translate(1107));
    TextCheckBox = check(QStringLiteral("TextCheckBox"), Translate(1108));
    PictureNameCheckBox = check(QStringLiteral("PictureNameCheckBox"), Translate(1109));
    // Manual advance can be chosen only with full screen. The box is merely disabled, so its tick
    // survives switching full screen off and on again.
    connect(FullscreenCheckBox, &QCheckBox::toggled, ManuellCheckBox, &QWidget::setEnabled);

    auto *colours = new QGridLayout;
    auto swatch = [](const QString &name) {
        auto *f = new QFrame;
        f->setObjectName(name);
        f->setFrameShape(QFrame::Box);
        f->setFixedSize(40, 22);
        // Without automatic filling the frame would not paint the palette colour that
        // setColourPanel gives it, and the swatch would stay grey.
        f->setAutoFillBackground(true);
        return f;
    };
    TextcolorButton = new QPushButton(Translate(1111));
    BKGColorButton = new QPushButton(Translate(1112));
    TextColorPanel = swatch(QStringLiteral("TextColorPanel"));
    BKGColorPanel = swatch(QStringLiteral("BKGColorPanel"));
    colours->addWidget(TextcolorButton, 0, 0);
    colours->addWidget(TextColorPanel, 0, 1);
    colours->addWidget(BKGColorButton, 1, 0);
    colours->addWidget(BKGColorPanel, 1, 1);
    colours->setColumnStretch(2, 1);
    sv->addLayout(colours);
    connect(TextcolorButton, &QPushButton::clicked, this, [this] {
        // A cancelled colour dialog gives no value, so colour, swatch and the changed mark all
        // stay as they were. The chosen number is kept in the member, because the swatch is only
        // its display.
        if (auto c = m_ctx.dialogs->chooseColor(m_textColor)) {
            m_textColor = *c;
            setColourPanel(TextColorPanel, m_textColor);
            m_ctx.modified = true;
        }
    });
    connect(BKGColorButton, &QPushButton::clicked, this, [this] {
        if (auto c = m_ctx.dialogs->chooseColor(m_bkgColor)) {
            m_bkgColor = *c;
            setColourPanel(BKGColorPanel, m_bkgColor);
            m_ctx.modified = true;
        }
    });

    auto *font = new QGridLayout;
    font->addWidget(new QLabel(Translate(1125)), 0, 0);
    NxFontComboBox1 = new QFontComboBox;
    NxFontComboBox1->setObjectName(QStringLiteral("NxFontComboBox1"));
    NxFontComboBox1->setEditable(false);
    NxFontComboBox1->setMinimumContentsLength(12);
    // Sizes the box for about 12 characters instead of the longest font name installed, which
    // could push the column far too wide.
    NxFontComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    font->addWidget(NxFontComboBox1, 0, 1, 1, 2);
    font->addWidget(new QLabel(Translate(1126)), 1, 0);
    FontSizeCombo = new QComboBox;
    FontSizeCombo->setObjectName(QStringLiteral("FontSizeCombo"));
    FontSizeCombo->setEditable(true);
    // Offers the even sizes from 8 to 36, fifteen entries. The box is editable, so other sizes can
    // be typed.
    for (int s = 8; s <= 36; s += 2)
        FontSizeCombo->addItem(QString::number(s));
    FontSizeCombo->setCurrentText(QStringLiteral("14"));
    font->addWidget(FontSizeCombo, 1, 1);
    ChkFontBold = new QCheckBox(Translate(1127));
    font->addWidget(ChkFontBold, 1, 2);
    sv->addLayout(font);

    sv->addWidget(new QLabel(Translate(7073)));
    AdvTrackBar1 = new QSlider(Qt::Horizontal);
    AdvTrackBar1->setObjectName(QStringLiteral("AdvTrackBar1"));
    // The slider limits values set from code as well: a stored speed of 0 shows as 1 and is saved
    // as 1 by the next controlsToSettings.
    AdvTrackBar1->setRange(1, 10);
    AdvTrackBar1->setTickPosition(QSlider::TicksBelow);
    sv->addWidget(AdvTrackBar1);
    BrandingChk = new QCheckBox(QStringLiteral("Branding"));
    BrandingChk->setObjectName(QStringLiteral("BrandingChk"));
    sv->addWidget(BrandingChk);
    sv->addStretch(1);
    // Spans all four rows on the left, while the three boxes on the right use rows 0 to 2. Row 3
    // takes the spare height, so those boxes stay together at the top.
    grid->addWidget(show, 0, 0, 4, 1);

    auto *tvBox = new QGroupBox(Translate(1113));
    tvBox->setObjectName(QStringLiteral("TVSettingsGroupBox"));
    auto *tvl = new QVBoxLayout(tvBox);
    tvl->addWidget(wrapped(Translate(1114)));
    SpinEdit2 = new QSpinBox;
    SpinEdit2->setObjectName(QStringLiteral("SpinEdit2"));
    SpinEdit2->setRange(0, 750);
    tvl->addWidget(SpinEdit2, 0, Qt::AlignLeft);
    grid->addWidget(tvBox, 0, 1);

    auto *shut = new QGroupBox(Translate(1128));
    shut->setObjectName(QStringLiteral("ShutQuestionGroupBox"));
    auto *shl = new QVBoxLayout(shut);
    shl->addWidget(wrapped(Translate(1129)));
    ChkShutPC = new QCheckBox(Translate(1134));
    ChkShutPC->setObjectName(QStringLiteral("ChkShutPC"));
    shl->addWidget(ChkShutPC);
    shl->addWidget(new QLabel(Translate(1133)));
    ShutdownGroupBox = new QButtonGroup(this);
    auto *radios = new QHBoxLayout;
    const QString items[] = {Translate(1130), Translate(1131), Translate(1132)};
    for (int i = 0; i < 3; ++i) {
        auto *r = new QRadioButton(items[i]);
        // The ids 0 to 2 are what the powerAction callback returns and what onShutdownChoice
        // tests, so the order of the captions must not change alone.
        ShutdownGroupBox->addButton(r, i);
        radios->addWidget(r);
    }
    radios->addStretch(1);
    shl->addLayout(radios);
    ShutdownGroupBox->button(0)->setChecked(true);
    // idClicked comes from the user's clicks only, so onShutdownChoice can check another button
    // without calling itself again.
    connect(ShutdownGroupBox, &QButtonGroup::idClicked, this, &TMainForm::onShutdownChoice);
    grid->addWidget(shut, 1, 1);

    GBBurn = new QGroupBox(QStringLiteral("Burn Mode"));
    GBBurn->setObjectName(QStringLiteral("GBBurn"));
    auto *bl = new QHBoxLayout(GBBurn);
    RGBurnMode = new QButtonGroup(this);
    auto *dao = new QRadioButton(QStringLiteral("Disc at once"));
    auto *tao = new QRadioButton(QStringLiteral("Track at once"));
    // The id is the value stored as burnMode: 0 for "Disc at once", 1 for "Track at once".
    RGBurnMode->addButton(dao, 0);
    RGBurnMode->addButton(tao, 1);
    bl->addWidget(dao);
    bl->addWidget(tao);
    bl->addStretch(1);
    grid->addWidget(GBBurn, 2, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);

    // Every change of the slideshow's own settings marks it changed.
    for (QCheckBox *c : {EndlessPlayCheckBox, FullscreenCheckBox, ManuellCheckBox, TextCheckBox,
                         PictureNameCheckBox, ChkFontBold, BrandingChk})
        connect(c, &QCheckBox::clicked, this, [this] { m_ctx.modified = true; });
    // textEdited, like clicked above, reacts to the user alone. Filling the title from code
    // therefore does not mark the slideshow as changed.
    connect(TitleEdit, &QLineEdit::textEdited, this, [this] { m_ctx.modified = true; });
    connect(SpinEdit2, &QSpinBox::valueChanged, this, [this] { m_ctx.modified = true; });

    AdvGlowButton5 = new QPushButton;
    AdvGlowButton3 = new QPushButton;
    AdvGlowButton5->setObjectName(QStringLiteral("AdvGlowButton5"));
    AdvGlowButton3->setObjectName(QStringLiteral("AdvGlowButton3"));
    connect(AdvGlowButton5, &QPushButton::clicked, this, [this] { goToPage(1); });
    connect(AdvGlowButton3, &QPushButton::clicked, this, [this] { goToPage(3); });
    return pageWithHeading(Translate(1100), body, {AdvGlowButton5, AdvGlowButton3});
}

// Builds step 4 with its picture, explanation and start button. The empty button list means this
// page has no step buttons below the body.
QWidget *TMainForm::buildWizardPage()
{
    auto *body = new QWidget;
    auto *h = new QHBoxLayout(body);
    ProgrammBild2Image = new QLabel;
    ProgrammBild2Image->setPixmap(QPixmap(m_ctx.branding.picturePath(m_ctx.branding.wizardPicture)));
    ProgrammBild2Image->setAlignment(Qt::AlignTop);
    h->addWidget(ProgrammBild2Image);
    auto *v = new QVBoxLayout;
    auto *head = wrapped(Translate(7080));
    QFont f = head->font();
    f.setPointSizeF(f.pointSizeF() * 1.2);
    f.setBold(true);
    head->setFont(f);
    v->addWidget(head);
    v->addWidget(wrapped(Translate(7081)));
    auto *row = new QHBoxLayout;
    WizardStartBtn = new QPushButton(Translate(7082));
    WizardStartBtn->setObjectName(QStringLiteral("WizardStartBtn"));
    WizardStartBtn->setMinimumHeight(34);
    row->addWidget(WizardStartBtn);
    AdvGlowButton6 = new QPushButton;
    AdvGlowButton6->setObjectName(QStringLiteral("AdvGlowButton6"));
    AdvGlowButton6->setEnabled(false);
    AdvGlowButton6->setMinimumHeight(34);
    row->addWidget(AdvGlowButton6);
    row->addStretch(1);
    v->addLayout(row);
    v->addStretch(1);
    h->addLayout(v, 1);
    return pageWithHeading(Translate(7080), body, {});
}

// Sets the texts that depend on language and edition together, which come from AppTexts and not
// from the numbered texts. It also settles which widgets a language shows at all.
void TMainForm::applyLanguageCaptions()
{
    const AppTexts::FixedCaptions c = AppTexts::fixedCaptions(m_ctx.languageWord, m_ctx.melvoraEdition);
    Zwischentiteleinfgen1->setText(c.insertTextPage);
    Effekteanzeigen1->setText(c.showTransitions);
    AdvGlowButton6->setText(c.demoVideo);
    DiashowPlayerstarten1->setText(c.startPlayer);
    ChkBallonHints->setText(c.balloonHints);
    AdvGlowButton4->setText(c.previousStep);
    AdvGlowButton5->setText(c.previousStep);
    AdvGlowButton2->setText(c.nextStep);
    AdvGlowButton1->setText(c.nextStep);
    AdvGlowButton3->setText(c.nextStep);
    // An empty text keeps the caption that buildMenus has already set.
    if (!c.settingsActivePicture.isEmpty())
        EinstellungenfraktuellesBild1->setText(c.settingsActivePicture);
    // This entry was created without a caption, so it falls back to a numbered text when the fixed
    // captions have none.
    ProgrammKomplettsicherung1->setText(c.backupMenu.isEmpty() ? Translate(7074) : c.backupMenu);

    const QString w = m_ctx.languageWord;
    // German and English show the transition hint in Label5, the other languages in Label4. In
    // each branch the unused label is hidden, so exactly one of the two can be seen.
    if (m_ctx.isGerman()) {
        duplicatepicture1->setText(QStringLiteral("gewählte Bilder duplizieren"));
        GBBurn->setTitle(QStringLiteral("Brennmethode"));
        Label5->setText(c.selectTransitions);
        Label4->setVisible(false);
    } else if (w == Language::English) {
        Label5->setText(c.selectTransitions);
        Label4->setVisible(false);
    } else {
        Label4->setText(c.selectTransitions);
        Label5->setVisible(false);
    }
    // Replaces the title from the numbered texts, so English, French, Italian and Spanish all show
    // this English one.
    if (!m_ctx.isGerman())
        ScannenDigitalkamera1->setTitle(QStringLiteral("Scan and Camera"));
    ImgFanwerden->setVisible(m_ctx.isGerman());
    // The demo video exists in German only.
    if (!m_ctx.isGerman())
        AdvGlowButton6->setEnabled(false);
    ZielfensterLabel->setText(Translate(594) + QStringLiteral(" 0 ") + Translate(595));

    // Marks the entry whose stored tag belongs to the current language, so the menu is right from
    // the first opening.
    for (QAction *a : Language1->actions())
        a->setChecked(a->data().toInt() == Language::menuTag(w));
}

// Hides what an edition does not offer. The objects still exist, so other methods may set their
// texts or state without asking for the edition.
void TMainForm::applyEdition()
{
    const bool melvora = m_ctx.melvoraEdition;
    Druckstudio1->setVisible(melvora);
    Bildbearbeitungstarten1->setVisible(melvora);
    btnKorvana->setVisible(melvora);
    KorvanaHelp1->setVisible(melvora);
    // A branded build of the Lumetra edition offers no language choice.
    if (m_ctx.programFileName == u"Lumetra-Studio.exe" || m_ctx.programFileName == u"Lumetra-Studio")
        Language1->menuAction()->setVisible(false);
}

void TMainForm::colourGradients()
{
    const GradientColors &c = m_ctx.colors;
    for (GradientPanel *p : findChildren<GradientPanel *>())
        p->setColours(c.startColor, c.endColor, c.xlStyle);
}

// Changes a copy of the palette and sets it back, so only the background colour of this frame
// differs from the rest of the window.
void TMainForm::setColourPanel(QFrame *panel, int colour)
{
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, GradientPanel::colourOf(colour));
    panel->setPalette(pal);
}

// Sets the remembered numbers and the swatches together. controlsToSettings reads the numbers, so
// colouring a swatch alone would not be saved. The slideshow is not marked as changed.
void TMainForm::setShowColours(int text, int bkg)
{
    m_textColor = text;
    m_bkgColor = bkg;
    setColourPanel(TextColorPanel, m_textColor);
    setColourPanel(BKGColorPanel, m_bkgColor);
}

// Copies the program settings into the controls, at start and again after a restore. The check
// boxes mark changes on clicked, which setChecked does not send, so filling them does not count as
// an edit by the user.
void TMainForm::settingsToControls()
{
    const ProgramSettings &s = m_ctx.settings;
    EndlessPlayCheckBox->setChecked(s.endlessPlay);
    FullscreenCheckBox->setChecked(s.fullscreen);
    ManuellCheckBox->setChecked(s.manual);
    // Set explicitly, because toggled is not sent when the full screen box already has the wanted
    // state, and the manual box would then keep a wrong enabled state.
    ManuellCheckBox->setEnabled(s.fullscreen);
    TextCheckBox->setChecked(s.pictureTextVisible);
    PictureNameCheckBox->setChecked(s.fileNameVisible);
    m_bkgColor = s.bkgColor;
    m_textColor = s.textColor;
    setColourPanel(BKGColorPanel, m_bkgColor);
    setColourPanel(TextColorPanel, m_textColor);
    AdvTrackBar1->setValue(s.slidespeed);
    ChkBallonHints->setChecked(s.balloonHints);
    BrandingChk->setChecked(s.branding);
    // A stored value other than 1 selects button 0, so an odd number in the settings still leaves
    // one button checked.
    if (QAbstractButton *b = RGBurnMode->button(s.burnMode == 1 ? 1 : 0))
        b->setChecked(true);
    SpinEdit2->setValue(s.textOffset);
    Effekteanzeigen1->setChecked(s.effectsVisible);
    EffectsPanel->setVisible(s.effectsVisible);
    // MatchFixedString ignores case. If the font is not installed, findText gives -1 and the
    // current choice stays.
    const int arial = NxFontComboBox1->findText(QStringLiteral("Arial"), Qt::MatchFixedString);
    if (arial >= 0)
        NxFontComboBox1->setCurrentIndex(arial);
}

// The way back from settingsToControls; a setting added to one belongs in the other. Title, font
// and shutdown choice are not copied here. Call it before saving settings or starting something
// that reads them.
void TMainForm::controlsToSettings()
{
    ProgramSettings &s = m_ctx.settings;
    s.endlessPlay = EndlessPlayCheckBox->isChecked();
    s.fullscreen = FullscreenCheckBox->isChecked();
    s.manual = ManuellCheckBox->isChecked();
    s.pictureTextVisible = TextCheckBox->isChecked();
    s.fileNameVisible = PictureNameCheckBox->isChecked();
    // The colours come from the members, not from the swatches, which only display them.
    s.bkgColor = m_bkgColor;
    s.textColor = m_textColor;
    s.slidespeed = AdvTrackBar1->value();
    s.balloonHints = ChkBallonHints->isChecked();
    s.branding = BrandingChk->isChecked();
    s.burnMode = RGBurnMode->checkedId() == 1 ? 1 : 0;
    s.textOffset = SpinEdit2->value();
    s.effectsVisible = Effekteanzeigen1->isChecked();
}

// Switches from the welcome page to the steps and gives access to the two menus that the
// constructor blocked.
void TMainForm::showStepPages()
{
    ContentStack->setCurrentWidget(SlideshowPageControl);
    Diashow1->setEnabled(true);
    Hilfe1->setEnabled(true);
    ScannenDigitalkamera1->menuAction()->setVisible(true);
}

bool TMainForm::stepPagesShown() const
{
    return ContentStack->currentWidget() == SlideshowPageControl;
}

// The checked way to change the step. An index outside the pages or equal to the current one does
// nothing, so callers may pass page + 1 or page - 1 without testing the ends.
void TMainForm::goToPage(int index)
{
    const int from = SlideshowPageControl->currentIndex();
    if (index < 0 || index >= SlideshowPageControl->count() || index == from)
        return;
    // The check may be unset, in which case every move is allowed. It is asked before anything
    // changes, so after a refusal both page and balloon stay as they are.
    if (canLeavePage && !canLeavePage(from, index))
        return;
    closeBalloon();
    SlideshowPageControl->setCurrentIndex(index);
}

// Shows a hint in the middle of the widget it belongs to. Nothing appears when the hints are
// switched off or while a production runs.
void TMainForm::showBalloon(int type)
{
    if (!ChkBallonHints->isChecked())
        return;
    if (m_ctx.productionRunning && m_ctx.productionRunning())
        return;
    // Type 1 points at the source grid, type 2 at the transitions panel, and any other number at
    // the open button.
    QWidget *at = type == 1 ? static_cast<QWidget *>(OpenGrid)
                            : type == 2 ? static_cast<QWidget *>(EffectsPanel) : static_cast<QWidget *>(OpenBitBtn);
    const AppTexts::Balloon b = AppTexts::balloon(type, m_ctx.languageWord, m_ctx.melvoraEdition);
    // Escaped before the line breaks are inserted; the other way round the br tags would appear as
    // text. Each carriage return in the hint becomes one line break.
    QString text = b.text.toHtmlEscaped();
    text.replace(u'\r', QLatin1String("<br>"));
    QToolTip::showText(at->mapToGlobal(QPoint(at->width() / 2, at->height() / 2)),
                       QStringLiteral("<b>%1</b><br>%2").arg(b.title.toHtmlEscaped(), text), at, {},
                       AppTexts::kBalloonMilliseconds);
}

void TMainForm::closeBalloon()
{
    QToolTip::hideText();
}

// Choice 1 needs hibernation. Where the system does not allow it, the selection goes back to
// choice 0 before the message appears, so powerAction cannot return 1.
void TMainForm::onShutdownChoice(int id)
{
    if (id == 1 && !m_ctx.hibernateAllowed) {
        ShutdownGroupBox->button(0)->setChecked(true);
        m_ctx.dialogs->message(Translate(660));
    }
}

void TMainForm::openHelp(const QString &file)
{
    closeBalloon();
    OpenDocument(m_ctx.folders.programFolder + file);
}

void TMainForm::showInfo()
{
    m_ctx.dialogs->message(m_ctx.branding.productName + QStringLiteral("\n") + ApplicationTitle + QStringLiteral("\n")
                               + Translate(7090) + u' ' + m_ctx.branding.versionText,
                           Translate(7020));
}

void TMainForm::showCredits()
{
    m_ctx.dialogs->message(Translate(7091), Translate(7017));
}

// The captions are set while the window is built, so a change of language ends this process
// instead of translating the open window.
void TMainForm::switchLanguage(int tag)
{
    const QString word = Language::fromMenuTag(tag);
    // Comes first so that the settings saved below include the latest clicks on the settings page.
    controlsToSettings();
    // On refusal the clicked entry is already checked by the exclusive group, so the mark is set
    // again from the language still in use, and the program goes on.
    if (!m_ctx.SwitchLanguage(word)) {
        // A running production was kept: the menu shows the old language.
        for (QAction *a : Language1->actions())
            a->setChecked(a->data().toInt() == Language::menuTag(m_ctx.languageWord));
        return;
    }
    m_ctx.SaveProgramSettings();
    // Makes a closeEvent that follows accept at once, without saving or asking a second time.
    m_closing = true;
    SetApplicationClosing(true);
    storePlacement();
    endProcess();
}

// F9 and F10 move between the steps and F5 edits the current picture. While a production runs
// these keys have no such meaning and go to the base class.
void TMainForm::keyPressEvent(QKeyEvent *event)
{
    if (m_ctx.productionRunning && m_ctx.productionRunning()) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    const int page = SlideshowPageControl->currentIndex();
    switch (event->key()) {
    case Qt::Key_F9:
        // Goes back from pages 1 and 2 only: page 0 has nothing before it, and page 3 is left out
        // on purpose of this condition. The key is consumed in either case.
        if (stepPagesShown() && (page == 1 || page == 2))
            goToPage(page - 1);
        return;
    case Qt::Key_F10:
        // From pages 0 to 2 this leads to 1 to 3, under the same checks as the step button.
        if (stepPagesShown() && page <= 2)
            goToPage(page + 1);
        return;
    case Qt::Key_F5:
        if (stepPagesShown() && page == 0)
            m_picturePage->editCurrentPicture();
        return;
    default:
        QMainWindow::keyPressEvent(event);
    }
}

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    setAcceptDrops(true);
    setWindowTitle(m_ctx.branding.productName);
}

// Saves, stops what is running and ends the program. Everything up to the question about a running
// production can be undone by the user's refusal; from m_closing onward the closing is final.
void TMainForm::closeEvent(QCloseEvent *event)
{
    if (m_closing) {
        event->accept();
        return;
    }
    // Settings are saved before the question, so they are kept even when the user decides to let
    // the production go on and the window stays open.
    controlsToSettings();
    m_ctx.SaveProgramSettings();
    if (m_ctx.productionRunning && m_ctx.productionRunning()) {
        if (!m_ctx.ConfirmStopProduction()) {
            event->ignore();
            return;
        }
        if (m_ctx.stopProduction)
            m_ctx.stopProduction();
    }
    // Set only after the user agreed. Set earlier, a refused closing would make the next one skip
    // all saving.
    m_closing = true;
    SetApplicationClosing(true);
    closeBalloon();
    m_audioPage->closePreview();
    // The background fill delivers rows to a grid that is emptied below, so it has to stop before
    // that.
    m_picturePage->stopSourceFill();
    // Must come before the grids are emptied at the end, so that saving still finds the full
    // window.
    m_ctx.SaveAll();
    m_ctx.SaveProgramSettings();

    // Working files of the session.
    QDir work(m_ctx.folders.workFolder);
    for (const QString &name : work.entryList(QDir::Files)) {
        // Names are compared in upper case, so the spelling on disk does not matter.
        const QString upper = name.toUpper();
        // "undo3.jpg" matches as a name that starts with UNDO and ends with .JPG, and
        // "x_undo_1.bmp" because it contains UNDO_. A file "undo.txt" fits neither rule and stays.
        // The list was read before the loop, so removing files does not disturb it.
        if (upper.contains(QLatin1String("UNDO_")) || (upper.startsWith(QLatin1String("UNDO")) && upper.endsWith(QLatin1String(".JPG")))
            || upper == u"TEMP.JPG" || upper == u"PREV.JPG" || upper == u"PRINT.TXT")
            work.remove(name);
    }
    storePlacement();
    InputGrid->setRowCount(0);
    AudioGrid->setRowCount(0);
    OpenGrid->setRowCount(0);
    event->accept();
    endProcess();
}

// The counterpart of storePlacement, called last in the constructor so that it acts on the
// finished window.
void TMainForm::restorePlacement()
{
    RestoreWindowPlacement(*this, *m_ctx.dialogs);
}

// Called by both ways out, closeEvent and switchLanguage, before endProcess, so a change of
// language keeps the window's place as well.
void TMainForm::storePlacement()
{
    SaveWindowPlacement(*this, *m_ctx.dialogs);
}
