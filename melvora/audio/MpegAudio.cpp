/*
 * Finds the first believable MPEG audio frame behind an ID3v2 tag and derives bit rate, playing
 * time and a guess at the encoder from it. AnalyzeMpeg() stores the sizes, then searchBlock()
 * looks for a frame near the start and, failing that, in a block from further into the file. The
 * TMPEGaudio getters compute their answers on each call from the stored frame, VBR header and
 * sizes. An analysis must therefore have run before the getters mean anything.
 */
#include "MpegAudio.h"

#include "MpegTables.h"

#include <cmath>
#include <cstring>

namespace {

constexpr qint64 kBlockSize = 3458;
// A frame starting here has 1729 bytes of the block left. The next header needs four of them, so
// at this position a frame of up to 1725 bytes can still be confirmed.
constexpr qint64 kSearchEnd = 1729;   // last position a frame may start at

bool isHeader(const unsigned char *p)
{
    // Eleven set bits mark a header; the other tests reject reserved values. Bit rate index 0
    // (free format) is refused too, because no frame length can be computed from it.
    return p[0] == 0xFF && p[1] > 0xDF
           && ((p[1] >> 3) & 3) != mpeg::VersionReserved
           && ((p[1] >> 1) & 3) != mpeg::LayerReserved
           && (p[2] >> 4) != 0 && (p[2] >> 4) != 15
           && ((p[2] >> 2) & 3) != 3
           && (p[3] & 3) != 2;
}

TMPEGaudio::Frame decode(const unsigned char *p)
{
    // For FF FB 90 64 this gives version 3 (MPEG 1), layer 1 (Layer III), bit rate index 9, sample
    // rate index 0, mode 1 (joint stereo) and a set original bit. The identifiers are raw header
    // bits, not version or layer numbers.
    TMPEGaudio::Frame f;
    std::memcpy(f.data.data(), p, 4);
    f.versionId = (p[1] >> 3) & 3;
    f.layerId = (p[1] >> 1) & 3;
    // Inverted on purpose: a cleared bit in the header means that the frame is protected by a
    // checksum.
    f.protectionBit = (p[1] & 1) == 0;
    f.bitRateId = p[2] >> 4;
    f.sampleRateId = (p[2] >> 2) & 3;
    f.paddingBit = (p[2] >> 1) & 1;
    f.privateBit = p[2] & 1;
    f.modeId = p[3] >> 6;
    f.modeExtensionId = (p[3] >> 4) & 3;
    f.copyrightBit = (p[3] >> 3) & 1;
    f.originalBit = (p[3] >> 2) & 1;
    f.emphasisId = p[3] & 3;
    return f;
}

int paddingBytes(const TMPEGaudio::Frame &f)
{
    return f.paddingBit ? (f.layerId == mpeg::Layer1 ? 4 : 1) : 0;
}

int frameLength(const TMPEGaudio::Frame &f)
{
    const int rate = mpeg::sampleRate(f.versionId, f.sampleRateId);
    if (rate == 0)
        return 0;
    const qint64 kbps = mpeg::bitRate(f.versionId, f.layerId, f.bitRateId);
    // The fraction is cut off before padding is added. With a coefficient of 144, 128 kbps and
    // 44100 Hz the quotient is 417.96, so the frame has 417 bytes, or 418 with a padding byte.
    return int(mpeg::frameCoefficient(f.versionId, f.layerId) * kbps * 1000 / rate) + paddingBytes(f);
}

// Searches one block for a header that is followed by another header one
// frame later, and reads a VBR header from the frame found.
bool searchBlock(const QByteArray &block, TMPEGaudio &info)
{
    const auto *b = bytes::u(block.constData());
    const qint64 n = block.size();
    // Missing bytes read as zero, as in a block that the file did not fill.
    auto byteAt = [&](qint64 i) -> quint8 { return i >= 0 && i < n ? b[i] : 0; };
    auto be32At = [&](qint64 i) {
        return quint32(byteAt(i)) << 24 | quint32(byteAt(i + 1)) << 16 | quint32(byteAt(i + 2)) << 8 | byteAt(i + 3);
    };
    for (qint64 pos = 0; pos <= kSearchEnd && pos + 4 <= n; ++pos) {
        if (!isHeader(b + pos))
            continue;
        TMPEGaudio::Frame f = decode(b + pos);
        const int length = frameLength(f);
        // The sync pattern also turns up by chance inside other data, so a header counts only if
        // another one stands exactly one frame length later. The bounds test must come before
        // isHeader(), which reads four bytes.
        if (length <= 0 || pos + length + 4 > n || !isHeader(b + pos + length))
            continue;
        f.found = true;
        f.position = pos;
        f.length = length;
        f.empty = true;
        for (qint64 i = pos + 4; i < pos + 10; ++i)
            f.empty = f.empty && byteAt(i) == 0;
        // `info` is written only from here on, so a failed search leaves it untouched for the next
        // block.
        info.frame = f;
        info.followingBitRate = mpeg::bitRate(f.versionId, f.layerId, (b[pos + length + 2] >> 4) & 15);

        const qint64 v = pos + mpeg::vbrHeaderOffset(f.versionId, f.modeId);
        const QByteArray id = block.mid(v, 4);
        // "Info" is the same header that LAME writes for a constant bit rate.
        if (id == "Xing" || id == "Info") {
            info.vbr.found = true;
            info.vbr.id = id;
            info.vbr.frames = be32At(v + 8);
            info.vbr.bytes = be32At(v + 12);
            info.vbr.scale = byteAt(v + 119);
            for (qint64 i = v + 120; i < v + 128; ++i)
                info.vbr.vendor.append(char(byteAt(i)));
        } else if (id == "VBRI") {
            info.vbr.found = true;
            info.vbr.id = id;
            info.vbr.scale = byteAt(v + 9);
            info.vbr.bytes = be32At(v + 10);
            info.vbr.frames = be32At(v + 14);
        }
        return true;
    }
    return false;
}

qint64 id3v2TagSize(ByteSource &source)
{
    char h[10];
    if (!source.readExact(0, h, 10) || std::memcmp(h, "ID3", 3) != 0)
        return 0;
    qint64 size = qint64(bytes::synchsafe(bytes::u(h + 6))) + 10;
    // A version 2.4 footer repeats the header behind the frames; the audio
    // starts after it.
    if (h[3] == 4 && (h[5] & 0x10))
        size += 10;
    // A tag said to be longer than the file is ignored, and the search then starts at byte 0.
    return size > source.size() ? 0 : size;
}

} // namespace

