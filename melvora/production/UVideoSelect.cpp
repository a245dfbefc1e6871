/*
 * Builds the window in which a device page, a list entry, a resolution and a norm are chosen, and
 * pushes the choice into the format window m_format as it changes. Widget signals lead to apply(),
 * directly or through setPage() and showPageControls(), so the format window holds the settings
 * that the production uses. The size and free space texts flow the other way, from the format
 * window into the read-only fields here. The audio bit rate takes no part in apply(); it is read
 * through audioKbit(). next() closes this window and hands control to the format window's own
 * next().
 */
#include "UVideoSelect.h"

#include "DVDWizardForm.h"
#include "app/AppContext.h"
#include "util/QVT_Programs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using VideoSelection::Page;

UVideoSelect::UVideoSelect(AppContext &ctx, DVDWizardForm &format, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_format(format)
{
    setObjectName(QStringLiteral("UVideoSelect"));
    setWindowTitle(QStringLiteral("Video Diashow erstellen für"));
    auto *v = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    const char *buttonNames[] = {"CDrb", "DVDrb", "PCrb", "WEBrb", "MP3Plrb"};
    const char *listNames[] = {"CDcb", "DVDcb", "PCcb", "WEBcb", "MP3Plcb"};
    const QString captions[] = {"CD R R/W", "DVD R R/W", "Computer", "Internet", "Portables Gerät"};
    for (int i = 0; i < VideoSelection::kPageCount; ++i) {
        const Page page = Page(i);
        pageButtons[i] = new QRadioButton(captions[i]);
        pageButtons[i]->setObjectName(QLatin1String(buttonNames[i]));
        lists[i] = new QComboBox;
        lists[i]->setObjectName(QLatin1String(listNames[i]));
        for (const VideoSelection::Entry &e : VideoSelection::entries(page))
            lists[i]->addItem(e.label);
        // The default entry is set before the list's signal is connected below. Connected earlier,
        // it would call showPageControls() and apply() while CbResolution, ChkBurn and the other
        // controls are still null.
        lists[i]->setCurrentIndex(VideoSelection::defaultEntry(page));
        grid->addWidget(pageButtons[i], i, 0);
        grid->addWidget(lists[i], i, 1);
        // clicked comes from the user and not from setChecked(), so setPage() can check the button
        // itself without being called again.
        connect(pageButtons[i], &QRadioButton::clicked, this, [this, page] { setPage(page); });
        connect(lists[i], &QComboBox::currentIndexChanged, this, [this] {
            showPageControls();
            apply();
        });
    }
    v->addLayout(grid);

    ResolutionLabel = new QLabel(VideoSelection::fieldLabel(VideoSelection::FieldLabel::Resolution, ctx.languageWord));
    CbResolution = new QComboBox;
    CbResolution->setObjectName(QStringLiteral("CbResolution"));
    for (int i = 0; i < VideoFormats::kResolutionCount; ++i)
        CbResolution->addItem(VideoFormats::resolutionLabel(i, ctx.languageWord));
    Cb3gpResolutions = new QComboBox;
    Cb3gpResolutions->setObjectName(QStringLiteral("Cb3gpResolutions"));
    for (int i = 0; i < VideoFormats::kGp3Count; ++i)
        Cb3gpResolutions->addItem(VideoFormats::gp3Label(i));
    // Index 2 is also the gp3Index that VideoJob and VideoFormatChoice start with.
    Cb3gpResolutions->setCurrentIndex(2);
    auto *res = new QHBoxLayout;
    res->addWidget(ResolutionLabel);
    res->addWidget(CbResolution, 1);
    res->addWidget(Cb3gpResolutions, 1);
    v->addLayout(res);

    PalRadioButton = new QRadioButton(QStringLiteral("PAL (Europe)"));
    PalRadioButton->setObjectName(QStringLiteral("PalRadioButton"));
    NTSCRadioButton = new QRadioButton(QStringLiteral("NTSC (USA, Japan)"));
    NTSCRadioButton->setObjectName(QStringLiteral("NTSCRadioButton"));
    PalRadioButton->setChecked(true);
    CbAudioBitrate = new QComboBox;
    CbAudioBitrate->setObjectName(QStringLiteral("CbAudioBitrate"));
    CbAudioBitrate->addItems({"96", "128", "192", "256", "320"});
    // Index 1 is "128", the same bit rate that VideoJob starts with.
    CbAudioBitrate->setCurrentIndex(1);
    auto *row = new QHBoxLayout;
    row->addWidget(PalRadioButton);
    row->addWidget(NTSCRadioButton);
    row->addStretch(1);
    row->addWidget(new QLabel(QStringLiteral("Audio kbit/s")));
    row->addWidget(CbAudioBitrate);
    v->addLayout(row);

    ChkBurn = new QCheckBox(QStringLiteral("High Quality Diashow VCD oder SVCD sofort nach Erstellung brennen"));
    ChkBurn->setObjectName(QStringLiteral("ChkBurn"));
    v->addWidget(ChkBurn);
    DiashowSizeEdit = new QLineEdit;
    DiashowSizeEdit->setObjectName(QStringLiteral("DiashowSizeEdit"));
    DiashowSizeEdit->setReadOnly(true);
    FreeSpaceEdit = new QLineEdit;
    FreeSpaceEdit->setObjectName(QStringLiteral("FreeSpaceEdit"));
    FreeSpaceEdit->setReadOnly(true);
    auto *space = new QHBoxLayout;
    space->addWidget(new QLabel(QStringLiteral("Video")));
    space->addWidget(DiashowSizeEdit);
    space->addWidget(new QLabel(VideoSelection::fieldLabel(VideoSelection::FieldLabel::Free, ctx.languageWord)));
    space->addWidget(FreeSpaceEdit);
    v->addLayout(space);

    auto *buttons = new QHBoxLayout;
    auto *help = new QPushButton(ctx.Translate(6001));
    auto *expert = new QPushButton(QStringLiteral("Experten Einstellungen"));
    expert->setObjectName(QStringLiteral("ExpertBtn"));
    auto *back = new QPushButton(QStringLiteral("zurück"));
    auto *cancel = new QPushButton(ctx.Translate(6002));
    auto *next = new QPushButton(ctx.Translate(6003));
    next->setObjectName(QStringLiteral("WeiterBtn"));
    buttons->addWidget(help);
    buttons->addWidget(expert);
    buttons->addStretch(1);
    buttons->addWidget(back);
    buttons->addWidget(cancel);
    buttons->addWidget(next);
    v->addLayout(buttons);
    connect(help, &QPushButton::clicked, this, [this] {
        OpenOrSay(m_ctx.folders.programFolder + m_ctx.branding.helpFolder + m_ctx.branding.helpFile, true, *m_ctx.dialogs,
                  m_ctx.languageWord);
    });
    // The present choice is applied first, so the format window opens with it. Accepting the
    // format window closes this one as well; cancelling it leaves this one open.
    connect(expert, &QPushButton::clicked, this, [this] {
        apply();
        // The format window opens over this one, which stays where it is:
        // hiding a window inside its own modal loop and showing it again
        // would leave it registered as modal after the loop has ended, and
        // every other window would stop taking input.
        if (m_format.exec() == QDialog::Accepted)
            accept();
    });
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(next, &QPushButton::clicked, this, [this] { this->next(); });

    for (QComboBox *box : {CbResolution, Cb3gpResolutions})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { apply(); });
    // Pages and norms are two choices of their own.
    auto *pages = new QButtonGroup(this);
    // Radio buttons with a common parent exclude each other, and these seven all sit in this
    // dialog. Without the two groups, checking the CD button in setPage() below would clear the
    // PAL default.
    for (QRadioButton *b : pageButtons)
        pages->addButton(b);
    auto *norms = new QButtonGroup(this);
    norms->addButton(PalRadioButton);
    norms->addButton(NTSCRadioButton);
    // A change of norm toggles both buttons, one off and one on. Reacting to the one switched on
    // makes apply() run once, after NTSCRadioButton has its new state.
    for (QRadioButton *b : {PalRadioButton, NTSCRadioButton})
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                apply();
        });
    // The tick travels from here to the format window; showEvent() brings it back the other way.
    connect(ChkBurn, &QCheckBox::toggled, m_format.ChkBurn, &QCheckBox::setChecked);
    connect(m_format.DiashowSizeEdit, &QLineEdit::textChanged, DiashowSizeEdit, &QLineEdit::setText);
    connect(m_format.FreeSpaceEdit, &QLineEdit::textChanged, FreeSpaceEdit, &QLineEdit::setText);

    // Comes last because setPage() runs apply(), which needs the controls to exist, and because
    // the size texts can then already arrive through the connections above.
    setPage(Page::Cd);
}

