// The AVI path: a slideshow written through each FFmpeg encoder that AVI
// can carry, or uncompressed, checked with ffprobe and mediainfo.
#include "ProbeSupport.h"
#include "ProductionFixture.h"
#include "production/AviWriter.h"
#include "production/VideoSelection.h"
#include "util/TextFile.h"

#include <QDir>
#include <QtEndian>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using VideoFormats::Norm;

namespace {

// One stream's packets as ffprobe lists them: key flags in order.
QList<bool> keyFlags(const QString &file)
{
    QByteArray out;
    testsupport::runProgram("ffprobe", {"-v", "error", "-select_streams", "v:0", "-show_entries", "packet=flags",
                                        "-print_format", "json", file},
                            &out);
    QList<bool> keys;
    for (const QJsonValue &p : QJsonDocument::fromJson(out).object()["packets"].toArray())
        keys << p.toObject()["flags"].toString().startsWith('K');
    return keys;
}

QJsonObject probeStream(const QString &file)
{
    QByteArray out;
    testsupport::runProgram("ffprobe", {"-v", "error", "-select_streams", "v:0", "-show_streams", "-print_format",
                                        "json", file},
                            &out);
    return QJsonDocument::fromJson(out).object()["streams"].toArray().first().toObject();
}

// What mediainfo says about the video track, and whether it sees sound.
struct MediaInfo {
    QString codecId;
    QString format;
    int width = 0;
    int height = 0;
    int frames = 0;
    QString encoderSettings;
    bool audio = false;
};

MediaInfo mediaInfo(const QString &file)
{
    QByteArray out;
    testsupport::runProgram("mediainfo", {"--Output=JSON", file}, &out);
    MediaInfo m;
    for (const QJsonValue &v : QJsonDocument::fromJson(out).object()["media"].toObject()["track"].toArray()) {
        const QJsonObject t = v.toObject();
        if (t["@type"].toString() == "Video") {
            m.codecId = t["CodecID"].toString();
            m.format = t["Format"].toString();
            m.width = t["Width"].toString().toInt();
            m.height = t["Height"].toString().toInt();
            m.frames = t["FrameCount"].toString().toInt();
            m.encoderSettings = t["Encoded_Library_Settings"].toString();
        } else if (t["@type"].toString() == "Audio") {
            m.audio = true;
        }
    }
    return m;
}

// One decoded frame as a picture.
QImage frameAt(const QString &file, int index)
{
    const QString png = file + QString(".%1.png").arg(index);
    testsupport::runProgram("ffmpeg", {"-v", "error", "-y", "-i", file, "-vf", QString("select=eq(n\\,%1)").arg(index),
                                       "-frames:v", "1", png});
    QImage image(png);
    QFile::remove(png);
    return image;
}

struct AviRun {
    VideoProduction::Result result;
    VideoJob job;
    QStringList messages;
};

// One picture of `seconds`, no closing picture, music that the AVI leaves out.
AviRun produce(ProductionFixture &fx, const QString &codec, Norm norm = Norm::Pal, int seconds = 2,
               int quality = 10000, const QMap<QString, QString> &options = {}, bool detailed = false)
{
    fx.addPicture("a.jpg", {640, 480}, Qt::red);
    if (detailed) {
        // Fine detail, where the quality shows in the file size.
        QImage image(640, 480, QImage::Format_RGB888);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb((x * 7 + y * 3) % 256, (x * y / 5) % 256, ((x ^ y) * 11) % 256));
        EXPECT_TRUE(image.save(fx.project() + "a.jpg", "JPG", 95));
    }
    makeTone(fx.folder.file("song.mp3"), 3);
    AviRun run;
    run.job = fx.job("DIVX", norm);
    run.job.branding = false;
    run.job.pictures = {{"a.jpg", "", QString::number(seconds) + " sec", "Fade"}};
    run.job.audioFiles = {fx.folder.file("song.mp3")};
    run.job.aviCodec = codec;
    run.job.aviQuality = quality;
    run.job.aviOptions = options;
    VideoProduction production;
    run.result = fx.run(production, run.job, &run.messages);
    return run;
}

