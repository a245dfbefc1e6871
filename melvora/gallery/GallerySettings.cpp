/*
 * Keeps the gallery options of one slideshow in an ini section and works out two paths: the output
 * folder and the name of the per-slideshow file. Loading brings values into shape as they arrive:
 * sizes and the row count are clamped, colours are cut to 24 bits. Saving writes the fields as
 * they stand, so a number set in memory is not checked until the next load.
 */
#include "GallerySettings.h"

#include "util/IniFile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString kSection = QStringLiteral("SETTINGS");

// The default passes through the clamp too. With limits 1 to 99, a stored 0 gives 1 and 250 gives
// 99.
int readRange(const IniFile &ini, const char *key, int def, int lo, int hi)
{
    return std::clamp(ini.ReadInteger(kSection, QLatin1String(key), def), lo, hi);
}

// Only "TRUE" in any letter case is true; an absent key takes the default.
bool readFlag(const IniFile &ini, const char *key, bool def)
{
    // Asked separately from the text, because an absent key must give def while a present but
    // empty one is false. ShapeVisible, whose default is true, depends on this.
    if (!ini.ValueExists(kSection, QLatin1String(key)))
        return def;
    return ini.ReadString(kSection, QLatin1String(key)).compare(u"TRUE", Qt::CaseInsensitive) == 0;
}

QString flagText(bool on)
{
    return on ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

} // namespace

GallerySettings GallerySettings::load(const QString &settingsFile, const QString &defaultsFile)
{
    // One file is chosen as a whole: once the slideshow's file exists, a key missing from it takes
    // the struct's initial value, not the one in the defaults file.
    IniFile ini(QFileInfo::exists(settingsFile) ? settingsFile : defaultsFile);
    GallerySettings s;
    s.smallPicX = readRange(ini, "SmallPicX", s.smallPicX, 1, 9999);
    s.largePicX = readRange(ini, "LargePicX", s.largePicX, 1, 9999);
    s.compression = ini.ReadString(kSection, QStringLiteral("Compression"), s.compression);
    s.picProRow = readRange(ini, "PicProRow", s.picProRow, 1, 99);
    // A stored -1 becomes 16777215 here, which is white.
    s.textColor = ini.ReadInteger(kSection, QStringLiteral("TextColor"), s.textColor) & 0xFFFFFF;
    s.bkgColor = ini.ReadInteger(kSection, QStringLiteral("BKGColor"), s.bkgColor) & 0xFFFFFF;
    s.outputPath = ini.ReadString(kSection, QStringLiteral("OutputPath"));
    s.buttons = ini.ReadInteger(kSection, QStringLiteral("Buttons"), s.buttons);
    s.textVisible = readFlag(ini, "TextVisible", false);
    s.filenameVisible = readFlag(ini, "FilenameVisible", false);
    s.shapeVisible = readFlag(ini, "ShapeVisible", true);
    return s;
}

bool GallerySettings::save(const QString &settingsFile) const
{
    IniFile ini(settingsFile);
    ini.WriteString(kSection, QStringLiteral("SmallPicX"), QString::number(smallPicX));
    ini.WriteString(kSection, QStringLiteral("LargePicX"), QString::number(largePicX));
    ini.WriteString(kSection, QStringLiteral("Compression"), compression);
    ini.WriteString(kSection, QStringLiteral("PicProRow"), QString::number(picProRow));
    ini.WriteString(kSection, QStringLiteral("TextColor"), QString::number(textColor));
    ini.WriteString(kSection, QStringLiteral("BKGColor"), QString::number(bkgColor));
    ini.WriteString(kSection, QStringLiteral("OutputPath"), outputPath);
    ini.WriteString(kSection, QStringLiteral("Buttons"), QString::number(buttons));
    ini.WriteString(kSection, QStringLiteral("TextVisible"), flagText(textVisible));
    ini.WriteString(kSection, QStringLiteral("FilenameVisible"), flagText(filenameVisible));
    ini.WriteString(kSection, QStringLiteral("ShapeVisible"), flagText(shapeVisible));
    return ini.UpdateFile();
}

QString GallerySettings::outputFolder(const QString &documentsFolder) const
{
    // A path of blanks counts as empty.
    QString folder = outputPath.trimmed().isEmpty()
        ? QDir(documentsFolder).filePath(QStringLiteral("HTML-Gallery"))
        : outputPath.trimmed();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

QString GallerySettingsFile(const QString &settingsFolder, const QString &projectFolder)
{
    // QFileInfo::fileName() is empty for a path ending in '/', so trailing slashes go first:
    // "/shows/Summer//" gives "Gallery_Summer.ini".
    QString name = QDir::fromNativeSeparators(projectFolder);
    while (name.endsWith(u'/'))
        name.chop(1);
    return QDir(settingsFolder).filePath(QStringLiteral("Gallery_") + QFileInfo(name).fileName() + QStringLiteral(".ini"));
}
