#pragma once

#include <QString>

// SANE's own "test" backend as the scanner: a configuration folder whose
// dll.conf lists only it, so no real scanner or network scanner is asked.
// SANE reads the folder's name once per process, so every test of a
// program shares one folder and rewrites test.conf for its case.
namespace SaneTestBackend {

// Points SANE_CONFIG_DIR at the folder (made on first use) and writes
// test.conf with the given lines, e.g. "mode Gray".
void configure(const QString &testConfLines);
// No scanner at all: a dll.conf that lists no backend. (The test backend
// itself crashes when told to offer no device.)
void configureNoScanner();

} // namespace SaneTestBackend
