#pragma once

#include <QStringList>

class AppContext;
class QApplication;
struct StartupInput;

// The start of the windowed program: splash, edition and language, every
// window once, the main window, the message loop. Answers the exit code.
int RunMelvora(QApplication &app, AppContext &ctx, const StartupInput &input);

// How the program was started, from the command line (argv[0] keeps the
// name of a link such as "Lumetra").
StartupInput StartupInputFromCommandLine(const QStringList &arguments, const char *argv0);
