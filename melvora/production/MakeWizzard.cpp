/*
 * Asks what to make from the slideshow, with one radio button and one clickable picture per
 * option. The constructor builds the window once; prepare() must run before each showing to clear
 * the choice and refresh captions and tooltips. next() handles the folder and video options itself
 * and merely accepts for the others, leaving the caller to read the radio buttons.
 */
#include "MakeWizzard.h"

#include "VideoSelection.h"
#include "WizardButtons.h"
#include "app/AppContext.h"
#include "util/UserDialogs.h"
#include "util/QVT_Programs.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QIcon>
#include <QToolButton>

MakeWizzard::MakeWizzard(AppContext &ctx, QWidget *parent)
    : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("MakeWizzard"));
    setWindowTitle(ctx.Translate(6206));
    auto *outer = new QHBoxLayout(this);
    m_side = new QLabel;
    m_side->setAlignment(Qt::AlignTop);
    outer->addWidget(m_side);
    auto *v = new QVBoxLayout;
    outer->addLayout(v, 1);
    v->addWidget(new QLabel(ctx.Translate(6200)));

    // Gives every button the dialog as parent at once; auto-exclusive buttons exclude each other
    // only among siblings.
    auto radio = [this](QRadioButton *&button, const char *name, const QString &caption) {
        button = new QRadioButton(caption, this);
        button->setObjectName(QLatin1String(name));
    };
    radio(HTMLRadioButton, "HTMLRadioButton", ctx.Translate(6204));
    radio(PCRadioButton, "PCRadioButton", ctx.Translate(6201));
    radio(CDROMRadioButton, "CDROMRadioButton", ctx.Translate(6202));
    radio(DVDRadioButton, "DVDRadioButton", ctx.Translate(6203));
    radio(ScreenSaverRadioButton, "ScreenSaverRadioButton", ctx.Translate(6205));
    radio(rbUTube, "rbUTube", ctx.Translate(4628));
    radio(RbPortable, "RbPortable", {});
    radio(rbOpenFolder, "rbOpenFolder", {});

    // Picture beside every option; a click selects the option.
    auto *grid = new QGridLayout;
    // order and pictures are matched by index and must change together: i = 0 pairs PCRadioButton
    // with wizard/pc.svg and names the picture Image2.
    const QList<QRadioButton *> order = {PCRadioButton, CDROMRadioButton, DVDRadioButton, HTMLRadioButton,
                                         ScreenSaverRadioButton, RbPortable, rbUTube, rbOpenFolder};
    const char *pictures[] = {"pc", "cdrom", "dvd", "web", "screensaver", "portable", "portal", "folder"};
    for (int i = 0; i < order.size(); ++i) {
        auto *pic = new QToolButton;
        pic->setObjectName(QStringLiteral("Image%1").arg(i + 2));
        pic->setIcon(QIcon(ctx.folders.programFolder + QStringLiteral("wizard/%1.svg").arg(QLatin1String(pictures[i]))));
        pic->setIconSize(QSize(40, 40));
        pic->setAutoRaise(true);
        QRadioButton *b = order[i];
        pic->setEnabled(b->isEnabled());
        connect(pic, &QToolButton::clicked, b, [b] { b->setChecked(true); });
        grid->addWidget(pic, i, 0);
        grid->addWidget(b, i, 1);
        // Stored as QObject * because prepare() reads the property back as exactly that type;
        // another pointer type would not match there.
        pic->setProperty("option", QVariant::fromValue(static_cast<QObject *>(b)));
    }
    // Only here do the pictures become children of the dialog. prepare() finds them through
    // children(), so it has to run later than this.
    v->addLayout(grid);
    v->addStretch(1);

    // Has to come before the connects below, which use these three button pointers.
    AddWizardButtons(v, ctx, HilfeBtn, AbbrechenBtn, WeiterBtn);

    connect(WeiterBtn, &QPushButton::clicked, this, &MakeWizzard::next);
    connect(AbbrechenBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HilfeBtn, &QPushButton::clicked, this, [this] { OpenWizardHelp(m_ctx); });
    // Also fills in the captions of RbPortable and rbOpenFolder, which were created empty.
    prepare();
}

QList<QRadioButton *> MakeWizzard::options() const
{
    return {HTMLRadioButton, PCRadioButton, CDROMRadioButton, DVDRadioButton,
            ScreenSaverRadioButton, rbUTube, RbPortable, rbOpenFolder};
}

void MakeWizzard::prepare()
{
    // No option is chosen when the window opens.
    for (QRadioButton *b : options()) {
        // Qt does not let setChecked(false) clear the checked button of an auto-exclusive group,
        // so exclusivity is lifted for the moment of clearing.
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
    }
    RbPortable->setText(VideoSelection::portableCaption(m_ctx.languageWord, m_ctx.melvoraEdition));
    rbOpenFolder->setText(VideoSelection::openFolderCaption(m_ctx.languageWord));
    // Runs after the captions are set, since each picture's tooltip copies the text of its button.
    for (QRadioButton *b : options())
        for (QObject *o : children())
            if (auto *pic = qobject_cast<QToolButton *>(o); pic && pic->property("option").value<QObject *>() == b)
                pic->setToolTip(b->text());
    m_side->setPixmap(QPixmap(m_ctx.branding.programPicturePath()));
}

// Closes the dialog only when a choice has been carried out or can be left to the caller. With
// nothing checked it shows a message and stays open.
void MakeWizzard::next()
{
    if (rbOpenFolder->isChecked()) {
        // The wizard is accepted whatever comes of opening the folder.
        OpenOrSay(m_ctx.folders.videoFolder, false, *m_ctx.dialogs, m_ctx.languageWord);
        accept();
        return;
    }
    // These three options share the selection window. If showVideoSelect is unset or answers
    // false, the wizard stays open for another choice.
    if (DVDRadioButton->isChecked() || RbPortable->isChecked() || rbUTube->isChecked()) {
        // The selection window closes this one itself when a production starts.
        if (showVideoSelect && showVideoSelect())
            accept();
        return;
    }
    for (QRadioButton *b : options())
        if (b->isChecked()) {
            accept();
            return;
        }
    m_ctx.dialogs->message(m_ctx.Translate(10027));
}

// F1 is used up here; other keys go on to QDialog, which keeps Escape and Enter working.
void MakeWizzard::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        OpenWizardHelp(m_ctx);
        return;
    }
    QDialog::keyPressEvent(event);
}
