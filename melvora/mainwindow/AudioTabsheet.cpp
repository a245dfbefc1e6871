/*
 * Shows the slideshow's audio titles in a grid and lets the user add, remove, reorder, rip and
 * hear them. The list in m_show is the master: an action changes it through the AudioList
 * functions, then showAudioList fills the grid anew and, where needed, UpdateShowLength renews the
 * counters. Row numbers of the grid are therefore indexes into m_show->audio, valid only until the
 * next change. One player, created at the first listen, serves all titles and is emptied before
 * titles are removed or the slideshow is replaced.
 */
#include "AudioTabsheet.h"

#include "app/AppContext.h"
#include "audio/CheckAudioForm.h"
#include "project/AppStoreContext.h"
#include "project/AudioList.h"
#include "project/ShowAccounting.h"
#include "project/Slideshow.h"
#include "util/QVT_Programs.h"
#include "util/UserDialogs.h"

#include <QAudioOutput>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The audio grid; a drag of rows is handed to the page, which moves the
// titles in the slideshow and shows the grid again from it.
class AudioGridWidget : public QTableWidget
{
public:
    explicit AudioGridWidget(QWidget *parent) : QTableWidget(0, AudioTabsheet::ColumnCount, parent)
    {
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setSelectionMode(QAbstractItemView::ExtendedSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setDragEnabled(true);
        setAcceptDrops(true);
        viewport()->setAcceptDrops(true);
        setDragDropMode(QAbstractItemView::InternalMove);
        // Drops go between rows instead of replacing the cells of a row.
        setDragDropOverwriteMode(false);
        setDropIndicatorShown(true);
        setDefaultDropAction(Qt::MoveAction);
        setAlternatingRowColors(true);
        verticalHeader()->setVisible(false);
        horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        horizontalHeader()->setStretchLastSection(true);
    }

    std::function<void(const std::vector<int> &rows, int before)> rowsDropped;

protected:
    void dropEvent(QDropEvent *event) override
    {
        // Only drags that began in this grid are taken; the row numbers of another source would
        // mean nothing here.
        if (event->source() != this) {
            event->ignore();
            return;
        }
        const QPoint at = event->position().toPoint();
        // rowAt gives -1 below the last row, and the drop then goes to the end. Otherwise the half
        // of the row decides: with row 2 reaching from 60 to 89, a drop at 80 lies below the
        // middle and gives 3, a drop at 65 gives 2.
        const int row = rowAt(at.y());
        int before = rowCount();
        if (row >= 0)
            before = at.y() > visualRect(model()->index(row, 0)).center().y() ? row + 1 : row;
        std::vector<int> rows;
        for (const QModelIndex &index : selectionModel()->selectedRows())
            rows.push_back(index.row());
        // Not a move for the view: it would clear the dragged cells after the
        // grid has been filled anew from the slideshow.
        event->setDropAction(Qt::CopyAction);
        event->accept();
        // Comes last because the callback fills the grid anew, after which the collected row
        // numbers no longer fit the cells.
        if (rowsDropped && !rows.empty())
            rowsDropped(rows, before);
    }
};

// The flags leave out editing and dropping onto a cell. The caller owns the item until setItem
// hands it to the grid.
QTableWidgetItem *cell(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled);
    return item;
}

} // namespace

