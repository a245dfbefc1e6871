/*
 * Prepares a photo order on disk and starts an outside program with it. RandomNumber supplies the
 * number for OrderFolder, CopyPictures fills that folder and returns the paths, WriteOrderList
 * stores them, and Start passes the list on. The functions share no state, so the caller carries
 * the results along.
 */
#include "PhotoOrder.h"

#include "util/JpegIO.h"
#include "util/TextFile.h"
#include "util/UserDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>

namespace PhotoOrder {

QString OrderFolder(const QString &tempFolder, quint32 number)
{
    QString base = tempFolder;
    if (!base.endsWith(u'/'))
        base += u'/';
    // The remainder keeps the number to eight digits at most; 99,999,999 becomes 0.
    return base + QStringLiteral("Velundo") + QString::number(number % 99999999u) + u'/';
}

quint32 RandomNumber()
{
    return QRandomGenerator::securelySeeded().bounded(99999999u);
}

QStringList CopyPictures(const QStringList &workingNames, const QString &sourceFolder, const QString &orderFolder)
{
    QStringList targets;
    if (!QDir().mkpath(orderFolder))
        return targets;
    for (const QString &name : workingNames) {
        if (name.isEmpty() || name.contains(u'/') || name == u".." || name == u".")
            continue;
        const QString source = QDir(sourceFolder).filePath(name);
        const QString target = QDir(orderFolder).filePath(name);
        // Listed before the copy is tried, so a source that cannot be opened still has its line in
        // the order.
        targets << target;
        QFile in(source);
        if (!in.open(QIODevice::ReadOnly))
            continue;
        // The content decides, not the name, as a bitmap may carry a .jpg ending. For the same
        // reason the format is named when the image is loaded.
        const QByteArray head = in.peek(2);
        in.close();
        if (head == "BM") {
            const QImage img(source, "BMP");
            if (!img.isNull())
                JpegIO::saveFile(img, target, 95);
            continue;
        }
        QFile::remove(target);
        QFile::copy(source, target);
    }
    return targets;
}

bool WriteOrderList(const QString &listFile, const QStringList &files)
{
    return TextFile::writeLines(listFile, files);
}

bool Start(const QString &program, const QString &listFile, const QString &caption, UserDialogs &dialogs)
{
    // The check looks at the path as given, so a bare program name is not searched for on PATH.
    const bool started = QFileInfo(program).isExecutable()
                         && QProcess::startDetached(program, {listFile, caption}, QString());
    if (!started)
        dialogs.message(QStringLiteral("Error starting ") + program, QString(), UserDialogs::Icon::Error);
    return started;
}

} // namespace PhotoOrder
