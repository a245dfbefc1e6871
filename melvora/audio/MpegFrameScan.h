#pragma once

#include "ByteSource.h"

// Frame data of the title reading: the first accepted MPEG audio frame and
// what follows from it for the whole file.
struct TMpegInfo {
    int version = 0;        // 1 = MPEG 1, 2 = MPEG 2, 3 = MPEG 2.5, 0 = reserved
    int layer = 0;          // 1, 2 or 3; 4 for the reserved layer code
    bool protection = false;
    int bitRate = 0;        // kbit/s
    int sampleRate = 0;     // Hz
    int channelMode = 0;
    int modeExtension = 0;
    bool copyright = false;
    bool original = false;
    int emphasis = 0;
    bool padding = false;
    int frameLength = 0;    // bytes

    qint64 frameCount = 0;
    qint64 duration = 0;    // whole seconds
    bool vbr = false;
    qint64 firstFrame = 0;  // byte position in the file
    bool valid = false;
};

namespace mpeg {

// Decodes the four header bytes at p by the title reading's rules; false
// when they are no usable frame header. Fills everything but the file-wide
// fields.
bool parseTitleHeader(const unsigned char *p, TMpegInfo &h);

} // namespace mpeg

// Scans from `start` for the first frame that is followed by two more frame
// headers, reads its Xing header, and works out frame count, bit rate and
// duration. Answers a record with valid == false when no frame is found.
TMpegInfo ScanMpegFrames(ByteSource &source, qint64 start);
