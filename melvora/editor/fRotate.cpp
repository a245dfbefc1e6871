/*
 * Turns the editor's picture by 0 to 180 degrees to either side, tried out first on a small copy
 * kept as a JPEG file. prepare() has to run first: it sets the direction and writes that copy, and
 * showTurned() reads it back for each new angle. The bar and the text field mirror each other,
 * with m_syncing keeping one from answering the other. applyNow() turns the full picture and hands
 * it to the editor.
 */
#include "fRotate.h"

#include "Geometry.h"
#include "PictureFiles.h"
#include "ToolTexts.h"
#include "fBildModul.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {
constexpr int kPreviewPanelHeight = 360;
}

TRotateForm::TRotateForm(TBildModulForm &editor)
    : QDialog(&editor)
    , m_editor(editor)
{
    setObjectName(QStringLiteral("RotateForm"));
    const int lang = editor.settings().languageNumber;
    auto *v = new QVBoxLayout(this);
    DirectionLabel = new QLabel;
    v->addWidget(DirectionLabel);
    auto *row = new QHBoxLayout;
    AngleBar = new QSlider(Qt::Horizontal);
    AngleBar->setObjectName(QStringLiteral("AngleBar"));
    AngleBar->setRange(0, 180);
    AngleEdit = new QLineEdit(QStringLiteral("0"));
    AngleEdit->setObjectName(QStringLiteral("AngleEdit"));
    AngleEdit->setMaximumWidth(60);
    row->addWidget(new QLabel(ToolTexts::text(ToolTexts::Angle, lang)));
    row->addWidget(AngleBar, 1);
    row->addWidget(AngleEdit);
    v->addLayout(row);
    PreviewImage = new QLabel;
    PreviewImage->setAlignment(Qt::AlignCenter);
    PreviewImage->setMinimumSize(kPreviewPanelHeight * 4 / 3, kPreviewPanelHeight);
    v->addWidget(PreviewImage, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ApplyBtn = new QPushButton(ToolTexts::text(ToolTexts::Apply, lang));
    ApplyBtn->setDefault(true);
    CancelBtn = new QPushButton(ToolTexts::text(ToolTexts::Cancel, lang));
    buttons->addWidget(ApplyBtn);
    buttons->addWidget(CancelBtn);
    v->addLayout(buttons);

    connect(AngleBar, &QSlider::valueChanged, this, [this](int value) {
        if (m_syncing)
            return;
        m_syncing = true;
        AngleEdit->setText(QString::number(value));
        m_syncing = false;
        showTurned(value);
    });
    connect(AngleEdit, &QLineEdit::textEdited, this, [this](const QString &text) {
        const int value = Geometry::RotationFieldValue(text);
        if (value < 0)
            return;   // no number: ignored
        bool ok = false;
        // A typed 200 is put back as 180, the end of the bar's range.
        if (text.trimmed().toInt(&ok) > 180 && ok)
            AngleEdit->setText(QStringLiteral("180"));
        // Without the flag the bar's handler would rewrite the field while the user types, making
        // "7" of "07", and draw the preview a second time.
        m_syncing = true;
        AngleBar->setValue(value);
        m_syncing = false;
        showTurned(value);
    });
    connect(ApplyBtn, &QPushButton::clicked, this, &TRotateForm::applyNow);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // finished follows both accept and reject, so the preview copy is removed whichever way the
    // dialog closes.
    connect(this, &QDialog::finished, this, [this] { QFile::remove(previewFile()); });
}

QString TRotateForm::previewFile() const
{
    // The name is joined on without a separator, so the root has to end in one.
    return m_editor.document().folders().root + QStringLiteral("rotate.jpg");
}

void TRotateForm::prepare(bool right)
{
    m_right = right;
    const int lang = m_editor.settings().languageNumber;
    setWindowTitle(m_editor.settings().windowCaption);
    DirectionLabel->setText(ToolTexts::text(right ? ToolTexts::RotateRight : ToolTexts::RotateLeft, lang));
    // The bar is reset silently because its handler would draw from the preview file, and the copy
    // of the current picture is only written further down.
    m_syncing = true;
    AngleEdit->setText(QStringLiteral("0"));
    AngleBar->setValue(0);
    m_syncing = false;
    const QImage &picture = m_editor.currentPicture();
    const QSize small = Geometry::RotationPreviewSize(picture.size(), kPreviewPanelHeight);
    const QImage preview = Geometry::Resized(picture, small, Geometry::Filter::Resample);
    if (!preview.isNull())
        PictureFiles::save(preview, previewFile(), PictureFiles::Format::Jpeg);
    showTurned(0);
}

void TRotateForm::openFor(bool right)
{
    prepare(right);
    exec();
}

void TRotateForm::showTurned(int angle)
{
    const QImage small = PictureFiles::load(previewFile());
    // Every turn starts from the unturned copy, so angles do not add up: 30 and then 40 shows 40,
    // not 70. A turn to the left is the negative angle.
    m_previewTurned = Geometry::Rotated(small, m_right ? angle : -angle);
    PreviewImage->setPixmap(QPixmap::fromImage(m_previewTurned));
}

bool TRotateForm::applyNow()
{
    const int angle = Geometry::RotationFieldValue(AngleEdit->text());
    if (angle < 0)
        return false;
    const QImage &picture = m_editor.currentPicture();
    if (picture.isNull())
        return false;
    // The full picture is turned here, not the preview. The dialog closes whatever the editor
    // answers; the answer is passed on as the return value.
    const bool ok = m_editor.takeResult(Geometry::Rotated(picture, m_right ? angle : -angle));
    QFile::remove(previewFile());
    accept();
    return ok;
}
