/*
 * Sends the queued files through one libcurl handle, so that the connection opened at login can be
 * reused for the files. FtpUpload::run checks the port, builds the address, sets the options,
 * performs once without a transfer to log in, and then once for each copy line with a new path. A
 * Session on its stack ties the callbacks to the run: onDebug records replies and the TLS state,
 * onRead feeds the open file, and onProgress passes on the cancel flag. Curl's error codes are
 * turned into an Outcome in one place, the failure lambda.
 */
#include "FtpUpload.h"

#include <QFile>
#include <QFileInfo>

#include <curl/curl.h>

#include <cmath>
#include <memory>

namespace {

struct CurlDeleter {
    void operator()(CURL *c) const { curl_easy_cleanup(c); }
};
struct UrlDeleter {
    void operator()(CURLU *u) const { curl_url_cleanup(u); }
};

// What one run keeps for libcurl's callbacks.
struct Session {
    FtpUpload *upload = nullptr;
    QString lastReply;       // the server's last reply line
    // Set by onDebug from curl's own message about the handshake; run copies it into the result
    // after login.
    bool tls = false;
    // Points to a local file object of run while a transfer is going on and is null otherwise, so
    // onRead may run only during an upload.
    QFile *file = nullptr;

    void status(const QString &text) const
    {
        if (upload->onStatus)
            upload->onStatus(EditFtpStatus(text));
    }
};

int onDebug(CURL *, curl_infotype type, char *data, size_t size, void *user)
{
    auto *s = static_cast<Session *>(user);
    // Curl hands over the data without a terminating zero, so the length must be passed along.
    const QString text = QString::fromUtf8(data, qsizetype(size)).trimmed();
    if (text.isEmpty())
        return 0;
    if (type == CURLINFO_HEADER_IN) {
        // Of a reply with several lines, the last one stays in lastReply, which is where the
        // failure lambda looks for the reply code.
        for (const QString &line : text.split(u'\n')) {
            s->lastReply = line.trimmed();
            s->status(s->lastReply);
        }
    } else if (type == CURLINFO_HEADER_OUT) {
        // The password never reaches the log.
        s->status(text.startsWith(QLatin1String("PASS "), Qt::CaseInsensitive) ? QStringLiteral("PASS ****") : text);
    } else if (type == CURLINFO_TEXT && text.startsWith(QLatin1String("SSL connection using"))) {
        s->tls = true;
        s->status(text);
    }
    return 0;
}

size_t onRead(char *buffer, size_t size, size_t count, void *user)
{
    auto *s = static_cast<Session *>(user);
    const qint64 n = s->file->read(buffer, qint64(size * count));
    // To curl, 0 means the end of the file, so a read error has to be told apart from it.
    return n < 0 ? CURL_READFUNC_ABORT : size_t(n);
}

int onProgress(void *user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // A value other than 0 makes curl stop with CURLE_ABORTED_BY_CALLBACK, which the failure
    // lambda reports as Cancelled.
    return static_cast<Session *>(user)->upload->cancel ? 1 : 0;
}

bool isLocalPath(const QString &source)
{
    // A relative name such as "a.jpg" does not pass, and run then skips its line.
    return source.startsWith(u'/') || source.contains(u':') || source.contains(u'\\');
}

} // namespace

