#pragma once

#include <QColor>
#include <QString>

#include <optional>

// Colour numbers as the settings files store them: 24 bits, red in the
// lowest byte (R + G * 256 + B * 65536). Negative numbers name a system
// colour (0xFF000000 | index, e.g. the button face); they are resolved
// through the application palette where a conversion asks for it.
//
// None of these throws; failures give 0 or "#000000" as documented.

// Well-known system colour numbers, for callers and tests.
namespace SystemColor {
constexpr int Base = int(0xFF000000u);
constexpr int ScrollBar = Base | 0x00;
constexpr int Background = Base | 0x01;
constexpr int ActiveCaption = Base | 0x02;
constexpr int InactiveCaption = Base | 0x03;
constexpr int Menu = Base | 0x04;
constexpr int Window = Base | 0x05;
constexpr int WindowFrame = Base | 0x06;
constexpr int MenuText = Base | 0x07;
constexpr int WindowText = Base | 0x08;
constexpr int CaptionText = Base | 0x09;
constexpr int AppWorkSpace = Base | 0x0C;
constexpr int Highlight = Base | 0x0D;
constexpr int HighlightText = Base | 0x0E;
constexpr int BtnFace = Base | 0x0F;
constexpr int BtnShadow = Base | 0x10;
constexpr int GrayText = Base | 0x11;
constexpr int BtnText = Base | 0x12;
constexpr int InactiveCaptionText = Base | 0x13;
constexpr int BtnHighlight = Base | 0x14;
constexpr int DkShadow3D = Base | 0x15;
constexpr int Light3D = Base | 0x16;
constexpr int InfoText = Base | 0x17;
constexpr int InfoBk = Base | 0x18;
constexpr int HotLight = Base | 0x1A;
constexpr int MenuHighlight = Base | 0x1D;
constexpr int MenuBar = Base | 0x1E;
} // namespace SystemColor

// The colour number a system colour currently stands for; a plain colour
// number (0 .. 0xFFFFFF) is returned as it is. std::nullopt for anything
// else (an unknown system colour, bits above 24).
std::optional<int> ResolveColor(int color);

// Conversions between colour numbers and QColor (alpha ignored).
int ColorNumberOf(const QColor &c);
QColor QColorOf(int color);   // resolves system colours; black when that fails

// "#RRGGBB" or "RRGGBB" -> colour number; anything else gives 0.
int HexToColor(const QString &text);
// "#RRGGBB" in upper-case hexadecimal; "#000000" when the number is not a colour.
QString ColorToHtml(int color);
// "RRGGBB", system colours resolved first; "000000" when that fails.
QString ColorToHex(int color);
// "RRGGBB" of the number as it is (its low 24 bits), without resolving.
QString ColorToHexRaw(int color);
// Exactly six hexadecimal digits RRGGBB (blanks around them allowed);
// std::nullopt for a malformed text.
std::optional<int> HexToColorPlain(const QString &text);
// text + "  R:" + red + "  G:" + green + "  B:" + blue, system colours resolved.
QString AppendRgbText(const QString &text, int color);
// Every channel c becomes 255 - c, system colours resolved; 0 when the
// number is not a colour.
int InvertColor(int color);
// Colour at position p of an n-step ramp from start to end (both resolved):
// each channel trunc(start + (end - start) * p / (n - 1)). 0 (black) when p
// lies outside 0 .. n - 1, n < 2 or a colour cannot be resolved.
int GradientColorAt(int start, int end, int position, int steps);
