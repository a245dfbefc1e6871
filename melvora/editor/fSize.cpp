/*
 * Asks for a picture size in pixels, centimetres or millimetres. The numbers live in m_model: the
 * controls' handlers write into it, and show() copies it back into the controls. m_updating is set
 * during that copy so that the boxes do not write back what they have just been given. A use
 * starts with prepare(), which loads the model, and ends in tryAccept(), where the model may
 * refuse the size.
 */
#include "fSize.h"

#include "ToolTexts.h"
#include "fBildModul.h"

#include "app/AppContext.h"
#include "util/UserDialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using Geometry::SizeDialogModel;

namespace {
// The order matters: entry 0 of the box is the prompt, so "A4" gets index 1 and "A5" index 2, and
// the index is cast straight to SizeDialogModel::Preset.
const char *const kFormats[] = {"A4", "A5", "1024 x 768 Pixel", "1280 x 1024 Pixel", "320 x 200 Pixel",
                                "640 x 480 Pixel", "800 x 600 Pixel"};
}

TSizeForm::TSizeForm(TBildModulForm &editor)
    : QDialog(&editor)
    , m_editor(editor)
{
    setObjectName(QStringLiteral("SizeForm"));
    auto *v = new QVBoxLayout(this);
    HeadingLabel = new QLabel;
    QFont f = HeadingLabel->font();
    f.setBold(true);
    HeadingLabel->setFont(f);
    v->addWidget(HeadingLabel);

    auto *unitRow = new QHBoxLayout;
    UnitBox = new QComboBox;
    // The index is cast to SizeDialogModel::Unit and back, so these items have to stay in the
    // order of that enum.
    UnitBox->addItems({T(ToolTexts::Pixel), QStringLiteral("cm"), QStringLiteral("mm")});
    DpiBox = new QComboBox;
    // The number is stored as item data, so that the handler and show() work with it and not with
    // the label text.
    for (int dpi : SizeDialogModel::kResolutions)
        DpiBox->addItem(QString::number(dpi) + QStringLiteral(" dpi"), dpi);
    unitRow->addWidget(new QLabel(T(ToolTexts::Unit)));
    unitRow->addWidget(UnitBox);
    unitRow->addWidget(new QLabel(T(ToolTexts::Resolution)));
    unitRow->addWidget(DpiBox);
    v->addLayout(unitRow);

    PixelGroup = new QGroupBox;
    auto *pf = new QFormLayout(PixelGroup);
    WidthEdit = new QLineEdit;
    WidthEdit->setObjectName(QStringLiteral("WidthEdit"));
    HeightEdit = new QLineEdit;
    HeightEdit->setObjectName(QStringLiteral("HeightEdit"));
    pf->addRow(T(ToolTexts::WidthPixel), WidthEdit);
    pf->addRow(T(ToolTexts::HeightPixel), HeightEdit);
    v->addWidget(PixelGroup);

    CmGroup = new QGroupBox;
    auto *cf = new QFormLayout(CmGroup);
    CmWidthLabel = new QLabel;
    CmHeightLabel = new QLabel;
    CmWidthEdit = new QLineEdit;
    CmHeightEdit = new QLineEdit;
    cf->addRow(CmWidthLabel, CmWidthEdit);
    cf->addRow(CmHeightLabel, CmHeightEdit);
    v->addWidget(CmGroup);

    AspectBox = new QCheckBox(T(ToolTexts::KeepAspect));
    v->addWidget(AspectBox);

    FormatGroup = new QGroupBox(T(ToolTexts::FixedFormats));
    auto *fv = new QVBoxLayout(FormatGroup);
    FormatBox = new QComboBox;
    FormatBox->addItem(T(ToolTexts::ChooseFormat));
    for (const char *name : kFormats)
        FormatBox->addItem(QString::fromLatin1(name));
    fv->addWidget(FormatBox);
    auto *orient = new QHBoxLayout;
    PortraitBtn = new QRadioButton(T(ToolTexts::Portrait));
    LandscapeBtn = new QRadioButton(T(ToolTexts::Landscape));
    orient->addWidget(PortraitBtn);
    orient->addWidget(LandscapeBtn);
    fv->addLayout(orient);
    v->addWidget(FormatGroup);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OkBtn = new QPushButton(QStringLiteral("OK"));
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(T(ToolTexts::Cancel));
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    v->addLayout(buttons);

    auto toInt = [](const QString &t, bool *ok) { return t.trimmed().toInt(ok); };
    // The user's locale is tried first, then a comma is read as a decimal point. Under a German
    // locale "1234.56" fails the first attempt and is read as 1234.56 by the second.
    auto toDouble = [](const QString &t, bool *ok) {
        double d = QLocale().toDouble(t.trimmed(), ok);
        if (!*ok)
            d = QString(t.trimmed()).replace(u',', u'.').toDouble(ok);
        return d;
    };
    // textEdited comes from typing only, not from setText(), so the two fields can fill each other
    // without a loop. The capture copies the two helpers, which are locals of the constructor and
    // gone when the handler runs.
    connect(WidthEdit, &QLineEdit::textEdited, this, [=](const QString &t) {
        bool ok = false;
        const int w = toInt(t, &ok);
        // Empty, unreadable, zero or negative text changes nothing: the model keeps its last good
        // width.
        if (ok && w > 0) {
            m_model.setWidth(w);
            // The field being typed in is left alone; only the partner is rewritten, with the
            // value the model now holds.
            show(false);
            const QSignalBlocker b(HeightEdit);
            HeightEdit->setText(QString::number(m_model.height()));
        }
    });
    connect(HeightEdit, &QLineEdit::textEdited, this, [=](const QString &t) {
        bool ok = false;
        const int h = toInt(t, &ok);
        if (ok && h > 0) {
            m_model.setHeight(h);
            show(false);
            WidthEdit->setText(QString::number(m_model.width()));
        }
    });
    connect(CmWidthEdit, &QLineEdit::textEdited, this, [=](const QString &t) {
        bool ok = false;
        const double d = toDouble(t, &ok);
        if (ok) {
            m_model.setFieldWidth(d);
            // The partner is read back after the model has taken the new width, since the model
            // decides whether the height follows.
            CmHeightEdit->setText(QLocale().toString(m_model.fieldHeight(), 'f', 2));
            show(false);
        }
    });
    connect(CmHeightEdit, &QLineEdit::textEdited, this, [=](const QString &t) {
        bool ok = false;
        const double d = toDouble(t, &ok);
        if (ok) {
            m_model.setFieldHeight(d);
            CmWidthEdit->setText(QLocale().toString(m_model.fieldWidth(), 'f', 2));
            show(false);
        }
    });
    connect(UnitBox, &QComboBox::currentIndexChanged, this, [this](int i) {
        // show() moves this box too; without the check that would set the unit again and call
        // show() from inside itself.
        if (m_updating)
            return;
        m_model.setUnit(SizeDialogModel::Unit(i));
        show();
    });
    connect(DpiBox, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (m_updating || i < 0)
            return;
        m_model.setDpi(DpiBox->itemData(i).toInt());
        show();
    });
    connect(AspectBox, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_updating)
            m_model.setAspect(on);
    });
    // activated comes from the user only, also when the same entry is picked again, so a format
    // can be applied afresh after the fields were edited. The reset in prepare() does not trigger
    // it.
    connect(FormatBox, &QComboBox::activated, this, [this](int i) {
        if (i <= 0)
            return;
        m_model.choosePreset(SizeDialogModel::Preset(i), LandscapeBtn->isChecked());
        show();
    });
    // clicked, unlike toggled, stays quiet when show() sets the buttons, so only the user's choice
    // reaches the model.
    connect(PortraitBtn, &QRadioButton::clicked, this, [this] {
        m_model.setLandscape(false);
        show();
    });
    connect(LandscapeBtn, &QRadioButton::clicked, this, [this] {
        m_model.setLandscape(true);
        show();
    });
    connect(OkBtn, &QPushButton::clicked, this, &TSizeForm::tryAccept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

QString TSizeForm::T(int id) const
{
    return ToolTexts::text(ToolTexts::Id(id), m_editor.settings().languageNumber);
}

void TSizeForm::prepare(int givenWidth, int givenHeight, const QString &heading, bool aspectVisible,
                        bool aspectTicked, bool fixedFormats)
{
    setWindowTitle(m_editor.settings().windowCaption);
    HeadingLabel->setText(heading);
    // The model has to be loaded before show() below, which takes the field values and the aspect
    // and orientation settings from it.
    m_model.open(givenWidth, givenHeight, aspectVisible, aspectTicked);
    FormatGroup->setVisible(fixedFormats);
    m_updating = true;
    FormatBox->setCurrentIndex(0);
    PortraitBtn->setChecked(true);
    m_updating = false;
    show();
}

// Edits go into the model at once, so after Cancel width() and height() may hold a half-finished
// entry. Read them only when this returns true.
bool TSizeForm::ask(int givenWidth, int givenHeight, const QString &heading, bool aspectVisible, bool aspectTicked,
                    bool fixedFormats)
{
    prepare(givenWidth, givenHeight, heading, aspectVisible, aspectTicked, fixedFormats);
    return exec() == QDialog::Accepted;
}

// Copies the model into the controls. It hides QWidget::show() and does not open the window;
// within this class a plain show() means this method.
void TSizeForm::show(bool fieldsToo)
{
    m_updating = true;
    const bool pixel = m_model.unit() == SizeDialogModel::Unit::Pixel;
    UnitBox->setCurrentIndex(int(m_model.unit()));
    // A resolution that is not in the list leaves the box where it was.
    for (int i = 0; i < DpiBox->count(); ++i)
        if (DpiBox->itemData(i).toInt() == m_model.dpi())
            DpiBox->setCurrentIndex(i);
    PixelGroup->setVisible(pixel);
    CmGroup->setVisible(!pixel);
    const bool mm = m_model.unit() == SizeDialogModel::Unit::Mm;
    CmWidthLabel->setText(T(mm ? ToolTexts::WidthMm : ToolTexts::WidthCm));
    CmHeightLabel->setText(T(mm ? ToolTexts::HeightMm : ToolTexts::HeightCm));
    // Left out while the user types: a "5" in the centimetre field would otherwise become 5 with
    // two decimals at once. Both groups are filled, the hidden one too, so a change of unit finds
    // its fields up to date.
    if (fieldsToo) {
        WidthEdit->setText(QString::number(m_model.width()));
        HeightEdit->setText(QString::number(m_model.height()));
        CmWidthEdit->setText(QLocale().toString(m_model.fieldWidth(), 'f', 2));
        CmHeightEdit->setText(QLocale().toString(m_model.fieldHeight(), 'f', 2));
    }
    AspectBox->setVisible(m_model.aspectVisible());
    AspectBox->setChecked(m_model.aspectTicked());
    PortraitBtn->setVisible(m_model.orientationVisible());
    LandscapeBtn->setVisible(m_model.orientationVisible());
    // The two buttons exclude each other, and Qt does not let the checked one be unchecked
    // directly. Going to landscape, this call has no effect and the next one makes the switch.
    PortraitBtn->setChecked(!m_model.landscape());
    LandscapeBtn->setChecked(m_model.landscape());
    m_updating = false;
}

bool TSizeForm::tryAccept()
{
    // The model judges the size. On refusal the fields are filled again from it, and accept() is
    // not reached, so the dialog stays open.
    if (!m_model.accept()) {
        m_editor.context().dialogs->message(T(ToolTexts::TooLarge), windowTitle(), UserDialogs::Icon::Warning);
        show();
        return false;
    }
    accept();
    return true;
}
