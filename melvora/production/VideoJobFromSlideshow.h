#pragma once

#include "VideoJob.h"

class AppContext;
class UserDialogs;
struct Slideshow;

// The format a production is started with.
struct VideoFormatChoice {
    QString code = QStringLiteral("DVD");
    VideoFormats::Norm norm = VideoFormats::Norm::Pal;
    int resolutionIndex = 0;
    int gp3Index = 2;
    int audioKbit = 128;
};

// What the production reads from the open slideshow and the program: the
// pictures, titles and look of the show, the edition, language, texts and
// folders.
VideoJob videoJobFromSlideshow(const Slideshow &show, const AppContext &app, const VideoFormatChoice &choice);

// A colour number (red in the lowest byte) as a colour.
QColor colourOfNumber(int number);

// Loads the slideshow of a folder for a production, as the program's store
// reads it; false when it cannot be read or has no pictures.
// Loads the slideshow of a folder as the program does (pictures may be none).
bool loadSlideshowFolder(const QString &folder, AppContext &app, UserDialogs &dialogs, Slideshow &show);
bool loadSlideshowForVideo(const QString &folder, AppContext &app, UserDialogs &dialogs, Slideshow &show);

// Every picture's time in seconds, for the disk-space estimate.
QList<int> pictureSecondsOf(const Slideshow &show);
