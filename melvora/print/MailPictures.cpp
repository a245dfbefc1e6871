/*
 * Turns chosen pictures into a mail and passes it to the desktop through xdg-email. Prepare copies
 * the work folder into the send folder, shrinks the chosen copies there and returns a Mail whose
 * attachments are paths into that folder. Send builds the command line from this Mail, so the
 * prepared files must still be on disk when it runs. The two folders must differ, because each
 * target is removed before the copy is made.
 */
#include "MailPictures.h"

#include "PrintStudioInput.h"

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
    // Reached only with a value outside the enum, which is then treated like Middle.
    return 400;
}

// Starts from the German defaults in the struct and overwrites them for every number except 1.
// Spanish, Italian and French windows therefore get English mail texts, while the messages of Send
// come in five languages.
Texts Texts::forLanguage(int languageNumber)
{
    Texts t;
    if (languageNumber != 1) {
        t.subjectStart = QStringLiteral("Pictures of ");
        t.sizeLine = QStringLiteral("E-Mail Size");
        t.afterSize.clear();
        t.warning = QStringLiteral("The email could be oversized for the recipient!");
    }
    return t;
}

// Counts decimal megabytes, so 1,234,567 bytes give "1.23". The decimal sign is a point in every
// locale, because the placeholder is a plain %1.
QString Megabytes(qint64 bytes)
{
    return QStringLiteral("%1").arg(double(bytes) / 1000000.0, 4, 'f', 2, QLatin1Char(' '));
}

