/*
 * Builds the modal dialog for one picture row and plays the transition into that picture. fill
 * puts the row into the controls and forgets the pictures of the row before; they are loaded only
 * when showEvent asks for the first preview. Later replays reuse them, except that a turn or
 * mirror button reloads the row's own picture. values reads the result from the controls, with
 * m_rowTransition standing in for a transition the combo box does not list.
 */
#include "fEffectSelect.h"

#include "app/AppContext.h"
#include "project/PictureListRules.h"
#include "project/TransitionCatalogue.h"
#include "render/PreviewPicture.h"
#include "render/TransitionPreview.h"
#include "util/QVT_Programs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
constexpr int kDialogWidth = 458;
constexpr int kDialogHeight = 545;
constexpr int kPreviewMilliseconds = 1500;
} // namespace

TFEffectSelect::TFEffectSelect(AppContext &ctx, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FEffectSelect"));
    setModal(true);
    setFixedSize(kDialogWidth, kDialogHeight);
    // The folder and file names are read from the context at the time of the call, not now.
    showHelp = [this] { OpenDocument(m_ctx.folders.programFolder + m_ctx.branding.helpFolder + m_ctx.branding.helpFile); };

    const PictureSettings::Captions captions = PictureSettings::DialogCaptions(ctx.languageWord);
    setWindowTitle(captions.window);

    FilenameLabel = new QLabel;
    FilenameLabel->setObjectName(QStringLiteral("FilenameLabel"));
    FilenameLabel->setAlignment(Qt::AlignCenter);
    QFont bold = FilenameLabel->font();
    bold.setBold(true);
    FilenameLabel->setFont(bold);

    PicShow1X = new TransitionPreview;
    PicShow1X->setObjectName(QStringLiteral("PicShow1X"));
    PicShow1X->setFixedSize(preview::kWidth, preview::kHeight);
    PicShow1X->setDuration(kPreviewMilliseconds);

    TimeLabel = new QLabel(captions.time);
    TimeLabel->setObjectName(QStringLiteral("TimeLabel"));
    TimeEdit = new QSpinBox;
    TimeEdit->setObjectName(QStringLiteral("TimeEdit"));
    // The spin box clamps to this range, so a row's time outside it comes back from values() as
    // the nearest limit.
    TimeEdit->setRange(PictureSettings::kMinSeconds, PictureSettings::kMaxSeconds);
    TimeEdit->setSingleStep(1);

    EffectLabel = new QLabel(captions.effect);
    EffectLabel->setObjectName(QStringLiteral("EffectLabel"));
    EffectCombo = new QComboBox;
    EffectCombo->setObjectName(QStringLiteral("EffectCombo"));
    EffectCombo->setEditable(false);
    EffectCombo->setMaxVisibleItems(20);
    // The width follows the 16 characters set below, not the longest transition name, which could
    // outgrow the fixed dialog width.
    EffectCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    EffectCombo->setMinimumContentsLength(16);

    TextLabel = new QLabel(ctx.Translate(596));
    TextLabel->setObjectName(QStringLiteral("TextLabel"));
    TextEdit = new QLineEdit;
    TextEdit->setObjectName(QStringLiteral("TextEdit"));

    Label1 = new QLabel(captions.alignment);
    Label1->setObjectName(QStringLiteral("Label1"));
    BtnBildLinks = pictureButton(QStringLiteral("BtnBildLinks"), QStringLiteral("object-rotate-left"),
                                 QStringLiteral("↶"), 603);
    BtnBildRechts = pictureButton(QStringLiteral("BtnBildRechts"), QStringLiteral("object-rotate-right"),
                                  QStringLiteral("↷"), 604);
    BtNBildDrehen = pictureButton(QStringLiteral("BtNBildDrehen"), QString(), QStringLiteral("180°"), 605);
    BtnHorzSpiegeln = pictureButton(QStringLiteral("BtnHorzSpiegeln"), QStringLiteral("object-flip-horizontal"),
                                    QStringLiteral("⇔"), 606);
    BtnVertSpiegeln = pictureButton(QStringLiteral("BtnVertSpiegeln"), QStringLiteral("object-flip-vertical"),
                                    QStringLiteral("⇕"), 607);

    btnRepeateffect = new QPushButton(captions.repeat);
    btnRepeateffect->setObjectName(QStringLiteral("btnRepeateffect"));
    // Push buttons in a dialog are auto-default unless told otherwise, and a focused one would
    // take Enter away from OkBtn.
    btnRepeateffect->setAutoDefault(false);
    OkBtn = new QPushButton(captions.apply);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setDefault(true);
    AbortBitBtn = new QPushButton(ctx.Translate(6002));
    AbortBitBtn->setObjectName(QStringLiteral("AbortBitBtn"));
    AbortBitBtn->setAutoDefault(false);

    connect(btnRepeateffect, &QPushButton::clicked, this, [this] { replayPreview(); });
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(AbortBitBtn, &QPushButton::clicked, this, &QDialog::reject);
    // This signal also comes when code changes the index, hence the signal blockers and the
    // m_filling test.
    connect(EffectCombo, &QComboBox::currentIndexChanged, this, &TFEffectSelect::onEffectChosen);
    // These fields get their keys before the dialog does, so eventFilter catches Enter and F1
    // there.
    for (QWidget *input : {static_cast<QWidget *>(TimeEdit), static_cast<QWidget *>(EffectCombo),
                           static_cast<QWidget *>(TextEdit)})
        input->installEventFilter(this);

    // The widgets were made without a parent; the layouts hand them to the dialog, which then
    // deletes them.
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(9, 6, 9, 9);
    v->setSpacing(6);
    v->addWidget(FilenameLabel);
    v->addWidget(PicShow1X, 0, Qt::AlignHCenter);

    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(6);
    fields->addWidget(TimeLabel, 0, 0);
    fields->addWidget(TimeEdit, 0, 1);
    fields->addWidget(EffectLabel, 0, 2);
    fields->addWidget(EffectCombo, 0, 3);
    fields->addWidget(TextLabel, 1, 0);
    fields->addWidget(TextEdit, 1, 1, 1, 3);
    fields->setColumnStretch(3, 1);
    v->addLayout(fields);

    auto *turns = new QHBoxLayout;
    turns->addWidget(Label1);
    for (QPushButton *b : {BtnBildLinks, BtnBildRechts, BtNBildDrehen, BtnHorzSpiegeln, BtnVertSpiegeln})
        turns->addWidget(b);
    turns->addStretch(1);
    turns->addWidget(btnRepeateffect);
    v->addLayout(turns);
    v->addStretch(1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OkBtn);
    buttons->addWidget(AbortBitBtn);
    v->addLayout(buttons);
}

