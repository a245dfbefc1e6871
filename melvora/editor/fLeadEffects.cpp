/*
 * Computes colour and sharpness changes on a reduced copy for the live preview and repeats the
 * same calculation on the full picture at OK. prepare takes a fresh reduced copy and sets the
 * mode; the controls then change m_mode, m_grey and the slider values, and recompute passes them
 * through processed into the preview. applyToPicture calls processed once more on the editor's
 * picture. prepare must run before the dialog is shown, as it supplies the copy, its scale and the
 * sharpness label.
 */
#include "fLeadEffects.h"

#include "EffectPreview.h"
#include "TzelPaintFX.h"
#include "fBildModul.h"

#include "app/AppContext.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>


TLeadEffectsForm::TLeadEffectsForm(TBildModulForm &editor)
    : QDialog(&editor)
    , m_editor(editor)
{
    setObjectName(QStringLiteral("LeadEffectsForm"));
    setModal(true);
    setWindowTitle(T(22115));
    auto *v = new QVBoxLayout(this);
    HeaderImage = AddHeaderPicture(v);
    AddPreviewPair(v, T(22126), T(22127), OriginalImage, PreviewImage);

    m_panels = new QStackedWidget;
    auto *colours = new QWidget;
    auto *g = new QGridLayout(colours);
    auto bar = [&](int row, int text, QSlider *&slider, QLabel *&label) {
        label = new QLabel;
        slider = new QSlider(Qt::Horizontal);
        slider->setRange(10, 100);
        slider->setValue(100);
        g->addWidget(label, row, 0);
        g->addWidget(slider, row, 1);
        // During a drag only the label follows; the picture is recalculated on release. Key or
        // wheel steps don't hold the slider down, so they recompute at once.
        connect(slider, &QSlider::valueChanged, this, [this, label, text, slider] {
            label->setText(T(text) + QStringLiteral(": ") + QString::number(slider->value()) + u'%');
            if (!slider->isSliderDown()) {
                m_mode = 0;
                m_grey = false;   // a colour bar works on the unconverted picture again
                recompute();
            }
        });
        connect(slider, &QSlider::sliderReleased, this, [this] {
            m_mode = 0;
            m_grey = false;
            recompute();
        });
        label->setText(T(text) + QStringLiteral(": 100%"));
    };
    bar(0, 22130, RedBar, RedLabel);
    bar(1, 22101, GreenBar, GreenLabel);
    bar(2, 22100, BlueBar, BlueLabel);
    auto *row = new QHBoxLayout;
    BlackWhiteBtn = new QPushButton(T(22132));
    SepiaBtn = new QPushButton(T(22133));
    row->addWidget(BlackWhiteBtn);
    row->addWidget(SepiaBtn);
    g->addLayout(row, 3, 1);
    connect(BlackWhiteBtn, &QPushButton::clicked, this, [this] {
        m_mode = 2;
        recompute();
    });
    connect(SepiaBtn, &QPushButton::clicked, this, [this] {
        // setPercentages blocks the bars' signals and m_grey is set after it, since a valueChanged
        // from a bar would clear m_grey and recompute.
        setPercentages(100, 83, 34);
        m_mode = 0;
        m_grey = true;
        recompute();
    });
    m_panels->addWidget(colours);

    auto *sharp = new QWidget;
    auto *sg = new QGridLayout(sharp);
    sg->addWidget(new QLabel(T(22134)), 0, 0);
    SharpnessBar = new QSlider(Qt::Horizontal);
    SharpnessBar->setRange(-1000, 1000);
    SharpnessBar->setValue(0);
    sg->addWidget(SharpnessBar, 0, 1);
    sg->addWidget(new QLabel(T(22135)), 0, 2);
    SharpnessLabel = new QLabel;
    sg->addWidget(SharpnessLabel, 1, 1);
    ResetBtn = new QPushButton(T(22121));
    sg->addWidget(ResetBtn, 2, 2);
    connect(SharpnessBar, &QSlider::valueChanged, this, [this] {
        // The bar counts tenths of a percent: 250 is shown as 25%.
        SharpnessLabel->setText(T(22136) + u' ' + QString::number(TzelPaintFX::rnd(SharpnessBar->value() / 10.0)) + u'%');
        if (!SharpnessBar->isSliderDown())
            recompute();
    });
    connect(SharpnessBar, &QSlider::sliderReleased, this, &TLeadEffectsForm::recompute);
    connect(ResetBtn, &QPushButton::clicked, this, [this] {
        // setValue emits nothing when the bar already stands at 0, hence the explicit recompute.
        SharpnessBar->setValue(0);
        recompute();
    });
    m_panels->addWidget(sharp);
    v->addWidget(m_panels);

    OkBtn = AddOkCancel(this, v, T(22018), [this] { return applyToPicture(); });
    connect(this, &QDialog::rejected, this, [this] { aborted = true; });
}

