#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// The editor's geometry operations on whole pictures (free rotation,
// resizing, the raised frame with its drop shadow) and the rules of the
// rotation and size dialogs, without any window.
namespace Geometry {

// Nearest integer, halves to even.
int rnd(double x);

// The picture turned by `degrees` clockwise (negative: counter-clockwise).
// The canvas grows to hold the whole turned picture and what the picture
// no longer covers is `fill`. Multiples of 90 degrees are exact pixel
// moves; other angles sample bilinearly about the centre, so the centre
// pixel of an odd-sized picture keeps its colour.
// Null when the turned canvas would pass the pixel cap of the picture files.
QImage Rotated(const QImage &picture, double degrees, QRgb fill = qRgb(255, 255, 255));
// The size of the grown canvas for a picture of `size` turned by degrees.
QSize RotatedSize(QSize size, double degrees);

// "Resample" gives the smooth averaging scaler of the size dialog and the
// batch size; "Bicubic" the one the conversion uses.
enum class Filter { Resample, Bicubic };
// The picture scaled to exactly `size` (libswscale); null when the scaler
// refuses the sizes.
// Null when size passes the pixel cap of the picture files (a batch width
// applied to a very narrow picture asks for billions of pixels).
QImage Resized(const QImage &picture, QSize size, Filter filter);

// Batch size: W wide, the height W / (width / height) rounded.
QSize BatchSize(QSize picture, int width);
// Conversion size: the longer side N, the other one in proportion.
QSize LongerSideSize(QSize picture, int longerSide);

// The raised frame with a 4-pixel drop shadow in the background colour
// darkened to 90 % and the two corners the shadow leaves open (bottom-left,
// top-right) in the background colour itself. colour: a colour number, red
// in the lowest byte.
void AddShadow(QImage &picture, int backgroundColour);

// ---- free rotation dialog ----
// The angle field: a number above 180 becomes 180; nullopt-like -1 for a
// text that is no number (the dialog then ignores it).
int RotationFieldValue(const QString &text);
// The preview copy's size: half the panel's height, width in proportion.
QSize RotationPreviewSize(QSize picture, int panelHeight);

// ---- size dialog ----
// The pixel, centimetre and millimetre rules of the size dialog. Every
// opening shows the size handed in, in pixels; the resolution is kept
// between openings (300 dpi at first).
class SizeDialogModel
{
public:
    enum class Unit { Pixel, Cm, Mm };
    enum class Preset { None, A4, A5, P1024x768, P1280x1024, P320x200, P640x480, P800x600 };
    static constexpr qint64 kMaxPixels = 25'000'000;
    static const int kResolutions[7];   // 72 ... 600

    void open(int givenWidth, int givenHeight, bool aspectVisible, bool aspectTicked);

    // Pixel fields (rule: the other follows while the aspect box is ticked).
    void setWidth(int width);
    void setHeight(int height);
    // Centimetre/millimetre fields.
    void setFieldWidth(double value);
    void setFieldHeight(double value);
    void setUnit(Unit unit);
    void setDpi(int dpi);
    void setAspect(bool ticked);
    // A fixed format in the chosen orientation.
    void choosePreset(Preset preset, bool landscape);
    void setLandscape(bool landscape) { choosePreset(m_preset, landscape); }
    // OK: the pixel size from the fields first; false when the picture
    // would pass the pixel limit (the dialog stays open).
    bool accept();

    int width() const { return m_width; }
    int height() const { return m_height; }
    double fieldWidth() const { return m_fieldWidth; }
    double fieldHeight() const { return m_fieldHeight; }
    Unit unit() const { return m_unit; }
    int dpi() const { return m_dpi; }
    bool aspectVisible() const { return m_aspectVisible; }
    bool aspectTicked() const { return m_aspectTicked; }
    bool keepsRatio() const { return m_aspectVisible && m_aspectTicked; }
    Preset preset() const { return m_preset; }
    bool landscape() const { return m_landscape; }
    bool orientationVisible() const { return m_preset != Preset::None; }
    double ratio() const { return m_ratio; }
    int unitFactor() const { return m_unit == Unit::Mm ? 10 : 1; }

private:
    void fieldsFromPixels();
    void pixelsFromFields();

    int m_givenWidth = 0, m_givenHeight = 0;
    double m_ratio = 1;
    int m_width = 0, m_height = 0;
    double m_fieldWidth = 0, m_fieldHeight = 0;
    Unit m_unit = Unit::Pixel;
    int m_dpi = 300;
    bool m_aspectVisible = true;
    bool m_aspectTicked = true;
    Preset m_preset = Preset::None;
    bool m_landscape = false;
};

} // namespace Geometry
