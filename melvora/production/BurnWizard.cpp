/*
 * Builds a small question dialog whose buttons end it through QDialog's accept and reject, while
 * the help button and the F1 key share one route to the help page.
 */
#include "BurnWizard.h"

#include "WizardButtons.h"
#include "app/AppContext.h"
#include "util/QVT_Programs.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

BurnWizard::BurnWizard(AppContext &ctx, QWidget *parent)
    : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("BurnWizard"));
    setWindowTitle(ctx.Translate(300001));
    auto *v = new QVBoxLayout(this);
    QuestionLabel = new QLabel(ctx.Translate(300002));
    QuestionLabel->setWordWrap(true);
    ChkBurn = new QCheckBox(ctx.Translate(300003));
    ChkBurn->setObjectName(QStringLiteral("ChkBurn"));
    v->addWidget(QuestionLabel);
    v->addWidget(ChkBurn);
    v->addStretch(1);
    // Fills the three button pointers, which are null until here, so the connects below have to
    // come after it.
    AddWizardButtons(v, ctx, HilfeBtn, AbbrechenBtn, WeiterBtn);

    // Burning at once is never carried over from an earlier run.
    ChkBurn->setChecked(false);
    ctx.settings.burnWizardChkBurn = false;

    connect(WeiterBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(AbbrechenBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HilfeBtn, &QPushButton::clicked, this, &BurnWizard::openHelp);
}

void BurnWizard::openHelp()
{
    OpenWizardHelp(m_ctx);
}

void BurnWizard::keyPressEvent(QKeyEvent *event)
{
    // F1 is used up here; other keys go on to QDialog, which keeps Escape and Enter working.
    if (event->key() == Qt::Key_F1) {
        openHelp();
        return;
    }
    QDialog::keyPressEvent(event);
}
