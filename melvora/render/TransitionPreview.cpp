/*
 * Plays a transition by rendering one frame per timer tick into m_frame, which paintEvent() then
 * scales into the widget. play() stores the pair and replay() resets the counters and starts the
 * timer; from there step() advances until the run ends or, when looping, turns round.
 */
#include "TransitionPreview.h"

#include <QPainter>

#include <algorithm>

namespace {
constexpr int kFrameInterval = 40; // 25 frames a second, as in a PAL video
}

TransitionPreview::TransitionPreview(QWidget *parent) : QWidget(parent)
{
    m_timer.setInterval(kFrameInterval);
    connect(&m_timer, &QTimer::timeout, this, &TransitionPreview::step);
    // Qt no longer clears the background, so paintEvent() has to cover the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TransitionPreview::setStyle(int style)
{
    m_renderer.setStyle(style);
}

void TransitionPreview::setDuration(int milliseconds)
{
    // 1000 ms give 25 frames; the minimum of 1 keeps the division in step() valid.
    m_frames = std::max(1, milliseconds / kFrameInterval);
}

void TransitionPreview::showPicture(const QImage &picture)
{
    stop();
    m_frame = picture;
    update();
}

void TransitionPreview::play(const QImage &from, const QImage &to, bool loop)
{
    // Stopping comes before the null check, so a null picture ends a running transition but leaves
    // the stored pair for replay().
    stop();
    if (from.isNull() || to.isNull())
        return;
    m_from = from;
    m_to = to.size() == from.size() ? to : to.scaled(from.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    m_loop = loop;
    replay();
}

void TransitionPreview::replay()
{
    stop();
    if (m_from.isNull())
        return;
    m_index = 0;
    m_backwards = false;
    renderAt(0);
    m_timer.start();
}

void TransitionPreview::stop()
{
    m_timer.stop();
}

void TransitionPreview::step()
{
    ++m_index;
    // With 25 frames progress moves in steps of 4 and reaches exactly 100 on the last.
    renderAt(m_index * 100 / m_frames);
    if (m_index < m_frames)
        return;
    if (!m_loop) {
        // Stopped before the signal, so a slot may call play() and its timer keeps running.
        m_timer.stop();
        emit finished();
        return;
    }
    // Back the other way: the new picture becomes the old one.
    m_index = 0;
    // The next tick starts at index 1, so progress 0 is not rendered again at the turn.
    m_backwards = !m_backwards;
}

void TransitionPreview::renderAt(int progress)
{
    const QImage &a = m_backwards ? m_to : m_from;
    const QImage &b = m_backwards ? m_from : m_to;
    m_renderer.render(a, b, progress, m_frame);
    update();
}

QSize TransitionPreview::sizeHint() const
{
    return m_frame.isNull() ? QSize(440, 329) : m_frame.size();
}

void TransitionPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (m_frame.isNull())
        return;
    const QSize shown = m_frame.size().scaled(size(), Qt::KeepAspectRatio);
    painter.drawImage(QRect(QPoint((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown), m_frame);
}
