/*
 * Runs one operation over a list of pictures on several threads. Workers draw list positions from
 * a shared atomic counter, load each source at about the size needed, apply the operation and
 * write the target. Failures to load are collected and the run goes on; the first failed write
 * sets a shared stop flag that the workers check before taking another picture. The mutex guards
 * the result's written count, failure list and stop details.
 */
#include "Batch.h"

#include "Geometry.h"
#include "TzelDrawImage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <mutex>
#include <thread>

namespace Batch {

bool Operation::changesPixels() const
{
    return width > 0 || longerSide > 0 || rotate != 0 || brightness || colour || contrast || autoEnhance || custom
        || shadowColour;
}

// Takes width before longerSide, the same order as apply(); if the two differed, a JPEG could be
// decoded for one size and then scaled to another.
QSize Operation::neededSize(QSize stored) const
{
    if (stored.isEmpty())
        return {};
    if (width > 0)
        return Geometry::BatchSize(stored, width);
    if (longerSide > 0)
        return Geometry::LongerSideSize(stored, longerSide);
    return {};
}

QImage Operation::apply(const QImage &picture, QSize stored) const
{
    QImage img = picture;
    // The target size follows from the size in the file, since a picture decoded at a reduced
    // scale may have slightly different proportions. Without a stored size the picture's own has
    // to do.
    if (!stored.isValid())
        stored = picture.size();
    if (width > 0)
        img = Geometry::Resized(img, Geometry::BatchSize(stored, width), Geometry::Filter::Resample);
    else if (longerSide > 0)
        img = Geometry::Resized(img, Geometry::LongerSideSize(stored, longerSide), Geometry::Filter::Bicubic);
    if (img.isNull())
        return {};
    if (rotate != 0)
        img = Geometry::Rotated(img, rotate);
    if (img.isNull())
        return {};
    // One set value is enough to run the effect; the others then take 0, 250 and 0. The automatic
    // boost replaces all three with 0, 350 and 0.
    if (brightness || colour || contrast || autoEnhance) {
        TzelDrawImage host;
        host.setSource(img);
        if (autoEnhance)
            host.ApplyBrightnessColorContrast(0, 350, 0);
        else
            host.ApplyBrightnessColorContrast(brightness.value_or(0), colour.value_or(250), contrast.value_or(0));
        img = host.workBitmap().convertToFormat(QImage::Format_RGB32);
    }
    if (custom)
        img = custom(img).convertToFormat(QImage::Format_RGB32);
    if (shadowColour)
        Geometry::AddShadow(img, *shadowColour);
    return img;
}

namespace {

bool write(const QImage &picture, const Item &item, int jpegQuality, QString *error)
{
    if (item.format == PictureFiles::Format::Jpeg && jpegQuality != PictureFiles::kJpegQuality) {
        // The save call gives no reason, so after a failure the folder's write permission decides
        // which text is reported.
        if (JpegIO::saveFile(picture, item.target, jpegQuality))
            return true;
        *error = QFileInfo(QFileInfo(item.target).path()).isWritable() ? QStringLiteral("the picture could not be written")
                                                                      : QStringLiteral("the folder is not writable");
        return false;
    }
    return PictureFiles::save(picture, item.target, item.format, error);
}

QString loadReason(PictureFiles::LoadError e)
{
    switch (e) {
    case PictureFiles::LoadError::Unreadable: return QStringLiteral("cannot be read");
    case PictureFiles::LoadError::TooLarge: return QStringLiteral("picture too large");
    default: return QStringLiteral("no picture or damaged");
    }
}

} // namespace

Result Run(const std::vector<Item> &items, const Operation &operation, const Control &control)
{
    Result result;
    result.total = int(items.size());
    std::atomic<int> next{0};
    std::atomic<int> done{0};
    std::atomic<bool> stop{false};
    std::mutex lock;

    auto cancelled = [&] { return control.cancel && control.cancel->load(); };
    auto work = [&] {
        for (;;) {
            if (stop || cancelled())
                return;
            // The atomic increment hands each index to one worker. The counter can run past the
            // end, once per worker, hence the check below.
            const int i = next++;
            if (i >= result.total)
                return;
            const Item &item = items[size_t(i)];
            PictureFiles::LoadError loadError = PictureFiles::LoadError::None;
            const QSize stored = PictureFiles::storedSize(item.source);
            QImage picture = PictureFiles::load(item.source, &loadError, operation.neededSize(stored));
            if (!picture.isNull()) {
                picture = operation.apply(picture, stored);
                // What loads but cannot be sized or turned asks for more
                // pixels than a picture may have.
                if (picture.isNull())
                    loadError = PictureFiles::LoadError::TooLarge;
            }
            if (picture.isNull()) {
                std::lock_guard g(lock);
                result.unreadable.push_back({item.source, loadReason(loadError)});
            } else if (!stop) {
                QString error;
                if (write(picture, item, operation.jpegQuality, &error)) {
                    std::lock_guard g(lock);
                    ++result.written;
                    if (control.written)
                        control.written(i, picture);
                } else {
                    std::lock_guard g(lock);
                    // Several workers may fail at about the same time; exchange() lets the first
                    // one record its target and reason.
                    if (!stop.exchange(true)) {
                        result.stoppedAt = item.target;
                        result.stopReason = error;
                    }
                }
            }
            // Skipped and failed pictures count as done too. The progress call is made outside the
            // lock, so calls can overlap and arrive out of order.
            const int d = ++done;
            if (control.progress)
                control.progress(d, result.total, item.source);
        }
    };
    // Four workers for two pictures become two, and 0 becomes 1. The inner max keeps the upper
    // bound at 1 for an empty list, as clamp needs low <= high.
    const int workers = std::clamp(control.workers, 1, std::max(1, result.total));
    std::vector<std::thread> threads;
    for (int w = 1; w < workers; ++w)
        threads.emplace_back(work);
    // The calling thread is the first worker, so the loop above starts one thread fewer.
    work();
    for (auto &t : threads)
        t.join();
    // A cancel that comes after the last picture, or after a failed write, is not reported as a
    // cancel.
    result.cancelled = cancelled() && done < result.total && result.stoppedAt.isEmpty();
    // Workers finish in varying order; sorting by source gives a stable report.
    std::sort(result.unreadable.begin(), result.unreadable.end(),
              [](const Failure &a, const Failure &b) { return a.source < b.source; });
    return result;
}

bool FolderWritable(const QString &folder, QString *reason)
{
    if (!QDir().mkpath(folder)) {
        if (reason)
            *reason = QStringLiteral("the folder cannot be created");
        return false;
    }
    // The probe file is deleted when this object goes out of scope.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".write-test-XXXXXX")));
    if (!probe.open()) {
        if (reason)
            *reason = probe.errorString();
        return false;
    }
    return true;
}

std::optional<PictureFiles::Format> FormatOfExtension(const QString &extension)
{
    const QString e = extension.toLower();
    if (e == u".jpg" || e == u".jpeg")
        return PictureFiles::Format::Jpeg;
    if (e == u".tif" || e == u".tiff")
        return PictureFiles::Format::Tiff;
    if (e == u".bmp")
        return PictureFiles::Format::Bmp;
    if (e == u".gif")
        return PictureFiles::Format::Gif;
    return std::nullopt;
}

} // namespace Batch
