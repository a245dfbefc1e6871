/*
 * Shows the result of a finished production and offers buttons to open, copy or share it. The
 * caller fills in the texts and the path and sets cdRomFolderMode before showing the dialog,
 * because showEvent() reads that flag to decide on the USB button. The folder and USB actions both
 * take their source from folder(), which looks at the flag again at the time of the click.
 * Captions given in the constructor are partly replaced on each show according to the program
 * language. Hiding the dialog also hides the path and its buttons, and showEvent() does not bring
 * them back.
 */
#include "AnweisungForm.h"

#include "VideoSelection.h"
#include "app/AppContext.h"
#include "util/UserDialogs.h"
#include "util/QVT_Files.h"
#include "util/QVT_Programs.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

AnweisungForm::AnweisungForm(AppContext &ctx, QWidget *parent)
    : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("AnweisungForm"));
    setWindowTitle(ctx.Translate(4626));
    auto *v = new QVBoxLayout(this);
    MakeLabel = new QLabel(QStringLiteral("Diashow erfolgreich erstellt"));
    MakeLabel->setObjectName(QStringLiteral("MakeLabel"));
    QFont f = MakeLabel->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    MakeLabel->setFont(f);
    MakeSubLabel = new QLabel;
    MakeSubLabel->setObjectName(QStringLiteral("MakeSubLabel"));
    MakeSubLabel->setWordWrap(true);
    v->addWidget(MakeLabel);
    v->addWidget(MakeSubLabel);
    auto *icon = new QHBoxLayout;
    IconImage = new QLabel;
    IconImage->setPixmap(QPixmap(ctx.branding.programPicturePath()).scaled(48, 48, Qt::KeepAspectRatio));
    IconLabel = new QLabel(ctx.Translate(4619));
    IconLabel->setWordWrap(true);
    icon->addWidget(IconImage);
    icon->addWidget(IconLabel, 1);
    v->addLayout(icon);
    // The icon and its text start hidden, and nothing in this class shows them; as public members
    // they can be shown from outside.
    IconImage->hide();
    IconLabel->hide();

    Edit1 = new QLineEdit;
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    v->addWidget(Edit1);

    // Takes the member pointer by reference, so one call both creates the button and stores it in
    // its field. The parent is set later, when the rows join the dialog's layout.
    auto button = [this](QPushButton *&b, const char *name, const QString &caption) {
        b = new QPushButton(caption);
        b->setObjectName(QLatin1String(name));
    };
    button(NeroBitBtn, "NeroBitBtn", ctx.Translate(4600));
    button(BtnShowFolder, "BtnShowFolder", QStringLiteral("Video Ordner öffnen"));
    button(BtnCopyToUSB, "BtnCopyToUSB", QStringLiteral("auf USB Gerät kopieren"));
    button(btnUTube, "btnUTube", QStringLiteral("YouTube Upload"));
    button(btnmyvideo, "btnmyvideo", QStringLiteral("MyVideo Upload"));
    button(btnclipfish, "btnclipfish", QStringLiteral("Clipfish Upload"));
    button(btncopyLink, "btncopyLink", QStringLiteral("Link kopieren"));
    button(NextTipBitBtn, "NextTipBitBtn", QStringLiteral("OK"));
    auto *row1 = new QHBoxLayout;
    for (QPushButton *b : {BtnShowFolder, BtnCopyToUSB, btncopyLink, NeroBitBtn})
        row1->addWidget(b);
    v->addLayout(row1);
    auto *row2 = new QHBoxLayout;
    for (QPushButton *b : {btnUTube, btnmyvideo, btnclipfish})
        row2->addWidget(b);
    row2->addStretch(1);
    row2->addWidget(NextTipBitBtn);
    v->addLayout(row2);

    connect(NeroBitBtn, &QPushButton::clicked, this, [this] {
        OpenOrSay(m_ctx.folders.programFolder + m_ctx.branding.helpFolder + QStringLiteral("vcd.html"), true,
                  *m_ctx.dialogs, m_ctx.languageWord);
    });
    connect(BtnShowFolder, &QPushButton::clicked, this, [this] {
        OpenOrSay(folder(), false, *m_ctx.dialogs, m_ctx.languageWord);
    });
    connect(BtnCopyToUSB, &QPushButton::clicked, this, &AnweisungForm::copyToUsb);
    connect(btnUTube, &QPushButton::clicked, this, [] { OpenInBrowser(QStringLiteral("https://www.youtube.com/upload")); });
    connect(btnmyvideo, &QPushButton::clicked, this, [] { OpenInBrowser(QStringLiteral("https://www.myvideo.de/")); });
    connect(btnclipfish, &QPushButton::clicked, this, [] { OpenInBrowser(QStringLiteral("https://www.clipfish.de/")); });
    // Reads the field at the moment of the click, so it copies whatever path setVideoPath() set
    // last.
    connect(btncopyLink, &QPushButton::clicked, this, [this] { QGuiApplication::clipboard()->setText(Edit1->text()); });
    connect(NextTipBitBtn, &QPushButton::clicked, this, [this] {
        // Closing comes first, so the dialog is already hidden and hideEvent() has run when the
        // callback changes the main window. Closing by Escape or the window frame does not call
        // onOk.
        accept();
        // An unset std::function throws when called, so the callback is optional only thanks to
        // this test.
        if (onOk)
            onOk();
    });
    // Works on the three upload buttons and therefore has to follow their creation. They stay
    // hidden until a caller asks for them.
    setUploadButtonsVisible(false);
}

