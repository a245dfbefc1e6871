#pragma once

#include <QDialog>

class AppContext;

// A modal window whose action runs on a worker thread. While the work
// runs, closing the window (its close button, Esc, "Abbrechen") asks the
// work to stop instead of closing; F1 opens the help file.
class TBusyDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TBusyDialog(AppContext &ctx, QWidget *parent = nullptr);

    bool busy() const { return m_busy; }
    // Keeps the event loop running until the work has ended.
    void waitUntilIdle();

signals:
    void workFinished();

protected:
    // Marks the work as running or ended (then workFinished is emitted).
    void setWorking(bool working);
    // Asked to stop the running work; the default cannot stop it.
    virtual void cancelWork() {}

    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void reject() override;

    AppContext &m_ctx;

private:
    bool m_busy = false;
};