class AviCompressors : public testing::TestWithParam<QString>
{
};

// Every listed compressor, and none: the file has the compressor's code,
// one frame per entry of the Part's repeat rule, key frames every 25
// frames, no sound, and both tools read it.
TEST_P(AviCompressors, WritesWhatPlayersRead)
{
    const QString codec = GetParam() == "none" ? QString() : GetParam();
    ProductionFixture fx;
    const AviRun run = produce(fx, codec);
    ASSERT_TRUE(run.result.completed) << run.result.error.toStdString();
    const QString expectedName = "urlaub_" + (codec.isEmpty() ? QString("DIVX") : codec) + "-320x240.avi";
    EXPECT_EQ(run.result.outputFile, run.job.videoFolder + expectedName);
    EXPECT_EQ(QDir(run.job.videoFolder).entryList(QDir::Files), QStringList{expectedName});

    const ProbeResult p = probeFile(run.result.outputFile);
    EXPECT_EQ(p.format, "avi");
    EXPECT_TRUE(p.audioCodec.isEmpty());
    EXPECT_EQ(p.width, 320);
    EXPECT_EQ(p.height, 240);
    EXPECT_EQ(p.frameRate, "25/1");
    EXPECT_EQ(p.videoFrames, 25 + 20 + 50);
    const MediaInfo m = mediaInfo(run.result.outputFile);
    EXPECT_FALSE(m.audio);
    EXPECT_EQ(m.width, 320);
    EXPECT_EQ(m.height, 240);
    EXPECT_EQ(m.frames, 95);

    if (codec.isEmpty()) {
        // Uncompressed 24-bit rows, bottom-up as a DIB: the picture stands
        // upright, its white quarter top left.
        const QJsonObject s = probeStream(run.result.outputFile);
        EXPECT_EQ(s["codec_name"].toString(), "rawvideo");
        EXPECT_EQ(s["pix_fmt"].toString(), "bgr24");
        // The stream format is a bitmap header: 24 bits, no compression,
        // a positive height for rows stored bottom-up.
        const QByteArray bytes = testsupport::readFile(run.result.outputFile).left(4096);
        const qsizetype strf = bytes.indexOf("strf");
        ASSERT_GT(strf, 0);
        const auto le32 = [&](qsizetype at) { return qFromLittleEndian<qint32>(bytes.constData() + at); };
        const qsizetype bih = strf + 8;
        EXPECT_EQ(le32(bih + 4), 320);
        EXPECT_EQ(le32(bih + 8), 240);
        EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + bih + 14), 24);
        EXPECT_EQ(le32(bih + 16), 0);   // BI_RGB
        EXPECT_EQ(QFileInfo(run.result.outputFile).size() / (320 * 240 * 3), 95);
        EXPECT_EQ(m.format, "RGB");
        const QImage still = frameAt(run.result.outputFile, 60);
        ASSERT_FALSE(still.isNull());
        EXPECT_GT(QColor(still.pixel(20, 50)).lightness(), 220);
        EXPECT_EQ(QColor(still.pixel(300, 200)).red() > 200 && QColor(still.pixel(300, 200)).green() < 60, true);
    } else {
        EXPECT_EQ(p.videoTag, codec);
        EXPECT_EQ(m.codecId, codec);
        const QList<bool> keys = keyFlags(run.result.outputFile);
        ASSERT_EQ(keys.size(), 95);
        for (int i = 0; i < keys.size(); i += 25)
            EXPECT_TRUE(keys[i]) << "frame " << i;
        // The compressors with frames between key frames use them there.
        if (codec == "FMP4" || codec == "H264" || codec == "DIV3" || codec == "MP42") {
            EXPECT_EQ(keys.count(true), 4);
        }
    }

    const QStringList log = TextFile::readLines(run.job.logFile);
    EXPECT_TRUE(log.contains("MODE: " + (codec.isEmpty() ? QString("DIVX") : codec)));
    const QStringList expectedOrder = {"Start: AVI", "     AviWriter: File not exist Input.wav --> creating AVI without Audio",
                                       "     AviWriter1.Bitmaps.Add: inp0000000Key.jpg", "     Start: AviWriter",
                                       "     Fertig: AviWriter", "Completed: AVI", "Completed"};
    qsizetype at = 0;
    for (const QString &line : expectedOrder) {
        const qsizetype found = log.indexOf(line, at);
        EXPECT_GE(found, at) << line.toStdString();
        at = std::max(at, found);
    }
    EXPECT_EQ(log.count("     AviWriter1.Bitmaps.Add: inp0000000Key.jpg"), 25);
    EXPECT_EQ(log.count("     AviWriter1.Bitmaps.Add: inp0001000Key.jpg"), 50);
    EXPECT_TRUE(log.contains("     AviWriter1.Bitmaps.Add: inp0000-020.jpg"));
    // A key frame comes before the transition that leaves it.
    EXPECT_LT(log.indexOf("     AviWriter1.Bitmaps.Add: inp0000000Key.jpg"),
              log.indexOf("     AviWriter1.Bitmaps.Add: inp0000-001.jpg"));
    EXPECT_TRUE(run.messages.contains(" Bild 95 hinzugefügt"));
    EXPECT_TRUE(QDir(run.job.encoderFolder).entryList(QDir::Files).isEmpty());
}

