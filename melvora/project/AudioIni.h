#pragma once

#include <QString>
#include <QStringList>

// Audio.ini: one audio file name per line, in play order.
namespace AudioIni {

QStringList read(const QString &path, bool *ok = nullptr);
bool write(const QString &path, const QStringList &fileNames);

} // namespace AudioIni
