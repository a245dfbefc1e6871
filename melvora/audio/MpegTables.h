#pragma once

// The MPEG audio header tables (ISO/IEC 11172-3 and 13818-3), shared by the
// title reading and the detailed analysis.
namespace mpeg {

// Version code of the header (bits 4-3 of byte 1).
enum VersionCode { Mpeg25 = 0, VersionReserved = 1, Mpeg2 = 2, Mpeg1 = 3 };
// Layer code of the header (bits 2-1 of byte 1): 3 is layer I, 1 is layer III.
enum LayerCode { LayerReserved = 0, Layer3 = 1, Layer2 = 2, Layer1 = 3 };
enum ChannelMode { Stereo = 0, JointStereo = 1, DualChannel = 2, Mono = 3 };

// kbit/s by version code, layer code and bit-rate index; 0 for "free" and
// the reserved codes. MPEG 2 and 2.5 share the low-sampling-frequency rows.
inline int bitRate(int versionCode, int layerCode, int index)
{
    static constexpr int v1[3][16] = {
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},      // layer III
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},     // layer II
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},  // layer I
    };
    static constexpr int v2[3][16] = {
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},         // layer III
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},         // layer II
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},    // layer I
    };
    if (layerCode < 1 || layerCode > 3 || index < 0 || index > 15)
        return 0;
    if (versionCode == Mpeg1)
        return v1[layerCode - 1][index];
    if (versionCode == Mpeg2 || versionCode == Mpeg25)
        return v2[layerCode - 1][index];
    return 0;
}

// Hz by version code and sample-rate code; 0 for the reserved codes.
inline int sampleRate(int versionCode, int rateCode)
{
    static constexpr int rates[4][3] = {
        {11025, 12000, 8000},   // MPEG 2.5
        {0, 0, 0},              // reserved
        {22050, 24000, 16000},  // MPEG 2
        {44100, 48000, 32000},  // MPEG 1
    };
    if (versionCode < 0 || versionCode > 3 || rateCode < 0 || rateCode > 2)
        return 0;
    return rates[versionCode][rateCode];
}

// Offset of a Xing or VBRI header from the frame start: behind the side
// information, whose size depends on version and channel count.
inline int vbrHeaderOffset(int versionCode, int channelMode)
{
    const bool mono = channelMode == Mono;
    if (versionCode == Mpeg1)
        return mono ? 21 : 36;
    return mono ? 13 : 21;
}

// Frame-size coefficient (bytes per frame = coefficient × bit rate / sample
// rate): samples per frame / 8 for layer III.
inline int frameCoefficient(int versionCode, int layerCode)
{
    if (layerCode == Layer1)
        return versionCode == Mpeg1 ? 48 : 24;
    return versionCode == Mpeg1 ? 144 : 72;
}

} // namespace mpeg
