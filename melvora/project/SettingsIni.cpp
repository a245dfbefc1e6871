/*
 * Translates between the [SETTINGS] section of an ini file and ShowSettings. Flags are compared
 * without regard to case, and the word each one is tested against decides how an unexpected value
 * is taken. write() fills the IniFile it is given; SaveSlideshow() then stores the result, through
 * a ProjectCommit for the project folder and through UpdateFile() for the slideshow root.
 */
#include "SettingsIni.h"

#include "Slideshow.h"
#include "util/IniFile.h"

namespace SettingsIni {

namespace {

const QString kSettings = QStringLiteral("SETTINGS");

bool isWord(const QString &value, const char *word)
{
    return value.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

QString word(bool value)
{
    return value ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

int colour(const IniFile &ini, const QString &key, const QString &def)
{
    // def serves twice: as the default for the lookup and, when parseInt() refuses the text found,
    // as the number returned.
    int v = 0;
    return IniFile::parseInt(ini.ReadString(kSettings, key, def), &v) ? v : def.toInt();
}

} // namespace

ShowSettings read(const IniFile &ini)
{
    auto value = [&](const char *key) { return ini.ReadString(kSettings, QLatin1String(key)); };
    ShowSettings s;
    // The key holds the opposite of the field: "FALSE" means endless play, any other text means
    // stop at the end. write() negates it again, so the setting survives a round trip.
    s.endlessPlay = isWord(value("StopDiashowAtEnd"), "FALSE");
    s.fullscreen = !isWord(ini.ReadString(kSettings, QStringLiteral("Fullscreen"), QStringLiteral("TRUE")), "FALSE");
    // Only "FALSE" switches this off, so a value such as "yes" counts as on. The two visibility
    // flags below work the other way round and need "TRUE".
    s.manual = !isWord(value("Manuell"), "FALSE");
    s.pictureTextVisible = isWord(value("PictureTextVisible"), "TRUE");
    s.fileNameVisible = isWord(value("FileNameVisible"), "TRUE");
    s.bkgColor = colour(ini, QStringLiteral("BKGColor"), QStringLiteral("0"));
    s.textColor = colour(ini, QStringLiteral("TextColor"), QStringLiteral("16777215"));
    s.effect = ini.ReadInteger(kSettings, QStringLiteral("Effect"), 1);
    s.textOffset = ini.ReadInteger(kSettings, QStringLiteral("TextOffset"), 0);
    // These two flags are only read here; write() does not store them.
    s.burnWizardChkBurn = ini.ReadBool(kSettings, QStringLiteral("BurnWizardChkBurn"), false);
    s.dvdWizardChkBurn = ini.ReadBool(kSettings, QStringLiteral("DVDWizardFormChkBurn"), false);
    return s;
}

// A show that is not full screen is stored with Manuell as FALSE, so reading it back gives manual
// as false even if it was set before.
void write(IniFile &ini, const ShowSettings &s, bool playerSections)
{
    ini.WriteString(kSettings, QStringLiteral("StopDiashowAtEnd"), word(!s.endlessPlay));
    ini.WriteString(kSettings, QStringLiteral("Fullscreen"), word(s.fullscreen));
    // Manual advance only makes sense on a full screen.
    ini.WriteString(kSettings, QStringLiteral("Manuell"), word(s.fullscreen && s.manual));
    ini.WriteString(kSettings, QStringLiteral("PictureTextVisible"), word(s.pictureTextVisible));
    ini.WriteString(kSettings, QStringLiteral("FileNameVisible"), word(s.fileNameVisible));
    ini.WriteInteger(kSettings, QStringLiteral("BKGColor"), s.bkgColor);
    ini.WriteInteger(kSettings, QStringLiteral("TextColor"), s.textColor);
    ini.WriteInteger(kSettings, QStringLiteral("Effect"), s.effect);
    ini.WriteInteger(kSettings, QStringLiteral("TextOffset"), s.textOffset);
    // The settings file of the slideshow root ends here. The one in a project folder also gets the
    // fixed values below, set anew on each save.
    if (!playerSections)
        return;
    const QString panel = QStringLiteral("TIMEPANEL");
    ini.WriteString(panel, QStringLiteral("Bevel"), QStringLiteral("True"));
    ini.WriteString(panel, QStringLiteral("Visible"), QStringLiteral("False"));
    ini.WriteInteger(panel, QStringLiteral("Left"), 205);
    ini.WriteInteger(panel, QStringLiteral("Top"), 360);
    ini.WriteString(QStringLiteral("ERRORMESSAGES"), QStringLiteral("On"), QStringLiteral("False"));
}

} // namespace SettingsIni
