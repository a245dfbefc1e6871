#pragma once

#include <QApplication>

class ErrorLog;

// The application object. An exception that reaches the event loop is
// written to the error log and otherwise swallowed: no error ends the
// program.
class MelvoraApplication : public QApplication
{
    Q_OBJECT

public:
    MelvoraApplication(int &argc, char **argv);
    void setErrorLog(ErrorLog *log) { m_log = log; }
    bool notify(QObject *receiver, QEvent *event) override;

private:
    ErrorLog *m_log = nullptr;
};
