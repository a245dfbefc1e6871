#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

// The video formats the program produces: format codes, frame sizes and
// rates by norm, what is handed to the encoding engine for each container,
// output names and the disk-space estimate.
namespace VideoFormats {

enum class Norm { Pal, Ntsc };

// A frame rate as a fraction, e.g. 25/1 or 15000/1001.
struct Rate {
    int num = 25;
    int den = 1;
    double fps() const { return double(num) / den; }
    // Duration of one frame in milliseconds (40 for PAL, 33.333... for NTSC).
    double frameMs() const { return 1000.0 * den / num; }
    QString text() const { return den == 1 ? QString::number(num) : QStringLiteral("%1/%2").arg(num).arg(den); }
    bool operator==(const Rate &) const = default;
};

// Every code the format windows can set ("DIVX" is the Video-for-Windows path).
const QStringList &formatCodes();
// The codes that go through the engine path.
const QStringList &engineFormatCodes();
bool isKnownCode(const QString &code);

// The engine container item of a code ("VCD", "AVI", "iPod" ...) and the
// production's container key derived from it (".vcd", ".avi", ".ipod" ...).
QString containerItem(const QString &code);
QString containerKey(const QString &code);

// The resolution list (20 entries) and the 3GP list (4 entries).
constexpr int kResolutionCount = 20;
constexpr int kGp3Count = 4;
QSize resolutionSize(int index);
QString resolutionLabel(int index);
// The label as the resolution lists show it in a language: German, Spanish,
// Italian and French word the three recommended sizes (0, 4, 6) their own way.
QString resolutionLabel(int index, const QString &languageWord);
QSize gp3Size(int index);
QString gp3Label(int index);

// Preset resolution index of a code, or -1 when the user chooses.
int presetResolution(const QString &code, Norm norm);

// The frame size the production renders and encodes.
QSize frameSize(const QString &code, Norm norm, int resolutionIndex, int gp3Index);

// Rate at which the frame list is laid out and fed: 25 PAL, 30 NTSC, 15 for
// the small 3GP sizes, 15000/1001 for PSP.
Rate frameRate(const QString &code, Norm norm, int gp3Index);

// File name ending of a container key: ".mpg", ".mp4", ".avi" ...
QString fileEnding(const QString &key);

// Output file name (without folder): safe title + "_" + code + "-" + WxH + ending.
QString outputFileName(const QString &safeTitle, const QString &code, QSize size);

// What the production hands to the engine for one container key.
struct Profile {
    QString key;
    QString muxer;          // empty: by file ending
    QString target;         // "vcd", "svcd", "dvd" or empty
    QString videoCodec;     // empty: container default
    QString audioCodec;     // empty: container or target default
    QString videoTag;       // four-character code written into the file, e.g. "DIVX"
    QSize frameSize;
    Rate rate;
    qint64 videoBitRate = 0;
    qint64 audioBitRate = 0;
    int sampleRate = 44100;
    int channels = 2;
    QString extraOptions;   // "key=value" lines
};

// audioKbit is the selected audio bit rate (96 ... 320).
Profile profile(const QString &code, Norm norm, int resolutionIndex, int gp3Index, int audioKbit);

// The disk-space estimate in MiB as the format windows show it; -1 when it
// cannot be computed (no pictures). pictureSeconds holds every picture's
// time; codecNoCompression is the Video-for-Windows path without codec.
struct EstimateInput {
    QString code;
    QList<int> pictureSeconds;
    int resolutionIndex = 0;
    int gp3Index = 2;
    int qualityIndex = 0;
    bool codecNoCompression = false;
};
int diskEstimateMb(const EstimateInput &in);
// "29 Mb", or "ca. 1 Mb" when the estimate cannot be computed.
QString diskEstimateText(const EstimateInput &in);
// Bytes to MiB as the windows show free and total space.
qint64 bytesToMb(qint64 bytes);

} // namespace VideoFormats
