/*
 * Sets up the process before the application object exists, attaches the context's error log and
 * hands over to RunMelvora.
 */
#include "app/AppContext.h"
#include "app/ProcessSetup.h"
#include "mainwindow/MelvoraApplication.h"
#include "mainwindow/Startup.h"

int main(int argc, char **argv)
{
    SetupProcess(ProcessKind::Gui);
    MelvoraApplication app(argc, argv);
    AppContext ctx;
    app.setErrorLog(&ctx.errorLog);
    return RunMelvora(app, ctx, StartupInputFromCommandLine(app.arguments(), argv[0]));
}
