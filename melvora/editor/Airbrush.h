#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The drawing tool's model: a stamping airbrush in seven shapes, its
// settings file and the strokes it can take back one by one.
namespace Airbrush {

enum class Shape { Round = 1, Square, SlashLeft, SlashRight, Horizontal, Vertical, Spray };

struct Settings {
    int size = 100;        // 1 ... 200
    int opacity = 5;       // 1 ... 100
    QColor colour = QColor(255, 0, 0);
    Shape shape = Shape::Round;

    // "airbrush.ini", section SETTINGS; missing or bad values keep the
    // defaults, a shape outside 1 ... 7 gives the spray.
    static Settings read(const QString &iniFile);
    bool write(const QString &iniFile) const;
};

// "#RRGGBB" (reading also takes the digits without '#').
QString ColourText(const QColor &colour);
QColor ParseColour(const QString &text, const QColor &fallback);
// A chosen or picked pure white becomes (255, 255, 254).
QColor ChosenColour(const QColor &colour);

// The size and opacity fields: on Enter a number is clamped, text that is
// no number gives the Enter fallback; while typing it gives another one.
int SizeOnEnter(const QString &text);
int SizeWhileTyping(const QString &text);
int OpacityOnEnter(const QString &text);
int OpacityWhileTyping(const QString &text);

// While the button is down small brushes are drawn a little larger, and
// round or square so they leave a visible mark.
Settings WhileDrawing(Settings s);

// Draws one stamp centred at `at`; the spray takes its dots from seed.
// Answers the rectangle that may have changed.
QRect Stamp(QImage &picture, QPointF at, const Settings &s, std::uint32_t &seed);

// Strokes that can be taken back: before a stroke the picture is kept
// where the stroke can reach, one entry per stroke.
class StrokeHistory
{
public:
    void begin(const QImage &picture);
    // Marks part of the picture as changed by the stroke under way.
    void touched(const QRect &rect) { m_strokeRect |= rect; }
    void end();
    bool canUndo() const { return !m_entries.empty(); }
    // Puts the picture back as before the last stroke.
    bool undo(QImage &picture);
    int count() const { return int(m_entries.size()); }

private:
    struct Entry {
        QRect rect;
        QImage before;
    };
    QImage m_start;
    QRect m_strokeRect;
    std::vector<Entry> m_entries;
};

} // namespace Airbrush
