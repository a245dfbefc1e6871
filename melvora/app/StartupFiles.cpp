/*
 * Brings three small files from the program folder or the system locale into the settings folder,
 * and reads the language word and version text back out of them. Installing belongs before
 * reading, so that a file that could not be installed turns up in the list of missing files.
 * Folder and file names are joined without a separator, so the folders passed in must end in one.
 */
#include "StartupFiles.h"

#include "Edition.h"
#include "util/TextFile.h"

#include <QFile>
#include <QFileInfo>

namespace {

// An unreadable file and an empty one both give an empty array. installFrom takes that as nothing
// to copy, so an existing target is not overwritten with nothing.
QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void installFrom(const QString &from, const QString &to)
{
    const QByteArray bytes = contentOf(from);
    if (!bytes.isEmpty())
        TextFile::writeAtomic(to, bytes);
}

QString firstLine(const QString &path, bool *exists)
{
    bool ok = false;
    const QStringList lines = TextFile::readLines(path, &ok);
    *exists = ok;
    return lines.isEmpty() ? QString() : lines.first().trimmed();
}

} // namespace

void InstallSettingsFiles(const QString &programFolder, const QString &settingsFolder, const QString &localeName)
{
    const QString langSet = settingsFolder + QStringLiteral("LanguageIsSet.ini");
    if (!QFileInfo::exists(langSet))
        WriteLanguageIsSet(settingsFolder, Language::fromLocaleName(localeName));

    const QString shippedTable = programFolder + QStringLiteral("Language.ini");
    const QString table = settingsFolder + QStringLiteral("Language.ini");
    // The tables are compared by content, not by date, so changes made to the installed copy are
    // replaced the next time this runs.
    if (QFileInfo::exists(shippedTable) && (!QFileInfo::exists(table) || contentOf(shippedTable) != contentOf(table)))
        installFrom(shippedTable, table);

    const QString ver = settingsFolder + QStringLiteral("ver.ini");
    if (!QFileInfo::exists(ver))
        installFrom(programFolder + QStringLiteral("ver.ini"), ver);
}

StartupFiles ReadStartupFiles(const QString &settingsFolder, const QString &localeName)
{
    StartupFiles r;
    bool exists = false;
    const QString langSet = settingsFolder + QStringLiteral("LanguageIsSet.ini");
    const QString word = firstLine(langSet, &exists).toUpper();
    if (!exists)
        r.missingFiles << langSet;
    // An empty word means that no choice is stored, so the locale decides; a stored but unknown
    // word does not get that far.
    if (word.isEmpty())
        r.languageWord = Language::fromLocaleName(localeName);
    else
        r.languageWord = Language::isKnown(word) ? word : Language::German;

    const QString table = settingsFolder + QStringLiteral("Language.ini");
    if (!QFileInfo::exists(table))
        r.missingFiles << table;

    const QString ver = settingsFolder + QStringLiteral("ver.ini");
    r.versionText = firstLine(ver, &exists);
    if (!exists)
        r.missingFiles << ver;
    return r;
}

bool WriteLanguageIsSet(const QString &settingsFolder, const QString &languageWord)
{
    return TextFile::writeLines(settingsFolder + QStringLiteral("LanguageIsSet.ini"), {languageWord});
}
