#pragma once

#include <QString>

// Diashow.ini: [DIASHOW] Titel and Time.
namespace DiashowIni {

struct Content {
    QString title;  // trimmed
    QString time;   // trimmed seconds
};

// Reads the file; a missing key gives an empty value.
Content read(const QString &path);
// Writes both keys, keeping everything else the file holds.
bool write(const QString &path, const QString &title, const QString &time);

} // namespace DiashowIni
