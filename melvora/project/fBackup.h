#pragma once

#include "BusyDialog.h"
#include "UBackup.h"

#include <atomic>
#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

// The complete backup window: make a backup of every slideshow and the
// program settings, or restore one. The work runs on a worker thread; the
// window shows the file being processed with its own and the overall
// progress, and "Abbrechen" stops it between two files. The window closes
// after one action.
class TFbackup : public TBusyDialog
{
    Q_OBJECT

public:
    explicit TFbackup(AppContext &ctx, QWidget *parent = nullptr);
    ~TFbackup() override;

    // Shows the window modally, set up afresh.
    void showBackupWindow();

    // What the main window does around a restore: let go of the open
    // slideshow before its files are replaced, and read the program
    // settings again afterwards.
    std::function<void()> letGoOfSlideshow;
    std::function<void()> afterRestore;
    // Runs the window modally; tests replace it to act on the window.
    std::function<int(QDialog &)> execDialog;

    // "Weiter": the chosen action.
    void runChosenAction();

    QLabel *SideImage = nullptr;
    QLabel *lbl1 = nullptr;
    QRadioButton *rbMakeBackup = nullptr;
    QRadioButton *rbRestoreBackup = nullptr;
    QLabel *StatusLabel = nullptr;
    QProgressBar *ProgressBar1 = nullptr;   // the file being processed
    QProgressBar *ProgressBar2 = nullptr;   // the whole archive
    QPushButton *BtnAbbrechen = nullptr;
    QPushButton *BtnWeiter = nullptr;

protected:
    void cancelWork() override;

private:
    void applyTexts();
    void setBusy(bool busy);
    void showProgress(const BackupZip::Progress &p);
    BackupZip::ProgressFn progressToWindow();
    void makeBackup();
    void restoreBackup();
    void finishAction(const UBackup::Outcome &outcome);

    std::shared_ptr<std::atomic_bool> m_cancel;
};
