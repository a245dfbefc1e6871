#pragma once

#include <QObject>
#include <QStringList>

class QAudioOutput;
class QMediaPlayer;

// The music of a show: its titles played one after another, and from the
// first again when `repeat` is set (endless play). A title that cannot be
// played, because it is damaged or there is no sound device, is passed
// over; when no title plays at all the music gives up instead of trying
// round and round. The pictures never wait for the music.
class PlayerMusic : public QObject
{
    Q_OBJECT
public:
    PlayerMusic(QStringList titles, bool repeat, QObject *parent = nullptr);
    ~PlayerMusic() override;

    // Starts the first title.
    void start();
    void setPaused(bool paused);
    void stop();

    const QStringList &titles() const { return m_titles; }

    // Whether the system has a sound device to play on.
    static bool haveSoundDevice();
    // The title playing (or paused), -1 before the start and after the end.
    int current() const { return m_current; }

signals:
    // A title was started.
    void titleStarted(int index);
    // A title is over: played to its end, or passed over when it could not
    // be played.
    void titleEnded(int index, bool played);
    // The music ended: the last title is over (without repeat), no title
    // could be played, or there is no sound device.
    void finished();

private:
    void play(int index);
    void onTitleOver(bool failed);

    QStringList m_titles;
    bool m_repeat;
    QMediaPlayer *m_player = nullptr;
    QAudioOutput *m_output = nullptr;
    int m_current = -1;
    int m_failedInARow = 0;
    bool m_stopped = true;
};
