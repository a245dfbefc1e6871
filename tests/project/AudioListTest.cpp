/*
 * Checks the music list of a slideshow together with the time and size figures shown for it. The
 * list tests work on real files: makeTone has ffmpeg produce short tones in a source folder,
 * AddAudioFiles copies them into the project folder, and the results are read back from three
 * places that must agree, namely show.audio, Audio.ini and the copies on disk. Messages go to
 * ScriptedDialogs, which records their texts for comparison. Steps within a list test build on
 * each other, so their order matters, while each test sets up its own show.
 */
#include "TestSupport.h"

#include "project/AudioIni.h"
#include "project/AudioList.h"
#include "project/ShowAccounting.h"
#include "project/Slideshow.h"
#include "util/Cp1252.h"
#include "util/ScriptedDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// A short sine tone made by ffmpeg; rate and channel count as given.
QString makeTone(const TempFolder &tmp, const QString &name, int rate, int channels, double seconds)
{
    const QString path = tmp.file(name);
    QStringList args{QStringLiteral("-y"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                     QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                     QStringLiteral("sine=frequency=440:sample_rate=%1:duration=%2").arg(rate).arg(seconds),
                     QStringLiteral("-ac"), QString::number(channels)};
    // MP3 tones get a constant bit rate and neither a Xing header nor an ID3v2 tag, so no header
    // states the length and it has to be worked out from the audio data.
    if (name.endsWith(QLatin1String(".mp3"), Qt::CaseInsensitive))
        args << QStringLiteral("-c:a") << QStringLiteral("libmp3lame") << QStringLiteral("-b:a")
             << QStringLiteral("128k") << QStringLiteral("-write_xing") << QStringLiteral("0")
             << QStringLiteral("-id3v2_version") << QStringLiteral("0");
    // ffmpeg applies output options to the file named after them, so the path has to come last.
    args << path;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one. A failed run is recorded and the path is returned anyway.
    EXPECT_EQ(runProgram(QStringLiteral("ffmpeg"), args, nullptr, 60000), 0) << name.toStdString();
    return path;
}

// The context keeps a pointer to the dialogs, so they must outlive it. Translations come out as
// their number in angle brackets, which lets a test name the expected messages without depending
// on any language's wording.
AudioListContext context(ScriptedDialogs &dialogs)
{
    AudioListContext ctx;
    ctx.dialogs = &dialogs;
    ctx.languageWord = QStringLiteral("ENGLISH");
    ctx.translate = [](int n) { return QStringLiteral("<%1>").arg(n); };
    return ctx;
}

} // namespace

