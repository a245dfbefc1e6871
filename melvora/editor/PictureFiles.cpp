/*
 * Moves pictures between disk and QImage, checking the size before a decode and the outcome before
 * a file is replaced. load asks storedSize first, then decodes by JpegIO or QImageReader and hands
 * on RGB32. Both save entries meet in savePicture, which picks the encoder by format. JPEG, TIFF
 * and BMP pass through an Output, while GIF has its own QSaveFile. The order is open, write,
 * commit, and an early return before the commit leaves the target as it was.
 */
#include "PictureFiles.h"

#include "util/JpegIO.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

#include <gif_lib.h>

#include <cstdio>
#include <vector>

namespace PictureFiles {

namespace {

// Answers false so that a caller can set the message and leave in one statement; error may be
// null.
bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

QByteArray head(const QString &path, qint64 bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(bytes);
}

} // namespace

// A JPEG whose header JpegIO cannot read is not given up but falls through to Qt's reader.
QSize storedSize(const QString &path)
{
    const QByteArray start = head(path, 4);
    if (JpegIO::looksLikeJpeg(start)) {
        const QSize s = JpegIO::headerSizeOfFile(path);
        if (s.isValid())
            return s;
    }
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.size();
}

QImage load(const QString &path, LoadError *error, QSize minSize)
{
    auto result = [error](LoadError e) {
        if (error)
            *error = e;
        return QImage();
    };
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return result(LoadError::Unreadable);
    // storedSize opens the path by itself, so f still stands at byte 0 for the signature read
    // below.
    const QSize size = storedSize(path);
    if (!size.isValid() || size.isEmpty())
        return result(LoadError::NotAPicture);
    // Widened before multiplying, as 50000 x 50000 = 2,500,000,000 would overflow a 32-bit int.
    if (qint64(size.width()) * size.height() > kMaxPixels)
        return result(LoadError::TooLarge);
    QImage img;
    if (JpegIO::looksLikeJpeg(f.read(4))) {
        f.close();
        img = JpegIO::decodeFile(path, minSize);
    } else {
        f.close();
        QImageReader reader(path);
        reader.setDecideFormatFromContent(true);
        // Keeps the pixels in stored orientation, matching the size storedSize gave.
        reader.setAutoTransform(false);
        // The pixel cap above decides; the reader's own smaller default
        // would refuse large but acceptable pictures.
        reader.setAllocationLimit(int(kMaxPixels * 4 / (1024 * 1024)) + 1);
        img = reader.read();
    }
    if (img.isNull())
        return result(LoadError::NotAPicture);
    if (error)
        *error = LoadError::None;
    // RGB32 has no alpha, so transparency in the file is not kept.
    return img.format() == QImage::Format_RGB32 ? img : img.convertToFormat(QImage::Format_RGB32);
}

namespace {

// A file written beside its target and renamed over it: flushed to the disk
// first (QSaveFile) for the user's pictures, not for scratch files.
class Output
{
public:
    Output(const QString &path, bool scratch)
        : m_scratch(scratch)
        , m_safe(path)
        , m_part(path + QStringLiteral(".part"))
        , m_target(path)
    {
    }
    // Still open here means that commit never ran, so the partial file is removed; an uncommitted
    // QSaveFile discards its own.
    ~Output()
    {
        if (m_scratch && m_part.isOpen()) {
            m_part.close();
            m_part.remove();
        }
    }
    QIODevice *device() { return m_scratch ? static_cast<QIODevice *>(&m_part) : &m_safe; }
    bool open() { return device()->open(QIODevice::WriteOnly); }
    void cancelWriting()
    {
        if (!m_scratch)
            m_safe.cancelWriting();
    }
    bool commit()
    {
        if (!m_scratch)
            return m_safe.commit();
        // Closing writes out what is still buffered, so the error is asked for afterwards. The
        // failure paths remove the file themselves, since the destructor skips a closed one.
        m_part.close();
        if (m_part.error() != QFileDevice::NoError) {
            m_part.remove();
            return false;
        }
        // QFile::rename refuses an existing target, whereas POSIX rename replaces it in one step.
        if (std::rename(QFile::encodeName(m_part.fileName()).constData(), QFile::encodeName(m_target).constData()) != 0) {
            m_part.remove();
            return false;
        }
        return true;
    }
    QString errorString() const { return m_scratch ? m_part.errorString() : m_safe.errorString(); }

private:
    bool m_scratch;
    QSaveFile m_safe;
    QFile m_part;
    QString m_target;
};

bool writeWithQt(const QImage &picture, const QString &path, const char *format, int compression, QString *error,
                 bool scratch)
{
    Output out(path, scratch);
    if (!out.open())
        return fail(error, out.errorString());
    QImageWriter writer(out.device(), format);
    // A negative compression keeps the writer's default, as the BMP call with -1 does.
    if (compression >= 0)
        writer.setCompression(compression);
    if (!writer.write(picture.convertToFormat(QImage::Format_RGB888))) {
        out.cancelWriting();
        return fail(error, writer.errorString());
    }
    if (!out.commit())
        return fail(error, out.errorString());
    return true;
}

// giflib's output callback; UserData is the QSaveFile given to EGifOpen. giflib compares the
// returned count with length, so a short or failed write becomes a GIF error.
int writeToSaveFile(GifFileType *gif, const GifByteType *bytes, int length)
{
    auto *out = static_cast<QSaveFile *>(gif->UserData);
    return int(out->write(reinterpret_cast<const char *>(bytes), length));
}

} // namespace

bool saveGif8(const QImage &picture, const QString &path, QString *error)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    const int w = rgb.width(), h = rgb.height();
    // GIF stores width and height in 16 bits.
    if (w <= 0 || h <= 0 || w > 65535 || h > 65535)
        return fail(error, QStringLiteral("GIF pictures are at most 65535 pixels wide and high"));
    const size_t n = size_t(w) * size_t(h);
    std::vector<GifByteType> red(n), green(n), blue(n), indexes(n);
    for (int y = 0; y < h; ++y) {
        // Rows are fetched singly because QImage pads them to 4 bytes: 5 pixels take 15 bytes in a
        // row of 16. The planes have no padding, so x = 2, y = 1 goes to index 7.
        const uchar *p = rgb.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            red[i] = p[3 * x];
            green[i] = p[3 * x + 1];
            blue[i] = p[3 * x + 2];
        }
    }
    int colours = 256;
    GifColorType palette[256] = {};
    if (GifQuantizeBuffer(unsigned(w), unsigned(h), &colours, red.data(), green.data(), blue.data(), indexes.data(),
                          palette) == GIF_ERROR)
        return fail(error, QStringLiteral("the colours could not be reduced to 256"));
    // giflib wants a power of two here, so the map keeps 256 entries even when fewer colours were
    // found.
    ColorMapObject *map = GifMakeMapObject(256, palette);
    if (!map)
        return fail(error, QStringLiteral("out of memory"));

    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) {
        GifFreeMapObject(map);
        return fail(error, out.errorString());
    }
    int gifError = 0;
    GifFileType *gif = EGifOpen(&out, writeToSaveFile, &gifError);
    if (!gif) {
        GifFreeMapObject(map);
        out.cancelWriting();
        return fail(error, QString::fromLatin1(GifErrorString(gifError)));
    }
    bool ok = EGifPutScreenDesc(gif, w, h, 8, 0, map) != GIF_ERROR
        && EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) != GIF_ERROR;
    for (int y = 0; ok && y < h; ++y)
        ok = EGifPutLine(gif, indexes.data() + size_t(y) * size_t(w), w) != GIF_ERROR;
    // Read before EGifCloseFile, which frees gif.
    const int lastError = gif->Error;
    // The close stands first in the expression so that it runs even after a failed line.
    ok = EGifCloseFile(gif, &gifError) != GIF_ERROR && ok;
    GifFreeMapObject(map);
    if (!ok) {
        out.cancelWriting();
        return fail(error, QString::fromLatin1(GifErrorString(lastError ? lastError : gifError)));
    }
    if (!out.commit())
        return fail(error, out.errorString());
    return true;
}

