/*
 * Lists the slideshows found under a chosen place and imports the ticked ones without blocking the
 * window. rescan() fills m_sources and the check list in the same order, so row i stands for
 * m_sources[i]; importChecked() relies on this to turn ticks into folders. The import works on
 * values copied beforehand, and its progress and its end come back to the window's thread as
 * queued calls and the watcher's finished signal. finishImport() then reports, opens the last
 * created slideshow, ends the working state and scans again.
 */
#include "fImport.h"

#include "app/AppContext.h"
#include "util/UserDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

TFImport::TFImport(AppContext &ctx, QWidget *parent)
    : TBusyDialog(ctx, parent)
{
    setObjectName(QStringLiteral("FImport"));
    resize(460, 420);
    auto *v = new QVBoxLayout(this);
    Label1 = new QLabel;
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    v->addWidget(Label1);
    auto *drive = new QHBoxLayout;
    DriveEdit = new QLineEdit;
    DriveEdit->setObjectName(QStringLiteral("DriveEdit"));
    DriveBtn = new QPushButton(QStringLiteral("..."));
    DriveBtn->setObjectName(QStringLiteral("DriveBtn"));
    drive->addWidget(DriveEdit, 1);
    drive->addWidget(DriveBtn);
    v->addLayout(drive);
    CheckListBox1 = new QListWidget;
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    v->addWidget(CheckListBox1, 1);
    CheckBox1 = new QCheckBox;
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    v->addWidget(CheckBox1);
    ProgressBar1 = new QProgressBar;
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setValue(0);
    v->addWidget(ProgressBar1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BtnImport = new QPushButton;
    BtnImport->setObjectName(QStringLiteral("BtnImport"));
    BtnAbbrechen = new QPushButton;
    BtnAbbrechen->setObjectName(QStringLiteral("BtnAbbrechen"));
    buttons->addWidget(BtnImport);
    buttons->addWidget(BtnAbbrechen);
    v->addLayout(buttons);

    setWindowTitle(ctx.Translate(200001));
    Label1->setText(ctx.Translate(200002));
    CheckBox1->setText(ctx.Translate(200003));
    BtnImport->setText(ctx.Translate(200004));
    BtnAbbrechen->setText(ctx.Translate(4201));

    connect(DriveBtn, &QPushButton::clicked, this, &TFImport::chooseDrive);
    // editingFinished comes on Enter and when the box loses the focus, so the place is not scanned
    // at every key.
    connect(DriveEdit, &QLineEdit::editingFinished, this, &TFImport::rescan);
    connect(BtnImport, &QPushButton::clicked, this, &TFImport::importChecked);
    connect(BtnAbbrechen, &QPushButton::clicked, this, &TFImport::reject);
    // A double click ticks the entry and imports.
    connect(CheckListBox1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        item->setCheckState(Qt::Checked);
        importChecked();
    });
    // setText() does not emit editingFinished, so nothing is scanned yet; the list stays empty
    // until rescan() runs, for example from showImportWindow().
    DriveEdit->setText(QDir::homePath());
}

TFImport::~TFImport()
{
    // The worker's progress callback holds a pointer to this window, so a running import has to
    // end before the window goes away.
    waitUntilIdle();
}

void TFImport::showImportWindow()
{
    ProgressBar1->setValue(0);
    rescan();
    if (execDialog)
        execDialog(*this);
    else
        exec();
}

void TFImport::setPlace(const QString &folder)
{
    DriveEdit->setText(folder);
    rescan();
}

QString TFImport::place() const
{
    return DriveEdit->text().trimmed();
}

void TFImport::chooseDrive()
{
    const QString folder = m_ctx.dialogs->chooseFolder(m_ctx.Translate(200002), place());
    if (!folder.isEmpty())
        setPlace(folder);
}

