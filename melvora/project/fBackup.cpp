/*
 * Lets the user pick backup or restore and runs the long part on a worker thread, so the window
 * stays responsive. Control goes from runChosenAction through makeBackup or restoreBackup to the
 * worker, and comes back through a future watcher to finishAction, which reports and closes.
 * Progress travels the same way as queued calls. The worker and the window share one atomic cancel
 * flag, made anew for each action. A restore is staged on the worker but committed on the window's
 * thread.
 */
#include "fBackup.h"

#include "app/AppContext.h"
#include "util/UserDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

TFbackup::TFbackup(AppContext &ctx, QWidget *parent)
    : TBusyDialog(ctx, parent)
{
    setObjectName(QStringLiteral("Fbackup"));
    setWindowTitle(QStringLiteral("Backup"));
    auto *h = new QHBoxLayout(this);
    SideImage = new QLabel;
    SideImage->setObjectName(QStringLiteral("SideImage"));
    const QPixmap side(ctx.branding.picturePath(ctx.branding.wizardPicture));
    // Scaling a null pixmap only draws a warning from Qt, so without a picture the label stays
    // empty.
    if (!side.isNull())
        SideImage->setPixmap(side.scaledToHeight(260, Qt::SmoothTransformation));
    SideImage->setAlignment(Qt::AlignTop);
    h->addWidget(SideImage);

    auto *v = new QVBoxLayout;
    h->addLayout(v, 1);
    lbl1 = new QLabel;
    lbl1->setObjectName(QStringLiteral("lbl1"));
    QFont big = lbl1->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.2);
    lbl1->setFont(big);
    lbl1->setWordWrap(true);
    v->addWidget(lbl1);
    rbMakeBackup = new QRadioButton;
    rbMakeBackup->setObjectName(QStringLiteral("rbMakeBackup"));
    rbRestoreBackup = new QRadioButton;
    rbRestoreBackup->setObjectName(QStringLiteral("rbRestoreBackup"));
    v->addWidget(rbMakeBackup);
    v->addWidget(rbRestoreBackup);
    v->addStretch(1);
    StatusLabel = new QLabel;
    StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    // File names are shown here; as plain text, one containing markup characters is not taken for
    // rich text.
    StatusLabel->setTextFormat(Qt::PlainText);
    StatusLabel->setMinimumWidth(360);
    v->addWidget(StatusLabel);
    ProgressBar1 = new QProgressBar;
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar2 = new QProgressBar;
    ProgressBar2->setObjectName(QStringLiteral("ProgressBar2"));
    // A thousand steps instead of the default hundred let the bar still move visibly in a large
    // archive.
    ProgressBar2->setRange(0, 1000);
    ProgressBar2->setTextVisible(false);
    v->addWidget(ProgressBar1);
    v->addWidget(ProgressBar2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BtnAbbrechen = new QPushButton;
    BtnAbbrechen->setObjectName(QStringLiteral("BtnAbbrechen"));
    BtnWeiter = new QPushButton;
    BtnWeiter->setObjectName(QStringLiteral("BtnWeiter"));
    BtnWeiter->setDefault(true);
    buttons->addWidget(BtnAbbrechen);
    buttons->addWidget(BtnWeiter);
    v->addLayout(buttons);

    connect(BtnWeiter, &QPushButton::clicked, this, &TFbackup::runChosenAction);
    connect(BtnAbbrechen, &QPushButton::clicked, this, &TFbackup::reject);
    applyTexts();
    setBusy(false);
}

TFbackup::~TFbackup()
{
    // Raised before the wait, so the worker can stop at its next check. The wait matters because
    // the progress function it calls holds a pointer to this window.
    if (m_cancel)
        *m_cancel = true;
    waitUntilIdle();
}

void TFbackup::applyTexts()
{
    const QString &w = m_ctx.languageWord;
    lbl1->setText(m_ctx.isGerman() ? m_ctx.Translate(6200) : UBackup::Texts::heading(w));
    rbMakeBackup->setText(UBackup::Texts::makeBackup(w));
    rbRestoreBackup->setText(UBackup::Texts::restoreBackup(w));
    BtnAbbrechen->setText(m_ctx.Translate(6002));
    BtnWeiter->setText(m_ctx.Translate(6003));
}

void TFbackup::showBackupWindow()
{
    // The window can be shown repeatedly, so the texts follow a changed language and the choice
    // and progress of the last run are cleared.
    applyTexts();
    rbMakeBackup->setChecked(true);
    setBusy(false);
    StatusLabel->clear();
    ProgressBar1->hide();
    ProgressBar2->hide();
    if (execDialog)
        execDialog(*this);
    else
        exec();
}

void TFbackup::setBusy(bool busy)
{
    rbMakeBackup->setEnabled(!busy);
    rbRestoreBackup->setEnabled(!busy);
    BtnWeiter->setEnabled(!busy);
    // While working, "Abbrechen" stops the work between two files.
    BtnAbbrechen->setEnabled(true);
    if (busy) {
        StatusLabel->setText(UBackup::Texts::pleaseWait(m_ctx.languageWord));
        ProgressBar1->setValue(0);
        ProgressBar2->setValue(0);
        ProgressBar1->show();
        ProgressBar2->show();
        // Override cursors form a stack: each one set here needs exactly one restore, done by the
        // matching setBusy(false).
        QApplication::setOverrideCursor(Qt::BusyCursor);
    } else if (QApplication::overrideCursor()) {
        // setBusy(false) also runs from the constructor and before showing, when no cursor was
        // set, hence the check.
        QApplication::restoreOverrideCursor();
    }
    setWorking(busy);
}

