/*
 * Looks for a newer version over HTTPS, asks the user and downloads the files of the update into a
 * private folder. Execute() leads through it: fetchOffer() loads the description and its
 * signature, verifies them and compares versions; download() then stores the listed files and
 * checks them against the sizes and SHA-256 values in that description. Both run their transfers
 * on a worker thread through runOffThread(), while the calling thread keeps its event loop going.
 * Problems travel as Failure values until report() shows them.
 */
#include "NetUpdate.h"

#include "UpdateCrypto.h"
#include "UpdateTexts.h"
#include "UpdateVersion.h"
#include "util/UserDialogs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>

#include <atomic>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Problem = NetUpdate::Problem;
using Failure = NetUpdate::Failure;

// Runs work on a worker thread at the given priority while this thread's
// event loop keeps running; tick is called every 100 ms meanwhile (never
// re-entered while a dialog it opened is up).
template <typename R>
R runOffThread(const std::function<R()> &work, QThread::Priority priority, const std::function<void()> &tick)
{
    R result{};
    std::unique_ptr<QThread> thread(QThread::create([&result, &work] { result = work(); }));
    QEventLoop loop;
    // The queued connection puts quit() into this thread's event queue, so a worker that ends
    // before loop.exec() has begun still ends the loop. A direct call at that moment would be lost
    // and exec() would not return.
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    QTimer timer;
    bool inTick = false;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        // A dialog opened by tick runs its own event loop, in which the timer goes on firing; the
        // flag drops those calls. If the worker ends meanwhile, exec() returns once tick has come
        // back.
        if (inTick || !tick)
            return;
        inTick = true;
        tick();
        inTick = false;
    });
    thread->start(priority);
    timer.start(100);
    loop.exec();
    thread->wait();
    return result;
}

Failure failure(Problem p, const QString &file = {}, const QString &detail = {})
{
    return Failure{p, file, detail};
}

// Too many bytes means a bad description when the small text files are fetched, but a corrupt file
// during a download, hence isDescription. For an HTTP error the status code replaces libcurl's
// text.
Failure fromTransfer(const HttpsTransfer::Result &r, const QString &file, bool isDescription)
{
    using O = HttpsTransfer::Outcome;
    switch (r.outcome) {
    case O::Ok: return {};
    case O::NotHttps:
    case O::InsecureRedirect: return failure(Problem::InsecureRedirect, file, r.detail);
    case O::Unreachable: return failure(Problem::Unreachable, file, r.detail);
    case O::TlsFailure: return failure(Problem::ServerNotVerified, file, r.detail);
    case O::HttpError:
        return failure(Problem::NotFound, file, QStringLiteral("HTTP %1").arg(r.httpCode));
    case O::ConnectionLost: return failure(Problem::ConnectionLost, file, r.detail);
    case O::TooLarge:
        return isDescription ? failure(Problem::BadDescription, file, QStringLiteral("the description is too large"))
                             : failure(Problem::Corrupt, file, QStringLiteral("the file is larger than stated"));
    case O::Cancelled: return failure(Problem::Cancelled, file);
    case O::WriteFailed: return failure(Problem::CannotSave, file, r.detail);
    }
    return failure(Problem::ConnectionLost, file, r.detail);
}

// One file's transfer, shared between the worker and the window.
struct FileTransfer {
    // Written by the worker and read by the window, while cancel goes the other way; atomics spare
    // a lock.
    std::atomic<qint64> received{0};
    std::atomic<bool> cancel{false};
};

QString withSlash(QString folder)
{
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

} // namespace

// Cuts a version down to its leading numbers, up to eight groups, so that any text gives something
// to compare: "4.2.1 beta" becomes "4.2.1" and "beta 4" becomes "0".
QString ComparableVersion(const QString &versionNumber)
{
    static const QRegularExpression leading(QStringLiteral("^\\d{1,9}(\\.\\d{1,9}){0,7}"));
    const QRegularExpressionMatch m = leading.match(versionNumber.trimmed());
    return m.hasMatch() ? m.captured(0) : QStringLiteral("0");
}

