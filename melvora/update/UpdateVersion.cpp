/*
 * Parses dotted version texts into lists of numbers and compares those lists. The validity check
 * and the comparison share one parser, so a text accepted by the first can be ordered by the
 * second. The parser does not strip words or blanks: "Version 3.2" has to go through the cleaning
 * step first, or it is refused.
 */
#include "UpdateVersion.h"

#include <QStringList>

#include <vector>

namespace {

constexpr int kMaxParts = 8;
// Nine digits reach at most 999999999, which fits even a 32-bit long.
constexpr int kMaxDigits = 9;

std::optional<std::vector<long>> parts(const QString &version)
{
    const QStringList split = version.split(u'.');
    if (split.size() > kMaxParts)
        return std::nullopt;
    std::vector<long> out;
    for (const QString &p : split) {
        // split keeps empty parts, so "", "1." and "1..2" are all refused here.
        if (p.isEmpty() || p.size() > kMaxDigits)
            return std::nullopt;
        for (QChar c : p)
            if (c < u'0' || c > u'9')
                return std::nullopt;
        out.push_back(p.toLong());
    }
    return out;
}

} // namespace

QString CleanVersionText(const QString &versionText)
{
    QString v = versionText.trimmed();
    v.remove(QStringLiteral("Version "), Qt::CaseInsensitive);
    return v;
}

bool IsDottedVersion(const QString &version)
{
    return parts(version).has_value();
}

std::optional<int> CompareVersions(const QString &a, const QString &b)
{
    const auto pa = parts(a);
    const auto pb = parts(b);
    if (!pa || !pb)
        return std::nullopt;
    const size_t n = std::max(pa->size(), pb->size());
    for (size_t i = 0; i < n; ++i) {
        const long x = i < pa->size() ? (*pa)[i] : 0;
        const long y = i < pb->size() ? (*pb)[i] : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}
