/*
 * Burns short MPEG files as Video CD and Super Video CD into a cue/bin pair and has cdrdao and
 * vcd-info judge the result. ffmpeg makes the source clips, whose file names tell the burner which
 * disc type is wanted, and a BurnRun with queued answers does the job. The failure test goes
 * through a broken source, a recorder that cannot be reached and a missing source. After these
 * jobs the work files nanoburn.cue and nanoburn.bin must be gone from the temp folder.
 */
#include "BurnerSupport.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using testsupport::TempFolder;

namespace {

// Two seconds of the kind of MPEG the production makes for the disc type.
QString makeMpeg(const TempFolder &t, const QString &name, const char *target)
{
    const QString file = t.file(name);
    int code = -1;
    // Picture and sound come from ffmpeg's own generators, so no sample file is needed. The
    // -target preset sets codecs, picture size and rates for the disc type, which is why one
    // 352x288 source serves both types.
    output(QStringLiteral("ffmpeg"),
           {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
            QStringLiteral("-i"), QStringLiteral("testsrc=size=352x288:rate=25"), QStringLiteral("-f"),
            QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=f=440:sample_rate=44100"),
            QStringLiteral("-t"), QStringLiteral("2"), QStringLiteral("-target"), QLatin1String(target),
            QStringLiteral("-y"), file},
           &code);
    // Without ffmpeg the code is -1 and the test is marked as failed here, but the path is still
    // returned.
    EXPECT_EQ(code, 0);
    return file;
}

bool leftovers(const TempFolder &t)
{
    // One of the two files is enough to count as a leftover.
    return QFile::exists(t.file(QStringLiteral("nanoburn.cue"))) || QFile::exists(t.file(QStringLiteral("nanoburn.bin")));
}

} // namespace

TEST(VideoCdBurn, VcdAndSvcdBecomeACueBinPairThatTheDiscToolsRead)
{
    struct Case {
        const char *name;
        const char *target;
        const char *detected;
    };
    // The name and the ffmpeg target of a row must agree: the burner reads the type from "_VCD" or
    // "_SVCD", the last column is what vcd-info finds in the finished image.
    const Case cases[] = {
        {"Title_VCD-352x288.mpg", "pal-vcd", "VCD 2.0 detected"},
        {"Title_SVCD-480x576.mpg", "pal-svcd", "SVCD detected"},
    };
    for (const Case &c : cases) {
        TempFolder t;
        const QString mpeg = makeMpeg(t, QLatin1String(c.name), c.target);
        const QString cue = t.file(QStringLiteral("kept/disc.cue"));
        // A subfolder keeps the chosen pair apart from the work files, which leftovers() looks for
        // directly in the temp folder.
        QDir().mkpath(t.file(QStringLiteral("kept")));

        BurnRun run({mpeg, QStringLiteral("ENGLISH")});
        run.chooseImageFile();
        run.dialogs.clear();
        run.dialogs.answer(cue).answer(true);
        ASSERT_TRUE(run.burnAndWait()) << c.name;
        EXPECT_TRUE(run.ok) << c.name << ": " << run.dialogs.texts().join(u'|').toStdString();
        // The whole list is compared, so an extra question would fail too. Unlike for a data disc,
        // the start question names no size.
        EXPECT_EQ(run.dialogs.texts(), (QStringList{QStringLiteral("Choose the image file"), QStringLiteral("Start Burning?"),
                                                    QStringLiteral("Writing was finished successfully")}));
        // The work files are gone, the chosen pair stays.
        EXPECT_FALSE(leftovers(t)) << c.name;
        // Only the .cue name was chosen; the .bin takes the same base name beside it. The tools
        // below need it, hence the ASSERT.
        ASSERT_TRUE(QFile::exists(t.file(QStringLiteral("kept/disc.bin")))) << c.name;

        // Run from the folder of the pair, so that a bin file named without a path in the sheet is
        // found.
        const QString toc = output(QStringLiteral("cdrdao"), {QStringLiteral("show-toc"), cue}, nullptr, t.file(QStringLiteral("kept")));
        EXPECT_TRUE(toc.contains(QStringLiteral("CD_ROM_XA"))) << toc.toStdString();
        // A Video CD has a first track with the file system and control data, then one for each
        // MPEG sequence; a single clip therefore gives two.
        EXPECT_EQ(toc.count(QStringLiteral("Mode MODE2_RAW")), 2) << toc.toStdString();
        const QString info = output(QStringLiteral("vcd-info"),
                                    {QStringLiteral("--no-banner"), QStringLiteral("-B"), t.file(QStringLiteral("kept/disc.bin"))});
        EXPECT_TRUE(info.contains(QLatin1String(c.detected))) << c.name << info.left(400).toStdString();
        EXPECT_TRUE(info.contains(QStringLiteral("AVSEQ01"))) << c.name;
        // The command line stays in the log for a bug report.
        EXPECT_TRUE(run.unit->logLines().filter(QStringLiteral("vcdimager --type=")).size() == 1);
    }
}

