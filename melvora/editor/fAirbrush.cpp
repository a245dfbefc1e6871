/*
 * Shows a picture in a zoomable view, lets the user paint on it with an airbrush, and writes it
 * back to the file it was loaded from. The canvas holds no picture of its own: it turns mouse
 * positions into picture pixels and passes them to the form, which owns the picture, brush
 * settings, zoom and undo history. A stroke runs from press through moves to release, and each
 * stamp changes the picture in memory at once. The file is written when the dialog is confirmed,
 * and then only if a stamp has changed something.
 */
#include "fAirbrush.h"

#include "BarField.h"
#include "PictureFiles.h"
#include "ToolTexts.h"

#include "util/UserDialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

AirbrushCanvas::AirbrushCanvas(TAirbrushForm &form)
    : m_form(form)
{
    // Colour picking follows the pointer with no button held; without tracking, Qt reports moves
    // only during a press.
    setMouseTracking(true);
}

QSize AirbrushCanvas::sizeHint() const
{
    return (QSizeF(m_form.picture().size()) * m_form.zoom()).toSize();
}

// Scales by the widget's real size, so it matches the stretched drawing in paintEvent. A picture
// 800 wide shown 400 wide maps x = 100 to 100 * 800 / 400 = 200. The result can lie outside the
// picture: a drag may leave the widget, and rounding can give the width itself, so callers must
// test it before reading a pixel.
QPoint AirbrushCanvas::toPicture(QPointF at) const
{
    const QSize shown = size();
    if (shown.isEmpty())
        return {};
    return {int(std::nearbyint(at.x() * m_form.picture().width() / shown.width())),
            int(std::nearbyint(at.y() * m_form.picture().height() / shown.height()))};
}

void AirbrushCanvas::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(rect(), m_form.picture());
}

void AirbrushCanvas::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = toPicture(event->position());
    // Picking goes first, so a click with any button chooses the colour and doesn't start a
    // stroke.
    if (m_form.picking())
        m_form.pickAt(at, true);
    else if (event->button() == Qt::LeftButton)
        m_form.beginStroke(at);
}

void AirbrushCanvas::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = toPicture(event->position());
    if (m_form.picking())
        m_form.pickAt(at, false);
    else if (event->buttons() & Qt::LeftButton)
        m_form.continueStroke(at);
}

void AirbrushCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    // This also arrives after a click that only picked a colour; endStroke ignores it because no
    // stroke is running.
    if (event->button() == Qt::LeftButton)
        m_form.endStroke();
}