// Returns a new folder's path ending in a slash, to which file names can be appended, or an empty
// string on failure. Session folders left under the same base are deleted, so a path from an
// earlier call is no longer usable.
QString MakeDownloadSessionFolder(const QString &downloadFolder)
{
    QString base = downloadFolder;
    // lstat() follows a symbolic link when the path ends in a slash, so trailing slashes go first;
    // otherwise the folder check below would look at the link's target.
    while (base.endsWith(u'/') && base.size() > 1)
        base.chop(1);
    if (base.isEmpty())
        return {};
    QDir().mkpath(QFileInfo(base).absolutePath());
    const QByteArray path = QFile::encodeName(base);
    ::mkdir(path.constData(), 0700);
    // Only a real folder of this user, closed to everybody else, is used.
    struct stat st {};
    // mkdir() may have failed just because the folder exists, so its result is not looked at and
    // this check decides. A link in the folder's place fails S_ISDIR, since lstat() describes the
    // link itself.
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return {};
    if ((st.st_mode & 0777) != 0700 && ::chmod(path.constData(), 0700) != 0)
        return {};
    QDir dir(base);
    for (const QString &old : dir.entryList({QStringLiteral("dl-*")}, QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System))
        if (!QDir(dir.filePath(old)).removeRecursively())
            QFile::remove(dir.filePath(old));
    QByteArray pattern = path + "/dl-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        return {};
    return QFile::decodeName(pattern) + u'/';
}

HttpsTransfer::Options NetUpdate::transferOptions() const
{
    HttpsTransfer::Options o;
    o.caFile = CAFile;
    return o;
}

QString NetUpdate::msg(int position) const
{
    QString t = MsgStrs.value(position);
    if (t.endsWith(u' '))
        t.chop(1);
    return t;
}

QString NetUpdate::urlOf(const QString &name) const
{
    return QStringLiteral("https://") + withSlash(URLPath) + name;
}

NetUpdate::Offer NetUpdate::FetchOffer() const
{
    return fetchOffer();
}

// Under Execute() this runs on the worker while the caller's event loop goes on, so the members it
// reads, such as URLPath and PublicKey, must not change until it returns. A failed step fills
// offer.failure and returns at once, before newer is set.
NetUpdate::Offer NetUpdate::fetchOffer() const
{
    Offer offer;
    offer.installedVersion = ComparableVersion(VersionNumber);
    if (!RefusedLocation.isEmpty()) {
        offer.failure = failure(Problem::LocationRefused, RefusedLocation, QStringLiteral("the location is not https://"));
        return offer;
    }
    if (URLPath.isEmpty() || !IsSafeUpdateFileName(URLFile)) {
        offer.failure = failure(Problem::LocationRefused, URLPath + URLFile, QStringLiteral("no update location"));
        return offer;
    }
    QByteArray text;
    HttpsTransfer::Result r = HttpsTransfer::fetch(urlOf(URLFile), UpdateLimits::kDescriptionBytes, &text, transferOptions());
    if (!r.ok()) {
        offer.failure = fromTransfer(r, URLFile, true);
        return offer;
    }
    // The signature is checked before a single line of the description is read.
    const QString sigName = URLFile + QStringLiteral(".sig");
    QByteArray signature;
    r = HttpsTransfer::fetch(urlOf(sigName), UpdateLimits::kSignatureBytes, &signature, transferOptions());
    // A missing or oversized signature counts as a bad one, so the user is told about the
    // signature; a lost connection, for example, keeps its own problem.
    if (r.outcome == HttpsTransfer::Outcome::HttpError || r.outcome == HttpsTransfer::Outcome::TooLarge) {
        offer.failure = failure(Problem::BadSignature, URLFile,
                                r.outcome == HttpsTransfer::Outcome::HttpError ? QStringLiteral("no signature file")
                                                                                : QStringLiteral("the signature is too long"));
        return offer;
    }
    if (!r.ok()) {
        offer.failure = fromTransfer(r, sigName, true);
        return offer;
    }
    // Without a key no description is accepted. The file sizes and hashes are read from the signed
    // text, so this check extends to the files downloaded later.
    if (PublicKey.isEmpty() || !VerifyEd25519(text, signature, PublicKey)) {
        offer.failure = failure(Problem::BadSignature, URLFile,
                                PublicKey.isEmpty() ? QStringLiteral("no valid public key is set")
                                                    : QStringLiteral("the signature does not match"));
        return offer;
    }
    QString why;
    if (!ParseUpdateDescription(text, &offer.description, &why)) {
        offer.failure = failure(Problem::BadDescription, URLFile, why);
        return offer;
    }
    offer.offeredVersion = offer.description.version;
    // If the versions cannot be compared, value_or(0) treats them as equal and no update is
    // offered.
    offer.newer = CompareVersions(offer.offeredVersion, offer.installedVersion).value_or(0) > 0;
    return offer;
}

