/*
 * Checks the package folder that is burned to a disc: which files go into it, how its player is
 * started, what the burner is told and what ends up in a burned image. The shared setup starts the
 * program on a fresh account and adds both material to be packed and material to be left out. Two
 * tests carry the package on through a burn into an image file, read back with xorriso, and one
 * plays a slideshow from the unpacked image. The last one drives the make wizard through scripted
 * dialogs, with handlers registered before the windows they wait for appear.
 */
#include "../app/AppFixture.h"
#include "../player/PlayerFixture.h"
#include "WhenVisible.h"

#include "app/InstallTemplates.h"
#include "core/BurnUnit.h"
#include "production/AnweisungForm.h"
#include "production/BurnWizard.h"
#include "production/CdRomPackage.h"
#include "production/MakeWindows.h"
#include "production/MakeWizzard.h"
#include "project/fExport.h"
#include "util/TextFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QTimer>

namespace {

// Every file and folder below a folder, relative, sorted.
QStringList treeOf(const QString &folder)
{
    QStringList out;
    // Hidden and system entries are listed too, so a stray dot file or a dangling link in a
    // package shows up in a comparison.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(folder).relativeFilePath(it.next());
    // QDirIterator promises no order, so the list is sorted to be comparable with a sorted
    // expectation.
    out.sort();
    return out;
}

// Bare names of the files directly in a folder, hidden ones included and subfolders left out; a
// caller that needs a path puts the folder in front.
QStringList filesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// A started program with three slideshows in its root, a recycling folder,
// a video folder and an old package that must not survive.
struct PackageSetup {
    // ctx holds a pointer to dialogs, so it is declared after it: members are destroyed in reverse
    // order, and the context goes first.
    FreshAccount account;
    ScriptedDialogs dialogs;
    AppContext ctx;

