/*
 * Estimates the playing time and the disk space of a slideshow and words both figures for display.
 * Adding up the time also mends unreadable time cells, so ShowSeconds() can change the pictures it
 * is given, while the size estimate only reads the folder.
 */
#include "ShowAccounting.h"

#include <QDirIterator>
#include <QFileInfo>

#include <cmath>

namespace ShowAccounting {

int ShowSeconds(std::vector<PictureEntry> &pictures, int emptySeconds, std::vector<int> *mendedRows)
{
    int total = 0;
    for (size_t row = 0; row < pictures.size(); ++row) {
        QString &cell = pictures[row].GTime;
        QString number = cell.trimmed();
        // An empty cell stays empty and counts with the caller's value as it is, without the extra
        // second below.
        if (number.isEmpty()) {
            total += emptySeconds;
            continue;
        }
        if (number.endsWith(QLatin1String("sec"), Qt::CaseInsensitive))
            number = number.chopped(3).trimmed();
        bool ok = false;
        const int seconds = number.toInt(&ok);
        if (ok) {
            // Each readable time counts one second more than it says: "4 sec" is cut to "4" and
            // adds 5.
            total += seconds + 1;
            continue;
        }
        // Text such as "abc" is replaced in the row itself. mendedRows receives the row index,
        // counted from 0, and is not cleared first.
        cell = QStringLiteral("3 sec");
        total += 3;
        if (mendedRows)
            mendedRows->push_back(int(row));
    }
    return total;
}

QString ShowTimeText(int seconds, int pictureCount)
{
    const QString text = QString::number(seconds) + QStringLiteral(" sec");
    return pictureCount > 0 ? QStringLiteral("ca. ") + text : text;
}

qint64 SizeEstimateMb(const QString &folder)
{
    static const QStringList kExtensions{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("ini"),
                                         QStringLiteral("dll"), QStringLiteral("mp3"), QStringLiteral("wma"),
                                         QStringLiteral("wav"), QStringLiteral("exe")};
    qint64 bytes = 0;
    if (!folder.isEmpty()) {
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            const QFileInfo info = it.fileInfo();
            if (kExtensions.contains(info.suffix(), Qt::CaseInsensitive))
                bytes += info.size();
        }
    }
    // Rounded to whole megabytes, then 2 are added: 10.4 gives 12, and an empty folder name gives
    // 2.
    return qint64(std::nearbyint(double(bytes) / 1024.0 / 1024.0)) + 2;
}

QString SizeText(qint64 mb)
{
    return QStringLiteral("ca. ") + QString::number(mb) + QStringLiteral(" Mb");
}

} // namespace ShowAccounting
