// Step 2 in the running main window: the example slideshow gets music from
// real files made by ffmpeg, which is listed, played, removed and moved, with
// the counters of step 1 following.

#include "AppFixture.h"

#include "audio/CheckAudioForm.h"
#include "mainwindow/AudioTabsheet.h"
#include "mainwindow/SlideshowLifecycle.h"
#include "mainwindow/fMain.h"
#include "mainwindow/fOpen.h"
#include "project/AudioIni.h"
#include "project/AudioList.h"
#include "util/IniFile.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMediaPlayer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <iterator>

using testsupport::haveProgram;
using testsupport::runProgram;

namespace {

struct Tone {
    // The extension decides the format: ".mp3" adds the encoder and tag options, while other names
    // leave the choice to ffmpeg.
    const char *name;
    int rate;
    double seconds;
    const char *artist;   // written as an ID3v2 tag into MP3 files
    // Stereo unless a test asks for mono, which the audio page refuses.
    int channels = 2;
};

// A sine tone made by ffmpeg; MP3s start with their first frame.
QString makeTone(const testsupport::TempFolder &folder, const Tone &t)
{
    const QString path = folder.file(QString::fromUtf8(t.name));
    QStringList args{"-y", "-loglevel", "error", "-f", "lavfi", "-i",
                     QString("sine=frequency=440:sample_rate=%1:duration=%2").arg(t.rate).arg(t.seconds), "-ac",
                     QString::number(t.channels)};
    if (path.endsWith(".mp3"))
        args << "-c:a" << "libmp3lame" << "-b:a" << "128k" << "-write_xing" << "0" << "-id3v2_version" << "3"
             << "-metadata" << QString("artist=%1").arg(t.artist);
    // The output path has to come last, because ffmpeg applies options to the file that follows
    // them.
    args << path;
    // A failed run is reported with the tone's name, but the path is returned all the same. Later
    // checks then fail on a file that isn't there.
    EXPECT_EQ(runProgram("ffmpeg", args, nullptr, 60000), 0) << t.name;
    return path;
}

// The main window after a first start, with the example slideshow open on
// step 2.
struct Page {
    // The order of these members matters. They are destroyed from the bottom up, so the form goes
    // before the dialogs, context and account it works with.
    FreshAccount account;
    AppContext ctx;
    ScriptedDialogs dialogs;
    std::unique_ptr<TMainForm> form;
    testsupport::TempFolder music;

    explicit Page(const QString &locale = "de_DE")
    {
        // The preview player as the program makes it (set in its main()).
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
        // Set before the account starts and the form is built, so questions already go to the
        // scripted dialogs and not to a real window that would block the test.
        ctx.dialogs = &dialogs;
        account.start(ctx, "Lumetra", locale);
        form = std::make_unique<TMainForm>(ctx);
        // Replaced by an empty function, so that the form can't end the test process through it.
        form->endProcess = [] {};
        // The selection dialog picks the example slideshow, number 0001.
        form->lifecycle().execDialog = [](QDialog &d) {
            // The cast relies on Open() passing a TOpenForm. If the lifecycle runs another dialog
            // through this hook during a test, this function has to tell them apart first.
            auto &open = static_cast<TOpenForm &>(d);
            open.refill();
            for (int i = 0; i < open.OpenListBox->count(); ++i) {
                QListWidgetItem *item = open.OpenListBox->item(i);
                // Compares just the first word of the entry, so a slideshow title ending in
                // "_0001" can't match. Entries that don't match are deselected, which removes any
                // earlier choice.
                item->setSelected(item->text().section(' ', 0, 0).endsWith("_0001"));
            }
            open.OpenBitBtn->click();
            return d.result();
        };
        form->resize(1024, 768);
        form->show();
        // The hook must be in place by now, as Open() runs the dialog. Page index 1 is step 2.
        form->lifecycle().Open();
        form->SlideshowPageControl->setCurrentIndex(1);
        QApplication::processEvents();
    }
    // Runs before any member is destroyed, so the window is hidden while everything it uses still
    // exists.
    ~Page() { form->hide(); }

