#pragma once

#include <QString>
#include <QStringList>

class UserDialogs;

// Photo ordering: the ticked pictures copied into a fresh order folder, the
// list of copies written, and the outside ordering program started with it.
namespace PhotoOrder {

// tempFolder + "Velundo" + number + "/"; number 0 ... 99 999 998.
QString OrderFolder(const QString &tempFolder, quint32 number);
// A fresh random number for the order folder.
quint32 RandomNumber();

// Copies each working copy of sourceFolder into orderFolder (created with
// its parents). A working copy that is really a Windows bitmap ("BM") is
// written as JPEG under its unchanged name; every other file is copied
// byte for byte, replacing an older copy. Answers the target paths in
// order; names that would leave the folder are skipped.
QStringList CopyPictures(const QStringList &workingNames, const QString &sourceFolder, const QString &orderFolder);

// One full path a line, CR LF; written also when empty.
bool WriteOrderList(const QString &listFile, const QStringList &files);

// Starts program with the list file and the window caption as its two
// arguments, without waiting. When it cannot be started (not installed,
// the normal case), shows "Error starting " + program; the list stays.
bool Start(const QString &program, const QString &listFile, const QString &caption, UserDialogs &dialogs);

} // namespace PhotoOrder
