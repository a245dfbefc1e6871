/*
 * Checks the burner's logic without running a burn job or opening a window: the wording for each
 * language, the parsing of start parameters, the choice of files for a data disc, and the reading
 * of cdrdao output and cue sheets. The tests call these functions directly and compare what they
 * return. Tests that need files build them in a TempFolder of their own, so no state passes from
 * one test to the next. The plan test fills such a folder through put, makes a plan from it and
 * compares the sorted disc paths with a fixed list.
 */
#include "TestSupport.h"
#include "core/BurnCommand.h"
#include "core/BurnTexts.h"
#include "core/DataDiscPlan.h"
#include "core/VideoCdTools.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include <gtest/gtest.h>

using testsupport::TempFolder;

TEST(BurnTexts, GermanForGermanEnglishForEveryOtherLanguage)
{
    // The first column is the language word as it comes from the command line. FRANCE, SPAIN and
    // ITALIAN stand for languages without a translation and must fall back to English.
    struct Case { const char *word; BurnText key; const char *text; };
    const Case cases[] = {
        {"GERMAN", BurnText::NoRecorder, "Es wurde kein geeigneter CD oder DVD-Brenner gefunden!"},
        {"ENGLISH", BurnText::NoRecorder, "No compatible recorder found!"},
        {"FRANCE", BurnText::NoData, "No Data for writing found!"},
        {"SPAIN", BurnText::WriteCd, "Write CD-R"},
        {"ITALIAN", BurnText::Window, "Burning Unit"},
        {"GERMAN", BurnText::DriveLabel, "Bitte wählen Sie Ihren Brenner aus :"},
        {"GERMAN", BurnText::NotEnoughSpace, "Es ist nicht genuegend freier Speicherplatz auf dem Datenträger"},
        {"ENGLISH", BurnText::Erased, "CD-RW erased successfull"},
    };
    // The expected texts go through fromUtf8 because some hold umlauts: the "ä" of "wählen" is two
    // bytes in UTF-8, which fromLatin1 would turn into two characters.
    for (const Case &c : cases)
        EXPECT_EQ(BurnTexts(QString::fromLatin1(c.word))(c.key), QString::fromUtf8(c.text)) << c.word;
}

TEST(BurnCommand, ParametersChooseModeLanguageAndMethod)
{
    // Without parameters there is no command at all, rather than one filled with defaults.
    EXPECT_FALSE(BurnCommand::parse({}).has_value());

    // The file name alone decides the disc type. "_SVCD" sets both flags, so superVideoCd comes on
    // top of videoCd and does not replace it. The source folder is the path up to and including
    // the last slash: "/v/Title_SVCD-480x576.mpg" gives "/v/".
    const auto svcd = BurnCommand::parse({QStringLiteral("/v/Title_SVCD-480x576.mpg"), QStringLiteral("ENGLISH"),
                                          QStringLiteral("USETAO")});
    ASSERT_TRUE(svcd);
    EXPECT_TRUE(svcd->videoCd);
    EXPECT_TRUE(svcd->superVideoCd);
    EXPECT_TRUE(svcd->useTao);
    EXPECT_EQ(svcd->languageWord, QStringLiteral("ENGLISH"));
    EXPECT_EQ(svcd->sourceFolder, QStringLiteral("/v/"));

    // Leaving out the later parameters gives GERMAN and no TAO. The upper-case extension must not
    // keep the name from being recognised.
    const auto vcd = BurnCommand::parse({QStringLiteral("/v/Title_VCD.MPG")});
    ASSERT_TRUE(vcd);
    EXPECT_TRUE(vcd->videoCd);
    EXPECT_FALSE(vcd->superVideoCd);
    EXPECT_FALSE(vcd->useTao);
    EXPECT_EQ(vcd->languageWord, QStringLiteral("GERMAN"));

    // A path ending in a slash is a data disc and is kept unchanged as the source folder. The "CD"
    // inside "CDROM" must not be mistaken for a video disc mark.
    const auto data = BurnCommand::parse({QStringLiteral("/r/CDROM-Diashow/"), QStringLiteral("GERMAN")});
    ASSERT_TRUE(data);
    EXPECT_FALSE(data->videoCd);
    EXPECT_EQ(data->sourceFolder, QStringLiteral("/r/CDROM-Diashow/"));
}