    AudioTabsheet &page() { return form->audioPage(); }
    Slideshow &show() { return form->lifecycle().show(); }
    // Asked anew on each call, so it follows the slideshow that is open at that moment.
    QString folder() { return show().folder; }
    // Reads the file on disk, not the list in memory, so a comparison with it shows what was
    // really saved.
    QStringList audioIni() { return AudioIni::read(folder() + "/Audio.ini"); }
    // The cell must have an item; there is no check for null.
    QString cellText(int row, int column) { return page().AudioGrid->item(row, column)->text(); }
    QStringList column(int column)
    {
        QStringList cells;
        for (int r = 0; r < page().AudioGrid->rowCount(); ++r)
            cells << cellText(r, column);
        return cells;
    }
    // Needs at least one row, because the last one given becomes the current cell.
    void select(std::initializer_list<int> rows)
    {
        page().AudioGrid->clearSelection();
        for (int r : rows)
            page().AudioGrid->selectionModel()->select(page().AudioGrid->model()->index(r, 0),
                                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // NoUpdate moves the current cell without touching the selection. The default would
        // replace the rows just selected with this single one.
        page().AudioGrid->setCurrentCell(*std::prev(rows.end()), 0, QItemSelectionModel::NoUpdate);
    }
};

} // namespace

TEST(AudioPage, ThreeMp3sAndAWavAddedListedPlayedRemovedAndMoved)
{
    if (!haveProgram("ffmpeg"))
        GTEST_SKIP() << "ffmpeg missing";
    Page p;
    TMainForm &f = *p.form;
    AudioTabsheet &page = p.page();
    // Must stop the test on failure, since the next line reads the first entry.
    ASSERT_EQ(p.show().audio.size(), 1u);   // the example's own title
    const int example = p.show().audio[0].duration;
    ASSERT_GT(example, 0);
    EXPECT_EQ(p.column(AudioTabsheet::PLTitle), QStringList{"Herbstmelodie"});
    EXPECT_EQ(f.AudioTimeLabel->text(), QString("ca. %1 sec").arg(example));

    const QStringList files = {
        makeTone(p.music, {"Erster Song .mp3", 44100, 3, "Anna"}),
        makeTone(p.music, {"zwei.mp3", 44100, 2, "Bert"}),
        makeTone(p.music, {"drei.mp3", 44100, 4, "Clara"}),
        makeTone(p.music, {"vier.wav", 44100, 5, ""}),
    };
    // Queued before the click, because the file dialog is opened and answered while click() is
    // still running.
    p.dialogs.answer(files);
    page.OpenAudioBitBtn->click();
    ASSERT_EQ(p.dialogs.shown().size(), 1u) << p.dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(p.dialogs.shown()[0].kind, "opens");
    EXPECT_EQ(p.dialogs.shown()[0].title, p.ctx.Translate(1003));

    // In the folder the blank inside "Erster Song .mp3" becomes an underscore and the one before
    // the extension is dropped. The grid then shows the name without extension, with a capital
    // first letter and the rest in lower case.
    const QStringList names = {"Herbstmelodie.mp3", "Erster_Song.mp3", "zwei.mp3", "drei.mp3", "vier.wav"};
    EXPECT_EQ(p.audioIni(), names);
    EXPECT_EQ(p.column(AudioTabsheet::PLTitle), QStringList({"Herbstmelodie", "Erster_song", "Zwei", "Drei", "Vier"}));
    // Skips row 0, the example's own title, whose tag this test says nothing about.
    EXPECT_EQ(p.column(AudioTabsheet::PLArtist).mid(1), QStringList({"Anna", "Bert", "Clara", ""}));
    EXPECT_EQ(p.column(AudioTabsheet::PLDuration).mid(1), QStringList({"3 sec", "2 sec", "4 sec", "5 sec"}));
    EXPECT_EQ(p.cellText(1, AudioTabsheet::PLPath), p.folder() + "/Erster_Song.mp3");
    EXPECT_EQ(f.AudioTrackLBL->text(), "5");
    // The four added files last 3 + 2 + 4 + 5 = 14 seconds.
    EXPECT_EQ(f.AudioTimeLabel->text(), QString("ca. %1 sec").arg(example + 14));
    EXPECT_EQ(page.selectedRows(), std::vector<int>{0});
    // The folder of the chosen files is remembered in the settings.
    EXPECT_EQ(p.ctx.settings.audioPath, p.music.path());
    EXPECT_TRUE(p.ctx.modified);
    EXPECT_TRUE(f.lifecycle().audioChanged);

    // Play takes the selected title; Stop stops it. No sound device needed.
    p.select({2});
    page.PlayBitBtn->click();
    ASSERT_NE(page.player(), nullptr);
    EXPECT_EQ(page.player()->source(), QUrl::fromLocalFile(p.folder() + "/zwei.mp3"));
    // Asks only for "not stopped", so the check doesn't depend on the player having reached one
    // particular state.
    EXPECT_NE(page.player()->playbackState(), QMediaPlayer::StoppedState);
    page.StopBitBtn->click();
    EXPECT_EQ(page.player()->playbackState(), QMediaPlayer::StoppedState);
    // A click on another row makes it the player's file.
    QTest::mouseClick(page.AudioGrid->viewport(), Qt::LeftButton, {},
                      page.AudioGrid->visualRect(page.AudioGrid->model()->index(3, 0)).center());
    QApplication::processEvents();
    EXPECT_EQ(page.selectedRows(), std::vector<int>{3});
    EXPECT_EQ(page.player()->source(), QUrl::fromLocalFile(p.folder() + "/drei.mp3"));

    // Remove "zwei" after the question; the counters follow at once.
    p.dialogs.clear();
    // Answers the coming question with yes. The log was cleared first, so the text comparison
    // below sees this one question alone.
    p.dialogs.answer(true);
    p.select({2});
    // The title is played first, so that the removal has to deal with a file the player holds.
    // Afterwards the player must have no source and the file must be gone from the folder.
    page.PlayBitBtn->click();
    page.DeleteAudioBitBtn->click();
    EXPECT_EQ(p.dialogs.texts(), QStringList{p.ctx.Translate(1006) + "?"});
    EXPECT_EQ(page.player()->source(), QUrl());
    EXPECT_FALSE(QFileInfo::exists(p.folder() + "/zwei.mp3"));
    EXPECT_EQ(p.audioIni(), QStringList({"Herbstmelodie.mp3", "Erster_Song.mp3", "drei.mp3", "vier.wav"}));
    EXPECT_EQ(f.AudioTrackLBL->text(), "4");
    // 14 added seconds less the 2 of "zwei" leave 12.
    EXPECT_EQ(f.AudioTimeLabel->text(), QString("ca. %1 sec").arg(example + 12));

    // Drag the WAV and the first MP3 to the top: Audio.ini follows.
    page.moveRows({1, 3}, 0);
    // Rows 1 and 3 arrive as rows 0 and 1 in their old order, and the others close up behind them.
    // The moved rows stay selected in their new places.
    EXPECT_EQ(p.audioIni(), QStringList({"Erster_Song.mp3", "vier.wav", "Herbstmelodie.mp3", "drei.mp3"}));
    EXPECT_EQ(p.column(AudioTabsheet::PLTitle), QStringList({"Erster_song", "Vier", "Herbstmelodie", "Drei"}));
    EXPECT_EQ(page.selectedRows(), std::vector<int>({0, 1}));
    // Dropped below the last row: the end.
    page.moveRows({0}, 4);
    // The target is an insertion point counted before the row is taken out, so 4, the number of
    // rows, means behind the last one.
    EXPECT_EQ(p.audioIni(), QStringList({"vier.wav", "Herbstmelodie.mp3", "drei.mp3", "Erster_Song.mp3"}));

    // Back to step 1: the preview stops, the list is read again from
    // Audio.ini, the counters agree.
    p.select({0});
    // Started so that the step change has something to stop.
    page.PlayBitBtn->click();
    f.AdvGlowButton4->click();
    ASSERT_EQ(f.SlideshowPageControl->currentIndex(), 0);
    EXPECT_EQ(page.player()->playbackState(), QMediaPlayer::StoppedState);
    // Going back to step 1 resets the mark set when titles were added. The grid still has the
    // moved order, although it has been read again.
    EXPECT_FALSE(f.lifecycle().audioChanged);
    EXPECT_EQ(p.column(AudioTabsheet::PLTitle), QStringList({"Vier", "Herbstmelodie", "Drei", "Erster_song"}));
    EXPECT_EQ(f.AudioTrackLBL->text(), "4");
    EXPECT_EQ(f.AudioTimeLabel->text(), QString("ca. %1 sec").arg(example + 12));
    EXPECT_EQ(f.PicNrLabel->text(), QString::number(p.show().pictures.size()));

    // Opening a slideshow lets go of the title being played.
    f.SlideshowPageControl->setCurrentIndex(1);
    p.select({1});
    page.PlayBitBtn->click();
    // The hook picks the same slideshow again, so four rows are expected afterwards. What must
    // change is the player, which has to give up its file even though it belongs to this very
    // slideshow.
    f.lifecycle().Open();
    EXPECT_EQ(page.player()->source(), QUrl());
    EXPECT_EQ(page.AudioGrid->rowCount(), 4);
    EXPECT_TRUE(p.dialogs.unexpected().isEmpty()) << p.dialogs.unexpected().join(" | ").toStdString();
}

TEST(AudioPage, A48kHzFileStopsTheAddWithItsMessage)
{
    if (!haveProgram("ffmpeg"))
        GTEST_SKIP() << "ffmpeg missing";
    Page p;
    const QStringList before = p.audioIni();
    const QString good = makeTone(p.music, {"gut.mp3", 44100, 1, "A"});
    const QString bad = makeTone(p.music, {"schnell.mp3", 48000, 1, "B"});
    const QString after = makeTone(p.music, {"danach.wav", 44100, 1, ""});
    // The refused file stands in the middle on purpose: the one before it has been handled
    // already, the one after it must not be reached.
    p.dialogs.answer(QStringList{good, bad, after});
    p.page().OpenAudioBitBtn->click();
    EXPECT_EQ(p.dialogs.lastText(), p.ctx.Translate(10012) + " schnell.mp3 " + p.ctx.Translate(10013) + "\r\r"
                                        + p.ctx.Translate(10014) + "\r\r" + p.ctx.Translate(10015));
    // Not even the accepted first file is entered. Adding is all or nothing for Audio.ini and the
    // grid, though not for the copies in the folder.
    EXPECT_EQ(p.audioIni(), before);
    EXPECT_EQ(p.page().AudioGrid->rowCount(), int(before.size()));
    EXPECT_FALSE(QFileInfo::exists(p.folder() + "/danach.wav"));
    // The copy made before the refused file goes with the next reading.
    EXPECT_TRUE(QFileInfo::exists(p.folder() + "/gut.mp3"));
    p.page().LoadAudioList();
    EXPECT_FALSE(QFileInfo::exists(p.folder() + "/gut.mp3"));
}

TEST(AudioPage, RefusedFilesAndTheirMessages)
{
    if (!haveProgram("ffmpeg"))
        GTEST_SKIP() << "ffmpeg missing";
    Page p;
    // Keeps a place for the file name, as three of the cases share this text and differ in nothing
    // but the name.
    const QString notCd = p.ctx.Translate(10012) + " %1 " + p.ctx.Translate(10013) + "\r\r" + p.ctx.Translate(10014)
                          + "\r\r" + p.ctx.Translate(10015);
    const QString junked = makeTone(p.music, {"kaputt.mp3", 44100, 1, "C"});
    // Bytes that are no frame before the first one, as a damaged download has.
    testsupport::writeFile(junked, QByteArray(417, '\x11') + testsupport::readFile(junked));
    struct Case { QString file; QString message; };
    const Case cases[] = {
        {makeTone(p.music, {"schnell.mp3", 48000, 1, "B"}), notCd.arg("schnell.mp3")},
        {makeTone(p.music, {"mono.wav", 44100, 1, "", 1}), notCd.arg("mono.wav")},
        {makeTone(p.music, {"hoch.wav", 48000, 1, ""}), notCd.arg("hoch.wav")},
        {junked, "The File " + junked + " seems to be broken, please repair with a mp3 repair tool or use another mp3!"},
    };
    for (const Case &c : cases) {
        // Cleared for each case, so lastText() can't return the message of the case before.
        p.dialogs.clear();
        p.dialogs.answer(QStringList{c.file});
        p.page().OpenAudioBitBtn->click();
        // The sampling and channel refusals name the bare file, while the message for a damaged
        // MP3 gives the full path.
        EXPECT_EQ(p.dialogs.lastText(), c.message);
        EXPECT_EQ(p.audioIni(), QStringList{"Herbstmelodie.mp3"});
        // Unlike a good file chosen ahead of a refused one, the refused file itself must leave no
        // copy behind.
        EXPECT_FALSE(QFileInfo::exists(p.folder() + "/" + QFileInfo(c.file).fileName())) << c.file.toStdString();
    }
}

TEST(AudioPage, CommandsWithoutASelectionSayWhatIsMissing)
{
    Page p;
    AudioTabsheet &page = p.page();
    page.AudioGrid->clearSelection();
    page.PlayBitBtn->click();
    page.InfoBitBtn->click();
    page.DeleteAudioBitBtn->click();
    page.AudioGridClick();
    // The texts follow the order of the calls. Play and info share one message; delete and the
    // direct grid call have their own.
    EXPECT_EQ(p.dialogs.texts(), QStringList({p.ctx.Translate(10023), p.ctx.Translate(10023), p.ctx.Translate(10018),
                                              p.ctx.Translate(10020)}));
    EXPECT_EQ(page.AudioGrid->rowCount(), 1);

    // A click on the empty part of the list below the titles says nothing.
    p.dialogs.clear();
    page.AudioGrid->show();
    const QRect last = page.AudioGrid->visualRect(page.AudioGrid->model()->index(0, 0));
    // Makes sure that the point clicked next, 15 pixels below the last row, is still inside the
    // list. Otherwise the check would pass without testing anything.
    ASSERT_LT(last.bottom() + 20, page.AudioGrid->viewport()->height());
    QTest::mouseClick(page.AudioGrid->viewport(), Qt::LeftButton, {}, QPoint(last.center().x(), last.bottom() + 15));
    QApplication::processEvents();
    EXPECT_TRUE(p.dialogs.texts().isEmpty()) << p.dialogs.texts().join('|').toStdString();

    // A full list refuses before the file dialog.
    p.dialogs.clear();
    // Fills the list in memory with blank entries, which reaches the limit without 300 real files.
    p.show().audio.resize(AudioList::kMaxTitles);
    page.OpenAudioBitBtn->click();
    // The refusal is the only text logged, and no file answer was queued for this click.
    EXPECT_EQ(p.dialogs.texts(), QStringList{"Maximal 300 Audio-Dateien sind in einer Diashow möglich, sorry!"});
}

TEST(AudioPage, DeleteKeyAsksAndAnsweringNoKeepsTheTitle)
{
    // No answer is queued for this test. The title stays, so the scripted dialogs treat an
    // unanswered question as no.
    Page p;
    p.select({0});
    p.page().AudioGrid->setFocus();
    QTest::keyClick(p.page().AudioGrid, Qt::Key_Delete);
    EXPECT_EQ(p.dialogs.texts(), QStringList{p.ctx.Translate(1006) + "?"});
    EXPECT_EQ(p.audioIni(), QStringList{"Herbstmelodie.mp3"});
    EXPECT_TRUE(QFileInfo::exists(p.folder() + "/Herbstmelodie.mp3"));
}

TEST(AudioPage, AudioInfoShowsTheSelectedTitle)
{
    Page p;
    p.select({0});
    p.page().InfoBitBtn->click();
    CheckAudioForm &info = p.page().infoWindow();
    EXPECT_TRUE(info.isVisible());
    EXPECT_EQ(info.check().sampleRateText(), "44100");
    EXPECT_EQ(info.check().stereoMarker(), "STEREO");
    // Its duration rows take the caption of the grid's duration column.
    QString durationLabel;
    // The label stays empty if the panel has no such field, and the comparison below then fails.
    for (const AudioInfoField &field : info.check().mp3Panel().fields)
        if (field.name == "DurationText")
            durationLabel = field.label;
    EXPECT_EQ(durationLabel, "Dauer: ");
    // Closes the separate info window before the main form is taken down.
    info.close();
}

TEST(AudioPage, RipperHandOffWithoutAndWithTheRipper)
{
    Page p;
    // The program folder already ends with a separator, so the name is simply appended.
    const QString ripper = p.ctx.folders.programFolder + "Ripper";
    p.page().StartRipperBitBtn->click();
    EXPECT_EQ(p.dialogs.texts(), QStringList{"Error starting " + ripper});
    // The settings are written before the start is tried, so the folder is there even though no
    // ripper exists yet.
    EXPECT_EQ(IniFile(p.ctx.folders.settingsFolder + "Ripper.ini").ReadString("SETTINGS", "DiashowDir"), p.folder());
    EXPECT_EQ(p.page().AudioGrid->rowCount(), 1);

    if (!haveProgram("ffmpeg"))
        GTEST_SKIP() << "ffmpeg missing";
    // A ripper that writes one track and lists it, as the real one does.
    const QString track = makeTone(p.music, {"Track01.wav", 44100, 2, ""});
    // The script takes the slideshow folder out of Ripper.ini, strips the carriage return of the
    // line end, copies the track there and adds its name to Audio.ini. Both paths are filled in by
    // one arg() call, so a percent sign in the first can't be taken for a place marker of the
    // second.
    testsupport::writeFile(ripper, QString("#!/bin/sh\n"
                                           "dir=$(sed -n 's/^DiashowDir=//p' '%1Ripper.ini' | tr -d '\\r')\n"
                                           "cp '%2' \"$dir/Track01.wav\"\n"
                                           "printf 'Track01.wav\\r\\n' >> \"$dir/Audio.ini\"\n")
                                       .arg(p.ctx.folders.settingsFolder, track)
                                       .toUtf8());
    // Without the execute right the start would fail, and the test would see the error message
    // again.
    QFile::setPermissions(ripper, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    p.dialogs.clear();
    // The results are checked right after the click, so the page has to wait for the ripper to end
    // and read the list again before click() returns.
    p.page().StartRipperBitBtn->click();
    EXPECT_TRUE(p.dialogs.texts().isEmpty()) << p.dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(p.column(AudioTabsheet::PLTitle), QStringList({"Herbstmelodie", "Track01"}));
    EXPECT_EQ(p.form->AudioTrackLBL->text(), "2");
    EXPECT_TRUE(p.form->lifecycle().audioChanged);
}

TEST(AudioPage, ShowLengthOfThePictureListAndItsLighterForm)
{
    Page p;
    TMainForm &f = *p.form;
    // A reference into the open slideshow. Changes made here don't reach the labels until
    // UpdateShowLength is called.
    std::vector<PictureEntry> &pictures = p.show().pictures;
    pictures.resize(3);
    pictures[0].GTime = "4 sec";
    pictures[1].GTime = "4 sec";
    pictures[2].GTime = "vier";
    // The result lists the rows whose time could not be used, counted from 0. "vier" is no number
    // of seconds, so row 2 is reported and set to "3 sec".
    EXPECT_EQ(f.UpdateShowLength(), std::vector<int>{2});
    EXPECT_EQ(pictures[2].GTime, "3 sec");
    EXPECT_EQ(f.ShowTimeLabel->text(), "ca. 13 sec");
    EXPECT_EQ(f.PicNrLabel->text(), "3");
    EXPECT_EQ(f.ZielfensterLabel->text(), p.ctx.Translate(594) + " 3 " + p.ctx.Translate(595));
    EXPECT_TRUE(f.ShowCDSizeLabel->text().startsWith("ca. ")) << f.ShowCDSizeLabel->text().toStdString();

    pictures[2].GTime.clear();
    // A marker text no calculation would produce. If it survives the call with true, the size
    // label was not written at all.
    f.ShowCDSizeLabel->setText("unchanged");
    EXPECT_TRUE(f.UpdateShowLength(true).empty());
    EXPECT_EQ(f.ShowTimeLabel->text(), "ca. 13 sec");
    EXPECT_EQ(f.ShowCDSizeLabel->text(), "unchanged");
    // The full call does take the emptied entry into account: the time goes from 13 to 15 seconds.
    f.UpdateShowLength();
    EXPECT_EQ(f.ShowTimeLabel->text(), "ca. 15 sec");
}

TEST(AudioPage, ColumnHeadersByLanguage)
{
    struct Case { const char *locale; QStringList headers; };
    // French stands for a language without headers of its own and gets the English ones.
    const Case cases[] = {
        {"de_DE", {"Titel", "Künstler", "Album", "Genre", "Pfad", "Dauer"}},
        {"en_US", {"Title", "Artist", "Album", "Genre", "Path", "Duration"}},
        {"fr_FR", {"Title", "Artist", "Album", "Genre", "Path", "Duration"}},
    };
    for (const Case &c : cases) {
        // A new account and main window for each language, because the locale is set when the
        // account starts.
        Page p(c.locale);
        QStringList headers;
        // Runs over the columns the grid really has, so an extra or missing column fails the
        // comparison too.
        for (int i = 0; i < p.page().AudioGrid->columnCount(); ++i)
            headers << p.page().AudioGrid->horizontalHeaderItem(i)->text();
        EXPECT_EQ(headers, c.headers) << c.locale;
    }
}