FtpUpload::Result FtpUpload::run(const FtpAccount &account, const QString &password, const QStringList &queue)
{
    Result result;
    const std::optional<int> port = account.portNumber();
    if (!port) {
        result.outcome = Outcome::BadPort;
        result.message = QStringLiteral("\"%1\" is not a valid port number (1-65535).").arg(account.port.trimmed());
        return result;
    }

    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    if (!curl || !url) {
        result.outcome = Outcome::LoginFailed;
        result.message = QStringLiteral("The FTP client could not be started.");
        return result;
    }
    CURL *c = curl.get();
    Session session;
    session.upload = this;
    char errors[CURL_ERROR_SIZE] = {};

    // The address is put together part by part, so nothing the user typed
    // into the host or folder field can change what is contacted.
    const QByteArray host = account.host.trimmed().toUtf8();
    curl_url_set(url.get(), CURLUPART_SCHEME, "ftp", 0);
    if (curl_url_set(url.get(), CURLUPART_HOST, host.constData(), 0) != CURLUE_OK || host.isEmpty()) {
        result.outcome = Outcome::LoginFailed;
        result.message = QStringLiteral("\"%1\" is not a host name.").arg(account.host.trimmed());
        return result;
    }
    curl_url_set(url.get(), CURLUPART_PORT, QByteArray::number(*port).constData(), 0);
    curl_url_set(url.get(), CURLUPART_PATH, "/", 0);

    const QByteArray user = account.user.toUtf8();
    const QByteArray pass = password.toUtf8();
    const QByteArray ca = QFile::encodeName(caFile);
    curl_easy_setopt(c, CURLOPT_CURLU, url.get());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, pass.constData());
    // CURLUSESSL_TRY carries on unencrypted when the server has no TLS. CURLUSESSL_ALL ends with
    // CURLE_USE_SSL_FAILED instead, which becomes NoTls.
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(account.plainFtpAllowed ? CURLUSESSL_TRY : CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_FTPSSLAUTH, long(CURLFTPAUTH_TLS));
    // These checks hold for accounts that allow plain FTP too: a server that offers TLS with a bad
    // certificate ends the run and does not fall back to an open connection.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // Common FTPS servers (vsftpd, ProFTPD, FileZilla Server) refuse a data
    // channel that does not resume the control channel's TLS session, as
    // proof that both come from the same client.
    curl_easy_setopt(c, CURLOPT_SSL_SESSIONID_CACHE, 1L);
    if (!ca.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
    // "-" selects active mode with the address curl finds for this machine; without the option
    // curl uses passive mode.
    if (account.modus == 1)
        curl_easy_setopt(c, CURLOPT_FTPPORT, "-");
    curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
    // Folders are not created on the server, so the target folder must exist there or the transfer
    // fails.
    curl_easy_setopt(c, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR_NONE));
    // The run sits on a worker thread, where curl must not use signals for its timeouts.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, connectTimeoutSeconds);
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, stallSeconds);
    // Together with the next option: less than one byte per second for stallSeconds ends the
    // transfer, so a dead connection cannot block the run for good.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, stallSeconds);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errors);
    // Without this curl does not call onDebug, and the log, lastReply and the TLS state would all
    // stay empty.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, onDebug);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &session);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &session);
    // Curl calls onProgress only with this set to 0; otherwise a cancel would have no effect until
    // the current file was through.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, onRead);
    curl_easy_setopt(c, CURLOPT_READDATA, &session);

    const auto failure = [&](CURLcode code) {
        // Curl does not fill the buffer for every error, so the general text of the code stands
        // in.
        const QString clientText = QString::fromUtf8(errors[0] ? errors : curl_easy_strerror(code));
        switch (code) {
        case CURLE_ABORTED_BY_CALLBACK:
            result.outcome = Outcome::Cancelled;
            break;
        case CURLE_USE_SSL_FAILED:
            result.outcome = Outcome::NoTls;
            break;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CACERT_BADFILE:
            result.outcome = Outcome::TlsFailed;
            break;
        default:
            result.outcome = Outcome::TransferFailed;
        }
        result.message = clientText;
        // An error reply of the server says most; a dropped connection has none.
        if (result.outcome == Outcome::TransferFailed && !session.lastReply.isEmpty()
            && (session.lastReply.startsWith(u'4') || session.lastReply.startsWith(u'5')))
            result.message = session.lastReply;
        return result;
    };

    // Connect and log in.
    session.status(QStringLiteral("Connect with %1:%2").arg(account.host.trimmed()).arg(*port));
    // Connects and logs in without moving a file, so that a wrong name or password shows before
    // the first upload.
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    CURLcode rc = curl_easy_perform(c);
    if (rc != CURLE_OK) {
        failure(rc);
        // No file has been started yet, so a general error belongs to the login. Cancelled, NoTls
        // and TlsFailed keep their more exact outcome.
        if (result.outcome == Outcome::TransferFailed)
            result.outcome = Outcome::LoginFailed;
        return result;
    }
    result.encrypted = session.tls;
    session.status(session.tls ? QStringLiteral("Connection established (TLS)")
                               : QStringLiteral("Connection established (not encrypted)"));
    curl_easy_setopt(c, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);

    qsizetype done = 0;
    for (const QString &line : queue) {
        // Catches a cancel between two files; during a transfer onProgress does it.
        if (cancel) {
            result.outcome = Outcome::Cancelled;
            return result;
        }
        QString logLine;
        const std::optional<UploadStep> step = UploadQueue::parse(line);
        // Other lines are passed over without an error. They still count towards the percentage
        // and reach onStep with an empty log line.
        if (step && step->command == u"copy" && isLocalPath(step->source)) {
            QFile file(step->source);
            if (!file.open(QIODevice::ReadOnly)) {
                result.outcome = Outcome::TransferFailed;
                result.message = QStringLiteral("%1: %2").arg(step->source, file.errorString());
                return result;
            }
            session.file = &file;
            const QByteArray path = (u'/' + step->target).toUtf8();
            // Encoding keeps special characters inside the path: "a#1.jpg" is sent as "a%231.jpg",
            // where a bare "#" would end the path in a URL.
            curl_url_set(url.get(), CURLUPART_PATH, path.constData(), CURLU_URLENCODE);
            curl_easy_setopt(c, CURLOPT_CURLU, url.get());
            curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, step->ascii ? 1L : 0L);
            curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
            // The error text and last reply of the previous step are cleared, so that a failure of
            // this file is not explained with an old message.
            errors[0] = 0;
            session.lastReply.clear();
            session.status(QStringLiteral("Upload of %1 started").arg(step->target));
            rc = curl_easy_perform(c);
            session.file = nullptr;
            if (rc != CURLE_OK)
                return failure(rc);
            session.status(QStringLiteral("Upload of %1 completed").arg(step->target));
            ++result.filesSent;
            logLine = QStringLiteral("copy ") + step->source + u' ' + step->target;
        }
        ++done;
        // With three lines the steps are 33, 67 and 100. The queue cannot be empty inside the
        // loop, so the division holds.
        if (onStep)
            onStep(logLine, int(std::nearbyint(done * 100.0 / queue.size())));
    }
    session.status(QStringLiteral("Connection will be terminated"));
    // Freeing the handle is what closes the connection, so it is done here, between the two status
    // texts.
    curl.reset();
    session.status(QStringLiteral("Connection terminated"));
    result.outcome = Outcome::Done;
    return result;
}
