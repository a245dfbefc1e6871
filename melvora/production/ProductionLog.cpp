#include "ProductionLog.h"

#include "util/TextFile.h"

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
    QStringList lines = TextFile::readLines(m_path);
    lines << line;
    TextFile::writeLines(m_path, lines);
}
