#pragma once

#include <QWidget>

#include <functional>

class QMediaPlayer;
class QPushButton;
class QSlider;
class QVideoWidget;

// Plays the produced video: play, pause, stop and a position bar; at the end
// it rewinds and pauses. Stays on top of the other windows.
class FVideoPreview : public QWidget
{
    Q_OBJECT
public:
    explicit FVideoPreview(QWidget *parent = nullptr);

    // Opens the file and starts playing.
    void play(const QString &file);
    QMediaPlayer *player() const { return m_player; }

    QPushButton *PlayBtn = nullptr;
    QPushButton *PauseBtn = nullptr;
    QPushButton *StopBtn = nullptr;
    QPushButton *SchliessenBtn = nullptr;
    QSlider *PositionBar = nullptr;

    // "Schliessen" also closes the production window.
    std::function<void()> closeProduction;

protected:
    void hideEvent(QHideEvent *event) override;

private:
    QMediaPlayer *m_player = nullptr;
    QVideoWidget *m_video = nullptr;
};
