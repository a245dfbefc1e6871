#pragma once

#include <QWidget>

#include <functional>
#include <vector>

class AppContext;
class CheckAudioForm;
class QAudioOutput;
class QLabel;
class QMediaPlayer;
class QPushButton;
class QTableWidget;
struct Slideshow;

// The counters of "Infos zur aktuellen Diashow" on step 1, which the music
// page keeps up to date together with the show time and size.
struct AccountingLabels {
    QLabel *PicNrLabel = nullptr;
    QLabel *ShowTimeLabel = nullptr;
    QLabel *AudioTrackLBL = nullptr;
    QLabel *AudioTimeLabel = nullptr;
    QLabel *ShowCDSizeLabel = nullptr;
    QLabel *ZielfensterLabel = nullptr;
};

// Step 2: the music of the open slideshow. The titles are copies in the
// project folder, listed in Audio.ini in play order; the rules of adding,
// removing and reordering are AudioList's, this page asks the user and
// shows the result. It also plays a title for a listen and does the
// accounting of the whole show.
class AudioTabsheet : public QWidget
{
    Q_OBJECT

public:
    enum Column { PLTitle, PLArtist, PlAlbum, PLGenre, PLPath, PLDuration, ColumnCount };

    explicit AudioTabsheet(AppContext &ctx, QWidget *parent = nullptr);
    ~AudioTabsheet() override;

    // The open slideshow (it belongs to the slideshow lifecycle) and the
    // labels of the accounting block.
    void setSlideshow(Slideshow *show) { m_show = show; }
    void setAccountingLabels(const AccountingLabels &labels) { m_labels = labels; }

    // The page's commands.
    void OpenAudioBitBtnClick();
    void StartRipperBitBtnClick();
    void InfoBitBtnClick();
    void PlayBitBtnClick();
    void StopBitBtnClick();
    void DeleteAudioBitBtnClick();
    void AudioGridClick();
    // What a drag of rows in the grid does: the rows move in front of row
    // `before` and Audio.ini is written in the new order.
    void moveRows(const std::vector<int> &rows, int before);

    // Rows of the grid from the slideshow's list, with the title count and
    // the audio time; no file is read.
    void showAudioList();
    // Reads playing time and tags of every title anew, then shows them.
    void UpdateAudioLength();
    // Audio.ini read again with the checks of a loaded slideshow, shown,
    // and the show length recomputed.
    void LoadAudioList();
    // Show time, picture count and size estimate into the labels. After the
    // edit of a single time cell the lighter form runs: empty times count
    // less and the folder is not measured. Answers the picture rows whose
    // unreadable time was set to "3 sec", for the picture grid to show.
    std::vector<int> UpdateShowLength(bool afterCellEdit = false);

    // Stops the preview when it plays; closing also lets go of the file.
    void stopPreview();
    void closePreview();
    // The open slideshow was replaced: its rows, no preview of the old one.
    void slideshowReplaced();

    // Selected rows in ascending order; the row the user selected last.
    std::vector<int> selectedRows() const;
    int lastSelectedRow() const;

    // The preview player, made at the first listen; null before.
    QMediaPlayer *player() const { return m_player; }
    CheckAudioForm &infoWindow() const { return *m_info; }

    // Music was added or ripped: the step change reads Audio.ini again.
    std::function<void()> audioChanged;
    // The show length was recomputed in full (the video estimate follows).
    std::function<void()> showLengthChanged;

    QTableWidget *AudioGrid = nullptr;
    QPushButton *OpenAudioBitBtn = nullptr;
    QPushButton *StartRipperBitBtn = nullptr;
    QPushButton *DeleteAudioBitBtn = nullptr;
    QPushButton *PlayBitBtn = nullptr;
    QPushButton *StopBitBtn = nullptr;
    QPushButton *InfoBitBtn = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString Translate(int number) const;
    QString durationCaption() const;
    QString audioFileFilter() const;
    QString startFolder() const;
    // Rows from the slideshow's list; answers the sum of their seconds.
    int fillRows();
    void selectRow(int row);
    void ensurePlayer();
    // The player's file becomes the title at row; answers false without one.
    bool takeTitle(int row);

    AppContext &m_ctx;
    Slideshow *m_show = nullptr;
    AccountingLabels m_labels;
    CheckAudioForm *m_info = nullptr;
    QMediaPlayer *m_player = nullptr;
    QAudioOutput *m_output = nullptr;
};
