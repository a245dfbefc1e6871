#pragma once

#include <QImage>
#include <QPoint>
#include <QPolygon>
#include <QRect>

#include <cstdint>
#include <vector>

// The morph tool's model: a displacement field over the picture that
// brush strokes bend, and the destination picture resampled through it,
// destination(p) = source(p + scale x field(p)), nearest neighbour,
// transparent outside the source. Vectors are 16.16 fixed point.
namespace Morph {

struct Fixed2 {
    std::int32_t x = 0, y = 0;
};
constexpr std::int32_t kOne = 1 << 16;

// Weight of a brush point at unit coordinates (x, y), centre 0, rim at
// distance 1: pinch shapes the fall-off, feather softens the rim, pressure
// scales it all.
double BrushWeight(double x, double y, double pressure, double pinch, double feather);

enum class Tool { Warp, Zoom, Twirl, Flower };
// The petal count of "Blume" and the repetition interval of the timer
// (0: no repetition).
int Petals(int param);
int RepeatInterval(Tool tool, int rate);
// The brush outline: a polygon of r + (r mod 2) + 4 corners on the circle
// of radius r, whose segments alternate between white and black.
QPolygon Outline(QPoint centre, int radius);

class Engine
{
public:
    // The picture to bend: its outermost pixel ring becomes transparent.
    void setSource(const QImage &picture);
    const QImage &source() const { return m_source; }
    const QImage &destination() const { return m_destination; }

    // Brush and tool (each rebuilds the meshes).
    void setBrush(double pressure, double pinch, double feather);
    void setSize(int size);   // 5 ... 500
    void setTool(Tool tool, int param);
    int size() const { return m_size; }
    Tool tool() const { return m_tool; }

    // The mesh of one button (0 left, 1 right): S x S fixed vectors.
    const std::vector<Fixed2> &mesh(int button) const { return m_mesh[button & 1]; }

    // A button goes down at the pointer: remembered, nothing applied.
    void press(QPoint pointer, int button);
    // The pointer moves with a button held: one application; answers the
    // part of the picture that changed.
    QRect move(QPoint pointer);
    // The timer's repetition at the last place.
    QRect repeat();
    // One application with the brush square's top-left corner at q.
    QRect applyAt(QPoint q);

    // Effect strength: position / 100; the whole destination is rendered.
    void setScale(double scale);
    double scale() const { return m_scale; }
    // "Zurücksetzen": no displacement, strength 1.
    void reset();

    // The field, for tests and for drawing.
    Fixed2 field(int x, int y) const { return m_field[size_t(y) * size_t(m_width) + size_t(x)]; }
    void setField(int x, int y, Fixed2 v) { m_field[size_t(y) * size_t(m_width) + size_t(x)] = v; }
    // Renders the destination inside rect (all of it when rect is null).
    void render(QRect rect = {});

private:
    void rebuildMeshes();
    Fixed2 fieldAt(std::int64_t fx, std::int64_t fy) const;

    QImage m_source, m_destination;
    int m_width = 0, m_height = 0;
    std::vector<Fixed2> m_field;
    std::vector<Fixed2> m_scratch;
    std::vector<Fixed2> m_mesh[2];
    double m_scale = 1;
    double m_pressure = 1, m_pinch = 0, m_feather = 0;
    int m_size = 100;
    Tool m_tool = Tool::Warp;
    int m_param = 20;
    QPoint m_last;
    Fixed2 m_smoothed;
    int m_button = 0;
};

} // namespace Morph
