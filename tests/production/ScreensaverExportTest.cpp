/*
 * Tests the export of slideshows as an XScreenSaver program at four levels: the copy job, the
 * entry in the .xscreensaver list, the windows that lead to the export, and the melvora-make
 * command line. ExportFixture builds an account with known source files, two program folders and
 * leftovers of an earlier export; a test runs the export and compares what the folders then hold.
 * The job either copies directly or hands lists of file pairs to Saverlift through pkexec, and
 * checkResult holds both routes to the same outcome. The window tests set up their callbacks
 * first, because the call that starts the export returns only after the last dialog has closed.
 */
#include "production/AnweisungForm.h"
#include "production/MakeWindows.h"
#include "production/MakeWizzard.h"
#include "production/ScreensaverExportJob.h"
#include "production/XScreensaverRegistration.h"
#include "project/fExport.h"

#include "util/Cp1252.h"
#include "util/IniFile.h"

#include "AppFixture.h"
#include "WhenVisible.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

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

    // Builds sources and leftovers whose contents differ from each other, so that a check can tell
    // a fresh copy from an old file and one slideshow's picture from another's.
    ExportFixture()
    {
        ctx.dialogs = &dialogs;
        account.start(ctx, "Lumetra", "de_DE");
        const QString root = ctx.folders.slideshowRoot;
        // Whatever files the started account brought into the root go first; the copy counts and
        // exact trees in the tests hold only with the three files written below.
        for (const QString &name : QDir(root).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(root + name);
        // The player is a script with a known text, so its copies can be recognised under the
        // screensaver's name.
        writeFile(root + "Diashow-Player", "#!/bin/sh\nexit 0\n");
        writeFile(root + "libdiashow.so.1", "library");
        // The export has to turn Fullscreen to TRUE and leave Speed alone; checkResult looks at
        // both.
        writeFile(root + "Settings.ini", "[SETTINGS]\r\nFullscreen=FALSE\r\nSpeed=3\r\n");
        for (const QString &show : {QString("Diashow_0002"), QString("Diashow_0003")}) {
            QDir().mkpath(root + show);
            writeFile(root + show + "/Diashow.ini", "[DIASHOW]\r\nTitel=" + show.toLatin1() + "\r\n");
            // Each file contains its slideshow and its own name, for example
            // "Diashow_0002Bild1.jpg". Together with Diashow.ini this makes five files a
            // slideshow, one of them with letters outside ASCII in its name.
            for (const char *name : {"Bild1.jpg", "Bild2.jpg", "Grüße.jpg", "Audio.ini"})
                writeFile(root + show + "/" + QString::fromUtf8(name), (show + QString::fromUtf8(name)).toUtf8());
        }
        progA = programs.file("xscreensaver");
        progB = programs.file("localbin");
        QDir().mkpath(progA);
        QDir().mkpath(progB);
        // The order matters: the first folder is the one whose program gets listed for the
        // screensaver and printed by the command line, while both receive the files.
        ctx.settings.screensaverFolders = {progA, progB};
        // Left by an earlier export: a slideshow not chosen this time.
        QDir().mkpath(ctx.folders.screensaverFolder + "Diashow_0003");
        // The text "old" differs from anything the sources contain, so a test that exports
        // Diashow_0003 can see that this picture was overwritten.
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
        // QDirIterator promises no order, so the list is sorted before it is compared. QString
        // sorts by character code: capitals come before small letters, which puts "Settings.ini"
        // ahead of "libdiashow.so.1".
        files.sort();
        return files;
    }

    // The full content after exporting Diashow_0002 alone, in the order tree() sorts it. Stale.txt
    // and Diashow_0003 are not in it, so an equal tree also proves that the old folder was
    // cleared.
    QStringList expectedScreensaverTree() const
    {
        return {"Diashow-Player",        "Diashow_0002/Audio.ini", "Diashow_0002/Bild1.jpg",
                "Diashow_0002/Bild2.jpg", "Diashow_0002/Diashow.ini", "Diashow_0002/Grüße.jpg",
                "Settings.ini",          "libdiashow.so.1"};
    }

    // Holds for an export of exactly Diashow_0002 in the German Lumetra edition. Both the direct
    // and the elevated test call it, so a change to one route that alters the outcome shows up
    // here.
    void checkResult() const
    {
        const QString saver = ctx.folders.screensaverFolder;
        EXPECT_EQ(tree(saver), expectedScreensaverTree());
        for (const QString &prog : {progA, progB}) {
            EXPECT_EQ(tree(prog), QStringList({"Lumetra Bildschirmschoner", "libdiashow.so.1"}));
            EXPECT_EQ(readFile(prog + "/Lumetra Bildschirmschoner"), "#!/bin/sh\nexit 0\n");
            // The copy has to keep or gain its execute permission, or the screensaver could not
            // start it.
            EXPECT_TRUE(QFileInfo(prog + "/Lumetra Bildschirmschoner").isExecutable());
        }
        EXPECT_EQ(readFile(saver + "Diashow_0002/Grüße.jpg"), QString("Diashow_0002Grüße.jpg").toUtf8());
        const QByteArray settings = readFile(saver + "Settings.ini");
        EXPECT_TRUE(settings.contains("Fullscreen=TRUE")) << settings.constData();
        EXPECT_TRUE(settings.contains("Speed=3")) << settings.constData();
        // With TRUE found above, this shows that the old value was replaced and not merely
        // followed by a second Fullscreen line.
        EXPECT_FALSE(settings.contains("FALSE"));
    }
};

