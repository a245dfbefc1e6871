/*
 * Packs folder trees into zip archives and unpacks them again, using libzip for the archives that
 * hold the files and hand-written headers for the outer backup file. To write, listTree turns a
 * folder into items, begin opens a temporary file, writeTreeMember and addFileMember append
 * members to it, and finish adds the directory and renames the file into place. To read,
 * Reader::open and openInner give access to an archive, checkedMembers vets its entries and
 * extractTo unpacks them. Progress and cancelling run through a ProgressState made for one archive
 * at a time.
 */
#include "BackupZip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <zip.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace BackupZip {

namespace {

// 1,048,576 bytes, the most that a single read or write call is given; progress within a file
// therefore moves in steps of at most this size.
constexpr qint64 kChunk = 1 << 20;

QByteArray nativePath(const QString &path)
{
    return QFile::encodeName(path);
}

QString systemError(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

// The first text wins, so a general message set later does not hide the specific one from a deeper
// call. Callers should pass an empty string, since a text left from before would hide the new
// error.
void setError(QString *error, const QString &text)
{
    if (error && error->isEmpty())
        *error = text;
}

// Writes at explicit offsets, so the descriptor's own position plays no part and Sink can jump
// back to an earlier header. A short write goes on with the rest and an interrupted one is
// repeated. A return of 0 counts as failure although it sets no errno, which is why callers fall
// back to ENOSPC.
bool writeAll(int fd, const char *data, qint64 size, qint64 offset)
{
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size_t(qMin<qint64>(size, kChunk)), offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
        offset += n;
    }
    return true;
}

quint32 crcOf(const char *data, qint64 size)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    while (size > 0) {
        // zlib takes the length as a uInt, so longer data is fed in runs of at most 1 << 30 bytes,
        // with the CRC carried from run to run.
        const uInt n = uInt(qMin<qint64>(size, 1 << 30));
        crc = crc32(crc, reinterpret_cast<const Bytef *>(data), n);
        data += n;
        size -= n;
    }
    return quint32(crc);
}

// Progress reporting shared by every file of one archive: each file's own
// share and the running total, without flooding the receiver.
struct ProgressState {
    ProgressState(const ProgressFn &p, const CancelFn &c, qint64 base, qint64 size)
        : progress(p), cancel(c), totalBase(base), totalSize(size)
    {
    }
    ProgressFn progress;
    CancelFn cancel;
    // Bytes already done before this archive. With totalBase 1000, doneBefore 500 and 250 bytes of
    // the current file read, report passes on a total of 1750.
    qint64 totalBase = 0;
    qint64 totalSize = 0;
    qint64 doneBefore = 0;   // bytes of the files finished in this archive
    bool cancelled = false;
    int lastFilePercent = -1;
    int lastTotalPermille = -1;
    QString lastFile;

    void report(const QString &file, qint64 done, qint64 size, bool force = false)
    {
        if (!progress)
            return;
        // An empty file and a total of 0 count as complete, which also avoids a division by zero.
        // The total is tracked per mille so that it can move within one percent: 1750 of 4000
        // bytes gives 437.
        const int filePercent = size > 0 ? int(done * 100 / size) : 100;
        const qint64 total = totalBase + doneBefore + done;
        const int permille = totalSize > 0 ? int(total * 1000 / totalSize) : 1000;
        // Drops a call that changes neither the file, its percentage nor the total's per mille.
        // force lets the start of a file through in any case.
        if (!force && file == lastFile && filePercent == lastFilePercent && permille == lastTotalPermille)
            return;
        lastFile = file;
        lastFilePercent = filePercent;
        lastTotalPermille = permille;
        progress({file, done, size, total, totalSize});
    }
};

// A file handed to libzip that reports how much of it was read and lets
// the user stop between files.
struct FileSource {
    TreeItem item;
    ProgressState *state = nullptr;
    int fd = -1;
    qint64 done = 0;
    zip_error_t error;
};

