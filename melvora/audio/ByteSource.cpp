#include "ByteSource.h"

#include "util/SafeFiles.h"

#include <algorithm>
#include <cstring>

QByteArray ByteSource::read(qint64 offset, qint64 n)
{
    if (offset < 0 || n <= 0 || offset >= size())
        return {};
    n = std::min(n, size() - offset);
    QByteArray out(n, Qt::Uninitialized);
    const qint64 got = readAt(offset, out.data(), n);
    out.truncate(std::max<qint64>(got, 0));
    return out;
}

FileSource::FileSource(const QString &path)
{
    // Regular files only: a FIFO would block the reader, a device would
    // answer for ever. The readers take headers only, so any size will do.
    if (SafeFiles::openRegular(m_file, path))
        m_size = m_file.size();
}

qint64 FileSource::readAt(qint64 offset, char *buf, qint64 n)
{
    if (!m_file.isOpen() || offset < 0 || n <= 0 || offset >= m_size)
        return 0;
    n = std::min(n, m_size - offset);
    if (!m_file.seek(offset))
        return 0;
    return std::max<qint64>(m_file.read(buf, n), 0);
}

qint64 MemorySource::readAt(qint64 offset, char *buf, qint64 n)
{
    if (offset < 0 || n <= 0 || offset >= m_bytes.size())
        return 0;
    n = std::min(n, m_bytes.size() - offset);
    std::memcpy(buf, m_bytes.data() + offset, size_t(n));
    return n;
}
