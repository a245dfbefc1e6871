#pragma once

#include <QMutex>
#include <QString>

// The production's step log ("Diashow.log" or "Melvora.log"): each step
// adds one line to the end of the file and closes it again, so the file is
// complete after every line even when the program ends abruptly.
class ProductionLog
{
public:
    explicit ProductionLog(const QString &path) : m_path(path) {}
    void clear();
    void append(const QString &line);
    QString path() const { return m_path; }

private:
    QString m_path;
    QMutex m_mutex;
};
