#pragma once

#include "util/IniFile.h"

#include <QString>

// The numbered texts of the interface, one section per LanguageWord in
// Language.ini of the settings folder. German texts come from the table too.
class TranslationTable
{
public:
    // Answers false when the file does not exist or cannot be read; the
    // table then answers empty texts.
    bool load(const QString &fileName);
    void setText(const QString &iniText) { m_ini.setText(iniText); }
    void setLanguage(const QString &languageWord) { m_language = languageWord; }
    QString language() const { return m_language; }

    // Key `number` of the language's section, empty when missing. The first
    // "$PRG_NAME$" (any letter case) becomes the Lumetra product name of the
    // language, in both editions.
    QString Translate(int number) const;
    // The same for another language, e.g. for the player's language file.
    QString Translate(int number, const QString &languageWord) const;

private:
    IniFile m_ini;
    QString m_language = QStringLiteral("GERMAN");
};
