/*
 * Lets the user tick slideshows in a list and hands back their folder names. The list widget
 * itself holds the state: refill() builds one checkable row per entry, and the query methods read
 * text and ticks back from those rows. chooseSlideshows() is the full round trip: it sets the
 * instruction, refills, clears old ticks, runs the window and collects the folders if it was
 * accepted. Showing or activating the window refills the list again and carries the ticks over.
 */
#include "fExport.h"

#include "app/AppContext.h"
#include "project/ProjectList.h"
#include "util/QVT_Programs.h"
#include "util/UserDialogs.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

TExportForm::TExportForm(AppContext &ctx, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_ctx(ctx)
{
    setObjectName(QStringLiteral("ExportForm"));
    setWindowTitle(ctx.Translate(2600));
    setModal(true);
    resize(311, 406);
    auto *v = new QVBoxLayout(this);
    Label1 = new QLabel;
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    v->addWidget(Label1);
    CheckListBox1 = new QListWidget;
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    CheckListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    v->addWidget(CheckListBox1, 1);
    BitBtn1 = new QPushButton(ctx.Translate(2601));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    v->addWidget(BitBtn1);
    connect(BitBtn1, &QPushButton::clicked, this, &TExportForm::onChoose);
    // A click on the text ticks too, not only one on the box.
    connect(CheckListBox1, &QListWidget::itemActivated, this, [](QListWidgetItem *item) {
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
}

void TExportForm::setInstruction(int textNumber)
{
    Label1->setText(m_ctx.Translate(textNumber));
}

void TExportForm::setMultiSelect(bool on)
{
    CheckListBox1->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

QStringList TExportForm::chooseSlideshows(int instructionText)
{
    setInstruction(instructionText);
    refill();
    // refill() brings back ticks left from an earlier use of the same window, so they are cleared
    // here; the refill on showing then finds none to restore.
    for (int i = 0; i < CheckListBox1->count(); ++i)
        CheckListBox1->item(i)->setCheckState(Qt::Unchecked);
    // The result of a replaced execDialog is judged like that of exec(): any value but Accepted
    // gives an empty list.
    const int result = execDialog ? execDialog(*this) : exec();
    return result == QDialog::Accepted ? checkedFolders() : QStringList();
}

void TExportForm::refill()
{
    // The ticks must be read before clear() deletes the rows. They are kept by folder name, not by
    // the whole entry, so a slideshow whose title has changed keeps its tick.
    const QStringList before = checkedFolders();
    const QSet<QString> ticked(before.begin(), before.end());
    CheckListBox1->clear();
    for (const QString &entry : ProjectList::list(m_ctx.folders.slideshowRoot)) {
        auto *item = new QListWidgetItem(entry, CheckListBox1);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(ticked.contains(ProjectList::folderOfEntry(entry)) ? Qt::Checked : Qt::Unchecked);
    }
}

QStringList TExportForm::listedEntries() const
{
    QStringList out;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        out << CheckListBox1->item(i)->text();
    return out;
}

QStringList TExportForm::checkedEntries() const
{
    QStringList out;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        if (CheckListBox1->item(i)->checkState() == Qt::Checked)
            out << CheckListBox1->item(i)->text();
    return out;
}

QStringList TExportForm::checkedFolders() const
{
    QStringList out;
    for (const QString &entry : checkedEntries())
        out << ProjectList::folderOfEntry(entry);
    return out;
}

bool TExportForm::setChecked(const QString &folderName, bool checked)
{
    for (int i = 0; i < CheckListBox1->count(); ++i) {
        QListWidgetItem *item = CheckListBox1->item(i);
        if (ProjectList::folderOfEntry(item->text()) == folderName) {
            item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
            return true;
        }
    }
    return false;
}

void TExportForm::onChoose()
{
    // With nothing ticked the window stays open after the message, so this path accepts only when
    // there is something to return.
    if (checkedEntries().isEmpty()) {
        m_ctx.dialogs->message(m_ctx.Translate(10029));
        return;
    }
    accept();
}

void TExportForm::showEvent(QShowEvent *event)
{
    refill();
    QDialog::showEvent(event);
}

void TExportForm::changeEvent(QEvent *event)
{
    // ActivationChange also comes when the window loses activation; the isActiveWindow() test
    // limits the refill to gaining it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        refill();
    QDialog::changeEvent(event);
}

void TExportForm::keyPressEvent(QKeyEvent *event)
{
    // F1 ends here; other keys must reach QDialog, which handles Escape and the default button.
    if (event->key() == Qt::Key_F1) {
        OpenDocument(m_ctx.folders.programFolder + m_ctx.branding.helpFolder + m_ctx.branding.helpFile);
        return;
    }
    QDialog::keyPressEvent(event);
}
