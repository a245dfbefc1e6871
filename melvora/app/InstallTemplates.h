#pragma once

#include "FolderSet.h"

#include <QString>

// Copies the shipped templates into the user's folders: the slideshow root
// with its recycling folder, the player, the autorun file, the example
// slideshow and the player settings. Runs on every start and before the
// player is started. A failing step is skipped; the others still run.
void InstallTemplates(const FolderSet &folders, const QString &languageWord, bool melvoraEdition,
                      const QString &desktopFolder);

// Puts a launcher for the player on the desktop unless one of either
// edition or language is already there. Answers whether one exists after.
bool CreatePlayerShortcut(const FolderSet &folders, const QString &languageWord, bool melvoraEdition,
                          const QString &desktopFolder);
