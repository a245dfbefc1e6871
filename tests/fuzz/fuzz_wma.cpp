// libFuzzer target: the ASF header reading of WMA files.
#include "audio/AudioTitleInfo.h"
#include "audio/WmaFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    MemorySource source(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    TWMAfile wma;
    ReadWma(source, wma);
    ReadWmaTitleInfo(source);
    return 0;
}
