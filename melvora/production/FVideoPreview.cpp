/*
 * Builds the preview window and ties its buttons and position bar to one media player. play()
 * loads a local file, shows the window and starts it; from then on the player's signals drive the
 * bar, and dragging the bar seeks in the player. Hiding the window stops playback, so the close
 * button only has to hide it.
 */
#include "FVideoPreview.h"

#include <QAudioOutput>
#include <QBoxLayout>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QAudioDevice>
#include <QPushButton>
#include <QSlider>
#include <QUrl>
#include <QVideoWidget>

FVideoPreview::FVideoPreview(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FVideoPreview"));
    setWindowTitle(QStringLiteral("Video Vorschau"));
    auto *v = new QVBoxLayout(this);
    m_video = new QVideoWidget;
    m_video->setMinimumSize(320, 240);
    v->addWidget(m_video, 1);
    PositionBar = new QSlider(Qt::Horizontal);
    PositionBar->setObjectName(QStringLiteral("PositionBar"));
    v->addWidget(PositionBar);
    auto *row = new QHBoxLayout;
    PlayBtn = new QPushButton(QStringLiteral("Play"));
    PauseBtn = new QPushButton(QStringLiteral("Pause"));
    StopBtn = new QPushButton(QStringLiteral("Stop"));
    SchliessenBtn = new QPushButton(QStringLiteral("Schliessen"));
    for (QPushButton *b : {PlayBtn, PauseBtn, StopBtn})
        row->addWidget(b);
    row->addStretch(1);
    row->addWidget(SchliessenBtn);
    v->addLayout(row);

    m_player = new QMediaPlayer(this);
    // Without a sound device the player's audio path fails (Qt 6.4's FFmpeg
    // backend writes to a sink that is not there); the picture still plays.
    if (!QMediaDevices::defaultAudioOutput().isNull())
        m_player->setAudioOutput(new QAudioOutput(this));
    m_player->setVideoOutput(m_video);

    connect(PlayBtn, &QPushButton::clicked, m_player, &QMediaPlayer::play);
    // Works as a toggle: in any state but playing, stopped included, it starts playback.
    connect(PauseBtn, &QPushButton::clicked, this, [this] {
        if (m_player->playbackState() == QMediaPlayer::PlayingState)
            m_player->pause();
        else
            m_player->play();
    });
    connect(StopBtn, &QPushButton::clicked, m_player, &QMediaPlayer::stop);
    connect(SchliessenBtn, &QPushButton::clicked, this, [this] {
        // Hiding comes first, so hideEvent() has stopped the player before the callback runs; the
        // callback may be unset.
        hide();
        if (closeProduction)
            closeProduction();
    });
    connect(m_player, &QMediaPlayer::durationChanged, this, [this](qint64 ms) { PositionBar->setRange(0, int(ms)); });
    // While the user holds the handle, playback must not pull it away. setValue() here causes no
    // seek, because sliderMoved comes only from dragging.
    connect(m_player, &QMediaPlayer::positionChanged, this, [this](qint64 ms) {
        if (!PositionBar->isSliderDown())
            PositionBar->setValue(int(ms));
    });
    connect(PositionBar, &QSlider::sliderMoved, m_player, [this](int ms) { m_player->setPosition(ms); });
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus s) {
        if (s == QMediaPlayer::EndOfMedia) {
            // Back to the start, paused, ready to be played again.
            m_player->setPosition(0);
            // Pausing keeps the player at position 0, so Play and Pause both start the video again
            // from there.
            m_player->pause();
        }
    });
    resize(660, 520);
}

void FVideoPreview::play(const QString &file)
{
    m_player->setSource(QUrl::fromLocalFile(file));
    show();
    raise();
    m_player->play();
}

void FVideoPreview::hideEvent(QHideEvent *event)
{
    m_player->stop();
    QWidget::hideEvent(event);
}
