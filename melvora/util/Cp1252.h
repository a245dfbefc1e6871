#pragma once

#include <QByteArray>
#include <QString>

// Windows code page 1252, the encoding of every settings and project file.
// Both directions are total: the five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control with the same number,
// as Windows itself does, so any byte sequence survives a read and a write.
namespace Cp1252 {

QString decode(const QByteArray &bytes);
QString decode(const char *data, qsizetype size);

// Characters the code page cannot hold become '?'.
QByteArray encode(const QString &text);

// True when every character of text has a code page 1252 byte.
bool canEncode(const QString &text);
bool canEncode(QChar c);

// Byte of one character, or 0 when the code page has none.
unsigned char toByte(QChar c);
QChar fromByte(unsigned char b);

} // namespace Cp1252
