/*
 * Loads a slideshow folder through ProjectStore and flattens the result, together with the
 * program's settings and the chosen format, into a VideoJob. The loaders fill the caller's
 * Slideshow, which videoJobFromSlideshow() and pictureSecondsOf() then only read. The job copies
 * its values, but its translate function still refers to the AppContext.
 */
#include "VideoJobFromSlideshow.h"

#include "app/AppContext.h"
#include "project/ProjectStore.h"
#include "project/Slideshow.h"
#include "util/QVT_Text.h"

#include <QFileInfo>

QColor colourOfNumber(int number)
{
    // Bits above the lowest 24 are ignored: 255 is pure red, 16711680 pure blue.
    return QColor(number & 0xff, (number >> 8) & 0xff, (number >> 16) & 0xff);
}

VideoJob videoJobFromSlideshow(const Slideshow &show, const AppContext &app, const VideoFormatChoice &choice)
{
    VideoJob job;
    job.projectFolder = show.folder + u'/';
    job.title = show.title;
    job.safeTitle = FileSafeName(show.title);
    // The values follow VideoPicture's member order; as they are strings, a swap there could
    // compile unnoticed.
    for (const PictureEntry &p : show.pictures)
        job.pictures.append({QFileInfo(p.GPath).fileName(), p.GText, p.GTime, p.GEffect});
    for (const AudioEntry &a : show.audio)
        job.audioFiles << a.path;
    job.background = colourOfNumber(show.settings.bkgColor);
    job.textColor = colourOfNumber(show.settings.textColor);
    job.fontName = show.fontName.isEmpty() ? QStringLiteral("Arial") : show.fontName;
    job.textVisible = show.settings.pictureTextVisible;
    job.textOffset = show.settings.textOffset;
    job.branding = show.branding;
    // A time that does not convert to a positive number becomes 4.
    job.defaultPictureSeconds = show.time.toInt() > 0 ? show.time.toInt() : 4;

    job.melvoraEdition = app.melvoraEdition;
    job.languageWord = app.languageWord;
    // Captured by reference, so app has to outlive the job and its copies.
    job.translate = [&app](int number) { return app.Translate(number); };

    job.code = choice.code;
    job.norm = choice.norm;
    job.resolutionIndex = choice.resolutionIndex;
    job.gp3Index = choice.gp3Index;
    job.audioKbit = choice.audioKbit;

    const FolderSet &f = app.folders;
    job.videoFolder = f.videoFolder;
    job.encoderFolder = f.encoderFolder;
    // The log lives with the other working files: the program folder is
    // read-only here.
    job.logFile = f.workFolder + (app.melvoraEdition ? QStringLiteral("Melvora.log") : QStringLiteral("Diashow.log"));
    job.errorLogFile = f.settingsFolder + QStringLiteral("ErrorLog.txt");
    job.closingPictureFolder = f.programFolder + QStringLiteral("closing/");
    return job;
}

bool loadSlideshowFolder(const QString &folder, AppContext &app, UserDialogs &dialogs, Slideshow &show)
{
    StoreContext context;
    // The parent of the show's folder: "/shows/Trip" gives "/shows/". With a trailing slash
    // absolutePath() would answer the show's own folder instead.
    context.slideshowRoot = QFileInfo(folder).absolutePath() + u'/';
    context.tempFolder = app.folders.tempFolder;
    context.german = app.isGerman();
    context.dialogs = &dialogs;
    context.errorLog = &app.errorLog;
    context.translate = [&app](int n) { return app.Translate(n); };
    ProjectStore store(show, context);
    return store.LoadSlideshow(folder);
}

bool loadSlideshowForVideo(const QString &folder, AppContext &app, UserDialogs &dialogs, Slideshow &show)
{
    // A show without pictures gives false, yet show has already been filled.
    return loadSlideshowFolder(folder, app, dialogs, show) && !show.pictures.empty();
}

QList<int> pictureSecondsOf(const Slideshow &show)
{
    QList<int> seconds;
    // "5 sec" gives 5, and text without a leading number gives 0. Each picture adds an entry,
    // because diskEstimateMb() takes the list's size as the picture count.
    for (const PictureEntry &p : show.pictures)
        seconds << p.GTime.section(u' ', 0, 0).toInt();
    return seconds;
}
