#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Which files of a source folder go onto a data disc, and the status lines
// of what was left out.
//
// The list shows the files whose extension is one of the slideshow's own
// kinds (programs, pictures, playlists, libraries, music, settings and the
// autorun file). On Linux program files carry no ".exe": an executable file
// without any extension counts as a program. The disc gets the listed
// files of the folder that holds the first of them, with their folders,
// less what the skip rules leave out.
struct DataDiscPlan {
    struct File {
        QString localPath;  // absolute
        QString discPath;   // below the disc's root, "/"-separated
        qint64 size = 0;
    };

    QList<File> listed;       // every file of the filter, for the list
    QString root;             // the folder whose contents form the disc's root ("/"-terminated)
    QStringList folders;      // disc folders to create, parents first
    QList<File> files;        // what goes onto the disc
    QStringList statusLines;  // the skip lines, then the closing line
    qint64 bytes = 0;         // sum of the sizes of files

    static DataDiscPlan make(const QString &sourceFolder);
    // True for a name the filter keeps (the file itself decides the
    // "program without extension" case).
    static bool kept(const QString &localPath);
};

// "#,##" of the list: the size with thousands separators.
QString FormatListSize(qint64 bytes);
// "#,##0.00": two decimals with thousands separators.
QString FormatMegabytes(double megabytes);
