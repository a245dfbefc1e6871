#pragma once

#include <QtGlobal>

#include <vector>

// Which picture the player shows at a moment, and how far the transition
// into it has come. Pure bookkeeping over a millisecond clock that the
// caller supplies, so it runs the same under a test as under the window.
//
// Every picture is entered through a transition of `transitionMs`, then
// held for its own time. The first picture comes in from the empty
// background (`kBackground`). At the end of the last picture the show
// either starts over from the first picture (endless play) or finishes.
// The show always goes on by itself. In manual mode the arrow keys step
// back and forth at any time; otherwise they step only while the show is
// paused (the pause band offers them).
class PlayerSequence
{
public:
    static constexpr int kBackground = -1;
    static constexpr int kTransitionMs = 1000;

    struct View {
        int from = kBackground;  // picture left, or the background
        int to = 0;              // picture entered (or shown)
        int progress = 100;      // 0 … 100; 100 once the transition is over
        bool finished = false;   // the show has ended
        bool operator==(const View &) const = default;
    };

    PlayerSequence(std::vector<qint64> holdMs, bool endless, bool manual, int transitionMs = kTransitionMs);

    // Moves the show forward to `nowMs` (never backward) and tells what to
    // show. Any number of pictures may pass in one call.
    View advanceTo(qint64 nowMs);
    View view() const;

    // Arrow keys: the next or previous picture, entered through its
    // transition at once, and held for its full time from then on. At the
    // ends they wrap in endless play; next() on the last picture finishes
    // the show otherwise. Answers whether the show stepped.
    bool next(qint64 nowMs);
    bool previous(qint64 nowMs);
    bool stepsByKey() const { return m_manual || m_paused; }

    void setPaused(bool paused, qint64 nowMs);
    bool paused() const { return m_paused; }
    int count() const { return int(m_hold.size()); }
    // Length of one pass through the show without pauses.
    qint64 passMs() const;

private:
    void enter(int index, qint64 at);

    std::vector<qint64> m_hold;
    bool m_endless;
    bool m_manual;
    int m_transitionMs;
    int m_from = kBackground;
    int m_to = 0;
    qint64 m_phaseStart = 0;  // start of the current transition
    bool m_finished = false;
    bool m_paused = false;
    qint64 m_pausedAt = 0;
    qint64 m_now = 0;
};
