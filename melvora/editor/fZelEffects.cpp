/*
 * Runs brightness, list effects and an automatic boost, first on a reduced copy for the preview
 * and, after OK, on the editor's full picture. Each open method calls prepare(), which loads the
 * copy, picks the panel and computes the first preview; after that the controls lead to
 * recompute(). applyToPicture() repeats the chosen operation through the editor's shared effect
 * host and hands over the result. m_loading keeps the controls quiet while code sets them. Two
 * methods at the end work on the full picture without the dialog.
 */
#include "fZelEffects.h"

#include "EffectPreview.h"
#include "TzelPaintFX.h"
#include "fBildModul.h"

#include "app/AppContext.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The colour bar runs from 0 to 500 with 250 as its middle, and the label shows the distance from
// there: 250 reads as 0, 350 as 100.
constexpr int kNeutralColour = 250;
constexpr int kBoostColour = 350;
constexpr int kBoostSharpening = 850;
} // namespace

TBildModulZelEffects::TBildModulZelEffects(TBildModulForm &editor)
    : QDialog(&editor)
    , m_editor(editor)
{
    setObjectName(QStringLiteral("BildModulZelEffects"));
    setModal(true);
    auto *v = new QVBoxLayout(this);
    HeaderImage = AddHeaderPicture(v);
    AddPreviewPair(v, T(22126), T(22127), OriginalImage, PreviewImage);
    m_panels = new QStackedWidget;
    // The pages have to be added in the order of Mode, whose value is used as the page index. All
    // three are built at once because recompute() reads the brightness controls in every mode.
    m_panels->addWidget(buildBrightnessPanel());
    m_panels->addWidget(buildEffectPanel());
    m_panels->addWidget(buildAutomaticPanel());
    v->addWidget(m_panels);
    OkBtn = AddOkCancel(this, v, T(22018), [this] { return applyToPicture(); });
    // load() clears this mark, so after a modal run the editor can tell whether the dialog was
    // cancelled.
    connect(this, &QDialog::rejected, this, [this] { m_editor.effectAborted = true; });
}

QString TBildModulZelEffects::T(int number) const
{
    return m_editor.context().Translate(number);
}

QWidget *TBildModulZelEffects::buildBrightnessPanel()
{
    auto *panel = new QWidget;
    auto *g = new QGridLayout(panel);
    // Makes one labelled bar and stores it through the reference parameters in the members. The
    // handlers keep a copy of the slider pointer.
    auto bar = [&](int row, int lo, int hi, QSlider *&slider, QLabel *&label) {
        label = new QLabel;
        slider = new QSlider(Qt::Horizontal);
        slider->setRange(lo, hi);
        g->addWidget(label, row, 0);
        g->addWidget(slider, row, 1);
        // A change made without holding the thumb recomputes; while the
        // thumb is held only the label follows, the preview comes on release.
        connect(slider, &QSlider::valueChanged, this, [this, slider] {
            if (m_loading)
                return;
            // m_pending notes that the bar moved during the drag. Pressing and releasing the thumb
            // without a move then computes nothing and does not enable OK.
            if (slider->isSliderDown())
                m_pending = true;
            else
                recompute(true);
        });
        connect(slider, &QSlider::sliderReleased, this, [this] {
            if (m_pending)
                recompute(true);
        });
    };
    bar(0, -255, 255, BrightnessBar, BrightnessLabel);
    bar(1, 0, 500, ColorBar, ColorLabel);
    bar(2, -255, 255, ContrastBar, ContrastLabel);
    ResetBtn = new QPushButton(T(22121));
    g->addWidget(ResetBtn, 3, 1, Qt::AlignRight);
    connect(ResetBtn, &QPushButton::clicked, this, [this] {
        // Quiet while the three bars move, so that the preview is computed once and not up to
        // three times.
        m_loading = true;
        BrightnessBar->setValue(0);
        ColorBar->setValue(kNeutralColour);
        ContrastBar->setValue(0);
        m_loading = false;
        recompute(true);
    });
    return panel;
}

