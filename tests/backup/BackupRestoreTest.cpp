/*
 * Drives UBackup end to end on freshly started accounts: make a backup, stage and commit a
 * restore, then compare the folders before and after. A backup is a zip that holds diashows.zip
 * and settings.zip. The tests inspect it with unzip and zipinfo, build their own with zip or
 * libzip, and feed broken ones back. The usual path is an Account, then MakeBackup, then restore
 * on the same or a second Account, with folder snapshots as the proof. Failure cases check the
 * messages and what the folders hold afterwards. The programs unzip, zipinfo, zip and ffmpeg have
 * to be installed.
 */
#include "project/UBackup.h"

#include "BackupSupport.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFileInfo>

#include <csignal>
#include <sys/resource.h>

using namespace backuptest;

namespace {

const QString kGerman = QStringLiteral("GERMAN");

// A started account (German Lumetra unless told otherwise) and its folders.
struct Account {
    // ctx keeps a pointer to the dialogs member below, so an Account has to stay where it was
    // built: a copy would still point into the first one.
    FreshAccount fresh;
    AppContext ctx;
    ScriptedDialogs dialogs;

    explicit Account(const QString &locale = "de_DE")
    {
        ctx.dialogs = &dialogs;
        fresh.start(ctx, "Lumetra", locale);
    }
    UBackup::Folders folders() const
    {
        return {ctx.folders.slideshowRoot, ctx.folders.settingsFolder, ctx.folders.tempFolder};
    }
    QString root() const { return ctx.folders.slideshowRoot; }
    QString settings() const { return ctx.folders.settingsFolder; }
    QString home() const { return fresh.home.path(); }
};

// Commit runs only when stage answers true, so a backup refused at staging is never committed. The
// outcome is read in both cases, which is how the tests get the messages of a refused backup.
UBackup::Outcome restore(const Account &a, const QString &file)
{
    UBackup::Restore r(a.folders(), a.ctx.languageWord);
    if (r.stage(file))
        r.commit();
    return r.outcome();
}

QStringList zipNames(const QString &zip)
{
    return zipNamesOf(zip);
}

TEST(BackupName, FollowsTheRuleOfTheSaveDialogName)
{
    // The cases pin down three rules. Trailing .zip endings go in any letter case and even when
    // doubled (save.zip.Zip becomes save), but a folder named alt.zip keeps its name. GERMAN gives
    // Lumetra, the other two give Lumetrix. Day and month are not padded while the time is, so 1
    // December 2026, 9:05:07 becomes 2026_12_1_09-05-07.
    struct Case {
        QString chosen, language;
        QDateTime when;
        QString expected;
    } cases[] = {
        {"Mein Backup.ZIP", "GERMAN", QDateTime(QDate(2013, 4, 5), QTime(14, 3, 22)),
         "Mein Backup_Lumetra_Backup_2013_4_5_14-03-22.zip"},
        {"/home/u/save.zip.Zip", "ENGLISH", QDateTime(QDate(2026, 12, 1), QTime(9, 5, 7)),
         "/home/u/save_Lumetrix_Backup_2026_12_1_09-05-07.zip"},
        {"/home/u/alt.zip/Sicherung", "FRANCE", QDateTime(QDate(2020, 10, 31), QTime(23, 59, 59)),
         "/home/u/alt.zip/Sicherung_Lumetrix_Backup_2020_10_31_23-59-59.zip"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(UBackup::BackupFileName(c.chosen, c.language, c.when), c.expected);
}

TEST(BackupRestore, RealAccountRoundTripsByteForByte)
{
    Account a;
    addRealSlideshow(a.root(), "Diashow_0002", "Urlaub am Meer");
    // An empty folder has no file to carry its path, so it survives only if the archive has an
    // entry of its own for it, checked below as Diashow_0002/leer/.
    QDir().mkpath(a.root() + "Diashow_0002/leer");
    const QString target = UBackup::BackupFileName(a.home() + "/Sicherung.zip", kGerman, QDateTime::currentDateTime());
    std::vector<BackupZip::Progress> reports;
    const UBackup::Outcome made = UBackup::MakeBackup(
        a.folders(), target, kGerman, [&](const BackupZip::Progress &p) { reports.push_back(p); });
    ASSERT_TRUE(made.succeeded) << made.details.join("\n").toStdString();
    EXPECT_EQ(made.messages, QStringList({"Backup erfolgreich erstellt!"}));
    EXPECT_TRUE(QFileInfo(target).isFile());
    // Progress names the files and ends complete.
    ASSERT_FALSE(reports.empty());
    // A last report short of the total would leave a progress display hanging below 100 percent
    // after a finished backup.
    EXPECT_EQ(reports.back().totalDone, reports.back().totalSize);
    EXPECT_TRUE(std::any_of(reports.begin(), reports.end(),
                            [](const auto &p) { return p.file == "Diashow_0002/Musik.mp3" && p.fileDone == p.fileSize; }));

    // The outside tools see exactly two members and a sound archive.
    EXPECT_EQ(zipNames(target), QStringList({"diashows.zip", "settings.zip"}));
    QByteArray out;
    EXPECT_EQ(runIn(a.home(), "unzip", {"-l", target}, &out), 0);
    EXPECT_TRUE(out.contains("2 files")) << out.constData();
    // The -t switch makes unzip read each member and check its CRC, which the listing above does
    // not do.
    EXPECT_EQ(runIn(a.home(), "unzip", {"-tq", target}, &out), 0) << out.constData();
    testsupport::TempFolder unpacked;
    ASSERT_EQ(runIn(unpacked.path(), "unzip", {"-q", target}, &out), 0) << out.constData();
    // The outer test sees the inner zips as plain bytes, so each one is tested again after
    // unpacking.
    for (const char *inner : {"diashows.zip", "settings.zip"}) {
        EXPECT_EQ(runIn(unpacked.path(), "unzip", {"-tq", inner}, &out), 0) << out.constData();
        for (const QString &name : zipNames(unpacked.file(inner))) {
            EXPECT_FALSE(name.startsWith('/') || name.contains("..") || name.contains('\\')) << name.toStdString();
            // Dropping the leading slash turns a home of /tmp/x into tmp/x, the form an absolute
            // path takes in an archive once its slash is stripped. Such a name would pass the
            // check above and still unpack into the wrong place.
            EXPECT_FALSE(name.startsWith(a.home().mid(1))) << name.toStdString();
        }
    }
    const QStringList shows = zipNames(unpacked.file("diashows.zip"));
    EXPECT_TRUE(shows.contains("Diashow_0002/Bild 1.jpg"));
    EXPECT_TRUE(shows.contains("Diashow_0001/Diashow.ini"));
    EXPECT_TRUE(shows.contains("Diashow_0002/leer/"));
    EXPECT_TRUE(zipNames(unpacked.file("settings.zip")).contains("LanguageIsSet.ini"));
    // Pictures and music are stored as they are, text is compressed.
    ASSERT_EQ(runIn(unpacked.path(), "zipinfo", {"diashows.zip"}, &out), 0);
    // zipinfo prints one line per member with the method in a column: stor for stored, defN or
    // defX for deflated. The spaces around the word keep it from matching inside a file name such
    // as a story.
    for (const QString &line : QString::fromUtf8(out).split('\n')) {
        if (line.endsWith(".jpg") || line.endsWith(".mp3")) {
            EXPECT_TRUE(line.contains(" stor ")) << line.toStdString();
        }
        if (line.endsWith("Notiz.txt")) {
            EXPECT_TRUE(line.contains(" defN ") || line.contains(" defX ")) << line.toStdString();
        }
    }

    const Tree shownBefore = snapshot(a.root());
    const Tree settingsBefore = snapshot(a.settings());

    // A second, fresh account gets everything back.
    Account b;
    // Without this difference the comparison after the restore would prove nothing, as the second
    // account would already hold the same slideshows.
    ASSERT_NE(snapshot(b.root()), shownBefore);
    const UBackup::Outcome back = restore(b, target);
    EXPECT_EQ(back.messages, QStringList({"Das Backup wurde erfolgreich zurück gespielt!"}))
        << back.details.join("\n").toStdString();
    EXPECT_EQ(snapshot(b.root()), shownBefore);
    EXPECT_EQ(snapshot(b.settings()), settingsBefore);
    // What the second account had is in its trash, not gone.
    const QStringList trashed = QDir(b.home() + "/.local/share/Trash/files").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    EXPECT_TRUE(std::any_of(trashed.begin(), trashed.end(), [](const QString &n) { return n.startsWith("Eigene Diashows"); }))
        << trashed.join(", ").toStdString();
    // Nothing staged is left beside the folders.
    for (const QString &folder : {b.root(), b.settings()}) {
        // Cleaning the path removes the trailing slash. With the slash, absolutePath would answer
        // the folder itself instead of its parent, and leftovers beside it would go unseen.
        const QFileInfo info(QDir::cleanPath(folder));
        EXPECT_TRUE(QDir(info.absolutePath()).entryList({"*.restore-*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
    }
}

TEST(BackupRestore, BackupMadeByTheZipProgramRestores)
{
    Account a;
    testsupport::TempFolder hand;
    addRealSlideshow(hand.path() + "/shows/", "Diashow_0003", "Von Hand");
    // This file lies directly in the slideshow root, beside the slideshow folders, so loose files
    // there have to come back too.
    testsupport::writeFile(hand.file("shows/Settings.ini"), "[PLAYER]\r\n");
    testsupport::writeFile(hand.file("settings/Generator.ini"), "[SETTINGS]\r\nDefaultTime=7\r\n");
    testsupport::writeFile(hand.file("settings/LanguageIsSet.ini"), "GERMAN\r\n");
    QByteArray out;
    ASSERT_EQ(runIn(hand.file("shows"), "zip", {"-qr", "../diashows.zip", "."}, &out), 0) << out.constData();
    ASSERT_EQ(runIn(hand.file("settings"), "zip", {"-qr", "../settings.zip", "."}, &out), 0) << out.constData();
    // Both a compressed and a stored outer archive.
    for (const QString level : {"-6", "-0"}) {
        SCOPED_TRACE(level.toStdString());
        // The level is part of the name because zip adds to an archive that already exists; one
        // shared name would mix the two rounds.
        ASSERT_EQ(runIn(hand.path(), "zip", {"-q", level, "backup" + level + ".zip", "diashows.zip", "settings.zip"}, &out),
                  0);
        const UBackup::Outcome back = restore(a, hand.file("backup" + level + ".zip"));
        EXPECT_TRUE(back.succeeded) << back.details.join("\n").toStdString();
        // Equal trees mean the restore replaces rather than merges: what the account held before
        // and the backup lacks must be gone.
        EXPECT_EQ(snapshot(a.root()), snapshot(hand.file("shows")));
        EXPECT_EQ(snapshot(a.settings()), snapshot(hand.file("settings")));
    }
}

TEST(BackupRestore, BadBackupsChangeNothing)
{
    Account a;
    addRealSlideshow(a.root(), "Diashow_0002", "Bleibt");
    // A real backup to cut short, and parts to build hostile ones from.
    const QString good = a.home() + "/gut.zip";
    ASSERT_TRUE(UBackup::MakeBackup(a.folders(), good, kGerman).succeeded);
    testsupport::TempFolder work;
    ASSERT_EQ(runIn(work.path(), "unzip", {"-q", good}), 0);
    const QByteArray settingsZip = testsupport::readFile(work.file("settings.zip"));
    const QString outsideDir = work.file("draussen");
    QDir().mkpath(outsideDir);

    // Wraps the given members as diashows.zip and pairs them with a good settings.zip, so the
    // slideshows alone are to blame for a failure. It uses EXPECT since the ASSERT macros return
    // without a value and the lambda has to answer a path.
    auto backupWithShows = [&](const QString &name, const std::vector<Member> &members) {
        const QString inner = work.file(name + "-inner.zip");
        EXPECT_TRUE(makeZip(inner, members));
        const QString outer = work.file(name + ".zip");
        EXPECT_TRUE(makeZip(outer, {{"diashows.zip", testsupport::readFile(inner)}, {"settings.zip", settingsZip}}));
        return outer;
    };
    QFile truncated(work.file("abgeschnitten.zip"));
    ASSERT_TRUE(truncated.open(QIODevice::WriteOnly));
    // A zip keeps its central directory at the end, so the first half alone has no list of members
    // left.
    truncated.write(testsupport::readFile(good).left(QFileInfo(good).size() / 2));
    truncated.close();
    testsupport::writeFile(work.file("kein-zip.zip"), "Das ist kein Archiv.\n");
    ASSERT_TRUE(makeZip(work.file("fremd.zip"), {{"Foto.jpg", "JFIF"}, {"Brief.txt", "Hallo"}}));
    ASSERT_TRUE(makeZip(work.file("ohne-diashows.zip"), {{"settings.zip", settingsZip}}));

    // Two kinds of failure are told apart: the outer zip is a backup but its slideshows are
    // unusable (two messages), or the file is not recognised as a backup at all (one message).
    const QStringList slideshowsFailed = {"File Error, Slideshows can not be restored",
                                          "Das Backup konnte nicht wieder zurück gespielt werden"};
    const QStringList backupFailed = {"File Error, Backup can not be restored."};
    struct Case {
        const char *what;
        QString file;
        QStringList messages;
    } cases[] = {
        {"member ../../outside.txt",
         backupWithShows("dotdot", {{"Diashow_0009/Diashow.ini", "[DIASHOW]"}, {"../../outside.txt", "x"}}),
         slideshowsFailed},
        {"absolute member", backupWithShows("absolut", {{outsideDir + "/outside.txt", "x"}}), slideshowsFailed},
        {"link member", backupWithShows("link", {{"Diashow_0009/", {}, 040755}, {"Diashow_0009/weg", outsideDir.toUtf8(), 0120777}, {"Diashow_0009/weg/outside.txt", "x"}}),
         slideshowsFailed},
        {"truncated archive", work.file("abgeschnitten.zip"), backupFailed},
        {"not a zip", work.file("kein-zip.zip"), backupFailed},
        {"zip that is no backup", work.file("fremd.zip"), backupFailed},
        {"missing diashows.zip", work.file("ohne-diashows.zip"), slideshowsFailed},
    };
    // Taken after the good backup and the case archives exist, so what differs later comes from a
    // restore. One set serves all cases because each must leave the account as it was.
    const Tree shows = snapshot(a.root());
    const Tree settings = snapshot(a.settings());
    const QStringList homeBefore = allNames(a.home());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const UBackup::Outcome out = restore(a, c.file);
        EXPECT_EQ(out.messages, c.messages) << out.details.join("\n").toStdString();
        EXPECT_FALSE(out.details.isEmpty());
        EXPECT_EQ(snapshot(a.root()), shows);
        EXPECT_EQ(snapshot(a.settings()), settings);
        // Comparing the names in the whole home also catches leftovers outside the two folders,
        // such as staged data or something moved to the trash.
        EXPECT_EQ(allNames(a.home()), homeBefore);
        EXPECT_TRUE(allNames(outsideDir).isEmpty());
        // The root ends in a slash, so for /h/x/Shows/ this looks for /h/outside.txt, where the
        // first case's member would land if unpacked in the root.
        EXPECT_FALSE(QFileInfo::exists(QDir::cleanPath(a.root() + "../../outside.txt")));
    }
}

TEST(BackupRestore, MissingSettingsRestoresTheSlideshowsAndSaysSo)
{
    Account a;
    addRealSlideshow(a.root(), "Diashow_0002", "Aus der Sicherung");
    const QString good = a.home() + "/gut.zip";
    ASSERT_TRUE(UBackup::MakeBackup(a.folders(), good, kGerman).succeeded);
    const Tree shows = snapshot(a.root());
    testsupport::TempFolder work;
    ASSERT_EQ(runIn(work.path(), "unzip", {"-q", good}), 0);
    ASSERT_TRUE(makeZip(work.file("nur-diashows.zip"), {{"diashows.zip", testsupport::readFile(work.file("diashows.zip"))}}));

    Account b;
    // A file that the backup's account does not have, so replaced settings would show up as a
    // difference.
    testsupport::writeFile(b.settings() + "Eigenes.ini", "bleibt");
    const Tree settings = snapshot(b.settings());
    const UBackup::Outcome out = restore(b, work.file("nur-diashows.zip"));
    // The second message speaks of the backup as a whole, yet the slideshows have been replaced at
    // this point; the two comparisons below hold both halves of that rule.
    EXPECT_EQ(out.messages, QStringList({"File Error, Settings can not be restored",
                                         "Das Backup konnte nicht wieder zurück gespielt werden"}));
    EXPECT_EQ(snapshot(b.root()), shows);
    EXPECT_EQ(snapshot(b.settings()), settings);
}

TEST(BackupRestore, FullDiskLeavesNoHalfWrittenBackup)
{
    Account a;
    addRealSlideshow(a.root(), "Diashow_0002", "Zu gross");
    const QString target = a.home() + "/voll/Sicherung_Lumetra_Backup_1.zip";
    // An older backup sits under the very name to be written, so the failed run has something to
    // lose.
    testsupport::writeFile(target, "die alte Sicherung");
    // A disk that takes no file beyond 100 KB.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit before {};
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit small = before;
    // Only the soft limit is lowered to 102400 bytes; the hard one stays, so the process may raise
    // it again. The limit covers all files the process writes, hence it is put back right after
    // the call and before any check.
    small.rlim_cur = 100 * 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    const UBackup::Outcome out = UBackup::MakeBackup(a.folders(), target, kGerman);
    setrlimit(RLIMIT_FSIZE, &before);

    EXPECT_FALSE(out.succeeded);
    ASSERT_FALSE(out.messages.isEmpty());
    EXPECT_EQ(out.messages.first(), "File Error, Slideshows not saved");
    EXPECT_EQ(out.messages.last(), "Es ist ein Fehler aufgetreten. Das Backup wurde nicht erstellt!");
    EXPECT_EQ(testsupport::readFile(target), "die alte Sicherung");
    EXPECT_EQ(allNames(a.home() + "/voll"), QStringList({"Sicherung_Lumetra_Backup_1.zip"}));
}

TEST(BackupRestore, CancelStopsBetweenFilesAndLeavesNothing)
{
    Account a("en_GB");
    addRealSlideshow(a.root(), "Slideshow_0002", "Stopped");
    const QString target = a.home() + "/out/backup.zip";
    QDir().mkpath(a.home() + "/out");
    // Counts changes of the file name in the progress reports. The cancel callback answers true
    // from the second file on, so the stop falls after one file is done and before the backup is
    // complete.
    int files = 0;
    QString last;
    const UBackup::Outcome out = UBackup::MakeBackup(
        a.folders(), target, "ENGLISH",
        [&](const BackupZip::Progress &p) {
            if (p.file != last)
                ++files;
            last = p.file;
        },
        [&] { return files >= 2; });
    EXPECT_TRUE(out.cancelled);
    // A cancel is the user's own choice, so it is reported by the flag and not as an error
    // message.
    EXPECT_TRUE(out.messages.isEmpty());
    EXPECT_TRUE(allNames(a.home() + "/out").isEmpty());
    EXPECT_FALSE(QFileInfo::exists(a.ctx.folders.tempFolder + "settings.zip"));
}

} // namespace
