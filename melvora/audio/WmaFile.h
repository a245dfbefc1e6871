#pragma once

#include "ByteSource.h"

#include <QString>

// What the ASF header of a Windows Media audio file says.
struct TWMAfile {
    bool valid = false;
    qint64 fileSize = 0;
    int channels = 0;
    quint32 sampleRate = 0;
    quint32 bytesPerSecond = 0;
    quint32 maxBitRate = 0;     // bit/s, from the file properties
    double duration = 0;        // seconds
    int bitRate = 0;            // kbit/s
    QString title, artist, album, year, genre, comment;
    int track = 0;
    // The header holds a content encryption object: the audio is protected
    // by digital rights management and cannot be decoded here.
    bool drmProtected = false;
};

bool ReadWmaFile(const QString &path, TWMAfile &wma);
bool ReadWma(ByteSource &source, TWMAfile &wma);
