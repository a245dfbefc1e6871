/*
 * Builds the burner's window in the constructor and then lets the BurnUnit drive it through
 * signals. Clicks and drive choices go straight to the unit, and follow() copies the unit's state
 * back into the widgets, so the form keeps no job state of its own. Status, log, progress and file
 * list each arrive over their own signal. The unit is held by reference and must outlive the form.
 */
#include "TBurnForm.h"

#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TBurnForm::TBurnForm(BurnUnit &unit, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), m_unit(unit)
{
    const BurnTexts &t = unit.texts();
    // The kind of disc is read once here; the captions and the visibility of the file list follow
    // from it and are not updated later in this class.
    const bool video = unit.command().videoCd;
    setObjectName(QStringLiteral("TBurnForm"));
    setWindowTitle(t(BurnText::Window));
    auto *v = new QVBoxLayout(this);

    SourceGroup = new QGroupBox(t(BurnText::SourceGroup));
    auto *g = new QVBoxLayout(SourceGroup);
    TypeLabel = new QLabel(t(video ? BurnText::TypeVideoCd : BurnText::TypeDataDisc));
    SourceLabel = new QLabel(t(BurnText::Source) + unit.command().source);
    SourceLabel->setWordWrap(true);
    g->addWidget(TypeLabel);
    g->addWidget(SourceLabel);
    FileList = new QListWidget;
    FileList->setObjectName(QStringLiteral("FileList"));
    FileList->setVisible(!video);
    g->addWidget(FileList);
    v->addWidget(SourceGroup);

    DriveLabel = new QLabel(t(BurnText::DriveLabel));
    DriveList = new QComboBox;
    DriveList->setObjectName(QStringLiteral("DriveList"));
    v->addWidget(DriveLabel);
    v->addWidget(DriveList);

    auto *buttons = new QHBoxLayout;
    EraseBtn = new QPushButton(t(video ? BurnText::EraseCdRw : BurnText::EraseDataDisc));
    EraseBtn->setObjectName(QStringLiteral("EraseBtn"));
    BurnBtn = new QPushButton(t(video ? BurnText::WriteCd : BurnText::WriteDataDisc));
    BurnBtn->setObjectName(QStringLiteral("BurnBtn"));
    buttons->addWidget(EraseBtn);
    buttons->addStretch(1);
    buttons->addWidget(BurnBtn);
    v->addLayout(buttons);

    ProgressPanel = new QWidget;
    ProgressPanel->setObjectName(QStringLiteral("ProgressPanel"));
    auto *p = new QVBoxLayout(ProgressPanel);
    p->setContentsMargins(0, 0, 0, 0);
    ProgressLabel = new QLabel(t(BurnText::ProgressLabel));
    ProgressBar = new QProgressBar;
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    StatusLabel = new QLabel;
    StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    LogList = new QListWidget;
    LogList->setObjectName(QStringLiteral("LogList"));
    p->addWidget(ProgressLabel);
    p->addWidget(ProgressBar);
    p->addWidget(StatusLabel);
    p->addWidget(LogList, 1);
    v->addWidget(ProgressPanel, 1);
    ProgressPanel->hide();
    // Only the width counts here, as fitHeight keeps it and sets the height when the window is
    // shown.
    resize(520, 10);

    connect(DriveList, &QComboBox::currentIndexChanged, &m_unit, &BurnUnit::selectDrive);
    connect(BurnBtn, &QPushButton::clicked, &m_unit, &BurnUnit::burn);
    connect(EraseBtn, &QPushButton::clicked, &m_unit, &BurnUnit::erase);
    connect(&m_unit, &BurnUnit::stateChanged, this, &TBurnForm::follow);
    connect(&m_unit, &BurnUnit::statusChanged, StatusLabel, &QLabel::setText);
    connect(&m_unit, &BurnUnit::logged, this, [this](const QString &line) {
        LogList->addItem(line);
        LogList->scrollToBottom();
    });
    connect(&m_unit, &BurnUnit::progressChanged, this, [this](qint64 value, qint64 maximum) {
        // The bar counts in ints; large images are shown in scaled steps.
        const int scale = maximum > 1000000000 ? 1024 : 1;
        // A maximum of 4000000000 is divided by 1024 and gives a range of 3906250, which fits an
        // int. The lower limit of 1 matters for a maximum of 0: a range of 0 to 0 would turn the
        // bar into Qt's moving busy indicator.
        ProgressBar->setRange(0, int(std::max<qint64>(maximum / scale, 1)));
        ProgressBar->setValue(int(value / scale));
    });
    connect(&m_unit, &BurnUnit::filesListed, this, [this](const QList<DataDiscPlan::File> &files) {
        FileList->clear();
        for (const DataDiscPlan::File &f : files) {
            // Passing FileList as the parent also adds the item to the list.
            auto *item = new QListWidgetItem(f.localPath + QStringLiteral("   ") + FormatListSize(f.size), FileList);
            item->setCheckState(Qt::Checked);
        }
    });
}

void TBurnForm::start()
{
    m_unit.scanDrives();
}

void TBurnForm::follow()
{
    {
        // Without the blocker, clear() and the first addItem() would each emit currentIndexChanged
        // and send selectDrive(-1) and selectDrive(0) to the unit, before its own current drive
        // has been read back.
        const QSignalBlocker block(DriveList);
        DriveList->clear();
        for (const BurnDriveEntry &d : m_unit.drives())
            DriveList->addItem(d.name);
        DriveList->setCurrentIndex(m_unit.currentDrive());
    }
    const bool busy = m_unit.busy();
    DriveList->setEnabled(!busy);
    BurnBtn->setEnabled(m_unit.burnEnabled());
    EraseBtn->setEnabled(m_unit.eraseEnabled());
    // The window is resized and centred again only when the job starts or ends, so another state
    // change, such as a new drive choice, leaves a window the user has moved where it is.
    if (ProgressPanel->isVisible() != busy) {
        ProgressPanel->setVisible(busy);
        if (!busy)
            LogList->clear();
        fitHeight();
    }
}

// Compact while idle, full height while working.
void TBurnForm::fitHeight()
{
    const int w = width();
    // Showing or hiding the panel only marks the layout as outdated; activating it now makes the
    // size hints below count the panel's new state.
    layout()->activate();
    // While working the height is at least 420: a hint of 300 gives 420, a hint of 500 stays 500.
    resize(w, ProgressPanel->isVisible() ? std::max(sizeHint().height(), 420) : minimumSizeHint().height());
    centre();
}

void TBurnForm::centre()
{
    if (const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        // The frame geometry includes the title bar and borders, and move() places the frame too,
        // so the centred corner can be passed on as it is.
        QRect r = frameGeometry();
        r.moveCenter(s->availableGeometry().center());
        move(r.topLeft());
    }
}

void TBurnForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    fitHeight();
}
