// The examination behind "Audio Info" and the acceptance of new titles, its
// window, and melvora-make info.

#include "AudioTestFiles.h"
#include "TestSupport.h"

#include "audio/AudioCheck.h"
#include "audio/AudioTitleInfo.h"
#include "audio/ByteSource.h"
#include "audio/MpegFrameScan.h"
#include "app/AppContext.h"
#include "audio/CheckAudioForm.h"
#include "util/ScriptedDialogs.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using testsupport::TempFolder;

namespace {

// Low byte first, as RIFF files store numbers: 44100 is 0xAC44 and becomes the bytes 44 AC.
QByteArray le16(unsigned v) { return QByteArray(1, char(v)) + char(v >> 8); }
// The lower half goes first, so 1764000, which is 0x001AEAA0, becomes A0 EA 1A 00.
QByteArray le32(unsigned v) { return le16(v & 0xFFFF) + le16(v >> 16); }

// A canonical 44-byte WAV header followed by `dataSize` zero bytes.
QByteArray wav(quint16 channels, quint32 rate, quint16 bits, quint32 dataSize)
{
    // Bytes for one sample of all channels together: 2 channels of 16 bits give 4, mono with 8
    // bits gives 1, 6 channels of 16 bits give 12.
    const unsigned align = channels * bits / 8;
    // The RIFF size leaves out its own 8 leading bytes, so it is 36 plus the data and not 44 plus
    // the data. The format block is 16 bytes long, and its tag 1 stands for plain PCM.
    return "RIFF" + le32(36 + dataSize) + "WAVEfmt " + le32(16) + le16(1) + le16(channels) + le32(rate)
           + le32(rate * align) + le16(align) + le16(bits) + "data" + le32(dataSize) + QByteArray(dataSize, '\0');
}

QString fixture(const char *name)
{
    return testsupport::testDataDir() + "/audio/" + name;
}

TEST(AudioCheck, WavPanelCountsFourBytesPerSampleFrame)
{
    struct Case {
        quint16 channels;
        quint32 rate;
        quint16 bits;
        const char *duration, *channelMode, *stereo;
    };
    // All three files hold 1764000 data bytes at 44100 Hz. Divided by four that is 441000 frames,
    // or 10 seconds, whatever the channels and bits in the header say. The panel is expected to
    // keep to this reckoning.
    const Case cases[] = {
        {2, 44100, 16, "0:00:10", "Joint Stereo", "STEREO"},
        {1, 44100, 8, "0:00:10", "Mono", ""},           // plays 40 s
        {6, 44100, 16, "0:00:10", "Joint Stereo", "STEREO"},
    };
    TempFolder dir;
    for (const Case &c : cases) {
        // The channel count in the name gives each case a file of its own.
        const QString path = dir.file(QStringLiteral("w%1.wav").arg(c.channels));
        ASSERT_TRUE(testsupport::writeFile(path, wav(c.channels, c.rate, c.bits, 1764000)));
        AudioCheck check;
        check.setLanguage("ENGLISH");
        check.Examine(path);
        EXPECT_TRUE(check.wavePanel().visible);
        EXPECT_FALSE(check.mp3Panel().visible);
        EXPECT_EQ(check.heading(), "WAV File");
        EXPECT_EQ(check.wavePanel().value("WavDurationText"), c.duration);
        EXPECT_EQ(check.wavePanel().value("WavChannelModeText"), c.channelMode);
        // The panel shows the size field of the RIFF header, here 1764036, which is 8 less than
        // the length of the file on disk.
        EXPECT_EQ(check.wavePanel().value("WavFileSizeText"), QString::number(36 + 1764000) + " bytes");
        EXPECT_EQ(check.wavePanel().value("ValidWavText"), "Yes");
        EXPECT_EQ(check.stereoMarker(), c.stereo);
        EXPECT_EQ(check.sampleRateText(), "44100");
        // For a WAV file this is the format tag from the header as a bare number; for MPEG audio
        // the same getter returns the MPEG type.
        EXPECT_EQ(check.formatText(), "1");
        EXPECT_EQ(check.bitsText(), QString::number(c.bits) + " Bit");
        // Empty and not "0 bytes", because a WAV file has no MPEG frame to locate.
        EXPECT_EQ(check.firstFrameText(), "");
    }
}

TEST(AudioCheck, Mp3PanelOfAFixture)
{
    AudioCheck check;
    check.setLanguage("GERMAN");
    // The numbers below fit together: at 8 kbit/s and 8000 Hz a frame takes 72 bytes, 30 frames
    // take 2160, and 100 bytes in front of them make 2260.
    check.Examine(fixture("junk_before_frame.mp3"));
    const AudioInfoPanel &p = check.mp3Panel();
    EXPECT_TRUE(p.visible);
    EXPECT_FALSE(check.wavePanel().visible);
    // The heading stays English although the language is GERMAN, while the yes and no answers and
    // the row labels are translated.
    EXPECT_EQ(check.heading(), "MP3 File");
    EXPECT_EQ(p.value("ValidMpegText"), "Ja");
    EXPECT_EQ(p.value("FileSizeText"), "2260 bytes");
    EXPECT_EQ(p.value("MpegTypeText"), "MPEG 2.5 Layer III");
    EXPECT_EQ(p.value("BitRateText"), "CBR 8 kbit/s");
    EXPECT_EQ(p.value("SampleRateText"), "8000 Hz");
    EXPECT_EQ(p.value("ChannelModeText"), "Mono");
    // 30 frames of 576 samples are 17280 samples, which at 8000 Hz last 2.16 seconds, shown with
    // one decimal.
    EXPECT_EQ(p.value("DurationText"), "2.2 sec.");
    EXPECT_EQ(p.value("TotalFramesText"), "30");
    EXPECT_EQ(p.value("CrcProtectionText"), "Nein");
    EXPECT_EQ(p.value("EmphasisText"), "None");
    // Junk before the first frame: the audio list refuses such a file.
    EXPECT_EQ(check.firstFrameText(), "100 bytes");
    // Mono gives an empty marker, not a word of its own.
    EXPECT_EQ(check.stereoMarker(), "");
    EXPECT_EQ(check.sampleRateText(), "8000");
    EXPECT_EQ(check.formatText(), "MPEG 2.5");
    EXPECT_EQ(check.bitsText(), "Layer III");
    EXPECT_EQ(p.fields[1].label, "Dateigröße: ");
}

TEST(AudioCheck, FailuresLeaveEmptyResultsAndNothingOfTheFileBefore)
{
    TempFolder dir;
    ASSERT_TRUE(dir.write("garbage.mp3", QByteArray(5000, 'x')));
    ASSERT_TRUE(dir.write("short.wav", "RIFF"));
    ScriptedDialogs dialogs;
    AudioCheck check(&dialogs);
    check.setLanguage("ENGLISH");

    // A null message means that no dialog may appear. validMpeg is empty where the MP3 panel has
    // not been filled, as opposed to "No" for a file that was read and found not to be MPEG.
    struct Case {
        QString path;
        const char *message;
        bool mp3Panel, wavePanel;
        const char *validMpeg;
    };
    // A missing MP3 is reported in a dialog and shows neither panel, while a missing WAV stays
    // silent and shows its empty panel.
    const Case cases[] = {
        {dir.file("missing.mp3"), "The file does not exist: ", false, false, ""},
        {dir.file("garbage.mp3"), nullptr, true, false, "No"},
        {dir.file("short.wav"), nullptr, false, true, ""},
        {dir.file("missing.wav"), nullptr, false, true, ""},
        {QString(), nullptr, false, true, ""},   // no extension: the WAV panel, which stays empty
    };
    for (const Case &c : cases) {
        // Fills the object from a good file first, so that a value surviving the failed
        // examination would be noticed; the assertion after it makes sure there was something to
        // survive.
        check.Examine(fixture("plain_8k.mp3"));
        ASSERT_EQ(check.sampleRateText(), "8000");
        // Drops earlier messages, so that the texts compared below come from this case alone.
        dialogs.clear();
        check.Examine(c.path);
        EXPECT_EQ(check.sampleRateText(), "") << c.path.toStdString();
        EXPECT_EQ(check.formatText(), "");
        EXPECT_EQ(check.stereoMarker(), "");
        EXPECT_EQ(check.firstFrameText(), "");
        EXPECT_EQ(check.heading(), "");
        EXPECT_EQ(check.mp3Panel().visible, c.mp3Panel);
        EXPECT_EQ(check.wavePanel().visible, c.wavePanel);
        EXPECT_EQ(check.mp3Panel().value("ValidMpegText"), c.validMpeg);
        if (c.message) {
            // The path follows the message directly, and the list must hold this one entry, so a
            // second dialog would fail the test too.
            EXPECT_EQ(dialogs.texts(), QStringList{c.message + c.path});
        } else {
            EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
        }
    }
}

TEST(AudioCheck, JointStereoAndDualChannelFromLame)
{
    REQUIRE_TOOLS("ffmpeg", "lame");
    TempFolder dir;
    ASSERT_TRUE(audiotest::ffmpegMake(dir.file("s.wav"), audiotest::noise(2), {"-ac", "2"}));
    // Mode j is joint stereo and d is two independent channels. The latter also has two channels
    // but must not count as stereo, so its marker stays empty.
    for (const auto &[mode, marker] : {std::pair{"j", "STEREO"}, std::pair{"d", ""}}) {
        const QString mp3 = dir.file(QStringLiteral("%1.mp3").arg(mode));
        ASSERT_TRUE(audiotest::lameMake(mp3, dir.file("s.wav"), {"-m", mode, "-b", "160"}));
        AudioCheck check;
        check.Examine(mp3);
        EXPECT_EQ(check.stereoMarker(), marker) << mode;
        EXPECT_EQ(check.sampleRateText(), "44100");
        // The first frame begins at the start of the file; "0 bytes" is thus a found position,
        // unlike the empty text after a failure.
        EXPECT_EQ(check.firstFrameText(), "0 bytes");
    }
}

TEST(CheckAudioForm, ShowsThePanelOfTheFile)
{
    TempFolder dir;
    // ".mp3" anywhere in the path makes the window examine MPEG audio.
    const QString odd = dir.file("song.mp3.bak");
    ASSERT_TRUE(QFile::copy(fixture("plain_8k.mp3"), odd));
    ASSERT_TRUE(dir.write("w.wav", wav(2, 44100, 16, 1764000)));

    ScriptedDialogs dialogs;
    // One window serves both files of this test, so what the second showFor leaves behind from the
    // first would show up.
    CheckAudioForm form(&dialogs);
    form.setLanguage("ENGLISH");
    form.setDurationCaption("Duration");
    EXPECT_EQ(form.windowTitle(), "Audio Info");
    EXPECT_FALSE(form.isModal());
    // Still German after setLanguage("ENGLISH"): the button's caption comes from the translation
    // table, which reaches the window through prepare(), and that is not called here.
    EXPECT_EQ(form.findChild<QPushButton *>("CloseBtn")->text(), "Schließen");

    form.showFor(odd);
    EXPECT_TRUE(form.isVisible());
    // The pointers are fetched once and used for both files, which relies on the panels being
    // hidden and shown rather than built anew.
    auto *mp3 = form.findChild<QWidget *>("MP3Panel");
    auto *wave = form.findChild<QWidget *>("WavePanel");
    EXPECT_TRUE(mp3->isVisible());
    EXPECT_FALSE(wave->isVisible());
    EXPECT_EQ(form.findChild<QLabel *>("FirstFrameAtText")->text(), "0 bytes");
    EXPECT_EQ(form.findChild<QLabel *>("Label1")->text(), "MP3 File");
    EXPECT_EQ(form.findChild<QLabel *>("ValidMpegText")->text(), "Yes");
    EXPECT_TRUE(dialogs.texts().isEmpty());

    // The same window, reused for the next file.
    form.showFor(dir.file("w.wav"));
    EXPECT_FALSE(mp3->isVisible());
    EXPECT_TRUE(wave->isVisible());
    EXPECT_EQ(form.findChild<QLabel *>("WavDurationText")->text(), "0:00:10");
    // The MP3 left "0 bytes" here, so an empty text shows that the field was cleared for the WAV
    // file.
    EXPECT_EQ(form.findChild<QLabel *>("FirstFrameAtText")->text(), "");
    EXPECT_EQ(form.findChild<QLabel *>("Label1")->text(), "WAV File");

    QSignalSpy help(&form, &CheckAudioForm::helpRequested);
    QTest::keyClick(&form, Qt::Key_F1);
    EXPECT_EQ(help.count(), 1);
    // Closing hides the window without deleting it. That matters here, as the form is a local
    // variable and is asked for its visibility afterwards.
    QTest::mouseClick(form.findChild<QPushButton *>("CloseBtn"), Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
}

TEST(CheckAudioForm, TakesTextsAndPictureFromTheProgram)
{
    TempFolder dir;
    // An uneven size, so that the comparison at the end would notice a picture that was scaled or
    // turned.
    QImage picture(40, 60, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    ASSERT_TRUE(picture.save(dir.file("m_program.png")));
    ASSERT_TRUE(dir.write("w.wav", wav(2, 44100, 16, 1000)));

    // The German round has an empty table and must fall back to the built-in caption; the English
    // round takes text 6400 from its own section.
    for (const auto &[word, table, close, yes, fileSize] :
         {std::tuple{"GERMAN", "", "Schließen", "Ja", "Dateigröße: "},
          std::tuple{"ENGLISH", "[ENGLISH]\r\n6400=Close\r\n", "Close", "Yes", "File size:"}}) {
        AppContext app;
        app.languageWord = word;
        app.translations.setLanguage(word);
        app.translations.setText(table);
        app.branding.pictureFolder = dir.path() + "/";
        // No dialogs are handed over, which suffices because the file examined here exists.
        CheckAudioForm form(nullptr);
        form.prepare(app, "Dauer");
        form.showFor(dir.file("w.wav"));
        EXPECT_EQ(form.findChild<QPushButton *>("CloseBtn")->text(), close);
        EXPECT_EQ(form.findChild<QLabel *>("ValidWavText")->text(), yes);
        // Compared to the last character: the German label ends in a space, the English one does
        // not.
        EXPECT_EQ(form.check().wavePanel().fields[4].label, fileSize);
        // The caption handed to prepare() is used as it is, with a colon and a space added. It
        // therefore reads "Dauer: " in the English round as well.
        EXPECT_EQ(form.check().wavePanel().fields[0].label, "Dauer: ");
        EXPECT_EQ(form.findChild<QLabel *>("Image1")->pixmap().size(), QSize(40, 60));
    }
}

// ---- melvora-make info ----------------------------------------------------

QMap<QString, QString> infoOf(const QString &path, int *exitCode = nullptr)
{
    QByteArray out;
    // Runs the real command line program, so its printed report and its exit status are tested
    // along with the reader behind them.
    const int code = testsupport::runProgram(testsupport::binDir() + "/melvora-make", {"info", path}, &out);
    if (exitCode)
        *exitCode = code;
    QMap<QString, QString> values;
    for (const QByteArray &line : out.split('\n')) {
        // Splits at the first colon followed by a space, so a value may itself contain colons.
        // Lines without such a pair, or with nothing before it, are skipped.
        const qsizetype colon = line.indexOf(": ");
        // Keys keep their case, and the tests rely on it: "duration" holds whole seconds and
        // "Duration" the precise value. Should a key come twice, the later line wins.
        if (colon > 0)
            values.insert(QString::fromUtf8(line.left(colon)), QString::fromUtf8(line.mid(colon + 2)));
    }
    return values;
}

TEST(InfoCommand, AgreesWithFfprobe)
{
    REQUIRE_TOOLS("ffmpeg", "ffprobe");
    TempFolder dir;
    struct Case {
        const char *name;
        QStringList options;
        const char *durationKey;   // the reader's precise duration
        int exitCode;              // 1: the audio list refuses the file
    };
    // b.mp3 is the one case at 48000 Hz, and that rate is why status 1 is expected for it.
    const Case cases[] = {
        {"a.mp3", {"-ac", "2", "-ar", "44100", "-c:a", "libmp3lame", "-q:a", "2", "-metadata", "artist=Ärzte"}, "Duration", 0},
        {"b.mp3", {"-ac", "2", "-ar", "48000", "-c:a", "libmp3lame", "-b:a", "160k"}, "Duration", 1},
        {"c.wav", {"-ac", "2", "-ar", "44100"}, "WAV duration", 0},
        {"d.wma", {"-ac", "2", "-ar", "44100", "-c:a", "wmav2", "-metadata", "title=Titel"}, "WMA duration", 0},
    };
    for (const Case &c : cases) {
        const QString path = dir.file(c.name);
        ASSERT_TRUE(audiotest::ffmpegMake(path, audiotest::noise(9.3), c.options));
        const auto probe = audiotest::ffprobe(path);
        ASSERT_TRUE(probe);
        int code = -1;
        const auto info = infoOf(path, &code);
        EXPECT_EQ(code, c.exitCode) << c.name;
        // Whole seconds need the wider tolerance: for 9.3 seconds it is 1.0 plus 0.93, while the
        // precise value below gets 0.1 plus 0.93.
        EXPECT_NEAR(info.value("duration").toDouble(), probe->duration, 1.0 + 0.1 * probe->duration) << c.name;
        EXPECT_NEAR(info.value(c.durationKey).split(' ').first().toDouble(), probe->duration,
                    0.1 + 0.1 * probe->duration)
            << c.name;
        // WMA files report their rate under a key of their own, so asking for the common key would
        // find nothing.
        const QString rateKey = QString(c.name).endsWith(".wma") ? "WMA sample rate" : "sample rate";
        EXPECT_EQ(info.value(rateKey), QString::number(probe->sampleRate)) << c.name;
    }
    const auto mp3 = infoOf(dir.file("a.mp3"));
    // The artist is expected in lower case with the umlaut written as two letters, so "Ärzte"
    // turns into "aerzte". The WMA title further down keeps its capital.
    EXPECT_EQ(mp3.value("artist"), "aerzte");
    EXPECT_EQ(mp3.value("stereo"), "STEREO");
    EXPECT_EQ(mp3.value("first frame"), "0 bytes");
    EXPECT_EQ(mp3.value("Valid MPEG"), "Yes");
    EXPECT_TRUE(mp3.value("Bit rate").startsWith("VBR "));
    EXPECT_EQ(infoOf(dir.file("d.wma")).value("title"), "Titel");
    // A refused file is still described in full; the refusal shows in the exit status alone.
    EXPECT_EQ(infoOf(dir.file("b.mp3")).value("sample rate"), "48000");
}

// Encoders put a header frame in front of the music ("Info" for a constant
// bit rate, "Xing" for a variable one), often at a lower bit rate than the
// music. Length, bit rate and frame count come from that header and the
// frames behind it, and agree with ffprobe for files of ffmpeg, lame and sox.
TEST(InfoCommand, HeaderFramesOfEveryEncoderAgreeWithFfprobe)
{
    REQUIRE_TOOLS("ffmpeg", "ffprobe", "lame", "sox");
    TempFolder dir;
    const QString wav = dir.file("source.wav");
    // The lame and sox cases encode this one file, whereas the ffmpeg cases generate their own
    // noise.
    ASSERT_TRUE(audiotest::ffmpegMake(wav, audiotest::noise(20), {"-ac", "2", "-ar", "44100"}));
    enum Maker { Ffmpeg, Lame, Sox };
    struct Case {
        const char *name;
        Maker maker;
        QStringList options;
        const char *kind;   // "CBR " or "VBR "
    };
    const Case cases[] = {
        // ffmpeg's defaults: the header frame at 64 kbit/s before 128 kbit/s music.
        {"ffmpeg_default", Ffmpeg, {"-c:a", "libmp3lame"}, "CBR "},
        {"ffmpeg_192k_48000", Ffmpeg, {"-ar", "48000", "-c:a", "libmp3lame", "-b:a", "192k"}, "CBR "},
        {"ffmpeg_vbr", Ffmpeg, {"-c:a", "libmp3lame", "-q:a", "2"}, "VBR "},
        {"ffmpeg_mono_22050", Ffmpeg, {"-ac", "1", "-ar", "22050", "-c:a", "libmp3lame"}, "CBR "},
        {"lame_default", Lame, {}, "CBR "},
        {"lame_vbr", Lame, {"-V", "2"}, "VBR "},
        {"sox_default", Sox, {}, "CBR "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString mp3 = dir.file(QString::fromLatin1(c.name) + ".mp3");
        switch (c.maker) {
        case Ffmpeg:
            // The case's options come after the common ones because ffmpeg lets the last value
            // count: the mono case passes "-ac 2" and then "-ac 1" and ends up with one channel.
            ASSERT_TRUE(audiotest::ffmpegMake(mp3, audiotest::noise(20), QStringList{"-ac", "2"} + c.options));
            break;
        case Lame:
            ASSERT_TRUE(audiotest::lameMake(mp3, wav, c.options));
            break;
        case Sox:
            ASSERT_TRUE(audiotest::soxMake(mp3, wav, c.options));
            break;
        }
        const auto probe = audiotest::ffprobe(mp3, true);
        ASSERT_TRUE(probe);
        // Without a real frame count from ffprobe, the comparisons of frames below would prove
        // nothing.
        ASSERT_GT(probe->frames, 0);
        int code = -1;
        const auto info = infoOf(mp3, &code);
        // The music list takes only 44100 Hz stereo; info reports the others
        // in full and says by its exit status that they would be refused.
        const bool refused = c.options.contains("48000") || c.options.contains("22050");
        EXPECT_EQ(code, refused ? 1 : 0);
        // Whole seconds, as the music list of step 2 shows them.
        EXPECT_EQ(info.value("duration").toInt(), ReadAudioTitleInfo(mp3).duration);
        EXPECT_NEAR(info.value("duration").toDouble(), probe->duration, 1.0);
        // Closer than the whole seconds above: the precise length may be off by a tenth of a
        // second, less than four frames of 1152 samples at 44100 Hz.
        EXPECT_NEAR(info.value("Duration").split(' ').first().toDouble(), probe->duration, 0.1);
        const QString bitRate = info.value("Bit rate");
        EXPECT_TRUE(bitRate.startsWith(c.kind)) << bitRate.toStdString();
        // Skips the four characters of "CBR " or "VBR ", so "CBR 128 kbit/s" yields 128. ffprobe
        // counts in bits per second, hence the division by 1000.
        EXPECT_NEAR(bitRate.mid(4).split(' ').first().toInt(), probe->bitRate / 1000.0, 1.5) << bitRate.toStdString();
        EXPECT_NEAR(info.value("Total frames").toLongLong(), probe->frames, 2);
        // None of the three encoders used here is Blade, so that name would be a wrong guess.
        EXPECT_NE(info.value("Encoder"), "Blade");
        if (c.maker == Lame) {
            EXPECT_TRUE(info.value("Encoder").startsWith("LAME")) << info.value("Encoder").toStdString();
        }

        // The title reading that the music list uses, frame for frame.
        TMpegInfo scan;
        FileSource source(mp3);
        ReadMp3TitleInfo(source, &scan);
        // Read directly through the library, without the command line program. Both ways have to
        // agree with ffprobe on the kind of bit rate, the frame count and the rate itself.
        EXPECT_EQ(scan.vbr, QString(c.kind) == "VBR ");
        EXPECT_NEAR(scan.frameCount, probe->frames, 2);
        EXPECT_NEAR(scan.bitRate, probe->bitRate / 1000.0, 1.5);
    }
}

TEST(InfoCommand, MissingFile)
{
    // Starts at 0, so the 1 expected below must really come from the program.
    int code = 0;
    const auto info = infoOf("/nonexistent/x.mp3", &code);
    EXPECT_EQ(code, 1);
    EXPECT_FALSE(info.contains("duration"));
    // The message has the form "text: path", so infoOf splits it like any other line and the
    // message itself becomes the key.
    EXPECT_EQ(info.value("The file does not exist"), "/nonexistent/x.mp3");
}

} // namespace