// An empty string means that nothing is shown. ShowMessages can silence an unreachable host, a
// missing file and a lost connection; the other problems do not depend on it, and a cancel stays
// silent. f.detail does not enter the text.
QString NetUpdate::failureMessage(const Failure &f) const
{
    auto own = [&](int id) { return FormatUpdateMessage(UpdateTexts::text(id, LanguageIndex), {f.file}); };
    switch (f.problem) {
    case Problem::None:
    case Problem::Cancelled:
        return {};
    case Problem::LocationRefused: return own(UpdateTexts::LocationNotHttps);
    case Problem::Unreachable:
        return ShowMessages & mHostUnreachable ? msg(msgUnreachable) : QString();
    case Problem::ServerNotVerified: return own(UpdateTexts::ServerNotVerified);
    case Problem::InsecureRedirect: return own(UpdateTexts::InsecureRedirect);
    case Problem::NotFound:
        return ShowMessages & mNoFile ? msg(msgError404).trimmed() + u' ' + f.file : QString();
    case Problem::ConnectionLost:
        return ShowMessages & mConnLost ? msg(msgConnLost) : QString();
    case Problem::BadSignature: return own(UpdateTexts::BadSignature);
    case Problem::BadDescription: return own(UpdateTexts::BadDescription);
    case Problem::Corrupt: return FormatUpdateMessage(msg(msgCorrupt), {f.file});
    case Problem::CannotSave: return own(UpdateTexts::CannotSave);
    }
    return {};
}

void NetUpdate::report(UserDialogs &dialogs, const Failure &f) const
{
    const QString text = failureMessage(f);
    if (!text.isEmpty())
        dialogs.message(text, msg(msgError), UserDialogs::Icon::Error);
}

NetUpdate::Result NetUpdate::Execute(UserDialogs &dialogs, bool showChecking)
{
    std::unique_ptr<ProgressWindow> window;
    if (showChecking) {
        window = dialogs.openProgress(msg(msgTitle), msg(msgCancel));
        window->setLines({msg(msgChecking), msg(msgFileInfo)});
        window->setProgress(0, 0);
    }
    // The description is small; a cancel simply waits for it to arrive.
    const Offer offer = runOffThread<Offer>([this] { return fetchOffer(); }, ThreadPriority, {});
    window.reset();
    if (!offer.ok()) {
        report(dialogs, offer.failure);
        return Result::Failed;
    }
    if (!offer.newer) {
        if (ShowMessages & mNoUpdateAvailable)
            dialogs.message(msg(msgNoNewer), msg(msgInformation), UserDialogs::Icon::Information);
        return Result::UpToDate;
    }
    if (ShowMessages & mAskUpgrade) {
        const QString question = msg(msgNewVersion) + u'\n' + msg(msgUpdateVersion) + u' ' + offer.offeredVersion
                                 + QStringLiteral("\n\n") + msg(msgAskDownload);
        if (!dialogs.askYesNo(question, msg(msgTitle), UserDialogs::Icon::Question))
            return Result::Declined;
    }
    QString setup;
    const Result r = download(dialogs, offer.description, &setup);
    if (r != Result::HandedOver)
        return r;
    dialogs.message(msg(msgSetupReady), msg(msgTitle), UserDialogs::Icon::Information);
    bool runOwnUpdater = LaunchApp;
    if (OnLaunchUpdater)
        OnLaunchUpdater(setup, runOwnUpdater);
    return Result::HandedOver;
}