    explicit PackageSetup(const QString &program = "Melvora", const QString &locale = "de_DE")
    {
        // Set before the start, so the scripted dialogs are already in place while the program
        // starts up.
        ctx.dialogs = &dialogs;
        account.start(ctx, program, locale);
        const QString root = ctx.folders.slideshowRoot;
        // The folder's prefix depends on the language, so the example is found by its number.
        // Cutting four characters turns "Diashow_0001" into "Diashow_", to which the new numbers
        // are added.
        const QString example = QDir(root).entryList({"*_0001"}, QDir::Dirs).value(0);
        const QString stem = example.left(example.size() - 4);
        for (const char *n : {"0002", "0003"})
            copyTree(root + example, root + stem + n);
        testsupport::writeFile(ctx.folders.recycleFolder + "trash.jpg", "x");
        testsupport::writeFile(ctx.folders.videoFolder + "Title_VCD.mpg", "x");
        // A left-over inside the package folder itself: assembling has to clear the folder, not
        // just copy over it.
        testsupport::writeFile(ctx.folders.cdromFolder + "Diashow_0009/left-over.jpg", "x");
        testsupport::writeFile(root + "ReadOnly.ini", "[X]\r\n");
        // A copy that took over these permissions would be read-only in the package, which the
        // first test rules out.
        QFile::setPermissions(root + "ReadOnly.ini", QFile::ReadOwner | QFile::ReadUser);
    }
    QString root() const { return ctx.folders.slideshowRoot; }
    QString package() const { return ctx.folders.cdromFolder; }
};

// Burns a folder as the burner's data disc into an image file.
void burnToImage(const QString &folder, const QString &image)
{
    // Separate from the setup's dialogs, so the burner's questions and answers do not mix with
    // those of the main program.
    ScriptedDialogs burnerDialogs;
    // The same text the program hands to its burner, split as a command line: the quotes go, and a
    // path with blanks remains one argument.
    const auto command = BurnCommand::parse(QProcess::splitCommand(BurnerParameterText(folder, "GERMAN", 1)));
    ASSERT_TRUE(command);
    BurnUnit unit(*command, burnerDialogs);
    // No real drive is reported, so the test does not depend on the machine's hardware. The last
    // entry of the list is then the one that writes to an image file.
    unit.driveScanner = [] { return QList<BurnDriveEntry>(); };
    unit.scanDrives();
    unit.selectDrive(unit.drives().size() - 1);
    // Queued before burn() asks: first the image's file name, then a yes.
    burnerDialogs.answer(image).answer(true);
    bool ended = false, ok = false;
    QObject::connect(&unit, &BurnUnit::jobEnded, [&](bool result) { ended = true; ok = result; });
    unit.burn();
    QElapsedTimer clock;
    clock.start();
    // The job needs a running event loop to report its end. After two minutes the loop gives up
    // with ok still false, so the assertion below fails.
    while (!ended && clock.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // A fatal assertion leaves just this helper, so callers check HasFatalFailure() before they
    // use the image.
    ASSERT_TRUE(ok) << burnerDialogs.texts().join('|').toStdString();
}

} // namespace

// Compares the whole package tree with one built from the source folders, for both editions. With
// the first and third slideshow ticked, the second, the recycling and video folders and the old
// left-over would each show up as a surplus entry.
TEST(CdRomPackage, HoldsTheRootFilesTheTickedSlideshowsThePlayerAndBothAutorunFiles)
{
    struct Case {
        const char *program;
        const char *locale;
        const char *packageFolder;
        const char *player;
        const char *first;
        const char *second;
    };
    const Case cases[] = {
        {"Lumetra", "de_DE", "CDROM-Diashow", "Diashow-Player", "Diashow_0001", "Diashow_0003"},
        {"Melvora", "en_GB", "CDROM-Slideshow", "Melvoran-Player", "Slideshow_0001", "Slideshow_0003"},
    };
    for (const Case &c : cases) {
        PackageSetup s(c.program, c.locale);
        ASSERT_TRUE(s.package().endsWith(QString(c.packageFolder) + "/")) << s.package().toStdString();
        AssembleCdRomPackage(s.ctx.folders, s.ctx.languageWord, s.ctx.melvoraEdition, {c.first, c.second});

        // The tree also lists folders, so the slideshow folders are expected beside their files.
        // The player may already be among the root files, hence the removal of duplicates.
        QStringList expected = filesOf(s.root());
        expected << c.player << "autorun" << c.first << c.second;
        for (const char *folder : {c.first, c.second})
            for (const QString &f : filesOf(s.root() + folder))
                expected << QString(folder) + "/" + f;
        expected.removeDuplicates();
        expected.sort();
        EXPECT_EQ(treeOf(s.package()), expected) << c.program;

        // Byte for byte, writable, and the player still a program.
        EXPECT_EQ(testsupport::readFile(s.package() + "ReadOnly.ini"), QByteArray("[X]\r\n"));
        EXPECT_TRUE(QFileInfo(s.package() + "ReadOnly.ini").isWritable());
        EXPECT_TRUE(QFileInfo(s.package() + c.player).isExecutable()) << c.program;
        EXPECT_EQ(testsupport::readFile(s.package() + "Autorun.inf"), testsupport::readFile(s.root() + "Autorun.inf"));
        // The freedesktop autorun file starts the package's player.
        const QFileInfo autorun(s.package() + "autorun");
        EXPECT_TRUE(autorun.isExecutable());
        EXPECT_TRUE(testsupport::readFile(autorun.filePath()).contains(QByteArray("exec './") + c.player + "' 0"));
    }
}

// Runs the generated script with a small shell script in the player's place. The blank in the disc
// folder's name would break a script that does not quote its paths.
TEST(CdRomPackage, AutorunFileRunsThePlayerFromTheDiscFolder)
{
    testsupport::TempFolder t;
    const QString disc = t.path() + "/disc with blank/";
    QDir().mkpath(disc);
    // Records the working directory and the arguments in a file beside itself, found through $0
    // and so independent of the working directory.
    testsupport::writeFile(disc + "Melvora-Player", "#!/bin/sh\necho \"$(pwd) $*\" > \"$(dirname \"$0\")/started\"\n");
    QFile::setPermissions(disc + "Melvora-Player", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    testsupport::writeFile(disc + "autorun", FreedesktopAutorunScript("Melvora-Player"));
    QFile::setPermissions(disc + "autorun", QFile::ReadOwner | QFile::ExeOwner);
    // Started from elsewhere, as a desktop does after mounting.
    QProcess p;
    p.setWorkingDirectory(t.path());
    p.start(disc + "autorun", {});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0);
    // pwd prints no trailing slash, so cleanPath drops it from the expected path; the 0 is the
    // argument the autorun script passes on.
    EXPECT_EQ(testsupport::readFile(disc + "started").trimmed(), QDir::cleanPath(disc).toUtf8() + " 0");
}

// The path is quoted as it stands, backslashes and a folder's closing slash included. Mode 0 adds
// nothing after the language, mode 1 adds USETAO.
TEST(CdRomPackage, BurnerParameterTextIsThePathTheLanguageAndTheMethod)
{
    struct Case {
        QString product;
        QString word;
        int mode;
        QString text;
    };
    const Case cases[] = {
        {"C:\\x\\Title_SVCD-480x576.mpg", "GERMAN", 0, "\"C:\\x\\Title_SVCD-480x576.mpg\" GERMAN"},
        {"/v/Title_VCD.mpg", "ENGLISH", 1, "\"/v/Title_VCD.mpg\" ENGLISH USETAO"},
        {"/r/CDROM-Diashow/", "GERMAN", 1, "\"/r/CDROM-Diashow/\" GERMAN USETAO"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BurnerParameterText(c.product, c.word, c.mode), c.text);
}

// The package as the burner gets it: the program line it is started with,
// and the files its data disc holds.
TEST(CdRomPackage, BurnHandsThePackageToTheBurnerWhichBurnsTheFilteredFiles)
{
    PackageSetup s("Lumetra", "de_DE");
    QWidget main;
    MakeWindows windows(s.ctx, &main);
    TExportForm chooser(s.ctx, &main);
    windows.exportForm = &chooser;
    // Takes the place of running the chooser modally: it ticks one slideshow and accepts. The cast
    // holds because the dialog passed in is the chooser itself.
    chooser.execDialog = [](QDialog &d) {
        auto &form = static_cast<TExportForm &>(d);
        form.setChecked("Diashow_0002");
        return int(QDialog::Accepted);
    };
    windows.burnMode = [] { return 1; };
    // A stand-in burner that notes how it was started.
    const QString burner = s.account.program.file("QVTBurnV");
    // Writes the working directory and then each argument on a line of its own, so an argument
    // split at a blank would show as two lines.
    testsupport::writeFile(burner, "#!/bin/sh\nprintf '%s\\n' \"$PWD\" \"$@\" > \"$0.args\"\n");
    QFile::setPermissions(burner, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    windows.burnerProgram = burner;

    const MakeWindows::CdRomOutcome r = windows.BuildCdRomPackage(true);
    EXPECT_TRUE(r.built);
    EXPECT_TRUE(r.burnerStarted);
    QElapsedTimer clock;
    clock.start();
    // The burner runs as a process of its own, so its notes can appear after BuildCdRomPackage has
    // returned.
    while (!QFile::exists(burner + ".args") && clock.elapsed() < 10000)
        QThread::msleep(20);
    const QStringList args = QString::fromUtf8(testsupport::readFile(burner + ".args")).split('\n', Qt::SkipEmptyParts);
    // The first line is the working directory, the program folder; the path arrives without the
    // quotes of the parameter text.
    EXPECT_EQ(args, (QStringList{QDir::cleanPath(s.ctx.folders.programFolder), s.package(), "GERMAN", "USETAO"}));
    EXPECT_TRUE(QFileInfo(s.package() + "Diashow_0002").isDir());
    EXPECT_FALSE(QFileInfo(s.package() + "Diashow_0001").exists());

    // The burner's data disc of this package, burned to an image file.
    const QString image = s.account.home.file("package.iso");
    burnToImage(s.package(), image);
    if (HasFatalFailure())
        return;

    QProcess x;
    x.start("xorriso", {"-indev", image, "-find", "/", "-type", "f"});
    ASSERT_TRUE(x.waitForFinished(60000));
    QStringList onDisc;
    // xorriso prints the paths in single quotes, which are removed before comparing.
    for (QString line : QString::fromUtf8(x.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
        onDisc << line.trimmed().remove('\'');
    onDisc.sort();
    QStringList expected;
    for (const QString &f : treeOf(s.package())) {
        const QFileInfo info(s.package() + f);
        const QString suffix = info.suffix().toLower();
        // A file is kept for its suffix in any case, or when its name has no dot and it is
        // executable: "autorun" passes by the second rule, "Diashow_0002/Diashow.ini" by the
        // first. Looking at the last path section keeps a dot in a folder's name out of it.
        const bool kept = info.isFile()
            && (QStringList{"exe", "jpg", "ply", "dll", "jpeg", "mp3", "wav", "ini", "inf"}.contains(suffix)
                || (!f.section('/', -1).contains('.') && info.isExecutable()));
        if (kept)
            expected << "/" + f;
    }
    expected.sort();
    EXPECT_EQ(onDisc, expected);
    // Named one by one, so that a file missing from both the package and the image is noticed; the
    // comparison above would not see it.
    EXPECT_TRUE(onDisc.contains("/autorun"));
    EXPECT_TRUE(onDisc.contains("/Diashow-Player"));
    EXPECT_TRUE(onDisc.contains("/Autorun.inf"));
    EXPECT_TRUE(onDisc.contains("/Diashow_0002/Diashow.ini"));
}

// The disc as a user meets it: the burned image, unpacked with its file
// modes, holds a player that starts from the disc's own folder, plays a
// slideshow of the disc to its end and ends by itself.
TEST(CdRomPackage, ThePlayerOnTheBurnedDiscPlaysItsSlideshow)
{
    PackageSetup s("Lumetra", "de_DE");
    const QString real = testsupport::binDir() + "/diashow/Diashow-Player";
    ASSERT_TRUE(QFileInfo(real).isExecutable());
    // QFile::copy does not overwrite, so the player in the root has to go before the real one is
    // put there.
    QFile::remove(s.root() + "Diashow-Player");
    ASSERT_TRUE(QFile::copy(real, s.root() + "Diashow-Player"));
    // The show stops at its end and advances without the user; otherwise the player would run into
    // the time limit below.
    playertest::makeShow(s.root(), "Diashow_0004", "Kurz", {{64, 48}, {48, 64}}, 1,
                         {"StopDiashowAtEnd=TRUE", "Fullscreen=FALSE", "Manuell=FALSE"});
    AssembleCdRomPackage(s.ctx.folders, s.ctx.languageWord, false, {"Diashow_0004"});

    const QString image = s.account.home.file("disc.iso");
    burnToImage(s.package(), image);
    if (HasFatalFailure())
        return;
    const QString disc = s.account.home.file("disc");
    ASSERT_EQ(testsupport::runProgram("xorriso", {"-osirrox", "on", "-indev", image, "-extract", "/", disc}), 0);
    ASSERT_TRUE(QFileInfo(disc + "/Diashow-Player").isExecutable());
    ASSERT_TRUE(QFileInfo(disc + "/autorun").isExecutable());

    // Two pictures of a second each: a player that ends sooner showed nothing.
    QElapsedTimer clock;
    clock.start();
    QProcess player;
    player.setWorkingDirectory(disc);
    player.start(disc + "/Diashow-Player", {"1"});
    ASSERT_TRUE(player.waitForStarted(10000));
    ASSERT_TRUE(player.waitForFinished(60000)) << "the player did not end after its slideshow";
    EXPECT_EQ(player.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(player.exitCode(), 0) << player.readAllStandardError().toStdString();
    // Two seconds of pictures are due; the lower bound leaves half a second of tolerance.
    EXPECT_GE(clock.elapsed(), 1500);
}

// From the make wizard to the end: a burner that cannot be started still
// leaves the user with the completion dialog on the package folder; a
// cancelled chooser brings the wizard back.
TEST(CdRomPackage, MakeWizardTargetEndsInTheCompletionDialogWhenTheBurnerCannotStart)
{
    PackageSetup s("Lumetra", "de_DE");
    QWidget main;
    MakeWindows windows(s.ctx, &main);
    TExportForm chooser(s.ctx, &main);
    windows.exportForm = &chooser;
    int chooserRuns = 0;
    chooser.execDialog = [&](QDialog &d) {
        // The first time the user cancels, the second time one is ticked.
        if (++chooserRuns == 1)
            return int(QDialog::Rejected);
        static_cast<TExportForm &>(d).setChecked("Diashow_0003");
        return int(QDialog::Accepted);
    };
    windows.burnerProgram = s.account.program.file("no-such-burner");
    // Starts at a value that is no page, so the 0 checked at the end must come from goToPage.
    int page = -1;
    windows.goToPage = [&](int p) { page = p; };
    MakeWizzard &wizard = windows.wizard();
    BurnWizard &question = windows.burnWizard();
    AnweisungForm &done = windows.completionDialog();
    EXPECT_TRUE(wizard.CDROMRadioButton->isEnabled());
    EXPECT_FALSE(question.ChkBurn->isChecked());

    int wizardShown = 0;
    // A std::function because it hands itself on: the first pass registers it again for the
    // wizard's return after the cancelled chooser, the second does not.
    std::function<void()> chooseCdRom = [&] {
        ++wizardShown;
        wizard.CDROMRadioButton->setChecked(true);
        // Registered before the click below that leads to the question, so the handler is waiting
        // when the window appears.
        whenVisible(&question, [&] {
            question.ChkBurn->setChecked(true);
            if (wizardShown == 1)
                whenVisible(&wizard, chooseCdRom);
            question.WeiterBtn->click();
        });
        wizard.WeiterBtn->click();
    };
    whenVisible(&wizard, chooseCdRom);
    QString mainText, subText;
    bool usbButton = false;
    // The texts and the button's visibility are read while the dialog is open, before the click
    // that closes it, and checked after the wizard has returned.
    whenVisible(&done, [&] {
        mainText = done.MakeLabel->text();
        subText = done.MakeSubLabel->text();
        usbButton = done.BtnCopyToUSB->isVisible();
        done.NextTipBitBtn->click();
    });
    EXPECT_TRUE(windows.showMakeWizard());
    EXPECT_EQ(wizardShown, 2);
    EXPECT_EQ(chooserRuns, 2);
    // The failed start is reported once, and the cancelled chooser brings up no message.
    EXPECT_EQ(s.dialogs.texts(), QStringList{"Error starting " + windows.burnerProgram});
    EXPECT_EQ(mainText, s.ctx.Translate(4603));
    EXPECT_EQ(subText, s.ctx.Translate(4620) + " " + s.package() + " " + s.ctx.Translate(4621));
    EXPECT_TRUE(usbButton);
    EXPECT_EQ(page, 0);
    // The package stays complete on disk although the burner did not start.
    EXPECT_TRUE(QFileInfo(s.package() + "Diashow_0003/Diashow.ini").isFile());
}
