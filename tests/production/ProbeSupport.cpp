/*
 * Measures produced media files by running ffprobe and ffmpeg as external programs and reading
 * back their JSON or raw samples. Stream properties come from one ffprobe call, and the video
 * length is computed from them; the audio check first sums packet times and then decodes the track
 * for loudness. A failed program run throws nothing, so it shows only in values left at their
 * defaults.
 */
#include "ProbeSupport.h"

#include "TestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

ProbeResult probeFile(const QString &path)
{
    ProbeResult r;
    QByteArray out;
    // Without -count_packets the streams carry no nb_read_packets, which the frame count below is
    // read from.
    if (testsupport::runProgram("ffprobe", {"-v", "error", "-count_packets", "-print_format", "json",
                                            "-show_format", "-show_streams", path},
                                &out) != 0)
        return r;
    const QJsonObject root = QJsonDocument::fromJson(out).object();
    r.format = root["format"].toObject()["format_name"].toString();
    r.duration = root["format"].toObject()["duration"].toString().toDouble();
    for (const QJsonValue &v : root["streams"].toArray()) {
        const QJsonObject s = v.toObject();
        const QString type = s["codec_type"].toString();
        // The still empty codec name marks that no video stream was taken yet, so the first one
        // wins; audio works the same way.
        if (type == "video" && r.videoCodec.isEmpty()) {
            r.videoCodec = s["codec_name"].toString();
            r.videoTag = s["codec_tag_string"].toString();
            r.width = s["width"].toInt();
            r.height = s["height"].toInt();
            r.frameRate = s["r_frame_rate"].toString();
            // ffprobe writes this count as a JSON string, unlike width and height, and toInt on a
            // string value would give 0.
            r.videoFrames = s["nb_read_packets"].toString().toLongLong();
        } else if (type == "audio" && r.audioCodec.isEmpty()) {
            r.audioCodec = s["codec_name"].toString();
            r.sampleRate = s["sample_rate"].toString().toInt();
            r.channels = s["channels"].toInt();
        }
    }
    r.ok = !root.isEmpty();
    return r;
}

namespace {

// A failed run and a missing stream both give an empty array.
QJsonArray packetsOf(const QString &path, const char *stream)
{
    QByteArray out;
    if (testsupport::runProgram("ffprobe", {"-v", "error", "-select_streams", stream, "-show_entries",
                                            "packet=duration_time", "-print_format", "json", path},
                                &out)
        != 0)
        return {};
    return QJsonDocument::fromJson(out).object()["packets"].toArray();
}

} // namespace

AudioTrack probeAudio(const QString &path, double window)
{
    AudioTrack t;
    const QJsonArray packets = packetsOf(path, "a:0");
    for (const QJsonValue &v : packets) {
        const double d = v.toObject()["duration_time"].toString().toDouble();
        t.packetSeconds += d;
        t.longestPacket = std::max(t.longestPacket, d);
    }
    t.packets = int(packets.size());
    t.present = t.packets > 0;
    if (!t.present)
        return t;
    // Decoded as the player would, mixed to mono.
    constexpr int kRate = 8000;
    // The samples go through a file beside the video, removed once read.
    const QString pcm = path + ".pcm";
    if (testsupport::runProgram("ffmpeg", {"-v", "error", "-y", "-i", path, "-vn", "-ac", "1", "-ar",
                                           QString::number(kRate), "-f", "s16le", pcm})
        != 0)
        return t;
    const QByteArray bytes = testsupport::readFile(pcm);
    QFile::remove(pcm);
    const auto *samples = reinterpret_cast<const qint16 *>(bytes.constData());
    const qsizetype count = bytes.size() / 2;
    // With the default window this is 0.25 * 8000 = 2000 samples. It has to be at least 1, as the
    // loop advances by it.
    const qsizetype perWindow = qsizetype(window * kRate);
    // A shorter rest is dropped: 5000 samples give two levels.
    for (qsizetype start = 0; start + perWindow <= count; start += perWindow) {
        double sum = 0;
        for (qsizetype i = start; i < start + perWindow; ++i)
            sum += double(samples[i]) * samples[i];
        // Divided by 16-bit full scale, so a constant 16384 gives 0.5.
        t.levels << std::sqrt(sum / perWindow) / 32768.0;
    }
    return t;
}

double videoSeconds(const QString &path)
{
    const ProbeResult r = probeFile(path);
    const QStringList rate = r.frameRate.split('/');
    // A failed probe leaves the rate empty, which splits into one part and ends here.
    if (rate.size() != 2 || rate[0].toDouble() <= 0)
        return 0;
    // The rate is a fraction: 300 frames at "30000/1001" last 300 * 1001 / 30000 = 10.01 seconds.
    return r.videoFrames * rate[1].toDouble() / rate[0].toDouble();
}

bool makeTone(const QString &path, double seconds, int frequency)
{
    return testsupport::runProgram("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i",
                                              QString("sine=frequency=%1:duration=%2").arg(frequency).arg(seconds),
                                              "-c:a", "libmp3lame", "-b:a", "64k", path})
        == 0;
}