void AnweisungForm::setTexts(const QString &main, const QString &sub)
{
    MakeLabel->setText(main);
    MakeSubLabel->setText(sub);
}

void AnweisungForm::setVideoPath(const QString &path)
{
    Edit1->setText(path);
}

void AnweisungForm::setUploadButtonsVisible(bool visible)
{
    for (QPushButton *b : {btnUTube, btnmyvideo, btnclipfish})
        b->setVisible(visible);
}

QString AnweisungForm::folder() const
{
    return cdRomFolderMode ? m_ctx.folders.cdromFolder : m_ctx.folders.videoFolder;
}

void AnweisungForm::copyToUsb()
{
    // The button's current caption, already in the user's language after showEvent(), doubles as
    // the title of the folder choice. An empty answer means that nothing was chosen.
    const QString target = m_ctx.dialogs->chooseFolder(BtnCopyToUSB->text());
    if (target.isEmpty())
        return;
    ShellCopyFiles(folder() + u'*', target, false);
}

void AnweisungForm::showEvent(QShowEvent *event)
{
    const VideoSelection::CompletionButtons c = VideoSelection::completionButtons(m_ctx.languageWord);
    BtnShowFolder->setText(c.folder);
    BtnCopyToUSB->setText(c.usb);
    btncopyLink->setText(c.link);
    // Only German replaces the captions of the upload buttons; other languages keep those from the
    // constructor.
    if (m_ctx.languageWord == u"GERMAN") {
        btnUTube->setText(QStringLiteral("YouTube starten"));
        btnclipfish->setText(QStringLiteral("Clipfish starten"));
        btnmyvideo->setText(QStringLiteral("MyVideo starten"));
    }
    // Outside CD-ROM folder mode the USB button is not offered, so a copy started from it normally
    // reads the CD-ROM output folder.
    BtnCopyToUSB->setVisible(cdRomFolderMode);
    QDialog::showEvent(event);
}

void AnweisungForm::hideEvent(QHideEvent *event)
{
    // A child hidden explicitly stays hidden when its dialog is shown again. A caller reusing the
    // dialog has to show the ones it wants each time.
    BtnShowFolder->hide();
    btncopyLink->hide();
    Edit1->hide();
    QDialog::hideEvent(event);
}
