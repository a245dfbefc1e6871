#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// File and folder helpers. Paths use '/'. Name patterns follow the
// program's Windows heritage: "*" and "?" wildcards, matched without regard
// to letter case, "*.*" meaning every name. None of these throws.

// Creates the folder with all missing parents. True only when it did not
// exist and was created.
bool ForceFolder(const QString &path);

// Size of a file in bytes; 0 when the size cannot be read, std::nullopt
// when the file cannot be opened for reading.
std::optional<qint64> FileSizeOf(const QString &path);

// Deletes every file (hidden ones too, never folders) in the folder of
// pathWithMask whose name matches its name pattern, e.g. "/x/thumb_*.jpg".
// True when at least one file matched and every match was deleted.
bool DeleteFilesByMask(const QString &pathWithMask);

// The shell's file operation. operation: "COPY", "MOVE", "DELETE" or
// "RENAME" (any case). source: a file, a folder or a name pattern in a
// folder; folders are handled with everything inside them.
//  - COPY / MOVE: into target when target is an existing folder or the
//    source is a pattern (the folder is then created); otherwise to the
//    name target.
//  - RENAME: source gets the path target; an existing target is not
//    replaced.
//  - DELETE: every matching item goes to the desktop's trash, so it can be
//    restored; an item the trash refuses is left in place and the answer is
//    false.
// renameOnCollision: a copy or move onto an existing name gets a free name
// "<name> (2)" instead of replacing it. Without it, existing files are
// replaced when noConfirmation is set and kept (answer false) otherwise,
// as there is nobody to ask. silent and simpleProgress concern progress
// windows this layer does not show.
// Fails at once when the source's folder does not exist.
struct ShellOptions {
    bool renameOnCollision = false;
    bool noConfirmation = true;
    bool silent = false;
    bool simpleProgress = false;
};
bool ShellFileOperation(const QString &operation, const QString &source, const QString &target,
                        const ShellOptions &options = {});

// Moves a folder to the trash without asking; one trailing separator is
// removed first.
bool RecycleFolder(const QString &folder, bool quiet);

// Copies what sourcePattern names (e.g. "/shows/Diashow_0001/*.*") into
// targetFolder without asking, replacing files of the same name.
bool ShellCopyFiles(const QString &sourcePattern, const QString &targetFolder, bool quiet);

// Every file of folder and its subfolders whose extension is one of
// extensions (without dot, any case), in the order: all files of the first
// extension in folder, then the next extension ..., then each subfolder
// whose name does not begin with "." in name order, the same way. Folders
// whose path is longer than 255 characters and linked folders are not
// entered.
QStringList FindFilesRecursive(const QString &folder, const QStringList &extensions);

// True when name matches a Windows-style wildcard pattern ("*", "?", case
// ignored, "*.*" for every name).
bool MatchesMask(const QString &name, const QString &mask);