QWidget *TBildModulZelEffects::buildEffectPanel()
{
    auto *panel = new QWidget;
    auto *h = new QHBoxLayout(panel);
    EffectListBox = new QListWidget;
    EffectListBox->setObjectName(QStringLiteral("EffectListBox"));
    // The rows follow EffectList(), since the row number is used later as the index into it.
    for (const EffectEntry &e : EffectList())
        EffectListBox->addItem(T(e.textNumber));
    h->addWidget(EffectListBox);
    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(T(22125)));
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(T(22122)));
    StrengthBar = new QSlider(Qt::Horizontal);
    StrengthBar->setObjectName(QStringLiteral("StrengthBar"));
    row->addWidget(StrengthBar, 1);
    row->addWidget(new QLabel(T(22123)));
    right->addLayout(row);
    auto *valueRow = new QHBoxLayout;
    valueRow->addWidget(new QLabel(T(22124)));
    ValueEdit = new QLineEdit;
    ValueEdit->setObjectName(QStringLiteral("ValueEdit"));
    ValueEdit->setMaximumWidth(80);
    valueRow->addWidget(ValueEdit);
    valueRow->addStretch(1);
    right->addLayout(valueRow);
    right->addStretch(1);
    h->addLayout(right, 1);

    connect(EffectListBox, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_loading)
            selectEffect(row);
    });
    connect(StrengthBar, &QSlider::valueChanged, this, [this](int v) {
        // The field follows even while m_loading is set; only the computing is held back.
        ValueEdit->setText(QString::number(v));
        if (!m_loading)
            recompute(true);
    });
    connect(ValueEdit, &QLineEdit::textEdited, this, [this](const QString &text) {
        bool ok = false;
        const int v = text.trimmed().toInt(&ok);
        // Text that is no number, an emptied field included, is replaced by 1. Other values go to
        // the bar, which limits them to the effect's range and starts the preview.
        if (!ok) {
            ValueEdit->setText(QStringLiteral("1"));
            StrengthBar->setValue(1);
            return;
        }
        StrengthBar->setValue(v);
    });
    return panel;
}

QWidget *TBildModulZelEffects::buildAutomaticPanel()
{
    auto *panel = new QWidget;
    auto *v = new QVBoxLayout(panel);
    auto *heading = new QLabel(QStringLiteral("<b>") + T(22116) + QStringLiteral("</b>"));
    auto *text = new QLabel(T(22117));
    text->setWordWrap(true);
    v->addWidget(heading);
    v->addWidget(text);
    return panel;
}

void TBildModulZelEffects::load()
{
    setWindowTitle(m_editor.settings().windowCaption);
    ShowHeaderPicture(HeaderImage, m_editor.dialogHeader());
    m_editor.effectAborted = false;
    double scale = 1;
    // The previews work on this copy, so moving a bar does not cost a run over the full picture.
    const QImage reduced = ReducedCopy(m_editor.currentPicture(), kEffectPreviewBox, &scale);
    m_preview.setSource(reduced);
    OriginalImage->setPixmap(QPixmap::fromImage(reduced));
}

void TBildModulZelEffects::prepare(Mode mode)
{
    m_mode = mode;
    // Has to come first: the computing below needs the reduced copy as its source.
    load();
    m_loading = true;
    m_panels->setCurrentIndex(int(mode));
    switch (mode) {
    case Mode::Brightness:
        setWindowTitle(T(22114));
        BrightnessBar->setValue(0);
        ColorBar->setValue(kNeutralColour);
        ContrastBar->setValue(0);
        m_loading = false;
        recompute(false);   // OK waits for the first change
        break;
    case Mode::EffectList:
        setWindowTitle(T(22115));
        // The remembered row is brought into the list, so -1 becomes 0.
        EffectListBox->setCurrentRow(std::clamp(m_editor.selectedEffect, 0, kEffectCount - 1));
        m_loading = false;
        // Called directly because the list reports only a change of row; opening again on the same
        // row would otherwise leave the bar and the preview unset.
        selectEffect(EffectListBox->currentRow());
        break;
    case Mode::Automatic:
        setWindowTitle(T(22116));
        m_loading = false;
        m_preview.ApplyBrightnessColorContrast(0, kBoostColour, 0);
        showPreview();
        // This panel has no controls that could enable OK later.
        OkBtn->setEnabled(true);
        break;
    }
}

void TBildModulZelEffects::openBrightness()
{
    prepare(Mode::Brightness);
    exec();
}

void TBildModulZelEffects::openEffectList()
{
    prepare(Mode::EffectList);
    exec();
}

// Unlike the other two this returns at once, with the dialog still open, so the outcome is not
// known to the caller yet. A later exec() is modal again regardless of setModal(false).
void TBildModulZelEffects::openAutomatic()
{
    prepare(Mode::Automatic);
    setModal(false);
    show();
}