namespace {

// Common path of save and saveScratch. The scratch flag reaches Output for three formats; the GIF
// writer takes no such flag and uses QSaveFile either way.
bool savePicture(const QImage &picture, const QString &path, Format format, QString *error, bool scratch)
{
    if (picture.isNull())
        return fail(error, QStringLiteral("no picture"));
    switch (format) {
    case Format::Jpeg: {
        // Encoded in memory first, so a failed encoding opens no file.
        const QByteArray jpeg = JpegIO::encode(picture, kJpegQuality);
        if (jpeg.isEmpty())
            return fail(error, QStringLiteral("the picture could not be encoded"));
        Output out(path, scratch);
        if (!out.open())
            return fail(error, out.errorString());
        // A short write skips the commit, and Output then drops the unfinished file.
        if (out.device()->write(jpeg) != jpeg.size() || !out.commit())
            return fail(error, out.errorString());
        return true;
    }
    case Format::Tiff:
        return writeWithQt(picture, path, "tiff", 1, error, scratch);   // 1 = LZW in Qt's TIFF writer
    case Format::Bmp:
        return writeWithQt(picture, path, "bmp", -1, error, scratch);
    case Format::Gif:
        return saveGif8(picture, path, error);
    }
    return false;
}

} // namespace

bool save(const QImage &picture, const QString &path, Format format, QString *error)
{
    return savePicture(picture, path, format, error, false);
}

bool saveScratch(const QImage &picture, const QString &path, Format format, QString *error)
{
    return savePicture(picture, path, format, error, true);
}

} // namespace PictureFiles
