#pragma once

#include "FolderSet.h"

#include <QString>

// Where the user's folders are on this machine. Start-up takes them from
// QStandardPaths (SystemLocations::fromSystem); tests give their own.
struct SystemLocations {
    QString appData;      // ~/.local/share
    QString documents;    // ~/Documents
    QString cacheRoot;    // ~/.cache
    QString temp;         // /tmp
    QString desktop;      // ~/Desktop

    static SystemLocations fromSystem();
};

// The folder that holds the shipped data: the program's own folder when the
// data lies beside it (build tree), else <prefix>/share/melvora/ beside an
// installed bin/. Answers with a trailing '/'.
QString FindProgramFolder(const QString &binaryFolder);

// Fills the whole folder set for one edition and language. Creates nothing
// except the per-user temporary folder (mode 0700) and the settings folder.
FolderSet MakeFolderSet(const QString &programFolder, const SystemLocations &where, bool melvoraEdition,
                        const QString &languageWord);

// The settings folder alone: it is needed before the language is known.
QString SettingsFolderFor(const SystemLocations &where, bool melvoraEdition);
