/*
 * Writes failures as time-stamped lines to a log file and picks a suffix for standard exceptions
 * by their type. Both exception overloads end in append, which holds the mutex through the echo
 * and the file write so that entries from several threads do not mix. The setters take no lock, so
 * path, title and echo belong in place before worker threads start logging.
 */
#include "ErrorLog.h"

#include "Cp1252.h"

#include <QDateTime>
#include <QFile>

#include <ios>
#include <new>
#include <stdexcept>
#include <system_error>
#include <typeinfo>

ErrorLog::ErrorLog(const QString &path, const QString &title)
    : m_path(path), m_title(title)
{
}

void ErrorLog::append(const QString &text)
{
    QMutexLocker lock(&m_mutex);
    // The echo receives the text before flattening, and under the lock: QMutex is not recursive,
    // so a handler must not log to this same object.
    if (m_echo)
        m_echo(text);
    if (m_path.isEmpty())
        return;
    QFile f(m_path);
    // A log that cannot be opened drops the entry silently; the caller is not told.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    // The text is flattened to one line so every entry stays one line.
    QString flat = text;
    flat.replace(u'\r', u' ').replace(u'\n', u' ');
    const QString line = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                         + u' ' + m_title + QLatin1String(": ") + flat;
    f.write(Cp1252::encode(line) + "\r\n");
}

void ErrorLog::exception(const QString &message, const QString &kindSuffix)
{
    append(QLatin1String("Exception: ") + message + kindSuffix);
}

void ErrorLog::exception(const std::exception &e)
{
    exception(QString::fromLocal8Bit(e.what()), kindSuffixFor(e));
}

// Tests run from derived to base class: ios_base::failure is a system_error, and out_of_range,
// invalid_argument and length_error are logic_errors, so moving a base up would hide them. A plain
// runtime_error matches nothing and gets an empty suffix.
QString ErrorLog::kindSuffixFor(const std::exception &e)
{
    if (dynamic_cast<const std::bad_alloc *>(&e))
        return QStringLiteral(" - Out Of Memory Error ");
    if (dynamic_cast<const std::out_of_range *>(&e))
        return QStringLiteral(" - Range Error ");
    if (dynamic_cast<const std::ios_base::failure *>(&e))
        return QStringLiteral(" - In Out Error ");
    if (dynamic_cast<const std::system_error *>(&e))
        return QStringLiteral(" - OS Error ");
    if (dynamic_cast<const std::overflow_error *>(&e))
        return QStringLiteral(" - Overflow Error ");
    if (dynamic_cast<const std::underflow_error *>(&e))
        return QStringLiteral(" - Underflow Error ");
    if (dynamic_cast<const std::invalid_argument *>(&e))
        return QStringLiteral(" - Convert error ");
    if (dynamic_cast<const std::length_error *>(&e))
        return QStringLiteral(" - List Error ");
    if (dynamic_cast<const std::bad_cast *>(&e))
        return QStringLiteral(" - Invalid Cast Error ");
    if (dynamic_cast<const std::logic_error *>(&e))
        return QStringLiteral(" - Invalid Operation ");
    return QString();
}
