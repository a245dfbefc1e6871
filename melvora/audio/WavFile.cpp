#include "WavFile.h"

#include <algorithm>
#include <cstring>

namespace {

// Position of the "data" chunk's size field when other chunks (LIST, fact
// ...) stand between "fmt " and "data"; 0 when there is none.
qint64 findDataChunk(ByteSource &source, qint64 pos)
{
    // A damaged file could chain tiny chunks; a real header has a handful.
    for (int i = 0; i < 64; ++i) {
        char chunk[8];
        if (!source.readExact(pos, chunk, 8))
            return 0;
        if (std::memcmp(chunk, "data", 4) == 0)
            return pos + 4;
        const qint64 size = bytes::le32(bytes::u(chunk + 4));
        pos += 8 + size + (size & 1);
    }
    return 0;
}

} // namespace

double TWAVfile::duration() const
{
    if (sampleCount != 0)
        return sampleRate ? double(sampleCount) / sampleRate : 0.0;
    if (bytesPerSecond == 0 || fileSize <= headerSize)
        return 0.0;
    return double(fileSize - headerSize) / bytesPerSecond;
}

bool ReadWav(ByteSource &source, TWAVfile &wav)
{
    wav = {};
    char h[36];
    if (!source.readExact(0, h, 36))
        return false;
    const auto *u = bytes::u(h);
    const quint32 riffSize = bytes::le32(u + 4);
    wav.formatSize = bytes::le32(u + 16);
    wav.formatTag = bytes::le16(u + 20);
    wav.channels = bytes::le16(u + 22);
    wav.sampleRate = bytes::le32(u + 24);
    wav.bytesPerSecond = bytes::le32(u + 28);
    wav.blockAlign = bytes::le16(u + 32);
    wav.bitsPerSample = bytes::le16(u + 34);

    // The data chunk normally follows the format chunk directly; writers
    // that put a LIST or fact chunk between them are followed to "data".
    const qint64 next = qint64(wav.formatSize) + 20;
    qint64 sizeAt = next + 4;
    char id[4];
    if (source.readExact(next, id, 4) && std::memcmp(id, "data", 4) != 0) {
        if (const qint64 found = findDataChunk(source, next))
            sizeAt = found;
    }
    if (sizeAt + 4 <= source.size()) {
        char d[4];
        if (source.readExact(sizeAt, d, 4))
            wav.dataSize = bytes::le32(bytes::u(d));
    }

    // A header cannot promise more sound than the file holds: the sizes are
    // bounded by the real length, so a damaged size field gives no
    // duration of years.
    const qint64 dataStart = sizeAt + 4;
    wav.dataSize = quint32(std::clamp<qint64>(source.size() - dataStart, 0, wav.dataSize));

    // A format chunk holds at least tag, channels, rates, alignment and bits.
    wav.valid = std::memcmp(h, "RIFF", 4) == 0 && std::memcmp(h + 8, "WAVE", 4) == 0
                && std::memcmp(h + 12, "fmt ", 4) == 0 && wav.formatSize >= 16 && wav.channels != 0;
    wav.sampleCount = wav.blockAlign ? wav.dataSize / wav.blockAlign : 0;
    wav.fileSize = std::min<qint64>(qint64(riffSize) + 8, source.size());
    wav.headerSize = std::min<qint64>(sizeAt + 4, wav.fileSize);
    wav.bitRate = wav.bytesPerSecond * 8.0 / 1000.0;
    return wav.valid;
}

bool ReadWavFile(const QString &path, TWAVfile &wav)
{
    FileSource source(path);
    if (!source.isOpen()) {
        wav = {};
        return false;
    }
    return ReadWav(source, wav);
}