QStringList compressorsAndNone()
{
    QStringList codes = VideoSelection::aviCodecList("ENGLISH").mid(1);
    codes << "none";
    return codes;
}

INSTANTIATE_TEST_SUITE_P(EveryListed, AviCompressors, testing::ValuesIn(compressorsAndNone()),
                         [](const testing::TestParamInfo<QString> &info) { return info.param.toStdString(); });

// NTSC: a 5-second picture is repeated 149 times and each AVI frame lasts
// 40 ms, so that picture shows for 5.96 s.
TEST(AviPath, NtscPictureRepeatedAsTheRuleSays)
{
    ProductionFixture fx;
    const AviRun run = produce(fx, "XVID", Norm::Ntsc, 5);
    ASSERT_TRUE(run.result.completed) << run.result.error.toStdString();
    const ProbeResult p = probeFile(run.result.outputFile);
    EXPECT_EQ(p.videoFrames, 29 + 20 + 149);
    EXPECT_EQ(p.frameRate, "25/1");
    EXPECT_NEAR(p.duration, (29 + 20 + 149) * 0.04, 0.05);
    EXPECT_EQ(TextFile::readLines(run.job.logFile).count("     AviWriter1.Bitmaps.Add: inp0001000Key.jpg"), 149);
}

// The quality list reaches the encoder: a lower quality makes a smaller
// file; the encoder's own settings from the options window are used.
TEST(AviPath, QualityAndEncoderSettingsReachTheEncoder)
{
    qint64 sizes[2] = {};
    const int qualities[2] = {AviCodecs::qualityOfListIndex(0), AviCodecs::qualityOfListIndex(4)};
    for (int i = 0; i < 2; ++i) {
        ProductionFixture fx;
        const AviRun run = produce(fx, "FMP4", Norm::Pal, 2, qualities[i], {}, true);
        ASSERT_TRUE(run.result.completed) << run.result.error.toStdString();
        sizes[i] = QFileInfo(run.result.outputFile).size();
    }
    EXPECT_GT(sizes[0], sizes[1] * 2);

    for (const char *preset : {"ultrafast", "medium"}) {
        SCOPED_TRACE(preset);
        ProductionFixture fx;
        const AviRun run = produce(fx, "H264", Norm::Pal, 2, 10000, {{"preset", preset}});
        ASSERT_TRUE(run.result.completed) << run.result.error.toStdString();
        const QString settings = mediaInfo(run.result.outputFile).encoderSettings;
        EXPECT_TRUE(settings.contains(QString(preset) == "ultrafast" ? "cabac=0" : "cabac=1")) << settings.toStdString();
    }
}

