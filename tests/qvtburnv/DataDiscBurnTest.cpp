/*
 * Burns data discs from a small slideshow package and checks the result from outside. makePackage
 * writes the source folder, a BurnRun with queued dialog answers burns it into an image file, and
 * xorriso and the raw bytes of the image show what arrived. Further tests cover jobs that must
 * fail, the state of the window before, during and after a job, a scan of the machine's real
 * drives, and the program started without parameters.
 */
#include "BurnerSupport.h"
#include "TBurnForm.h"
#include "TestSupport.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

using testsupport::TempFolder;

namespace {

void put(const QString &path, const QByteArray &bytes)
{
    // Parent folders are made on the way, so makePackage can name files in Diashow_0001 directly.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A small slideshow package: settings, the player, an autorun file and one
// slideshow folder with a picture of some size.
QString makePackage(const TempFolder &t, const QString &name107, const QString &name108)
{
    // The closing slash matters: callers append relative names to the returned root, and the
    // burner receives it as its source folder.
    const QString root = t.path() + QStringLiteral("/CDROM-Diashow/");
    put(root + QStringLiteral("Settings.ini"), "[SETTINGS]\r\nFullscreen=FALSE\r\n");
    put(root + QStringLiteral("Autorun.inf"), "[autorun]\r\nopen=Diashow-Player.exe\r\n");
    put(root + QStringLiteral("Diashow-Player"), QByteArray(70000, '\x7f'));
    QFile::setPermissions(root + QStringLiteral("Diashow-Player"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The filter must leave this one out; it is missing from the expected image content.
    put(root + QStringLiteral("Diashow.log"), "not for the disc");
    put(root + QStringLiteral("Diashow_0001/001.jpg"), QByteArray(300000, 'j'));
    put(root + QStringLiteral("Diashow_0001/Diashow.ini"), "[DIASHOW]\r\n");
    // The caller decides whether these two differ. With names of 107 and 108 characters the second
    // is skipped; the other tests pass short names for both.
    put(root + name107, "kept");
    put(root + name108, "skipped");
    return root;
}

} // namespace

// The whole road of a data disc: the folder's files through the filter
// into an image that the outside tool reads back with the same names.
TEST(DataDiscBurn, PackageBurnedToAnImageFileReadsBackWithJolietAndRockRidgeNames)
{
    TempFolder t;
    const QString name107 = QString(103, u'a') + QStringLiteral(".jpg");
    const QString name108 = QString(104, u'b') + QStringLiteral(".jpg");
    const QString source = makePackage(t, name107, name108);
    const QString image = t.file(QStringLiteral("disc.iso"));

    BurnRun run({source, QStringLiteral("ENGLISH")});
    run.chooseImageFile();
    ASSERT_TRUE(run.unit->burnEnabled());
    // Answers are used in the order of the questions: first the image path for the file dialog,
    // then yes to the start question.
    run.dialogs.answer(image).answer(true);
    ASSERT_TRUE(run.burnAndWait());
    EXPECT_TRUE(run.ok) << run.dialogs.texts().join(u'\n').toStdString();
    EXPECT_FALSE(run.unit->busy());

    // isoTree lists folders as well, so /Diashow_0001 has a line of its own. Diashow.log and the
    // name of 108 characters must be absent.
    QStringList expected{QStringLiteral("/Autorun.inf"), QStringLiteral("/Diashow-Player"),
                         QStringLiteral("/Diashow_0001"), QStringLiteral("/Diashow_0001/001.jpg"),
                         QStringLiteral("/Diashow_0001/Diashow.ini"), QStringLiteral("/Settings.ini"),
                         u'/' + name107};
    expected.sort();
    EXPECT_EQ(isoTree(image), expected);
    // Joliet keeps 103 characters of a name.
    QStringList joliet = isoTree(image, QStringLiteral("joliet"));
    EXPECT_TRUE(joliet.contains(QStringLiteral("/Diashow_0001/001.jpg")));
    EXPECT_TRUE(joliet.contains(QStringLiteral("/Autorun.inf")));
    // The long name is shortened in this tree, so it is not compared literally; the equal count
    // shows that no entry was lost.
    EXPECT_EQ(joliet.size(), expected.size());

    // The volume name: upper case in the ISO 9660 descriptor, as written
    // in the Joliet one (UCS-2, big-endian, in the block after it).
    const QString pvd = output(QStringLiteral("xorriso"), {QStringLiteral("-indev"), image, QStringLiteral("-pvd_info")});
    EXPECT_TRUE(pvd.contains(QStringLiteral("Volume Id    : SLIDESHOW"))) << pvd.toStdString();
    const QByteArray bytes = testsupport::readFile(image);
    // ISO 9660 volume descriptors start at block 16, each 2048 bytes long. The Joliet one is
    // expected in block 17, at byte 34816. Its first byte is the type, 2 for a supplementary
    // descriptor, followed by the mark CD001.
    const QByteArray svd = bytes.mid(17 * 2048, 2048);
    // Also guards the at() calls below: a file that is too short gives an empty block, and the
    // test stops here.
    ASSERT_EQ(svd.mid(1, 5), QByteArray("CD001"));
    EXPECT_EQ(svd.at(0), 2);
    QString jolietVolume;
    // The volume name field starts at byte 40 and is 32 bytes long, enough for 16 characters of
    // two bytes. "S" is stored as 00 53 and put together as 0x0053. The uchar casts keep bytes
    // above 0x7f from turning negative, and trimmed() removes the padding.
    for (int i = 40; i < 40 + 32; i += 2)
        jolietVolume += QChar((uchar(svd.at(i)) << 8) | uchar(svd.at(i + 1)));
    EXPECT_EQ(jolietVolume.trimmed(), QStringLiteral("Slideshow"));

    // The files come back byte for byte.
    const QString out = t.file(QStringLiteral("out"));
    // The -osirrox on setting is what lets xorriso write files from the image to the disk.
    output(QStringLiteral("xorriso"), {QStringLiteral("-osirrox"), QStringLiteral("on"), QStringLiteral("-indev"), image,
                                       QStringLiteral("-extract"), QStringLiteral("/"), out});
    EXPECT_EQ(testsupport::readFile(out + QStringLiteral("/Diashow_0001/001.jpg")),
              testsupport::readFile(source + QStringLiteral("Diashow_0001/001.jpg")));
    // The execute bit is carried by the Rock Ridge data; without it the player could not be
    // started from the disc on Linux.
    EXPECT_TRUE(QFileInfo(out + QStringLiteral("/Diashow-Player")).isExecutable());

    // What the user was told: the skip line, the size question, success.
    EXPECT_TRUE(run.unit->logLines().contains(QStringLiteral(">>> SKIPING; FILE NAME LENGTH > 107 ") + name108));
    EXPECT_TRUE(run.unit->logLines().contains(QStringLiteral(">>> Starte den Brennvorgang ") + image));
    // No recorder stood before the image-file entry: IDS_18 came first.
    const QStringList texts = run.dialogs.texts();
    // Stops the test before at() would reach past the end of a shorter list.
    ASSERT_EQ(texts.size(), 4) << texts.join(u'|').toStdString();
    EXPECT_EQ(texts.at(0), QStringLiteral("No compatible recorder found!"));
    EXPECT_EQ(texts.at(1), QStringLiteral("Choose the image file"));
    // The number in the middle depends on the computed size, so only the text around it is
    // compared.
    EXPECT_TRUE(texts.at(2).startsWith(QStringLiteral("Start Burning?Needed Space: "))) << texts.at(2).toStdString();
    EXPECT_TRUE(texts.at(2).endsWith(QStringLiteral(" MB")));
    EXPECT_EQ(run.dialogs.shown().at(2).title, QStringLiteral("Start writing?"));
    EXPECT_EQ(texts.at(3), QStringLiteral("Writing was finished successfully"));
}

TEST(DataDiscBurn, BadInputsEndWithTheirMessageAndTheWindowReset)
{
    TempFolder t;
    const QString source = makePackage(t, QStringLiteral("a.jpg"), QStringLiteral("b.jpg"));
    // One row is one failing job; room goes into the unit's roomLimit, and message is the
    // beginning of the last dialog text.
    struct Case {
        const char *what;
        QString folder;
        QString target;
        qint64 room;
        QString message;
    };
    const QList<Case> cases = {
        {"missing folder", t.file(QStringLiteral("nothing/")), t.file(QStringLiteral("a.iso")), -1,
         QStringLiteral("Keine Daten zum Brennen gefunden")},
        {"empty folder", t.path() + QStringLiteral("/empty/"), t.file(QStringLiteral("b.iso")), -1,
         QStringLiteral("Keine Daten zum Brennen gefunden")},
        {"disc too small", source, t.file(QStringLiteral("c.iso")), 64 * 1024,
         QStringLiteral("Es ist nicht genuegend freier Speicherplatz auf dem Datenträger")},
        // A drive that gives up while writing: every write fails.
        {"write fails", source, QStringLiteral("/dev/full"), -1,
         QStringLiteral("Während des Schreibvorgangs ist ein Fehler aufgetreten(")},
    };
    // The folder of the second case has to exist, or it would only repeat the missing one.
    QDir().mkpath(t.path() + QStringLiteral("/empty"));
    for (const Case &c : cases) {
        BurnRun run({c.folder, QStringLiteral("GERMAN")});
        // The 64 * 1024 of the third case are 65536 bytes, far less than the package's picture of
        // 300000 alone. The other cases pass -1 and must not fail for lack of space.
        run.unit->roomLimit = c.room;
        run.chooseImageFile();
        // Removes the message about the missing recorder from the constructor, so the texts
        // checked below come from the job itself.
        run.dialogs.clear();
        run.dialogs.answer(c.target).answer(true);
        ASSERT_TRUE(run.burnAndWait()) << c.what;
        EXPECT_FALSE(run.ok) << c.what;
        EXPECT_FALSE(run.unit->busy()) << c.what;
        // After a failure the user must be able to try again at once, with no old status text left
        // standing.
        EXPECT_TRUE(run.unit->burnEnabled()) << c.what;
        EXPECT_TRUE(run.unit->status().isEmpty()) << c.what;
        ASSERT_FALSE(run.dialogs.texts().isEmpty()) << c.what;
        // Compared by its beginning because the write error goes on with details after the
        // bracket.
        EXPECT_TRUE(run.dialogs.lastText().startsWith(c.message)) << c.what << ": " << run.dialogs.lastText().toStdString();
        // Leaves out /dev/full, which lies outside the temp folder. QFileInfo gives size 0 for a
        // missing file too, so the target may be absent or empty, but not partly written.
        if (c.target.startsWith(t.path())) {
            EXPECT_LE(QFileInfo(c.target).size(), 0) << c.what;
        }
    }
}

TEST(DataDiscBurn, NoRecorderMeansIds18AndNoBurnUntilTheImageFileIsChosen)
{
    TempFolder t;
    const QString source = makePackage(t, QStringLiteral("a.jpg"), QStringLiteral("b.jpg"));
    BurnRun run({source, QStringLiteral("GERMAN")});
    // The message already comes while BurnRun is being built, before there is a window.
    EXPECT_EQ(run.dialogs.texts(), QStringList{QStringLiteral("Es wurde kein geeigneter CD oder DVD-Brenner gefunden!")});
    TBurnForm form(*run.unit);
    form.show();
    // Sent by hand so that the form takes over the unit's present state before it is checked.
    emit run.unit->stateChanged();
    EXPECT_EQ(form.DriveList->currentIndex(), -1);
    EXPECT_FALSE(form.BurnBtn->isEnabled());
    EXPECT_FALSE(form.EraseBtn->isEnabled());
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(form.ProgressPanel->isVisible());
    EXPECT_EQ(form.BurnBtn->text(), QStringLiteral("CD/DVD Brennen"));

    // The image file entry stands last in the list, after any recorders.
    form.DriveList->setCurrentIndex(form.DriveList->count() - 1);
    EXPECT_EQ(form.DriveList->currentText(), QStringLiteral("ISO image file …"));
    EXPECT_TRUE(form.BurnBtn->isEnabled());
    // An image file cannot be erased.
    EXPECT_FALSE(form.EraseBtn->isEnabled());

    // While a job runs the window shows its full height, and the drive
    // list and buttons wait; afterwards it is compact again.
    const int compact = form.height();
    bool sawFull = false;
    // Connected after the form was built, since Qt calls slots in the order of connection and the
    // form should have updated itself first. Only notices sent while the unit is busy count, and
    // the last of them decides sawFull.
    QObject::connect(run.unit.get(), &BurnUnit::stateChanged, &form, [&] {
        if (run.unit->busy()) {
            sawFull = form.ProgressPanel->isVisible() && form.height() > compact && !form.BurnBtn->isEnabled()
                && !form.DriveList->isEnabled();
        }
    });
    // The second answer declines the start question. The job must still report its end, otherwise
    // burnAndWait would return false.
    run.dialogs.answer(t.file(QStringLiteral("x.iso"))).answer(false);
    ASSERT_TRUE(run.burnAndWait());
    EXPECT_TRUE(sawFull);
    EXPECT_FALSE(form.ProgressPanel->isVisible());
    EXPECT_EQ(form.height(), compact);
    EXPECT_TRUE(form.BurnBtn->isEnabled());
}

TEST(DataDiscBurn, RealDriveScanDoesNotFailWithoutRecorders)
{
    // Whatever the machine has: the scan ends, and every entry it offers
    // can write.
    EXPECT_TRUE(BurnLibrary::available());
    // On a machine without recorders the loop body does not run, and the test then shows only that
    // the library is available and the scan returns.
    for (const BurnDriveEntry &d : BurnLibrary::scanDrives()) {
        EXPECT_TRUE(d.canWrite);
        EXPECT_FALSE(d.address.isEmpty());
    }
}

TEST(DataDiscBurn, ProgramWithoutParametersShowsNoWindowAndEnds)
{
    // Starts at a value that output() does not set for a failed start or a timeout, which is -1; a
    // 0 can then only be the program's own exit code.
    int code = -2;
    output(testsupport::binDir() + QStringLiteral("/QVTBurnV"), {}, &code);
    EXPECT_EQ(code, 0);
}
