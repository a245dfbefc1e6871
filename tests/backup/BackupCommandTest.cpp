/*
 * Runs melvora-make as a child process and compares snapshots of the slideshow root taken before
 * and after its backup and restore commands. A backup prints the path of its zip on stdout, and
 * the tests trim that line and pass it to restore; questions and messages are read from stderr.
 * Commands take the environment as it is when they start, so they work on the Account constructed
 * last.
 */
#include "BackupSupport.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

using namespace backuptest;

namespace {

// melvora-make on the account of the environment (the fresh account's).
struct Command {
    QProcess process;

    // ASSERT_TRUE leaves only this function, so a test goes on after a failed start; finish then
    // answers -1.
    void start(const QStringList &args)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("MELVORA_EDITION", "Lumetra");
        process.setProcessEnvironment(env);
        process.start(testsupport::binDir() + "/melvora-make", args);
        ASSERT_TRUE(process.waitForStarted(testsupport::kPatientMs));
    }
    int finish(QByteArray *out = nullptr, QByteArray *err = nullptr)
    {
        // Text written earlier, such as "n\n", is still delivered before the channel closes; after
        // that a command waiting for input sees its end instead of hanging.
        process.closeWriteChannel();
        if (!process.waitForFinished(120000))
            return -1;
        if (out)
            *out = process.readAllStandardOutput();
        if (err)
            *err = process.readAllStandardError();
        // A crash answers -1 like a timeout, so neither can pass for the codes 0, 1 and 2 that the
        // tests expect.
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
};

// The names whose entries are in one tree and not the same in the other.
QStringList differences(const Tree &a, const Tree &b)
{
    QStringList names;
    // contains is asked first because value gives empty bytes for a missing key, which would equal
    // a folder or an empty file.
    for (auto it = a.begin(); it != a.end(); ++it)
        if (!b.contains(it.key()) || b.value(it.key()) != it.value())
            names << it.key();
    // Changed entries are already listed, so only names missing from a follow: a {x=1, y=2}
    // against b {x=1, y=3, z=4} gives "y" and "-z".
    for (auto it = b.begin(); it != b.end(); ++it)
        if (!a.contains(it.key()))
            names << u'-' + it.key();
    return names;
}

struct Account {
    FreshAccount fresh;
    AppContext ctx;
    ScriptedDialogs dialogs;
    Account()
    {
        ctx.dialogs = &dialogs;
        fresh.start(ctx, "Lumetra", "de_DE");
    }
    QString root() const { return ctx.folders.slideshowRoot; }
    // Every start of the program copies its player into the slideshow root
    // again (melvora-make's start brings the built one), so the player copy
    // is left out of comparisons.
    Tree shows() const
    {
        Tree t = snapshot(root());
        // The key carries the "+x" that snapshot appends to executables; without it nothing would
        // be removed.
        t.remove("Diashow-Player+x");
        return t;
    }
};

TEST(BackupCommand, BackupAndRestoreFromTheShell)
{
    Account a;
    addRealSlideshow(a.root(), "Diashow_0002", "Aus der Shell");
    const Tree shows = a.shows();
    Command backup;
    backup.start({"backup", a.fresh.home.file("Shell.zip")});
    QByteArray out, err;
    ASSERT_EQ(backup.finish(&out, &err), 0) << err.constData();
    const QString file = QString::fromUtf8(out).trimmed();
    EXPECT_TRUE(file.startsWith(a.fresh.home.file("Shell_Lumetra_Backup_"))) << file.toStdString();
    EXPECT_TRUE(err.contains("Diashow_0002/Musik.mp3")) << err.constData();
    EXPECT_TRUE(err.contains("Backup erfolgreich erstellt!"));
    EXPECT_EQ(zipNamesOf(file), QStringList({"diashows.zip", "settings.zip"}));

    // A second account: "no" keeps everything, --yes restores.
    Account b;
    const Tree before = b.shows();
    Command refused;
    refused.start({"restore", file});
    refused.process.write("n\n");
    EXPECT_EQ(refused.finish(nullptr, &err), 1);
    EXPECT_TRUE(err.contains("Soll das Backup eingelesen werden?")) << err.constData();
    EXPECT_EQ(b.shows(), before);

    Command restore;
    restore.start({"restore", file, "--yes"});
    ASSERT_EQ(restore.finish(&out, &err), 0) << err.constData();
    EXPECT_TRUE(err.contains("Das Backup wurde erfolgreich zurück gespielt!"));
    EXPECT_EQ(b.shows(), shows);

    Command wrong;
    wrong.start({"restore"});
    EXPECT_EQ(wrong.finish(nullptr, &err), 2);
    EXPECT_TRUE(err.contains("usage:"));
}

TEST(BackupCommand, KilledRestoreLeavesTheOldOrTheNewSlideshows)
{
    Account a;
    // Enough data that a restore takes a while.
    for (int i = 0; i < 12; ++i) {
        // Twelve files of 3 << 20 bytes give 36 MiB; the buffer starts uninitialized, so the loop
        // must set every byte.
        QByteArray data(3 << 20, Qt::Uninitialized);
        for (qsizetype k = 0; k < data.size(); ++k)
            data[k] = char((k * 7919 + i * 31) >> 3);
        testsupport::writeFile(a.root() + QString("Diashow_0002/Bild%1.jpg").arg(i), data);
    }
    testsupport::writeFile(a.root() + "Diashow_0002/Diashow.ini", "[DIASHOW]\r\nTitel=Neu\r\n");
    Command backup;
    backup.start({"backup", a.fresh.home.file("Gross.zip")});
    QByteArray out, err;
    ASSERT_EQ(backup.finish(&out, &err), 0) << err.constData();
    const QString file = QString::fromUtf8(out).trimmed();
    // The backup command has already run here, so the player copy is in both reference trees and
    // whole snapshots can be compared.
    const Tree newer = snapshot(a.root());

    // The account as it was before, then restores cut off at several moments.
    QDir(a.root() + "Diashow_0002").removeRecursively();
    // Diashow_0003 belongs only to the old state and Diashow_0002 only to the new one, so a
    // mixture matches neither tree.
    testsupport::writeFile(a.root() + "Diashow_0003/Diashow.ini", "[DIASHOW]\r\nTitel=Alt\r\n");
    const Tree older = snapshot(a.root());
    for (int delayMs : {20, 80, 140, 180, 220, 260, 300, 400, 600, 1000}) {
        SCOPED_TRACE(delayMs);
        Command restore;
        restore.start({"restore", file, "--yes"});
        QThread::msleep(delayMs);
        restore.process.kill();
        // The snapshot must wait until the killed process is gone, or it could catch a tree still
        // changing.
        restore.process.waitForFinished(testsupport::kPatientMs);
        const Tree now = snapshot(a.root());
        EXPECT_TRUE(now == older || now == newer)
            << "slideshow root holds " << now.size() << " items; unlike the old: "
            << differences(now, older).join(' ').toStdString()
            << "; unlike the new: " << differences(now, newer).join(' ').toStdString();
        // Once the new tree is in place, old and new can no longer be told apart by another
        // restore; until then each round starts from the old one.
        if (now == newer)
            break;
    }
}

} // namespace