// A compressor that is not there: the production fails with the writer's
// message and leaves no file; a setting the encoder does not know also fails.
TEST(AviPath, MissingCompressorFailsTheProduction)
{
    AviWriter writer;
    writer.width = 320;
    writer.height = 240;
    QString error;
    EXPECT_FALSE(writer.selectCompressor("ZZZZ", &error));
    EXPECT_EQ(error, "No compressor for ZZZZ available");
    EXPECT_TRUE(writer.selectCompressor("", &error));
    EXPECT_TRUE(writer.compressor().isEmpty());

    const struct {
        const char *codec;
        QMap<QString, QString> options;
        const char *error;
    } cases[] = {{"ZZZZ", {}, "***No compressor for ZZZZ available"},
                 {"FMP4", {{"no_such_setting", "1"}}, "***Unknown codec options: no_such_setting"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.codec);
        ProductionFixture fx;
        const AviRun run = produce(fx, c.codec, Norm::Pal, 2, 10000, c.options);
        EXPECT_FALSE(run.result.completed);
        EXPECT_EQ(run.result.error, c.error);
        EXPECT_TRUE(run.messages.contains("Das Video konnte nicht erstellt werden."));
        EXPECT_TRUE(QDir(run.job.videoFolder).entryList({"*.avi"}, QDir::Files).isEmpty());
        EXPECT_TRUE(QDir(run.job.encoderFolder).entryList(QDir::Files).isEmpty());
    }
}

// Stopping while the frames are written leaves neither the video nor its
// temporary file.
TEST(AviPath, AbortLeavesNothing)
{
    ProductionFixture fx;
    fx.addPicture("a.jpg", {640, 480}, Qt::red);
    VideoJob job = fx.job("DIVX");
    job.branding = false;
    job.pictures = {{"a.jpg", "", "600 sec", "Fade"}};
    VideoProduction production;
    bool aborted = false;
    QObject::connect(&production, &VideoProduction::message, [&](const QString &line) {
        if (!aborted && line.contains("hinzugefügt")) {
            aborted = true;
            production.abort();
        }
    });
    const VideoProduction::Result r = fx.run(production, job);
    EXPECT_TRUE(aborted);
    EXPECT_TRUE(r.aborted);
    EXPECT_TRUE(QDir(job.videoFolder).entryList(QDir::Files).isEmpty())
        << QDir(job.videoFolder).entryList(QDir::Files).join(' ').toStdString();
}

// Without stretching, a frame of another size sits in the middle on black.
TEST(AviPath, SmallerFrameIsCentredOnBlack)
{
    testsupport::TempFolder folder;
    AviWriter writer;
    writer.fileName = folder.file("centred.avi");
    writer.tempFileName = folder.file("~AWTempcentred.avi");
    writer.width = 320;
    writer.height = 240;
    QImage small(100, 80, QImage::Format_RGB888);
    small.fill(Qt::white);
    QString error;
    ASSERT_TRUE(writer.selectCompressor("", &error));
    ASSERT_TRUE(writer.initVideo(small, &error)) << error.toStdString();
    ASSERT_TRUE(writer.addFrame(small, &error)) << error.toStdString();
    ASSERT_TRUE(writer.finish(&error)) << error.toStdString();
    EXPECT_FALSE(QFile::exists(writer.tempFileName));
    const QImage f = frameAt(writer.fileName, 0);
    ASSERT_EQ(f.size(), QSize(320, 240));
    EXPECT_EQ(QColor(f.pixel(160, 120)), QColor(Qt::white));
    EXPECT_EQ(QColor(f.pixel(10, 10)), QColor(Qt::black));
    EXPECT_EQ(QColor(f.pixel(105, 75)), QColor(Qt::black));
    EXPECT_EQ(QColor(f.pixel(110, 80)), QColor(Qt::white));
    EXPECT_EQ(QColor(f.pixel(209, 159)), QColor(Qt::white));
    EXPECT_EQ(QColor(f.pixel(214, 164)), QColor(Qt::black));
}

} // namespace
