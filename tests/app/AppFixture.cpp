#include "AppFixture.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

void copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + "/" + QDir(from).relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(file, target);
    }
}

FreshAccount::FreshAccount()
{
    copyTree(QStringLiteral(MELVORA_SOURCE_DIR) + "/data", program.path());
    testsupport::writeFile(program.file("diashow/Diashow-Player"), "#!/bin/sh\nexit 0\n");
    QFile::setPermissions(program.file("diashow/Diashow-Player"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Everything the standard paths use points into the fresh home.
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.file(".local/share")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.file(".config")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home.file(".cache")));
}

SystemLocations FreshAccount::where() const
{
    // The per-user scratch folder too: tests that run side by side as the
    // same user must not share (and clean up) each other's scratch files.
    SystemLocations w = SystemLocations::fromSystem();
    w.temp = home.file("tmp");
    QDir().mkpath(w.temp);
    return w;
}

void FreshAccount::start(AppContext &ctx, const QString &programName, const QString &locale)
{
    StartupInput in;
    in.programFile = program.file(programName);
    in.binaryFolder = program.path();
    in.where = where();
    in.localeName = locale;
    ctx.power = std::make_unique<FakePower>();
    ctx.startUp(in);
}