TFEffectSelect::~TFEffectSelect() = default;

QPushButton *TFEffectSelect::pictureButton(const QString &name, const QString &themeIcon, const QString &glyph,
                                           int hint)
{
    auto *b = new QPushButton;
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setToolTip(m_ctx.Translate(hint));
    // Where the icon theme lacks the icon, or none is named as for the 180° button, the glyph
    // becomes the button text.
    const QIcon icon = themeIcon.isEmpty() ? QIcon() : QIcon::fromTheme(themeIcon);
    if (icon.isNull())
        b->setText(glyph);
    else
        b->setIcon(icon);
    b->setFixedSize(36, 28);
    // The object name is also the command name given to runPictureCommand, so renaming a button
    // changes the command it asks for.
    connect(b, &QPushButton::clicked, this, [this, name] { onPictureButton(name); });
    return b;
}

void TFEffectSelect::setTransitionList(const QStringList &names)
{
    if (names == m_transitions)
        return;
    const QSignalBlocker quiet(EffectCombo);
    // Read before clear(), which resets the index to -1 and would lose what the combo box shows.
    const QString chosen = chosenTransition();
    m_transitions = names;
    EffectCombo->clear();
    EffectCombo->addItems(names);
    // addItems selects the first entry of an empty box by itself, so the index is set in any case.
    // A choice missing from the new list gives -1, and chosenTransition falls back to
    // m_rowTransition.
    EffectCombo->setCurrentIndex(int(names.indexOf(chosen)));
}

