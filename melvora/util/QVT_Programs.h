#pragma once

#include <QString>
#include <QStringList>

class UserDialogs;

// Starting programs, opening documents and addresses, desktop launchers.

// Starts programFile in workingFolder with the parameters of parameterText
// (split like a command line: blanks separate, double quotes group; no
// shell is involved, so the text cannot run other commands). Then keeps the
// event loop running, checking every 100 ms, until the program has ended or
// this application is closing; the started program is not stopped then.
// When the start fails, shows "Error starting " + programFile and answers
// false.
bool RunAndWait(const QString &workingFolder, const QString &programFile, const QString &parameterText,
                UserDialogs &dialogs);
// The same with the parameters already separated (no splitting at blanks).
bool RunAndWait(const QString &workingFolder, const QString &programFile, const QStringList &arguments,
                UserDialogs &dialogs);

// Set by the application when it starts to close, so that a RunAndWait in
// progress returns. QCoreApplication::closingDown() counts as well.
void SetApplicationClosing(bool closing);
bool ApplicationClosing();

// Opens a file, folder or web address with the desktop's handler; when
// that fails, tries the default browser with the file:// address. True when
// either was handed over.
bool OpenDocument(const QString &target);

// Opens an address in the user's default web browser.
bool OpenInBrowser(const QString &address);

// Opens a document, folder (browser false) or web address (browser true)
// like the two above, and tells the user when the desktop has no program
// for it: also when the desktop's opener starts but finds none, which it
// reports only after a moment, so the message may come later.
void OpenOrSay(const QString &target, bool browser, UserDialogs &dialogs, const QString &languageWord);

// "No program found to open: " + target, in the interface language.
QString NoOpenerText(const QString &languageWord, const QString &target);

// Writes a desktop launcher (freedesktop .desktop file) for target. A link
// file name ending in ".lnk" gets ".desktop" instead, one without that
// ending gets it appended. Programs are started with their folder as
// working folder; documents and folders become a link to their address.
// True when the file was written.
bool CreateShellLink(const QString &target, const QString &linkFile, const QString &description);

// The launcher file name CreateShellLink writes for linkFile.
QString ShellLinkFileName(const QString &linkFile);