AudioTabsheet::AudioTabsheet(AppContext &ctx, QWidget *parent)
    : QWidget(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("AudioTabsheet"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);

    auto *grid = new AudioGridWidget(this);
    grid->rowsDropped = [this](const std::vector<int> &rows, int before) { moveRows(rows, before); };
    AudioGrid = grid;
    AudioGrid->setObjectName(QStringLiteral("AudioGrid"));
    // Album and genre keep their headers in every language.
    AudioGrid->setHorizontalHeaderLabels(
        m_ctx.isGerman() ? QStringList{QStringLiteral("Titel"), QStringLiteral("Künstler"), QStringLiteral("Album"),
                                       QStringLiteral("Genre"), QStringLiteral("Pfad"), QStringLiteral("Dauer")}
                         : QStringList{QStringLiteral("Title"), QStringLiteral("Artist"), QStringLiteral("Album"),
                                       QStringLiteral("Genre"), QStringLiteral("Path"), QStringLiteral("Duration")});
    // Both are watched, because key presses arrive at the grid itself but mouse events at its
    // viewport.
    AudioGrid->installEventFilter(this);
    AudioGrid->viewport()->installEventFilter(this);
    v->addWidget(AudioGrid, 1);

    auto button = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setMinimumHeight(30);
        return b;
    };
    OpenAudioBitBtn = button("OpenAudioBitBtn", Translate(7160));
    StartRipperBitBtn = button("StartRipperBitBtn", Translate(7161));
    DeleteAudioBitBtn = button("DeleteAudioBitBtn", Translate(7162));
    PlayBitBtn = button("PlayBitBtn", QStringLiteral("Play"));
    StopBitBtn = button("StopBitBtn", QStringLiteral("Stop"));
    InfoBitBtn = button("InfoBitBtn", QStringLiteral("Audio Info"));
    auto *row = new QHBoxLayout;
    for (QPushButton *b : {OpenAudioBitBtn, StartRipperBitBtn, DeleteAudioBitBtn})
        row->addWidget(b);
    row->addStretch(1);
    for (QPushButton *b : {PlayBitBtn, StopBitBtn, InfoBitBtn})
        row->addWidget(b);
    v->addLayout(row);

    connect(OpenAudioBitBtn, &QPushButton::clicked, this, &AudioTabsheet::OpenAudioBitBtnClick);
    connect(StartRipperBitBtn, &QPushButton::clicked, this, &AudioTabsheet::StartRipperBitBtnClick);
    connect(DeleteAudioBitBtn, &QPushButton::clicked, this, &AudioTabsheet::DeleteAudioBitBtnClick);
    connect(PlayBitBtn, &QPushButton::clicked, this, &AudioTabsheet::PlayBitBtnClick);
    connect(StopBitBtn, &QPushButton::clicked, this, &AudioTabsheet::StopBitBtnClick);
    connect(InfoBitBtn, &QPushButton::clicked, this, &AudioTabsheet::InfoBitBtnClick);

    // One information window is kept for the life of the page and filled again for each title.
    m_info = new CheckAudioForm(m_ctx.dialogs, this);
    connect(m_info, &CheckAudioForm::helpRequested, this, [this] {
        OpenDocument(m_ctx.folders.programFolder + m_ctx.branding.helpFolder + m_ctx.branding.helpFile);
    });
}

// Stops playback and lets go of the file while the page is still whole; the player itself is a
// child and is deleted later by the base class.
AudioTabsheet::~AudioTabsheet()
{
    closePreview();
}

QString AudioTabsheet::Translate(int number) const
{
    return m_ctx.Translate(number);
}

// Read back from the header, so the information window uses the same word as the grid.
QString AudioTabsheet::durationCaption() const
{
    return AudioGrid->horizontalHeaderItem(PLDuration)->text();
}

QString AudioTabsheet::audioFileFilter() const
{
    // File names on Linux keep their case; both spellings are offered.
    return (m_ctx.isGerman() ? QStringLiteral("Audio Dateien") : QStringLiteral("Audio Files"))
           + QStringLiteral(" (*.mp3 *.wav *.wma *.MP3 *.WAV *.WMA)");
}

