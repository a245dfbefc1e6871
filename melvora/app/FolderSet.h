#pragma once

#include <QString>

// The folders the program works in. Paths use '/' and end in '/', so a file
// name can be appended directly. Start-up fills them once (FolderSet.cpp);
// every other part reads them from here and never builds them itself.
struct FolderSet {
    QString programFolder;      // shipped data, read-only at run time
    QString workFolder;         // per-user working files (thumbs, UNDO_n.jpg, Temp.jpg ...)
    QString settingsFolder;     // Generator.ini, Language.ini, ErrorLog.txt ...
    QString slideshowRoot;      // every ProjectFolder, the player copy, output folders
    QString videoFolder;        // produced videos
    QString encoderFolder;      // encoder work files
    QString cdromFolder;        // CD-ROM package
    QString screensaverFolder;  // screensaver output
    QString recycleFolder;      // slideshowRoot + "del/"
    QString tempFolder;         // per-user temporary folder (0700)
};

// The screensaver folder below a documents folder (with '/'):
// "Diashow_Screensaver/" in German, "Slideshow_Screensaver/" otherwise. The
// player finds the screensaver's slideshows there too.
QString ScreensaverFolderIn(const QString &documents, bool german);
