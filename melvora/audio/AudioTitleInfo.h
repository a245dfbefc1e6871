#pragma once

#include "ByteSource.h"
#include "MpegFrameScan.h"

#include <QString>

// What the audio list shows of one music title. Texts hold only characters
// of code page 1252, the encoding the project files are written in.
struct AudioTitleInfo {
    qint64 duration = 0;    // whole seconds; 0 when unknown
    QString title;          // filled for WMA files only
    QString artist;
    QString album;
    QString genre;
};

// Reads playing time and tags by the file's extension: ".wma" as Windows
// Media audio, ".mp3" as MPEG audio with ID3 tags, anything else as WAV.
// A missing or unreadable file gives an empty record.
AudioTitleInfo ReadAudioTitleInfo(const QString &path);

// The MP3 title reading on bytes at hand; `frames` receives the frame scan.
AudioTitleInfo ReadMp3TitleInfo(ByteSource &source, TMpegInfo *frames = nullptr);
AudioTitleInfo ReadWmaTitleInfo(ByteSource &source);
AudioTitleInfo ReadWavTitleInfo(ByteSource &source);

// Rounds to the nearest whole second, ties to even.
qint64 RoundSeconds(double seconds);
