#include "PlayerMusic.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

PlayerMusic::PlayerMusic(QStringList titles, bool repeat, QObject *parent)
    : QObject(parent), m_titles(std::move(titles)), m_repeat(repeat)
{
}

PlayerMusic::~PlayerMusic()
{
    stop();
}

bool PlayerMusic::haveSoundDevice()
{
    return !QMediaDevices::defaultAudioOutput().isNull();
}

void PlayerMusic::start()
{
    if (m_titles.isEmpty())
        return;
    // Without a sound device there is nothing to play on, and the media
    // backend must not be asked to: its audio thread then writes into a
    // sink that never opened, which takes the whole player down.
    if (!haveSoundDevice()) {
        QMetaObject::invokeMethod(this, &PlayerMusic::finished, Qt::QueuedConnection);
        return;
    }
    // The media objects are made only when there is something to play:
    // opening the audio backend takes a moment.
    if (!m_player) {
        m_player = new QMediaPlayer(this);
        m_output = new QAudioOutput(this);
        m_player->setAudioOutput(m_output);
        connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus s) {
            if (s == QMediaPlayer::EndOfMedia)
                onTitleOver(false);
            else if (s == QMediaPlayer::InvalidMedia)
                onTitleOver(true);
        });
        connect(m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error e) {
            if (e != QMediaPlayer::NoError)
                onTitleOver(true);
        });
    }
    m_failedInARow = 0;
    m_stopped = false;
    play(0);
}

void PlayerMusic::play(int index)
{
    m_current = index;
    m_player->setSource(QUrl::fromLocalFile(m_titles[index]));
    m_player->play();
    emit titleStarted(index);
}

void PlayerMusic::onTitleOver(bool failed)
{
    if (m_current < 0)
        return;
    // One title can report its failure twice (status and error).
    const int ended = m_current;
    m_current = -1;
    emit titleEnded(ended, !failed);
    m_failedInARow = failed ? m_failedInARow + 1 : 0;
    int next = ended + 1;
    if (next >= m_titles.size())
        next = m_repeat ? 0 : -1;
    if (next < 0 || m_failedInARow >= m_titles.size()) {
        m_player->stop();
        emit finished();
        return;
    }
    // The next title is started from the event loop, not from inside the
    // media player's own signal.
    QMetaObject::invokeMethod(
        this, [this, next] {
            if (!m_stopped)
                play(next);
        },
        Qt::QueuedConnection);
}

void PlayerMusic::setPaused(bool paused)
{
    if (!m_player || m_current < 0)
        return;
    if (paused)
        m_player->pause();
    else
        m_player->play();
}

void PlayerMusic::stop()
{
    m_stopped = true;
    m_current = -1;
    if (m_player)
        m_player->stop();
}