TEST(AudioCopyName, BlankBeforeExtensionDroppedAndBlanksBecomeUnderscores)
{
    // The blank just before the dot vanishes, the others turn into underscores. "Track .MP3" also
    // gets a lower-case ending, while "a b c.WAV" keeps its capitals.
    struct Case { const char *in, *out; };
    for (const Case &c : {Case{"My Song .mp3", "My_Song.mp3"}, Case{"a b c.WAV", "a_b_c.WAV"},
                          Case{"Track .MP3", "Track.mp3"}, Case{"plain.wma", "plain.wma"}})
        EXPECT_EQ(AudioList::AudioCopyName(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

TEST(ShowAccounting, TimesEmptyCellsAndUnreadableCells)
{
    // A readable time counts one second more than it says, an unreadable one counts 3, and an
    // empty cell counts emptySeconds. So " 10 SEC ", "7", "kaputt" and a blank cell give 11 + 8 +
    // 3 + 5 = 27.
    struct Case {
        QStringList times;
        int emptySeconds;
        int total;
        // Zero-based rows whose unreadable time was replaced. Empty cells are not among them.
        std::vector<int> mended;
    };
    const Case cases[] = {
        // 4, 4 and an unreadable time: 5 + 5 + 3.
        {{"4 sec", "4 sec", "x sec"}, ShowAccounting::kEmptyAfterListChange, 13, {2}},
        {{"2 sec", ""}, ShowAccounting::kEmptyAfterListChange, 3 + 5, {}},
        {{"2 sec", ""}, ShowAccounting::kEmptyAfterCellEdit, 3 + 3, {}},
        {{" 10 SEC ", "7", "kaputt", "  "}, ShowAccounting::kEmptyAfterListChange, 11 + 8 + 3 + 5, {2}},
        {{}, ShowAccounting::kEmptyAfterListChange, 0, {}},
    };
    for (const Case &c : cases) {
        std::vector<PictureEntry> pictures(size_t(c.times.size()));
        for (size_t i = 0; i < pictures.size(); ++i)
            pictures[i].GTime = c.times.at(qsizetype(i));
        std::vector<int> mended;
        EXPECT_EQ(ShowAccounting::ShowSeconds(pictures, c.emptySeconds, &mended), c.total) << c.times.join('|').toStdString();
        EXPECT_EQ(mended, c.mended) << c.times.join('|').toStdString();
        // ShowSeconds changes the entries it is given: a mended row now holds a readable time in
        // place of the bad text.
        for (int row : mended)
            EXPECT_EQ(pictures[size_t(row)].GTime, QStringLiteral("3 sec"));
    }

    EXPECT_EQ(ShowAccounting::ShowTimeText(13, 3), QStringLiteral("ca. 13 sec"));
    // A total of zero is exact, so it is shown without "ca.".
    EXPECT_EQ(ShowAccounting::ShowTimeText(0, 0), QStringLiteral("0 sec"));
    EXPECT_EQ(AudioList::AudioTimeText(381), QStringLiteral("ca. 381 sec"));
    EXPECT_EQ(AudioList::AudioTimeText(0), QStringLiteral("0 sec"));
}

TEST(ShowAccounting, SizeEstimateCountsProjectFilesInSubfolders)
{
    TempFolder tmp;
    QDir(tmp.path()).mkpath(QStringLiteral("sub"));
    // 3.4 MB of pictures and 0.9 MB of music: 4.3 rounds to 4, plus 2.
    ASSERT_TRUE(tmp.write(QStringLiteral("a.jpg"), QByteArray(int(3.4 * 1024 * 1024), 'x')));
    // The capital ending must count as music too; without these 0.9 MB the estimate would be 3 + 2
    // = 5.
    ASSERT_TRUE(tmp.write(QStringLiteral("sub/b.MP3"), QByteArray(int(0.9 * 1024 * 1024), 'x')));
    // Large enough to be noticed: if text files counted, 9.3 would round to 9 and the estimate
    // would be 11.
    ASSERT_TRUE(tmp.write(QStringLiteral("ignored.txt"), QByteArray(5 * 1024 * 1024, 'x')));
    EXPECT_EQ(ShowAccounting::SizeEstimateMb(tmp.path()), 6);
    EXPECT_EQ(ShowAccounting::SizeText(6), QStringLiteral("ca. 6 Mb"));
}

TEST(AudioList, AddStopsAtA48kFileAndTheNextLoadDropsItsPredecessors)
{
    if (!haveProgram(QStringLiteral("ffmpeg")))
        GTEST_SKIP() << "ffmpeg missing";
    TempFolder src;
    TempFolder project;
    Slideshow show;
    show.folder = project.path();
    const QString one = makeTone(src, QStringLiteral("One Song .mp3"), 44100, 2, 2.0);
    const QString wav = makeTone(src, QStringLiteral("two.wav"), 44100, 2, 3.0);
    // The sample rate of 48000 is what gets this file refused; the two before it use 44100.
    const QString bad = makeTone(src, QStringLiteral("bad.mp3"), 48000, 2, 1.0);

    ScriptedDialogs dialogs;
    const AudioListContext ctx = context(dialogs);
    QString audioPath;
    // The refused file comes last, so the first title has already been copied when the call fails.
    // The copy stays on disk, but the list in memory remains empty.
    EXPECT_FALSE(AudioList::AddAudioFiles(show, {one, wav, bad}, ctx, audioPath));
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("<10012> bad.mp3 <10013>\r\r<10014>\r\r<10015>"));
    EXPECT_TRUE(QFileInfo::exists(project.file(QStringLiteral("One_Song.mp3"))));
    EXPECT_TRUE(show.audio.empty());

    // Audio.ini was not written; a list naming only the WAV makes the next
    // load remove the unlisted MP3 copy.
    AudioIni::write(project.file(QStringLiteral("Audio.ini")), {QStringLiteral("two.wav")});
    // Loading goes by Audio.ini, not by what lies in the folder: two.wav is taken up and the MP3
    // copy left over from the failed call is deleted.
    AudioList::LoadAudioList(show, ctx);
    ASSERT_EQ(show.audio.size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(project.file(QStringLiteral("One_Song.mp3"))));

    // Drops the earlier refusal, so that the check for no messages covers just the next call.
    dialogs.clear();
    // The source file is untouched by the deletion, so it can be copied again. The new title is
    // appended after the WAV, hence the durations 3 and then 2.
    EXPECT_TRUE(AudioList::AddAudioFiles(show, {one}, ctx, audioPath));
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(show.audio.size(), 2u);
    EXPECT_EQ(show.audio[0].duration, 3);
    EXPECT_EQ(show.audio[1].duration, 2);
    // audioPath is an output: it receives the folder the title was picked from, not the project
    // folder.
    EXPECT_EQ(audioPath, QFileInfo(one).absolutePath());
    EXPECT_EQ(AudioList::UpdateAudioLength(show.audio), 5);

    // Moving a row rewrites Audio.ini at once, without a separate save.
    AudioList::MoveAudioRow(show, 1, 0);
    EXPECT_EQ(AudioIni::read(project.file(QStringLiteral("Audio.ini"))),
              (QStringList{QStringLiteral("One_Song.mp3"), QStringLiteral("two.wav")}));
    // After the move, row 0 is One_Song.mp3. Removing it takes away the line in Audio.ini and the
    // copy in the project folder.
    AudioList::RemoveAudioRows(show, {0});
    EXPECT_EQ(AudioIni::read(project.file(QStringLiteral("Audio.ini"))), QStringList{QStringLiteral("two.wav")});
    EXPECT_FALSE(QFileInfo::exists(project.file(QStringLiteral("One_Song.mp3"))));
}

TEST(AudioList, LimitOf300Titles)
{
    ScriptedDialogs dialogs;
    Slideshow show;
    show.folder = QStringLiteral("/nonexistent");
    // 300 blank entries fill the list exactly, so one more title is refused. Neither the folder
    // nor x.mp3 has to exist for this.
    show.audio.resize(300);
    QString audioPath;
    EXPECT_FALSE(AudioList::AddAudioFiles(show, {QStringLiteral("x.mp3")}, context(dialogs), audioPath));
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("You have reached the maximum of 300 Audio Files, sorry!"));
}

// Titles whose names code page 1252 cannot hold get representable copy
// names, as pictures do: Audio.ini names the copies as they are, so
// reopening keeps them. Two such names that come out alike stay two titles.
TEST(AudioList, NamesOutsideCodePage1252SurviveReopening)
{
    if (!haveProgram(QStringLiteral("ffmpeg")))
        GTEST_SKIP() << "ffmpeg missing";
    TempFolder src;
    TempFolder project;
    Slideshow show;
    show.folder = project.path();
    // Both names have ten Cyrillic letters, so replacing them one for one gives the same copy name
    // twice. The different lengths, 2 and 3 seconds, tell the titles apart later.
    const QString first = makeTone(src, QStringLiteral("Чайковский.mp3"), 44100, 2, 2.0);
    const QString second = makeTone(src, QStringLiteral("Рахманинов.mp3"), 44100, 2, 3.0);
    ScriptedDialogs dialogs;
    const AudioListContext ctx = context(dialogs);
    QString audioPath;
    ASSERT_TRUE(AudioList::AddAudioFiles(show, {first, second}, ctx, audioPath));
    ASSERT_EQ(show.audio.size(), 2u);

    const QStringList listed = AudioIni::read(project.file(QStringLiteral("Audio.ini")));
    ASSERT_EQ(listed.size(), 2);
    EXPECT_NE(listed[0], listed[1]);
    for (const QString &name : listed) {
        // A name the code page cannot hold would be altered when written to Audio.ini and no
        // longer match its file.
        EXPECT_TRUE(Cp1252::canEncode(name)) << name.toStdString();
        EXPECT_TRUE(QFileInfo::exists(project.file(name))) << name.toStdString();
    }

    // Reopening: both copies are listed and still there.
    Slideshow reopened;
    // Only the folder is handed over, so the titles must come from disk and not from the first
    // show.
    reopened.folder = project.path();
    AudioList::LoadAudioList(reopened, ctx);
    ASSERT_EQ(reopened.audio.size(), 2u);
    EXPECT_EQ(reopened.audio[0].duration, 2);
    EXPECT_EQ(reopened.audio[1].duration, 3);
    // Loading deletes MP3 copies that the list does not name, so a name garbled in Audio.ini would
    // cost the user the file.
    for (const QString &name : listed)
        EXPECT_TRUE(QFileInfo::exists(project.file(name))) << name.toStdString();
    // The dialogs were never cleared in this test, so this covers both the adding and the
    // reopening.
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
}
