#pragma once

#include "app/FolderSet.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The CD-ROM slideshow: a self-contained folder with the player, its
// support files, the autorun files and the chosen slideshows, ready to be
// burned to a data disc.

// Name of the player inside the package, by edition and language.
QString CdRomPlayerName(const QString &languageWord, bool melvoraEdition);

// Builds the CD-ROM output folder anew: every file of the slideshow root
// (writable copies), the chosen slideshows (folder names as listed by the
// chooser, in order), "Autorun.inf", the player under the package's name and
// the freedesktop autorun file that starts it from the disc. A file that
// cannot be copied is skipped. A folder name that is not a plain name of
// the root is ignored.
void AssembleCdRomPackage(const FolderSet &folders, const QString &languageWord, bool melvoraEdition,
                          const QStringList &slideshowFolders);

// The file on the medium's root that desktops following the freedesktop
// autostart rules offer to run when the disc is mounted: it starts the
// player from the disc's own folder.
inline const QString kFreedesktopAutorun = QStringLiteral("autorun");
QByteArray FreedesktopAutorunScript(const QString &playerName);

// The one parameter text every burn hands to the burner: the product (the
// CD-ROM output folder with its trailing separator, or the video file) in
// double quotes, a blank, the language word, and " USETAO" for track at
// once (burn mode 1).
QString BurnerParameterText(const QString &product, const QString &languageWord, int burnMode);
// The burner program, installed beside this program.
QString BurnerProgram();
