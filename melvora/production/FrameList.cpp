/*
 * Names the work pictures, reads those names back and turns them into runs of repeated frames. The
 * name is the only link between the steps: build() takes the position from each key frame name,
 * asks for its show time and converts that to a frame count. Index then maps a frame number to its
 * run, using the order of the names. The naming functions and the two patterns must therefore
 * change together.
 */
#include "FrameList.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace FrameList {

QString keyFrameName(int position)
{
    return QStringLiteral("inp") + QStringLiteral("%1").arg(position, 4, 10, QLatin1Char('0'))
        + QStringLiteral("000Key.jpg");
}

QString transitionFrameName(int position, int frame, bool aviPath)
{
    return QStringLiteral("inp%1%2%3.jpg")
        .arg(position, 4, 10, QLatin1Char('0'))
        .arg(aviPath ? QStringLiteral("-") : QString())
        .arg(frame, 3, 10, QLatin1Char('0'));
}

QStringList sortedNames(QStringList names)
{
    // "inp0001-001.jpg" against "inp0001000Key.jpg": without the hyphen the
    // key frame's "000" comes first, as in a word sort.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const QString ka = QString(a).remove(u'-'), kb = QString(b).remove(u'-');
        // The full names decide only when they differ in hyphens alone, which keeps the order
        // definite.
        return ka != kb ? ka < kb : a < b;
    });
    return names;
}

int keyPosition(const QString &name)
{
    // Exactly four digits are accepted, so a name round-trips only for positions 0 to 9999.
    static const QRegularExpression re(QStringLiteral("^inp(\\d{4})000Key\\.jpg$"), QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(name);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

bool transitionOf(const QString &name, int *position, int *frame)
{
    static const QRegularExpression re(QStringLiteral("^inp(\\d{4})-?(\\d{3})\\.jpg$"), QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(name);
    if (!m.hasMatch())
        return false;
    *position = m.captured(1).toInt();
    *frame = m.captured(2).toInt();
    return true;
}

QStringList workNames(const QList<int> &keyPositions, int transitionFrames)
{
    QStringList names;
    for (const int p : keyPositions) {
        names << keyFrameName(p);
        // A transition needs the very next position, not just a later key frame. Positions 1, 2
        // and 4 with 20 frames give 23 names: three key frames and the transition from 1 to 2.
        if (keyPositions.contains(p + 1))
            for (int f = 1; f <= transitionFrames; ++f)
                names << transitionFrameName(p, f);
    }
    return sortedNames(names);
}

double secondsOfTimeText(const QString &text, double fallback)
{
    QString t = text;
    t.remove(QStringLiteral(" sec"), Qt::CaseInsensitive);
    bool ok = false;
    const double v = t.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) && v > 0 ? v : fallback;
}

qint64 repeatCount(double seconds, double frameMs)
{
    // The duration is a double (33.333...336 ms for NTSC) and the quotient is
    // taken in extended precision, so 5 s of NTSC are 149 frames, not 150.
    const long double frames = static_cast<long double>(seconds) * 1000 / static_cast<long double>(frameMs);
    // Far more frames than any encoder is ever asked for, and still exact
    // in 64 bits; the comparison is false for NaN.
    constexpr long double kMost = 1e15L;
    // Written as a negation so that NaN also ends up here; a time shorter than one frame still
    // gets one.
    if (!(frames >= 1) || !std::isfinite(frames))
        return 1;
    // The cap is tested before the cast, since converting a value too large for qint64 is
    // undefined.
    return frames >= kMost ? qint64(kMost) : qint64(std::trunc(frames));
}

Runs build(const QStringList &sortedNames, const std::function<double(int)> &secondsOf, double frameMs)
{
    Runs runs;
    runs.reserve(size_t(sortedNames.size()));
    for (const QString &name : sortedNames) {
        const int position = keyPosition(name);
        runs.push_back({name, position < 0 ? 1 : repeatCount(secondsOf(position), frameMs)});
    }
    return runs;
}

qint64 frameCount(const Runs &runs)
{
    qint64 total = 0;
    for (const Run &r : runs)
        total += r.count;
    return total;
}

Index::Index(const Runs &runs)
{
    m_ends.reserve(runs.size());
    qint64 end = 0;
    for (const Run &r : runs)
        m_ends.push_back(end += r.count);
}

int Index::runOf(qint64 frame) const
{
    if (frame < 0 || frame >= size())
        return -1;
    // The first end greater than the frame belongs to its run. Counts 100, 1, 1 give ends 100,
    // 101, 102: frame 99 is in run 0, frame 100 in run 1.
    return int(std::upper_bound(m_ends.begin(), m_ends.end(), frame) - m_ends.begin());
}

qint64 lengthUs(qint64 entries, double frameMs)
{
    // One millisecond past the start of the last frame, in whole milliseconds: 150 entries at 40
    // ms give 5960 + 1 ms, or 5961000.
    return (qint64(std::trunc((entries - 1) * frameMs)) + 1) * 1000;
}

} // namespace FrameList
