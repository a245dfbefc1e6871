#pragma once

#include "FolderSet.h"

#include <QString>
#include <QStringList>

#include <functional>

class TranslationTable;

// What the main program fixes about the slideshow player, a separate
// program: its file names, where it is installed, how it is started and the
// language file it reads.

// Name of the player copy in the slideshow root: "Diashow-Player" (German),
// "Slideshow-Player"; Melvora edition "Melvora-Player" / "Melvoran-Player".
QString PlayerName(const QString &languageWord, bool melvoraEdition);
// Every name a player copy or its desktop launcher may carry, of either
// edition and language.
QStringList AllPlayerNames();
// The shipped player in the program folder.
QString PlayerTemplate(const FolderSet &folders);

// One start of the player: the slideshow root as working folder and exactly
// one parameter, the slideshow's index in the selection list ("0" from the
// menu).
struct PlayerStart {
    QString program;
    QStringList arguments;
    QString workingFolder;
};
PlayerStart PlayerStartFor(const FolderSet &folders, const QString &languageWord, bool melvoraEdition,
                           int slideshowIndex);

// Runs a program and waits for its end while the interface keeps running;
// answers false when it could not be started.
using ProgramRunner = std::function<bool(const QString &program, const QStringList &arguments,
                                         const QString &workingFolder)>;
bool RunPlayer(const PlayerStart &start, const ProgramRunner &run);

// SlideshowRoot + "Language.ini" [PLAYER]: the language, the player's six
// texts and the edition. Rewritten on every start.
bool WritePlayerLanguageFile(const FolderSet &folders, const TranslationTable &texts, const QString &languageWord,
                             bool melvoraEdition);
