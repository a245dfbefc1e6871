#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Downloads over HTTPS only, through libcurl: the server's certificate and
// name are always verified, redirects may lead to HTTPS addresses only, and
// every transfer stops at a byte limit given by the caller. Blocking; call
// from a worker thread when a window waits.
namespace HttpsTransfer {

enum class Outcome {
    Ok,
    NotHttps,          // the address is not https://
    InsecureRedirect,  // the server redirected to another protocol
    Unreachable,       // name not resolved, no connection
    TlsFailure,        // certificate or name not verified, handshake failed
    HttpError,         // the server answered with an error (404 ...)
    ConnectionLost,    // the transfer broke off
    TooLarge,          // more bytes than allowed
    Cancelled,
    WriteFailed,       // the local file could not be written
};

struct Result {
    Outcome outcome = Outcome::Ok;
    long httpCode = 0;
    QString detail;    // libcurl's own words, for logs and the command line
    bool ok() const { return outcome == Outcome::Ok; }
};

struct Options {
    QString caFile;                  // extra trusted CA certificates; empty: the system's
    long connectTimeoutSeconds = 20;
    long stallSeconds = 60;          // a transfer slower than 1 byte/s this long is lost
};

// Called with the bytes received so far; answering false cancels.
using Progress = std::function<bool(qint64 received)>;

// The whole body into *body, at most maxBytes.
Result fetch(const QString &url, qint64 maxBytes, QByteArray *body, const Options &options);

// The body to a sink, at most maxBytes; a longer body is stopped after
// maxBytes have been handed to the sink and answers TooLarge. The sink
// answers false when it cannot store the bytes (WriteFailed).
Result download(const QString &url, qint64 maxBytes, const std::function<bool(const char *, qsizetype)> &sink,
                const Progress &progress, const Options &options);

// True for an address that starts with "https://" (any letter case).
bool isHttps(const QString &url);

} // namespace HttpsTransfer
