/*
 * Derives the player's file name from language and edition, builds a start from it for the
 * caller's runner, and brings the player's language file up to date. The name is worked out anew
 * for each start, so the copy in the slideshow root must carry the name for the same language and
 * edition. Paths are joined by plain concatenation, so the folders must end in a separator.
 */
#include "PlayerInterface.h"

#include "Edition.h"
#include "TranslationTable.h"
#include "util/Cp1252.h"
#include "util/IniFile.h"

#include <QFile>

QString PlayerName(const QString &languageWord, bool melvoraEdition)
{
    const bool german = Language::isGerman(languageWord);
    if (melvoraEdition)
        return german ? QStringLiteral("Melvora-Player") : QStringLiteral("Melvoran-Player");
    return german ? QStringLiteral("Diashow-Player") : QStringLiteral("Slideshow-Player");
}

// Must list each name PlayerName can return; a name added only there would be missing here.
QStringList AllPlayerNames()
{
    return {QStringLiteral("Diashow-Player"), QStringLiteral("Slideshow-Player"), QStringLiteral("Melvora-Player"),
            QStringLiteral("Melvoran-Player")};
}

QString PlayerTemplate(const FolderSet &folders)
{
    return folders.programFolder + QStringLiteral("diashow/Diashow-Player");
}

PlayerStart PlayerStartFor(const FolderSet &folders, const QString &languageWord, bool melvoraEdition,
                           int slideshowIndex)
{
    // Index 3 outside the Melvora edition in a non-German language gives "Slideshow-Player" with
    // the single argument "3".
    return {folders.slideshowRoot + PlayerName(languageWord, melvoraEdition), {QString::number(slideshowIndex)},
            folders.slideshowRoot};
}

bool RunPlayer(const PlayerStart &start, const ProgramRunner &run)
{
    return run(start.program, start.arguments, start.workingFolder);
}

bool WritePlayerLanguageFile(const FolderSet &folders, const TranslationTable &texts, const QString &languageWord,
                             bool melvoraEdition)
{
    const QString file = folders.slideshowRoot + QStringLiteral("Language.ini");
    IniFile ini;
    // Loaded first so that the keys set below change the existing content instead of replacing the
    // whole file.
    ini.load(file);
    const QString P = QStringLiteral("PLAYER");
    ini.WriteString(P, QStringLiteral("Language"), languageWord);
    // The language is passed explicitly, so the table's current language does not matter.
    ini.WriteString(P, QStringLiteral("100001"), texts.Translate(100001, languageWord));
    ini.WriteString(P, QStringLiteral("100002"), texts.Translate(100002, languageWord));
    ini.WriteString(P, QStringLiteral("100003"), texts.Translate(100003, languageWord));
    ini.WriteString(P, QStringLiteral("100004"), texts.Translate(100004, languageWord));
    ini.WriteString(P, QStringLiteral("100005"), texts.Translate(100005, languageWord));
    ini.WriteString(P, QStringLiteral("100006"), texts.Translate(100006, languageWord));
    ini.WriteString(P, QStringLiteral("FIsMeVo"), melvoraEdition ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    // Written only when it changes: every start passes here, and a start
    // that is killed must not leave a half-saved copy in the slideshow root.
    QFile current(file);
    // Compares bytes in code page 1252; a file that is missing or cannot be opened falls through
    // to the write.
    if (current.open(QIODevice::ReadOnly) && current.readAll() == Cp1252::encode(ini.text()))
        return true;
    return ini.UpdateFile();
}
