#include "MelvoraApplication.h"

#include "app/ExceptionLog.h"

#include <exception>

MelvoraApplication::MelvoraApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool MelvoraApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        if (m_log)
            LogUncaughtException(*m_log, std::current_exception());
    }
    return false;
}