// Reads the number from the entry's text, so the default entry gives 128. The entries must stay
// plain numbers: toInt() answers 0 for a text such as "128 kbit".
int UVideoSelect::audioKbit() const
{
    return CbAudioBitrate->currentText().toInt();
}

// The list was filled from entries() in the same order, so its index is also the index here. With
// nothing selected the index is -1, and value() falls back to the page's first entry.
VideoSelection::Entry UVideoSelect::currentEntry() const
{
    const QList<VideoSelection::Entry> all = VideoSelection::entries(m_page);
    return all.value(lists[int(m_page)]->currentIndex(), all.value(0));
}

// Switches the page and replaces the resolution chosen so far with the page's default. m_filling
// keeps the resolution list's change signal from running apply() halfway; the single apply() at
// the end carries the complete choice.
void UVideoSelect::setPage(Page page)
{
    m_page = page;
    pageButtons[int(page)]->setChecked(true);
    if (!m_filling) {
        m_filling = true;
        CbResolution->setCurrentIndex(VideoSelection::defaultResolution(page));
        m_filling = false;
    }
    showPageControls();
    apply();
}

// Enables the current page's list and shows the size list that its entry asks for: the general
// one, the 3GP one or neither.
void UVideoSelect::showPageControls()
{
    for (int i = 0; i < VideoSelection::kPageCount; ++i)
        lists[i]->setEnabled(i == int(m_page));
    const VideoSelection::Entry e = currentEntry();
    CbResolution->setVisible(e.resolution == VideoSelection::kUserResolution);
    Cb3gpResolutions->setVisible(e.resolution == VideoSelection::kGp3List);
    // isVisibleTo() tells whether a list would show once the dialog does. isVisible() would answer
    // false here while the dialog is still closed, as it is when the constructor calls this.
    ResolutionLabel->setVisible(CbResolution->isVisibleTo(this) || Cb3gpResolutions->isVisibleTo(this));
    ChkBurn->setVisible(VideoSelection::burnApplies(e.code));
}

