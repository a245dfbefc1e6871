#include "SaverliftJob.h"
#include "app/ProcessSetup.h"

#include <QCoreApplication>

// Saverlift "JOBFOLDER": carries out the screensaver export's copy jobs.
// Shows nothing; refusals go to stderr and into the exit status.
int main(int argc, char *argv[])
{
    SetupProcess(ProcessKind::Headless);
    QCoreApplication app(argc, argv);
    Saverlift::Options options;
    const QStringList args = app.arguments();
    if (args.size() > 1)
        options.jobFolder = args.at(1);
    options.programFolders = Saverlift::ReadProgramFolders(Saverlift::ConfigFile());
    return Saverlift::Run(options).status;
}
