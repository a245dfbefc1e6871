/*
 * Lets the user place lines of text on a picture and hands the result back to the editor.
 * addTextToPicture fetches the dialog, calls prepare, shows it and passes the drawn picture on
 * after OK. The controls write into m_settings and call redraw, which restores the covered part of
 * m_shown from the untouched m_picture and draws the text anew. The view paints m_shown and turns
 * pointer positions into picture pixels for dragging and colour picking. While m_filling is set,
 * the controls can be filled by code without changing the settings or drawing.
 */
#include "fText.h"

#include "BarField.h"
#include "ToolTexts.h"
#include "fBildModul.h"

#include "app/AppContext.h"
#include "util/QVT_Colors.h"
#include "util/UserDialogs.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

using namespace TextOverlay;

TextPictureView::TextPictureView(TTextForm &form)
    : m_form(form)
{
    // Without tracking, moves arrive only while a button is held, and the colour under a hovering
    // pointer could not be followed.
    setMouseTracking(true);
    setMinimumSize(200, 150);
}

// The smaller of the two ratios makes the whole picture fit, and the rest becomes equal margins. A
// 1600 x 900 picture in a 640 x 480 widget gets min(0.4, 0.533) = 0.4, so it is shown as 640 x 360
// at (0, 60). An empty picture or widget gives an empty rectangle, which toPicture tests before it
// divides.
QRectF TextPictureView::pictureArea() const
{
    const QSize p = m_form.textPicture().size();
    if (p.isEmpty() || width() <= 0 || height() <= 0)
        return {};
    const double scale = std::min(double(width()) / p.width(), double(height()) / p.height());
    const QSizeF shown(p.width() * scale, p.height() * scale);
    return QRectF(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
}

// Undoes the scale and margin of pictureArea. The result is not clamped: in a 640 x 480 widget
// showing 1600 x 900, the widget point (320, 50) becomes (800, -25). Callers must expect positions
// outside the picture.
QPoint TextPictureView::toPicture(QPointF at) const
{
    const QRectF area = pictureArea();
    if (area.isEmpty())
        return {};
    const QSize p = m_form.textPicture().size();
    // Rounding down matters just left of or above the picture: -0.4 becomes -1 and stays outside,
    // where a plain int cast would give pixel 0.
    return QPoint(int(std::floor((at.x() - area.left()) * p.width() / area.width())),
                  int(std::floor((at.y() - area.top()) * p.height() / area.height())));
}

void TextPictureView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(pictureArea(), m_form.textPicture());
}

void TextPictureView::mousePressEvent(QMouseEvent *event)
{
    if (m_form.picking() && event->button() == Qt::LeftButton)
        m_form.pickAt(toPicture(event->position()), true);
}

void TextPictureView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = toPicture(event->position());
    // Picking goes before dragging, so a held button does not move the text while a colour is
    // being chosen.
    if (m_form.picking())
        m_form.pickAt(at, false);
    else if (event->buttons() & Qt::LeftButton)
        m_form.moveTextTo(at);
}

