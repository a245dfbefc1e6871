#include "DiashowIni.h"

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

bool write(const QString &path, const QString &title, const QString &time)
{
    IniFile ini(path);
    ini.WriteString(kSection, QStringLiteral("Titel"), title);
    ini.WriteString(kSection, QStringLiteral("Time"), time);
    return ini.UpdateFile();
}

} // namespace DiashowIni
