/*
 * Runs the backup and restore commands: parses the arguments, starts the program up for one
 * edition, hands the work to UBackup and turns its outcome into an exit code. Both commands share
 * this path, but restore asks first and then works in two steps, stage and commit. Results go to
 * the out stream, while progress, questions and messages go to err. Exit code 2 means wrong
 * arguments, 1 a failure or a declined question, 0 success.
 */
#include "BackupCommands.h"

#include "UBackup.h"
#include "app/AppContext.h"
#include "util/ScriptedDialogs.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QLocale>

#include <cstdio>

namespace BackupCommands {

namespace {

struct Options {
    QString file;
    // The environment sets the default edition; the --edition option overrides it.
    QString edition = qEnvironmentVariable("MELVORA_EDITION", QStringLiteral("Melvora"));
    bool yes = false;
    QString error;
};

Options parse(const QStringList &args, bool takesYes)
{
    Options o;
    for (qsizetype i = 0; i < args.size() && o.error.isEmpty(); ++i) {
        const QString &a = args.at(i);
        // As the last argument, --edition has no value, skips this branch and ends up as an
        // unknown option.
        if (a == u"--edition" && i + 1 < args.size())
            o.edition = args.at(++i);
        else if (takesYes && a == u"--yes")
            o.yes = true;
        else if (a.startsWith(u"--"))
            o.error = QStringLiteral("unknown option ") + a;
        else if (o.file.isEmpty())
            o.file = a;
        else
            o.error = QStringLiteral("one file only");
    }
    if (o.error.isEmpty() && o.file.isEmpty())
        o.error = QStringLiteral("no file given");
    return o;
}

// The program's own start-up for the account: edition, language, folders.
void startUp(AppContext &app, ScriptedDialogs &dialogs, const QString &edition)
{
    app.dialogs = &dialogs;
    StartupInput input;
    input.binaryFolder = QCoreApplication::applicationDirPath();
    input.programFile = input.binaryFolder + u'/' + edition;
    input.localeName = QLocale::system().name();
    app.startUp(input);
}

UBackup::Folders foldersOf(const AppContext &app)
{
    return {app.folders.slideshowRoot, app.folders.settingsFolder, app.folders.tempFolder};
}

// One line per file, with the overall share.
BackupZip::ProgressFn progressTo(QTextStream &err)
{
    // Shared, because copies of the returned function must agree on the last file named; err is
    // held by reference and has to outlive them.
    auto last = std::make_shared<QString>();
    return [&err, last](const BackupZip::Progress &p) {
        if (p.file == *last)
            return;
        *last = p.file;
        // With 430 of 1000 bytes done the line starts with "[ 43%] "; a total of 0 counts as
        // finished.
        const qint64 percent = p.totalSize > 0 ? p.totalDone * 100 / p.totalSize : 100;
        err << QStringLiteral("[%1%] ").arg(percent, 3) << p.file << "\n";
        err.flush();
    };
}

int finish(const UBackup::Outcome &outcome, QTextStream &err)
{
    for (const QString &detail : outcome.details)
        err << "  " << detail << "\n";
    for (const QString &message : outcome.messages)
        err << message << "\n";
    err.flush();
    return outcome.succeeded ? 0 : 1;
}

// Only the first character counts: " Ja " passes on its j. An empty line or the end of input is a
// no.
bool isYes(const QString &answer)
{
    const QString a = answer.trimmed().toLower();
    return !a.isEmpty() && QStringLiteral("yjos").contains(a.at(0));
}

} // namespace

int backup(const QStringList &args, QTextStream &out, QTextStream &err)
{
    const Options o = parse(args, false);
    if (!o.error.isEmpty()) {
        err << "melvora-make backup: " << o.error << "\nusage: melvora-make backup FILE [--edition Melvora|Lumetra]\n";
        return 2;
    }
    // Declared before app, which keeps a pointer to it, so that it is destroyed after app.
    ScriptedDialogs dialogs;
    AppContext app;
    startUp(app, dialogs, o.edition);
    const QString target = UBackup::BackupFileName(QFileInfo(o.file).absoluteFilePath(), app.languageWord,
                                                   QDateTime::currentDateTime());
    const UBackup::Outcome outcome = UBackup::MakeBackup(foldersOf(app), target, app.languageWord, progressTo(err));
    if (outcome.succeeded)
        out << outcome.file << "\n";
    out.flush();
    return finish(outcome, err);
}

int restore(const QStringList &args, QTextStream &out, QTextStream &err)
{
    const Options o = parse(args, true);
    if (!o.error.isEmpty()) {
        err << "melvora-make restore: " << o.error
            << "\nusage: melvora-make restore FILE [--yes] [--edition Melvora|Lumetra]\n";
        return 2;
    }
    ScriptedDialogs dialogs;
    AppContext app;
    startUp(app, dialogs, o.edition);
    if (!o.yes) {
        err << UBackup::Texts::restoreQuestion(app.languageWord) << " [y/N] ";
        err.flush();
        QTextStream in(stdin);
        if (!isYes(in.readLine()))
            return 1;
    }
    UBackup::Restore restore(foldersOf(app), app.languageWord);
    // commit runs only after stage has succeeded; in both cases outcome() supplies the messages
    // and the exit code.
    if (restore.stage(QFileInfo(o.file).absoluteFilePath(), progressTo(err)))
        restore.commit();
    out.flush();
    return finish(restore.outcome(), err);
}

} // namespace BackupCommands