TTextForm::TTextForm(QWidget *parent, int languageNumber, const QString &settingsFile, UserDialogs &dialogs)
    : QDialog(parent)
    , m_language(languageNumber)
    , m_settingsFile(settingsFile)
    , m_dialogs(dialogs)
{
    setWindowTitle(t(ToolTexts::TextTitle));
    resize(1000, 640);
    auto *h = new QHBoxLayout(this);
    auto *side = new QVBoxLayout;

    side->addWidget(new QLabel(t(ToolTexts::TextLabel)));
    TextMemo = new QPlainTextEdit(t(ToolTexts::InitialText));
    TextMemo->setMaximumHeight(90);
    TextMemo->installEventFilter(this);
    side->addWidget(TextMemo);
    connect(TextMemo, &QPlainTextEdit::textChanged, this, [this] { redraw(); });

    side->addWidget(new QLabel(t(ToolTexts::FontLabel)));
    FontBox = new QComboBox;
    FontBox->setEditable(true);
    FontBox->addItems(QFontDatabase::families());
    // A typed font name takes effect through currentTextChanged; Enter does not add it to the
    // list.
    FontBox->setInsertPolicy(QComboBox::NoInsert);
    side->addWidget(FontBox);
    connect(FontBox, &QComboBox::currentTextChanged, this, [this](const QString &name) {
        if (m_filling || name.trimmed().isEmpty())
            return;
        m_settings.fontName = name.trimmed();
        redraw();
    });

    addBarWithField(side, t(ToolTexts::FontSize), SizeBar, SizeEdit, 6, 256);
    addBarWithField(side, t(ToolTexts::TextRotation), RotationBar, RotationEdit, 0, 360);
    ShadowLabel = addBarWithField(side, t(ToolTexts::ShadowDistance), ShadowBar, ShadowEdit, 0, 10);

    // Bar and field show the same number; the field takes what it can.
    auto pair = [this](QSlider *bar, QLineEdit *edit, int TextOverlay::Settings::*field, int (*parse)(const QString &)) {
        // The field follows the bar even while m_filling is set; only the setting and the drawing
        // are held back. Equal text is left alone so that typing does not lose its cursor
        // position.
        connect(bar, &QSlider::valueChanged, this, [this, bar, edit, field](int v) {
            if (edit->text() != QString::number(v))
                edit->setText(QString::number(v));
            if (m_filling)
                return;
            m_settings.*field = v;
            redraw();
        });
        // textEdited reports typing but not setText, so the bar's answer to the field does not
        // come back here as a new edit.
        connect(edit, &QLineEdit::textEdited, this, [bar, parse](const QString &text) { bar->setValue(parse(text)); });
        // A bar that keeps its value sends no signal. With the angle at 0, typing "abc" parses to
        // 0 and the field still says "abc"; leaving the field puts the bar's number back.
        connect(edit, &QLineEdit::editingFinished, this, [bar, edit] { edit->setText(QString::number(bar->value())); });
    };
    // A size that is no number starts again at 12, an angle or distance at 0.
    auto orZero = [](const QString &text) { return text.trimmed().toInt(); };
    pair(SizeBar, SizeEdit, &TextOverlay::Settings::size, &SizeFromField);
    pair(RotationBar, RotationEdit, &TextOverlay::Settings::rotation, +orZero);
    pair(ShadowBar, ShadowEdit, &TextOverlay::Settings::shadow, +orZero);

    EffectBox = new QComboBox;
    EffectBox->addItems(StyleNames(m_language));
    EffectBox->setPlaceholderText(StylePrompt(m_language));
    EffectBox->setToolTip(StylePrompt(m_language));
    side->addWidget(EffectBox);
    connect(EffectBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Index -1 means that no style is chosen and must not reach the settings.
        if (m_filling || index < 0)
            return;
        m_settings.effect = index;
        redraw();
    });
    // Only a choice of the user shows or hides the distance.
    connect(EffectBox, &QComboBox::activated, this, [this](int index) { setShadowVisible(StyleHasDistance(index)); });

    FontColourBtn = new QPushButton(t(ToolTexts::FontColour));
    LightColourBtn = new QPushButton(t(ToolTexts::LightColour));
    ShadowColourBtn = new QPushButton(t(ToolTexts::ShadowColour));
    ColourPanel = new QLabel;
    ColourPanel->setMinimumHeight(28);
    PickBtn = new QPushButton(t(ToolTexts::PickColour));
    PickHint = new QLabel(t(ToolTexts::PickHint));
    PickHint->setWordWrap(true);
    PickHint->setVisible(false);
    for (QWidget *w : std::initializer_list<QWidget *>{FontColourBtn, ColourPanel, LightColourBtn, ShadowColourBtn, PickBtn, PickHint})
        side->addWidget(w);
    connect(FontColourBtn, &QPushButton::clicked, this, [this] {
        if (const auto c = askColour(m_settings.fontColour)) {
            m_settings.fontColour = *c;
            showColour();
            redraw();
        }
    });
    // No showColour here or for the shadow: the panel shows the font colour alone.
    connect(LightColourBtn, &QPushButton::clicked, this, [this] {
        if (const auto c = askColour(m_settings.hiliteColour)) {
            m_settings.hiliteColour = *c;
            redraw();
        }
    });
    connect(ShadowColourBtn, &QPushButton::clicked, this, [this] {
        if (const auto c = askColour(m_settings.shadowColour)) {
            m_settings.shadowColour = *c;
            redraw();
        }
    });
    connect(PickBtn, &QPushButton::clicked, this, &TTextForm::startPicking);
    connect(&m_blink, &QTimer::timeout, this, [this] {
        m_blinkDark = !m_blinkDark;
        PickHint->setStyleSheet(m_blinkDark ? QStringLiteral("color: black") : QStringLiteral("color: white"));
    });

    side->addStretch(1);
    auto *buttons = new QHBoxLayout;
    OkBtn = new QPushButton(t(ToolTexts::OkButton));
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(t(ToolTexts::Cancel));
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    side->addLayout(buttons);
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &TTextForm::reject);

    View = new TextPictureView(*this);
    h->addLayout(side);
    h->addWidget(View, 1);
}

