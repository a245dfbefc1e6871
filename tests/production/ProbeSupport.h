#pragma once

#include <QList>
#include <QString>

#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

// What ffprobe says about a produced file.
struct ProbeResult {
    bool ok = false;
    QString format;          // format_name
    QString videoCodec;      // empty when there is no video stream
    QString videoTag;        // codec_tag_string
    int width = 0;
    int height = 0;
    QString frameRate;       // r_frame_rate, e.g. "25/1"
    qint64 videoFrames = -1; // counted packets
    QString audioCodec;      // empty when there is no audio stream
    int sampleRate = 0;
    int channels = 0;
    double duration = 0;     // container duration in seconds
};

ProbeResult probeFile(const QString &path);

// The audio stream as a listener meets it: how long its packets last in
// total, the longest packet, and the loudness (RMS of the decoded samples,
// mono, 0 ... 1) of each `window` seconds from the start.
struct AudioTrack {
    bool present = false;
    double packetSeconds = 0;     // sum of the packets' durations
    double longestPacket = 0;     // seconds
    int packets = 0;
    QList<double> levels;         // one per whole window
};
AudioTrack probeAudio(const QString &path, double window = 0.25);
// Length of the video stream: its packets times the frame duration.
double videoSeconds(const QString &path);

// Makes a short sine tone as MP3 with the ffmpeg program.
bool makeTone(const QString &path, double seconds, int frequency = 440);
