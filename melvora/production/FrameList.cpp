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
        return ka != kb ? ka < kb : a < b;
    });
    return names;
}

int keyPosition(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^inp(\\d{4})000Key\\.jpg$"), QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(name);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

double secondsOfTimeText(const QString &text, double fallback)
{
    QString t = text;
    t.remove(QStringLiteral(" sec"), Qt::CaseInsensitive);
    bool ok = false;
    const double v = t.trimmed().toDouble(&ok);
    return ok ? v : fallback;
}

int repeatCount(double seconds, double frameMs)
{
    // The duration is a double (33.333...336 ms for NTSC) and the quotient is
    // taken in extended precision, so 5 s of NTSC are 149 frames, not 150.
    const long double frames = static_cast<long double>(seconds) * 1000 / static_cast<long double>(frameMs);
    return std::max(1, int(std::trunc(frames)));
}

QStringList build(const QStringList &sortedNames, const std::function<double(int)> &secondsOf, double frameMs)
{
    QStringList list;
    for (const QString &name : sortedNames) {
        const int position = keyPosition(name);
        if (position < 0) {
            list << name;
            continue;
        }
        const int k = repeatCount(secondsOf(position), frameMs);
        for (int i = 0; i < k; ++i)
            list << name;
    }
    return list;
}

qint64 lengthUs(int entries, double frameMs)
{
    return (qint64(std::trunc((entries - 1) * frameMs)) + 1) * 1000;
}

} // namespace FrameList
