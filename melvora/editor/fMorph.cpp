/*
 * Bends a picture with a round brush under the mouse. The dialog loads the hand-off file into the
 * engine first, because the view takes its size from the engine's destination picture. The view
 * then turns presses and moves into engine calls and repaints what they changed, while the sliders
 * reach the engine through applyBrush and applyTool, which also redraw the brush preview. As long
 * as a button is held, a timer repeats the stroke unless the tool's interval is zero. OK writes
 * the destination back to the hand-off file and closes the dialog only if that worked.
 */
#include "fMorph.h"

#include "PictureFiles.h"
#include "ToolTexts.h"
#include "fBildModul.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageWriter>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

MorphView::MorphView(Morph::Engine &engine, QWidget *parent)
    : QWidget(parent)
    , m_engine(engine)
{
    // Without tracking, moves would arrive only while a button is down and the outline could not
    // follow the free pointer.
    setMouseTracking(true);
    // paintEvent covers every exposed pixel with the checkerboard, so Qt need not clear the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize MorphView::sizeHint() const
{
    return m_engine.destination().size();
}

void MorphView::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    // Rounding the corner down to a multiple of 8 keeps the squares in place across partial
    // repaints: a top of 21 starts at 16, which is row 2.
    const QRect r = event->rect();
    // Checkerboard of 8-pixel squares where the picture is transparent.
    for (int y = r.top() / 8 * 8; y <= r.bottom(); y += 8)
        for (int x = r.left() / 8 * 8; x <= r.right(); x += 8)
            p.fillRect(x, y, 8, 8, ((x / 8 + y / 8) % 2) ? QColor(0xB0, 0xB0, 0xB0) : QColor(Qt::white));
    p.drawImage(r.topLeft(), m_engine.destination(), r);
    const QPolygon outline = Morph::Outline(m_pointer, m_engine.size() / 2);
    // Segments alternate between half-transparent white and black, so the outline shows on light
    // and dark content alike.
    for (int k = 0; k + 1 < outline.size(); ++k) {
        p.setPen(k % 2 ? QColor(0, 0, 0, 160) : QColor(255, 255, 255, 160));
        p.drawLine(outline[k], outline[k + 1]);
    }
}

// Repaints both the old and the new place of the outline, otherwise a trail would remain. For a
// brush size of 100, r is 50 and each rectangle is 101 pixels wide, grown by one on every side.
void MorphView::moveOutline(QPoint to)
{
    const int r = m_engine.size() / 2;
    update(QRect(m_pointer - QPoint(r, r), QSize(2 * r + 1, 2 * r + 1)).adjusted(-1, -1, 1, 1));
    m_pointer = to;
    update(QRect(m_pointer - QPoint(r, r), QSize(2 * r + 1, 2 * r + 1)).adjusted(-1, -1, 1, 1));
}

void MorphView::mousePressEvent(QMouseEvent *event)
{
    // The left button wins when both are held.
    m_button = event->buttons() & Qt::LeftButton ? 0 : 1;
    m_engine.press(event->position().toPoint(), m_button);
    emit pressed();
}

void MorphView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (m_button >= 0 && (event->buttons() & (Qt::LeftButton | Qt::RightButton)))
        update(m_engine.move(at));
    moveOutline(at);
}

void MorphView::mouseReleaseEvent(QMouseEvent *event)
{
    // In a release event buttons() lists what is still down. With left and right both held, the
    // first release therefore changes nothing and the second ends the stroke.
    if (event->buttons() & (Qt::LeftButton | Qt::RightButton))
        return;
    m_button = -1;
    emit released();
}

void MorphView::leaveEvent(QEvent *)
{
    // Parks the outline where it also starts. Even the size bar's 500, a radius of 250, reaches
    // only to -750 there, so nothing shows in the picture.
    moveOutline({-1000, -1000});
}

namespace {
QSlider *bar(int low, int high, int value)
{
    auto *s = new QSlider(Qt::Horizontal);
    s->setRange(low, high);
    s->setValue(value);
    return s;
}
} // namespace

