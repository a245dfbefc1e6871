#include "SafeFiles.h"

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

} // namespace SafeFiles
