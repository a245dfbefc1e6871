#pragma once

#include "GalleryPages.h"
#include "GallerySettings.h"

#include <QString>
#include <QStringList>

#include <functional>

// One build of the web gallery, without a window: pictures converted,
// pages written into the working folder, then everything copied into the
// output folder. The gallery window runs it off its interface thread;
// melvora-make runs it directly.

struct GalleryJob {
    QStringList entries;         // "path | text" per picture, slideshow order
    QString title;
    QString programName;
    QString languageWord;
    GallerySettings settings;
    QString settingsFile;        // the slideshow's gallery settings file
    QString outputFolder;        // where the gallery goes, trailing '/'
    QString workingFolder;       // the upload's source, trailing '/'
    QString fragmentFolder;      // where the page fragments live during the build, trailing '/'
    QString scriptFolder;        // the shipped "slidescript" folder, trailing '/'
    GalleryRandom random = DefaultGalleryRandom();
};

struct GalleryResult {
    bool ok = false;
    QString error;               // why the build stopped
    QStringList skipped;         // pictures left out, one message each
    QString galleryPage;         // output folder + "gallery.html"
    int largestWidth = 0;
    int largestHeight = 0;
    int pictureCount = 0;        // pictures in the gallery
};

// Picture path and text of one entry: the text is the second "|" word,
// trimmed; the path is the entry trimmed, its second ">" word where it has
// one, cut at the first "|".
QString GalleryEntryPath(const QString &entry);
QString GalleryEntryText(const QString &entry);
// Web-safe base name of the output files of a picture path.
QString GalleryBaseName(const QString &picturePath);

class GalleryBuild
{
public:
    // Percent of pictures converted. Called from worker threads, one call at a time.
    using Progress = std::function<void(int percent)>;

    static GalleryResult run(const GalleryJob &job, const Progress &progress = {});
};
