// libFuzzer target: JPEG header reading and decoding (util/JpegIO), at a
// thumbnail's reduced scale and in full.
#include "util/JpegIO.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QSize stored = JpegIO::headerSize(bytes);
    JpegIO::DecodeError error = JpegIO::DecodeError::None;
    JpegIO::decode(bytes, QSize(93, 70), &error);
    // A full decode of a picture claimed large costs time, not coverage.
    if (stored.isValid() && qint64(stored.width()) * stored.height() <= 4'000'000)
        JpegIO::decode(bytes, QSize(), &error);
    return 0;
}
