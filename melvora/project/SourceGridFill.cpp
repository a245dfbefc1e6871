/*
 * Builds the rows of the source grid from the JPEG files of a folder while the owner's thread
 * stays free. start() launches one coordinating thread, which lists the files, starts a pool of
 * workers and collects their results in file order. Each worker claims an index from a shared
 * counter and makes the row, taking the thumbnail from the cache or making and storing it.
 * Finished rows wait in a vector guarded by a mutex and leave as queued calls into the owner's
 * thread. m_stop ends coordinator and workers alike, and m_generation tells the reports of a
 * replaced fill from current ones.
 */
#include "SourceGridFill.h"

#include "PictureInfo.h"
#include "Thumbnail.h"
#include "util/JpegIO.h"
#include "util/QVT_Text.h"
#include "util/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

namespace SourceThumbs {

namespace {

constexpr int kQuality = 90;

QImage decodeForThumb(const QByteArray &bytes, const QString &path)
{
    const QSize header = JpegIO::headerSize(bytes);
    if (header.isValid() && header.height() > 0) {
        // Keeps the proportions at 70 pixels of height: 4000 x 3000 gives 4000 * 70 / 3000 = 93. A
        // very narrow picture would come out as 0, hence the lower limit of 1.
        const int w = std::max(1, header.width() * Thumbnail::kHeight / header.height());
        const QImage img = JpegIO::decode(bytes, QSize(w, Thumbnail::kHeight));
        if (!img.isNull())
            return img;
    }
    // Reached when the JPEG header cannot be read or the reduced decode fails. Qt then reads the
    // picture from its path at full size.
    QImageReader reader(path);
    reader.setAutoTransform(false);
    return reader.read();
}

} // namespace

QString cachePath(const QString &thumbsFolder, const QString &picturePath)
{
    QString folder = thumbsFolder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // The whole path goes into the name, so pictures of the same name in different folders get
    // separate cache files.
    return folder + FileSafeName(QDir::cleanPath(QFileInfo(picturePath).absoluteFilePath())) + QStringLiteral(".jpg");
}

QImage ensure(const QString &thumbsFolder, const QString &picturePath)
{
    const QString cached = cachePath(thumbsFolder, picturePath);
    {
        QFile f(cached);
        if (f.open(QIODevice::ReadOnly)) {
            // A cache file that does not decode counts as absent: the code below makes the
            // thumbnail again and replaces it.
            const QImage img = JpegIO::decode(f.readAll());
            if (!img.isNull())
                return img;
        }
    }
    QFile f(picturePath);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    f.close();
    const QImage thumb = Thumbnail::render(decodeForThumb(bytes, picturePath));
    if (thumb.isNull())
        return {};
    const QByteArray jpeg = JpegIO::encode(thumb, kQuality);
    // The cache is optional here: when encoding or writing fails, the row still gets its thumbnail
    // and the next call makes it again.
    if (!jpeg.isEmpty()) {
        QDir().mkpath(QFileInfo(cached).path());
        TextFile::writeAtomic(cached, jpeg);
    }
    return thumb;
}

QStringList jpegFiles(const QString &folder)
{
    QDir dir(folder);
    const QStringList names = dir.entryList({QStringLiteral("*.jpg")}, QDir::Files | QDir::Readable,
                                            QDir::Name | QDir::IgnoreCase);
    QStringList paths;
    paths.reserve(names.size());
    for (const QString &n : names)
        paths << dir.absoluteFilePath(n);
    return paths;
}

SourceRow makeRow(const QString &thumbsFolder, const QString &picturePath, int number)
{
    SourceRow row;
    row.path = picturePath;
    row.displayName = PictureInfo::displayName(QFileInfo(picturePath).fileName());
    row.thumb = ensure(thumbsFolder, picturePath);
    row.fileDate = PictureInfo::fileDate(picturePath);
    row.exifDate = PictureInfo::exifDate(picturePath);
    row.number = number;
    return row;
}

} // namespace SourceThumbs

SourceGridFill::SourceGridFill(QString thumbsFolder, QObject *parent)
    : QObject(parent), m_thumbs(std::move(thumbsFolder))
{
    qRegisterMetaType<SourceRow>();
    qRegisterMetaType<QVector<SourceRow>>();
}

SourceGridFill::~SourceGridFill()
{
    // Needed before the members go, as destroying a std::thread that is still joinable ends the
    // program.
    stop();
}

void SourceGridFill::stop()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    m_running = false;
}

void SourceGridFill::start(const QString &folder, int threads)
{
    // The old threads must have ended before m_stop is cleared, or they would carry on with the
    // old folder.
    stop();
    m_stop = false;
    m_folder = folder;
    // hardware_concurrency() may return 0 when the count is unknown, so at least one worker is
    // asked for.
    if (threads <= 0)
        threads = std::max(1u, std::thread::hardware_concurrency());
    m_running = true;
    m_thread = std::thread(&SourceGridFill::run, this, folder, threads, ++m_generation);
}

void SourceGridFill::run(QString folder, int threads, unsigned generation)
{
    // Reports go through the owner's thread; those of a fill that was
    // replaced meanwhile are dropped there.
    auto report = [this, generation](auto f) {
        QMetaObject::invokeMethod(this, [this, generation, f] {
            if (generation == m_generation)
                f();
        }, Qt::QueuedConnection);
    };
    const QStringList files = SourceThumbs::jpegFiles(folder);
    report([this, n = int(files.size())] { emit started(n); });
    const int n = int(files.size());

    // Workers take the next file; the rows are handed on in directory order.
    std::vector<std::optional<SourceRow>> results(static_cast<size_t>(n));
    std::mutex mutex;
    std::condition_variable ready;
    std::atomic<int> next{0};
    auto work = [&] {
        for (;;) {
            if (m_stop)
                return;
            const int i = next.fetch_add(1);
            if (i >= n)
                return;
            SourceRow row = SourceThumbs::makeRow(m_thumbs, files.at(i), i + 1);
            // Taken only after the row is made, so workers decode pictures in parallel and hold
            // the lock just for the handover.
            std::lock_guard lock(mutex);
            results[size_t(i)] = std::move(row);
            ready.notify_one();
        }
    };
    std::vector<std::thread> pool;
    // No more workers than files: 8 threads and 3 files give 3. An empty folder gets one, which
    // returns at once.
    for (int t = 0; t < std::min(threads, std::max(n, 1)); ++t)
        pool.emplace_back(work);

    int emitted = 0;
    while (emitted < n && !m_stop) {
        QVector<SourceRow> batch;
        {
            std::unique_lock lock(mutex);
            // stop() sets the flag without a notification, so the 50 ms limit bounds how long it
            // goes unnoticed here.
            ready.wait_for(lock, std::chrono::milliseconds(50),
                           [&] { return m_stop.load() || results[size_t(emitted)].has_value(); });
            while (emitted < n && results[size_t(emitted)].has_value() && batch.size() < 16) {
                batch.push_back(std::move(*results[size_t(emitted)]));
                results[size_t(emitted)].reset();
                ++emitted;
            }
        }
        if (!batch.isEmpty() && !m_stop)
            report([this, batch] { emit rowsReady(batch); });
    }
    for (auto &t : pool)
        t.join();
    const bool done = !m_stop && emitted == n;
    // Cleared before the queued reports run, so running() can be false while the last rows are
    // still to be delivered.
    m_running = false;
    report([this, done] { emit finished(done); });
}
