#include "MelvoraApplication.h"

#include "util/ErrorLog.h"

#include <exception>

MelvoraApplication::MelvoraApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool MelvoraApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        if (m_log)
            m_log->exception(e);
    } catch (...) {
        if (m_log)
            m_log->exception(QStringLiteral("unknown exception"), QStringLiteral(" - Invalid Operation "));
    }
    return false;
}