Mail Prepare(const QStringList &workingNames, const QString &workFolder, const QString &sendFolder, Size size,
             const QDate &date, const Texts &texts, const std::function<void(int, int)> &progress)
{
    Mail mail;
    QDir().mkpath(sendFolder);
    const QDir work(workFolder), send(sendFolder);
    for (const QFileInfo &fi : work.entryInfoList(QDir::Files)) {
        const QString target = send.filePath(fi.fileName());
        // QFile::copy refuses to overwrite, so a file left from an earlier mail has to go first.
        QFile::remove(target);
        QFile::copy(fi.absoluteFilePath(), target);
    }
    const int side = LongSide(size);
    int done = 0;
    for (const QString &name : workingNames) {
        if (progress)
            progress(done, int(workingNames.size()));
        ++done;
        // Only the file name part counts, so a working name with a folder in front still leads to
        // the copy in sendFolder and not to the source.
        const QString path = send.filePath(QFileInfo(name).fileName());
        // With Original the side is 0 and the copy stays byte for byte as it is, without another
        // JPEG encoding.
        if (side > 0) {
            QSize stored;
            QImage img = JpegIO::loadPicture(path, [side](QSize) { return QSize(side / 2, side / 2); }, &stored);
            if (!img.isNull()) {
                // The scale comes from the stored size, not from the decoded one. A 4000 x 3000
                // picture at Middle gets 400 / 4000 = 0.1 and becomes 400 x 300; a 300 x 200
                // picture is enlarged to 400 x 267. The lower limit of 1 keeps a very narrow
                // picture from rounding to a side of 0.
                const double scale = double(side) / std::max(stored.width(), stored.height());
                const QSize want(std::max(1, int(std::nearbyint(stored.width() * scale))),
                                 std::max(1, int(std::nearbyint(stored.height() * scale))));
                img = img.scaled(want, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                JpegIO::saveFile(img, path, 95);
            }
        }
        mail.attachments << path;
        // Read after the save, so the sum holds the reduced sizes. A file that is missing adds 0.
        mail.totalBytes += QFileInfo(path).size();
    }
    const QString dateText = date.toString(QStringLiteral("dd.MM.yyyy"));
    mail.subject = texts.subjectStart + dateText;
    mail.body << texts.subjectStart + dateText << QStringLiteral(" ")
              << texts.sizeLine + Megabytes(mail.totalBytes) + texts.afterSize;
    // The limit itself is still accepted: exactly 2,000,000 bytes give a body of three lines, one
    // byte more adds the warning as a fourth.
    if (mail.totalBytes > 2000000)
        mail.body << texts.warning;
    return mail;
}

QStringList XdgEmailArguments(const QString &recipient, const Mail &mail)
{
    // The arguments stay a list and pass through no shell here, so blanks and quotes in the body
    // or in paths need no escaping. The body lines become one argument joined by line feeds.
    QStringList args{QStringLiteral("--utf8"), QStringLiteral("--subject"), mail.subject, QStringLiteral("--body"),
                     mail.body.join(u'\n')};
    for (const QString &a : mail.attachments)
        args << QStringLiteral("--attach") << a;
    // The address goes last; Send refuses one that could pass for an option.
    args << recipient.trimmed();
    return args;
}

QString NoXdgEmailText(int languageNumber)
{
    return Tr5(languageNumber,
               "Es wurde kein E-Mail-Programm gefunden: xdg-email ist nicht installiert (Paket xdg-utils). "
               "Die Bilder liegen in %1",
               "No mail program found: xdg-email is not installed (package xdg-utils). The pictures are in %1",
               "No se encontró ningún programa de correo: xdg-email no está instalado (paquete xdg-utils). "
               "Las imágenes están en %1",
               "Nessun programma di posta trovato: xdg-email non è installato (pacchetto xdg-utils). "
               "Le immagini si trovano in %1",
               "Aucun programme de messagerie trouvé : xdg-email n'est pas installé (paquet xdg-utils). "
               "Les images se trouvent dans %1");
}

QString MailProgramFailedText(int languageNumber)
{
    return Tr5(languageNumber,
               "Das E-Mail-Programm konnte nicht geöffnet werden. Bitte richten Sie ein E-Mail-Programm ein. "
               "Die Bilder liegen in %1",
               "The mail program could not be opened. Please set up a mail program. The pictures are in %1",
               "No se pudo abrir el programa de correo. Configure un programa de correo. "
               "Las imágenes están en %1",
               "Impossibile aprire il programma di posta. Configurare un programma di posta. "
               "Le immagini si trovano in %1",
               "Le programme de messagerie n'a pas pu être ouvert. Veuillez configurer un programme de messagerie. "
               "Les images se trouvent dans %1");
}

// True means that xdg-email was started, not that a mail was sent or even opened.
bool Send(const QString &recipient, const Mail &mail, UserDialogs &dialogs, int languageNumber)
{
    // This refusal gives no message, unlike the failures further down.
    if (recipient.trimmed().isEmpty() || recipient.trimmed().startsWith(u'-'))
        return false;
    // Worked out before the start because the finished handler needs it later, when the caller's
    // mail may be gone. It is empty for a mail without attachments.
    const QString folder =
        mail.attachments.isEmpty() ? QString() : QDir::toNativeSeparators(QFileInfo(mail.attachments.first()).absolutePath());
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (program.isEmpty()) {
        dialogs.message(NoXdgEmailText(languageNumber).arg(folder), QString(), UserDialogs::Icon::Error);
        return false;
    }
    // Not detached: xdg-email ends with an error when the desktop has no
    // mail program, which the user has to hear about. A mail program that
    // stays open keeps it running; the process is then left to itself
    // (never killed, also not when this program ends first).
    auto *process = new QProcess;
    process->setProgram(program);
    process->setArguments(XdgEmailArguments(recipient, mail));
    // Its complaints about missing browsers are no business of ours.
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    UserDialogs *shown = &dialogs;
    // Connected before start, so that even a very quick end is noticed. The handler runs after
    // Send has returned and therefore holds copies of its values and a plain pointer to dialogs.
    QObject::connect(process, &QProcess::finished, process,
                     [process, shown, languageNumber, folder](int exitCode, QProcess::ExitStatus status) {
                         if (status != QProcess::NormalExit || exitCode != 0)
                             shown->message(MailProgramFailedText(languageNumber).arg(folder), QString(),
                                            UserDialogs::Icon::Error);
                         // The process has no parent and is freed here. deleteLater waits for the
                         // event loop, since deleting the sender inside its own signal would pull
                         // it away from the code still emitting.
                         process->deleteLater();
                     });
    process->start();
    // A process that fails to start does not emit finished, so the handler never frees it and it
    // is deleted here directly.
    if (!process->waitForStarted()) {
        delete process;
        dialogs.message(QStringLiteral("Error starting ") + program, QString(), UserDialogs::Icon::Error);
        return false;
    }
    return true;
}

} // namespace MailPictures
