#pragma once

#include "AppFixture.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <ostream>
#include <vector>

// What the backup tests share: accounts with real slideshows, zips made
// with libzip or the zip program, and snapshots of folder trees.
namespace backuptest {

// Every file (bytes, with "+x" appended to the key of executables) and
// every folder ("name/" with empty bytes) below folder.
using Tree = QMap<QString, QByteArray>;
Tree snapshot(const QString &folder);

// A slideshow folder with three JPEG pictures, an MP3 title (made with
// ffmpeg), its INI files and a subfolder, below the slideshow root.
void addRealSlideshow(const QString &slideshowRoot, const QString &folder, const QString &title);

// Runs a program in a folder; answers its exit code (output into *out).
int runIn(const QString &folder, const QString &program, const QStringList &args, QByteArray *out = nullptr);

// A zip written with libzip exactly as given: names are not checked, so
// it can hold what a hostile archive holds. mode: Unix type and permission
// bits (e.g. 0120777 for a link, whose data is its target); 0 leaves them.
struct Member {
    QString name;
    QByteArray data;
    unsigned mode = 0;
};
bool makeZip(const QString &path, const std::vector<Member> &members);

// The member names of a zip as zipinfo lists them.
QStringList zipNamesOf(const QString &zip);

// Every file name below folder (relative), to see that nothing landed
// where it must not.
QStringList allNames(const QString &folder);

} // namespace backuptest

// Trees print as their names and sizes, not their bytes.
void PrintTo(const QMap<QString, QByteArray> &tree, std::ostream *os);
