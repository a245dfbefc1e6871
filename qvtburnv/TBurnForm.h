#pragma once

#include "core/BurnUnit.h"

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

// The burner's one window: type and source, the drive list, the files of a
// data disc, the burn and erase buttons, and below them the progress part,
// shown only while a job runs. It stays on top, in the centre of the desktop.
class TBurnForm : public QWidget
{
    Q_OBJECT
public:
    TBurnForm(BurnUnit &unit, QWidget *parent = nullptr);

    QGroupBox *SourceGroup = nullptr;
    QLabel *TypeLabel = nullptr;
    QLabel *SourceLabel = nullptr;
    QLabel *DriveLabel = nullptr;
    QComboBox *DriveList = nullptr;
    QListWidget *FileList = nullptr;
    QPushButton *EraseBtn = nullptr;
    QPushButton *BurnBtn = nullptr;
    QWidget *ProgressPanel = nullptr;
    QLabel *ProgressLabel = nullptr;
    QProgressBar *ProgressBar = nullptr;
    QLabel *StatusLabel = nullptr;
    QListWidget *LogList = nullptr;

    // Fills the drive list (IDS_18 when there is no recorder).
    void start();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void follow();
    void fitHeight();
    void centre();

    BurnUnit &m_unit;
};
