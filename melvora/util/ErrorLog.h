#pragma once

#include <QMutex>
#include <QString>

#include <exception>
#include <functional>

// The exception log, ErrorLog.txt in the settings folder. Never shown to the
// user: it is where failures that an operation swallows leave a trace.
// Each entry is one line: time stamp, the edition's title, the text.
// Safe to call from worker threads.
class ErrorLog
{
public:
    ErrorLog() = default;
    ErrorLog(const QString &path, const QString &title);

    void setPath(const QString &path) { m_path = path; }
    void setTitle(const QString &title) { m_title = title; }
    QString path() const { return m_path; }
    // Every appended text is also handed here (the command line prints it
    // on stderr); with an empty path it goes nowhere else.
    void setEcho(std::function<void(const QString &)> echo) { m_echo = std::move(echo); }

    // Appends one line of free text, e.g. "LoadFileException(MainForm.JpegToBmp): x.jpg".
    void append(const QString &text);
    // Appends "Exception: " + message + kindSuffix.
    void exception(const QString &message, const QString &kindSuffix);
    // Appends the exception with the suffix that fits its type.
    void exception(const std::exception &e);

    // " - Out Of Memory Error ", " - Range Error " ... for a standard exception.
    static QString kindSuffixFor(const std::exception &e);

private:
    QString m_path;
    QString m_title;
    std::function<void(const QString &)> m_echo;
    QMutex m_mutex;
};