// Leaves the job's own writability check in place; both program folders are temporary folders made
// by the test, so no password prompt is needed.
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
    // A direct export that succeeds reports through the returned texts alone and opens no message.
    EXPECT_TRUE(f.dialogs.texts().isEmpty());
}

// Language and edition both change the first word as well as the second, so a name cannot be made
// by swapping only its ending.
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
    // The job calls the script with the Saverlift program as $1 and the folder of the job files as
    // $2. That folder ends in a slash, which is why the cp line below can append SCR*.txt
    // directly.
    const QString script = dir.file("pkexec");
    QByteArray body = "#!/bin/sh\n";
    // The exit comes before all other commands, so a declined prompt keeps no job files and never
    // starts Saverlift.
    if (declineWith)
        body += "exit " + QByteArray::number(declineWith) + "\n";
    // The job files are copied before Saverlift runs, because it removes them and the test could
    // not read them afterwards.
    body += "mkdir -p '" + dir.file("kept").toUtf8() + "'\n";
    body += "cp \"$2\"SCR*.txt '" + dir.file("kept").toUtf8() + "/'\n";
    body += "echo \"$@\" > '" + dir.file("args").toUtf8() + "'\n";
    // The variable points Saverlift at the test's own list of folders. With exec, Saverlift takes
    // the shell's place and its exit code becomes the script's, which the test reads as
    // saverliftExit.
    body += "MELVORA_SAVERLIFT_CONF='" + conf.toUtf8() + "' exec \"$@\"\n";
    writeFile(script, body);
    // Without the execute permission QProcess could not start the script.
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return script;
}

