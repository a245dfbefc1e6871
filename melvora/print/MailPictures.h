#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

class UserDialogs;

// Sending pictures by e-mail: the chosen pictures reduced to a size for
// mail, a short body with the mail's size, and the desktop's mail program
// started through xdg-email with the pictures attached.
namespace MailPictures {

enum class Size { Big, Middle, Small, Original };
// Longest side of the attachment: 600, 400, 150; 0 keeps the picture.
int LongSide(Size size);

struct Texts {
    QString subjectStart = QStringLiteral("Bilder vom ");
    QString sizeLine = QStringLiteral("Größe der E-Mail:  ");
    QString afterSize = QStringLiteral(" MB");
    QString warning = QStringLiteral("Die E-Mail könnte eventuell zu groß sein für den Empfänger!");
    static Texts forLanguage(int languageNumber);
};

struct Mail {
    QString subject;
    QStringList body;
    QStringList attachments;   // full paths
    qint64 totalBytes = 0;
};

// "  0.42" style: bytes / 1,000,000 with two decimals, at least four
// characters, blanks at the left.
QString Megabytes(qint64 bytes);

// Copies every file of workFolder into sendFolder (created when missing,
// files replaced), then reduces each chosen working copy there to `size`
// (JPEG 4:2:2) and builds the mail. progress gets (done, total) before
// each picture. Pictures that cannot be read are attached as they are.
Mail Prepare(const QStringList &workingNames, const QString &workFolder, const QString &sendFolder, Size size,
             const QDate &date, const Texts &texts, const std::function<void(int, int)> &progress = {});

// The arguments of xdg-email for the mail to the recipient.
QStringList XdgEmailArguments(const QString &recipient, const Mail &mail);

// Hands the mail to the desktop's mail program; without xdg-email on PATH
// (or when it fails to start) a clear message and false. When xdg-email
// finds no mail program to open (it ends with an error), the same kind of
// message follows once it has ended; dialogs must outlive that.
bool Send(const QString &recipient, const Mail &mail, UserDialogs &dialogs, int languageNumber = 1);

// The messages of Send, in the window's language; %1 is the folder with
// the prepared pictures.
QString NoXdgEmailText(int languageNumber);
QString MailProgramFailedText(int languageNumber);

} // namespace MailPictures