namespace mpeg {

QString encoderName(int encoder)
{
    static const char *const names[] = {"Unknown", "Xing", "FhG", "LAME", "Blade", "GoGo", "Shine"};
    return QString::fromLatin1(encoder >= 0 && encoder < 7 ? names[encoder] : names[0]);
}

} // namespace mpeg

int TMPEGaudio::sampleRate() const
{
    return frame.found ? mpeg::sampleRate(frame.versionId, frame.sampleRateId) : 0;
}

int TMPEGaudio::bitRate() const
{
    if (!frame.found)
        return 0;
    // A header frame of a constant-bit-rate file may be written at a lower
    // rate than the music behind it.
    if (vbr.found && vbr.id == "Info")
        return followingBitRate;
    if (vbr.found && vbr.frames > 0) {
        const double perFrame = double(vbr.bytes) / vbr.frames - paddingBytes(frame);
        const double kbps = perFrame * sampleRate() / mpeg::frameCoefficient(frame.versionId, frame.layerId) / 1000.0;
        // Reverses the frame length formula on the average frame: 627000 bytes in 1000 unpadded
        // frames at 44100 Hz, with a coefficient of 144, give 192.02 and so 192 kbps. The range
        // test keeps absurd counts from overflowing the int; they give 0, which valid() refuses.
        return kbps > 0 && kbps < 1e9 ? int(std::nearbyint(kbps)) : 0;
    }
    return mpeg::bitRate(frame.versionId, frame.layerId, frame.bitRateId);
}

double TMPEGaudio::duration() const
{
    if (!frame.found || sampleRate() == 0)
        return 0;
    // Coefficient times eight is the number of samples in a frame: with 144 that is 1152, so 1000
    // frames at 44100 Hz last 26.12 seconds. File size plays no part here.
    if (vbr.found && vbr.frames > 0)
        return double(vbr.frames) * mpeg::frameCoefficient(frame.versionId, frame.layerId) * 8 / sampleRate();
    const int kbps = bitRate();
    // Kilobits per second need the division by 1000: 4000000 bytes at 128 kbps last 250 seconds.
    return kbps > 0 ? double(fileSize - id3v2Size - frame.position) * 8 / kbps / 1000 : 0;
}

qint64 TMPEGaudio::frameCount() const
{
    if (!frame.found)
        return 0;
    if (vbr.found && vbr.frames > 0)
        return vbr.frames;
    // An estimate that takes every frame to be as long as the first one.
    return frame.length > 0 ? (fileSize - id3v2Size - frame.position) / frame.length : 0;
}

