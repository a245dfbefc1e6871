#pragma once

#include "VideoFormats.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

// Everything a video production reads: the slideshow's pictures, titles and
// look, the chosen format and the folders. Filled from the open slideshow by
// the production window or by melvora-make.
struct VideoPicture {
    QString fileName;     // name inside the project folder
    QString text;         // picture text
    QString timeText;     // "5 sec"
    QString effect;       // transition name into this picture
};

struct VideoJob {
    // the slideshow
    QString projectFolder;         // ends with '/'
    QString title;
    QString safeTitle;             // the title as a file name part
    QList<VideoPicture> pictures;
    QStringList audioFiles;        // full paths in list order
    QColor background = Qt::black;
    QColor textColor = Qt::white;
    QString fontName = QStringLiteral("Arial");
    bool bold = false;             // the caption font of step 3 in bold
    bool textVisible = false;
    int textOffset = 0;
    bool branding = true;          // closing picture at the end
    int defaultPictureSeconds = 4;

    // the program
    bool melvoraEdition = true;
    QString languageWord = QStringLiteral("GERMAN");
    std::function<QString(int)> translate;   // numbered texts; built-in English when empty

    // the format
    QString code = QStringLiteral("DVD");
    VideoFormats::Norm norm = VideoFormats::Norm::Pal;
    int resolutionIndex = 0;
    int gp3Index = 2;
    int audioKbit = 128;
    // The AVI path: compressor by four-character code (empty: none), its
    // quality value 0 ... 10000 and the encoder's own settings.
    QString aviCodec;
    int aviQuality = 10000;
    QMap<QString, QString> aviOptions;

    // folders and files
    QString videoFolder;           // ends with '/'
    QString encoderFolder;         // ends with '/'
    QString logFile;               // the production log ("Diashow.log" / "Melvora.log")
    QString errorLogFile;          // ErrorLog.txt
    QString closingPictureFolder;  // the shipped closing pictures

    // Style of a stored transition name; the catalogue's resolution when empty.
    std::function<int(const QString &name)> styleOfName;

    bool german() const { return languageWord == u"GERMAN"; }
};