// Fetches the files one after another into one session folder; the first failure deletes that
// folder together with the files finished before it. d must list at least one file, because the
// first one becomes *setup, which is written only on success.
NetUpdate::Result NetUpdate::download(UserDialogs &dialogs, const UpdateDescription &d, QString *setup)
{
    const QString folder = MakeDownloadSessionFolder(DownloadFolder);
    if (folder.isEmpty()) {
        report(dialogs, failure(Problem::CannotSave, DownloadFolder, QStringLiteral("no private download folder")));
        return Result::Failed;
    }
    m_lastFolder = folder;
    auto discard = [&] { QDir(folder).removeRecursively(); };

    std::unique_ptr<ProgressWindow> window = dialogs.openProgress(msg(msgTitle), msg(msgCancel));
    const int count = int(d.files.size());
    for (int i = 0; i < count; ++i) {
        const UpdateFile &file = d.files[size_t(i)];
        const QString target = folder + file.name;
        const QString source = urlOf(file.name);
        FileTransfer shared;
        QElapsedTimer clock;
        clock.start();

        auto showProgress = [&] {
            const qint64 got = shared.received.load();
            const qint64 elapsed = clock.elapsed() / 1000;
            // Assumes the average speed so far: 2 MB of 8 MB in 10 s gives 10 * 6 / 2 = 30 s.
            // Before the first byte it stays 0, which avoids a division by zero.
            const qint64 remaining = got > 0 ? qint64(double(elapsed) * double(file.size - got) / double(got)) : 0;
            window->setLines({msg(msgDownloading), FormatUpdateMessage(msg(msgFileOf), {i + 1, count}),
                              FormatUpdateMessage(msg(msgFile), {file.name}),
                              FormatUpdateMessage(msg(msgSource), {source}),
                              FormatUpdateMessage(msg(msgDestination), {folder}),
                              FormatUpdateMessage(msg(msgProgress),
                                                  {elapsed / 60, elapsed % 60, remaining / 60, remaining % 60,
                                                   double(got) / 1024.0, double(file.size) / 1024.0},
                                                  NumberLocale)});
            window->setProgress(got, file.size);
        };
        showProgress();

        const auto work = [&]() -> HttpsTransfer::Result {
            const QByteArray path = QFile::encodeName(target);
            // O_CREAT with O_EXCL refuses a name that already exists, be it a file or a link, so a
            // file listed twice would fail at its second turn. Mode 0600 keeps other users out.
            const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd < 0)
                return {HttpsTransfer::Outcome::WriteFailed, 0, QString::fromLocal8Bit(strerror(errno))};
            Sha256 hash;
            const auto sink = [&](const char *data, qsizetype n) {
                hash.add(data, n);
                // write() may take less than asked: of 16384 bytes it might store 4096, and the
                // loop goes on with the other 12288. A call interrupted by a signal is repeated.
                // The hash is fed before the loop, so repeats do not count a byte twice.
                while (n > 0) {
                    const ssize_t w = ::write(fd, data, size_t(n));
                    if (w < 0 && errno == EINTR)
                        continue;
                    if (w <= 0)
                        return false;
                    data += w;
                    n -= w;
                }
                return true;
            };
            const HttpsTransfer::Progress progress = [&](qint64 received) {
                shared.received = received;
                return !shared.cancel.load();
            };
            HttpsTransfer::Result r = HttpsTransfer::download(source, file.size, sink, progress, transferOptions());
            // A delayed write error may show up only at close(), so a failed close turns a good
            // transfer into a failed one.
            const bool closed = ::close(fd) == 0;
            if (r.ok() && !closed)
                r = {HttpsTransfer::Outcome::WriteFailed, 0, QStringLiteral("the file could not be closed")};
            // A wrong hash borrows TooLarge, which the code after the transfer turns into
            // Problem::Corrupt with this detail.
            if (r.ok() && hash.result() != file.sha256)
                r = {HttpsTransfer::Outcome::TooLarge, 0, QStringLiteral("SHA-256 differs")};
            return r;
        };
        const auto tick = [&] {
            showProgress();
            if (!window->takeCancelRequest())
                return;
            // Without mPromptCancel the cancel holds at once. The worker goes on downloading while
            // the question is open and stops at the first progress call after cancel is set.
            if (!(ShowMessages & mPromptCancel)
                || dialogs.askYesNo(msg(msgReallyCancel), msg(msgWarning), UserDialogs::Icon::Warning))
                shared.cancel = true;
        };
        // work and tick refer to locals of this loop pass, which holds because runOffThread()
        // returns only after the worker has ended.
        const HttpsTransfer::Result r = runOffThread<HttpsTransfer::Result>(work, ThreadPriority, tick);

        Failure f;
        if (!r.ok()) {
            f = fromTransfer(r, file.name, false);
            if (r.outcome == HttpsTransfer::Outcome::TooLarge)
                f = failure(Problem::Corrupt, file.name, r.detail);
        } else if (QFileInfo(target).size() != file.size) {
            f = failure(Problem::Corrupt, file.name, QStringLiteral("the file is shorter than stated"));
        }
        if (f.problem != Problem::None) {
            // The window closes and the folder goes before the message opens, so no partial
            // download lies on the disk while the dialog waits for the user.
            window.reset();
            discard();
            report(dialogs, f);
            return f.problem == Problem::Cancelled ? Result::Cancelled : Result::Failed;
        }
    }
    window->setLines({msg(msgCompleted)});
    window->setProgress(1, 1);
    window.reset();
    *setup = folder + d.files.front().name;
    return Result::HandedOver;
}