TMorphForm::TMorphForm(TBildModulForm &editor, const QString &handOffFile)
    : QDialog(&editor)
    , m_editor(editor)
    , m_file(handOffFile)
{
    const int lang = editor.settings().languageNumber;
    auto t = [lang](ToolTexts::Id id) { return ToolTexts::text(id, lang); };
    setWindowTitle(t(ToolTexts::MorphTitle));
    // Roomy where the screen allows it, but never taller or wider than the
    // free desktop: on a 1024 x 768 screen the buttons at the bottom would
    // otherwise lie below its edge.
    QSize size(1100, 760);
    if (const QScreen *s = editor.screen())
        size = size.boundedTo(s->availableGeometry().size() - QSize(16, 40));
    resize(size);
    // Must come before the view is created and resized, since both need the engine's destination.
    m_engine.setSource(PictureFiles::load(handOffFile));

    auto *h = new QHBoxLayout(this);
    auto *scroll = new QScrollArea;
    View = new MorphView(m_engine);
    // A scroll area leaves its widget's size alone by default, so the view keeps one widget pixel
    // per picture pixel and scrolls.
    View->resize(m_engine.destination().size());
    scroll->setWidget(View);
    h->addWidget(scroll, 1);

    auto *side = new QVBoxLayout;
    auto *tools = new QGroupBox(t(ToolTexts::Tool));
    auto *tv = new QVBoxLayout(tools);
    auto *group = new QButtonGroup(this);
    // Keep this in the order of Morph::Tool: applyTool casts the index of the checked button to
    // that enum.
    const ToolTexts::Id names[] = {ToolTexts::Warp, ToolTexts::Zoom, ToolTexts::Twirl, ToolTexts::Flower};
    for (int i = 0; i < 4; ++i) {
        ToolBtn[i] = new QRadioButton(t(names[i]));
        group->addButton(ToolBtn[i], i);
        tv->addWidget(ToolBtn[i]);
    }
    ToolBtn[0]->setChecked(true);
    auto *tf = new QFormLayout;
    ParamLabel = new QLabel(t(ToolTexts::Strength));
    ParamBar = bar(0, 100, 20);
    RateBar = bar(0, 399, 350);
    tf->addRow(ParamLabel, ParamBar);
    tf->addRow(t(ToolTexts::Rate), RateBar);
    tv->addLayout(tf);
    side->addWidget(tools);

    auto *brush = new QGroupBox(t(ToolTexts::BrushGroup));
    auto *bf = new QFormLayout(brush);
    FeatherBar = bar(0, 100, 12);
    PressureBar = bar(0, 100, 50);
    PinchBar = bar(-100, 100, 0);
    SizeBar = bar(5, 500, 100);
    bf->addRow(t(ToolTexts::Feather), FeatherBar);
    bf->addRow(t(ToolTexts::Pressure), PressureBar);
    bf->addRow(t(ToolTexts::Pinch), PinchBar);
    bf->addRow(t(ToolTexts::BrushSize), SizeBar);
    bf->addRow(new QLabel(t(ToolTexts::BrushMask)));
    BrushPreview = new QLabel;
    BrushPreview->setFixedSize(128, 128);
    bf->addRow(BrushPreview);
    side->addWidget(brush);

    auto *effect = new QFormLayout;
    StrengthBar = bar(-300, 300, 100);
    effect->addRow(t(ToolTexts::MorphStrength), StrengthBar);
    side->addLayout(effect);
    ResetBtn = new QPushButton(t(ToolTexts::Reset));
    side->addWidget(ResetBtn);
    side->addStretch(1);
    auto *buttons = new QHBoxLayout;
    OkBtn = new QPushButton(QStringLiteral("OK"));
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(t(ToolTexts::Cancel));
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    side->addLayout(buttons);
    h->addLayout(side);

    // Connected only after the start values are set, so building the bars calls no slot.
    // applyBrush and applyTool at the end of the constructor pass those values on.
    for (QSlider *s : {FeatherBar, PressureBar, PinchBar, SizeBar})
        connect(s, &QSlider::valueChanged, this, &TMorphForm::applyBrush);
    connect(group, &QButtonGroup::idClicked, this, &TMorphForm::applyTool);
    connect(ParamBar, &QSlider::valueChanged, this, &TMorphForm::applyTool);
    connect(RateBar, &QSlider::valueChanged, this, &TMorphForm::applyTool);
    // Taken over when the handle is let go, not for each value on the way; 150 becomes a scale of
    // 1.5.
    connect(StrengthBar, &QSlider::sliderReleased, this, [this] {
        m_engine.setScale(StrengthBar->value() / 100.0);
        View->update();
    });
    connect(ResetBtn, &QPushButton::clicked, this, [this] {
        m_engine.reset();
        const QSignalBlocker block(StrengthBar);
        StrengthBar->setValue(100);
        View->update();
    });
    connect(View, &MorphView::pressed, this, [this] {
        // A QTimer with interval 0 would fire on every pass of the event loop, so zero has to mean
        // no repeat here.
        if (m_timer.interval() > 0)
            m_timer.start();
        // The mesh depends on the held button, which the view has stored before it emits pressed.
        drawBrushPreview();
    });
    connect(View, &MorphView::released, &m_timer, &QTimer::stop);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (View->heldButton() >= 0)
            View->update(m_engine.repeat());
    });
    connect(OkBtn, &QPushButton::clicked, this, &TMorphForm::saveAndAccept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    applyBrush();
    applyTool();
    OkBtn->setFocus();
}

