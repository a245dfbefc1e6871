#pragma once

#include <QImage>
#include <QString>

#include <vector>

// The open slideshow as the main window holds it. Every file of a project
// folder is read into these objects and written from them; the grids of the
// main window show them.

// One row of the slideshow grid.
struct PictureEntry {
    QString GFilename;   // display name: file name without extension, title case
    QString GPath;       // full path of the copy inside the project folder
    int GPosition = 0;   // running number, kept by the grid
    int GQuality = 100;  // 5, 25, 50, 75, 90 or 100
    QString GEffect;     // transition name as the transition list shows it
    QString GTime;       // seconds followed by " sec"
    QImage GThumb;       // null when the thumbnail could not be read
    QString GDate;       // picture date, dd.MM.yyyy
    QString GFileDate;   // last write date of the file, dd.MM.yyyy
    QString GText;       // caption
};

// One row of the audio grid.
struct AudioEntry {
    QString title;
    QString artist;
    QString album;
    QString genre;
    QString path;        // full path of the copy inside the project folder
    int duration = 0;    // seconds
};

// How the player shows the slideshow (Settings.ini).
struct ShowSettings {
    bool endlessPlay = false;
    bool fullscreen = true;
    bool manual = true;
    bool pictureTextVisible = false;
    bool fileNameVisible = false;
    int bkgColor = 0;              // colour number, red in the lowest byte
    int textColor = 16777215;
    int effect = 1;                // kept and written back unchanged
    int textOffset = 0;            // TV text offset
    // Read for the two wizards' immediate-burn boxes; never written here.
    bool burnWizardChkBurn = false;
    bool dvdWizardChkBurn = false;

    bool operator==(const ShowSettings &) const = default;
};

struct Slideshow {
    QString folder;        // full path of the project folder, no trailing separator; empty before the first picture
    int number = 0;        // number of the folder, once NewProjectFolder chose it
    QString title;
    QString time = QStringLiteral("4");
    std::vector<PictureEntry> pictures;
    std::vector<AudioEntry> audio;
    int fontIndex = -1;    // index in the installed-font list; -1 picks Arial
    QString fontName;      // written for the player only
    QString fontSize = QStringLiteral("14");
    bool bold = false;
    bool branding = true;
    ShowSettings settings;

    bool modified = false; // unsaved changes
    bool discard = false;  // delete the folder instead of saving it
};
