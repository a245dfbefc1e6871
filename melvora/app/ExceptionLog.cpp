/*
 * Rethrows the stored exception to recover its type, so standard exceptions are logged differently
 * from others; e must not be null.
 */
#include "ExceptionLog.h"

#include "util/ErrorLog.h"

#include <QString>

void LogUncaughtException(ErrorLog &log, std::exception_ptr e)
{
    try {
        std::rethrow_exception(e);
    } catch (const std::exception &ex) {
        log.exception(ex);
    } catch (...) {
        log.exception(QStringLiteral("unknown exception"), QStringLiteral(" - Invalid Operation "));
    }
}
