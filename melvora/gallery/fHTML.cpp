/*
 * Builds the gallery dialog and runs the work behind it. showWith loads the settings and fills the
 * fields; from then on the field handlers write the user's changes straight into m_settings, so a
 * build does not have to read the widgets. BitBtn1Click copies settings and input into a job for a
 * worker thread; progress and result come back to the window's thread, where buildDone frees the
 * buttons and can open the preview. m_building bars a second build and m_built decides the result
 * given by BitBtn3. showWith or open has to come first, since build and upload take their data
 * from m_input.
 */
#include "fHTML.h"

#include "GalleryButtons.h"
#include "PreviewRules.h"
#include "fFTP.h"
#include "fWebbrowser.h"
#include "app/AppContext.h"
#include "util/QVT_Colors.h"
#include "util/UserDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

THTMLForm::THTMLForm(AppContext &ctx, QWidget *parent)
    : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("HTMLForm"));
    setWindowTitle(QStringLiteral("HTML"));
    setFixedSize(693, 509);
    setWindowFlag(Qt::Tool, true);

    auto *outer = new QHBoxLayout(this);
    m_side = new QLabel;
    m_side->setFixedSize(95, 492);
    m_side->setScaledContents(true);
    outer->addWidget(m_side, 0, Qt::AlignTop);
    auto *v = new QVBoxLayout;
    outer->addLayout(v, 1);

    Label16 = new QLabel(ctx.Translate(3500));
    QFont heading = Label16->font();
    heading.setPointSize(heading.pointSize() + 4);
    heading.setBold(true);
    Label16->setFont(heading);
    v->addWidget(Label16);

    // The pointer comes in by reference, so the call sets the member itself. The pattern accepts
    // zero up to the given number of digits: an empty field must be allowed while the user retypes
    // a number, and the handlers below ignore that state.
    const auto number = [this](QLineEdit *&e, const char *name, int digits) {
        e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(digits)), e));
        e->setMaxLength(digits);
        e->setFixedWidth(60);
    };
    GroupBox1 = new QGroupBox(ctx.Translate(3501));
    auto *g1 = new QGridLayout(GroupBox1);
    Label5 = new QLabel(ctx.Translate(3502));
    Label1 = new QLabel(ctx.Translate(3503));
    Label2 = new QLabel(ctx.Translate(3504));
    for (QLabel *l : {Label5, Label1, Label2})
        l->setWordWrap(true);
    number(PicProRowMaskEdit, "PicProRowMaskEdit", 2);
    number(SmallPicMaskEdit, "SmallPicMaskEdit", 4);
    number(LargePicMaskEdit, "LargePicMaskEdit", 4);
    g1->addWidget(PicProRowMaskEdit, 0, 0);
    g1->addWidget(Label5, 0, 1);
    g1->addWidget(SmallPicMaskEdit, 1, 0);
    g1->addWidget(Label1, 1, 1);
    g1->addWidget(LargePicMaskEdit, 2, 0);
    g1->addWidget(Label2, 2, 1);
    TextCheckBox = new QCheckBox(ctx.Translate(3505));
    FileNameCheckBox = new QCheckBox(ctx.Translate(3506));
    RahmenCheckBox = new QCheckBox(ctx.Translate(3507));
    TextCheckBox->setObjectName(QStringLiteral("TextCheckBox"));
    FileNameCheckBox->setObjectName(QStringLiteral("FileNameCheckBox"));
    RahmenCheckBox->setObjectName(QStringLiteral("RahmenCheckBox"));
    g1->addWidget(TextCheckBox, 3, 0, 1, 2);
    g1->addWidget(FileNameCheckBox, 4, 0, 1, 2);
    g1->addWidget(RahmenCheckBox, 5, 0, 1, 2);
    PathAdvGlowButton = new QPushButton(ctx.Translate(3515));
    PathAdvGlowButton->setObjectName(QStringLiteral("PathAdvGlowButton"));
    PathEdit = new QLineEdit;
    PathEdit->setObjectName(QStringLiteral("PathEdit"));
    // Read-only, because the path changes through the folder dialog alone; no edit handler has to
    // check typed paths.
    PathEdit->setReadOnly(true);
    g1->addWidget(PathAdvGlowButton, 6, 0);
    g1->addWidget(PathEdit, 6, 1);
    v->addWidget(GroupBox1);

    GroupBox2 = new QGroupBox(ctx.Translate(3508));
    auto *g2 = new QGridLayout(GroupBox2);
    BKGColorButton = new QPushButton(ctx.Translate(3509));
    TextcolorButton = new QPushButton(ctx.Translate(3510));
    BKGColorButton->setObjectName(QStringLiteral("BKGColorButton"));
    TextcolorButton->setObjectName(QStringLiteral("TextcolorButton"));
    BKGColorPanel = new QLabel;
    TextColorPanel = new QLabel;
    for (QLabel *s : {BKGColorPanel, TextColorPanel}) {
        s->setFixedSize(40, 20);
        s->setFrameShape(QFrame::Box);
        s->setAutoFillBackground(true);
    }
    ComboBox1 = new QComboBox;
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // Filling an empty combo box makes its first entry current and emits currentIndexChanged. The
    // handler is connected further down, so this does not overwrite m_settings.buttons.
    ComboBox1->addItems({QStringLiteral("Buttons 1"), QStringLiteral("Buttons 2"), QStringLiteral("Buttons 3")});
    ButtonPreview = new QLabel;
    ButtonPreview->setObjectName(QStringLiteral("ButtonPreview"));
    g2->addWidget(BKGColorButton, 0, 0);
    g2->addWidget(BKGColorPanel, 0, 1);
    g2->addWidget(TextcolorButton, 1, 0);
    g2->addWidget(TextColorPanel, 1, 1);
    g2->addWidget(ComboBox1, 0, 2);
    g2->addWidget(ButtonPreview, 1, 2);
    v->addWidget(GroupBox2);

    KonvertLabel = new QLabel(ctx.Translate(3511));
    ProgressBar1 = new QProgressBar;
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    KonvertLabel->hide();
    ProgressBar1->hide();
    v->addWidget(KonvertLabel);
    v->addWidget(ProgressBar1);
    v->addStretch(1);

    auto *buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(ctx.Translate(3512));
    BitBtn2 = new QPushButton(ctx.Translate(3513));
    BitBtn3 = new QPushButton(ctx.Translate(3514));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    buttons->addStretch(1);
    buttons->addWidget(BitBtn3);
    v->addLayout(buttons);


    // textEdited fires for typing but not for setText, so neither showSettings nor the correction
    // below calls this handler again. An emptied field keeps the last stored number. Typing "0"
    // stores 1 and puts "1" into the field; "07" stores 7.
    connect(PicProRowMaskEdit, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (t.trimmed().isEmpty())
            return;
        m_settings.picProRow = std::max(1, t.trimmed().toInt());
        if (t.trimmed().toInt() == 0)
            PicProRowMaskEdit->setText(QStringLiteral("1"));
    });
    // Each keystroke is stored at once: typing 120 passes through 1 and 12 before it reaches 120.
    // An empty field leaves the previous width in place, and the stored value does not fall below
    // 1.
    connect(SmallPicMaskEdit, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (!t.trimmed().isEmpty())
            m_settings.smallPicX = std::max(1, t.trimmed().toInt());
    });
    connect(LargePicMaskEdit, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (!t.trimmed().isEmpty())
            m_settings.largePicX = std::max(1, t.trimmed().toInt());
    });
    connect(TextCheckBox, &QCheckBox::toggled, this, [this](bool on) { m_settings.textVisible = on; });
    connect(FileNameCheckBox, &QCheckBox::toggled, this, [this](bool on) { m_settings.filenameVisible = on; });
    connect(RahmenCheckBox, &QCheckBox::toggled, this, [this](bool on) { m_settings.shapeVisible = on; });
    connect(PathAdvGlowButton, &QPushButton::clicked, this, [this] {
        const QString folder = m_ctx.dialogs->chooseFolder(
            m_ctx.Translate(3515), m_settings.outputFolder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
        // An empty answer means no folder was chosen; path and field then stay as they are.
        if (!folder.isEmpty()) {
            m_settings.outputPath = folder;
            PathEdit->setText(folder);
        }
    });
    connect(BKGColorButton, &QPushButton::clicked, this, [this] { chooseColour(&m_settings.bkgColor, BKGColorPanel); });
    connect(TextcolorButton, &QPushButton::clicked, this, [this] { chooseColour(&m_settings.textColor, TextColorPanel); });
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this](int i) {
        m_settings.buttons = i;
        ButtonPreview->setPixmap(QPixmap::fromImage(GalleryButtons::previewStrip(i)));
    });
    connect(BitBtn1, &QPushButton::clicked, this, &THTMLForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, &THTMLForm::BitBtn3Click);
}

