// libFuzzer target: the MP3 title reading (ID3v2, ID3v1, frame scan).
#include "audio/AudioTitleInfo.h"
#include "audio/Id3Tags.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    MemorySource source(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    TMpegInfo scan;
    ReadMp3TitleInfo(source, &scan);
    ReadId3v1Tag(source);
    return 0;
}
