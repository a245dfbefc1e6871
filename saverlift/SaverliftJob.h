#pragma once

#include <QString>
#include <QStringList>

// One run of Saverlift: the copy jobs the screensaver export left in a job
// folder ("SCRSettings.txt", "SCRList.txt", "SCRList2.txt"), carried out with
// the rights Saverlift was started with. Because those are usually root's
// (through pkexec) while the job files come from an ordinary user, every job
// is checked first: targets only inside the configured program folders or
// the screensaver folder named in the settings file, no "..", sources only
// regular files that the user could read. Nothing is created but the target
// files themselves.
namespace Saverlift {

// Exit statuses.
enum Status : int {
    AllCopied = 0,      // every job copied
    SomeRefused = 1,    // at least one job refused or failed; the others copied
    NothingDone = 2,    // no job folder, missing or damaged job files: nothing copied
};

struct Options {
    QString jobFolder;             // as given on the command line, with or without trailing '/'
    QStringList programFolders;    // where program files may go (root's configuration)
};

struct Report {
    Status status = NothingDone;
    int copied = 0;
    QStringList refusals;          // one line per refused or failed job, also written to stderr
};

// The configured program folders: the file's non-empty lines that are not
// comments. A missing file gives the built-in defaults.
QStringList ReadProgramFolders(const QString &configFile);
QStringList DefaultProgramFolders();
// The installation's melvora/saverlift.conf below its configuration folder
// (/etc/melvora/saverlift.conf for the prefix /usr), unless root set
// MELVORA_SAVERLIFT_CONF (pkexec clears the user's environment, so a user
// cannot choose it).
QString ConfigFile();

Report Run(const Options &options);

} // namespace Saverlift
