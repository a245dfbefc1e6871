#pragma once

#include "FrameList.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

class ErrorLog;

// The pictures of a frame list, made a few runs ahead of the encoder on a
// thread of their own, so that reading work pictures and drawing
// transitions run beside the encoding instead of between its frames.
//
// Key frames are read from their work pictures in the folder. Transition
// frames are drawn from the two key frames around them when they are
// needed and are never written as files: a transition costs no picture
// compression and no disk traffic, and only a few of its frames are in
// memory at any time.
class FrameFeed
{
public:
    struct Setup {
        FrameList::Runs runs;
        QString folder;               // where the key frames are
        QSize size;                   // the frame size
        QColor background = Qt::black;
        QHash<int, int> styles;       // transition style by the key frame it leaves
        int transitionFrames = 20;    // frames of one transition
        ErrorLog *errors = nullptr;   // may be null
        int ahead = 2;                // runs made ahead of the reader
    };

    struct Frame {
        QImage image;          // null when a key frame could not be read
        bool failed = false;   // making it threw (out of memory and the like)
    };

    explicit FrameFeed(Setup setup);
    ~FrameFeed();
    FrameFeed(const FrameFeed &) = delete;
    FrameFeed &operator=(const FrameFeed &) = delete;

    // The picture of a run. Runs are meant to be taken in ascending order,
    // as an encoder reads them; a run taken out of order is made at once.
    Frame take(int run);

    // The file a run names (a transition frame's name is a name only).
    QString fileOf(int run) const;

private:
    struct Made {
        int run = -1;
        Frame frame;
    };
    class Maker;
    void work();

    Setup m_setup;
    std::unique_ptr<Maker> m_maker;   // used by the worker only
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Made> m_ready;
    int m_wanted = 0;                 // the lowest run the reader may still ask for
    bool m_stop = false;
    bool m_done = false;              // the worker has made its last run
    std::thread m_worker;
};
