#pragma once

#include <QString>

// Names of the picture and audio copies in a project folder.
namespace CopyName {

// A name the project files can hold unchanged: every character code page
// 1252 lacks becomes its base letter when that one exists (the accent
// dropped) or "_"; "|" (the caption separator of Pictures.ini) becomes "_";
// outer blanks are dropped, and a name that would pass for a thumbnail
// ("_THUMB...") loses its leading "_". Names that need none of this come
// back unchanged.
QString representable(const QString &fileName);

// fileName when folder holds no such file; else base + "_" + n + "." +
// extension with n = 1, 2, ... the first that is free (base is everything
// before the last ".", the extension everything after it).
QString freeName(const QString &folder, const QString &fileName);

} // namespace CopyName
