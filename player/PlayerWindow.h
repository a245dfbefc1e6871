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

class PlayerMusic;
class QWindow;

// The player's window: shows one slideshow, full screen or in a window,
// with its music. Esc ends it, space pauses and resumes, the arrow keys
// step (at any time with manual advance, else while paused). In screen
// saver mode any key or mouse movement ends it, unless it draws into the
// screensaver's window: then the screensaver watches the user and ends it.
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
        // A window of the desktop's screensaver to draw into (an X window
        // id) and its size; 0 for a window of the player's own.
        unsigned long parentWindow = 0;
        QSize parentSize;
    };

    PlayerWindow(PlayerShow show, const PlayerTexts &texts, Options options, QWidget *parent = nullptr);
    ~PlayerWindow() override;

    // Shows the window; the show's clock and the music start once the first
    // picture is ready, with the loading text up until then.
    void start();
    // Moves the show's clock to `ms` after the start and draws that moment,
    // waiting for its pictures, without the running timer (for checking
    // frames).
    void showAt(qint64 ms);

    // The text laid over the picture: the loading text, or the pause band's
    // text; empty when there is none.
    QString overlayText() const;
    // True while the show's clock runs.
    bool running() const { return m_clock.isValid(); }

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
    void resizeEvent(QResizeEvent *) override;

private:
    void tick();
    // The show's own time: the clock less the time it stood waiting for a
    // picture.
    qint64 showTime() const;
    // Draws the moment `ms` of the show. Without `wait`, a moment whose
    // pictures are not prepared yet is not drawn: the show stands still,
    // the last frame stays up, and the window stays responsive.
    void draw(qint64 ms, bool wait);
    void end(bool byUser);
    void startMusic();
    void fitFramesToWindow();
    bool wakesOnInput() const;
    void followParent();

    PlayerTexts m_texts;
    Options m_options;
    // The screensaver's window this one sits in, when there is one.
    QWindow *m_foreign = nullptr;
    bool m_fullscreen;
    std::unique_ptr<PlayerFrames> m_frames;
    PlayerSequence m_sequence;
    QElapsedTimer m_clock;
    QTimer m_timer;
    QTimer m_resizeTimer;
    QTimer m_parentWatch;        // follows the screensaver's window
    std::vector<int> m_styles;   // transition into each picture
    QImage m_closing;
    QImage m_frame;
    PlayerSequence::View m_shown;
    qint64 m_lagMs = 0;          // time the show stood waiting for pictures
    qint64 m_waitingAt = -1;     // show time it stands at, while waiting
    bool m_ended = false;
    bool m_userEnded = false;
    QPoint m_firstMouse{-1, -1};
    std::unique_ptr<PlayerMusic> m_music;
    QStringList m_titles;
    bool m_endless = false;
};