namespace {

// A failed ASSERT leaves only this helper, not the calling test, and needs a void return type. The
// file is closed when f goes out of scope, so the bytes are on disk once put returns.
void put(const QString &path, const QByteArray &bytes = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

QStringList discPaths(const DataDiscPlan &plan)
{
    QStringList out;
    for (const auto &f : plan.files)
        out << f.discPath;
    return out;
}

} // namespace

TEST(DataDiscPlan, FilterAndSkipRulesWithTheirStatusLines)
{
    TempFolder t;
    const QString root = t.path() + u'/';
    // Both sides of the length limit: 103 + 4 characters make 107, the longest name still kept,
    // and 104 + 4 make 108, the first one skipped.
    const QString name107 = QString(103, u'a') + QStringLiteral(".jpg");
    const QString name108 = QString(104, u'b') + QStringLiteral(".jpg");
    // The folder is refused for its long name, and deep.jpg inside it goes with it, though its own
    // name would pass.
    const QString longFolder = QString(128, u'f');
    // Mixes names the filter keeps with three it drops: notes.txt, Diashow.log and readme.
    // Photo.JPEG shows that the case of the extension does not matter.
    for (const char *n : {"Autorun.inf", "Settings.ini", "Language.ini", "gdiplus.dll", "show.ply", "song.mp3",
                          "tone.wav", "Old.exe", "Photo.JPEG", "notes.txt", "Diashow.log", "readme"})
        put(root + QLatin1String(n));
    put(root + name107);
    put(root + name108);
    put(root + QStringLiteral("Diashow_0001/001.jpg"), QByteArray(5000, 'p'));
    put(root + QStringLiteral("Diashow_0001/Pictures.ini"));
    put(root + QStringLiteral("RECYCLED/old.jpg"));
    put(root + longFolder + QStringLiteral("/deep.jpg"));
    // The player: a program without extension.
    put(root + QStringLiteral("Diashow-Player"));
    // The readme file has no extension either but gets no execute bit, and it must stay off the
    // disc.
    QFile::setPermissions(root + QStringLiteral("Diashow-Player"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A picture that cannot be read: its link points nowhere.
    ASSERT_TRUE(QFile::link(root + QStringLiteral("gone.jpg"), root + QStringLiteral("broken.jpg")));

    const DataDiscPlan plan = DataDiscPlan::make(root);
    QStringList expected{QStringLiteral("Autorun.inf"), QStringLiteral("Settings.ini"), QStringLiteral("Language.ini"),
                         QStringLiteral("gdiplus.dll"), QStringLiteral("show.ply"), QStringLiteral("song.mp3"),
                         QStringLiteral("tone.wav"), QStringLiteral("Old.exe"), QStringLiteral("Photo.JPEG"), name107,
                         QStringLiteral("Diashow-Player"), QStringLiteral("Diashow_0001/001.jpg"),
                         QStringLiteral("Diashow_0001/Pictures.ini")};
    QStringList got = discPaths(plan);
    // Both lists are sorted because the order in which the plan gathers files is not part of this
    // check.
    expected.sort();
    got.sort();
    EXPECT_EQ(got, expected);
    EXPECT_EQ(plan.root, root);
    EXPECT_TRUE(plan.folders.contains(QStringLiteral("Diashow_0001")));
    EXPECT_FALSE(plan.folders.contains(QStringLiteral("RECYCLED")));

    const QStringList &s = plan.statusLines;
    EXPECT_TRUE(s.contains(QStringLiteral(">>> SKIPING RECYCLE BIN")));
    EXPECT_TRUE(s.contains(QStringLiteral(">>> SKIPING; FILE NAME LENGTH > 107 ") + name108));
    EXPECT_TRUE(s.contains(QStringLiteral(">>> SKIPING; FILE IS IN USE broken.jpg")));
    // This message takes two entries, the reason and then the folder name indented by five spaces.
    // The ASSERT stops the test when the reason is missing; otherwise indexOf's -1 would make the
    // next check read entry 0.
    const qsizetype invalid =
        s.indexOf(QStringLiteral(">>> SKIPING INVALID FILE NAME (LENGTH OF FILE NAME MUST BE LESS THAN 64)"));
    ASSERT_GE(invalid, 0);
    EXPECT_EQ(s.value(invalid + 1), QStringLiteral("     ") + longFolder);
    EXPECT_EQ(s.last(), QStringLiteral(">>> ADD FILES/DIRS TO CD DONE."));

    // The list shows what the filter keeps, the skipped ones included.
    QStringList listed;
    // Reduced to bare file names, so the picture in RECYCLED appears as "old.jpg".
    for (const auto &f : plan.listed)
        listed << QFileInfo(f.localPath).fileName();
    EXPECT_TRUE(listed.contains(name108));
    EXPECT_TRUE(listed.contains(QStringLiteral("old.jpg")));
    EXPECT_FALSE(listed.contains(QStringLiteral("notes.txt")));
    EXPECT_FALSE(listed.contains(QStringLiteral("readme")));
}

TEST(DataDiscPlan, NothingToBurnInAMissingEmptyOrForeignFolder)
{
    TempFolder t;
    EXPECT_TRUE(DataDiscPlan::make(t.path() + QStringLiteral("/missing/")).listed.isEmpty());
    // The path is passed without a closing slash here, unlike in the plan test above; an empty
    // folder must still give an empty list.
    EXPECT_TRUE(DataDiscPlan::make(t.path()).listed.isEmpty());
    // A folder with files is as good as empty when the filter accepts none of them; neither .txt
    // nor .png counts.
    put(t.file(QStringLiteral("a.txt")));
    put(t.file(QStringLiteral("b.png")));
    EXPECT_TRUE(DataDiscPlan::make(t.path()).listed.isEmpty());
}


TEST(VideoCdTools, CdrdaoProgressTakesTheNewestLine)
{
    // cdrdao rewrites its progress line with a carriage return, so one read can hold several
    // states. Here 1 of 10 and 7 of 10 arrive together, and the later pair (7, 10) must win.
    const auto p = VideoCdTools::cdrdaoProgress(QStringLiteral(
        "Starting write at speed 48...\nWrote 1 of 10 MB (Buffers 100%  96%).\rWrote 7 of 10 MB (Buffers 100%  99%).\r"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->first, 7);
    EXPECT_EQ(p->second, 10);
    EXPECT_FALSE(VideoCdTools::cdrdaoProgress(QStringLiteral("ERROR: Cannot setup device")));
}

TEST(VideoCdTools, CueSheetWithoutTrackFileIsRefused)
{
    TempFolder t;
    // The sheet itself is valid and names a.bin, which does not exist yet. The same sheet is
    // accepted below once that file is there, so the refusal hangs on the track file.
    put(t.file(QStringLiteral("a.cue")), "FILE \"a.bin\" BINARY\r\n  TRACK 01 MODE2/2352\r\n    INDEX 01 00:00:00\r\n");
    EXPECT_TRUE(VideoCdTools::cueTrackFile(t.file(QStringLiteral("a.cue"))).isEmpty());
    // 2352 bytes are one raw sector, the size the sheet's MODE2/2352 track declares. The relative
    // name in the sheet is resolved against the sheet's own folder.
    put(t.file(QStringLiteral("a.bin")), QByteArray(2352, '\0'));
    EXPECT_EQ(VideoCdTools::cueTrackFile(t.file(QStringLiteral("a.cue"))), t.file(QStringLiteral("a.bin")));
    put(t.file(QStringLiteral("junk.cue")), "not a cue sheet");
    EXPECT_TRUE(VideoCdTools::cueTrackFile(t.file(QStringLiteral("junk.cue"))).isEmpty());
}
