#pragma once

#include <QString>
#include <QStringList>

// The project folders below the slideshow root: their numbering and the
// list the selection dialog shows.
namespace ProjectList {

// Largest number found in a folder name of root (word 2 of the name split
// at "_"), plus 1; 1 when there is none. Gaps are never reused, and
// "Diashow_" and "Slideshow_" folders count alike.
int nextNumber(const QString &root);

// prefix + the number, padded with "0" to four digits.
QString folderName(const QString &prefix, int number);

// One entry per project folder, in file-system order: the folder name, a
// blank and the title from its Diashow.ini. Folders whose upper-cased name
// contains "CDROM-" or "DEL" and folders without Diashow.ini are left out.
QStringList list(const QString &root);

// The folder name of an entry of list(): its first blank-separated word.
QString folderOfEntry(const QString &entry);

// 1-based position of folderName among the entries; 0 when not listed.
int indexOf(const QStringList &entries, const QString &folderName);

} // namespace ProjectList
