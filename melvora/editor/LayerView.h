#pragma once

#include "LayerCanvas.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

// The view of the picture-in-picture tool: the base picture with its layers
// at a zoom, on a checkerboard, the selected layer with rubber-band handles.
// Drag a layer to move it, drag a handle to resize it (Ctrl: symmetric about
// the centre). While something moves the view draws from a copy of the
// base reduced to the screen and the layers straight onto it; once it
// stops, it shows the merged picture as OK would write it.
class LayerView : public QWidget
{
    Q_OBJECT

public:
    explicit LayerView(LayerCanvas::Document &doc, QWidget *parent = nullptr);

    double scale() const { return m_scale; }
    void setScale(double scale);
    // The scale that shows the whole picture in box, less 0.02.
    double fitScale(QSize box) const;

    // The document changed (base or layers): redraw. exactLater false shows
    // the exact picture at once.
    void changed(bool exactLater = true);

    // Where the picture's top left lies in the widget, and the mapping.
    QPointF origin() const;
    QPointF toPicture(QPointF widgetPoint) const;
    QPointF toWidget(QPointF picturePoint) const;

    // Draws the picture area into painter (widget coordinates, clipped to
    // exposed): fast from the reduced copy while moving, else the exact
    // picture.
    void render(QPainter &painter, const QRect &exposed, bool fast);
    bool exactPending() const { return m_exactTimer.isActive() || m_exact.isNull(); }
    // Builds the exact picture now (the timer's work).
    void makeExact();

    // Handles of the selected layer in widget coordinates (8, clockwise
    // from the top left); empty without a selection.
    QVector<QRectF> handles() const;

    static constexpr int kChecker = 13;
    static constexpr QRgb kCheckerGrey = 0xFFB0B0B0;

signals:
    void selectionChanged(int index);
    void layerMoved();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateSize();
    void rebuildReduced();

    LayerCanvas::Document &m_doc;
    double m_scale = 1.0;
    QImage m_reduced;        // base at the view's scale (scales up to 1)
    QImage m_exact;          // merged picture, full size
    QImage m_exactShown;     // m_exact at the view's scale (scales up to 1)
    qint64 m_reducedKey = 0;
    QTimer m_exactTimer;

    enum class Drag { None, Move, Resize };
    Drag m_drag = Drag::None;
    int m_handle = -1;
    QPointF m_pressAt;
    QRectF m_startRect;
};
