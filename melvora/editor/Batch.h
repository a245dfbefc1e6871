#pragma once

#include "PictureFiles.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

// Batch processing and conversion of many pictures: each picture is read,
// gets the same operations and is written to its target, on a few workers
// at once. A picture that cannot be read is reported and the run goes on;
// a target that cannot be written (a full disk, a folder without write
// rights) stops the run, since every following picture would fail the same
// way. Every target is written through a temporary file beside it, so a
// stop or a cancel never leaves a half-written picture.
namespace Batch {

// What every picture gets, in this order: size, turn, effects, frame.
struct Operation {
    int width = 0;              // batch size: this wide, the height from the aspect ratio
    int longerSide = 0;         // conversion size: the longer side, the other in proportion
    double rotate = 0;          // degrees clockwise
    std::optional<int> brightness, colour, contrast;   // the effect dialog's brightness mode
    bool autoEnhance = false;   // the automatic colour boost, without sharpening
    std::function<QImage(const QImage &)> custom;      // e.g. the colour dialog's channels
    std::optional<int> shadowColour;                   // the raised frame on this background
    int jpegQuality = PictureFiles::kJpegQuality;

    // The picture with all of it applied; stored is the size the file holds
    // (the sizes follow from it when the picture was decoded reduced).
    QImage apply(const QImage &picture, QSize stored = {}) const;
    // The least size the picture is needed at (a JPEG may be decoded at a
    // reduced scale that is still that large); invalid for "in full".
    QSize neededSize(QSize stored) const;
    bool changesPixels() const;
};

struct Item {
    QString source;
    QString target;
    PictureFiles::Format format = PictureFiles::Format::Jpeg;
};

struct Failure {
    QString source;
    QString reason;
};

struct Result {
    int total = 0;
    int written = 0;
    std::vector<Failure> unreadable;   // skipped, the run went on
    QString stoppedAt;                 // the target that could not be written
    QString stopReason;
    bool cancelled = false;
    bool complete() const { return !cancelled && stoppedAt.isEmpty(); }
};

struct Control {
    int workers = 2;
    std::atomic<bool> *cancel = nullptr;
    // Called on a worker after each picture (done of total; the source).
    std::function<void(int done, int total, const QString &source)> progress;
    // Called on a worker with a written picture (its index and content).
    std::function<void(int index, const QImage &written)> written;
};

Result Run(const std::vector<Item> &items, const Operation &operation, const Control &control = {});

// True when a file can be made in folder (created when missing).
bool FolderWritable(const QString &folder, QString *reason = nullptr);

// The conversion's file types: the extension with its point and the
// format it is written in; nullopt for any other text.
std::optional<PictureFiles::Format> FormatOfExtension(const QString &extension);

} // namespace Batch
