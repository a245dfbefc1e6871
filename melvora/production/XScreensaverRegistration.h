#pragma once

#include <QString>

// The desktop screensaver finds the programs it may run in the user's
// "~/.xscreensaver", resource "programs": one shell command a line, each
// line of the value but the last ending in "\n\". An entry may start with
// a name in double quotes, which the screensaver settings show instead of
// the command.
namespace XScreensaverRegistration {

// The entry for a screensaver program: its name in double quotes, then the
// program path in single quotes (names with blanks) and "-root".
QString Entry(const QString &displayName, const QString &programPath);

// Adds the program to the list of the settings file `configFile` (created
// when missing), right after the "programs:" line so that the settings
// program lists it first. A program that is listed already, enabled or
// switched off by the user, is left as it is. Other lines are kept byte for
// byte. Answers false when the file could not be read or written.
struct Outcome {
    bool ok = false;
    bool added = false;   // false: listed already (or failed)
};
Outcome Register(const QString &configFile, const QString &displayName, const QString &programPath);

// "~/.xscreensaver" of the user running the program.
QString UserConfigFile();

} // namespace XScreensaverRegistration
