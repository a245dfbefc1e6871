/*
 * Keeps an upload account in the [FTP] section of a settings file and turns a gallery folder into
 * upload lines and back. The text of such a line links the two halves of UploadQueue: build writes
 * command, source and target, and parse splits them at the same marks, so the two must change
 * together. The transfer type is not in the line; parse works it out from the source name.
 */
#include "FtpAccount.h"

#include "util/IniFile.h"
#include "util/QVT_Text.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
const QString kSection = QStringLiteral("FTP");
}

FtpAccount FtpAccount::load(const QString &settingsFile, const QString &defaultsFile)
{
    // One file is read, not a mix of both: once the settings file exists, the defaults file no
    // longer counts, even for keys the settings file lacks.
    IniFile ini(QFileInfo::exists(settingsFile) ? settingsFile : defaultsFile);
    FtpAccount a;
    a.host = ini.ReadString(kSection, QStringLiteral("host"));
    a.port = ini.ReadString(kSection, QStringLiteral("port"), a.port);
    a.user = ini.ReadString(kSection, QStringLiteral("user-ID"));
    a.serverDir = ini.ReadString(kSection, QStringLiteral("ServerDir"));
    a.modus = ini.ReadInteger(kSection, QStringLiteral("modus"), 0) == 1 ? 1 : 0;
    a.plainFtpAllowed =
        ini.ReadString(kSection, QStringLiteral("PlainFTP")).compare(u"TRUE", Qt::CaseInsensitive) == 0;
    return a;
}

bool FtpAccount::save(const QString &settingsFile) const
{
    IniFile ini(settingsFile);
    ini.WriteString(kSection, QStringLiteral("host"), host);
    ini.WriteString(kSection, QStringLiteral("port"), port);
    ini.WriteString(kSection, QStringLiteral("user-ID"), user);
    // After this, LegacyFtpPassword finds nothing in the file, so an old password that is still
    // wanted must be read before saving.
    ini.DeleteKey(kSection, QStringLiteral("password"));
    ini.WriteString(kSection, QStringLiteral("ServerDir"), serverDir);
    ini.WriteInteger(kSection, QStringLiteral("modus"), modus);
    ini.WriteString(kSection, QStringLiteral("PlainFTP"), plainFtpAllowed ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    return ini.UpdateFile();
}

std::optional<int> FtpAccount::portNumber() const
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
    const QString text = port.trimmed();
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    // At most five digits fit an int without overflow. "70000" passes the pattern and is stopped
    // by the range below; "+21" already fails the pattern.
    const int value = text.toInt();
    if (value < 1 || value > 65535)
        return std::nullopt;
    return value;
}

QString FtpAccount::secretKey() const
{
    // User "Anna", host "Server" and port "21" give "Anna@server:21". Changing one of the three
    // gives another key, under which the old password is not found.
    return user.trimmed() + u'@' + host.trimmed().toLower() + u':' + port.trimmed();
}

QString LegacyFtpPassword(const QString &settingsFile)
{
    if (!QFileInfo::exists(settingsFile))
        return {};
    return IniFile(settingsFile).ReadString(kSection, QStringLiteral("password"));
}

namespace UploadQueue {

QString remotePath(const QString &serverDir, const QString &fileName)
{
    const QString dir = serverDir.trimmed();
    return dir.isEmpty() ? fileName : dir + u'/' + fileName;
}

QStringList build(const QString &sourceFolder, const QString &serverDir)
{
    QString folder = sourceFolder;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    QStringList queue;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
        if (name.startsWith(u'.'))
            continue;
        // Folder "/g", name "a.jpg" and server folder "pics" give "copy |/g/a.jpg | pics/a.jpg".
        queue << QStringLiteral("copy |") + folder + name + QStringLiteral(" | ") + remotePath(serverDir, name);
    }
    return queue;
}

bool isAsciiFile(const QString &name)
{
    static const QStringList ascii = {QStringLiteral(".txt"), QStringLiteral(".shtm"), QStringLiteral(".shtml"),
                                      QStringLiteral(".cgi"), QStringLiteral(".pl"),   QStringLiteral(".htm"),
                                      QStringLiteral(".html"), QStringLiteral(".css"), QStringLiteral(".php"),
                                      QStringLiteral(".js"),  QStringLiteral(".xml"),  QStringLiteral(".csv")};
    const QString file = QFileInfo(name).fileName();
    // The last dot decides, so "a.css.gz" is binary. Without a dot the index is -1 and the file
    // counts as binary.
    const qsizetype dot = file.lastIndexOf(u'.');
    return dot >= 0 && ascii.contains(file.mid(dot).toLower());
}

std::optional<UploadStep> parse(const QString &line)
{
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    UploadStep step;
    // The command ends at a blank but the paths at "|", so paths may contain blanks.
    step.command = AsciiLower(ExtractWord(1, trimmed, QStringLiteral(" ")).trimmed());
    // The source is not lower-cased: letter case matters to this file system.
    step.source = ExtractWord(2, trimmed, QStringLiteral("|")).trimmed();
    step.target = AsciiLower(ExtractWord(3, trimmed, QStringLiteral("|")).trimmed()).replace(u'\\', u'/');
    step.ascii = isAsciiFile(step.source);
    return step;
}

} // namespace UploadQueue

QString EditFtpStatus(const QString &text)
{
    QString s = text;
    s.remove(QString::fromUtf8(" wird aufgelöst."));
    static const std::pair<const char *, const char *> phrases[] = {
        {"Verbinden mit", "Connect with"},
        {"Verbunden", "Connected"},
        {"Verbindung hergestellt", "Connection established"},
        {"wird gestartet", "started"},
        {"abgeschlossen", "completed"},
        {"Verbindung wird getrennt", "Connection will be terminated"},
        {"Verbindung aufgehoben", "Connection terminated"},
    };
    // Texts without one of these phrases pass unchanged, so English messages and server replies
    // can go through here too.
    for (const auto &[german, english] : phrases)
        s.replace(QString::fromUtf8(german), QString::fromUtf8(english), Qt::CaseInsensitive);
    return s;
}
