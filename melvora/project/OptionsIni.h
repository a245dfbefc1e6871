#pragma once

#include <QString>
#include <QStringList>

class IniFile;
struct Slideshow;

// Options.ini: per picture line i the keys "Effect"+i and "Time"+i of
// [Slideshow], the caption font, and [Branding] Player.
namespace OptionsIni {

// Transition name of line i; randomName when the key is missing.
QString effect(const IniFile &ini, int line, const QString &randomName);
// Seconds of line i as digits; "4" when the key is missing.
QString seconds(const IniFile &ini, int line);
// The time cell of line i as a loaded row shows it: the seconds + " sec"
// when they are a valid time (as a typed cell would be accepted), else
// "3 sec", as for any time that cannot be read.
QString timeCell(const IniFile &ini, int line);
// Font index and name, size and bold into the slideshow (defaults -1, "",
// "14", false).
void readFont(const IniFile &ini, Slideshow &show);

// "12 sec" -> "12": the suffix removed ignoring case, trimmed.
QString secondsOfCell(const QString &timeCell);
// "12" -> "12 sec".
QString cellOfSeconds(const QString &seconds);

// Writes the keys of every row, branding and font, keeping the rest of the
// file (old keys of rows beyond the current count do no harm: reading is
// driven by Pictures.ini).
// content() is empty when the file exists but cannot be read: it is then
// never replaced.
QByteArray content(const QString &path, const Slideshow &show, const QString &randomName);
bool write(const QString &path, const Slideshow &show, const QString &randomName);

// The font a stored index selects among the installed families: the index
// itself when valid, else (also for -1) the first family named Arial,
// ignoring case; -1 when there is none.
int resolveFontIndex(int index, const QStringList &families);

} // namespace OptionsIni
