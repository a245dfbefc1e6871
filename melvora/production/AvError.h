#pragma once

#include <QString>

extern "C" {
#include <libavutil/error.h>
}

// FFmpeg's text for one of its error codes.
inline QString avError(int code)
{
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buf, sizeof buf);
    return QString::fromUtf8(buf);
}
