// backup-bench SLIDESHOW_ROOT SETTINGS_FOLDER OUT_FILE
//
// One complete backup of the given folders, as the backup window makes it,
// written to OUT_FILE. Prints the wall time, the processor time and the
// size; bench/backup.sh puts the zip program's figures for the same tree
// beside it.

#include "app/ProcessSetup.h"
#include "project/UBackup.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>

namespace {
double cpuSeconds()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}
} // namespace

int main(int argc, char **argv)
{
    SetupProcess(ProcessKind::Headless);
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QTextStream out(stdout);
    if (args.size() != 3) {
        out << "usage: backup-bench SLIDESHOW_ROOT SETTINGS_FOLDER OUT_FILE\n";
        return 2;
    }
    QTemporaryDir temp;
    const UBackup::Folders folders {args[0], args[1], temp.path()};
    QElapsedTimer wall;
    wall.start();
    const double cpu0 = cpuSeconds();
    const UBackup::Outcome result = UBackup::MakeBackup(folders, args[2], QStringLiteral("ENGLISH"));
    const double seconds = double(wall.elapsed()) / 1000.0;
    if (!result.succeeded) {
        out << "backup failed: " << result.details.join(u"; ") << "\n";
        return 1;
    }
    out << QStringLiteral("backup: %1 s wall, %2 s cpu, %3 MB")
               .arg(seconds, 0, 'f', 2)
               .arg(cpuSeconds() - cpu0, 0, 'f', 2)
               .arg(double(QFileInfo(args[2]).size()) / 1e6, 0, 'f', 0)
        << "\n";
    return 0;
}
