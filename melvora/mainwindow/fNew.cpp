/*
 * Runs a small modal dialog with one text box and closes it as accepted once the box holds text.
 * The first button and the Enter key both end in onOk, which either reports the empty title and
 * leaves the dialog open or calls accept. The second button goes straight to reject without
 * looking at the text. title() then hands out the box content exactly as typed, with no trimming.
 */
#include "fNew.h"

#include "LifecycleRules.h"
#include "app/AppContext.h"
#include "util/QVT_Programs.h"
#include "util/UserDialogs.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TNewForm::TNewForm(AppContext &ctx, QWidget *parent)
    : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("NewForm"));
    setWindowTitle(ctx.Translate(1803));
    setModal(true);
    auto *v = new QVBoxLayout(this);
    Label1 = new QLabel(ctx.Translate(1800));
    Edit1 = new QLineEdit;
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(360);
    v->addWidget(Label1);
    v->addWidget(Edit1);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    BitBtn1 = new QPushButton(ctx.Translate(1801));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(ctx.Translate(1802));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAutoDefault(false);
    row->addWidget(BitBtn1);
    row->addWidget(BitBtn2);
    v->addLayout(row);
    connect(BitBtn1, &QPushButton::clicked, this, &TNewForm::onOk);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Edit1, &QLineEdit::returnPressed, this, &TNewForm::onOk);
}

QString TNewForm::title() const
{
    return Edit1->text();
}

void TNewForm::onOk()
{
    if (Edit1->text().isEmpty()) {
        m_ctx.dialogs->message(LifecycleRules::emptyTitleMessage(LifecycleRules::TitleMoment::NewDialog,
                                                                 m_ctx.languageWord, m_ctx.melvoraEdition));
        return;
    }
    accept();
}

void TNewForm::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    // Returning here keeps the key from QDialog, which would otherwise click the default button as
    // well. Escape falls through to the base class, which rejects the dialog.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        onOk();
        return;
    case Qt::Key_F1:
        // The parts are joined without adding separators, so the folder strings have to bring
        // their own.
        OpenDocument(m_ctx.folders.programFolder + m_ctx.branding.helpFolder + m_ctx.branding.helpFile);
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}
