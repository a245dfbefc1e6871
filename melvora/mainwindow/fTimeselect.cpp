/*
 * Asks for a number of seconds in a spin box and keeps the answer in m_seconds for seconds(). Each
 * change of the box updates that field through a signal, and each show copies the box value into
 * it again. The buttons only accept or reject, so a value changed before a cancel stays in the box
 * for the next use.
 */
#include "fTimeselect.h"

#include "PictureSettings.h"
#include "app/AppContext.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TFTimeselect::TFTimeselect(AppContext &ctx, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FTimeselect"));
    setModal(true);

    SpinEdit1 = new QSpinBox;
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    SpinEdit1->setRange(PictureSettings::kMinSeconds, PictureSettings::kMaxBulkSeconds);
    SpinEdit1->setSingleStep(1);
    // Set after the range, because a spin box clamps values to the range it has at that moment.
    // The change signal is not connected yet, so m_seconds relies on its own initial 1.
    SpinEdit1->setValue(1);
    SpinEdit1->setMinimumWidth(80);
    Label1 = new QLabel(PictureSettings::SecondsUnit(ctx.languageWord));
    Label1->setObjectName(QStringLiteral("Label1"));

    AbortBitBtn = new QPushButton(ctx.Translate(6002));
    AbortBitBtn->setObjectName(QStringLiteral("AbortBitBtn"));
    WeiterBitBtn = new QPushButton(ctx.Translate(1136));
    WeiterBitBtn->setObjectName(QStringLiteral("WeiterBitBtn"));
    WeiterBitBtn->setDefault(true);
    connect(AbortBitBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(WeiterBitBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(SpinEdit1, &QSpinBox::valueChanged, this, [this](int value) { m_seconds = value; });

    auto *v = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    row->addWidget(SpinEdit1);
    row->addWidget(Label1);
    row->addStretch(1);
    v->addLayout(row);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(AbortBitBtn);
    buttons->addWidget(WeiterBitBtn);
    v->addLayout(buttons);
}

void TFTimeselect::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_seconds = SpinEdit1->value();
    SpinEdit1->setFocus();
    // With the number selected, typing replaces it at once.
    SpinEdit1->selectAll();
}
