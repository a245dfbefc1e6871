#pragma once

#include "TransitionRenderer.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

// A small player for one transition style between two pictures: the six
// previews of the transition bar and the preview of the per-picture dialog.
// It plays once (a still first picture, then the transition to the second)
// or in a loop that goes back and forth between the two pictures. The
// frames come from TransitionRenderer, so they are the frames the video
// production renders for the same style.
class TransitionPreview : public QWidget
{
    Q_OBJECT

public:
    explicit TransitionPreview(QWidget *parent = nullptr);

    // A style 0 … 176; any other number leaves the current style.
    void setStyle(int style);
    int style() const { return m_renderer.style(); }

    // Length of one transition run; the frames advance on a timer of
    // frameInterval() milliseconds.
    void setDuration(int milliseconds);
    int frameInterval() const { return m_timer.interval(); }

    // Shows a picture at once, without a transition; stops a running one.
    void showPicture(const QImage &picture);
    // Plays the transition from `from` to `to` once, or back and forth
    // until stop(). Pictures of different sizes are fitted to `from`'s size.
    void play(const QImage &from, const QImage &to, bool loop = false);
    // Plays the last pair again from the start.
    void replay();
    void stop();
    bool isPlaying() const { return m_timer.isActive(); }

    // What the widget shows now, at the pictures' own size.
    QImage currentFrame() const { return m_frame; }
    QSize sizeHint() const override;

signals:
    // A run that plays once has reached its end.
    void finished();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void step();
    void renderAt(int progress);

    TransitionRenderer m_renderer;
    QTimer m_timer;
    QImage m_from;
    QImage m_to;
    QImage m_frame;
    int m_frames = 25;
    int m_index = 0;
    bool m_loop = false;
    bool m_backwards = false;
};
