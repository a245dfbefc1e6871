#pragma once

#include "ByteSource.h"

#include <QString>

// What the header of a RIFF WAVE file says.
struct TWAVfile {
    bool valid = false;
    quint32 formatSize = 0;
    quint16 formatTag = 0;
    quint16 channels = 0;
    quint32 sampleRate = 0;
    quint32 bytesPerSecond = 0;
    quint16 blockAlign = 0;
    quint16 bitsPerSample = 0;
    quint32 dataSize = 0;
    qint64 sampleCount = 0;
    qint64 headerSize = 0;
    qint64 fileSize = 0;
    double bitRate = 0;     // kbit/s

    // Playing time in seconds; 0 when the header cannot tell.
    double duration() const;
};

bool ReadWavFile(const QString &path, TWAVfile &wav);
bool ReadWav(ByteSource &source, TWAVfile &wav);
