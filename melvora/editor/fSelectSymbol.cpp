/*
 * Lets the user design one symbol, with every control writing into a single SymbolSpec from which
 * the preview is drawn anew. The constructor builds and connects the controls, then loads the
 * design's starting values into them and ends with setShape(), which adapts the visible bars to
 * the shape. While code moves the sliders, m_filling keeps their signals from writing back into
 * the design. choose() wraps the whole use: it makes the dialog, runs it and returns the design
 * only on OK.
 */
#include "fSelectSymbol.h"

#include "ToolTexts.h"

#include "util/QVT_Colors.h"
#include "util/UserDialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// The position links three arrays: kind, tooltip text in the constructor and ShapeBtn. Reordering
// one means reordering the others.
constexpr SymbolKind kKinds[6] = {SymbolKind::Rectangle, SymbolKind::Ellipse, SymbolKind::Polygon,
                                  SymbolKind::Star, SymbolKind::Line, SymbolKind::Triangle};

// The button picture: the shape as it is drawn, made small.
QIcon iconOf(SymbolKind kind)
{
    SymbolSpec s;
    s.shape = kind;
    // The icon shrinks a 500 pixel picture to 40, so a line of 24 ends up about 2 pixels wide (24
    // * 40 / 500); a thin line would vanish.
    s.lineWidth = 24;
    s.corner = SymbolSpec::StartCorner(kind);
    return QIcon(QPixmap::fromImage(RenderSymbolPicture(s).scaled(40, 40, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void showColour(QLabel *panel, const QColor &c)
{
    panel->setStyleSheet(QStringLiteral("background-color: %1").arg(c.name()));
}

} // namespace

TSelectSymbolForm::TSelectSymbolForm(QWidget *parent, int languageNumber, UserDialogs &dialogs)
    : QDialog(parent)
    , m_language(languageNumber)
    , m_dialogs(dialogs)
{
    setWindowTitle(t(ToolTexts::SymbolTitle));
    auto *h = new QHBoxLayout(this);
    auto *side = new QVBoxLayout;

    auto *shapes = new QGridLayout;
    const ToolTexts::Id names[6] = {ToolTexts::ShapeRectangle, ToolTexts::ShapeEllipse, ToolTexts::ShapePolygon,
                                    ToolTexts::ShapeStar,      ToolTexts::ShapeLine,    ToolTexts::ShapeTriangle};
    for (int i = 0; i < 6; ++i) {
        ShapeBtn[i] = new QPushButton;
        ShapeBtn[i]->setIcon(iconOf(kKinds[i]));
        ShapeBtn[i]->setIconSize(QSize(40, 40));
        ShapeBtn[i]->setToolTip(t(names[i]));
        ShapeBtn[i]->setAccessibleName(t(names[i]));
        ShapeBtn[i]->setCheckable(true);
        ShapeBtn[i]->setAutoExclusive(true);
        // Push buttons in a dialog are auto-default, so Enter would press the focused one;
        // switching this off leaves Enter to OK.
        ShapeBtn[i]->setAutoDefault(false);
        shapes->addWidget(ShapeBtn[i], i / 3, i % 3);
        // Bound to clicked, not toggled, because setShape() checks the button itself and must not
        // be called again by that.
        connect(ShapeBtn[i], &QPushButton::clicked, this, [this, i] { setShape(kKinds[i]); });
    }
    side->addLayout(shapes);

    // Button and panel are references to the member pointers, so the lambda fills in the members
    // named by the caller.
    auto colourRow = [&](const QString &text, QPushButton *&button, QLabel *&panel) {
        auto *r = new QHBoxLayout;
        button = new QPushButton(text);
        button->setAutoDefault(false);
        panel = new QLabel;
        panel->setMinimumSize(40, 24);
        r->addWidget(button, 1);
        r->addWidget(panel);
        side->addLayout(r);
    };
    colourRow(t(ToolTexts::LineColour), LineColourBtn, LineColourPanel);
    colourRow(t(ToolTexts::FillColour), FillColourBtn, FillColourPanel);
    // Changes the given design colour in place, and only when a colour was chosen. It is copied
    // into the click handlers, as they outlive the constructor.
    auto ask = [this](QColor &colour) {
        if (const std::optional<int> n = m_dialogs.chooseColor(ColorNumberOf(colour), windowTitle())) {
            colour = QColorOf(*n);
            showColours();
            redraw();
        }
    };
    connect(LineColourBtn, &QPushButton::clicked, this, [this, ask] { ask(m_design.lineColour); });
    connect(FillColourBtn, &QPushButton::clicked, this, [this, ask] { ask(m_design.fillColour); });

    FillBox = new QCheckBox(t(ToolTexts::FillSymbol));
    side->addWidget(FillBox);
    // Not guarded by m_filling: setting the box from the design merely writes the same value back,
    // at the cost of one redraw. Preview must therefore exist before the box is filled.
    connect(FillBox, &QCheckBox::toggled, this, [this](bool on) {
        m_design.fill = on;
        redraw();
    });

    auto bar = [&](const QString &text, QLabel *&label, QSlider *&slider, int low, int high, int SymbolSpec::*field) {
        label = new QLabel(text);
        slider = new QSlider(Qt::Horizontal);
        // Set before the connection, since a minimum of 1 lifts the slider's initial 0 and the
        // signal would overwrite the design's value.
        slider->setRange(low, high);
        side->addWidget(label);
        side->addWidget(slider);
        // The member pointer tells which design value this slider drives, so one handler serves
        // all four bars.
        connect(slider, &QSlider::valueChanged, this, [this, field](int v) {
            if (m_filling)
                return;
            m_design.*field = v;
            redraw();
        });
    };
    bar(t(ToolTexts::LineWidth), LineWidthLabel, LineWidthBar, 1, 250, &SymbolSpec::lineWidth);
    bar(t(ToolTexts::SymbolAspect), AspectLabel, AspectBar, 0, 120, &SymbolSpec::aspectBar);
    bar(t(ToolTexts::RoundCorners), CornerLabel, CornerBar, 0, 500, &SymbolSpec::corner);
    bar(t(ToolTexts::SpikeLength), SpikeLabel, SpikeBar, 1, 200, &SymbolSpec::spikeLength);

    side->addStretch(1);
    auto *buttons = new QHBoxLayout;
    OkBtn = new QPushButton(t(ToolTexts::OkButton));
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(t(ToolTexts::Cancel));
    CancelBtn->setAutoDefault(false);
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    side->addLayout(buttons);
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    Preview = new QLabel;
    Preview->setFixedSize(SymbolSpec::Side, SymbolSpec::Side);
    h->addLayout(side);
    h->addWidget(Preview);

    // The sliders take the design's values without reporting them back. CornerBar is absent
    // because setShape() sets its range and value.
    m_filling = true;
    FillBox->setChecked(m_design.fill);
    LineWidthBar->setValue(m_design.lineWidth);
    AspectBar->setValue(m_design.aspectBar);
    SpikeBar->setValue(m_design.spikeLength);
    m_filling = false;
    showColours();
    ShapeBtn[0]->setChecked(true);
    setShape(m_design.shape);
}

QString TSelectSymbolForm::t(int id) const
{
    return ToolTexts::text(ToolTexts::Id(id), m_language);
}

// Switches the design to another shape and resets its corner value to that shape's start, even
// when the current shape is clicked again. Line width, aspect, spike length, colours and filling
// carry over, including those whose bars are hidden.
void TSelectSymbolForm::setShape(SymbolKind kind)
{
    m_design.shape = kind;
    for (int i = 0; i < 6; ++i)
        if (kKinds[i] == kind)
            ShapeBtn[i]->setChecked(true);
    const bool box = kind == SymbolKind::Rectangle || kind == SymbolKind::Ellipse;
    // One bar serves three meanings: corner rounding for the rectangle, number of corners for the
    // polygon and number of spikes for the star. Its label and range therefore change with the
    // shape.
    const bool counted = kind == SymbolKind::Rectangle || kind == SymbolKind::Polygon || kind == SymbolKind::Star;
    AspectLabel->setVisible(box);
    AspectBar->setVisible(box);
    CornerLabel->setVisible(counted);
    CornerBar->setVisible(counted);
    SpikeLabel->setVisible(kind == SymbolKind::Star);
    SpikeBar->setVisible(kind == SymbolKind::Star);
    if (counted) {
        CornerLabel->setText(t(kind == SymbolKind::Rectangle ? ToolTexts::RoundCorners
                               : kind == SymbolKind::Polygon ? ToolTexts::CornerCount
                                                             : ToolTexts::SpikeCount));
        // A new range can push the old value to a limit and emit a change; muted, this neither
        // alters the design nor draws an intermediate picture.
        m_filling = true;
        CornerBar->setRange(SymbolSpec::CornerMin(kind), SymbolSpec::CornerMax(kind));
        CornerBar->setValue(SymbolSpec::StartCorner(kind));
        m_filling = false;
    }
    // Needed for all shapes: those with the bar had its signal muted, and the others never touched
    // the bar, so an old count would otherwise remain in the design.
    m_design.corner = SymbolSpec::StartCorner(kind);
    redraw();
}

void TSelectSymbolForm::showColours()
{
    showColour(LineColourPanel, m_design.lineColour);
    showColour(FillColourPanel, m_design.fillColour);
}

// Call after each change to m_design, so that preview() and the label show the current design.
void TSelectSymbolForm::redraw()
{
    m_preview = RenderSymbolPicture(m_design);
    Preview->setPixmap(QPixmap::fromImage(m_preview));
}

std::optional<SymbolSpec> TSelectSymbolForm::choose(QWidget *parent, int languageNumber, UserDialogs &dialogs,
                                                    const std::function<int(QDialog &)> &run)
{
    TSelectSymbolForm form(parent, languageNumber, dialogs);
    // An empty run falls back to exec(); either way only Accepted counts as a choice.
    if ((run ? run(form) : form.exec()) != QDialog::Accepted)
        return std::nullopt;
    // design() refers into the local form, but the optional takes a copy before the form is
    // destroyed.
    return form.design();
}
