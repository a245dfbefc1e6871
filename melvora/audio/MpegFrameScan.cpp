#include "MpegFrameScan.h"

#include "MpegTables.h"

#include <algorithm>
#include <array>

namespace mpeg {

bool parseTitleHeader(const unsigned char *p, TMpegInfo &h)
{
    if (p[0] != 0xFF || p[1] < 0xE0)
        return false;
    const int versionCode = (p[1] >> 3) & 3;
    static constexpr int versionNumber[4] = {3, 0, 2, 1};
    h.version = versionNumber[versionCode];
    const int layerCode = (p[1] >> 1) & 3;
    h.layer = 4 - layerCode;
    h.protection = (p[1] & 1) == 0;
    const int bitRateIndex = p[2] >> 4;
    if (bitRateIndex == 15)
        return false;
    h.bitRate = bitRate(versionCode, layerCode, bitRateIndex);
    h.sampleRate = sampleRate(versionCode, (p[2] >> 2) & 3);
    h.padding = (p[2] >> 1) & 1;
    h.channelMode = p[3] >> 6;
    h.modeExtension = (p[3] >> 4) & 3;
    h.copyright = (p[3] >> 3) & 1;
    h.original = (p[3] >> 2) & 1;
    h.emphasis = p[3] & 3;

    // Free format, reserved layer, version or sample rate: no frame length
    // can be known, and the divisions below would be by zero.
    if (h.bitRate == 0 || h.sampleRate == 0)
        return false;

    if (h.layer == 2) {
        const bool mono = h.channelMode == Mono;
        const int br = h.bitRate;
        if (!mono && (br == 32 || br == 48 || br == 56 || br == 80))
            return false;
        if (mono && (br == 224 || br == 256 || br == 320 || br == 384))
            return false;
    }

    const qint64 pad = h.padding ? 1 : 0;
    if (h.layer == 1)
        h.frameLength = int((qint64(h.bitRate) * 12000 + pad * 4 * h.sampleRate) / h.sampleRate);
    else if (h.version == 1)
        h.frameLength = int(qint64(h.bitRate) * 144000 / h.sampleRate + pad);
    else
        h.frameLength = int(qint64(h.bitRate) * 72000 / h.sampleRate + pad);
    return h.frameLength > 0;
}

} // namespace mpeg

namespace {

// Reads the scanned stream through a sliding window, so the byte-by-byte
// search costs one file read per window rather than one per position.
class ScanWindow
{
public:
    explicit ScanWindow(ByteSource &source) : m_source(source) {}

    // The scan position: a reload starts here, so looking ahead from it
    // does not throw away the bytes the scan still has to visit.
    void setAnchor(qint64 pos) { m_anchor = pos; }

    // n bytes at pos, or nullptr when the file ends before them. The
    // pointer is good until the next call.
    const unsigned char *at(qint64 pos, int n)
    {
        if (pos < 0 || pos + n > m_source.size())
            return nullptr;
        if (pos < m_start || pos + n > m_start + m_data.size()) {
            m_start = std::min(pos, m_anchor);
            m_data = m_source.read(m_start, std::max<qint64>(kWindow, pos + n - m_start));
            if (m_data.size() < pos + n - m_start)
                return nullptr;
        }
        return bytes::u(m_data.constData()) + (pos - m_start);
    }

private:
    static constexpr qint64 kWindow = 64 * 1024;
    ByteSource &m_source;
    QByteArray m_data;
    qint64 m_start = 0;
    qint64 m_anchor = 0;
};

} // namespace

TMpegInfo ScanMpegFrames(ByteSource &source, qint64 start)
{
    const qint64 fileSize = source.size();
    ScanWindow window(source);
    // Looking ahead for the confirming frames may move the window; the
    // candidate's own header is copied first.
    for (qint64 p = std::max<qint64>(start, 0); p + 3 < fileSize; ++p) {
        window.setAnchor(p);
        const unsigned char *b = window.at(p, 4);
        if (!b)
            break;
        if (b[0] != 0xFF || b[1] < 0xE0)
            continue;
        TMpegInfo first;
        if (!mpeg::parseTitleHeader(b, first))
            continue;

        // Two confirmations: a whole second header, then the sync bytes of
        // a third frame behind it.
        const qint64 second = p + first.frameLength;
        const unsigned char *c = window.at(second, 4);
        TMpegInfo next;
        if (!c || !mpeg::parseTitleHeader(c, next))
            continue;
        const unsigned char *d = window.at(second + next.frameLength, 2);
        if (!d || d[0] != 0xFF || d[1] < 0xE0)
            continue;

        const qint64 length = fileSize - p;
        first.firstFrame = p;
        const int xingOffset = mpeg::vbrHeaderOffset(first.version == 1 ? mpeg::Mpeg1 : mpeg::Mpeg2,
                                                     first.channelMode);
        const unsigned char *x = window.at(p + xingOffset, 12);
        // Encoders put a header frame without audio in front of the stream:
        // "Xing" for a variable bit rate, "Info" for a constant one (LAME,
        // and FFmpeg writing through it). That frame is often written at a
        // lower bit rate than the music, so neither its bit rate nor its
        // length may stand for the file.
        const bool xing = x && std::equal(x, x + 4, "Xing");
        const bool info = x && std::equal(x, x + 4, "Info");
        if (xing || info) {
            const qint64 frames = (x[7] & 1) ? qint64(bytes::be32(x + 8)) : 0;
            if (frames == 0)
                continue;
            const qint64 data = length - first.frameLength;
            const int coefficient = mpeg::frameCoefficient(first.version == 1 ? mpeg::Mpeg1 : mpeg::Mpeg2,
                                                           4 - first.layer);
            if (info) {
                // Constant bit rate: the frame behind the header frame tells it.
                first.bitRate = next.bitRate;
            } else {
                // The average over the data behind the header frame. Samples
                // per frame differ between MPEG 1 and the low-sampling-frequency
                // versions.
                const double kbps = double(first.sampleRate) / 1000.0 * double(data)
                                    / (double(frames) * coefficient);
                first.bitRate = kbps >= 0 && kbps < 1e9 ? int(kbps) : 0;
            }
            first.vbr = xing;
            first.frameCount = frames;
            // Each frame holds coefficient × 8 samples: the count gives the
            // playing time exactly, where a bit rate cut to whole kbit/s
            // would not.
            first.duration = frames * coefficient * 8 / first.sampleRate;
        } else {
            first.frameCount = length / first.frameLength;
            first.duration = length * 8 / (qint64(first.bitRate) * 1000);
        }
        first.valid = true;
        return first;
    }
    return {};
}
