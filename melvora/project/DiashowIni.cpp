/*
 * Reads and updates the title and time of a slide show's ini file. Saving loads the current file,
 * changes the two values in memory and writes the whole text back as code page 1252.
 */
#include "DiashowIni.h"

#include "ProjectFiles.h"
#include "util/Cp1252.h"
#include "util/IniFile.h"

namespace DiashowIni {

namespace {
const QString kSection = QStringLiteral("DIASHOW");
}

Content read(const QString &path)
{
    const IniFile ini(path);
    return {ini.ReadString(kSection, QStringLiteral("Titel")).trimmed(),
            ini.ReadString(kSection, QStringLiteral("Time")).trimmed()};
}

QByteArray content(const QString &path, const QString &title, const QString &time)
{
    IniFile ini(path);
    // Empty bytes signal the failure to write(), which then leaves the file on disk untouched.
    if (ini.readFailed())
        return {};
    ini.WriteString(kSection, QStringLiteral("Titel"), title);
    ini.WriteString(kSection, QStringLiteral("Time"), time);
    return Cp1252::encode(ini.text());
}

bool write(const QString &path, const QString &title, const QString &time)
{
    const QByteArray bytes = content(path, title, time);
    return !bytes.isEmpty() && ProjectFiles::writeFile(path, bytes);
}

} // namespace DiashowIni
