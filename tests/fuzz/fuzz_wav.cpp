// libFuzzer target: the RIFF WAVE header reading.
#include "audio/AudioTitleInfo.h"
#include "audio/WavFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    MemorySource source(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    TWAVfile wav;
    ReadWav(source, wav);
    wav.duration();
    ReadWavTitleInfo(source);
    return 0;
}