QString TTextForm::t(int id) const
{
    return ToolTexts::text(ToolTexts::Id(id), m_language);
}

QString TTextForm::text() const
{
    return JoinLines(TextMemo->toPlainText().split(u'\n'));
}

// Starts a new session on a picture. The drawn area is cleared because it belongs to the previous
// picture, and picking is ended in case it was still on. TextMemo is not touched, so the text of
// the last opening stays. redraw comes last, since showSettings fills the controls without
// drawing.
void TTextForm::prepare(const QImage &picture)
{
    m_picture = picture.convertToFormat(QImage::Format_RGB32);
    m_shown = m_picture.copy();
    m_drawnArea = QRect();
    m_settings = Settings::read(m_settingsFile);
    m_rect = InitialRect(m_picture.size());
    m_picking = false;
    m_blink.stop();
    PickHint->setVisible(false);
    View->unsetCursor();
    showSettings();
    setShadowVisible(true);
    redraw();
}

void TTextForm::showSettings()
{
    // Each setter below fires the control's signal. Without the flag these would write back into
    // m_settings and redraw while half of the controls still show old values.
    m_filling = true;
    // A font that is not installed keeps its name; it is drawn in a stand-in.
    if (FontBox->findText(m_settings.fontName) < 0)
        FontBox->addItem(m_settings.fontName);
    FontBox->setCurrentText(m_settings.fontName);
    SizeBar->setValue(m_settings.size);
    RotationBar->setValue(m_settings.rotation);
    ShadowBar->setValue(m_settings.shadow);
    // A bar that keeps its value does not tell its field.
    SizeEdit->setText(QString::number(m_settings.size));
    RotationEdit->setText(QString::number(m_settings.rotation));
    ShadowEdit->setText(QString::number(m_settings.shadow));
    EffectBox->setCurrentIndex(m_settings.effect);
    m_filling = false;
    showColour();
}

void TTextForm::showColour()
{
    const QColor c = m_settings.fontColour;
    const QColor inverse = Inverse(c);
    ColourPanel->setText(PanelText(c));
    ColourPanel->setStyleSheet(QStringLiteral("background-color: %1; color: %2").arg(c.name(), inverse.name()));
}

void TTextForm::setShadowVisible(bool on)
{
    ShadowLabel->setVisible(on);
    ShadowBar->setVisible(on);
    ShadowEdit->setVisible(on);
}

// Goes through the number form of a colour that the dialogs work with. No value means nothing was
// chosen, and the callers then leave their setting as it is.
std::optional<QColor> TTextForm::askColour(const QColor &current)
{
    const std::optional<int> n = m_dialogs.chooseColor(ColorNumberOf(current), windowTitle());
    if (!n)
        return std::nullopt;
    return QColorOf(*n);
}

