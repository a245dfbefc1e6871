#pragma once

#include "ByteSource.h"

#include <QString>

#include <array>

// The detailed analysis of an MPEG audio file: the first frame of the
// stream, a Xing or VBRI header inside it, and what follows from them.
// Codes are the raw header fields; the texts below name them.
struct TMPEGaudio {
    struct VbrHeader {
        bool found = false;
        QByteArray id;          // "Xing", "Info" (the same header for a constant bit rate) or "VBRI"
        quint32 frames = 0;
        quint32 bytes = 0;
        quint8 scale = 0;
        QByteArray vendor;      // 8 characters behind a Xing header ("LAME3.93")
    };
    struct Frame {
        bool found = false;
        qint64 position = 0;    // from the start of the analysed block
        int length = 0;
        bool empty = false;     // the six bytes behind the header are zero
        std::array<quint8, 4> data{};
        int versionId = 0;
        int layerId = 0;
        bool protectionBit = false;     // true when a CRC follows the header
        int bitRateId = 0;
        int sampleRateId = 0;
        bool paddingBit = false;
        bool privateBit = false;
        int modeId = 0;
        int modeExtensionId = 0;
        bool copyrightBit = false;
        bool originalBit = false;
        int emphasisId = 0;
    };

    qint64 fileSize = 0;
    bool waveHeader = false;
    VbrHeader vbr;
    Frame frame;
    qint64 id3v2Size = 0;
    int followingBitRate = 0;   // kbit/s of the frame behind the first one

    // A variable bit rate: a Xing or VBRI header, not an "Info" one.
    bool variableBitRate() const { return vbr.found && vbr.id != "Info"; }

    int bitRate() const;        // kbit/s
    int sampleRate() const;     // Hz
    double duration() const;    // seconds
    qint64 frameCount() const;
    bool valid() const;
    int encoderId() const;
    QString encoder() const;

    QString versionText() const;
    QString layerText() const;
    QString channelModeText() const;
    QString emphasisText() const;
};

namespace mpeg {
// Encoder numbers of the guess and their names.
enum Encoder { EncoderUnknown, EncoderXing, EncoderFhG, EncoderLame, EncoderBlade, EncoderGoGo, EncoderShine };
QString encoderName(int encoder);
} // namespace mpeg

// False when the file cannot be read; a readable file without a stream
// gives true and a record whose valid() is false.
bool AnalyzeMpegFile(const QString &path, TMPEGaudio &info);
bool AnalyzeMpeg(ByteSource &source, TMPEGaudio &info);