void TBildModulZelEffects::selectEffect(int row)
{
    if (row < 0 || row >= kEffectCount)
        return;
    // Kept in the editor, so that the next prepare() opens on the same effect.
    m_editor.selectedEffect = row;
    const EffectEntry &e = EffectList()[size_t(row)];
    // The new range alone can move the bar, which would compute a preview with a value that is not
    // the start value.
    m_loading = true;
    StrengthBar->setRange(e.minimum, e.maximum);
    StrengthBar->setValue(e.start);
    // Needed when the bar already stood at the start value, for then it sends no signal and the
    // field would keep its old text.
    ValueEdit->setText(QString::number(e.start));
    m_loading = false;
    recompute(true);
}

// Brings labels, preview and OK into line with the controls. enableOk is false only for the
// untouched brightness panel, where OK would change nothing yet.
void TBildModulZelEffects::recompute(bool enableOk)
{
    // Cleared here, so a finished drag is not computed again by the next release of a thumb.
    m_pending = false;
    BrightnessLabel->setText(T(22118) + u' ' + QString::number(BrightnessBar->value()));
    ColorLabel->setText(T(22119) + u' ' + QString::number(ColorBar->value() - kNeutralColour));
    ContrastLabel->setText(T(22120) + u' ' + QString::number(ContrastBar->value()));
    if (m_mode == Mode::Brightness)
        m_preview.ApplyBrightnessColorContrast(BrightnessBar->value(), ColorBar->value(), ContrastBar->value());
    else if (m_mode == Mode::EffectList)
        m_preview.ApplyEffect(EffectList()[size_t(std::max(0, EffectListBox->currentRow()))].number, StrengthBar->value());
    else
        m_preview.ApplyBrightnessColorContrast(0, kBoostColour, 0);
    showPreview();
    OkBtn->setEnabled(enableOk);
}

void TBildModulZelEffects::showPreview()
{
    PreviewImage->setPixmap(QPixmap::fromImage(m_preview.workBitmap()));
}

bool TBildModulZelEffects::applyToPicture()
{
    TzelDrawImage &host = m_editor.effectHost();
    host.setSource(m_editor.currentPicture());
    switch (m_mode) {
    case Mode::Brightness:
        // Remembered only on OK, so values merely tried in the preview do not reach
        // applyLastBrightness().
        m_lastBrightness = BrightnessBar->value();
        m_lastColour = ColorBar->value();
        m_lastContrast = ContrastBar->value();
        host.ApplyBrightnessColorContrast(m_lastBrightness, m_lastColour, m_lastContrast);
        break;
    case Mode::EffectList:
        host.ApplyEffect(EffectList()[size_t(std::max(0, EffectListBox->currentRow()))].number, StrengthBar->value());
        break;
    case Mode::Automatic: {
        host.ApplyBrightnessColorContrast(0, kBoostColour, 0);
        QImage boosted = host.workBitmap();
        // Sharpening is done here only, on the full picture; the preview shows the colour boost
        // alone.
        TzelPaintFX::Sharpen(boosted, kBoostSharpening);
        host.setSource(QImage());
        return m_editor.takeResult(boosted);
    }
    }
    // Fetched before the host is emptied; the image keeps its own hold on the pixels.
    const QImage result = host.workBitmap();
    host.setSource(QImage());   // the full copies are not kept between runs
    return m_editor.takeResult(result);
}

namespace {

// The way to the full picture without the dialog: no preview, no controls. Without a picture it
// returns false and leaves the host untouched.
bool applyBrightnessColourContrast(TBildModulForm &editor, int b, int c, int k)
{
    const QImage &full = editor.currentPicture();
    if (full.isNull())
        return false;
    TzelDrawImage &host = editor.effectHost();
    host.setSource(full);
    host.ApplyBrightnessColorContrast(b, c, k);
    const QImage result = host.workBitmap();
    host.setSource(QImage());
    return editor.takeResult(result);
}

} // namespace

bool TBildModulZelEffects::applyLastBrightness()
{
    // Uses the values of the last OK in brightness mode, not the bars, which may have been moved
    // since.
    return applyBrightnessColourContrast(m_editor, m_lastBrightness, m_lastColour, m_lastContrast);
}

bool TBildModulZelEffects::applyAutomaticBoost()
{
    // Gives the colour boost of the automatic mode without the sharpening that applyToPicture()
    // adds.
    return applyBrightnessColourContrast(m_editor, 0, kBoostColour, 0);
}