bool TTextForm::redraw()
{
    // Nothing to draw yet or controls being filled counts as success, not as a refused rotation.
    if (m_filling || m_picture.isNull())
        return true;
    const QStringList lines = TextMemo->toPlainText().split(u'\n');
    if (!RotationAllowed(int(lines.size()), m_settings.rotation)) {
        m_settings.rotation = 0;
        // The flag keeps the bar's signal from starting a second redraw inside this one, which is
        // why the setting itself is put to 0 by hand above.
        m_filling = true;
        RotationBar->setValue(0);
        RotationEdit->setText(QStringLiteral("0"));
        m_filling = false;
        m_dialogs.message(t(ToolTexts::RotationOneLine), windowTitle(), UserDialogs::Icon::Warning);
        return false;
    }
    // Only the part the last text covered goes back to the plain picture.
    if (m_shown.size() != m_picture.size() || m_shown.format() != m_picture.format()) {
        m_shown = m_picture.copy();
    } else if (!m_drawnArea.isEmpty()) {
        QPainter p(&m_shown);
        // Source mode replaces the pixels instead of blending them over the old text.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(m_drawnArea.topLeft(), m_picture, m_drawnArea);
    }
    // The returned area must be kept: the next call restores just this part, and text outside it
    // would stay behind as a trace.
    m_drawnArea = Draw(m_shown, JobFor(m_settings, JoinLines(lines), m_rect));
    View->update();
    return true;
}

// The point comes from toPicture and may lie outside the picture; MovedRect gets the picture size
// along with it.
void TTextForm::moveTextTo(QPoint at)
{
    m_rect = MovedRect(m_rect, at, m_picture.size());
    redraw();
}

void TTextForm::startPicking()
{
    m_picking = true;
    View->setCursor(Qt::CrossCursor);
    PickHint->setVisible(true);
    m_blink.start(200);
}

// Hovering changes the colour setting and the panel, but the text is drawn in the new colour only
// at the click. The sample comes from m_shown, so the text already drawn can be picked too.
void TTextForm::pickAt(QPoint at, bool click)
{
    if (!m_picking)
        return;
    // Keeps the pixel lookup inside the image. A click in the margin still ends picking and keeps
    // the last colour hovered over: pass over red, click beside the picture, and the text turns
    // red.
    if (m_shown.rect().contains(at)) {
        m_settings.fontColour = QColor(m_shown.pixel(at));
        showColour();
    }
    if (click) {
        m_picking = false;
        m_blink.stop();
        PickHint->setVisible(false);
        View->unsetCursor();
        redraw();
    }
}

bool TTextForm::eventFilter(QObject *watched, QEvent *event)
{
    // Enter confirms the dialog; Ctrl or Shift with Enter starts a new line.
    if (watched == TextMemo && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && !(key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))) {
            accept();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Inserted by hand so that Ctrl and Shift both give the "\n" at which redraw splits
            // the lines; returning true keeps the editor from handling the key as well.
            TextMemo->insertPlainText(QStringLiteral("\n"));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Cancel, Escape and closing the window arrive here. A yes to the question turns the cancel into
// an OK, so the caller sees Accepted and takes the picture.
void TTextForm::reject()
{
    if (m_dialogs.askYesNo(t(ToolTexts::SaveChanges), windowTitle())) {
        accept();
        return;
    }
    QDialog::reject();
}

// QDialog's accept and reject both end here, so the settings are written after a cancel too. The
// timer must stop here because the dialog object lives on, hidden, after closing.
void TTextForm::done(int result)
{
    m_blink.stop();
    m_picking = false;
    m_settings.write(m_settingsFile);
    QDialog::done(result);
}

// Finds the dialog by its object name among the editor's direct children or makes it on first use.
// The editor owns it as parent. The language number is read at creation, so a later change does
// not reach an existing dialog.
TTextForm &textForm(TBildModulForm &editor)
{
    if (auto *f = editor.findChild<TTextForm *>(QStringLiteral("TextForm"), Qt::FindDirectChildrenOnly))
        return *f;
    auto *f = new TTextForm(&editor, editor.settings().languageNumber,
                            editor.document().folders().root + QStringLiteral("text.ini"), *editor.context().dialogs);
    // Without this name the lookup above would fail and each call would make another dialog.
    f->setObjectName(QStringLiteral("TextForm"));
    return *f;
}

// False covers no picture, a cancelled dialog and a result the editor does not take. A given run
// replaces exec and must return the dialog code, QDialog::Accepted for OK.
bool addTextToPicture(TBildModulForm &editor, const std::function<int(QDialog &)> &run)
{
    const QImage &picture = editor.currentPicture();
    if (picture.isNull())
        return false;
    TTextForm &form = textForm(editor);
    form.prepare(picture);
    if ((run ? run(form) : form.exec()) != QDialog::Accepted)
        return false;
    const QImage result = form.textPicture();
    return !result.isNull() && editor.takeResult(result);
}