TAirbrushForm::TAirbrushForm(QWidget *parent, int languageNumber, const QString &handOffFile,
                             const QString &settingsFile, UserDialogs &dialogs)
    : QDialog(parent)
    , m_file(handOffFile)
    , m_settingsFile(settingsFile)
    , m_dialogs(dialogs)
    , m_language(languageNumber)
{
    auto t = [this](ToolTexts::Id id) { return ToolTexts::text(id, m_language); };
    setWindowTitle(t(ToolTexts::AirbrushTitle));
    // Without a window manager (or with one that keeps dialogs floating) the
    // maximized state alone leaves the dialog at its small natural size with
    // a view a few pixels wide; it starts on the whole free desktop instead.
    if (const QScreen *s = parent ? parent->screen() : screen())
        setGeometry(s->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
    // If loading fails the picture is null: the canvas then shrinks to nothing and the Fit button
    // does nothing.
    m_picture = PictureFiles::load(handOffFile).convertToFormat(QImage::Format_RGB32);
    m_settings = Airbrush::Settings::read(settingsFile);

    auto *h = new QHBoxLayout(this);
    auto *side = new QVBoxLayout;
    auto *shapes = new QGridLayout;
    // The order must match the values of Airbrush::Shape, which count from 1: button i selects
    // Shape(i + 1), and showSettings subtracts 1 to find the button again.
    const ToolTexts::Id names[] = {ToolTexts::ShapeRound,      ToolTexts::ShapeSquare,   ToolTexts::ShapeSlashLeft,
                                   ToolTexts::ShapeSlashRight, ToolTexts::ShapeHorizontal, ToolTexts::ShapeVertical,
                                   ToolTexts::ShapeSpray};
    for (int i = 0; i < 7; ++i) {
        ShapeBtn[i] = new QPushButton(t(names[i]));
        ShapeBtn[i]->setCheckable(true);
        ShapeBtn[i]->setAutoExclusive(true);
        shapes->addWidget(ShapeBtn[i], i / 2, i % 2);
        connect(ShapeBtn[i], &QPushButton::clicked, this, [this, i] {
            m_settings.shape = Airbrush::Shape(i + 1);
            updateCursor();
        });
    }
    side->addLayout(shapes);

    addBarWithField(side, t(ToolTexts::Size), SizeBar, SizeEdit, 1, 200);
    addBarWithField(side, t(ToolTexts::Opacity), OpacityBar, OpacityEdit, 1, 100);
    connect(SizeBar, &QSlider::valueChanged, this, [this](int v) {
        m_settings.size = v;
        // Rewriting text that already matches would move the cursor while the user types. setText
        // doesn't emit textEdited, so bar and field can't trigger each other endlessly.
        if (SizeEdit->text() != QString::number(v))
            SizeEdit->setText(QString::number(v));
        updateCursor();
    });
    connect(SizeEdit, &QLineEdit::textEdited, this, [this](const QString &text) { SizeBar->setValue(Airbrush::SizeWhileTyping(text)); });
    connect(SizeEdit, &QLineEdit::returnPressed, this, [this] {
        const int v = Airbrush::SizeOnEnter(SizeEdit->text());
        // Set here as well, because the bar emits nothing when its value stays the same and the
        // field would keep the raw text.
        SizeEdit->setText(QString::number(v));
        SizeBar->setValue(v);
    });
    connect(OpacityBar, &QSlider::valueChanged, this, [this](int v) {
        m_settings.opacity = v;
        if (OpacityEdit->text() != QString::number(v))
            OpacityEdit->setText(QString::number(v));
    });
    connect(OpacityEdit, &QLineEdit::textEdited, this,
            [this](const QString &text) { OpacityBar->setValue(Airbrush::OpacityWhileTyping(text)); });
    connect(OpacityEdit, &QLineEdit::returnPressed, this, [this] {
        const int v = Airbrush::OpacityOnEnter(OpacityEdit->text());
        OpacityEdit->setText(QString::number(v));
        OpacityBar->setValue(v);
    });

    ColourBtn = new QPushButton(t(ToolTexts::BrushColour));
    ColourPanel = new QLabel;
    ColourPanel->setMinimumHeight(28);
    PickBtn = new QPushButton(t(ToolTexts::PickColour));
    PickHint = new QLabel(t(ToolTexts::PickHint));
    PickHint->setWordWrap(true);
    PickHint->setVisible(false);
    side->addWidget(ColourBtn);
    side->addWidget(ColourPanel);
    side->addWidget(PickBtn);
    side->addWidget(PickHint);
    connect(ColourBtn, &QPushButton::clicked, this, [this] {
        const QColor c = m_settings.colour;
        // The dialog exchanges colours with red in the lowest byte: red 255, green 128, blue 0
        // becomes 255 + 128 * 256 = 33023. No value back leaves the colour as it was.
        if (const auto n = m_dialogs.chooseColor(c.red() | (c.green() << 8) | (c.blue() << 16), windowTitle()))
            setColour(QColor(*n & 0xff, (*n >> 8) & 0xff, (*n >> 16) & 0xff));
    });
    connect(PickBtn, &QPushButton::clicked, this, [this] {
        m_picking = true;
        PickHint->setVisible(true);
        m_blink.start(200);
    });
    connect(&m_blink, &QTimer::timeout, this, [this] {
        static bool dark = false;
        dark = !dark;
        PickHint->setStyleSheet(dark ? QStringLiteral("color: black") : QStringLiteral("color: white; background: grey"));
    });

    auto *zoomRow = new QHBoxLayout;
    ZoomLabel = new QLabel;
    ZoomBar = new QSlider(Qt::Horizontal);
    ZoomBar->setRange(2, 1000);
    Zoom100Btn = new QPushButton(QStringLiteral("100%"));
    FitBtn = new QPushButton(t(ToolTexts::Fit));
    side->addWidget(ZoomLabel);
    zoomRow->addWidget(ZoomBar, 1);
    zoomRow->addWidget(Zoom100Btn);
    zoomRow->addWidget(FitBtn);
    side->addLayout(zoomRow);
    // Connected after setRange, which raises the bar from 0 to 2 and would otherwise call setZoom
    // before Canvas exists.
    connect(ZoomBar, &QSlider::valueChanged, this, &TAirbrushForm::setZoom);
    connect(Zoom100Btn, &QPushButton::clicked, this, [this] { ZoomBar->setValue(100); });
    connect(FitBtn, &QPushButton::clicked, this, [this] {
        // Fits the height only. A view 600 high and a picture 800 high give 75, less 1 is 74%, so
        // the picture ends up slightly smaller than the view despite the rounding.
        if (!m_picture.isNull())
            ZoomBar->setValue(std::max(2, int(std::nearbyint(double(m_scroll->viewport()->height()) / m_picture.height() * 100)) - 1));
    });

    UndoBtn = new QPushButton(t(ToolTexts::Undo));
    UndoBtn->setEnabled(false);
    side->addWidget(UndoBtn);
    connect(UndoBtn, &QPushButton::clicked, this, &TAirbrushForm::undoStroke);
    side->addStretch(1);
    auto *buttons = new QHBoxLayout;
    OkBtn = new QPushButton(QStringLiteral("OK"));
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(t(ToolTexts::Cancel));
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    side->addLayout(buttons);
    connect(OkBtn, &QPushButton::clicked, this, &TAirbrushForm::saveAndAccept);
    connect(CancelBtn, &QPushButton::clicked, this, &TAirbrushForm::reject);

    m_scroll = new QScrollArea;
    m_scroll->setAlignment(Qt::AlignCenter);
    Canvas = new AirbrushCanvas(*this);
    m_scroll->setWidget(Canvas);
    h->addLayout(side);
    h->addWidget(m_scroll, 1);
    // Must come after Canvas is created, since changing the size bar updates the canvas cursor.
    showSettings();
    setZoom(100);
    ZoomBar->setValue(100);
}

void TAirbrushForm::showSettings()
{
    SizeBar->setValue(m_settings.size);
    SizeEdit->setText(QString::number(m_settings.size));
    OpacityBar->setValue(m_settings.opacity);
    OpacityEdit->setText(QString::number(m_settings.opacity));
    ShapeBtn[int(m_settings.shape) - 1]->setChecked(true);
    setColour(m_settings.colour);
}

void TAirbrushForm::setColour(const QColor &colour)
{
    // The panel below shows the stored result, not the argument, with its text in the inverted
    // colour.
    m_settings.colour = Airbrush::ChosenColour(colour);
    const QColor c = m_settings.colour;
    ColourPanel->setText(QStringLiteral("  R:%1  G:%2  B:%3").arg(c.red()).arg(c.green()).arg(c.blue()));
    ColourPanel->setStyleSheet(QStringLiteral("background-color: %1; color: rgb(%2,%3,%4)")
                                   .arg(c.name())
                                   .arg(255 - c.red())
                                   .arg(255 - c.green())
                                   .arg(255 - c.blue()));
}

void TAirbrushForm::setZoom(int percent)
{
    m_zoom = std::clamp(percent, 2, 1000);
    ZoomLabel->setText(QStringLiteral("Zoom: %1%").arg(m_zoom));
    // The scroll area doesn't resize its widget, so this is what makes the canvas follow the zoom.
    Canvas->resize(Canvas->sizeHint());
    Canvas->update();
    updateCursor();
}

void TAirbrushForm::updateCursor()
{
    // An outline of the brush at the zoom, hot spot in its middle.
    const int side = std::clamp(int(std::nearbyint(std::max(m_settings.size, 2) * zoom())), 3, 256);
    // Size 40 at 200% gives side 80, a pixmap of 82 and a hot spot at 41. Beyond 256 pixels the
    // outline stops growing, so it no longer shows the brush's true extent.
    QPixmap pix(side + 2, side + 2);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setPen(QPen(Qt::black, 1));
    const QRect r(1, 1, side - 1, side - 1);
    if (m_settings.shape == Airbrush::Shape::Round || m_settings.shape == Airbrush::Shape::Spray)
        p.drawEllipse(r);
    else
        p.drawRect(r);
    p.end();
    Canvas->setCursor(QCursor(pix, pix.width() / 2, pix.height() / 2));
}

void TAirbrushForm::beginStroke(QPoint at)
{
    m_drawing = true;
    // The history must see the picture before the first stamp. The press itself then stamps once,
    // so a click without movement paints too.
    m_history.begin(m_picture);
    continueStroke(at);
}

void TAirbrushForm::continueStroke(QPoint at)
{
    // Dragging on after a colour-picking click arrives here with the left button down but no
    // stroke begun.
    if (!m_drawing)
        return;
    const QRect touched = Airbrush::Stamp(m_picture, at, Airbrush::WhileDrawing(m_settings), m_seed);
    if (touched.isEmpty())
        return;
    m_history.touched(touched);
    m_changed = true;
    const double z = zoom();
    // Repaints just the stamped area, rounded outward with a pixel to spare. At zoom 0.5 the
    // rectangle 5,5 sized 3 x 3 becomes 2,2 sized 2 x 2, then 1,1 sized 4 x 4.
    Canvas->update(QRectF(touched.x() * z, touched.y() * z, touched.width() * z, touched.height() * z).toAlignedRect().adjusted(-1, -1, 1, 1));
}

void TAirbrushForm::endStroke()
{
    if (!m_drawing)
        return;
    m_drawing = false;
    m_history.end();
    UndoBtn->setEnabled(m_history.canUndo());
}

void TAirbrushForm::pickAt(QPoint at, bool click)
{
    // Merely hovering already changes the brush colour. A click outside the picture still ends
    // picking and keeps the last colour passed over.
    if (m_picture.rect().contains(at))
        setColour(QColor(m_picture.pixel(at)));
    if (click) {
        m_picking = false;
        m_blink.stop();
        PickHint->setVisible(false);
    }
}

bool TAirbrushForm::undoStroke()
{
    const bool ok = m_history.undo(m_picture);
    UndoBtn->setEnabled(m_history.canUndo());
    Canvas->update();
    return ok;
}

bool TAirbrushForm::saveAndAccept()
{
    if (!m_changed) {
        QDialog::reject();   // nothing drawn: the picture stays as it is
        return true;
    }
    // Settings are stored before the picture, so they are kept even if saving fails. In that case
    // the dialog stays open with the strokes still in memory.
    m_settings.write(m_settingsFile);
    if (!PictureFiles::save(m_picture, m_file, PictureFiles::Format::Bmp))
        return false;
    accept();
    return true;
}

// Cancel, Escape and closing the window all lead here. The question appears only after a change;
// if the answer is yes but saving fails, the dialog stays open.
void TAirbrushForm::reject()
{
    if (m_changed && m_dialogs.askYesNo(ToolTexts::text(ToolTexts::SaveChanges, m_language), windowTitle())) {
        saveAndAccept();
        return;
    }
    QDialog::reject();
}
