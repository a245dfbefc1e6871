/*
 * Fetches an https address with libcurl, either into memory or block by block into a caller's
 * sink. fetch() and download() each fill a Transfer and pass it to run(), which sets up the handle
 * and blocks until the transfer ends. Meanwhile libcurl calls onData() and onProgress(), which
 * note in the Transfer why they stopped it. classify() then turns those notes and libcurl's code
 * into one Outcome.
 */
#include "HttpsTransfer.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace HttpsTransfer {

namespace {

// Transfers may start on several threads, and libcurl's global setup must be done before a handle
// is made; call_once lets the first thread do it and makes the others wait.
void globalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
    qint64 maxBytes = 0;
    qint64 received = 0;
    bool tooLarge = false;
    bool sinkFailed = false;
    bool cancelled = false;
    const std::function<bool(const char *, qsizetype)> *sink = nullptr;
    const Progress *progress = nullptr;
};

// Returning 0 for a non-empty block tells libcurl to end the transfer. With maxBytes 100 and 90
// received, a block of 16 leaves room for 10: ten bytes go to the sink, tooLarge is set and 0 is
// returned. A body of exactly maxBytes passes, as take then equals n.
size_t onData(char *data, size_t size, size_t count, void *user)
{
    auto &t = *static_cast<Transfer *>(user);
    const qint64 n = qint64(size * count);
    const qint64 room = t.maxBytes - t.received;
    const qint64 take = std::min(n, room);
    if (take > 0 && !(*t.sink)(data, take)) {
        t.sinkFailed = true;
        return 0;
    }
    t.received += take;
    if (take < n) {
        // Anything beyond the limit is refused; the bytes up to it are kept.
        t.tooLarge = true;
        return 0;
    }
    return size_t(n);
}

// A non-zero answer makes libcurl abort. The count passed on is what the sink has taken, not
// libcurl's own figures. fetch() leaves progress null, and an empty function is skipped as well.
int onProgress(void *user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto &t = *static_cast<Transfer *>(user);
    if (t.progress && *t.progress && !(*t.progress)(t.received)) {
        t.cancelled = true;
        return 1;
    }
    return 0;
}

struct CurlFree { void operator()(CURL *c) const { curl_easy_cleanup(c); } };

Outcome classify(CURLcode code, const Transfer &t, CURL *curl)
{
    // The flags come before the code because libcurl reports just a write error for both a reached
    // limit and a failed sink.
    if (t.tooLarge)
        return Outcome::TooLarge;
    if (t.sinkFailed)
        return Outcome::WriteFailed;
    if (t.cancelled)
        return Outcome::Cancelled;
    switch (code) {
    case CURLE_OK:
        return Outcome::Ok;
    case CURLE_UNSUPPORTED_PROTOCOL: {
        // The same code stands for a refused first address and a refused redirect; a redirect
        // already followed, or one still pending, tells them apart.
        long redirects = 0;
        curl_easy_getinfo(curl, CURLINFO_REDIRECT_COUNT, &redirects);
        char *next = nullptr;
        curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &next);
        return redirects > 0 || next ? Outcome::InsecureRedirect : Outcome::NotHttps;
    }
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
        return Outcome::Unreachable;
    case CURLE_OPERATION_TIMEDOUT: {
        // Before the connection stood the host counts as unreachable.
        curl_off_t connected = 0;
        curl_easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &connected);
        return connected == 0 ? Outcome::Unreachable : Outcome::ConnectionLost;
    }
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_CRL_BADFILE:
        return Outcome::TlsFailure;
    case CURLE_HTTP_RETURNED_ERROR:
        return Outcome::HttpError;
    case CURLE_FILESIZE_EXCEEDED:
        return Outcome::TooLarge;
    case CURLE_ABORTED_BY_CALLBACK:
        return Outcome::Cancelled;
    case CURLE_WRITE_ERROR:
        return Outcome::WriteFailed;
    default:
        return Outcome::ConnectionLost;
    }
}

Result run(const QString &url, qint64 maxBytes, Transfer &t, const Options &options)
{
    Result r;
    if (!isHttps(url)) {
        r.outcome = Outcome::NotHttps;
        return r;
    }
    globalInit();
    std::unique_ptr<CURL, CurlFree> curl(curl_easy_init());
    if (!curl) {
        r.outcome = Outcome::ConnectionLost;
        r.detail = QStringLiteral("libcurl could not start");
        return r;
    }
    CURL *c = curl.get();
    char errors[CURL_ERROR_SIZE] = {};
    const QByteArray address = url.toUtf8();
    const QByteArray ca = options.caFile.toLocal8Bit();
    t.maxBytes = maxBytes;
    curl_easy_setopt(c, CURLOPT_URL, address.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.caFile.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
    // Makes an HTTP status of 400 or above fail the transfer, so that an error page does not reach
    // the sink as if it were the wanted body.
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, options.connectTimeoutSeconds);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, options.stallSeconds);
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(-1));
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errors);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onData);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
    // libcurl calls the progress function only with NOPROGRESS at 0; without this line a cancel
    // would go unnoticed.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_USERAGENT, "Melvora-Update/1");

    const CURLcode code = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &r.httpCode);
    r.outcome = classify(code, t, c);
    if (code != CURLE_OK)
        r.detail = QString::fromUtf8(errors[0] ? errors : curl_easy_strerror(code));
    return r;
}

} // namespace

bool isHttps(const QString &url)
{
    return url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

// Whatever *body held is dropped first, even if the address is then refused. After TooLarge it
// contains the first maxBytes bytes, so the outcome has to be looked at before the body is used.
Result fetch(const QString &url, qint64 maxBytes, QByteArray *body, const Options &options)
{
    body->clear();
    const std::function<bool(const char *, qsizetype)> sink = [body](const char *data, qsizetype n) {
        body->append(data, n);
        return true;
    };
    Transfer t;
    t.sink = &sink;
    return run(url, maxBytes, t, options);
}

Result download(const QString &url, qint64 maxBytes, const std::function<bool(const char *, qsizetype)> &sink,
                const Progress &progress, const Options &options)
{
    Transfer t;
    t.sink = &sink;
    t.progress = &progress;
    return run(url, maxBytes, t, options);
}

} // namespace HttpsTransfer
