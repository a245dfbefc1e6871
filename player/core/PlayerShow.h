#pragma once

#include "project/Slideshow.h"

#include <QString>
#include <QStringList>

#include <vector>

// One slideshow as the player shows it, read from its project folder:
// Diashow.ini, Pictures.ini, Options.ini, Settings.ini and Audio.ini.
struct PlayerPicture {
    QString path;        // full path of the picture copy
    QString fileName;    // name only, shown when file names are visible
    QString text;        // caption
    double seconds = 4;  // show time
    QString effect;      // transition name into this picture
};

struct PlayerShow {
    QString folder;
    QString title;
    std::vector<PlayerPicture> pictures;  // lines whose picture file is missing are left out
    QStringList audioFiles;               // full paths, in play order, existing files only
    QString fontName = QStringLiteral("Arial");
    int fontSize = 14;
    bool bold = false;
    bool branding = false;                // closing picture at the end
    ShowSettings settings;
};

// Reads the slideshow in `folder`. Without a Settings.ini of its own the
// slideshow root's copy (the folder above) is read. A missing Options.ini
// or settings file gives the defaults the main program uses for them.
PlayerShow ReadPlayerShow(const QString &folder);

// The texts of the player's language file (slideshow root + "Language.ini",
// section [PLAYER]).
struct PlayerTexts {
    QString languageWord = QStringLiteral("GERMAN");
    QStringList texts;  // 100001 … 100006 at 0 … 5
    bool melvoraEdition = false;

    // Text 100001 … 100006; empty when unknown.
    QString text(int number) const;
    bool german() const { return languageWord.compare(QLatin1String("GERMAN"), Qt::CaseInsensitive) == 0; }
};
PlayerTexts ReadPlayerTexts(const QString &slideshowRoot);
