#pragma once

#include "core/PlayerFrames.h"
#include "core/PlayerSequence.h"
#include "core/PlayerShow.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPoint>
#include <QTimer>
#include <QWidget>

#include <memory>

class QAudioOutput;
class QMediaPlayer;

// The player's window: shows one slideshow, full screen or in a window,
// with its music. Esc ends it, space pauses, the arrow keys step. In screen
// saver mode any key or mouse movement ends it.
class PlayerWindow : public QWidget
{
    Q_OBJECT
public:
    struct Options {
        bool screensaver = false;
        bool audio = true;
        // Frame size; empty takes the screen (full screen) or a window size.
        QSize frameSize;
        // Transition styles per picture; empty resolves the show's names.
        std::vector<int> styles;
    };

    PlayerWindow(PlayerShow show, const PlayerTexts &texts, Options options, QWidget *parent = nullptr);
    ~PlayerWindow() override;

    // Shows the window and starts the clock.
    void start();
    // Moves the show's clock to `ms` after the start and draws that moment,
    // without the running timer (for checking frames).
    void showAt(qint64 ms);

    const QImage &currentFrame() const { return m_frame; }
    const PlayerSequence &sequence() const { return m_sequence; }
    PlayerFrames &frames() { return *m_frames; }
    bool userEnded() const { return m_userEnded; }

signals:
    // The show ended: by itself, by Esc or by the screen saver's wake-up.
    void finished();

protected:
    void paintEvent(QPaintEvent *) override;
    void keyPressEvent(QKeyEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void closeEvent(QCloseEvent *) override;

private:
    void tick();
    void draw(qint64 ms);
    void end(bool byUser);
    void playTitle(int index);

    PlayerTexts m_texts;
    Options m_options;
    bool m_fullscreen;
    std::unique_ptr<PlayerFrames> m_frames;
    PlayerSequence m_sequence;
    QElapsedTimer m_clock;
    QTimer m_timer;
    QImage m_frame;
    bool m_ended = false;
    bool m_userEnded = false;
    QPoint m_firstMouse{-1, -1};
    QMediaPlayer *m_media = nullptr;
    QAudioOutput *m_audioOut = nullptr;
    QStringList m_titles;
    int m_title = 0;
    bool m_endless = false;
};
