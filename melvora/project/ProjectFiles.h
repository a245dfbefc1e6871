#pragma once

#include <QString>

// Names of the files every project folder holds, and how a file name found
// in them is turned into a path.
namespace ProjectFiles {

inline constexpr char kDiashowIni[] = "Diashow.ini";
inline constexpr char kPicturesIni[] = "Pictures.ini";
inline constexpr char kOptionsIni[] = "Options.ini";
inline constexpr char kSettingsIni[] = "Settings.ini";
inline constexpr char kAudioIni[] = "Audio.ini";
inline constexpr char kThumbPrefix[] = "_THUMB_";

// folder + "/" + name.
QString join(const QString &folder, const QString &name);

// True for a plain file name that stays inside the folder it is joined to:
// not empty, no folder separator of either system, no drive letter, not
// "." or "..". Names read from project files pass this before any use.
bool isPlainFileName(const QString &name);

// Path of name inside folder, or empty when name is not a plain file name.
QString pathInFolder(const QString &folder, const QString &name);

// Writes a file of a project folder: never through a link, never into
// anything but a regular file or a new name, never outside the folder the
// path names (see SafeFiles). The folder is the file's own.
bool writeFile(const QString &path, const QByteArray &bytes);

} // namespace ProjectFiles
