/*
 * Turns a format code such as "DVD", a norm and the user's list positions into the values a
 * production needs. containerKey() derives the key that profile() branches on, while frameSize()
 * and frameRate() fill in the profile before those branches adjust it. Positions in kResolutions
 * and kGp3 link the size, label, preset and estimate functions, so reordering either table means
 * changing several places. The disk estimate uses its own weights and does not read the profile's
 * bit rates.
 */
#include "VideoFormats.h"

#include <cmath>

namespace VideoFormats {

namespace {

struct Resolution {
    // Decoded with QString::fromUtf8(), so the literals have to be UTF-8.
    const char *label;
    int width;
    int height;
};

// The labels stay as the users know them even where the size differs
// (entries 13 and 17).
constexpr Resolution kResolutions[kResolutionCount] = {
    {"HD 1080p 1920 x 1080 - best for HD Video", 1920, 1080},
    {"HD 1080p 1440 \u00d7 1080", 1440, 1080},
    {"HD 720p 1280 x 720", 1280, 720},
    {"HD 720p 960 \u00d7 720", 960, 720},
    {"SD 720 x 576 - best for PAL DVD", 720, 576},
    {"SD 720 x 480", 720, 480},
    {"SD 704 \u00d7 576 - best for NTSC DVD", 704, 576},
    {"SD 704 \u00d7 480", 704, 480},
    {"SD 544 \u00d7 480", 544, 480},
    {"SD 512 x 384", 512, 384},
    {"SD 320 x 240", 320, 240},
    {"VCD PAL 352 x 288", 352, 288},
    {"VCD NTSC 352 x 240", 352, 240},
    {"SVCD PAL 576 x 480", 480, 576},
    {"SVCD NTSC 480 x 480", 480, 480},
    {"PSP 480 x 272", 480, 272},
    {"iPAD 640 x 480", 640, 480},
    {"iPhone4 960 x 640", 640, 480},
    {"SD 160 x 128 some MP4 Players", 160, 128},
    {"SD 400 x 240 some MP4 Players", 400, 240},
};

// The H.263 picture sizes 16CIF, 4CIF, QCIF and SQCIF.
constexpr Resolution kGp3[kGp3Count] = {
    {"3GP 1408x1152", 1408, 1152},
    {"3GP 704x576", 704, 576},
    {"3GP 176x144", 176, 144},
    {"3GP 128x96", 128, 96},
};

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
double roundEven(double v) { return std::nearbyint(v); }

} // namespace

const QStringList &formatCodes()
{
    // "DIVX" has to stay last, because engineFormatCodes() is this list without its final entry.
    static const QStringList codes = {"VCD", "SVCD", "DVD", "DIVX4", "FLV", "MP4", "3GP",
                                      "WMV", "PSP", "IPOD", "IPAD", "SWF", "DIVX"};
    return codes;
}

const QStringList &engineFormatCodes()
{
    static const QStringList codes = formatCodes().mid(0, formatCodes().size() - 1);
    return codes;
}

// The comparison is case-sensitive: "DVD" is known, "dvd" is not.
bool isKnownCode(const QString &code) { return formatCodes().contains(code); }

QString containerItem(const QString &code)
{
    // Both codes end up with the key ".avi", so profile() treats them alike; only diskEstimateMb()
    // tells them apart, by code.
    if (code == u"DIVX4" || code == u"DIVX")
        return QStringLiteral("AVI");
    if (code == u"IPOD" || code == u"IPAD")
        return QStringLiteral("iPod");
    // Other codes, unknown ones included, pass through unchanged, so "3GP" gets the key ".3gp".
    return code;
}

QString containerKey(const QString &code) { return u'.' + containerItem(code).toLower(); }

QSize resolutionSize(int index)
{
    // An index outside the list gives entry 0, 1920 x 1080, whereas resolutionLabel() answers an
    // empty string for it.
    if (index < 0 || index >= kResolutionCount)
        index = 0;
    return {kResolutions[index].width, kResolutions[index].height};
}

QString resolutionLabel(int index)
{
    if (index < 0 || index >= kResolutionCount)
        return {};
    return QString::fromUtf8(kResolutions[index].label);
}

QString resolutionLabel(int index, const QString &languageWord)
{
    struct Recommended {
        const char *word;
        const char *labels[3];   // entries 0, 4 and 6
    };
    static constexpr Recommended kRecommended[] = {
        {"GERMAN",
         {"HD 1080p 1920 x 1080 \u2013 Beste Aufl\u00f6sung f\u00fcr HD", "SD 720 x 576 - Beste Aufl\u00f6sung f\u00fcr PAL DVD",
          "SD 704 \u00d7 576 - Beste Aufl\u00f6sung f\u00fcr NTSC DVD"}},
        {"SPAIN",
         {"HD 1080p 1920 x 1080 - la mejor para v\u00eddeo HD", "SD 720 x 576 - la mejor para DVD PAL",
          "SD 704 \u00d7 576 - la mejor para DVD NTSC"}},
        {"ITALIAN",
         {"HD 1080p 1920 x 1080 - la migliore per video HD", "SD 720 x 576 - la migliore per DVD PAL",
          "SD 704 \u00d7 576 - la migliore per DVD NTSC"}},
        {"FRANCE",
         {"HD 1080p 1920 x 1080 - id\u00e9ale pour la vid\u00e9o HD", "SD 720 x 576 - id\u00e9ale pour DVD PAL",
          "SD 704 \u00d7 576 - id\u00e9ale pour DVD NTSC"}},
    };
    // Turns the list index into a column of labels. With -1, or a language word missing from the
    // table, the common label is used.
    const int slot = index == 0 ? 0 : index == 4 ? 1 : index == 6 ? 2 : -1;
    if (slot >= 0)
        for (const Recommended &r : kRecommended)
            if (languageWord == QLatin1String(r.word))
                return QString::fromUtf8(r.labels[slot]);
    return resolutionLabel(index);
}

QSize gp3Size(int index)
{
    // The fallback is 176 x 144, the entry that EstimateInput and VideoJob also start with.
    if (index < 0 || index >= kGp3Count)
        index = 2;
    return {kGp3[index].width, kGp3[index].height};
}

QString gp3Label(int index)
{
    if (index < 0 || index >= kGp3Count)
        return {};
    return QString::fromUtf8(kGp3[index].label);
}

int presetResolution(const QString &code, Norm norm)
{
    // The numbers are positions in kResolutions, e.g. 10 is 320 x 240 for IPOD. 3GP ends at -1
    // too, as its size comes from kGp3.
    const bool pal = norm == Norm::Pal;
    if (code == u"VCD")
        return pal ? 11 : 12;
    if (code == u"SVCD")
        return pal ? 13 : 14;
    if (code == u"DVD")
        return pal ? 4 : 6;
    if (code == u"PSP")
        return 15;
    if (code == u"IPOD")
        return 10;
    if (code == u"IPAD")
        return 16;
    return -1;
}

QSize frameSize(const QString &code, Norm norm, int resolutionIndex, int gp3Index)
{
    // The disc sizes repeat the entries that presetResolution() names, e.g. entry 13 is 480 x 576
    // for PAL SVCD. Change both together, or the preset shown and the encoded size drift apart.
    const bool pal = norm == Norm::Pal;
    if (code == u"VCD")
        return pal ? QSize(352, 288) : QSize(352, 240);
    if (code == u"SVCD")
        return pal ? QSize(480, 576) : QSize(480, 480);
    if (code == u"DVD")
        return pal ? QSize(720, 576) : QSize(704, 576);
    if (code == u"3GP")
        return gp3Size(gp3Index);
    // resolutionIndex counts only for codes without a preset, such as MP4 or FLV; PSP is 480 x 272
    // whatever was chosen.
    const int preset = presetResolution(code, norm);
    return resolutionSize(preset >= 0 ? preset : resolutionIndex);
}

Rate frameRate(const QString &code, Norm norm, int gp3Index)
{
    if (code == u"PSP")
        return {15000, 1001};
    // Only 128 x 96 at index 3 is slowed to 15; the larger 3GP sizes follow the norm.
    if (code == u"3GP" && gp3Index >= 3)
        return {15, 1};
    return norm == Norm::Pal ? Rate{25, 1} : Rate{30, 1};
}

QString fileEnding(const QString &key)
{
    if (key == u".vcd" || key == u".svcd" || key == u".dvd")
        return QStringLiteral(".mpg");
    if (key == u".ipod" || key == u".psp")
        return QStringLiteral(".mp4");
    return key;
}

QString outputFileName(const QString &safeTitle, const QString &code, QSize size)
{
    // Title "Trip" with IPOD at 320 x 240 gives "Trip_IPOD-320x240.mp4". The name carries the
    // code, not the container, so DIVX4 and DIVX outputs differ although both end in ".avi".
    return safeTitle + u'_' + code + u'-' + QString::number(size.width()) + u'x'
        + QString::number(size.height()) + fileEnding(containerKey(code));
}

Profile profile(const QString &code, Norm norm, int resolutionIndex, int gp3Index, int audioKbit)
{
    Profile p;
    p.key = containerKey(code);
    p.frameSize = frameSize(code, norm, resolutionIndex, gp3Index);
    p.rate = frameRate(code, norm, gp3Index);
    // Only the width counts: 720 gives 2160000 bit/s. The branches below may replace this and the
    // audio rate, so they have to come afterwards.
    p.videoBitRate = qint64(p.frameSize.width()) * 3000;
    p.audioBitRate = qint64(audioKbit) * 1000;

    if (p.key == u".vcd") {
        p.target = QStringLiteral("vcd");
        p.videoCodec = QStringLiteral("mpeg1video");
        // The fixed rates override the width formula and audioKbit, so the user's audio choice has
        // no effect on VCD, SVCD or 3GP.
        p.videoBitRate = 1150000;
        p.audioBitRate = 224000;
    } else if (p.key == u".svcd") {
        p.target = QStringLiteral("svcd");
        p.videoCodec = QStringLiteral("mpeg2video");
        p.videoBitRate = 2500000;
        p.audioBitRate = 224000;
    } else if (p.key == u".dvd") {
        p.target = QStringLiteral("dvd");
        p.videoCodec = QStringLiteral("mpeg2video");
        // DVD players decode MPEG-1 Layer II, AC-3 and LPCM at 48 kHz; an
        // MP3 track is silent or refused on them.
        p.audioCodec = QStringLiteral("mp2");
        p.sampleRate = 48000;
    } else if (p.key == u".avi") {
        p.videoCodec = QStringLiteral("mpeg4");
        p.videoTag = QStringLiteral("DIVX");
        p.audioCodec = QStringLiteral("libmp3lame");
    } else if (p.key == u".ipod") {
        // The muxer must be named: fileEnding() gives ".mp4" for this key and for ".psp", so the
        // ending alone would not select it.
        p.muxer = QStringLiteral("ipod");
        p.videoCodec = QStringLiteral("mpeg4");
        p.audioCodec = QStringLiteral("aac");
        // The same sizes frameSize() already gave through presets 16 and 10. The bit rate was
        // computed from that width, so a new size set only here would leave it unchanged.
        p.frameSize = code == u"IPAD" ? QSize(640, 480) : QSize(320, 240);
    } else if (p.key == u".psp") {
        p.muxer = QStringLiteral("psp");
        p.videoCodec = QStringLiteral("mpeg4");
        p.audioCodec = QStringLiteral("aac");
        p.sampleRate = 24000;
    } else if (p.key == u".3gp") {
        // The video codec stays empty, which leaves the choice to the container's default; FLV,
        // MP4 and SWF match no branch and leave both codecs empty.
        p.audioCodec = QStringLiteral("aac");
        p.channels = 1;
        p.sampleRate = 8000;
        p.audioBitRate = 12200;
    } else if (p.key == u".wmv") {
        p.muxer = QStringLiteral("asf");
        p.videoCodec = QStringLiteral("wmv2");
        p.audioCodec = QStringLiteral("wmav2");
    }
    // Tests the codec rather than the key, so it covers iPod, PSP and 3GP, and would cover a new
    // branch that picks aac.
    if (p.audioCodec == u"aac")
        p.extraOptions = QStringLiteral("astrict=experimental\n") + p.extraOptions;
    return p;
}

qint64 bytesToMb(qint64 bytes)
{
    // The divisors multiply to 1048576, so 2000000 bytes are 1.907 and show as 2.
    return qint64(roundEven(double(bytes) / 1000000.0 / 1.024 / 1.024));
}

int diskEstimateMb(const EstimateInput &in)
{
    const int n = int(in.pictureSeconds.size());
    // Returning here also keeps the division by n below from dividing by zero.
    if (n == 0)
        return -1;
    const double p = n + 1;
    double c = 1;
    for (int s : in.pictureSeconds)
        c += s + 1;
    // Roughly the mean picture time in whole seconds: ten pictures of 4 s give c = 51 and
    // trunc(5.1 - 1) = 4. A single picture of 4 s gives 5.
    const double F = std::trunc(c / n - 1);
    // VCD and SVCD ignore resolution and quality. Ten pictures of 4 s have p = 11, so VCD gives
    // (7.92 + 4.466) * 2 = 24.77, shown as 25.
    if (in.code == u"VCD")
        return int(roundEven((F * 0.18 * p + p * 0.406) * 2));
    if (in.code == u"SVCD")
        return int(roundEven((F * 0.18 * p + p * 0.506) * 2));

    // One weight per kResolutions entry, in the same order; kR3gp matches kGp3 likewise.
    static constexpr double kR[kResolutionCount] = {1.1,  1.0,   0.9,   0.8,  0.3,  0.25, 0.2,
                                                    0.15, 0.085, 0.015, 0.015, 0.05, 0.05, 0.14,
                                                    0.12, 0.1,   0.1,   0.03, 0.03, 0.1};
    static constexpr double kR3gp[kGp3Count] = {1.15, 0.85, 0.00025, 0.00022};
    static constexpr double kQ[5] = {0.4, 0.3, 0.2, 0.1, 0.05};
    static constexpr double kQ3gp[5] = {0.1, 0.08, 0.05, 0.02, 0.013};
    const bool gp3 = in.code == u"3GP";
    const int q = qBound(0, in.qualityIndex, 4);
    // Indices are clamped to the nearest entry: 25 uses the last weight, whereas resolutionSize()
    // would fall back to entry 0.
    const double R = gp3 ? kR3gp[qBound(0, in.gp3Index, kGp3Count - 1)]
                         : kR[qBound(0, in.resolutionIndex, kResolutionCount - 1)];
    const double Q = gp3 ? kQ3gp[q] : kQ[q];
    // Stays 0 for the codes not named below, such as DVD and PSP, and for DIVX with a codec.
    double K = 0;
    if (in.code == u"DIVX" && in.codecNoCompression)
        K = 90;
    else if (in.code == u"MP4" || gp3 || in.code == u"DIVX4")
        K = 0.51;
    else if (in.code == u"FLV" || in.code == u"SWF")
        K = 0.2;
    else if (in.code == u"WMV")
        K = 0.65;
    if (n > 100)
        K += 0.4;
    // Ten pictures of 4 s as DVD, resolution 4, quality 0: (7.92 + 11 * 0.81 * 25 + 14.52) / 17 =
    // 14.4, so 14. The lower bound of 1 keeps tiny shows from reading 0.
    const double size = roundEven((F * 0.18 * p + p * ((R + 0.11 + Q + K) * 25) + p * 12 * 0.11) / 17);
    return std::max(1, int(size));
}

QString diskEstimateText(const EstimateInput &in)
{
    const int mb = diskEstimateMb(in);
    return mb < 0 ? QStringLiteral("ca. 1 Mb") : QString::number(mb) + QStringLiteral(" Mb");
}

} // namespace VideoFormats
