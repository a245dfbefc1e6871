#pragma once

#include <exception>

class ErrorLog;

// Writes an exception that nobody handled to the error log; the user is
// not bothered with it. Exceptions of unknown type get a suffix of their own.
void LogUncaughtException(ErrorLog &log, std::exception_ptr e);