void TFImport::rescan()
{
    // A scan during an import would swap the rows and switch the import button back on.
    if (busy())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_sources = UImport::Scan(place());
    CheckListBox1->clear();
    for (const UImport::Source &s : m_sources) {
        auto *item = new QListWidgetItem(s.entry, CheckListBox1);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }
    BtnImport->setEnabled(CheckListBox1->count() > 0);
    QApplication::restoreOverrideCursor();
}

QStringList TFImport::listedEntries() const
{
    QStringList out;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        out << CheckListBox1->item(i)->text();
    return out;
}

// Matches the first word of an entry exactly, case included, and stops at the first hit.
bool TFImport::setChecked(const QString &folderName, bool checked)
{
    for (int i = 0; i < CheckListBox1->count(); ++i)
        if (CheckListBox1->item(i)->text().section(u' ', 0, 0) == folderName) {
            CheckListBox1->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
            return true;
        }
    return false;
}

void TFImport::importChecked()
{
    if (busy())
        return;
    QStringList folders;
    for (int i = 0; i < CheckListBox1->count() && i < int(m_sources.size()); ++i)
        if (CheckListBox1->item(i)->checkState() == Qt::Checked)
            folders << m_sources[size_t(i)].folder;
    // Leaves before any control is locked, so nothing has to be undone.
    if (folders.isEmpty())
        return;
    // Three steps are allowed for each folder: four ticked folders give a range of 0 to 12, and
    // each call of stepped adds one.
    ProgressBar1->setRange(0, 3 * int(folders.size()));
    ProgressBar1->setValue(0);
    setWorking(true);
    BtnImport->setEnabled(false);
    CheckListBox1->setEnabled(false);
    DriveEdit->setEnabled(false);
    DriveBtn->setEnabled(false);
    // The target and the check box are read here, on the window's thread, so that the worker needs
    // neither m_ctx nor the widgets.
    const UImport::Target target {m_ctx.folders.slideshowRoot,
                                  m_ctx.isGerman() ? QStringLiteral("Diashow_") : QStringLiteral("Slideshow_"),
                                  m_ctx.folders.programFolder + QStringLiteral("diashow/Settings.ini")};
    const bool deleteAfter = CheckBox1->isChecked();
    auto *watcher = new QFutureWatcher<UImport::Result>(this);
    connect(watcher, &QFutureWatcher<UImport::Result>::finished, this, [this, watcher] {
        // deleteLater() takes effect only back in the event loop, so result() can still be read on
        // the next line.
        watcher->deleteLater();
        finishImport(watcher->result());
    });
    // Runs on the worker thread, where widgets must not be touched; the queued call moves the
    // increment to the window's thread.
    auto stepped = [this] {
        QMetaObject::invokeMethod(this, [this] { ProgressBar1->setValue(ProgressBar1->value() + 1); },
                                  Qt::QueuedConnection);
    };
    // The future is set after finished is connected, so that even a very short import reports its
    // end.
    watcher->setFuture(QtConcurrent::run([folders, target, deleteAfter, stepped] {
        return UImport::Import(folders, target, deleteAfter, stepped);
    }));
}

void TFImport::finishImport(const UImport::Result &result)
{
    // BtnImport is not switched on here; rescan() below sets it according to the new list.
    CheckListBox1->setEnabled(true);
    DriveEdit->setEnabled(true);
    DriveBtn->setEnabled(true);
    for (int number : result.messages)
        m_ctx.dialogs->message(m_ctx.Translate(number));
    ProgressBar1->setValue(0);
    // When several slideshows were created, only the last one is opened.
    if (!result.created.isEmpty() && openSlideshow)
        openSlideshow(result.created.last());
    m_ctx.dialogs->message(m_ctx.Translate(200008));
    // Has to come before rescan(), which returns at once while busy() holds and would leave the
    // old list and a disabled import button.
    setWorking(false);
    rescan();
}

void TFImport::keyPressEvent(QKeyEvent *event)
{
    // Enter in the place box searches; it must not close the window.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    TBusyDialog::keyPressEvent(event);
}
