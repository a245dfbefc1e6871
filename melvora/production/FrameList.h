#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The frame list of a production: every work picture of the encoder folder
// in name order, a key frame repeated for as long as it is shown. A still
// shown for minutes is one run of many frames, never one entry per frame.
namespace FrameList {

// One work picture and how many frames in a row show it.
struct Run {
    QString name;
    qint64 count = 1;
};
using Runs = std::vector<Run>;

// "inp" + 4-digit position + "000Key.jpg"
QString keyFrameName(int position);
// "inp" + 4-digit position + 3-digit frame number + ".jpg"; the AVI path
// puts a "-" between the two numbers.
QString transitionFrameName(int position, int frame, bool aviPath = false);
// Names sorted as the file list orders them, a "-" not counting: each key
// frame comes before the transition frames that leave it.
QStringList sortedNames(QStringList names);
// The position of a key frame name, or -1 for a transition frame.
int keyPosition(const QString &name);
// For a transition frame's name: the key frame it leaves and its frame
// number (1 ...). False for any other name.
bool transitionOf(const QString &name, int *position, int *frame);

// The names of the key frames at `keyPositions` and of the transition
// frames between each key frame and the next one present, sorted as
// sortedNames() sorts them: the work pictures the engine path shows.
QStringList workNames(const QList<int> &keyPositions, int transitionFrames);

// Seconds of a picture from its time text ("5 sec"); `fallback` when the
// text holds no positive finite number.
double secondsOfTimeText(const QString &text, double fallback = 4);

// How often a key frame shown for `seconds` is repeated at `frameMs`; at
// least 1, also for a time that is not a finite positive number.
qint64 repeatCount(double seconds, double frameMs);

// Builds the list from the sorted names. `secondsOf` gives the show time of
// the key frame at a position.
Runs build(const QStringList &sortedNames, const std::function<double(int)> &secondsOf, double frameMs);

// Frames of the whole list.
qint64 frameCount(const Runs &runs);

// Finds the name of any frame (0-based) of a list in logarithmic time.
class Index
{
public:
    explicit Index(const Runs &runs);
    qint64 size() const { return m_ends.empty() ? 0 : m_ends.back(); }
    // The run that shows frame `frame`; -1 outside the list.
    int runOf(qint64 frame) const;

private:
    std::vector<qint64> m_ends;  // frames up to and including each run
};

// The output length the encoder is limited to, in microseconds.
qint64 lengthUs(qint64 entries, double frameMs);

} // namespace FrameList
