#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The upload account of one slideshow's gallery, section [FTP] of its
// gallery settings file. The password is not part of it: it lives in the
// desktop's secret service (FtpPasswordStore), never in the file.
struct FtpAccount {
    QString host;
    QString port = QStringLiteral("21");   // as typed; checked when a run starts
    QString user;
    QString serverDir;                      // relative to the login folder; empty = the login folder
    int modus = 0;                          // 0 passive, 1 active
    // Servers without TLS are refused unless this is set; the window then
    // shows a warning that password and pictures travel unencrypted.
    bool plainFtpAllowed = false;

    static FtpAccount load(const QString &settingsFile, const QString &defaultsFile);
    // Writes the account keys; a password an older file still holds is removed.
    bool save(const QString &settingsFile) const;

    // The port as a number, or nothing when the text is not a decimal
    // number from 1 to 65535.
    std::optional<int> portNumber() const;
    // The name the password is kept under in the secret service.
    QString secretKey() const;

    bool operator==(const FtpAccount &) const = default;
};

// A password an older settings file kept in clear text; empty when none.
QString LegacyFtpPassword(const QString &settingsFile);

// One line of the upload queue, as the upload reads it.
struct UploadStep {
    QString command;       // "copy"
    QString source;        // local file
    QString target;        // remote path, lower case, "/" separated
    bool ascii = false;    // text transfer for web page files
};

namespace UploadQueue {

// "copy |" + local path + " | " + remote path for every file of the folder
// whose name does not start with ".", in name order.
QStringList build(const QString &sourceFolder, const QString &serverDir);
// Remote path of a file name: trimmed server folder + "/" + name, or the
// name alone for an empty (or blank) folder.
QString remotePath(const QString &serverDir, const QString &fileName);
// Reads one queue line; nothing for an empty line.
std::optional<UploadStep> parse(const QString &line);
// ASCII for ".txt", ".shtm", ".shtml", ".cgi", ".pl", ".htm", ".html",
// ".css", ".php", ".js", ".xml", ".csv" (any case); binary otherwise.
bool isAsciiFile(const QString &name);

} // namespace UploadQueue

// A status text of the FTP client as the status log shows it: " wird
// aufgelöst." removed and the German phrases of older clients in English.
QString EditFtpStatus(const QString &text);
