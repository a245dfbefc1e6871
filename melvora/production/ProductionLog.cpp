#include "ProductionLog.h"

#include "util/Cp1252.h"

#include <QFile>

void ProductionLog::clear()
{
    QMutexLocker lock(&m_mutex);
    QFile::remove(m_path);
}

void ProductionLog::append(const QString &line)
{
    if (m_path.isEmpty())
        return;
    QMutexLocker lock(&m_mutex);
    // Appending gives the file that loading, adding the line and writing it
    // back would give, without reading thousands of frame lines again for
    // every new one.
    QFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    file.write(Cp1252::encode(line) + "\r\n");
}
