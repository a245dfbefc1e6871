/*
 * Looks up interface texts by number in the section named by the language word and fills in the
 * product name.
 */
#include "TranslationTable.h"

#include "Edition.h"

#include <QFileInfo>

bool TranslationTable::load(const QString &fileName)
{
    if (!QFileInfo::exists(fileName)) {
        // Without this, a failed reload would go on answering the texts of the table loaded
        // before.
        m_ini.Clear();
        return false;
    }
    return m_ini.load(fileName);
}

QString TranslationTable::Translate(int number) const
{
    return Translate(number, m_language);
}

QString TranslationTable::Translate(int number, const QString &languageWord) const
{
    // The key is the number in plain decimal digits, without leading zeros.
    QString text = m_ini.ReadString(languageWord, QString::number(number));
    static const QString placeholder = QStringLiteral("$PRG_NAME$");
    const qsizetype at = text.indexOf(placeholder, 0, Qt::CaseInsensitive);
    if (at >= 0)
        text.replace(at, placeholder.size(),
                     Language::isGerman(languageWord) ? QStringLiteral("Lumetra") : QStringLiteral("Lumetrix"));
    return text;
}
