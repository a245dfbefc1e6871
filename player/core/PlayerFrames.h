#pragma once

#include "PlayerSequence.h"
#include "PlayerShow.h"
#include "render/TransitionRenderer.h"

#include <QFuture>
#include <QImage>
#include <QPainter>
#include <QThreadPool>
#include <QSize>

#include <functional>
#include <map>
#include <memory>
#include <vector>

// How one picture of the show looks on the screen: fitted on the
// background colour by the rule of the video's key frames, with its caption
// drawn as the video draws it when captions are switched on. `picture` is
// already decoded; a null picture gives the background alone.
QImage ComposeKeyFrame(const PlayerShow &show, const PlayerPicture &entry, const QImage &picture, QSize screen);

// The file name, when file names are switched on, drawn over the top left
// of `area`. The window draws it over whatever frame it shows, so a
// transition never blends two names into each other.
void DrawFileName(QPainter &p, const PlayerShow &show, const QString &fileName, const QRect &area);

// Decodes and composes a picture for the screen (the closing picture when
// `entry` has an empty path and `closing` is given).
QImage MakeKeyFrame(const PlayerShow &show, const PlayerPicture &entry, QSize screen, const QImage &closing = {});

// The closing picture shipped with the player for an edition and language.
QImage ClosingPicture(bool melvoraEdition, bool german);

// The frames of one show at one screen size. Ahead of time, a worker
// decodes each picture at a reduced DCT scale, fits and composes it for the
// screen and works out its transition's mask or map, a few pictures in
// advance, so a large picture is ready before its transition begins and the
// transition's first frame costs no more than the others. Transitions are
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
    // Whether picture `index` is decoded and its transition worked out
    // (always for the background); starts it when it is not asked for yet.
    // Never waits.
    bool ready(int index);
    // Whether everything a view's frame needs is ready.
    bool ready(const PlayerSequence::View &view);
    // The key frame of picture `index` (the background for kBackground);
    // waits for it when it is not decoded yet.
    QImage keyFrame(int index);
    // The frame of a view: the key frame once its transition is over, else
    // the renderer's step between the two key frames. The frame stays valid
    // while the next one is drawn, so a window may hold on to it.
    QImage frame(const PlayerSequence::View &view);

    static constexpr int kAhead = 2;

private:
    // What the worker hands over for one picture: its key frame and a
    // renderer set up for the transition into it.
    struct Prepared {
        QImage key;
        std::shared_ptr<TransitionRenderer> renderer;
    };
    Prepared prepared(int index);

    PlayerShow m_show;
    QSize m_screen;
    std::vector<PlayerPicture> m_entries;
    std::vector<int> m_styles;
    QImage m_closing;
    QImage m_background;
    // One worker prepares the pictures in the order they are needed,
    // leaving the other core to the transitions.
    QThreadPool m_decoder;
    std::map<int, QFuture<Prepared>> m_pending;
    // Frames are drawn into these two in turn: the one handed out last is
    // still shown while the next is drawn, and is never copied.
    QImage m_out[2];
    int m_nextOut = 0;
};

// Styles of the pictures' transitions, each name resolved once (a random
// name draws its style here); the closing picture is faded in.
std::vector<int> ResolveStyles(const PlayerShow &show, bool withClosing,
                               const std::function<int(const QString &)> &styleOfName);
