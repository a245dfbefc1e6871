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
// The file with both keys set, keeping everything else it holds; empty
// when the file exists but cannot be read (it is then never replaced).
QByteArray content(const QString &path, const QString &title, const QString &time);
// Writes that content.
bool write(const QString &path, const QString &title, const QString &time);

} // namespace DiashowIni