TEST(VideoCdBurn, FailuresLeaveNoWorkFilesBehind)
{
    TempFolder t;
    // Not MPEG at all.
    const QString bad = t.file(QStringLiteral("Broken_VCD.mpg"));
    // 17 bytes repeated 200 times make 3400 bytes, so the file is refused for its content and not
    // for being empty.
    testsupport::writeFile(bad, QByteArray("this is no video\n").repeated(200));
    {
        BurnRun run({bad, QStringLiteral("GERMAN")});
        run.chooseImageFile();
        run.dialogs.clear();
        // One answer is enough: the image is made before the start question, and a failure there
        // ends the job with the error text.
        run.dialogs.answer(t.file(QStringLiteral("x.cue")));
        ASSERT_TRUE(run.burnAndWait());
        EXPECT_FALSE(run.ok);
        EXPECT_EQ(run.dialogs.texts(), (QStringList{QStringLiteral("Abbilddatei wählen"),
                                                    QStringLiteral("Error while creating VCD / SVCD !")}));
        EXPECT_EQ(run.dialogs.shown().back().title, QStringLiteral("Brennmodul"));
        EXPECT_FALSE(leftovers(t));
        EXPECT_FALSE(run.unit->busy());
        EXPECT_TRUE(run.unit->burnEnabled());
    }
    // A recorder that is gone by the time the disc is checked, and then a
    // source that does not exist.
    const QString mpeg = makeMpeg(t, QStringLiteral("Show_VCD.mpg"), "pal-vcd");
    // A made-up recorder that claims it can write but whose address leads nowhere, so the trouble
    // shows only once the job looks for a disc.
    BurnDriveEntry gone;
    gone.name = QStringLiteral("Vanished Recorder");
    gone.address = t.file(QStringLiteral("no-such-recorder"));
    gone.canWrite = true;
    {
        BurnRun run({mpeg, QStringLiteral("GERMAN"), QStringLiteral("USETAO")}, {gone});
        // With a recorder in the list there is no message at the start, and the first entry is
        // selected without further help.
        EXPECT_TRUE(run.dialogs.texts().isEmpty());
        EXPECT_EQ(run.unit->currentDrive(), 0);
        // A real recorder needs no file name, so this yes answers the start question. The missing
        // drive is then reported like a missing writable disc.
        run.dialogs.answer(true);
        ASSERT_TRUE(run.burnAndWait());
        EXPECT_FALSE(run.ok);
        EXPECT_EQ(run.dialogs.lastText(), QStringLiteral("Bitte legen Sie ein beschreibares Medium ein !"));
        EXPECT_FALSE(leftovers(t));
    }
    {
        // The name alone is enough for the parameters to be accepted; that the file is missing
        // shows up only when the image is made, with the same message as for a broken source.
        BurnRun run({t.file(QStringLiteral("missing_VCD.mpg")), QStringLiteral("GERMAN")});
        run.chooseImageFile();
        run.dialogs.clear();
        run.dialogs.answer(t.file(QStringLiteral("y.cue")));
        ASSERT_TRUE(run.burnAndWait());
        EXPECT_EQ(run.dialogs.lastText(), QStringLiteral("Error while creating VCD / SVCD !"));
        EXPECT_FALSE(leftovers(t));
    }
}