THTMLForm::~THTMLForm() = default;

// The name is appended without a separator, so tempFolder has to end with '/'. The result ends
// with one too.
QString THTMLForm::workingFolder() const
{
    return m_ctx.folders.tempFolder + QStringLiteral("gallery/");
}

// Resets everything that belongs to one opening, so the same window can be used again for another
// slideshow. m_built goes back to false, otherwise a gallery from an earlier opening would count
// for this one. The output path is settled before showSettings, so that PathEdit shows the folder
// a build would use.
void THTMLForm::showWith(const Input &input)
{
    m_input = input;
    m_built = false;
    setWindowTitle(input.programName + QStringLiteral(" - ") + input.title);
    m_side->setPixmap(QPixmap(input.sidePicture));
    m_settings = GallerySettings::load(input.settingsFile, input.programFolder + QStringLiteral("Gallery.ini"));
    if (m_settings.outputPath.trimmed().isEmpty())
        m_settings.outputPath =
            m_settings.outputFolder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    QDir().mkpath(workingFolder());
    showSettings();
    show();
}

// The window is already visible when exec starts; exec makes it modal, waits, and returns the code
// handed to done.
int THTMLForm::open(const Input &input)
{
    showWith(input);
    return exec();
}

void THTMLForm::showSettings()
{
    // Works from a copy because setChecked emits toggled, and those handlers write into m_settings
    // while the fields are still being filled. The assignment at the end puts the loaded values
    // back as they were.
    const GallerySettings s = m_settings;
    PicProRowMaskEdit->setText(QString::number(s.picProRow));
    SmallPicMaskEdit->setText(QString::number(s.smallPicX));
    LargePicMaskEdit->setText(QString::number(s.largePicX));
    TextCheckBox->setChecked(s.textVisible);
    FileNameCheckBox->setChecked(s.filenameVisible);
    RahmenCheckBox->setChecked(s.shapeVisible);
    PathEdit->setText(s.outputPath);
    showSwatch(BKGColorPanel, s.bkgColor);
    showSwatch(TextColorPanel, s.textColor);
    // Blocked because the handler would take the shown index for a choice. A loaded value of 5
    // lies outside the sets, so the box shows no entry (-1), while m_settings keeps the 5.
    ComboBox1->blockSignals(true);
    ComboBox1->setCurrentIndex(s.buttons >= 0 && s.buttons < GalleryButtons::kSetCount ? s.buttons : -1);
    ComboBox1->blockSignals(false);
    // A set outside the three shows no preview strip.
    ButtonPreview->setPixmap(QPixmap::fromImage(GalleryButtons::previewStrip(s.buttons)));
    m_settings = s;
}

