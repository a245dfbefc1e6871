/*
 * Reads the duration and tags of a music file, choosing the reader by the suffix: WMA, MP3, and
 * anything else as WAV. The readers take an open byte source, so they also work without a path,
 * and what they cannot read stays at its default.
 */
#include "AudioTitleInfo.h"

#include "Id3Tags.h"
#include "WavFile.h"
#include "WmaFile.h"

#include <QFileInfo>

#include <cmath>

qint64 RoundSeconds(double seconds)
{
    // Catches NaN and infinity too, whose conversion to an integer would be undefined.
    if (!std::isfinite(seconds) || seconds <= 0)
        return 0;
    // So 2.5 becomes 2, 3.5 becomes 4 and 0.4 becomes 0.
    return qint64(std::nearbyint(seconds));   // the default rounding mode: ties to even
}

AudioTitleInfo ReadMp3TitleInfo(ByteSource &source, TMpegInfo *frames)
{
    AudioTitleInfo info;
    const Id3v2Tag v2 = ReadId3v2Tag(source);
    // The scan starts behind the ID3v2 tag, whose bytes could otherwise be taken for frame
    // headers.
    const TMpegInfo scan = ScanMpegFrames(source, v2.found ? v2.size : 0);
    if (frames)
        *frames = scan;
    info.duration = scan.valid ? scan.duration : 0;

    const Id3v1Tag v1 = ReadId3v1Tag(source);
    // The duration is already set, so a file without tags still reports it.
    if (!v2.found && !v1.found)
        return info;
    info.artist = id3::cleanName(id3::trimmed(id3::cleanName(v2.artist())));
    // Artist and album fall back to the ID3v1 tag separately, so they can come from different
    // tags.
    if (info.artist.isEmpty())
        info.artist = id3::cleanName(v1.artist);
    info.album = id3::trimmed(v2.album());
    if (info.album.isEmpty())
        info.album = id3::cleanName(v1.album);
    info.genre = id3::cleanName(id3::resolveGenre(v2.genre()));
    return info;
}

AudioTitleInfo ReadWmaTitleInfo(ByteSource &source)
{
    AudioTitleInfo info;
    TWMAfile wma;
    if (!ReadWma(source, wma))
        return info;
    info.duration = RoundSeconds(wma.duration);
    info.title = wma.title;
    info.artist = wma.artist;
    info.album = wma.album;
    info.genre = wma.genre;
    return info;
}

AudioTitleInfo ReadWavTitleInfo(ByteSource &source)
{
    AudioTitleInfo info;
    TWAVfile wav;
    if (ReadWav(source, wav))
        info.duration = RoundSeconds(wav.duration());
    return info;
}

AudioTitleInfo ReadAudioTitleInfo(const QString &path)
{
    FileSource source(path);
    if (!source.isOpen())
        return {};
    const QString suffix = QFileInfo(path).suffix().toUpper();
    if (suffix == u"WMA")
        return ReadWmaTitleInfo(source);
    if (suffix == u"MP3")
        return ReadMp3TitleInfo(source);
    return ReadWavTitleInfo(source);
}