bool TMPEGaudio::valid() const
{
    const int kbps = bitRate();
    // The check to make after an analysis. With no frame found, or a bit rate or duration that
    // came out as 0, the answer is false.
    return frame.found && kbps >= 8 && kbps <= 448 && duration() >= 0.1;
}

int TMPEGaudio::encoderId() const
{
    using namespace mpeg;
    if (!frame.found)
        return EncoderUnknown;
    if (vbr.found) {
        if (vbr.id == "VBRI")
            return EncoderFhG;
        // The vendor text is tested before the header's name, because LAME writes "Xing" headers
        // as well.
        if (vbr.vendor.startsWith("LAME"))
            return EncoderLame;
        if (vbr.vendor.startsWith("GOGO") || vbr.vendor.startsWith("MPGE"))
            return EncoderGoGo;
        if (vbr.id == "Xing")
            return EncoderXing;
        // An "Info" header of another writer (FFmpeg's own) names no encoder
        // this guess knows.
        return EncoderUnknown;
    }
    // Without a VBR header only flag habits are left to go by. The tests run from weak to strong
    // and later ones overwrite earlier ones, so their order matters: a protected original in plain
    // stereo at 112 kbps is first taken for LAME, then for Blade.
    int guess = EncoderUnknown;
    const Frame &f = frame;
    if (f.originalBit && f.protectionBit)
        guess = EncoderLame;
    if (f.modeId == JointStereo && !f.copyrightBit && !f.originalBit)
        guess = EncoderFhG;
    if (bitRate() <= 112 && f.modeId == Stereo)
        guess = EncoderBlade;
    if (f.copyrightBit && f.originalBit && !f.protectionBit)
        guess = EncoderXing;
    if (f.empty && f.originalBit)
        guess = EncoderXing;
    if (waveHeader)
        guess = EncoderFhG;
    if (f.modeId == DualChannel && f.protectionBit)
        guess = EncoderShine;
    return guess;
}

QString TMPEGaudio::encoder() const
{
    const int id = encoderId();
    QString text = mpeg::encoderName(id);
    if (id == mpeg::EncoderLame && vbr.found && vbr.vendor.size() >= 8) {
        const QByteArray v = vbr.vendor.mid(4, 4);
        auto digit = [](char c) { return c >= '0' && c <= '9'; };
        // A version is added only if the four characters have the form digit, dot, two digits:
        // "LAME3.99" becomes "LAME 3.99", anything else stays "LAME".
        if (digit(v[0]) && v[1] == '.' && digit(v[2]) && digit(v[3]))
            text += u' ' + QString::fromLatin1(v);
    }
    return text;
}

QString TMPEGaudio::versionText() const
{
    static const char *const t[] = {"MPEG 2.5", "MPEG ?", "MPEG 2", "MPEG 1"};
    return QString::fromLatin1(t[frame.versionId & 3]);
}

QString TMPEGaudio::layerText() const
{
    static const char *const t[] = {"Layer ?", "Layer III", "Layer II", "Layer I"};
    return QString::fromLatin1(t[frame.layerId & 3]);
}

QString TMPEGaudio::channelModeText() const
{
    static const char *const t[] = {"Stereo", "Joint Stereo", "Dual Channel", "Mono", "Unknown"};
    return QString::fromLatin1(t[frame.modeId >= 0 && frame.modeId < 4 ? frame.modeId : 4]);
}

QString TMPEGaudio::emphasisText() const
{
    static const char *const t[] = {"None", "50/15 ms", "Unknown", "CCIT J.17"};
    return QString::fromLatin1(t[frame.emphasisId & 3]);
}

// Returns true even when no frame is found; `info` is then back at its defaults, so callers have
// to ask valid().
bool AnalyzeMpeg(ByteSource &source, TMPEGaudio &info)
{
    info = {};
    info.id3v2Size = id3v2TagSize(source);
    info.fileSize = source.size();

    const QByteArray block = source.read(info.id3v2Size, kBlockSize);
    info.waveHeader = block.mid(info.id3v2Size + 8, 4) == "WAVE";
    if (searchBlock(block, info))
        return true;
    // A shorter block means that the data behind the tag has already been searched to its end.
    if (block.size() == kBlockSize) {
        const QByteArray middle = source.read((info.fileSize - info.id3v2Size) / 2, kBlockSize);
        if (searchBlock(middle, info))
            return true;
    }
    info = {};
    return true;
}

bool AnalyzeMpegFile(const QString &path, TMPEGaudio &info)
{
    FileSource source(path);
    if (!source.isOpen()) {
        info = {};
        return false;
    }
    return AnalyzeMpeg(source, info);
}
