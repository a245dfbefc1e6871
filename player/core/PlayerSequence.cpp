/*
 * Works out from the caller's millisecond clock which picture is being entered, which one it
 * replaces and how far the transition has come. The calls that pass a time in raise m_now and
 * never lower it. enter() sets the two picture indexes and m_phaseStart together, and view()
 * derives the progress from m_phaseStart and the current or paused time.
 */
#include "PlayerSequence.h"

#include <algorithm>

PlayerSequence::PlayerSequence(std::vector<qint64> holdMs, bool endless, bool manual, int transitionMs)
    : m_hold(std::move(holdMs)), m_endless(endless), m_manual(manual), m_transitionMs(std::max(1, transitionMs))
{
    // An empty show is finished from the start, which keeps the loop in advanceTo from indexing an
    // empty m_hold.
    m_finished = m_hold.empty();
}

qint64 PlayerSequence::passMs() const
{
    qint64 sum = 0;
    for (qint64 h : m_hold)
        sum += m_transitionMs + h;
    return sum;
}

void PlayerSequence::enter(int index, qint64 at)
{
    m_from = m_to;
    m_to = index;
    m_phaseStart = at;
}

PlayerSequence::View PlayerSequence::advanceTo(qint64 nowMs)
{
    m_now = std::max(m_now, nowMs);
    if (m_paused || m_finished)
        return view();
    // A picture that is held for no time still gets its transition, so
    // every step moves the clock on and the loop ends.
    for (;;) {
        // Each picture is entered at the moment the one before it left, not at m_now, so late
        // calls add no drift. With a 1000 ms transition and holds of 4000 and 2000, the pictures
        // leave at 5000 and 8000; a call at 8500 in endless play lands 500 ms into the first
        // picture again.
        const qint64 leaves = m_phaseStart + m_transitionMs + m_hold[m_to];
        if (m_now < leaves)
            break;
        if (m_to + 1 < count()) {
            enter(m_to + 1, leaves);
        } else if (m_endless) {
            enter(0, leaves);
        } else {
            m_finished = true;
            break;
        }
    }
    return view();
}

PlayerSequence::View PlayerSequence::view() const
{
    View v;
    v.from = m_from;
    v.to = m_to;
    v.finished = m_finished;
    const qint64 now = m_paused ? m_pausedAt : m_now;
    const qint64 elapsed = std::max<qint64>(0, now - m_phaseStart);
    v.progress = elapsed >= m_transitionMs ? 100 : int(elapsed * 100 / m_transitionMs);
    return v;
}

bool PlayerSequence::next(qint64 nowMs)
{
    m_now = std::max(m_now, nowMs);
    if (m_finished || !stepsByKey())
        return false;
    // Resuming comes before enter(), because setPaused shifts m_phaseStart by the paused time and
    // would otherwise push the new picture's start into the future.
    if (m_paused)
        setPaused(false, m_now);
    if (m_to + 1 < count())
        enter(m_to + 1, m_now);
    else if (m_endless)
        enter(0, m_now);
    else
        m_finished = true;
    return true;
}

bool PlayerSequence::previous(qint64 nowMs)
{
    m_now = std::max(m_now, nowMs);
    if (m_finished || !stepsByKey())
        return false;
    if (m_paused)
        setPaused(false, m_now);
    if (m_to > 0)
        enter(m_to - 1, m_now);
    else if (m_endless)
        enter(count() - 1, m_now);
    else
        m_phaseStart = m_now - m_transitionMs;   // the first picture starts its time again
    return true;
}

void PlayerSequence::setPaused(bool paused, qint64 nowMs)
{
    m_now = std::max(m_now, nowMs);
    if (paused == m_paused)
        return;
    if (paused) {
        m_pausedAt = m_now;
    } else {
        // The time spent paused does not count.
        m_phaseStart += m_now - m_pausedAt;
    }
    m_paused = paused;
}
