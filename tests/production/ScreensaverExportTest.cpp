#include "production/ScreensaverExportJob.h"

#include "util/Cp1252.h"

#include "AppFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

using testsupport::readFile;
using testsupport::writeFile;

// A started account whose slideshow root holds exactly three files (one a
// library) and two slideshows of five files each, and two empty program
// folders the setting points at.
struct ExportFixture {
    FreshAccount account;
    AppContext ctx;
    ScriptedDialogs dialogs;
    testsupport::TempFolder programs;
    QString progA, progB;

    ExportFixture()
    {
        ctx.dialogs = &dialogs;
        account.start(ctx, "Lumetra", "de_DE");
        const QString root = ctx.folders.slideshowRoot;
        for (const QString &name : QDir(root).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(root + name);
        writeFile(root + "Diashow-Player", "#!/bin/sh\nexit 0\n");
        writeFile(root + "libdiashow.so.1", "library");
        writeFile(root + "Settings.ini", "[SETTINGS]\r\nFullscreen=FALSE\r\nSpeed=3\r\n");
        for (const QString &show : {QString("Diashow_0002"), QString("Diashow_0003")}) {
            QDir().mkpath(root + show);
            writeFile(root + show + "/Diashow.ini", "[DIASHOW]\r\nTitel=" + show.toLatin1() + "\r\n");
            for (const char *name : {"Bild1.jpg", "Bild2.jpg", "Grüße.jpg", "Audio.ini"})
                writeFile(root + show + "/" + QString::fromUtf8(name), (show + QString::fromUtf8(name)).toUtf8());
        }
        progA = programs.file("xscreensaver");
        progB = programs.file("localbin");
        QDir().mkpath(progA);
        QDir().mkpath(progB);
        ctx.settings.screensaverFolders = {progA, progB};
        // Left by an earlier export: a slideshow not chosen this time.
        QDir().mkpath(ctx.folders.screensaverFolder + "Diashow_0003");
        writeFile(ctx.folders.screensaverFolder + "Diashow_0003/Bild1.jpg", "old");
        writeFile(ctx.folders.screensaverFolder + "Stale.txt", "old");
    }

    // Every file below a folder, relative, sorted.
    static QStringList tree(const QString &folder)
    {
        QStringList files;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(folder).relativeFilePath(it.next());
        files.sort();
        return files;
    }

    QStringList expectedScreensaverTree() const
    {
        return {"Diashow-Player",        "Diashow_0002/Audio.ini", "Diashow_0002/Bild1.jpg",
                "Diashow_0002/Bild2.jpg", "Diashow_0002/Diashow.ini", "Diashow_0002/Grüße.jpg",
                "Settings.ini",          "libdiashow.so.1"};
    }

    void checkResult() const
    {
        const QString saver = ctx.folders.screensaverFolder;
        EXPECT_EQ(tree(saver), expectedScreensaverTree());
        for (const QString &prog : {progA, progB}) {
            EXPECT_EQ(tree(prog), QStringList({"Lumetra Bildschirmschoner", "libdiashow.so.1"}));
            EXPECT_EQ(readFile(prog + "/Lumetra Bildschirmschoner"), "#!/bin/sh\nexit 0\n");
            EXPECT_TRUE(QFileInfo(prog + "/Lumetra Bildschirmschoner").isExecutable());
        }
        EXPECT_EQ(readFile(saver + "Diashow_0002/Grüße.jpg"), QString("Diashow_0002Grüße.jpg").toUtf8());
        const QByteArray settings = readFile(saver + "Settings.ini");
        EXPECT_TRUE(settings.contains("Fullscreen=TRUE")) << settings.constData();
        EXPECT_TRUE(settings.contains("Speed=3")) << settings.constData();
        EXPECT_FALSE(settings.contains("FALSE"));
    }
};

TEST(ScreensaverExport, DirectPathCopiesTheTwelvePairsAndReplacesTheOldFolder)
{
    ExportFixture f;
    ScreensaverExportJob job(f.ctx);
    const auto r = job.run({"Diashow_0002"});
    EXPECT_FALSE(r.elevated);
    // 3 support files + the library twice + the player twice + 5 slideshow files.
    EXPECT_EQ(r.copied, 12);
    EXPECT_TRUE(r.skipped.isEmpty()) << r.skipped.join(", ").toStdString();
    f.checkResult();
    EXPECT_EQ(r.mainText, f.ctx.Translate(4601));
    EXPECT_EQ(r.subText, f.ctx.Translate(4610));
    EXPECT_TRUE(f.dialogs.texts().isEmpty());
}

TEST(ScreensaverExport, ScreensaverNamesFollowEditionAndLanguage)
{
    EXPECT_EQ(ScreensaverExportJob::ScreensaverFileName("GERMAN", false), "Lumetra Bildschirmschoner");
    EXPECT_EQ(ScreensaverExportJob::ScreensaverFileName("ENGLISH", false), "Lumetrix Screensaver");
    EXPECT_EQ(ScreensaverExportJob::ScreensaverFileName("GERMAN", true), "Melvora Bildschirmschoner");
    EXPECT_EQ(ScreensaverExportJob::ScreensaverFileName("ENGLISH", true), "Melvoran Screensaver");
}

// A stand-in for pkexec that keeps the job files aside and runs the command
// it is given, or answers like a declined password prompt.
QString standInPkexec(const testsupport::TempFolder &dir, const QString &conf, int declineWith = 0)
{
    const QString script = dir.file("pkexec");
    QByteArray body = "#!/bin/sh\n";
    if (declineWith)
        body += "exit " + QByteArray::number(declineWith) + "\n";
    body += "mkdir -p '" + dir.file("kept").toUtf8() + "'\n";
    body += "cp \"$2\"SCR*.txt '" + dir.file("kept").toUtf8() + "/'\n";
    body += "echo \"$@\" > '" + dir.file("args").toUtf8() + "'\n";
    body += "MELVORA_SAVERLIFT_CONF='" + conf.toUtf8() + "' exec \"$@\"\n";
    writeFile(script, body);
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return script;
}

QByteArray crlf(const QStringList &lines)
{
    QByteArray out;
    for (const QString &line : lines)
        out += Cp1252::encode(line) + "\r\n";
    return out;
}

TEST(ScreensaverExport, ElevatedPathWritesTheJobFilesAndRunsSaverlift)
{
    ExportFixture f;
    testsupport::TempFolder bin;
    const QString conf = bin.file("saverlift.conf");
    writeFile(conf, (f.progA + "\n" + f.progB + "\n").toUtf8());
    ScreensaverExportJob job(f.ctx);
    job.pkexecProgram = standInPkexec(bin, conf);
    job.saverliftProgram = testsupport::binDir() + "/Saverlift";
    // The second program folder is not the user's.
    job.folderWritable = [&](const QString &folder) { return folder != f.progB; };

    const auto r = job.run({"Diashow_0002"});
    EXPECT_TRUE(r.elevated);
    EXPECT_TRUE(r.saverliftStarted);
    EXPECT_EQ(r.saverliftExit, 0);
    EXPECT_TRUE(f.dialogs.texts().isEmpty()) << f.dialogs.lastText().toStdString();
    f.checkResult();

    const QString root = f.ctx.folders.slideshowRoot;
    const QString saver = f.ctx.folders.screensaverFolder;
    const QString show = root + "Diashow_0002/";
    EXPECT_EQ(readFile(bin.file("kept/SCRSettings.txt")), crlf({saver, root, "GERMAN"}));
    EXPECT_EQ(readFile(bin.file("kept/SCRList.txt")),
              crlf({root + "Diashow-Player", root + "Settings.ini", root + "libdiashow.so.1", root + "libdiashow.so.1",
                    root + "libdiashow.so.1", root + "Diashow-Player", root + "Diashow-Player", show + "Audio.ini",
                    show + "Bild1.jpg", show + "Bild2.jpg", show + "Diashow.ini", show + "Grüße.jpg"}));
    EXPECT_EQ(readFile(bin.file("kept/SCRList2.txt")),
              crlf({saver + "Diashow-Player", saver + "Settings.ini", saver + "libdiashow.so.1",
                    f.progA + "/libdiashow.so.1", f.progB + "/libdiashow.so.1", f.progA + "/Lumetra Bildschirmschoner",
                    f.progB + "/Lumetra Bildschirmschoner", saver + "Diashow_0002/Audio.ini",
                    saver + "Diashow_0002/Bild1.jpg", saver + "Diashow_0002/Bild2.jpg",
                    saver + "Diashow_0002/Diashow.ini", saver + "Diashow_0002/Grüße.jpg"}));
    // "Grüße" as code page 1252 bytes.
    EXPECT_TRUE(readFile(bin.file("kept/SCRList.txt")).contains("Gr\xfc\xdf" "e.jpg\r\n"));
    EXPECT_EQ(readFile(bin.file("args")).trimmed(), (job.saverliftProgram + " " + f.ctx.folders.tempFolder).toUtf8());
    // Saverlift took its job files away.
    EXPECT_FALSE(QFile::exists(f.ctx.folders.tempFolder + "SCRList.txt"));
}

TEST(ScreensaverExport, DeclinedPasswordPromptReportsAndCopiesNothing)
{
    for (int code : {126, 127}) {
        SCOPED_TRACE(code);
        ExportFixture f;
        testsupport::TempFolder bin;
        ScreensaverExportJob job(f.ctx);
        job.pkexecProgram = standInPkexec(bin, bin.file("none.conf"), code);
        job.saverliftProgram = testsupport::binDir() + "/Saverlift";
        job.folderWritable = [](const QString &) { return false; };
        const auto r = job.run({"Diashow_0002"});
        EXPECT_TRUE(r.elevated);
        EXPECT_FALSE(r.saverliftStarted);
        EXPECT_EQ(f.dialogs.lastText(), "Error starting Saverlift");
        EXPECT_TRUE(ExportFixture::tree(f.progA).isEmpty());
        // Only the slideshow folder and the switched settings are there.
        EXPECT_EQ(ExportFixture::tree(f.ctx.folders.screensaverFolder), QStringList{"Settings.ini"});
        EXPECT_TRUE(QFileInfo(f.ctx.folders.screensaverFolder + "Diashow_0002").isDir());
        EXPECT_FALSE(QFile::exists(f.ctx.folders.tempFolder + "SCRList.txt"));
    }
}

TEST(ScreensaverExport, MissingRootFilesAndAVanishedSlideshowAreSkipped)
{
    ExportFixture f;
    QFile::remove(f.ctx.folders.slideshowRoot + "Diashow-Player");
    ScreensaverExportJob job(f.ctx);
    const auto r = job.run({"Diashow_0002", "Diashow_0009"});
    EXPECT_EQ(r.copied, 9);
    EXPECT_EQ(r.skipped.size(), 2);
    EXPECT_TRUE(ExportFixture::tree(f.progA) == QStringList{"libdiashow.so.1"});
    EXPECT_TRUE(readFile(f.ctx.folders.screensaverFolder + "Settings.ini").contains("Fullscreen=TRUE"));
}

} // namespace