// Copies norm, code and size into the format window. An entry with a size of its own (0 or above)
// overrides both lists, while the two marker values take the index from the matching list. The
// return for m_filling comes before driven is set, so driven is not left on.
void UVideoSelect::apply()
{
    if (m_filling)
        return;
    const VideoSelection::Entry e = currentEntry();
    m_format.driven = true;
    m_format.setNorm(NTSCRadioButton->isChecked() ? VideoFormats::Norm::Ntsc : VideoFormats::Norm::Pal);
    m_format.setCode(e.code);
    if (e.resolution == VideoSelection::kGp3List)
        m_format.setGp3Index(Cb3gpResolutions->currentIndex());
    else if (e.resolution == VideoSelection::kUserResolution)
        m_format.setResolutionIndex(CbResolution->currentIndex());
    else if (e.resolution >= 0)
        m_format.setResolutionIndex(e.resolution);
    m_format.driven = false;
}

void UVideoSelect::preselect(Page page)
{
    setPage(page);
}

// The tick may have been changed in the format window since the last showing. The disk space is
// computed before the texts are read, and they are copied outright because textChanged stays
// silent when the new text equals the old one.
void UVideoSelect::showEvent(QShowEvent *event)
{
    ChkBurn->setChecked(m_format.ChkBurn->isChecked());
    m_format.computeDiskSpace();
    DiashowSizeEdit->setText(m_format.DiashowSizeEdit->text());
    FreeSpaceEdit->setText(m_format.FreeSpaceEdit->text());
    QDialog::showEvent(event);
}

// accept() ends the dialog's result as accepted, but when the window was opened with exec(), that
// call returns only after this method has. The format window's next() therefore runs first, and
// its answer is passed on.
bool UVideoSelect::next()
{
    apply();
    if (hideWizard)
        hideWizard();
    hide();
    accept();
    return m_format.next();
}