QString TLeadEffectsForm::T(int number) const
{
    return m_editor.context().Translate(number);
}

// Blocked signals also silence the handlers that write the labels, so the labels are set here by
// hand.
void TLeadEffectsForm::setPercentages(int r, int g, int b)
{
    for (auto [bar, v] : {std::pair{RedBar, r}, std::pair{GreenBar, g}, std::pair{BlueBar, b}}) {
        const QSignalBlocker block(bar);
        bar->setValue(v);
    }
    RedLabel->setText(T(22130) + QStringLiteral(": ") + QString::number(r) + u'%');
    GreenLabel->setText(T(22101) + QStringLiteral(": ") + QString::number(g) + u'%');
    BlueLabel->setText(T(22100) + QStringLiteral(": ") + QString::number(b) + u'%');
}

// The channel bars are left as they were, so the last percentages come back at the next opening
// and stay available to applyLastPercentages. The sharpness bar returns to 0 with its signal
// blocked, so that the one recompute at the end sees the finished state.
void TLeadEffectsForm::prepare(int mode)
{
    setWindowTitle(m_editor.settings().windowCaption.isEmpty() ? T(22115) : m_editor.settings().windowCaption);
    ShowHeaderPicture(HeaderImage, m_editor.dialogHeader());
    aborted = false;
    m_mode = mode;
    m_grey = false;
    m_original = ReducedCopy(m_editor.currentPicture(), kEffectPreviewBox, &m_scale);
    OriginalImage->setPixmap(QPixmap::fromImage(m_original));
    m_panels->setCurrentIndex(mode == 1 ? 1 : 0);
    {
        const QSignalBlocker block(SharpnessBar);
        SharpnessBar->setValue(0);
    }
    SharpnessLabel->setText(T(22136) + QStringLiteral(" 0%"));
    recompute();
}

void TLeadEffectsForm::openFor(int mode)
{
    prepare(mode);
    exec();
}

QImage TLeadEffectsForm::processed(const QImage &picture, double scale) const
{
    QImage img = TzelPaintFX::toWorkFormat(picture);
    if (m_mode == 1) {
        // Negative values blur, the rest go to Sharpen. The blur radius shrinks with the picture:
        // -500 gives 100 at full size and, at a scale of 0.25, 25 on the copy, so the preview
        // keeps the proportion. Sharpen gets the plain slider value.
        const int v = SharpnessBar->value();
        if (v < 0)
            TzelPaintFX::GaussianBlur(img, TzelPaintFX::rnd(TzelPaintFX::rnd(-v / 5.0) * scale));
        else
            TzelPaintFX::Sharpen(img, v);
        return img;
    }
    // Grey has to come before the balance, which then tints the grey picture; the other order
    // would wipe the tint out again.
    if (m_mode == 2 || m_grey)
        TzelPaintFX::Grey(img);
    if (m_mode == 0)
        TzelPaintFX::ColorBalance(img, RedBar->value(), GreenBar->value(), BlueBar->value());
    return img;
}

void TLeadEffectsForm::recompute()
{
    if (m_original.isNull())
        return;
    m_previewResult = processed(m_original, m_scale);
    PreviewImage->setPixmap(QPixmap::fromImage(m_previewResult));
}

bool TLeadEffectsForm::applyToPicture()
{
    const QImage &full = m_editor.currentPicture();
    if (full.isNull())
        return false;
    // Calculated from the full picture, not enlarged from the preview; scale 1.0 leaves the blur
    // radius unreduced.
    return m_editor.takeResult(processed(full, 1.0));
}

bool TLeadEffectsForm::applyLastPercentages()
{
    const QImage &full = m_editor.currentPicture();
    if (full.isNull())
        return false;
    QImage img = TzelPaintFX::toWorkFormat(full);
    // Depends on the bars alone: m_mode and m_grey are not consulted, so a last use for sharpness
    // has no influence.
    TzelPaintFX::ColorBalance(img, RedBar->value(), GreenBar->value(), BlueBar->value());
    return m_editor.takeResult(img);
}
