/*
 * Prepares pictures for an e-mail and hands them to the desktop's mail program. Prepare copies the
 * work folder to a send folder, shrinks the chosen copies there and collects paths, size and texts
 * in a Mail. Send turns that Mail into command line arguments and starts xdg-email. Prepare must
 * run first, and the files it lists must stay in place after Send returns, because the started
 * program runs on by itself.
 */
#include "MailPictures.h"

#include "util/JpegIO.h"
#include "util/UserDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>

namespace MailPictures {

int LongSide(Size size)
{
    switch (size) {
    case Size::Big:
        return 600;
    case Size::Middle:
        return 400;
    case Size::Small:
        return 150;
    case Size::Original:
        return 0;
    }
    // A value outside the enumerators ends here and is treated like Middle.
    return 400;
}

Texts Texts::forLanguage(int languageNumber)
{
    // The member defaults are the German texts, so any number but 1 gets English. A new field
    // needs its English text in the branch below too.
    Texts t;
    if (languageNumber != 1) {
        t.subjectStart = QStringLiteral("Pictures of ");
        t.sizeLine = QStringLiteral("E-Mail Size");
        t.afterSize.clear();
        t.warning = QStringLiteral("The email could be oversized for the recipient!");
    }
    return t;
}

QString Megabytes(qint64 bytes)
{
    // A megabyte is 1,000,000 bytes here, not 1,048,576: 12345678 gives "12.35". The decimal sign
    // is a point in every locale.
    return QStringLiteral("%1").arg(double(bytes) / 1000000.0, 4, 'f', 2, QLatin1Char(' '));
}

Mail Prepare(const QStringList &workingNames, const QString &workFolder, const QString &sendFolder, Size size,
             const QDate &date, const Texts &texts, const std::function<void(int, int)> &progress)
{
    Mail mail;
    QDir().mkpath(sendFolder);
    const QDir work(workFolder), send(sendFolder);
    // All files are copied before any is reduced, so the resizing below works on copies.
    // QFile::copy does not overwrite, hence the remove; for the same reason sendFolder must not be
    // workFolder.
    for (const QFileInfo &fi : work.entryInfoList(QDir::Files)) {
        const QString target = send.filePath(fi.fileName());
        QFile::remove(target);
        QFile::copy(fi.absoluteFilePath(), target);
    }
    const int side = LongSide(size);
    int done = 0;
    for (const QString &name : workingNames) {
        // The default progress is an empty function, and calling that would throw. The last call
        // reports one less than the total.
        if (progress)
            progress(done, int(workingNames.size()));
        ++done;
        const QString path = send.filePath(QFileInfo(name).fileName());
        if (side > 0) {
            QSize stored;
            QImage img = JpegIO::loadPicture(path, [side](QSize) { return QSize(side / 2, side / 2); }, &stored);
            if (!img.isNull()) {
                // The target is computed from stored, not from img: 3000 x 2000 at side 600 gives
                // 0.2 and 600 x 400. Smaller pictures grow, 300 x 200 at side 400 becoming 400 x
                // 267. The lower bound of 1 keeps a very narrow picture from rounding to zero.
                const double scale = double(side) / std::max(stored.width(), stored.height());
                const QSize want(std::max(1, int(std::nearbyint(stored.width() * scale))),
                                 std::max(1, int(std::nearbyint(stored.height() * scale))));
                img = img.scaled(want, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                JpegIO::saveFile(img, path, 95);
            }
        }
        mail.attachments << path;
        // The size is read after saving, so the total counts the reduced file.
        mail.totalBytes += QFileInfo(path).size();
    }
    const QString dateText = date.toString(QStringLiteral("dd.MM.yyyy"));
    mail.subject = texts.subjectStart + dateText;
    mail.body << texts.subjectStart + dateText << QStringLiteral(" ")
              << texts.sizeLine + Megabytes(mail.totalBytes) + texts.afterSize;
    // Exactly 2,000,000 bytes still passes without the warning.
    if (mail.totalBytes > 2000000)
        mail.body << texts.warning;
    return mail;
}

QStringList XdgEmailArguments(const QString &recipient, const Mail &mail)
{
    // --utf8 applies to the options after it, so it stays first. Each value is its own list entry
    // and reaches the program without a shell, so blanks and quotes need no escaping.
    QStringList args{QStringLiteral("--utf8"), QStringLiteral("--subject"), mail.subject, QStringLiteral("--body"),
                     mail.body.join(u'\n')};
    for (const QString &a : mail.attachments)
        args << QStringLiteral("--attach") << a;
    // The address goes last; Send refuses one that could pass for an option.
    args << recipient.trimmed();
    return args;
}

// True means that xdg-email was started, not that a mail was sent. An empty recipient or one
// starting with a dash gives false without a message.
bool Send(const QString &recipient, const Mail &mail, UserDialogs &dialogs)
{
    if (recipient.trimmed().isEmpty() || recipient.trimmed().startsWith(u'-'))
        return false;
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (program.isEmpty()) {
        dialogs.message(QStringLiteral("No mail program found: xdg-email is not installed (package xdg-utils). "
                                       "The pictures are in %1")
                            .arg(mail.attachments.isEmpty() ? QString()
                                                            : QFileInfo(mail.attachments.first()).absolutePath()),
                        QString(), UserDialogs::Icon::Error);
        return false;
    }
    if (!QProcess::startDetached(program, XdgEmailArguments(recipient, mail))) {
        dialogs.message(QStringLiteral("Error starting ") + program, QString(), UserDialogs::Icon::Error);
        return false;
    }
    return true;
}

} // namespace MailPictures
