// libFuzzer target: the detailed MPEG audio analysis and its derived values.
#include "audio/MpegAudio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    MemorySource source(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    TMPEGaudio mpeg;
    AnalyzeMpeg(source, mpeg);
    mpeg.valid();
    mpeg.encoder();
    mpeg.frameCount();
    return 0;
}
