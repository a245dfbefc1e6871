/*
 * Shows a list of text entries and turns the user's selection into a result for opening or
 * deleting. The entries come from a callback that is run again on each show and each time the
 * window gains focus, so the list follows changes made elsewhere. setMode chooses captions and
 * selection rules and belongs before the dialog is shown. The button and a double-click both go
 * through onOpen, which refuses an empty selection. After acceptance the result is the chosen
 * folder in Open mode or the still selected rows in Delete mode.
 */
#include "fOpen.h"

#include "LifecycleRules.h"
#include "app/AppContext.h"
#include "project/ProjectList.h"
#include "util/QVT_Programs.h"
#include "util/UserDialogs.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TOpenForm::TOpenForm(AppContext &ctx, std::function<QStringList()> entries, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_ctx(ctx), m_entries(std::move(entries))
{
    setObjectName(QStringLiteral("OpenForm"));
    setWindowTitle(ctx.Translate(4202));
    setModal(true);
    resize(460, 420);
    auto *v = new QVBoxLayout(this);
    DoLabel = new QLabel;
    DoLabel->setObjectName(QStringLiteral("DoLabel"));
    DoLabel->setWordWrap(true);
    v->addWidget(DoLabel);
    OpenListBox = new QListWidget;
    OpenListBox->setObjectName(QStringLiteral("OpenListBox"));
    v->addWidget(OpenListBox, 1);
    auto *row = new QHBoxLayout;
    OpenBitBtn = new QPushButton(ctx.Translate(4200));
    OpenBitBtn->setObjectName(QStringLiteral("OpenBitBtn"));
    OpenBitBtn->setDefault(true);
    AdvGlowButton1 = new QPushButton(ctx.Translate(614));
    AdvGlowButton1->setObjectName(QStringLiteral("AdvGlowButton1"));
    AdvGlowButton1->setAutoDefault(false);
    BitBtn2 = new QPushButton(ctx.Translate(4201));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAutoDefault(false);
    row->addWidget(OpenBitBtn);
    row->addWidget(AdvGlowButton1);
    row->addStretch(1);
    row->addWidget(BitBtn2);
    v->addLayout(row);

    connect(OpenBitBtn, &QPushButton::clicked, this, [this] { onOpen(); });
    connect(AdvGlowButton1, &QPushButton::clicked, this, &TOpenForm::sortList);
    connect(BitBtn2, &QPushButton::clicked, this, &TOpenForm::onCancel);
    connect(OpenListBox, &QListWidget::itemDoubleClicked, this, &TOpenForm::onDoubleClick);
    applyMode();
}

void TOpenForm::setMode(Mode mode)
{
    m_mode = mode;
    m_chosen.clear();
    m_doubleClicked = false;
    applyMode();
}

void TOpenForm::applyMode()
{
    const bool open = m_mode == Mode::Open;
    DoLabel->setText(m_ctx.Translate(open ? 4203 : 4205));
    OpenBitBtn->setText(m_ctx.Translate(open ? 4204 : 4206));
    OpenListBox->setSelectionMode(open ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
}

// Clearing the list drops the selection too, so rows marked before a refill are no longer marked
// afterwards. Without a callback the list is simply empty.
void TOpenForm::refill()
{
    OpenListBox->clear();
    OpenListBox->addItems(m_entries ? m_entries() : QStringList());
    applyMode();
}

QStringList TOpenForm::listedEntries() const
{
    QStringList out;
    for (int i = 0; i < OpenListBox->count(); ++i)
        out << OpenListBox->item(i)->text();
    return out;
}

void TOpenForm::sortList()
{
    // Sorting works on the rows already shown and does not ask the callback again. The flag flips
    // on every call, and a refill leaves it as it is.
    const QStringList entries = listedEntries();
    const QStringList sorted = m_byTitleNext ? LifecycleRules::sortedByTitle(entries)
                                             : LifecycleRules::sortedByFolder(entries);
    m_byTitleNext = !m_byTitleNext;
    OpenListBox->clear();
    OpenListBox->addItems(sorted);
}

QStringList TOpenForm::selectedEntries() const
{
    QStringList out;
    // Walking the rows gives the entries in list order, whatever order they were clicked in.
    for (int i = 0; i < OpenListBox->count(); ++i)
        if (OpenListBox->item(i)->isSelected())
            out << OpenListBox->item(i)->text();
    return out;
}

bool TOpenForm::onOpen()
{
    const QStringList selected = selectedEntries();
    if (selected.isEmpty()) {
        m_ctx.dialogs->message(m_ctx.Translate(10026));
        return false;
    }
    // Only Open mode fills the chosen folder; in Delete mode it stays empty and selectedEntries()
    // carries the result.
    if (m_mode == Mode::Open)
        m_chosen = ProjectList::folderOfEntry(selected.first());
    accept();
    return true;
}

void TOpenForm::onCancel()
{
    OpenListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    reject();
}

void TOpenForm::onDoubleClick(QListWidgetItem *item)
{
    if (!item)
        return;
    // onOpen takes the first selected row, so Open mode makes the clicked row the sole selection.
    // Delete mode keeps the other marked rows and acts on all of them.
    if (m_mode == Mode::Open) {
        OpenListBox->clearSelection();
        item->setSelected(true);
    }
    m_doubleClicked = onOpen();
}

void TOpenForm::showEvent(QShowEvent *event)
{
    m_chosen.clear();
    m_doubleClicked = false;
    refill();
    QDialog::showEvent(event);
}

void TOpenForm::changeEvent(QEvent *event)
{
    // This event arrives when the window gains and when it loses focus; the second test limits the
    // refill to the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        refill();
    QDialog::changeEvent(event);
}

void TOpenForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        OpenDocument(m_ctx.folders.programFolder + m_ctx.branding.helpFolder + m_ctx.branding.helpFile);
        return;
    }
    QDialog::keyPressEvent(event);
}