QString AudioTabsheet::startFolder() const
{
    // The remembered folder may have been removed since, or sit on a drive that is not there; the
    // Documents folder is used then.
    const QString &last = m_ctx.settings.audioPath;
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// ---- the list ----------------------------------------------------------

int AudioTabsheet::fillRows()
{
    // Without a slideshow the grid becomes empty and the sum is 0. The cells are listed in the
    // order of the columns and headers, so a new column has to be added in all three places.
    // setItem deletes the item it replaces.
    const int rows = m_show ? int(m_show->audio.size()) : 0;
    AudioGrid->setRowCount(rows);
    int total = 0;
    for (int r = 0; r < rows; ++r) {
        const AudioEntry &a = m_show->audio[size_t(r)];
        const QString cells[ColumnCount] = {a.title, a.artist, a.album, a.genre, a.path,
                                            AudioList::DurationText(a.duration)};
        for (int c = 0; c < ColumnCount; ++c)
            AudioGrid->setItem(r, c, cell(cells[c]));
        total += a.duration;
    }
    return total;
}

void AudioTabsheet::showAudioList()
{
    const int total = fillRows();
    // The labels lie outside this page and may be missing, so each is tested before use.
    if (m_labels.AudioTrackLBL)
        m_labels.AudioTrackLBL->setText(QString::number(AudioGrid->rowCount()));
    if (m_labels.AudioTimeLabel)
        m_labels.AudioTimeLabel->setText(AudioList::AudioTimeText(total));
}

void AudioTabsheet::UpdateAudioLength()
{
    // Brings the durations in the list up to date first, since showAudioList only adds up what is
    // stored there.
    if (m_show)
        AudioList::UpdateAudioLength(m_show->audio);
    showAudioList();
}

void AudioTabsheet::LoadAudioList()
{
    if (!m_show)
        return;
    AudioList::LoadAudioList(*m_show, MakeAudioListContext(m_ctx));
    showAudioList();
    UpdateShowLength();
}

std::vector<int> AudioTabsheet::UpdateShowLength(bool afterCellEdit)
{
    std::vector<int> mended;
    if (!m_show)
        return mended;
    const int count = int(m_show->pictures.size());
    const int seconds = ShowAccounting::ShowSeconds(
        m_show->pictures, afterCellEdit ? ShowAccounting::kEmptyAfterCellEdit : ShowAccounting::kEmptyAfterListChange,
        &mended);
    if (m_labels.PicNrLabel)
        m_labels.PicNrLabel->setText(QString::number(count));
    if (m_labels.ShowTimeLabel)
        m_labels.ShowTimeLabel->setText(ShowAccounting::ShowTimeText(seconds, count));
    if (m_labels.ZielfensterLabel)
        m_labels.ZielfensterLabel->setText(Translate(594) + u' ' + QString::number(count) + u' ' + Translate(595));
    if (afterCellEdit)
        return mended;
    if (m_labels.ShowCDSizeLabel)
        m_labels.ShowCDSizeLabel->setText(ShowAccounting::SizeText(ShowAccounting::SizeEstimateMb(m_show->folder)));
    if (showLengthChanged)
        showLengthChanged();
    return mended;
}

std::vector<int> AudioTabsheet::selectedRows() const
{
    std::vector<int> rows;
    for (const QModelIndex &index : AudioGrid->selectionModel()->selectedRows())
        rows.push_back(index.row());
    // The selection model promises no order, while callers rely on ascending rows: lastSelectedRow
    // takes the last one as the highest.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Prefers the current row, but only if it is selected: a Ctrl click can deselect a row and still
// leave it current. With rows 2 and 5 selected and the current row 3 not, the answer is 5. With no
// selection it is -1, which the callers treat as no title.
int AudioTabsheet::lastSelectedRow() const
{
    const int current = AudioGrid->currentRow();
    if (current >= 0 && AudioGrid->selectionModel()->isRowSelected(current, QModelIndex()))
        return current;
    const std::vector<int> rows = selectedRows();
    return rows.empty() ? -1 : rows.back();
}

// A row outside the grid only clears the selection, so selectRow(0) is fine on an empty list.
void AudioTabsheet::selectRow(int row)
{
    AudioGrid->clearSelection();
    if (row >= 0 && row < AudioGrid->rowCount())
        AudioGrid->selectRow(row);
}

void AudioTabsheet::slideshowReplaced()
{
    // Player and information window still refer to a title of the previous slideshow, so both are
    // put away before the new rows appear.
    closePreview();
    m_info->hide();
    // The counters are the lifecycle's to reset; only the rows follow.
    fillRows();
}

// ---- adding, removing, moving ------------------------------------------

void AudioTabsheet::OpenAudioBitBtnClick()
{
    if (!m_show)
        return;
    const AudioListContext ctx = MakeAudioListContext(m_ctx);
    // Tested before the file dialog, so that nobody picks files for a list that is already full.
    if (int(m_show->audio.size()) >= AudioList::kMaxTitles) {
        m_ctx.dialogs->message(AudioList::LimitMessage(ctx));
        return;
    }
    const QStringList files = m_ctx.dialogs->openFiles(Translate(1003), startFolder(), audioFileFilter());
    if (!files.isEmpty())
        m_ctx.modified = true;
    // AddAudioFiles works on a copy of the remembered folder. What it leaves there is stored back
    // even if adding stopped early, and audioChanged is likewise called before the early return.
    QString audioPath = m_ctx.settings.audioPath;
    const bool completed = AudioList::AddAudioFiles(*m_show, files, ctx, audioPath);
    m_ctx.settings.audioPath = audioPath;
    if (!files.isEmpty() && audioChanged)
        audioChanged();
    if (!completed)
        return;   // Audio.ini stays as it was; the list shown is still right
    showAudioList();
    selectRow(0);
    UpdateShowLength();
}

void AudioTabsheet::DeleteAudioBitBtnClick()
{
    if (!m_show)
        return;
    m_ctx.modified = true;
    const std::vector<int> rows = selectedRows();
    if (rows.empty()) {
        m_ctx.dialogs->message(Translate(10018));
        return;
    }
    if (!m_ctx.dialogs->askYesNo(Translate(1006) + u'?'))
        return;
    // The player may hold one of the titles about to go, so its file is released before the rows
    // are removed.
    closePreview();
    AudioList::RemoveAudioRows(*m_show, rows);
    // The audio time and the size follow the titles that are left.
    showAudioList();
    UpdateShowLength();
}

void AudioTabsheet::moveRows(const std::vector<int> &rows, int before)
{
    if (!m_show)
        return;
    // The answer is the row where the moved titles now begin; a negative one means nothing was
    // moved, and neither the modified mark nor the grid is touched.
    const int first = AudioList::MoveAudioRows(*m_show, rows, before);
    if (first < 0)
        return;
    m_ctx.modified = true;
    showAudioList();
    AudioGrid->clearSelection();
    // Selects the moved titles at their new place. Only valid row numbers count: for rows 1 and 3
    // and a first row of 4, rows 4 and 5 are selected. Select without a clearing flag adds each
    // row to those already chosen.
    const int count = int(std::count_if(rows.begin(), rows.end(),
                                        [this](int r) { return r >= 0 && r < int(m_show->audio.size()); }));
    for (int r = first; r < first + count && r < AudioGrid->rowCount(); ++r)
        AudioGrid->selectionModel()->select(AudioGrid->model()->index(r, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void AudioTabsheet::StartRipperBitBtnClick()
{
    if (!m_show || m_show->folder.isEmpty())
        return;
    // The ripper writes into the folder, which a new slideshow may not have yet.
    QDir().mkpath(m_show->folder);
    AudioList::StartRipper(*m_show, MakeAudioListContext(m_ctx), m_ctx.folders.settingsFolder,
                           m_ctx.folders.programFolder);
    if (audioChanged)
        audioChanged();
    showAudioList();
    UpdateShowLength();
}

// ---- listening and the information window ------------------------------

void AudioTabsheet::ensurePlayer()
{
    // Created at the first listen and then reused, so the error handler is connected just once.
    if (!m_player) {
        m_player = new QMediaPlayer(this);
        // A file the backend cannot play leaves the preview silent; the
        // rest of the page does not depend on it.
        connect(m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error, const QString &text) {
            if (error != QMediaPlayer::NoError)
                m_ctx.errorLog.append(QStringLiteral("AudioPreview: ") + text);
        });
    }
    // The sound output is looked for at every listen, so a device plugged
    // in later is used. Without any, the player gets no output at all: the
    // FFmpeg backend would otherwise write into a sink that never opened.
    const bool haveDevice = !QMediaDevices::audioOutputs().isEmpty();
    if (haveDevice && !m_output) {
        m_output = new QAudioOutput(this);
        m_player->setAudioOutput(m_output);
    } else if (!haveDevice && m_output) {
        // The player is detached first, so that it does not keep using an output that is being
        // deleted.
        m_player->setAudioOutput(nullptr);
        delete m_output;
        m_output = nullptr;
    }
}

// Loads the title without starting it. Setting the same source again would stop playback and go
// back to the start, so a click on the title being heard leaves it running. A row of -1, the
// answer for no selection, gives false.
bool AudioTabsheet::takeTitle(int row)
{
    if (!m_show || row < 0 || row >= int(m_show->audio.size()))
        return false;
    ensurePlayer();
    const QUrl url = QUrl::fromLocalFile(m_show->audio[size_t(row)].path);
    if (m_player->source() != url)
        m_player->setSource(url);
    return true;
}

// Prepares the clicked title so that Play can start it. The message appears when the click left
// nothing selected, as a Ctrl click on the only selected row does.
void AudioTabsheet::AudioGridClick()
{
    if (!takeTitle(lastSelectedRow()))
        m_ctx.dialogs->message(Translate(10020));
}

void AudioTabsheet::PlayBitBtnClick()
{
    if (!takeTitle(lastSelectedRow())) {
        m_ctx.dialogs->message(Translate(10023));
        return;
    }
    m_player->play();
}

void AudioTabsheet::StopBitBtnClick()
{
    stopPreview();
}

// Keeps the source, so Play can start the same title again; closePreview also gives up the file.
void AudioTabsheet::stopPreview()
{
    if (m_player && m_player->playbackState() != QMediaPlayer::StoppedState)
        m_player->stop();
}

void AudioTabsheet::closePreview()
{
    if (!m_player)
        return;
    m_player->stop();
    // An empty source makes the player drop its media, and the next takeTitle then loads afresh
    // even for the same path.
    m_player->setSource(QUrl());
}

void AudioTabsheet::InfoBitBtnClick()
{
    stopPreview();
    const int row = lastSelectedRow();
    if (!m_show || row < 0 || row >= int(m_show->audio.size())) {
        m_ctx.dialogs->message(Translate(10023));
        return;
    }
    // The window gets its context and the duration caption before it is shown for the file.
    m_info->prepare(m_ctx, durationCaption());
    m_info->showFor(m_show->audio[size_t(row)].path);
}

bool AudioTabsheet::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == AudioGrid && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        DeleteAudioBitBtnClick();
        // Reports the key as handled, so the grid does not see it as well.
        return true;
    }
    if (watched == AudioGrid->viewport() && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // A click beside the titles chooses none and is no mistake to
        // complain about.
        if (!AudioGrid->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint()).isValid())
            return QWidget::eventFilter(watched, event);
        // After the view has updated the selection.
        const bool handled = QWidget::eventFilter(watched, event);
        // A filter runs ahead of the view's own handling, so a direct call could read the old
        // selection. The queued call also lets the mouse event finish before a message box can
        // open.
        QMetaObject::invokeMethod(this, &AudioTabsheet::AudioGridClick, Qt::QueuedConnection);
        return handled;
    }
    return QWidget::eventFilter(watched, event);
}
