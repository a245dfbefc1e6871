#include "SafeFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <functional>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SafeFiles {

namespace {

bool fail(ReadStatus *status, ReadStatus why)
{
    if (status)
        *status = why;
    return false;
}

} // namespace

bool openRegular(QFile &file, const QString &path, ReadStatus *status)
{
    if (path.isEmpty())
        return fail(status, ReadStatus::Missing);
    const QByteArray native = QFile::encodeName(path);
    // O_NONBLOCK keeps open() from waiting for a writer on a FIFO; it has no
    // effect on reads from a regular file.
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return fail(status, errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Unreadable);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(status, ReadStatus::NotRegular);
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(status, ReadStatus::Unreadable);
    }
    if (status)
        *status = ReadStatus::Ok;
    return true;
}

QByteArray readRegular(const QString &path, qint64 limit, ReadStatus *status)
{
    QFile f;
    if (!openRegular(f, path, status))
        return {};
    const qint64 size = f.size();
    if (size > limit) {
        fail(status, ReadStatus::TooLarge);
        return {};
    }
    // What the file holds now; bytes appended while reading are not taken.
    QByteArray bytes = f.read(size);
    if (bytes.size() < size) {
        fail(status, ReadStatus::Unreadable);
        return {};
    }
    return bytes;
}

namespace {

bool refuse(WriteStatus *status, WriteStatus why)
{
    if (status)
        *status = why;
    return false;
}

QString resolvedFolder(const QString &folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) : canonical;
}

constexpr mode_t kNewFileMode = 0644;

// Writes through `fill` into a new file beside path and renames it over
// the name. rename() replaces a name, never what a link points at. The new
// file gets `mode`; a negative mode keeps that of the file it replaces.
bool writeVia(const QString &folder, const QString &path, const std::function<bool(QFile &)> &fill, int mode,
              WriteStatus *status)
{
    const WriteStatus check = checkWriteTarget(folder, path);
    if (check != WriteStatus::Ok)
        return refuse(status, check);
    if (mode < 0) {
        struct stat st {};
        mode = ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : int(kNewFileMode);
    }
    QTemporaryFile temp(path + QStringLiteral(".XXXXXX"));
    if (!temp.open())
        return refuse(status, WriteStatus::Failed);
    if (!fill(temp) || !temp.flush() || ::fchmod(temp.handle(), mode_t(mode)) != 0 || ::fsync(temp.handle()) != 0)
        return refuse(status, WriteStatus::Failed);
    // A link or folder may have been put there while the file was written.
    const WriteStatus again = checkWriteTarget(folder, path);
    if (again != WriteStatus::Ok)
        return refuse(status, again);
    if (::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return refuse(status, WriteStatus::Failed);
    temp.setAutoRemove(false);
    if (status)
        *status = WriteStatus::Ok;
    return true;
}

} // namespace

WriteStatus checkWriteTarget(const QString &folder, const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(native.constData(), &st) == 0) {
        if (S_ISLNK(st.st_mode))
            return WriteStatus::Link;
        if (!S_ISREG(st.st_mode))
            return WriteStatus::NotRegular;
    } else if (errno != ENOENT) {
        return WriteStatus::Failed;
    }
    if (resolvedFolder(QFileInfo(path).absolutePath()) != resolvedFolder(folder))
        return WriteStatus::Outside;
    return WriteStatus::Ok;
}

bool writeInFolder(const QString &folder, const QString &path, const QByteArray &bytes, WriteStatus *status)
{
    return writeVia(folder, path, [&bytes](QFile &f) { return f.write(bytes) == bytes.size(); }, -1, status);
}

bool copyInFolder(const QString &folder, const QString &from, const QString &path, WriteStatus *status)
{
    QFile in;
    struct stat st {};
    if (!openRegular(in, from) || ::fstat(in.handle(), &st) != 0)
        return refuse(status, WriteStatus::Failed);
    // The copy gets the permissions of its source, as a plain file copy does.
    return writeVia(folder, path, [&in](QFile &out) {
        QByteArray chunk;
        while (!(chunk = in.read(1 << 20)).isEmpty())
            if (out.write(chunk) != chunk.size())
                return false;
        return in.error() == QFileDevice::NoError;
    }, int(st.st_mode & 07777), status);
}

bool renameInFolder(const QString &folder, const QString &from, const QString &to, WriteStatus *status)
{
    WriteStatus check = checkWriteTarget(folder, from);
    if (check == WriteStatus::Ok)
        check = checkWriteTarget(folder, to);
    if (check != WriteStatus::Ok)
        return refuse(status, check);
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return refuse(status, WriteStatus::Failed);
    if (status)
        *status = WriteStatus::Ok;
    return true;
}

} // namespace SafeFiles
