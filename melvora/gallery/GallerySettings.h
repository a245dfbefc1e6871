#pragma once

#include <QString>

// The options of one slideshow's web gallery, section [SETTINGS] of its
// gallery settings file ("Gallery_" + project folder name + ".ini" in the
// settings folder). A slideshow without its own file starts from the
// shipped defaults file "Gallery.ini"; a key that both lack takes the
// default written here.
struct GallerySettings {
    int smallPicX = 80;          // thumbnail size: the shorter side, in pixels (1-9999)
    int largePicX = 250;         // large picture size, the same rule
    QString compression = QStringLiteral("80");   // kept and written back; no effect
    int picProRow = 4;           // thumbnails per row of the index table (1-99)
    int textColor = 0;           // colour numbers, red in the lowest byte
    int bkgColor = 16777215;
    QString outputPath;          // as stored; empty = documents folder + "HTML-Gallery/"
    int buttons = 0;             // button set 0-2; other values write no button images
    bool textVisible = false;
    bool filenameVisible = false;
    bool shapeVisible = true;

    // Reads the slideshow's file, or the defaults file when the slideshow
    // has none yet. Numbers out of range are brought into it; a row count of
    // 0 becomes 1.
    static GallerySettings load(const QString &settingsFile, const QString &defaultsFile);
    // Writes all eleven keys into the slideshow's file, other sections kept.
    bool save(const QString &settingsFile) const;

    // The output folder to build into, with a trailing '/': outputPath, or
    // documentsFolder + "HTML-Gallery/" when it is empty.
    QString outputFolder(const QString &documentsFolder) const;

    bool operator==(const GallerySettings &) const = default;
};

// The per-slideshow gallery settings file.
QString GallerySettingsFile(const QString &settingsFolder, const QString &projectFolder);
