#pragma once

#include "PlayerSequence.h"
#include "PlayerShow.h"
#include "render/TransitionRenderer.h"

#include <QFuture>
#include <QImage>
#include <QThreadPool>
#include <QSize>

#include <functional>
#include <map>
#include <vector>

// How one picture of the show looks on the screen: fitted on the
// background colour, with its caption and its file name when those are
// switched on. `picture` is already decoded; a null picture gives the
// background alone.
QImage ComposeKeyFrame(const PlayerShow &show, const PlayerPicture &entry, const QImage &picture, QSize screen);

// Decodes and composes a picture for the screen (the closing picture when
// `entry` has an empty path and `closing` is given).
QImage MakeKeyFrame(const PlayerShow &show, const PlayerPicture &entry, QSize screen, const QImage &closing = {});

// The closing picture shipped with the player for an edition and language.
QImage ClosingPicture(bool melvoraEdition, bool german);

// The frames of one show at one screen size. Key frames are decoded and
// composed ahead of time on worker threads, a few pictures in advance, so
// a large picture is ready before its transition begins; transitions are
// drawn by the same renderer as the video.
class PlayerFrames
{
public:
    // `styles[i]` is the transition into picture i. With the closing
    // picture the show gains one last entry with an empty path.
    PlayerFrames(PlayerShow show, QSize screen, std::vector<int> styles, QImage closing = {});
    ~PlayerFrames();
    PlayerFrames(const PlayerFrames &) = delete;
    PlayerFrames &operator=(const PlayerFrames &) = delete;

    // Picture entries in show order, the closing picture included.
    int count() const { return int(m_entries.size()); }
    const PlayerPicture &entry(int i) const { return m_entries[i]; }
    int styleOf(int i) const { return m_styles[i]; }
    QSize screen() const { return m_screen; }
    const PlayerShow &show() const { return m_show; }

    // Starts decoding `index` and the next pictures in the background and
    // drops key frames that are far away (the one before `index` is kept
    // while it is there, for the transition out of it).
    void prefetch(int index);
    // The key frame of picture `index` (the background for kBackground);
    // waits for it when it is not decoded yet.
    QImage keyFrame(int index);
    // The frame of a view: the key frame once its transition is over, else
    // the renderer's step between the two key frames.
    QImage frame(const PlayerSequence::View &view);

    static constexpr int kAhead = 2;

private:
    PlayerShow m_show;
    QSize m_screen;
    std::vector<PlayerPicture> m_entries;
    std::vector<int> m_styles;
    QImage m_closing;
    QImage m_background;
    TransitionRenderer m_renderer;
    // One worker decodes the pictures in the order they are needed, leaving
    // the other core to the transitions.
    QThreadPool m_decoder;
    std::map<int, QFuture<QImage>> m_pending;
    QImage m_out;
};

// Styles of the pictures' transitions, each name resolved once (a random
// name draws its style here); the closing picture is faded in.
std::vector<int> ResolveStyles(const PlayerShow &show, bool withClosing,
                               const std::function<int(const QString &)> &styleOfName);
