/*
 * Maps effect numbers to the pixel routines of TzelPaintFX and keeps the table that describes
 * them. A caller sets a source, picks a number and strength, and reads the work bitmap after the
 * run. Both apply methods reset that bitmap first, so no order among runs matters, but a source
 * must be set before them.
 */
#include "TzelDrawImage.h"

#include "TzelPaintFX.h"

#include <random>

const std::array<EffectEntry, kEffectCount> &EffectList()
{
    static const std::array<EffectEntry, kEffectCount> list{{
        {0, 16, 1, 10, 1, "Licht-Teilen", "Split-Light", 22200},
        {1, 25, 0, 100, 0, "Relief", "Relief", 22201},
        {2, 41, 0, 100, 0, "Schräge", "Shear", 22202},
        {3, 42, 1, 100, 1, "Plasma", "Plasma", 22203},
        {4, 53, 0, 255, 1, "Solarisieren", "Posterize", 22204},
        {5, 54, 1, 255, 1, "Poster-Effekt", "Poster", 22205},
        {6, 3, 0, 20, 0, "Unschärfe", "Blur", 22206},
        {7, 5, 0, 200, 0, "Rauschen in Farbe", "Noise Color", 22207},
        {8, 6, 0, 200, 0, "Rauschen in Schwarz-Weiß", "NoiseMono", 22208},
        {9, 8, 3, 15, 5, "Bewegung", "Movement", 22209},
        {10, 9, 2, 30, 15, "Mosaik", "Mosaic", 22210},
        {11, 10, 1, 500, 10, "Wirbel", "Twist", 22211},
        {12, 11, 1, 100, 1, "Fischauge", "Fisheye", 22212},
        {13, 26, 0, 255, 128, "Rot", "Red", 22213},
        {14, 27, 0, 255, 128, "Grün", "Green", 22214},
        {15, 28, 0, 255, 128, "Blau", "Blue", 22215},
        {16, 29, 0, 255, 128, "XRot", "XRed", 22216},
        {17, 30, 0, 255, 128, "XGrün", "XGreen", 22217},
        {18, 31, 0, 255, 128, "XBlau", "XBlue", 22218},
        {19, 49, 3, 500, 3, "Kacheln geteilt", "Ripple Tooth", 22219},
        {20, 50, 3, 500, 3, "Kacheln überlappend", "Ripple Random", 22220},
    }};
    return list;
}

const EffectEntry *EffectByNumber(int number)
{
    // The pointer goes into the static list, so it stays valid and must not be deleted.
    for (const EffectEntry &e : EffectList())
        if (e.number == number)
            return &e;
    return nullptr;
}

// The seed is drawn once per object, so repeating a noise effect at the same strength gives the
// same grain.
TzelDrawImage::TzelDrawImage()
    : m_seed(std::random_device{}())
{
}

void TzelDrawImage::setSource(const QImage &picture)
{
    m_source = TzelPaintFX::toWorkFormat(picture);
    m_work = QImage();
}

void TzelDrawImage::ResetWorkBitmap()
{
    // A deep copy, because the effects write rows from several threads and a shared image would
    // detach in the middle of that.
    m_work = m_source.copy();
}

// v is passed on unchecked; the list's minimum and maximum are not enforced here.
bool TzelDrawImage::ApplyEffect(int n, int v)
{
    ResetWorkBitmap();
    using FX = TzelPaintFX;
    using C = FX::Channel;
    switch (n) {
    case 16: FX::LightTable(m_work, v); break;
    case 25: FX::Emboss(m_work); break;
    case 41: FX::Skew(m_work, v); break;
    case 42:
        m_extra = std::max(m_extra, 10);
        FX::Plasma(m_work, v);
        break;
    case 53: FX::Solarize(m_work, v); break;
    case 54: FX::Posterize(m_work, v); break;
    // Blur makes v + 1 passes, so even 0 softens the picture.
    case 3: FX::Blur(m_work, v); break;
    case 5: FX::ColorNoise(m_work, v, m_seed); break;
    case 6: FX::GreyNoise(m_work, v, m_seed); break;
    case 8: FX::SeamlessEdges(m_work, v); break;
    case 9: FX::Mosaic(m_work, v); break;
    case 10: FX::Twist(m_work, v); break;
    case 11: FX::FishEye(m_work, v); break;
    // With v = 128, channel values 2 to 127 become 255 and the rest 0; false blacks out the other
    // two channels, true keeps them.
    case 26: FX::ChannelKey(m_work, C::Red, v, false); break;
    case 27: FX::ChannelKey(m_work, C::Green, v, false); break;
    case 28: FX::ChannelKey(m_work, C::Blue, v, false); break;
    case 29: FX::ChannelKey(m_work, C::Red, v, true); break;
    case 30: FX::ChannelKey(m_work, C::Green, v, true); break;
    case 31: FX::ChannelKey(m_work, C::Blue, v, true); break;
    case 49: FX::Tiles(m_work, v, false); break;
    case 50: FX::Tiles(m_work, v, true); break;
    default: return false;
    }
    return true;
}

void TzelDrawImage::ApplyBrightnessColorContrast(int brightness, int color, int contrast)
{
    ResetWorkBitmap();
    // 0, 255, 0 leaves the picture unchanged; color 0 turns it grey.
    TzelPaintFX::BrightnessColorContrast(m_work, brightness, color, contrast);
}
