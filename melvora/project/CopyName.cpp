/*
 * Makes file names fit for the project files and finds unused ones in a folder. Both functions
 * only compute a name; nothing is created or reserved on disk.
 */
#include "CopyName.h"

#include "ProjectFiles.h"
#include "util/Cp1252.h"

#include <QFileInfo>

namespace CopyName {

QString representable(const QString &fileName)
{
    QString out;
    out.reserve(fileName.size());
    for (qsizetype i = 0; i < fileName.size(); ++i) {
        const QChar c = fileName.at(i);
        if (c.isHighSurrogate() && i + 1 < fileName.size()) {
            ++i;  // one character outside the basic plane: one "_"
            out += u'_';
        } else if (c == u'|' || c == u'/' || c == u'\\' || c.category() == QChar::Other_Control) {
            out += u'_';
        } else if (Cp1252::canEncode(c)) {
            out += c;
        } else {
            // Canonical decomposition puts the base letter first: "ő" splits into "o" plus an
            // accent and gives "o", while "ł" has no decomposition and gives "_".
            const QString base = QString(c).normalized(QString::NormalizationForm_D).left(1);
            out += (!base.isEmpty() && base.at(0) != c && Cp1252::canEncode(base.at(0))) ? base.at(0) : QChar(u'_');
        }
    }
    // Trimming comes before the prefix test, so " _THUMB" is caught too. A name of blanks alone
    // ends up empty.
    out = out.trimmed();
    while (out.startsWith(QLatin1String("_THUMB"), Qt::CaseInsensitive))
        out.remove(0, 1);
    return out;
}

QString freeName(const QString &folder, const QString &fileName)
{
    if (!QFileInfo::exists(ProjectFiles::join(folder, fileName)))
        return fileName;
    // With "a.b.jpg" taken, the first candidate is "a.b_1.jpg"; without a dot, "photo" gives
    // "photo_1".
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const QString base = dot >= 0 ? fileName.left(dot) : fileName;
    const QString ext = dot >= 0 ? fileName.mid(dot + 1) : QString();
    for (int n = 1;; ++n) {
        const QString candidate = base + u'_' + QString::number(n) + (dot >= 0 ? u'.' + ext : QString());
        if (!QFileInfo::exists(ProjectFiles::join(folder, candidate)))
            return candidate;
    }
}

} // namespace CopyName
