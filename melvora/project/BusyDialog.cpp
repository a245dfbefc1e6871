/*
 * Runs the window's busy state: setWorking switches one flag, and closing, rejecting and waiting
 * all consult it. While it is set, attempts to close become cancelWork calls, so the window stays
 * open until the work reports its end.
 */
#include "BusyDialog.h"

#include "app/AppContext.h"
#include "util/QVT_Programs.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>

TBusyDialog::TBusyDialog(AppContext &ctx, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_ctx(ctx)
{
    setModal(true);
}

void TBusyDialog::setWorking(bool working)
{
    // The flag is cleared before the signal goes out, so slots already see busy() as false.
    const bool ended = m_busy && !working;
    m_busy = working;
    if (ended)
        emit workFinished();
}

void TBusyDialog::waitUntilIdle()
{
    // Tested again after each loop, because a workFinished slot may have started new work.
    while (m_busy) {
        QEventLoop loop;
        connect(this, &TBusyDialog::workFinished, &loop, &QEventLoop::quit);
        if (m_busy)
            loop.exec();
    }
}

void TBusyDialog::reject()
{
    if (m_busy) {
        cancelWork();
        return;
    }
    QDialog::reject();
}

void TBusyDialog::closeEvent(QCloseEvent *event)
{
    if (m_busy) {
        cancelWork();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TBusyDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        OpenDocument(m_ctx.folders.programFolder + m_ctx.branding.helpFolder + m_ctx.branding.helpFile);
        return;
    }
    QDialog::keyPressEvent(event);
}
