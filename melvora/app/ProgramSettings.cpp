/*
 * Carries the user's settings between a ProgramSettings object and the SETTINGS section of an ini
 * file. load fills the fields through read; save loads the file again, lets write replace its
 * entries and stores the result. The key names are a file format, spellings such as "BallonHints"
 * and "Manuell" included, so read and write must agree on them. The update and screensaver entries
 * are read but not written here, and the language is stored separately by SaveLanguageSetting.
 */
#include "ProgramSettings.h"

#include "util/IniFile.h"

namespace {

const QString S = QStringLiteral("SETTINGS");

QString trueFalse(bool b)
{
    return b ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

// Not the opposite of isTrue: empty or unknown text is neither. The test a caller picks therefore
// sets the default, !isFalse giving true and isTrue giving false.
bool isFalse(const QString &v)
{
    return v.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0;
}

bool isTrue(const QString &v)
{
    return v.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
}

} // namespace

void ProgramSettings::read(const IniFile &ini)
{
    defaultTime = ini.ReadString(S, QStringLiteral("DefaultTime")).trimmed();
    audioPath = ini.ReadString(S, QStringLiteral("AudioPath"));
    picSource = ini.ReadString(S, QStringLiteral("PicSource"));
    // The file holds the opposite sense: FALSE for stopping at the end means endless play. Empty
    // text gives false, so the show stops.
    endlessPlay = isFalse(ini.ReadString(S, QStringLiteral("StopDiashowAtEnd")));
    // Fullscreen and manual stay on unless the file says FALSE, whereas the two text options below
    // stay off unless it says TRUE.
    fullscreen = !isFalse(ini.ReadString(S, QStringLiteral("Fullscreen")));
    manual = !isFalse(ini.ReadString(S, QStringLiteral("Manuell")));
    pictureTextVisible = isTrue(ini.ReadString(S, QStringLiteral("PictureTextVisible")));
    fileNameVisible = isTrue(ini.ReadString(S, QStringLiteral("FileNameVisible")));
    bkgColor = ini.ReadInteger(S, QStringLiteral("BKGColor"), 0);
    textColor = ini.ReadInteger(S, QStringLiteral("TextColor"), 16777215);
    effect = ini.ReadInteger(S, QStringLiteral("Effect"), 1);
    // A value from the file lasts only until the next save, because write puts 4 in its place.
    slidespeed = ini.ReadInteger(S, QStringLiteral("Slidespeed"), 4);
    balloonHints = ini.ReadBool(S, QStringLiteral("BallonHints"), true);
    branding = ini.ReadBool(S, QStringLiteral("Branding"), true);
    burnMode = ini.ReadInteger(S, QStringLiteral("BurnMode"), 0);
    burnWizardChkBurn = ini.ReadBool(S, QStringLiteral("BurnWizardChkBurn"), false);
    dvdWizardChkBurn = ini.ReadBool(S, QStringLiteral("DVDWizardFormChkBurn"), false);
    cbCodecs = ini.ReadInteger(S, QStringLiteral("CbCodecs"), 0);
    cbCodecQual = ini.ReadInteger(S, QStringLiteral("CbCodecQual"), 2);
    cbResolution = ini.ReadInteger(S, QStringLiteral("CbResolution"), 0);
    textOffset = ini.ReadInteger(S, QStringLiteral("TextOffset"), 0);
    // A burner here is a device path: it is kept as written, not upper-cased.
    drive = ini.ReadString(S, QStringLiteral("Drive"));
    effectsVisible = ini.ReadBool(S, QStringLiteral("EffectsVisible"), true);
    updateLocation = ini.ReadString(S, QStringLiteral("UpdateLocation"), DefaultUpdateLocation);
    updatePublicKey = ini.ReadString(S, QStringLiteral("UpdatePublicKey"), DefaultUpdatePublicKey);
    updateCAFile = ini.ReadString(S, QStringLiteral("UpdateCAFile"));
    // The defaults go in first so that an empty or blank entry keeps them; a filled entry replaces
    // the list and does not add to it.
    screensaverFolders = DefaultScreensaverFolders();
    const QString folders = ini.ReadString(S, QStringLiteral("ScreensaverFolders")).trimmed();
    // "/a::/b" gives the two folders "/a" and "/b". An entry of just ":" is not empty, so it
    // yields an empty list and not the defaults. A folder with a colon in its name cannot be
    // given.
    if (!folders.isEmpty())
        screensaverFolders = folders.split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

QStringList ProgramSettings::DefaultScreensaverFolders()
{
    // Debian's xscreensaver looks for its programs in the first.
    return {QStringLiteral("/usr/libexec/xscreensaver"), QStringLiteral("/usr/local/bin")};
}

void ProgramSettings::write(IniFile &ini) const
{
    ini.WriteString(S, QStringLiteral("DefaultTime"), defaultTime);
    ini.WriteString(S, QStringLiteral("AudioPath"), audioPath);
    ini.WriteString(S, QStringLiteral("PicSource"), picSource);
    // Turned round again to match read: endlessPlay true is stored as FALSE.
    ini.WriteString(S, QStringLiteral("StopDiashowAtEnd"), trueFalse(!endlessPlay));
    ini.WriteString(S, QStringLiteral("Fullscreen"), trueFalse(fullscreen));
    // Manual is kept only together with fullscreen. With fullscreen false and manual true the file
    // gets FALSE, so the next load returns manual as false.
    ini.WriteString(S, QStringLiteral("Manuell"), trueFalse(fullscreen && manual));
    ini.WriteString(S, QStringLiteral("PictureTextVisible"), trueFalse(pictureTextVisible));
    ini.WriteString(S, QStringLiteral("FileNameVisible"), trueFalse(fileNameVisible));
    ini.WriteInteger(S, QStringLiteral("BKGColor"), bkgColor);
    ini.WriteInteger(S, QStringLiteral("TextColor"), textColor);
    ini.WriteInteger(S, QStringLiteral("Effect"), effect);
    // The speed bar is read but the show always plays at the standard speed.
    ini.WriteInteger(S, QStringLiteral("Slidespeed"), 4);
    ini.WriteBool(S, QStringLiteral("BallonHints"), balloonHints);
    ini.WriteBool(S, QStringLiteral("Branding"), branding);
    ini.WriteInteger(S, QStringLiteral("BurnMode"), burnMode);
    ini.WriteBool(S, QStringLiteral("BurnWizardChkBurn"), burnWizardChkBurn);
    ini.WriteBool(S, QStringLiteral("DVDWizardFormChkBurn"), dvdWizardChkBurn);
    ini.WriteInteger(S, QStringLiteral("CbCodecs"), cbCodecs);
    ini.WriteInteger(S, QStringLiteral("CbCodecQual"), cbCodecQual);
    ini.WriteInteger(S, QStringLiteral("CbResolution"), cbResolution);
    ini.WriteInteger(S, QStringLiteral("TextOffset"), textOffset);
    ini.WriteString(S, QStringLiteral("Drive"), drive);
    ini.WriteBool(S, QStringLiteral("EffectsVisible"), effectsVisible);
}

bool ProgramSettings::load(const QString &generatorIni)
{
    IniFile ini;
    const bool ok = ini.load(generatorIni);
    // Runs even when loading failed, so that the fields still receive their defaults; ok only
    // tells the caller which case it was.
    read(ini);
    return ok;
}

bool ProgramSettings::save(const QString &generatorIni) const
{
    IniFile ini;
    // Brings in the existing entries first, so those that write does not touch, such as "Language"
    // and "UpdateLocation", are carried over. The answer is ignored, so the save goes ahead even
    // if loading fails.
    ini.load(generatorIni);
    write(ini);
    return ini.UpdateFile();
}

// Changes this one entry without a ProgramSettings object, which neither reads nor writes it. The
// file is loaded first, as in save, to carry over the other settings.
bool SaveLanguageSetting(const QString &generatorIni, const QString &languageWord)
{
    IniFile ini;
    ini.load(generatorIni);
    ini.WriteString(S, QStringLiteral("Language"), languageWord);
    return ini.UpdateFile();
}