void TFbackup::showProgress(const BackupZip::Progress &p)
{
    StatusLabel->setText(p.file);
    // An empty file has size 0 and counts as finished, which also avoids dividing by zero.
    // Multiplying first keeps the integer result exact enough: 512 of 2048 bytes gives 25, and in
    // the line below 3000 of 8000 gives 375 of 1000.
    ProgressBar1->setValue(p.fileSize > 0 ? int(p.fileDone * 100 / p.fileSize) : 100);
    ProgressBar2->setValue(p.totalSize > 0 ? int(p.totalDone * 1000 / p.totalSize) : 1000);
}

BackupZip::ProgressFn TFbackup::progressToWindow()
{
    // Called on the worker thread: the window is updated on its own.
    return [this](const BackupZip::Progress &p) {
        // p is captured by value, since the queued call runs after the worker's own object may
        // have changed or gone.
        QMetaObject::invokeMethod(this, [this, p] { showProgress(p); }, Qt::QueuedConnection);
    };
}

void TFbackup::runChosenAction()
{
    // The disabled button already blocks clicks, but this method is public and can be called
    // directly.
    if (busy())
        return;
    if (rbRestoreBackup->isChecked())
        restoreBackup();
    else
        makeBackup();
}

void TFbackup::makeBackup()
{
    const QString chosen = m_ctx.dialogs->saveFile(UBackup::Texts::makeBackup(m_ctx.languageWord),
                                                   QDir::homePath() + u'/',
                                                   UBackup::Texts::fileFilter(m_ctx.languageWord));
    // An empty name means the dialog was dismissed; nothing has started yet, so the window stays
    // open for another choice.
    if (chosen.isEmpty())
        return;
    const QString target = UBackup::BackupFileName(chosen, m_ctx.languageWord, QDateTime::currentDateTime());
    // Paths and language word are copied here, so the worker does not read the shared context
    // while the window's thread might change it.
    const UBackup::Folders folders {m_ctx.folders.slideshowRoot, m_ctx.folders.settingsFolder,
                                    m_ctx.folders.tempFolder};
    const QString word = m_ctx.languageWord;
    m_cancel = std::make_shared<std::atomic_bool>(false);
    // The worker keeps its own share of the flag, so it stays valid even after finishAction lets
    // go of m_cancel.
    auto cancel = m_cancel;
    setBusy(true);
    auto *watcher = new QFutureWatcher<UBackup::Outcome>(this);
    // Connected before setFuture, so that even a very quick run cannot finish unnoticed. With this
    // window as context the handler runs on its thread, where widgets may be touched.
    connect(watcher, &QFutureWatcher<UBackup::Outcome>::finished, this, [this, watcher] {
        watcher->deleteLater();
        finishAction(watcher->result());
    });
    watcher->setFuture(QtConcurrent::run([folders, target, word, cancel, progress = progressToWindow()] {
        return UBackup::MakeBackup(folders, target, word, progress, [cancel] { return cancel->load(); });
    }));
}

void TFbackup::restoreBackup()
{
    const QString &word = m_ctx.languageWord;
    const QString file = m_ctx.dialogs->openFile(UBackup::Texts::restoreBackup(word), QDir::homePath(),
                                                  UBackup::Texts::fileFilter(word));
    if (file.isEmpty())
        return;
    if (!m_ctx.dialogs->askYesNo(UBackup::Texts::restoreQuestion(word), QString(), UserDialogs::Icon::Question))
        return;
    // Shared by the worker and the finished handler; whichever lets go last destroys it, and the
    // destructor clears away anything staged but not committed.
    auto restore = std::make_shared<UBackup::Restore>(
        UBackup::Folders {m_ctx.folders.slideshowRoot, m_ctx.folders.settingsFolder, m_ctx.folders.tempFolder},
        word);
    m_cancel = std::make_shared<std::atomic_bool>(false);
    auto cancel = m_cancel;
    setBusy(true);
    auto *watcher = new QFutureWatcher<bool>(this);
    connect(watcher, &QFutureWatcher<bool>::finished, this, [this, watcher, restore] {
        watcher->deleteLater();
        // False covers failure and cancel alike: the open slideshow stays open, nothing is
        // swapped, and only the messages follow.
        if (watcher->result()) {
            // Everything is read and unpacked: only now does the open
            // slideshow go, and the staged folders take the old ones' place.
            if (letGoOfSlideshow)
                letGoOfSlideshow();
            restore->commit();
            if (restore->settingsReplaced() && afterRestore)
                afterRestore();
        }
        finishAction(restore->outcome());
    });
    watcher->setFuture(QtConcurrent::run([restore, file, cancel, progress = progressToWindow()] {
        return restore->stage(file, progress, [cancel] { return cancel->load(); });
    }));
}

void TFbackup::finishAction(const UBackup::Outcome &outcome)
{
    m_cancel.reset();
    // Logged before the first message opens, so the details are recorded while the user is still
    // reading.
    for (const QString &detail : outcome.details)
        m_ctx.errorLog.append(QStringLiteral("Backup: ") + detail);
    // The window still counts as working here, so no second action can be started before the
    // messages are answered.
    for (const QString &message : outcome.messages)
        m_ctx.dialogs->message(message);
    // The window closes after one action, also a cancelled one.
    setBusy(false);
    accept();
}

void TFbackup::cancelWork()
{
    // This only raises the flag. The worker notices it when it next asks, and the window closes
    // later through finishAction; with no action running there is no flag to raise.
    if (m_cancel)
        *m_cancel = true;
}
