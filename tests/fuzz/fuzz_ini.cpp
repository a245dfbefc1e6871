// libFuzzer target: the readers of INI files and line lists (code page
// 1252 or UTF-8 text, sections, keys, numbers) and the Pictures.ini line
// split, with a write and a read back of the result.
#include "project/PicturesIni.h"
#include "util/Cp1252.h"
#include "util/IniFile.h"
#include "util/TextFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = TextFile::decode(bytes);
    for (const QString &line : TextFile::splitLines(text))
        PicturesIni::parse(line);

    IniFile ini;
    ini.setText(text);
    for (const QString &section : ini.ReadSections()) {
        for (const QString &key : ini.ReadSection(section)) {
            ini.ReadString(section, key);
            ini.ReadInteger(section, key, -1);
            ini.ReadFloat(section, key, 0.5);
        }
        ini.ReadSectionValues(section);
    }
    ini.WriteString(QStringLiteral("Slideshow"), QStringLiteral("Time0"), QStringLiteral("4"));
    ini.DeleteKey(QStringLiteral("SETTINGS"), QStringLiteral("Fullscreen"));
    IniFile again;
    again.setText(TextFile::decode(Cp1252::encode(ini.text())));
    again.ReadString(QStringLiteral("Slideshow"), QStringLiteral("Time0"));
    return 0;
}
