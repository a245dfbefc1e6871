#pragma once

#include <QString>

class IniFile;
struct ShowSettings;

// Settings.ini: the player settings of a slideshow, "TRUE"/"FALSE" booleans.
namespace SettingsIni {

ShowSettings read(const IniFile &ini);
// The [SETTINGS] keys; with playerSections also the fixed [TIMEPANEL] and
// [ERRORMESSAGES] values the player expects in a project folder.
void write(IniFile &ini, const ShowSettings &settings, bool playerSections);

} // namespace SettingsIni
