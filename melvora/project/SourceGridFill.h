#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <memory>
#include <thread>

// One row of the source grid: a JPEG file of the chosen picture folder.
struct SourceRow {
    QString displayName;   // file name without extension, title case
    QString path;          // full path
    QImage thumb;          // the cached thumbnail; null when it could not be made
    QString fileDate;      // dd.MM.yyyy
    QString exifDate;      // dd.MM.yyyy, empty without EXIF date
    int number = 0;        // running number from 1, in directory order
};

namespace SourceThumbs {

// The cached thumbnail of a picture anywhere on disk:
// thumbsFolder + the file-safe form of the full path + ".jpg".
QString cachePath(const QString &thumbsFolder, const QString &picturePath);

// Reads the cached thumbnail, or makes it from the picture (decoded at a
// reduced DCT scale) and writes it to the cache. Null when the picture
// does not decode.
QImage ensure(const QString &thumbsFolder, const QString &picturePath);

// The "*.jpg" files of folder (any case), in directory order (by name).
QStringList jpegFiles(const QString &folder);

// The row of one picture, thumbnail made or read from the cache.
SourceRow makeRow(const QString &thumbsFolder, const QString &picturePath, int number);

} // namespace SourceThumbs

// Fills the source grid in the background. start() stops a running fill
// and waits for it, then lists the folder and makes the rows on `threads`
// workers; rows are reported in directory order, in small batches, through
// rowsReady in the thread that owns this object. Reports of a fill that
// start() replaced are never delivered. stop() ends the fill at the
// next file and waits for the workers; the destructor stops too.
class SourceGridFill : public QObject
{
    Q_OBJECT

public:
    explicit SourceGridFill(QString thumbsFolder, QObject *parent = nullptr);
    ~SourceGridFill() override;

    void start(const QString &folder, int threads = 0);
    void stop();
    bool running() const { return m_running.load(); }
    QString folder() const { return m_folder; }

signals:
    void started(int fileCount);
    void rowsReady(const QVector<SourceRow> &rows);
    // done is false when the fill was stopped before the last file.
    void finished(bool done);

private:
    void run(QString folder, int threads, unsigned generation);

    QString m_thumbs;
    QString m_folder;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_running{false};
    unsigned m_generation = 0;
};

Q_DECLARE_METATYPE(SourceRow)
