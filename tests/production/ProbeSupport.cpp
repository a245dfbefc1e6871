#include "ProbeSupport.h"

#include "TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

ProbeResult probeFile(const QString &path)
{
    ProbeResult r;
    QByteArray out;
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
        if (type == "video" && r.videoCodec.isEmpty()) {
            r.videoCodec = s["codec_name"].toString();
            r.videoTag = s["codec_tag_string"].toString();
            r.width = s["width"].toInt();
            r.height = s["height"].toInt();
            r.frameRate = s["r_frame_rate"].toString();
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

bool makeTone(const QString &path, double seconds, int frequency)
{
    return testsupport::runProgram("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i",
                                              QString("sine=frequency=%1:duration=%2").arg(frequency).arg(seconds),
                                              "-c:a", "libmp3lame", "-b:a", "64k", path})
        == 0;
}