void THTMLForm::showSwatch(QLabel *swatch, int colour)
{
    swatch->setStyleSheet(QStringLiteral("background: %1;").arg(ColorToHtml(colour)));
}

// Changes the setting through the pointer, so one method serves both colours. Without a choice,
// setting and swatch stay untouched. The mask keeps the lower 24 bits: 0xFF102030 becomes
// 0x102030.
void THTMLForm::chooseColour(int *colour, QLabel *swatch)
{
    const std::optional<int> chosen = m_ctx.dialogs->chooseColor(*colour);
    if (chosen) {
        *colour = *chosen & 0xFFFFFF;
        showSwatch(swatch, *colour);
    }
}

void THTMLForm::BitBtn1Click()
{
    // The disabled buttons stop clicks, but the method is public and can also be called directly.
    if (m_building)
        return;
    // The job holds copies of input and settings, so the worker does not read the window's
    // members, and later edits in the fields do not reach a running build.
    GalleryJob job;
    job.entries = m_input.entries;
    job.title = m_input.title;
    job.programName = m_input.programName;
    job.languageWord = m_ctx.languageWord;
    job.settings = m_settings;
    job.settingsFile = m_input.settingsFile;
    job.outputFolder = m_settings.outputFolder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    job.workingFolder = workingFolder();
    job.fragmentFolder = m_ctx.folders.workFolder + QStringLiteral("gallery-fragments/");
    job.scriptFolder = m_input.programFolder + QStringLiteral("slidescript/");

    m_building = true;
    for (QPushButton *b : {BitBtn1, BitBtn2, BitBtn3})
        b->setEnabled(false);
    KonvertLabel->show();
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    setCursor(Qt::BusyCursor);
    // The window may be deleted while the worker still runs. Calls are therefore posted to qApp,
    // which outlives it, and the pointer is tested inside the posted code. That code runs on the
    // GUI thread, where widgets are deleted too, so the window cannot vanish between the test and
    // the use.
    QPointer<THTMLForm> self(this);
    (void)QtConcurrent::run([job, self] {
        const GalleryResult result = GalleryBuild::run(job, [self](int percent) {
            QMetaObject::invokeMethod(qApp, [self, percent] {
                if (self)
                    self->ProgressBar1->setValue(percent);
            });
        });
        QMetaObject::invokeMethod(qApp, [self, result] {
            if (self)
                self->buildDone(result);
        });
    });
}

