#pragma once

#include <QString>
#include <QStringList>

// The three files start-up reads from the settings folder: LanguageIsSet.ini
// (the LanguageWord), Language.ini (the translation table) and ver.ini (the
// version text). A fresh account gets them from the program folder.

// Installs what is missing: LanguageIsSet.ini with the word of the system
// locale, Language.ini and ver.ini from the program folder. A shipped
// Language.ini that differs from the installed one replaces it, so texts
// added by an update reach the user.
void InstallSettingsFiles(const QString &programFolder, const QString &settingsFolder, const QString &localeName);

struct StartupFiles {
    QString languageWord;      // always one of the five words
    QString versionText;
    QStringList missingFiles;  // full paths; each is reported as path + " not found!"
};

// Reads the language and version. A missing or empty LanguageIsSet.ini
// falls back to the locale's language; an unknown word counts as German.
StartupFiles ReadStartupFiles(const QString &settingsFolder, const QString &localeName);

// Writes the language the next start uses (one line, the word).
bool WriteLanguageIsSet(const QString &settingsFolder, const QString &languageWord);
