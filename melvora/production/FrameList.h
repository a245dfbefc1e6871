#pragma once

#include <QStringList>

#include <functional>

// The frame list of a production: every work picture of the encoder folder
// in name order, a key frame repeated for as long as it is shown.
namespace FrameList {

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

// Seconds of a picture from its time text ("5 sec"); `fallback` when the
// text holds no number.
double secondsOfTimeText(const QString &text, double fallback = 4);

// How often a key frame shown for `seconds` is repeated at `frameMs`.
int repeatCount(double seconds, double frameMs);

// Builds the list from the sorted names. `secondsOf` gives the show time of
// the key frame at a position.
QStringList build(const QStringList &sortedNames, const std::function<double(int)> &secondsOf, double frameMs);

// The output length the encoder is limited to, in microseconds.
qint64 lengthUs(int entries, double frameMs);

} // namespace FrameList