// Runs on the GUI thread. The building state ends before any message appears, so the window is
// usable again on success and failure alike. A failure leaves m_built alone: a gallery built
// earlier in the same opening still counts. Skipped entries bring a warning, but the build remains
// a success.
void THTMLForm::buildDone(const GalleryResult &result)
{
    m_building = false;
    unsetCursor();
    for (QPushButton *b : {BitBtn1, BitBtn2, BitBtn3})
        b->setEnabled(true);
    if (!result.ok) {
        m_ctx.dialogs->message(result.error, windowTitle(), UserDialogs::Icon::Error);
        emit buildFinished(result);
        return;
    }
    KonvertLabel->hide();
    ProgressBar1->hide();
    m_built = true;
    if (!result.skipped.isEmpty())
        m_ctx.dialogs->message(result.skipped.join(u'\n'), windowTitle(), UserDialogs::Icon::Warning);
    // Sent before the preview, because open returns only after the preview window has closed.
    emit buildFinished(result);
    if (!showPreviewAfterBuild)
        return;
    // The browser engine starts only when a preview is first wanted.
    if (!m_preview)
        m_preview = new TWebbroserForm(m_ctx, this);
    m_preview->open(QUrl::fromLocalFile(result.galleryPage), windowTitle(), PreviewRules::infoText(m_ctx.isGerman()));
}

// Each call creates a new window that deletes itself on closing, so the returned pointer must not
// be used after that.
TFTPForm *THTMLForm::BitBtn2Click()
{
    auto *ftp = new TFTPForm(m_ctx, this);
    ftp->setAttribute(Qt::WA_DeleteOnClose);
    ftp->open(m_input.sidePicture, m_input.settingsFile, m_input.gradientLook, workingFolder());
    return ftp;
}

void THTMLForm::BitBtn3Click()
{
    // Removes the files of the working folder, hidden ones included; subfolders stay. A running
    // build has this button disabled, so a click cannot take files away from the worker.
    QDir dir(workingFolder());
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
        dir.remove(name);
    done(m_built ? QDialog::Accepted : QDialog::Rejected);
}

void THTMLForm::closeEvent(QCloseEvent *event)
{
    // Refuses the window's close request until buildDone has cleared the flag.
    if (m_building) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void THTMLForm::paintEvent(QPaintEvent *event)
{
    if (m_input.gradientLook) {
        // The gradient runs from top to bottom over the whole height. The painter lives in this
        // block and so has ended before the base class gets the event.
        QPainter p(this);
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, QColorOf(m_ctx.colors.startColor));
        g.setColorAt(1, QColorOf(m_ctx.colors.endColor));
        p.fillRect(rect(), g);
    }
    QDialog::paintEvent(event);
}
