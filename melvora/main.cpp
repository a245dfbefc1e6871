#include "app/AppContext.h"
#include "mainwindow/MelvoraApplication.h"
#include "mainwindow/Startup.h"

int main(int argc, char **argv)
{
    // The media player uses FFmpeg; it has to be chosen before the
    // application object exists.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    MelvoraApplication app(argc, argv);
    AppContext ctx;
    app.setErrorLog(&ctx.errorLog);
    return RunMelvora(app, ctx, StartupInputFromCommandLine(app.arguments(), argv[0]));
}
