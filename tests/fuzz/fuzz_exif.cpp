// libFuzzer target: the EXIF summary reader and the picture format detection.
#include "util/QVT_Exif.h"
#include "util/QVT_PictureFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    TExif exif;
    exif.readData(bytes);
    DetectPictureFormatOfData(bytes);
    return 0;
}