// Runs while zip_close writes the archive, so files are opened then and not when addItems adds
// them. A failing command leaves its reason in s->error and returns -1; libzip fetches the reason
// with ZIP_SOURCE_ERROR.
zip_int64_t fileSourceCallback(void *userdata, void *data, zip_uint64_t len, zip_source_cmd_t cmd)
{
    auto *s = static_cast<FileSource *>(userdata);
    switch (cmd) {
    case ZIP_SOURCE_OPEN:
        // The user is asked only here, so a file already started is read to its end. The flag also
        // reaches the callback set in closeArchive and selects the "cancelled" message there.
        if (s->state->cancel && s->state->cancel()) {
            s->state->cancelled = true;
            zip_error_set(&s->error, ZIP_ER_CANCELLED, 0);
            return -1;
        }
        // listTree lists regular files only. If the path has become a symbolic link since,
        // O_NOFOLLOW makes the open fail instead of packing the file it points to.
        s->fd = ::open(nativePath(s->item.absolute).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (s->fd < 0) {
            zip_error_set(&s->error, ZIP_ER_OPEN, errno);
            return -1;
        }
        s->done = 0;
        s->state->report(s->item.relative, 0, s->item.size, true);
        return 0;
    case ZIP_SOURCE_READ: {
        ssize_t n;
        do
            n = ::read(s->fd, data, size_t(qMin<zip_uint64_t>(len, kChunk)));
        while (n < 0 && errno == EINTR);
        if (n < 0) {
            zip_error_set(&s->error, ZIP_ER_READ, errno);
            return -1;
        }
        s->done += n;
        s->state->report(s->item.relative, s->done, s->item.size);
        return n;
    }
    case ZIP_SOURCE_CLOSE:
        if (s->fd >= 0)
            ::close(s->fd);
        s->fd = -1;
        // Moves the finished file into doneBefore, so that the running total continues from there
        // when the next file reports 0 bytes done.
        s->state->doneBefore += s->done;
        return 0;
    case ZIP_SOURCE_STAT: {
        auto *st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, len, &s->error);
        if (!st)
            return -1;
        zip_stat_init(st);
        // Size and time are the ones listTree recorded; the file is not looked at again for this
        // answer.
        st->size = zip_uint64_t(s->item.size);
        st->mtime = time_t(s->item.mtime);
        st->valid = ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        return sizeof(*st);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&s->error, data, len);
    case ZIP_SOURCE_FREE:
        // libzip may free the source without closing it first, so an open descriptor is closed
        // here too. The source owns the FileSource, which makes this the place to delete it.
        if (s->fd >= 0)
            ::close(s->fd);
        zip_error_fini(&s->error);
        delete s;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        // Seeking is not among the commands promised here, so libzip has to read the file from
        // front to back.
        return ZIP_SOURCE_SUPPORTS_READABLE;
    default:
        zip_error_set(&s->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

// The place libzip writes an archive to: a file at a fixed offset, so the
// archive can become a member of the backup file without being copied.
// Keeps the CRC-32 of what it wrote, so the member's checksum needs no
// second read. libzip writes each local header twice (before and after
// the data); small writes keep their bytes so a rewrite can be accounted.
struct Sink {
    int fd = -1;
    // Where byte 0 of the archive lies in fd. pos and end count from here: with base 55 and pos
    // 100, a write of 30 bytes lands at 155 and raises end to at least 130.
    qint64 base = 0;
    qint64 pos = 0;
    qint64 end = 0;
    bool removed = false;   // libzip found nothing to write
    zip_error_t error;

    struct Segment {
        qint64 length = 0;
        quint32 crc = 0;
        bool known = true;      // false: read the bytes back at the end
        QByteArray bytes;       // kept for small writes
    };
    std::map<qint64, Segment> segments;   // by offset

    static constexpr qint64 kKeep = 4096;

    // Cuts from..to out of the recorded segments so that new bytes can take the place. What sticks
    // out on either side stays: rewriting 30..60 of a segment covering 0..100 leaves 0..30 and
    // 60..100. Pieces with kept bytes get a new CRC at once. Without the bytes a CRC cannot be
    // split, so those pieces are marked unknown and checksum reads them back.
    void forget(qint64 from, qint64 to)
    {
        // The segment before the first one that starts after from may still reach into the range.
        // Going back one is enough, because segments do not overlap.
        auto it = segments.upper_bound(from);
        if (it != segments.begin())
            --it;
        std::vector<std::pair<qint64, Segment>> keep;
        while (it != segments.end() && it->first < to) {
            const qint64 start = it->first;
            const qint64 stop = start + it->second.length;
            if (stop <= from) {
                ++it;
                continue;
            }
            const Segment old = it->second;
            it = segments.erase(it);
            auto piece = [&](qint64 a, qint64 b) {
                if (b <= a)
                    return;
                Segment s;
                s.length = b - a;
                if (!old.bytes.isEmpty()) {
                    s.bytes = old.bytes.mid(a - start, b - a);
                    s.crc = crcOf(s.bytes.constData(), s.bytes.size());
                } else {
                    s.known = false;
                }
                keep.emplace_back(a, s);
            };
            piece(start, qMin(stop, from));
            piece(qMax(start, to), stop);
        }
        for (auto &k : keep)
            segments[k.first] = k.second;
    }

    // Records a write that starts at pos, so it has to be called before pos moves on.
    void account(const char *data, qint64 length)
    {
        forget(pos, pos + length);
        Segment s;
        s.length = length;
        s.crc = crcOf(data, length);
        // Short writes, such as headers, keep their bytes and a segment of their own, which makes
        // a later rewrite cheap to account for.
        if (length <= kKeep) {
            s.bytes = QByteArray(data, length);
        } else if (!segments.empty()) {
            // Long runs of data grow one segment.
            auto last = std::prev(segments.end());
            // Growing is possible only if the last segment ends exactly at pos, holds no kept
            // bytes and has a known CRC. For example, 8192 bytes at 100 followed by 8192 at 8292
            // become one segment of 16384 bytes.
            if (last->first + last->second.length == pos && last->second.bytes.isEmpty() && last->second.known) {
                last->second.crc = quint32(crc32_combine(last->second.crc, s.crc, z_off_t(length)));
                last->second.length += length;
                return;
            }
        }
        segments[pos] = s;
    }

    // CRC-32 and size of everything written.
    bool checksum(quint32 *crc, qint64 *size) const
    {
        uLong total = crc32(0L, Z_NULL, 0);
        qint64 at = 0;
        QByteArray buffer;
        for (const auto &[offset, s] : segments) {
            // The map runs in offset order, and each segment must start where the one before
            // ended. A hole left by a seek past the end makes the result false, as no CRC is
            // recorded for those bytes.
            if (offset != at)
                return false;
            quint32 c = s.crc;
            if (!s.known) {
                buffer.resize(qMin<qint64>(s.length, kChunk));
                uLong part = crc32(0L, Z_NULL, 0);
                for (qint64 done = 0; done < s.length;) {
                    const qint64 want = qMin<qint64>(s.length - done, buffer.size());
                    // Reading back needs a descriptor that can also read, hence O_RDWR in
                    // BackupFileWriter::begin.
                    const ssize_t n = ::pread(fd, buffer.data(), size_t(want), base + offset + done);
                    if (n <= 0)
                        return false;
                    part = crc32(part, reinterpret_cast<const Bytef *>(buffer.constData()), uInt(n));
                    done += n;
                }
                c = quint32(part);
            }
            total = crc32_combine(total, c, z_off_t(s.length));
            at += s.length;
        }
        if (at != end)
            return false;
        *crc = quint32(total);
        *size = end;
        return true;
    }
};

// Serves libzip's write commands on top of a Sink. Positions in these commands count from the
// start of the inner archive; base is added only at the actual write.
zip_int64_t sinkCallback(void *userdata, void *data, zip_uint64_t len, zip_source_cmd_t cmd)
{
    auto *s = static_cast<Sink *>(userdata);
    switch (cmd) {
    case ZIP_SOURCE_STAT:
        // A new archive: there is nothing to read yet.
        zip_error_set(&s->error, ZIP_ER_READ, ENOENT);
        // ENOENT tells zip_open_from_source that the archive does not exist yet, so with
        // ZIP_CREATE it starts a new one instead of failing.
        return -1;
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&s->error, data, len);
    case ZIP_SOURCE_SUPPORTS:
        return ZIP_SOURCE_SUPPORTS_WRITABLE;
    case ZIP_SOURCE_OPEN:
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_FREE:
        // Freeing the source leaves the Sink alone: it is a local variable of writeTreeMember,
        // which still needs the segments and the removed flag after the archive is closed.
        return 0;
    case ZIP_SOURCE_READ:
        return 0;
    case ZIP_SOURCE_SEEK:
    case ZIP_SOURCE_TELL:
        return 0;
    case ZIP_SOURCE_BEGIN_WRITE:
        s->pos = s->end = 0;
        // Segments of an earlier attempt would spoil the checksum of a write that starts again at
        // 0.
        s->segments.clear();
        return 0;
    case ZIP_SOURCE_WRITE:
        if (!writeAll(s->fd, static_cast<const char *>(data), qint64(len), s->base + s->pos)) {
            zip_error_set(&s->error, ZIP_ER_WRITE, errno ? errno : ENOSPC);
            return -1;
        }
        s->account(static_cast<const char *>(data), qint64(len));
        s->pos += qint64(len);
        s->end = qMax(s->end, s->pos);
        return zip_int64_t(len);
    case ZIP_SOURCE_SEEK_WRITE: {
        auto *args = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, data, len, &s->error);
        if (!args)
            return -1;
        qint64 to = args->offset;
        if (args->whence == SEEK_CUR)
            to += s->pos;
        else if (args->whence == SEEK_END)
            to += s->end;
        // A negative position would fall into the member's header or an earlier member, so it is
        // refused. From pos 100, SEEK_CUR with -30 leads to 70.
        if (to < 0) {
            zip_error_set(&s->error, ZIP_ER_INVAL, 0);
            return -1;
        }
        s->pos = to;
        return 0;
    }
    case ZIP_SOURCE_TELL_WRITE:
        return s->pos;
    case ZIP_SOURCE_COMMIT_WRITE:
    case ZIP_SOURCE_ROLLBACK_WRITE:
        // There is nothing to commit or undo, since the bytes go straight into the temporary
        // backup file. A failed archive does no harm there, because the writer's end moves on only
        // after success.
        return 0;
    case ZIP_SOURCE_REMOVE:
        s->removed = true;
        return 0;
    default:
        zip_error_set(&s->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

QString zipErrorText(zip_error_t *e)
{
    return QString::fromLocal8Bit(zip_error_strerror(e));
}

// Adds the items to an archive opened for writing; the data is read when
// the archive is closed.
bool addItems(zip_t *za, const std::vector<TreeItem> &items, ProgressState &state, QString *error)
{
    for (const TreeItem &item : items) {
        const QByteArray name = item.relative.toUtf8();
        zip_int64_t index;
        if (item.folder) {
            index = zip_dir_add(za, name.constData(), ZIP_FL_ENC_UTF_8);
            if (index < 0) {
                setError(error, item.relative + QStringLiteral(": ") + QString::fromLocal8Bit(zip_strerror(za)));
                return false;
            }
            zip_file_set_external_attributes(za, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                             zip_uint32_t((S_IFDIR | (item.mode & 07777)) << 16));
        } else {
            auto *fs = new FileSource;
            fs->item = item;
            // Kept as a pointer and used while the archive is closed, so state must outlive za.
            // The item is copied and may go earlier.
            fs->state = &state;
            zip_error_init(&fs->error);
            zip_source_t *src = zip_source_function(za, fileSourceCallback, fs);
            // Without a source there is nobody to send ZIP_SOURCE_FREE, so fs is released by hand.
            if (!src) {
                zip_error_fini(&fs->error);
                delete fs;
                setError(error, QString::fromLocal8Bit(zip_strerror(za)));
                return false;
            }
            index = zip_file_add(za, name.constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
            // zip_file_add takes over src only when it succeeds. Freeing src also deletes fs
            // through the callback; deleting fs here as well would free it twice.
            if (index < 0) {
                zip_source_free(src);
                setError(error, item.relative + QStringLiteral(": ") + QString::fromLocal8Bit(zip_strerror(za)));
                return false;
            }
            zip_set_file_compression(za, zip_uint64_t(index), storedAsIs(item.relative) ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                     0);
            // The Unix mode sits in the upper 16 bits: S_IFREG | 0644 is 0x81A4 and becomes
            // 0x81A40000. checkedMembers shifts it back to tell files, folders and links apart.
            zip_file_set_external_attributes(za, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                             zip_uint32_t((S_IFREG | (item.mode & 0777)) << 16));
        }
        zip_file_set_mtime(za, zip_uint64_t(index), time_t(item.mtime), 0);
    }
    return true;
}

// Closes the archive, which writes it. Answers false on failure or cancel.
bool closeArchive(zip_t *za, ProgressState &state, QString *error)
{
    // libzip asks this callback while it writes, and a value other than 0 makes zip_close give up.
    zip_register_cancel_callback_with_state(
        za, [](zip_t *, void *ud) { auto *st = static_cast<ProgressState *>(ud); return int(st->cancelled); }, nullptr,
        &state);
    if (zip_close(za) == 0)
        return true;
    // After a failed zip_close the archive is still open and has to be discarded. The error text
    // is fetched first because it belongs to za.
    setError(error, state.cancelled ? QStringLiteral("cancelled") : QString::fromLocal8Bit(zip_strerror(za)));
    zip_discard(za);
    return false;
}

// Appends the low byte first whatever the machine's own order, as zip headers require. Through
// putU32, 0x04034b50 becomes the bytes 50 4b 03 04.
void putU16(QByteArray &b, quint32 v)
{
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}
void putU32(QByteArray &b, quint32 v)
{
    putU16(b, v & 0xFFFF);
    putU16(b, v >> 16);
}
void putU64(QByteArray &b, quint64 v)
{
    putU32(b, quint32(v & 0xFFFFFFFFu));
    putU32(b, quint32(v >> 32));
}

// MS-DOS date and time of now, as zip headers hold them.
quint32 dosNow()
{
    const std::time_t t = std::time(nullptr);
    std::tm tm {};
    localtime_r(&t, &tm);
    // The year field counts from 1980, so a clock set earlier is raised to that year. Seconds are
    // halved to fit five bits: 14:30:20 and 14:30:21 both give 0x73CA.
    const int year = qMax(1980, tm.tm_year + 1900);
    const quint32 date = quint32(((year - 1980) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
    const quint32 time = quint32((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
    return (date << 16) | time;
}

// In a 32-bit header field this value says that the real number is in the 64-bit extra field. A
// size or offset equal to it therefore needs the 64-bit form already, which is why the tests use
// >=.
constexpr quint32 kMax32 = 0xFFFFFFFFu;

} // namespace

// ---- trees ---------------------------------------------------------------

bool listTree(const QString &folder, std::vector<TreeItem> &items, QString *error)
{
    const QString root = QDir::cleanPath(folder);
    struct stat rootInfo {};
    // stat follows links, so the root may itself be a symbolic link to a folder. The entries below
    // it go through lstat instead.
    if (::stat(nativePath(root).constData(), &rootInfo) != 0 || !S_ISDIR(rootInfo.st_mode)) {
        setError(error, root + QStringLiteral(": ") + systemError(errno ? errno : ENOTDIR));
        return false;
    }
    // Adds a folder before its contents and passes its name on as the prefix, giving "a/" and then
    // "a/b.txt". Sorting by name keeps the order of the list steady.
    std::function<bool(const QString &, const QString &)> walk = [&](const QString &dir, const QString &prefix) {
        QDir d(dir);
        const QStringList names =
            d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        if (!d.exists()) {
            setError(error, dir + QStringLiteral(": cannot be read"));
            return false;
        }
        for (const QString &name : names) {
            const QString path = dir + u'/' + name;
            struct stat st {};
            if (::lstat(nativePath(path).constData(), &st) != 0) {
                setError(error, path + QStringLiteral(": ") + systemError(errno));
                return false;
            }
            TreeItem item;
            item.absolute = path;
            item.mode = unsigned(st.st_mode & 07777);
            item.mtime = qint64(st.st_mtime);
            // Symbolic links, sockets and other special entries match neither branch and are left
            // out without an error. checkedMembers refuses such entries when an archive is read.
            if (S_ISDIR(st.st_mode)) {
                item.folder = true;
                item.relative = prefix + name + u'/';
                items.push_back(item);
                if (!walk(path, item.relative))
                    return false;
            } else if (S_ISREG(st.st_mode)) {
                item.relative = prefix + name;
                item.size = qint64(st.st_size);
                items.push_back(item);
            }
        }
        return true;
    };
    return walk(root, QString());
}

// Names the kinds whose content is already compressed, where deflating would cost time for little
// gain. The text after the last dot decides, in any case: "Photos/A.JPG" gives "jpg" and is
// stored, while a name without a dot is deflated.
bool storedAsIs(const QString &name)
{
    static const QStringList kinds = {
        QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("gif"),
        QStringLiteral("mp3"), QStringLiteral("wma"), QStringLiteral("ogg"), QStringLiteral("m4a"),
        QStringLiteral("aac"), QStringLiteral("mp4"), QStringLiteral("m4v"), QStringLiteral("avi"),
        QStringLiteral("mpg"), QStringLiteral("mpeg"), QStringLiteral("flv"), QStringLiteral("swf"),
        QStringLiteral("wmv"), QStringLiteral("3gp"), QStringLiteral("mkv"), QStringLiteral("zip"),
        QStringLiteral("gz"), QStringLiteral("bz2"), QStringLiteral("xz"), QStringLiteral("7z"),
        QStringLiteral("webp"), QStringLiteral("heic")};
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot >= 0 && kinds.contains(name.mid(dot + 1).toLower());
}

bool writeZipFile(const QString &path, const std::vector<TreeItem> &items, const ProgressFn &progress,
                  const CancelFn &cancel, qint64 totalBase, qint64 totalSize, QString *error)
{
    QFile::remove(path);
    int code = 0;
    zip_t *za = zip_open(nativePath(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!za) {
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        setError(error, path + QStringLiteral(": ") + zipErrorText(&e));
        zip_error_fini(&e);
        return false;
    }
    ProgressState state(progress, cancel, totalBase, totalSize);
    if (!addItems(za, items, state, error)) {
        // libzip writes in zip_close, so no new file exists yet and discarding the archive is
        // enough.
        zip_discard(za);
        return false;
    }
    if (items.empty()) {
        // libzip writes no file for an empty archive; an empty zip is 22 bytes.
        zip_discard(za);
        QByteArray eocd;
        putU32(eocd, 0x06054b50);
        eocd.append(18, '\0');
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(eocd) == eocd.size();
    }
    if (!closeArchive(za, state, error)) {
        // Takes away whatever a failed or cancelled close may have left under this name.
        QFile::remove(path);
        return false;
    }
    return true;
}

// ---- the backup file -----------------------------------------------------

struct BackupFileWriter::Impl {
    QString finalPath;
    QString tempPath;
    int fd = -1;
    // Where the next member's header goes. It moves on only when a member is complete, so the
    // bytes of a failed one are overwritten by the next member or by the directory.
    qint64 end = 0;
    struct Member {
        QByteArray name;
        quint32 crc = 0;
        qint64 size = 0;
        qint64 offset = 0;
        bool zip64 = false;
    };
    std::vector<Member> members;
    // Taken once per writer, so all members of a backup file carry the same time.
    quint32 dosTime = dosNow();
    bool finished = false;

    // The local header of a stored member. A member written in place gets
    // the 64-bit size fields, since its size is unknown when the header's
    // room is laid out.
    QByteArray localHeader(const Member &m) const
    {
        // The length depends only on the name and zip64: 30 bytes plus the name, plus 20 with
        // zip64, so a 5-byte name takes 35 or 55. Callers can thus measure the header before CRC
        // and size are known and later write the final one into the same room.
        QByteArray h;
        putU32(h, 0x04034b50);
        putU16(h, m.zip64 ? 45 : 20);
        putU16(h, 0);   // flags: plain ASCII name, sizes in the header
        putU16(h, 0);   // stored
        putU32(h, dosTime);
        putU32(h, m.crc);
        putU32(h, m.zip64 ? kMax32 : quint32(m.size));
        putU32(h, m.zip64 ? kMax32 : quint32(m.size));
        putU16(h, quint32(m.name.size()));
        putU16(h, m.zip64 ? 20 : 0);
        h.append(m.name);
        if (m.zip64) {
            putU16(h, 0x0001);
            putU16(h, 16);
            putU64(h, quint64(m.size));
            putU64(h, quint64(m.size));
        }
        return h;
    }

    QByteArray centralEntry(const Member &m) const
    {
        // zip64 alone is enough for the 64-bit form, even for a small member, so that the entry
        // agrees with the local header.
        const bool bigSize = m.zip64 || m.size >= qint64(kMax32);
        const bool bigOffset = m.offset >= qint64(kMax32);
        QByteArray extra;
        if (bigSize) {
            putU64(extra, quint64(m.size));
            putU64(extra, quint64(m.size));
        }
        if (bigOffset)
            putU64(extra, quint64(m.offset));
        QByteArray h;
        putU32(h, 0x02014b50);
        putU16(h, (3u << 8) | 45u);   // made on Unix
        putU16(h, (bigSize || bigOffset) ? 45 : 20);
        putU16(h, 0);
        putU16(h, 0);
        putU32(h, dosTime);
        putU32(h, m.crc);
        putU32(h, bigSize ? kMax32 : quint32(m.size));
        putU32(h, bigSize ? kMax32 : quint32(m.size));
        putU16(h, quint32(m.name.size()));
        // The extra field holds just the numbers replaced by kMax32, sizes before offset: 16 bytes
        // for the sizes, 8 for the offset, 24 for both. Four more bytes hold its tag and length.
        putU16(h, extra.isEmpty() ? 0 : quint32(extra.size() + 4));
        putU16(h, 0);   // comment
        putU16(h, 0);   // disk
        putU16(h, 0);   // internal attributes
        putU32(h, quint32(S_IFREG | 0644) << 16);
        putU32(h, bigOffset ? kMax32 : quint32(m.offset));
        h.append(m.name);
        if (!extra.isEmpty()) {
            putU16(h, 0x0001);
            putU16(h, quint32(extra.size()));
            h.append(extra);
        }
        return h;
    }

    bool write(const QByteArray &bytes, qint64 at, QString *error)
    {
        if (!writeAll(fd, bytes.constData(), bytes.size(), at)) {
            setError(error, tempPath + QStringLiteral(": ") + systemError(errno ? errno : ENOSPC));
            return false;
        }
        return true;
    }
};

BackupFileWriter::BackupFileWriter() : d(std::make_unique<Impl>()) {}

BackupFileWriter::~BackupFileWriter()
{
    if (d->fd >= 0)
        ::close(d->fd);
    // Also covers a finish that closed the file but could not rename it: finished is still false
    // then, and the temporary file goes.
    if (!d->finished && !d->tempPath.isEmpty())
        QFile::remove(d->tempPath);
}

QString BackupFileWriter::temporaryPath() const
{
    return d->finished ? QString() : d->tempPath;
}

bool BackupFileWriter::begin(const QString &finalPath, QString *error)
{
    d->finalPath = finalPath;
    const QFileInfo target(finalPath);
    for (int attempt = 0; attempt < 20 && d->fd < 0; ++attempt) {
        // The temporary file is a hidden neighbour of the target, such as ".x.zip.0012abcd.part"
        // for "x.zip". Being in the same folder lets finish replace the target with a plain
        // rename.
        d->tempPath = target.absolutePath() + QStringLiteral("/.") + target.fileName()
                      + QStringLiteral(".%1.part").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        // O_EXCL refuses a name that exists, so another file is not overwritten. Only that error
        // leads to a new random name, at most 20 times; others end the loop.
        d->fd = ::open(nativePath(d->tempPath).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (d->fd < 0 && errno != EEXIST)
            break;
    }
    if (d->fd < 0) {
        setError(error, finalPath + QStringLiteral(": ") + systemError(errno));
        d->tempPath.clear();
        return false;
    }
    return true;
}

bool BackupFileWriter::writeTreeMember(const QString &memberName, const std::vector<TreeItem> &items,
                                       const ProgressFn &progress, const CancelFn &cancel, qint64 totalBase,
                                       qint64 totalSize, QString *error)
{
    Impl::Member m;
    m.name = memberName.toUtf8();
    m.offset = d->end;
    m.zip64 = true;
    // Leaves room for the header, whose CRC and size are known only after the archive has been
    // written behind it.
    const qint64 dataAt = m.offset + d->localHeader(m).size();

    Sink sink;
    sink.fd = d->fd;
    sink.base = dataAt;
    zip_error_init(&sink.error);
    zip_error_t openError;
    zip_error_init(&openError);
    zip_source_t *src = zip_source_function_create(sinkCallback, &sink, &openError);
    zip_t *za = src ? zip_open_from_source(src, ZIP_CREATE | ZIP_TRUNCATE, &openError) : nullptr;
    if (!za) {
        setError(error, zipErrorText(&openError));
        // A failed zip_open_from_source leaves the source with the caller, so it is freed here.
        if (src)
            zip_source_free(src);
        zip_error_fini(&openError);
        zip_error_fini(&sink.error);
        return false;
    }
    zip_error_fini(&openError);
    ProgressState state(progress, cancel, totalBase, totalSize);
    bool ok = addItems(za, items, state, error);
    if (!ok)
        zip_discard(za);
    else
        ok = closeArchive(za, state, error);
    // With no entries libzip removes the archive instead of writing it. The 22-byte end record of
    // an empty zip is then written by hand and entered in the sink, so that checksum covers it
    // like other data.
    if (ok && (sink.removed || items.empty())) {
        QByteArray eocd;
        putU32(eocd, 0x06054b50);
        eocd.append(18, '\0');
        sink.pos = 0;
        ok = writeAll(d->fd, eocd.constData(), eocd.size(), dataAt);
        sink.account(eocd.constData(), eocd.size());
        sink.end = eocd.size();
    }
    if (ok && !sink.checksum(&m.crc, &m.size)) {
        setError(error, QStringLiteral("the archive could not be read back"));
        ok = false;
    }
    zip_error_fini(&sink.error);
    if (!ok)
        return false;
    // The header comes last, filled with the real CRC and size. Only then does the member count,
    // by moving end and joining the list that finish reads.
    if (!d->write(d->localHeader(m), m.offset, error))
        return false;
    d->end = dataAt + m.size;
    d->members.push_back(m);
    return true;
}

bool BackupFileWriter::addFileMember(const QString &memberName, const QString &path, QString *error)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        setError(error, path + QStringLiteral(": ") + in.errorString());
        return false;
    }
    Impl::Member m;
    m.name = memberName.toUtf8();
    m.offset = d->end;
    m.size = in.size();
    // The size is known beforehand here, so only a file too large for the 32-bit fields gets the
    // longer header.
    m.zip64 = m.size >= qint64(kMax32);
    const qint64 dataAt = m.offset + d->localHeader(m).size();
    uLong crc = crc32(0L, Z_NULL, 0);
    qint64 at = dataAt;
    QByteArray buffer;
    while (!(buffer = in.read(kChunk)).isEmpty()) {
        crc = crc32(crc, reinterpret_cast<const Bytef *>(buffer.constData()), uInt(buffer.size()));
        if (!d->write(buffer, at, error))
            return false;
        at += buffer.size();
    }
    // The file changed its length while being read, or a read failed. The header's size comes from
    // m.size, so the member is given up and end stays where it was.
    if (at - dataAt != m.size) {
        setError(error, path + QStringLiteral(": ") + in.errorString());
        return false;
    }
    m.crc = quint32(crc);
    if (!d->write(d->localHeader(m), m.offset, error))
        return false;
    d->end = at;
    d->members.push_back(m);
    return true;
}

bool BackupFileWriter::finish(QString *error)
{
    // The directory starts right after the last complete member and overwrites what a failed one
    // may have left there.
    const qint64 cdOffset = d->end;
    QByteArray cd;
    for (const Impl::Member &m : d->members)
        cd.append(d->centralEntry(m));
    QByteArray tail = cd;
    const qint64 cdSize = cd.size();
    const quint64 count = d->members.size();
    // From this offset on the plain end record cannot hold the position, so a 64-bit record and a
    // locator pointing to it go in between. The plain record then carries kMax32 as its offset.
    if (cdOffset >= qint64(kMax32)) {
        const qint64 zip64At = cdOffset + cdSize;
        putU32(tail, 0x06064b50);
        // The size of the record after this field: 2 + 2 + 4 + 4 bytes and four 8-byte numbers
        // make 44.
        putU64(tail, 44);
        putU16(tail, (3u << 8) | 45u);
        putU16(tail, 45);
        putU32(tail, 0);
        putU32(tail, 0);
        putU64(tail, count);
        putU64(tail, count);
        putU64(tail, quint64(cdSize));
        putU64(tail, quint64(cdOffset));
        putU32(tail, 0x07064b50);
        putU32(tail, 0);
        putU64(tail, quint64(zip64At));
        putU32(tail, 1);
    }
    putU32(tail, 0x06054b50);
    putU16(tail, 0);
    putU16(tail, 0);
    putU16(tail, quint32(count));
    putU16(tail, quint32(count));
    putU32(tail, quint32(cdSize));
    putU32(tail, cdOffset >= qint64(kMax32) ? kMax32 : quint32(cdOffset));
    putU16(tail, 0);
    if (!d->write(tail, cdOffset, error))
        return false;
    // Cuts off bytes of a failed member that reach past the new end, then forces the data to disk
    // before the rename makes the file visible under its final name.
    if (::ftruncate(d->fd, cdOffset + tail.size()) != 0 || ::fsync(d->fd) != 0) {
        setError(error, d->tempPath + QStringLiteral(": ") + systemError(errno));
        return false;
    }
    ::close(d->fd);
    d->fd = -1;
    // rename replaces an existing target in one step, so until then an older backup of that name
    // stays as it was.
    if (::rename(nativePath(d->tempPath).constData(), nativePath(d->finalPath).constData()) != 0) {
        setError(error, d->finalPath + QStringLiteral(": ") + systemError(errno));
        return false;
    }
    d->finished = true;
    return true;
}

// ---- reading -------------------------------------------------------------

QString cleanMemberName(const QString &name)
{
    // Brings a stored name into a relative form with forward slashes; an empty result means
    // refused. "a\b//./c/" becomes "a/b/c/", where the final slash still marks a folder. Absolute
    // names, names with a colon in second place and names with a ".." part are refused, because
    // they could lead out of the target folder.
    QString n = name;
    n.replace(u'\\', u'/');
    if (n.isEmpty() || n.startsWith(u'/'))
        return {};
    if (n.size() >= 2 && n.at(1) == u':')
        return {};
    QStringList parts;
    for (const QString &part : n.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u"..")
            return {};
        if (part == u".")
            continue;
        if (part.contains(QChar(0)))
            return {};
        parts << part;
    }
    if (parts.isEmpty())
        return {};
    return parts.join(u'/') + (n.endsWith(u'/') ? QStringLiteral("/") : QString());
}

struct Reader::Impl {
    zip_t *za = nullptr;
    QString scratchFile;   // an inner archive unpacked first, removed with the reader
};

Reader::~Reader()
{
    // The archive is closed before its scratch file is deleted. zip_discard fits here, as a reader
    // has no changes to write.
    if (d && d->za)
        zip_discard(d->za);
    if (d && !d->scratchFile.isEmpty())
        QFile::remove(d->scratchFile);
}

std::unique_ptr<Reader> Reader::open(const QString &path, QString *error)
{
    int code = 0;
    zip_t *za = zip_open(nativePath(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!za) {
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        setError(error, path + QStringLiteral(": ") + zipErrorText(&e));
        zip_error_fini(&e);
        return nullptr;
    }
    std::unique_ptr<Reader> r(new Reader);
    r->d = std::make_unique<Impl>();
    r->d->za = za;
    return r;
}

bool Reader::has(const QString &memberName) const
{
    return zip_name_locate(d->za, memberName.toUtf8().constData(), 0) >= 0;
}

// Opens an archive stored inside this one, in place if possible and through a scratch file
// otherwise. A member that cannot be opened in place is not yet an error; only the second way sets
// the error text.
std::unique_ptr<Reader> Reader::openInner(const QString &memberName, const QString &scratchFolder, QString *error)
{
    const zip_int64_t index = zip_name_locate(d->za, memberName.toUtf8().constData(), 0);
    if (index < 0) {
        setError(error, memberName + QStringLiteral(": missing"));
        return nullptr;
    }
    zip_stat_t st;
    if (zip_stat_index(d->za, zip_uint64_t(index), 0, &st) != 0) {
        setError(error, memberName + QStringLiteral(": ") + QString::fromLocal8Bit(zip_strerror(d->za)));
        return nullptr;
    }
    // A stored member is a window of the outer file and is read in place.
    if ((st.valid & ZIP_STAT_COMP_METHOD) && st.comp_method == ZIP_CM_STORE
        && (!(st.valid & ZIP_STAT_ENCRYPTION_METHOD) || st.encryption_method == ZIP_EM_NONE)) {
        zip_source_t *src = zip_source_zip(d->za, d->za, zip_uint64_t(index), ZIP_FL_COMPRESSED, 0, -1);
        if (src) {
            zip_error_t e;
            zip_error_init(&e);
            // The inner archive reads through the outer one, so this Reader has to live longer
            // than the one returned.
            zip_t *inner = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &e);
            zip_error_fini(&e);
            if (inner) {
                std::unique_ptr<Reader> r(new Reader);
                r->d = std::make_unique<Impl>();
                r->d->za = inner;
                return r;
            }
            // The source was not taken over, so it is freed before the scratch file is tried.
            zip_source_free(src);
        }
    }
    // Otherwise unpack it to a scratch file, checking its checksum.
    const QString scratch = scratchFolder + u'/' + memberName;
    QDir().mkpath(scratchFolder);
    Member m;
    m.name = QFileInfo(memberName).fileName();
    m.index = index;
    m.size = qint64(st.size);
    std::vector<Member> one {m};
    QFile::remove(scratch);
    if (!extractTo(one, scratchFolder, {}, {}, 0, 0, error))
        return nullptr;
    auto inner = open(scratch, error);
    if (!inner) {
        QFile::remove(scratch);
        return nullptr;
    }
    // From here on the inner reader owns the scratch file and deletes it when it is destroyed.
    inner->d->scratchFile = scratch;
    return inner;
}

// Appends all entries to members, or stops at the first unacceptable one with false. Entries
// before it are already in the list by then, so the list is to be used only after a true.
bool Reader::checkedMembers(std::vector<Member> &members, QString *error) const
{
    const zip_int64_t count = zip_get_num_entries(d->za, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(d->za, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
            setError(error, QString::fromLocal8Bit(zip_strerror(d->za)));
            return false;
        }
        const QString raw = QString::fromUtf8(st.name);
        Member m;
        m.index = i;
        m.name = cleanMemberName(raw);
        if (m.name.isEmpty()) {
            setError(error, QStringLiteral("refused member name: ") + raw);
            return false;
        }
        m.folder = m.name.endsWith(u'/');
        m.size = (st.valid & ZIP_STAT_SIZE) ? qint64(st.size) : 0;
        m.mtime = (st.valid & ZIP_STAT_MTIME) ? qint64(st.mtime) : 0;
        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(d->za, zip_uint64_t(i), 0, &opsys, &attributes) == 0
            && opsys == ZIP_OPSYS_UNIX) {
            const unsigned mode = attributes >> 16;
            const unsigned type = mode & S_IFMT;
            // A type of 0 means that the archive recorded none and is accepted. Anything else must
            // be a regular file or a folder, so symbolic links and devices end the check.
            if (type != 0 && type != S_IFREG && type != S_IFDIR) {
                setError(error, QStringLiteral("refused link or special file: ") + raw);
                return false;
            }
            if (type == S_IFDIR)
                m.folder = true;
            // Keeps only the nine permission bits; set-user-ID and similar bits are dropped.
            m.mode = mode & 0777;
        }
        if (m.folder && !m.name.endsWith(u'/'))
            m.name += u'/';
        members.push_back(m);
    }
    return true;
}

// Unpacks the members below folder in list order. Names are joined to folder as they are, so they
// must already have the form cleanMemberName gives. Cancelling is checked between members, and
// after a failure the files unpacked so far remain.
bool Reader::extractTo(const std::vector<Member> &members, const QString &folder, const ProgressFn &progress,
                       const CancelFn &cancel, qint64 totalBase, qint64 totalSize, QString *error)
{
    ProgressState state(progress, cancel, totalBase, totalSize);
    QByteArray buffer(kChunk, Qt::Uninitialized);
    struct Stamp {
        QString path;
        qint64 mtime;
    };
    std::vector<Stamp> folderStamps;
    for (const Member &m : members) {
        if (cancel && cancel()) {
            setError(error, QStringLiteral("cancelled"));
            return false;
        }
        const QString target = folder + u'/' + m.name;
        if (m.folder) {
            if (!QDir().mkpath(target)) {
                setError(error, target + QStringLiteral(": cannot be created"));
                return false;
            }
            // The owner keeps full access whatever the archive says; a folder restored as 0555
            // could not take the files that follow, so it becomes 0755.
            if (m.mode)
                ::chmod(nativePath(target).constData(), (m.mode & 0777) | 0700);
            if (m.mtime)
                folderStamps.push_back({target, m.mtime});
            continue;
        }
        const QString parentPath = QFileInfo(target).path();
        if (!QDir().mkpath(parentPath)) {
            setError(error, parentPath + QStringLiteral(": cannot be created"));
            return false;
        }
        zip_file_t *zf = zip_fopen_index(d->za, zip_uint64_t(m.index), 0);
        if (!zf) {
            setError(error, m.name + QStringLiteral(": ") + QString::fromLocal8Bit(zip_strerror(d->za)));
            return false;
        }
        // Permissions are reduced to two forms: 0700 becomes 0755 and 0600 becomes 0644. The
        // fchmod further down sets them again, because open applies the umask and ignores the mode
        // for an existing file.
        const unsigned mode = m.mode ? ((m.mode & 0111) ? 0755 : 0644) : 0644;
        // O_TRUNC empties an existing file, while O_NOFOLLOW makes the open fail if a symbolic
        // link stands at the target, so nothing is written through it.
        const int fd = ::open(nativePath(target).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                              mode);
        if (fd < 0) {
            setError(error, target + QStringLiteral(": ") + systemError(errno));
            zip_fclose(zf);
            return false;
        }
        state.report(m.name, 0, m.size, true);
        qint64 done = 0;
        bool ok = true;
        for (;;) {
            // libzip compares the CRC when it reaches the end of the member, so damaged data may
            // show up as an error only after all bytes have been written.
            const zip_int64_t n = zip_fread(zf, buffer.data(), zip_uint64_t(buffer.size()));
            if (n < 0) {
                setError(error, m.name + QStringLiteral(": ") + QString::fromLocal8Bit(zip_file_strerror(zf)));
                ok = false;
                break;
            }
            if (n == 0)
                break;
            if (!writeAll(fd, buffer.constData(), n, done)) {
                setError(error, target + QStringLiteral(": ") + systemError(errno ? errno : ENOSPC));
                ok = false;
                break;
            }
            done += n;
            state.report(m.name, done, m.size);
        }
        zip_fclose(zf);
        ::fchmod(fd, mode);
        if (m.mtime) {
            const struct timeval times[2] = {{time_t(m.mtime), 0}, {time_t(m.mtime), 0}};
            ::futimes(fd, times);
        }
        // Some file systems report a failed write only on close, so its result counts too unless
        // an error is already known.
        if (::close(fd) != 0 && ok) {
            setError(error, target + QStringLiteral(": ") + systemError(errno));
            ok = false;
        }
        if (!ok)
            return false;
        state.doneBefore += done;
    }
    // Folder times last, since filling a folder changes its time.
    for (auto it = folderStamps.rbegin(); it != folderStamps.rend(); ++it) {
        const struct timeval times[2] = {{time_t(it->mtime), 0}, {time_t(it->mtime), 0}};
        ::utimes(nativePath(it->path).constData(), times);
    }
    return true;
}

} // namespace BackupZip