// Builds the expected bytes of a job file: code page 1252, with CR LF after each line including
// the last.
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
    // One program folder a line; both are listed because Saverlift copies into both.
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
    // Three lines in fixed order: the target folder, the source folder and the language.
    EXPECT_EQ(readFile(bin.file("kept/SCRSettings.txt")), crlf({saver, root, "GERMAN"}));
    // The sources, paired by position with the targets in SCRList2.txt. Library and player stand
    // here three times each, once for the screensaver folder and once for each program folder; the
    // fourth line, the library, belongs to progA/libdiashow.so.1.
    EXPECT_EQ(readFile(bin.file("kept/SCRList.txt")),
              crlf({root + "Diashow-Player", root + "Settings.ini", root + "libdiashow.so.1", root + "libdiashow.so.1",
                    root + "libdiashow.so.1", root + "Diashow-Player", root + "Diashow-Player", show + "Audio.ini",
                    show + "Bild1.jpg", show + "Bild2.jpg", show + "Diashow.ini", show + "Grüße.jpg"}));
    // The targets in the same order as the sources. The player is renamed here and only for the
    // program folders; in the screensaver folder it stays "Diashow-Player".
    EXPECT_EQ(readFile(bin.file("kept/SCRList2.txt")),
              crlf({saver + "Diashow-Player", saver + "Settings.ini", saver + "libdiashow.so.1",
                    f.progA + "/libdiashow.so.1", f.progB + "/libdiashow.so.1", f.progA + "/Lumetra Bildschirmschoner",
                    f.progB + "/Lumetra Bildschirmschoner", saver + "Diashow_0002/Audio.ini",
                    saver + "Diashow_0002/Bild1.jpg", saver + "Diashow_0002/Bild2.jpg",
                    saver + "Diashow_0002/Diashow.ini", saver + "Diashow_0002/Grüße.jpg"}));
    // "Grüße" as code page 1252 bytes.
    EXPECT_TRUE(readFile(bin.file("kept/SCRList.txt")).contains("Gr\xfc\xdf" "e.jpg\r\n"));
    // Exactly two arguments reach pkexec; trimmed() drops the newline that echo adds.
    EXPECT_EQ(readFile(bin.file("args")).trimmed(), (job.saverliftProgram + " " + f.ctx.folders.tempFolder).toUtf8());
    // Saverlift took its job files away.
    EXPECT_FALSE(QFile::exists(f.ctx.folders.tempFolder + "SCRList.txt"));
}

// Both codes are what pkexec itself returns when it does not run the command, so the job must not
// take them for an exit code of Saverlift.
TEST(ScreensaverExport, DeclinedPasswordPromptReportsAndCopiesNothing)
{
    for (int code : {126, 127}) {
        SCOPED_TRACE(code);
        // A new fixture for each code, because even a declined export changes the screensaver
        // folder.
        ExportFixture f;
        testsupport::TempFolder bin;
        ScreensaverExportJob job(f.ctx);
        job.pkexecProgram = standInPkexec(bin, bin.file("none.conf"), code);
        job.saverliftProgram = testsupport::binDir() + "/Saverlift";
        // No folder counts as writable, so the elevated route is certain.
        job.folderWritable = [](const QString &) { return false; };
        const auto r = job.run({"Diashow_0002"});
        EXPECT_TRUE(r.elevated);
        // The script did run, but the flag speaks of Saverlift, which did not.
        EXPECT_FALSE(r.saverliftStarted);
        EXPECT_EQ(f.dialogs.lastText(), "Error starting Saverlift");
        EXPECT_TRUE(ExportFixture::tree(f.progA).isEmpty());
        // Only the slideshow folder and the switched settings are there.
        EXPECT_EQ(ExportFixture::tree(f.ctx.folders.screensaverFolder), QStringList{"Settings.ini"});
        // tree() lists files only and would not show this empty folder, so it is checked
        // separately. It exists because the job prepares the target folders before it asks for the
        // password.
        EXPECT_TRUE(QFileInfo(f.ctx.folders.screensaverFolder + "Diashow_0002").isDir());
        // Saverlift never ran and could not take the job files away, so the job has to remove them
        // itself.
        EXPECT_FALSE(QFile::exists(f.ctx.folders.tempFolder + "SCRList.txt"));
    }
}