void TFEffectSelect::fill(const PictureEntry &row, const QString &previousPicturePath)
{
    m_filling = true;
    const PictureSettings::Values v = PictureSettings::ValuesOfRow(row);
    TimeEdit->setValue(v.seconds);
    TextEdit->setText(v.caption);
    FilenameLabel->setText(row.GFilename);
    // Kept apart from the combo box: if selectTransition finds no such entry, the index is -1 and
    // values() still returns the row's own name instead of clearing it.
    m_rowTransition = v.transition;
    selectTransition(v.transition);
    m_path = PictureList::FileOfRow(row);
    m_previousPath = previousPicturePath;
    // Only marks the pictures as missing; the next replayPreview loads both. Until then the
    // preview is black, so nothing of the former row is seen.
    m_picturesLoaded = false;
    m_from = QImage();
    m_to = QImage();
    PicShow1X->stop();
    PicShow1X->showPicture(preview::blackPicture());
    m_filling = false;
}

void TFEffectSelect::selectTransition(const QString &name)
{
    const QSignalBlocker quiet(EffectCombo);
    EffectCombo->setCurrentIndex(EffectCombo->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

QString TFEffectSelect::chosenTransition() const
{
    return EffectCombo->currentIndex() >= 0 ? EffectCombo->currentText() : m_rowTransition;
}

PictureSettings::Values TFEffectSelect::values() const
{
    // The order must match the members of Values: seconds, caption, transition.
    return {TimeEdit->value(), TextEdit->text(), chosenTransition()};
}

void TFEffectSelect::replayPreview(bool reloadPicture)
{
    PicShow1X->stop();
    PicShow1X->setStyle(StyleOfName(chosenTransition()));
    // The first replay after fill loads both pictures. After that m_from stays, because the
    // buttons work on the current row only, and m_to is read again only on request.
    if (!m_picturesLoaded) {
        m_from = m_previousPath.isEmpty() ? preview::blackPicture() : preview::preparePicture(m_previousPath);
        m_picturesLoaded = true;
        reloadPicture = true;
    }
    if (reloadPicture)
        m_to = preview::preparePicture(m_path);
    // A picture that cannot be read gives no preview; the dialog stays usable.
    if (m_from.isNull())
        return;
    // If only the row's own picture cannot be read, the previous one stays as a still image.
    PicShow1X->showPicture(m_from);
    if (!m_to.isNull())
        PicShow1X->play(m_from, m_to);
}

void TFEffectSelect::onEffectChosen()
{
    // Changes made while the dialog is filled or hidden are not the user's and must not reach the
    // row through effectChanged.
    if (m_filling || !isVisible())
        return;
    // Remembered here too, so the choice survives a later list that no longer contains it.
    m_rowTransition = chosenTransition();
    if (effectChanged)
        effectChanged(m_rowTransition);
    replayPreview();
}

void TFEffectSelect::onPictureButton(const QString &name)
{
    // The command runs before the replay, so the reload reads the file after it; without a hook
    // the picture is merely read again.
    if (runPictureCommand)
        runPictureCommand(name);
    replayPreview(true);
}

void TFEffectSelect::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // On a free area of 1920 x 1040 at 0,0 the centre is (959, 519) and that of the 458 x 545
    // dialog (228, 272), so it moves to (731, 247).
    if (const QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
    TextEdit->setFocus();
    // Played here and not in fill, so the transition starts when the dialog is on screen.
    replayPreview();
}

void TFEffectSelect::hideEvent(QHideEvent *event)
{
    // Stops the transition on every way out, so none plays on in a hidden dialog.
    PicShow1X->stop();
    QDialog::hideEvent(event);
}

void TFEffectSelect::keyPressEvent(QKeyEvent *event)
{
    // Gets the keys the focused widget passes on. Enter accepts directly, without going through
    // the default button.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        accept();
        return;
    case Qt::Key_F1:
        if (showHelp)
            showHelp();
        return;
    default:
        QDialog::keyPressEvent(event);   // Esc rejects
    }
}

bool TFEffectSelect::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // A number typed into the time box counts even without leaving it.
            if (watched == TimeEdit)
                TimeEdit->interpretText();
            accept();
            // The event ends here; passed on, it could reach keyPressEvent and accept a second
            // time.
            return true;
        }
        if (key->key() == Qt::Key_F1) {
            if (showHelp)
                showHelp();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
