#pragma once

#include <QImage>
#include <QString>

#include <array>
#include <cstdint>

// One entry of the effect list "weitere Bildeffekte": its place in the
// list, the effect number the host runs, the strength bar's range and start
// value, and the German and English texts (the other languages come from
// the translation table under textNumber).
struct EffectEntry {
    int position;
    int number;
    int minimum;
    int maximum;
    int start;
    const char *german;
    const char *english;
    int textNumber;
};

inline constexpr int kEffectCount = 21;
const std::array<EffectEntry, kEffectCount> &EffectList();
// The entry with that effect number; nullptr for an unknown number.
const EffectEntry *EffectByNumber(int number);

// The effect host: holds the picture an effect starts from (the source
// picture) and the work bitmap every effect run writes into. Each run starts
// from the unchanged source, so trying values back and forth never adds
// effects up.
class TzelDrawImage
{
public:
    TzelDrawImage();

    void setSource(const QImage &picture);
    const QImage &source() const { return m_source; }
    // The 24-bit work bitmap (TzelPaintFX::kFormat).
    const QImage &workBitmap() const { return m_work; }

    // Work bitmap := a 24-bit copy of the source (white under transparency).
    void ResetWorkBitmap();
    // Runs effect number n with strength v on a fresh work bitmap; false for
    // an unknown number (the work bitmap is then the plain source).
    bool ApplyEffect(int n, int v);
    // Brightness, then saturation, then contrast on a fresh work bitmap.
    void ApplyBrightnessColorContrast(int brightness, int color, int contrast);

    // The hidden "extra" bar: 1, raised to 10 by the plasma effect.
    int extraValue() const { return m_extra; }

private:
    QImage m_source;
    QImage m_work;
    int m_extra = 1;
    std::uint64_t m_seed;
};