// A source that is gone must not stop the rest of the export.
TEST(ScreensaverExport, MissingRootFilesAndAVanishedSlideshowAreSkipped)
{
    ExportFixture f;
    QFile::remove(f.ctx.folders.slideshowRoot + "Diashow-Player");
    ScreensaverExportJob job(f.ctx);
    const auto r = job.run({"Diashow_0002", "Diashow_0009"});
    // The player would have been copied three times, so 12 - 3 = 9 pairs remain; Diashow_0009 adds
    // none.
    EXPECT_EQ(r.copied, 9);
    // One entry for the player and one for the slideshow, not one for each of the player's three
    // lost copies.
    EXPECT_EQ(r.skipped.size(), 2);
    EXPECT_TRUE(ExportFixture::tree(f.progA) == QStringList{"libdiashow.so.1"});
    EXPECT_TRUE(readFile(f.ctx.folders.screensaverFolder + "Settings.ini").contains("Fullscreen=TRUE"));
}

// The list of the screensaver's settings file: the entry goes right after
// "programs:", whatever shape the list has; everything else stays.
TEST(ScreensaverExport, RegistrationAddsTheProgramOnceToEveryShapeOfList)
{
    // The space in the program's name is the reason why the entry has to put the path in quotes.
    const QString program = "/usr/libexec/xscreensaver/Lumetra Bildschirmschoner";
    // The C++ escapes leave a literal \n and a closing backslash in the text: the first separates
    // programs in the list, the second carries the value on to the next line of the file. The real
    // line break is added by the cases.
    const QByteArray entry = "  \"Lumetra Bildschirmschoner\" '" + program.toUtf8() + "' -root\t\t\\n\\";
    struct Case {
        const char *name;
        QByteArray before;   // "-" for no file
        QByteArray after;
    };
    // Where the list starts on the "programs:" line, its first command moves to a line of its own
    // below the new entry. The last two cases expect no change: the program is recognised by its
    // path, whether the entry has no name or another one, and a leading "-" stays, so an export
    // does not switch on again what the user switched off.
    const Case cases[] = {
        {"no file", "-", "programs:\t\\\n" + entry + "\n\n"},
        {"list below the line",
         "timeout:\t0:10:00\nprograms:\t\t\t\\\n\t\tmaze -root\t\\n\\\n-\t\txsnow -root\t\\n\\\n\n\nlock:\tFalse\n",
         "timeout:\t0:10:00\nprograms:\t\t\t\\\n" + entry
             + "\n\t\tmaze -root\t\\n\\\n-\t\txsnow -root\t\\n\\\n\n\nlock:\tFalse\n"},
        {"list on the line", "mode:\tone\nprograms: maze -root\nlock:\tFalse\n",
         "mode:\tone\nprograms:\t\\\n" + entry + "\n  maze -root\nlock:\tFalse\n"},
        {"no list yet", "mode:\trandom\n", "mode:\trandom\n\nprograms:\t\\\n" + entry + "\n\n"},
        {"listed", "programs:\t\\\n  '" + program.toUtf8() + "' -root \\n\\\n",
         "programs:\t\\\n  '" + program.toUtf8() + "' -root \\n\\\n"},
        {"switched off by the user", "programs:\t\\\n- \"X\" '" + program.toUtf8() + "' -root \\n\\\n",
         "programs:\t\\\n- \"X\" '" + program.toUtf8() + "' -root \\n\\\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempFolder home;
        const QString file = home.file(".xscreensaver");
        // Without this write the file does not exist, and Register has to create it.
        if (c.before != "-")
            writeFile(file, c.before);
        const auto first = XScreensaverRegistration::Register(file, "Lumetra Bildschirmschoner", program);
        EXPECT_TRUE(first.ok);
        // "added" must be true exactly when the text changes; the "-" of the first case differs
        // from its result as well.
        EXPECT_EQ(first.added, c.before != c.after);
        EXPECT_EQ(readFile(file), c.after);
        // A second export finds it listed.
        const auto second = XScreensaverRegistration::Register(file, "Lumetra Bildschirmschoner", program);
        EXPECT_TRUE(second.ok);
        EXPECT_FALSE(second.added);
        EXPECT_EQ(readFile(file), c.after);
    }
    // A quote in a folder name stays inside the program's word.
    EXPECT_EQ(XScreensaverRegistration::Entry("Melvoran Screensaver", "/opt/it's/Melvoran Screensaver"),
              "\"Melvoran Screensaver\" '/opt/it'\\''s/Melvoran Screensaver' -root");
}

// The step-4 windows over the export fixture, with the settings program
// replaced by a counter.
struct WindowsFixture : ExportFixture {
    // Declared ahead of the windows, which take its address; members are destroyed in reverse
    // order, so it outlives them.
    QWidget main;
    MakeWindows windows{ctx, &main};
    TExportForm chooser{ctx, &main};
    int settingsOpened = 0;

    WindowsFixture()
    {
        // Makes the windows use this chooser, so that a test can replace its execDialog and tick
        // slideshows.
        windows.exportForm = &chooser;
        windows.showScreensaverSettings = [this] { ++settingsOpened; };
    }
};

// From the make wizard: a cancelled chooser brings the wizard back; then two
// ticked slideshows are exported, the completion dialog shows the
// screensaver texts without the elements of other targets, the program is
// listed for the screensaver and its settings are opened.
TEST(ScreensaverExport, MakeWizardTargetExportsTheTickedSlideshows)
{
    WindowsFixture w;
    ExportFixture &f = w;
    MakeWindows &windows = w.windows;
    TExportForm &chooser = w.chooser;
    // Starts at a value the windows do not set here, so that the 0 checked at the end proves the
    // call.
    int page = -1;
    windows.goToPage = [&](int p) { page = p; };

    int chooserRuns = 0;
    QString instruction;
    QAbstractItemView::SelectionMode modeWhileChoosing{};
    // Takes the place of the modal run. The text and selection mode are read here because they
    // apply only while choosing; after the export the list is back to ExtendedSelection.
    chooser.execDialog = [&](QDialog &) {
        instruction = chooser.Label1->text();
        modeWhileChoosing = chooser.CheckListBox1->selectionMode();
        if (++chooserRuns == 1)
            return int(QDialog::Rejected);
        // Two slideshows can be ticked although the list allows a single selection: the export
        // goes by the ticks, not by the selection.
        chooser.setChecked("Diashow_0003");
        chooser.setChecked("Diashow_0002");
        return int(QDialog::Accepted);
    };
    MakeWizzard &wizard = windows.wizard();
    AnweisungForm &done = windows.completionDialog();
    int wizardShown = 0;
    // A std::function and not auto, because the callback passes itself to whenVisible again. On
    // its first run it arms itself for the wizard's return after the cancelled chooser, then
    // clicks as usual; on the second the chooser accepts.
    std::function<void()> chooseScreensaver = [&] {
        if (++wizardShown == 1)
            whenVisible(&wizard, chooseScreensaver);
        wizard.ScreenSaverRadioButton->click();
        wizard.WeiterBtn->click();
    };
    whenVisible(&wizard, chooseScreensaver);
    QString mainText, subText;
    QStringList shown;
    // Texts and visible elements have to be collected while the dialog is open. Widgets without an
    // object name are left out, which keeps nameless helper widgets from the list.
    whenVisible(&done, [&] {
        mainText = done.MakeLabel->text();
        subText = done.MakeSubLabel->text();
        for (QWidget *w : done.findChildren<QWidget *>())
            if (w->isVisible() && !w->objectName().isEmpty())
                shown << w->objectName();
        shown.sort();
        // Closes the dialog and so lets showMakeWizard return.
        done.NextTipBitBtn->click();
    });

    EXPECT_TRUE(windows.showMakeWizard());
    EXPECT_EQ(wizardShown, 2);
    EXPECT_EQ(chooserRuns, 2);
    EXPECT_EQ(instruction, f.ctx.Translate(2603));
    EXPECT_EQ(modeWhileChoosing, QAbstractItemView::SingleSelection);
    EXPECT_EQ(chooser.CheckListBox1->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(mainText, f.ctx.Translate(4601));
    EXPECT_EQ(subText, f.ctx.Translate(4610));
    EXPECT_EQ(shown, (QStringList{"MakeLabel", "MakeSubLabel", "NextTipBitBtn"}));
    EXPECT_EQ(w.settingsOpened, 1);
    EXPECT_EQ(page, 0);
    EXPECT_TRUE(f.dialogs.texts().isEmpty()) << f.dialogs.lastText().toStdString();

    const QStringList saved = ExportFixture::tree(f.ctx.folders.screensaverFolder);
    EXPECT_TRUE(saved.contains("Diashow_0002/Bild1.jpg"));
    EXPECT_TRUE(saved.contains("Diashow_0003/Bild1.jpg"));
    // The fixture had put "old" here; the new text proves that the file was replaced.
    EXPECT_EQ(readFile(f.ctx.folders.screensaverFolder + "Diashow_0003/Bild1.jpg"), "Diashow_0003Bild1.jpg");
    EXPECT_FALSE(saved.contains("Stale.txt"));
    EXPECT_TRUE(QFileInfo(f.progA + "/Lumetra Bildschirmschoner").isExecutable());
    const QByteArray list = readFile(QDir::homePath() + "/.xscreensaver");
    // The pattern includes the closing single quote of the path, so the name in double quotes in
    // the same entry is not counted.
    EXPECT_EQ(list.count("Bildschirmschoner' -root"), 1) << list.constData();
    // Of the two program folders only the first is listed, or the screensaver would show up twice.
    EXPECT_TRUE(list.contains("\"Lumetra Bildschirmschoner\" '" + f.progA.toUtf8() + "/Lumetra Bildschirmschoner' -root"));
}

// Through the window on the elevated path: while the password prompt is
// open the windows stay usable, a second screensaver export is not started
// over the first, and a declined prompt is reported before the completion
// dialog.
TEST(ScreensaverExport, MakeWizardWaitsForThePromptAndReportsADeclinedOne)
{
    WindowsFixture w;
    ExportFixture &f = w;
    MakeWindows &windows = w.windows;
    TExportForm &chooser = w.chooser;
    int chooserRuns = 0;
    chooser.execDialog = [&](QDialog &) {
        ++chooserRuns;
        chooser.setChecked("Diashow_0002");
        return int(QDialog::Accepted);
    };
    testsupport::TempFolder bin;
    // A prompt the user thinks about for a second, then declines.
    const QString pkexec = bin.file("pkexec");
    // The exit code 126 stands for the declined prompt; the second of sleep leaves time for the
    // timer below.
    writeFile(pkexec, "#!/bin/sh\nsleep 1\nexit 126\n");
    QFile::setPermissions(pkexec, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The windows create the job themselves, so this hook is where the test can exchange its
    // programs and its writability check.
    windows.prepareScreensaverJob = [&](ScreensaverExportJob &job) {
        job.pkexecProgram = pkexec;
        job.saverliftProgram = testsupport::binDir() + "/Saverlift";
        job.folderWritable = [](const QString &) { return false; };
    };
    bool secondAnswered = false;
    // Fires 300 ms into the one-second prompt, which works only if the wait keeps the event loop
    // running. The second call must answer true without opening the chooser, hence the single run
    // counted below.
    QTimer::singleShot(300, &w.main, [&] { secondAnswered = windows.ScreensaverExport(); });
    QStringList messagesAtDialog;
    whenVisible(&windows.completionDialog(), [&] {
        // Copied at the moment the completion dialog shows, so that the check proves the error was
        // reported before it and not after.
        messagesAtDialog = f.dialogs.texts();
        windows.completionDialog().NextTipBitBtn->click();
    });

    EXPECT_TRUE(windows.ScreensaverExport());
    EXPECT_TRUE(secondAnswered);
    EXPECT_EQ(chooserRuns, 1);
    EXPECT_EQ(messagesAtDialog, QStringList{"Error starting Saverlift"});
    EXPECT_TRUE(ExportFixture::tree(f.progA).isEmpty());
    // The settings file is switched before the prompt, so it is there although the copying was
    // declined.
    EXPECT_TRUE(readFile(f.ctx.folders.screensaverFolder + "Settings.ini").contains("Fullscreen=TRUE"));
}

// The exit code stays -1 if the program did not start or finish in time and is -2 if it crashed;
// any other value is the program's own.
struct MakeRun {
    int exitCode = -1;
    QStringList out;
    QString err;
};

// melvora-make in the test's home (the fixture's environment), as the
// Lumetra edition in German.
MakeRun runMake(const QStringList &args)
{
    QProcess p;
    // A copy of the test's environment: the child keeps its home folder, while edition and
    // language are set for the child alone.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("MELVORA_EDITION", "Lumetra");
    env.insert("LANG", "de_DE.UTF-8");
    env.insert("LC_ALL", "de_DE.UTF-8");
    p.setProcessEnvironment(env);
    p.start(testsupport::binDir() + "/melvora-make", QStringList{"screensaver"} + args);
    MakeRun r;
    if (!p.waitForFinished(120000))
        return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    // Skipping empty parts drops the one that split() would leave after the last newline.
    r.out = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// The same export from a shell: the program folders come from the setting,
// a second run lists the program only once, and a name that is no
// slideshow of the root changes nothing.
TEST(ScreensaverExport, CommandLineExportsAndListsTheScreensaverOnce)
{
    ExportFixture f;
    IniFile settings(f.ctx.folders.settingsFolder + "Generator.ini");
    // The child process cannot see ctx, so the folders must go through the settings file,
    // separated by a colon, and UpdateFile has to write it before the first run.
    settings.WriteString("SETTINGS", "ScreensaverFolders", f.progA + ":" + f.progB);
    settings.UpdateFile();
    const QString saver = f.ctx.folders.screensaverFolder;

    // One valid and one unknown name: the valid one must not be exported on its own.
    const MakeRun bad = runMake({"Diashow_0002", "Diashow_0042"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.err.contains("Diashow_0042")) << bad.err.toStdString();
    // The leftover is still there, so the names are checked before the old folder is cleared.
    EXPECT_TRUE(QFile::exists(saver + "Stale.txt"));
    EXPECT_EQ(runMake({}).exitCode, 2);

    for (int run = 0; run < 2; ++run) {
        // A slideshow may be given by name or by its full path; this call mixes both.
        const MakeRun r = runMake({"Diashow_0003", f.ctx.folders.slideshowRoot + "Diashow_0002"});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        // Standard output holds just two lines, the program in the first folder and the
        // screensaver folder, so a script can read them.
        EXPECT_EQ(r.out, (QStringList{f.progA + "/Lumetra Bildschirmschoner", saver}));
    }
    const QString root = f.ctx.folders.slideshowRoot;
    for (const QString &prog : {f.progA, f.progB})
        EXPECT_EQ(readFile(prog + "/Lumetra Bildschirmschoner"), readFile(root + "Diashow-Player"));
    const QStringList saved = ExportFixture::tree(saver);
    EXPECT_TRUE(saved.contains("Diashow_0002/Grüße.jpg"));
    EXPECT_TRUE(saved.contains("Diashow_0003/Grüße.jpg"));
    EXPECT_FALSE(saved.contains("Stale.txt"));
    EXPECT_TRUE(readFile(saver + "Settings.ini").contains("Fullscreen=TRUE"));
    // Counted after two successful runs: the second found the entry of the first.
    EXPECT_EQ(readFile(QDir::homePath() + "/.xscreensaver").count("Bildschirmschoner' -root"), 1);
}

} // namespace
