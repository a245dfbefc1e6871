#pragma once

#include "FtpAccount.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

// One upload run over one FTP connection (libcurl): log in, send every
// queue line's file, quit. TLS is asked for with AUTH TLS and the server's
// certificate is checked; a server without TLS is refused unless the account
// allows plain FTP. Blocking: the window runs it on a worker thread.
class FtpUpload
{
public:
    enum class Outcome {
        Done,
        BadPort,          // the port text is not a number
        LoginFailed,      // no connection, or the login was refused
        NoTls,            // the server offers no TLS and plain FTP is not allowed
        TlsFailed,        // TLS offered, but the certificate or handshake failed
        TransferFailed,   // an error reply or a lost connection during the files
        Cancelled,
    };
    struct Result {
        Outcome outcome = Outcome::Done;
        QString message;     // the server's reply or the client's error text
        int filesSent = 0;
        bool encrypted = false;
    };

    // Status texts for the status log (already edited by EditFtpStatus).
    std::function<void(const QString &)> onStatus;
    // After each queue line: the command log line (empty for a line that
    // sent nothing) and the percentage of lines done.
    std::function<void(const QString &line, int percent)> onStep;
    // Set from any thread; the run stops at the next chance.
    std::atomic<bool> cancel = false;

    // CA certificates to check the server against instead of the system's
    // (for servers with a private certificate authority).
    QString caFile;
    long connectTimeoutSeconds = 30;
    long stallSeconds = 60;

    Result run(const FtpAccount &account, const QString &password, const QStringList &queue);
};
