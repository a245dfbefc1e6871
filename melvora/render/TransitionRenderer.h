#pragma once

#include <QImage>

#include <memory>

// Draws the transition between two pictures of the same size at a progress
// of 0 … 100: progress 0 is the old picture, 100 the new one. The same
// inputs give the same pixels on every run and every machine.
//
// Style 0 is a hard cut (the new picture from the first step on); styles
// 1 … 176 are the registry's styles (TransitionStyles.h). A renderer keeps
// what it has worked out for a frame size and style (masks, polar maps), so
// the frames of one transition cost only the per-pixel pass. One renderer is
// used by one thread at a time.
class TransitionRenderer
{
public:
    TransitionRenderer();
    ~TransitionRenderer();
    TransitionRenderer(const TransitionRenderer &) = delete;
    TransitionRenderer &operator=(const TransitionRenderer &) = delete;

    // Takes a style 0 … 176; any other number is ignored and the current
    // style stays. Answers whether the style was taken.
    bool setStyle(int style);
    int style() const { return m_style; }

    // Works out now what the current style keeps for frames of `size` (its
    // mask or polar map), which the first frame would otherwise pay for.
    // A player calls it ahead of a transition, on a worker thread, so the
    // transition's first frame costs no more than the others.
    void prepare(QSize size);

    // Renders into `out`, which takes the pictures' size and format (32-bit
    // RGB or premultiplied ARGB; other formats are converted first). Answers
    // false, leaving `out` alone, when the pictures are empty or differ in size.
    bool render(const QImage &from, const QImage &to, int progress, QImage &out);
    QImage render(const QImage &from, const QImage &to, int progress);

    // The pixel format the renderer works in for a picture: the picture's
    // own when it is 32-bit RGB or premultiplied ARGB, else 32-bit RGB.
    static QImage::Format workingFormat(const QImage &picture);

private:
    struct Cache;
    std::unique_ptr<Cache> m_cache;
    int m_style = 0;
};