// Turns the bars' percentages into fractions, so a pinch of -100 to 100 becomes -1 to 1. The
// preview comes last because it reads the engine's new size and mesh.
void TMorphForm::applyBrush()
{
    m_engine.setBrush(PressureBar->value() / 100.0, PinchBar->value() / 100.0, FeatherBar->value() / 100.0);
    m_engine.setSize(SizeBar->value());
    drawBrushPreview();
}

void TMorphForm::applyTool()
{
    const int lang = m_editor.settings().languageNumber;
    int checked = 0;
    for (int i = 0; i < 4; ++i)
        if (ToolBtn[i]->isChecked())
            checked = i;
    const auto tool = Morph::Tool(checked);
    m_engine.setTool(tool, ParamBar->value());
    const bool warp = tool == Morph::Tool::Warp;
    ParamBar->setEnabled(!warp);
    RateBar->setEnabled(!warp);
    // Three tools share one parameter bar, and the label tells what it means for the chosen one.
    // Warp has the bar disabled and leaves the label as it was.
    if (!warp) {
        const ToolTexts::Id label[] = {ToolTexts::Strength, ToolTexts::Softness, ToolTexts::Strength, ToolTexts::Petals};
        ParamLabel->setText(ToolTexts::text(label[int(tool)], lang));
    }
    const int interval = Morph::RepeatInterval(tool, RateBar->value());
    m_timer.setInterval(interval);
    // A stroke may be running when the tool or rate changes, and setInterval(0) on its own would
    // make the active timer fire without pause.
    if (interval == 0)
        m_timer.stop();
    drawBrushPreview();
}

void TMorphForm::drawBrushPreview()
{
    // Grid lines every 8 pixels, each point moved where the brush moves the
    // picture content, in the grey of its weight.
    const int box = 128, s = m_engine.size();
    QImage img(box, box, QImage::Format_RGB32);
    img.fill(Qt::black);
    // With no button held, the left button's mesh is shown.
    const auto &mesh = m_engine.mesh(std::max(0, View ? View->heldButton() : 0));
    auto plot = [&](int px, int py) {
        // Maps preview pixels 0 to 127 onto mesh cells 0 to s - 1: with s = 100, pixel 64 gives
        // cell 49 and pixel 127 gives 99. The size must be at least 2, or s - 1 would divide by
        // zero; the size bar starts at 5.
        const int i = std::clamp(px * (s - 1) / (box - 1), 0, s - 1), j = std::clamp(py * (s - 1) / (box - 1), 0, s - 1);
        const double x = i * 2.0 / (s - 1) - 1, y = j * 2.0 / (s - 1) - 1;
        const double w = Morph::BrushWeight(x, y, PressureBar->value() / 100.0, PinchBar->value() / 100.0,
                                            FeatherBar->value() / 100.0);
        const Morph::Fixed2 m = mesh[size_t(j) * size_t(s) + size_t(i)];
        // From fixed-point brush pixels to preview pixels: for s = 64, an offset of kOne moves the
        // point by 2.
        const double scale = double(box) / s / Morph::kOne;
        const int qx = int(px - m.x * scale), qy = int(py - m.y * scale);
        if (img.rect().contains(qx, qy)) {
            // Weight 0 still gives grey 80, so the unmoved grid stays visible on black; weight 1
            // gives 255.
            const int g = 80 + int(175 * w);
            img.setPixel(qx, qy, qRgb(g, g, g));
        }
    };
    for (int line = 0; line < box; line += 8)
        for (int k = 0; k < box; ++k) {
            plot(k, line);
            plot(line, k);
        }
    QPainter p(&img);
    p.setPen(Qt::white);
    p.drawRect(0, 0, box - 1, box - 1);
    p.end();
    BrushPreview->setPixmap(QPixmap::fromImage(img));
}

// QSaveFile replaces the target only in commit(), so a failed write leaves the previous hand-off
// file whole. On failure the dialog stays open.
bool TMorphForm::saveAndAccept()
{
    // 32 bits per pixel; the editor reads the file by its content.
    QSaveFile out(m_file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&out, "bmp");
    if (!writer.write(m_engine.destination()) || !out.commit())
        return false;
    accept();
    return true;
}
