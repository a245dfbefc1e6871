#include "ProbeSupport.h"
#include "ProductionFixture.h"
#include "util/TextFile.h"

#include <QDir>
#include <QFile>

#include <algorithm>

using VideoFormats::Norm;

namespace {

QStringList workFiles(const VideoJob &job)
{
    return QDir(job.encoderFolder).entryList(QDir::Files);
}

// Three pictures of 5 s on PAL DVD with the closing picture: 580 frames.
TEST(VideoProduction, ThreePicturesOnPalDvd)
{
    ProductionFixture fx;
    fx.addPicture("a.jpg", {640, 480}, Qt::red);
    fx.addPicture("b.jpg", {480, 640}, Qt::green);
    fx.addPicture("c.jpg", {1600, 400}, Qt::blue);
    ASSERT_TRUE(makeTone(fx.folder.file("song.mp3"), 10));
    ASSERT_TRUE(makeTone(fx.folder.file("song2.mp3"), 20, 660));
    VideoJob job = fx.job("DVD");
    job.melvoraEdition = false;
    job.pictures = {{"a.jpg", "Erstes", "5 sec", "Fade"},
                    {" b.jpg ", "Zweites", "5 sec", "deaktiviert"},
                    {"c.jpg", "", "5 sec", "Fade"}};
    job.audioFiles = {fx.folder.file("song.mp3"), fx.folder.file("song2.mp3")};
    job.textVisible = true;

    VideoProduction production;
    QStringList messages;
    const VideoProduction::Result r = fx.run(production, job, &messages);
    ASSERT_TRUE(r.completed) << r.error.toStdString();
    EXPECT_EQ(r.outputFile, job.videoFolder + "urlaub_DVD-720x576.mpg");

    const ProbeResult p = probeFile(r.outputFile);
    EXPECT_EQ(p.videoCodec, "mpeg2video");
    EXPECT_EQ(p.audioCodec, "mp2");   // DVD players take MPEG-1 Layer II, not MP3
    EXPECT_EQ(p.sampleRate, 48000);
    EXPECT_EQ(p.width, 720);
    EXPECT_EQ(p.height, 576);
    EXPECT_EQ(p.frameRate, "25/1");
    EXPECT_EQ(p.videoFrames, 580);
    EXPECT_NEAR(p.duration, (579 * 40 + 1) / 1000.0, 0.1);

    EXPECT_TRUE(workFiles(job).isEmpty()) << workFiles(job).join(' ').toStdString();
    const QStringList log = TextFile::readLines(job.logFile);
    const QStringList expectedStart = {
        "BEGIN",
        "MODE: PAL DVD",
        "Alle alten *.mp3 *.wav *.mpeg *.avi *.bmp Dateien im Ordner \\encoder\\ wurden gelöscht",
        "START: Convert pictures for video",
        "     Bild konvertiert: a.jpg    NACH    encoder\\inp0001",
        "     Bild konvertiert: b.jpg    NACH    encoder\\inp0002",
        "     Bild konvertiert: c.jpg    NACH    encoder\\inp0003",
        "Berechne Übergänge: Bild 1 von 3",
        "Berechne Übergänge: Bild 2 von 3",
        "Berechne Übergänge: Bild 3 von 3",
        "Berechne Übergänge: Bild 4 von 3",
        "FERTIG: Bilder für Video konvertieren",
        "START: AUDIO",
        "Start: AVI",
        "     Start: AviWriter",
        "Converting Audiofiles",
        "Audiofiles converted",
        "Start Converting Video",
        "     Fertig: AviWriter",
        "Completed: DVD",
    };
    ASSERT_GE(log.size(), expectedStart.size());
    EXPECT_EQ(log.mid(0, expectedStart.size()), expectedStart);
    EXPECT_TRUE(messages.contains("Konvertiere Audio Dateien, bitte warten Sie..."));
    EXPECT_TRUE(messages.contains("Konvertiere Audio Datei Nr. 1"));
    EXPECT_TRUE(messages.contains("Konvertiere Audio Datei Nr. 2"));
    EXPECT_TRUE(messages.contains("lese Bild Nr 1 von 579"));
    EXPECT_TRUE(messages.contains("lese Bild Nr 579 von 579"));
    EXPECT_TRUE(messages.contains("Video Finalisiert!"));
}

// The colour of every frame of a video at a point (x, y as fractions of the
// frame), decoded by the ffmpeg program.
QList<QColor> frameColours(const QString &video, double x, double y)
{
    constexpr int kW = 90, kH = 72;
    QByteArray raw;
    if (testsupport::runProgram("ffmpeg", {"-v", "error", "-i", video, "-vf", QString("scale=%1:%2").arg(kW).arg(kH),
                                           "-f", "rawvideo", "-pix_fmt", "rgb24", "-"},
                                &raw)
        != 0)
        return {};
    QList<QColor> colours;
    const int px = int(x * kW), py = int(y * kH);
    for (qsizetype at = 0; at + kW * kH * 3 <= raw.size(); at += kW * kH * 3) {
        const auto *p = reinterpret_cast<const uchar *>(raw.constData() + at + (py * kW + px) * 3);
        colours << QColor(p[0], p[1], p[2]);
    }
    return colours;
}

// Each transition shows in the video where the frame list puts it, in the
// style of the picture it leads to: a fade blends the two pictures step by
// step, a hard cut shows the next picture from its first frame.
TEST(VideoProduction, TransitionsBetweenThePictures)
{
    ProductionFixture fx;
    fx.addPicture("a.jpg", {640, 480}, Qt::red);
    fx.addPicture("b.jpg", {640, 480}, Qt::blue);
    fx.addPicture("c.jpg", {640, 480}, Qt::green);
    VideoJob job = fx.job("DVD");
    job.branding = false;
    job.pictures = {{"a.jpg", "", "1 sec", "Fade"}, {"b.jpg", "", "1 sec", "deaktiviert"}, {"c.jpg", "", "1 sec", "Fade"}};
    VideoProduction production;
    const VideoProduction::Result r = fx.run(production, job);
    ASSERT_TRUE(r.completed) << r.error.toStdString();
    // Opening 25, then per picture a transition of 20 and 25 frames of the picture.
    const QList<QColor> c = frameColours(r.outputFile, 0.75, 0.75);   // outside the pictures' white corner
    ASSERT_EQ(c.size(), 25 + 3 * (20 + 25));
    auto near = [](QColor got, int red, int green, int blue) {
        return std::abs(got.red() - red) < 40 && std::abs(got.green() - green) < 40 && std::abs(got.blue() - blue) < 40;
    };
    auto name = [](QColor q) { return q.name().toStdString(); };
    for (int f : {0, 24})
        EXPECT_TRUE(near(c[f], 0, 0, 0)) << f << ' ' << name(c[f]);
    // Black to red: rising step by step, half way in the middle.
    for (int f = 26; f < 45; ++f)
        EXPECT_GE(c[f].red(), c[f - 1].red() - 8) << f;
    EXPECT_TRUE(near(c[34], 128, 0, 0)) << name(c[34]);
    for (int f : {45, 69})
        EXPECT_TRUE(near(c[f], 255, 0, 0)) << f << ' ' << name(c[f]);
    // The cut into the blue picture: blue from the transition's first frame.
    for (int f : {70, 79, 89, 114})
        EXPECT_TRUE(near(c[f], 0, 0, 255)) << f << ' ' << name(c[f]);
    // Blue to green through the blend of both.
    EXPECT_TRUE(near(c[124], 0, 128, 128)) << name(c[124]);
    for (int f : {135, 159})
        EXPECT_TRUE(near(c[f], 0, 255, 0)) << f << ' ' << name(c[f]);
}

// NTSC, English, no audio titles, no closing picture, PSP's own rate.
TEST(VideoProduction, NoAudioNoClosingPicture)
{
    struct Case {
        const char *code;
        Norm norm;
        int frames;   // 1 s opening + 20 transition frames + one 5 s picture
        const char *rate;
        int width;
        int height;
        const char *language;
        QStringList statuses;   // the production speaks the user's language
        const char *lastFrameLine;
    };
    const Case cases[] = {
        {"VCD", Norm::Ntsc, 29 + 20 + 149, "30/1", 352, 240, "FRANCE",
         {"Préparation des images", "Conversion de l'image 1 sur 1", "Calcul des transitions",
          "Calcul des transitions : image 1 sur 1", "Chargement des fichiers audio", "Ajout des images à la vidéo"},
         "lecture de l'image n° 197 sur 197"},
        {"PSP", Norm::Pal, 14 + 20 + 74, "15000/1001", 480, 272, "SPAIN",
         {"Preparando las imágenes", "Convirtiendo la imagen 1 de 1", "Calculando las transiciones",
          "Calculando las transiciones: imagen 1 de 1", "Cargando los archivos de audio",
          "Añadiendo las imágenes al vídeo"},
         "leyendo el fotograma n.º 107 de 107"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        ProductionFixture fx;
        fx.addPicture("a.jpg", {800, 600}, Qt::yellow);
        VideoJob job = fx.job(c.code, c.norm);
        job.languageWord = c.language;
        job.branding = false;
        job.pictures = {{"a.jpg", "x", "5 sec", "Fade"}};
        VideoProduction production;
        QStringList statuses, messages;
        QObject::connect(&production, &VideoProduction::status, [&](const QString &t) { statuses << t; });
        const VideoProduction::Result r = fx.run(production, job, &messages);
        ASSERT_TRUE(r.completed) << r.error.toStdString();
        const ProbeResult p = probeFile(r.outputFile);
        EXPECT_TRUE(p.audioCodec.isEmpty());
        EXPECT_EQ(p.videoFrames, c.frames);
        EXPECT_EQ(p.frameRate, c.rate);
        EXPECT_EQ(p.width, c.width);
        EXPECT_EQ(p.height, c.height);
        EXPECT_TRUE(TextFile::readLines(job.logFile).contains("KEINE AUDIO DATEI FÜR DAS MELVORA AUSGEWÄHLT"));
        EXPECT_FALSE(QFile::exists(job.encoderFolder + "temp.mp3"));
        for (const QString &status : c.statuses)
            EXPECT_TRUE(statuses.contains(status)) << status.toStdString();
        EXPECT_TRUE(messages.contains(QString::fromUtf8(c.lastFrameLine))) << messages.join(" | ").toStdString();
    }
}

// A picture that does not decode keeps its place as a background frame and
// leaves an entry in the error log.
TEST(VideoProduction, PictureThatDoesNotDecode)
{
    ProductionFixture fx;
    fx.addPicture("a.jpg", {640, 480}, Qt::red);
    QFile bad(fx.project() + "bad.jpg");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write(QByteArray("\xFF\xD8\xFF garbage", 12));
    bad.close();
    VideoJob job = fx.job("MP4");
    job.pictures = {{"a.jpg", "", "2 sec", "Fade"}, {"bad.jpg", "", "2 sec", "Fade"}};
    job.branding = false;
    VideoProduction production;
    const VideoProduction::Result r = fx.run(production, job);
    ASSERT_TRUE(r.completed) << r.error.toStdString();
    EXPECT_EQ(probeFile(r.outputFile).videoFrames, 25 + 20 + 50 + 20 + 50);
    const QStringList errors = TextFile::readLines(job.errorLogFile);
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors[0].endsWith("LoadFileException(DVDForm.ConvertPicture): " + job.encoderFolder + "Temp.jpg"))
        << errors[0].toStdString();
    // The next line and the result name the picture that became an empty slide.
    EXPECT_TRUE(errors[1].endsWith(fx.project() + "bad.jpg: not a picture")) << errors[1].toStdString();
    EXPECT_EQ(r.skippedPictures, QStringList{"bad.jpg (not a picture)"});
}

// Failures end the production with the engine's messages; the work files
// go and no file is left under the output name.
TEST(VideoProduction, FailuresLeaveNothingBehind)
{
    enum Kind { MissingAudio, DamagedAudio, OutputNotAFolder, Abort };
    for (Kind kind : {MissingAudio, DamagedAudio, OutputNotAFolder, Abort}) {
        SCOPED_TRACE(int(kind));
        ProductionFixture fx;
        fx.addPicture("a.jpg", {640, 480}, Qt::red);
        fx.addPicture("b.jpg", {640, 480}, Qt::green);
        VideoJob job = fx.job("DVD");
        job.pictures = {{"a.jpg", "", "60 sec", "Fade"}, {"b.jpg", "", "60 sec", "Fade"}};
        if (kind == MissingAudio)
            job.audioFiles = {fx.folder.file("gone.mp3")};
        if (kind == DamagedAudio) {
            fx.folder.write("bad.mp3", QByteArray(4000, '\x17'));
            job.audioFiles = {fx.folder.file("bad.mp3")};
        }
        if (kind == OutputNotAFolder) {
            fx.folder.write("file", "x");
            job.videoFolder = fx.folder.file("file") + "/";
            job.encoderFolder = fx.folder.path() + "/encoder/";
        }
        VideoProduction production;
        QStringList messages;
        bool aborted = false;
        const VideoProduction::Result r = fx.run(production, job, &messages, [&] {
            if (kind == Abort) {
                aborted = true;
                production.abort();
            }
        });
        EXPECT_FALSE(r.completed);
        EXPECT_TRUE(workFiles(job).isEmpty()) << workFiles(job).join(' ').toStdString();
        EXPECT_TRUE(QDir(job.videoFolder).entryList({"*.mpg", "*.part"}, QDir::Files).isEmpty());
        switch (kind) {
        case MissingAudio:
        case DamagedAudio:
            EXPECT_TRUE(r.error.startsWith("***Audio open error: ")) << r.error.toStdString();
            EXPECT_TRUE(messages.contains(r.error));
            break;
        case OutputNotAFolder:
            EXPECT_TRUE(r.error.startsWith("***Cannot convert, error: ")) << r.error.toStdString();
            break;
        case Abort:
            EXPECT_TRUE(aborted);
            EXPECT_TRUE(r.aborted);
            break;
        }
    }
}

// Every format carries the music for the whole video, or for the whole music
// when that is shorter, and a listener hears the tone all the way through.
// A disc's track goes on with silence to the end of the video (its
// multiplexer writes only while every stream has data).
class MusicLength : public testing::TestWithParam<QString>
{
};

TEST_P(MusicLength, TheMusicLastsAsLongAsTheVideo)
{
    const QString code = GetParam();
    for (double music : {9.0, 2.0}) {
        SCOPED_TRACE(music);
        ProductionFixture fx;
        fx.addPicture("a.jpg", {640, 480}, Qt::red);
        ASSERT_TRUE(makeTone(fx.folder.file("song.mp3"), music));
        VideoJob job = fx.job(code);
        job.branding = false;
        job.pictures = {{"a.jpg", "", "3 sec", "Fade"}};
        job.audioFiles = {fx.folder.file("song.mp3")};
        VideoProduction production;
        const VideoProduction::Result r = fx.run(production, job);
        ASSERT_TRUE(r.completed) << r.error.toStdString();

        const double video = videoSeconds(r.outputFile);
        ASSERT_GT(video, 4.0);
        const AudioTrack audio = probeAudio(r.outputFile);
        ASSERT_TRUE(audio.present);
        const double heard = std::min(video, music);
        const bool disc = code == "VCD" || code == "SVCD" || code == "DVD";
        const double expected = disc ? video : heard;
        // Encoders start with a frame of priming and fill their last frame.
        const double slack = 0.05 + 2 * audio.longestPacket;
        EXPECT_NEAR(audio.packetSeconds, expected, slack) << audio.packets << " packets";

        // The tone sounds in every quarter second of the music, and only then.
        const int whole = int((heard - slack) / 0.25);
        ASSERT_GE(audio.levels.size(), whole);
        for (int i = 0; i < whole; ++i)
            EXPECT_GT(audio.levels[i], 0.03) << "quiet at " << i * 0.25 << " s";
        for (int i = int((heard + slack) / 0.25) + 1; i < audio.levels.size(); ++i)
            EXPECT_LT(audio.levels[i], 0.001) << "sound at " << i * 0.25 << " s";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, MusicLength, testing::ValuesIn(VideoFormats::engineFormatCodes()),
                         [](const testing::TestParamInfo<QString> &info) { return info.param.toStdString(); });

} // namespace

namespace {

// A small file system of its own; needs the right to mount (root in a
// container that allows it), else the test is skipped.
class SmallDisk
{
public:
    SmallDisk(const QString &path, int kilobytes) : m_path(path)
    {
        QDir().mkpath(path);
        m_mounted = testsupport::runProgram("mount", {"-t", "tmpfs", "-o", QString("size=%1k").arg(kilobytes),
                                                      "tmpfs", path})
            == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            testsupport::runProgram("umount", {m_path});
    }
    bool mounted() const { return m_mounted; }

private:
    QString m_path;
    bool m_mounted = false;
};

TEST(VideoProduction, FullDiskEndsTheProductionCleanly)
{
    for (bool encoderFull : {false, true}) {
        SCOPED_TRACE(encoderFull ? "encoder folder full" : "video folder full");
        ProductionFixture fx;
        fx.addPicture("a.jpg", {640, 480}, Qt::red);
        fx.addPicture("b.jpg", {640, 480}, Qt::green);
        VideoJob job = fx.job("DVD");
        job.pictures = {{"a.jpg", "", "20 sec", "Fade"}, {"b.jpg", "", "20 sec", "Fade"}};
        const QString small = fx.folder.file("small");
        SmallDisk disk(small, encoderFull ? 64 : 512);
        if (!disk.mounted())
            GTEST_SKIP() << "cannot mount a small file system here";
        if (encoderFull)
            job.encoderFolder = small + "/encoder/";
        else
            job.videoFolder = small + "/";
        VideoProduction production;
        const VideoProduction::Result r = fx.run(production, job);
        EXPECT_FALSE(r.completed);
        if (encoderFull) {
            EXPECT_TRUE(r.error.startsWith("***Cannot write: ")) << r.error.toStdString();
        } else {
            EXPECT_TRUE(r.error.contains("No space left")) << r.error.toStdString();
        }
        EXPECT_TRUE(workFiles(job).isEmpty()) << workFiles(job).join(' ').toStdString();
        EXPECT_TRUE(QDir(job.videoFolder).entryList({"*.mpg", "*.part"}, QDir::Files).isEmpty());
        EXPECT_TRUE(QFile::exists(fx.project() + "a.jpg"));
    }
}

} // namespace
