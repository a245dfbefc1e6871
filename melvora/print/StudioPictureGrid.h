#pragma once

#include <QTableWidget>

class QFrame;

// The print studio's picture list. With row dragging on, a row pressed and
// dragged with the left button is moved, with all its cells (ticks and hidden
// columns included), to the place of the row it is dropped on; a line shows
// where it will land. The move is done inside the list, without a
// drag-and-drop session, and reported by rowDragged once it is complete.
class StudioPictureGrid : public QTableWidget
{
    Q_OBJECT

public:
    explicit StudioPictureGrid(int columns, QWidget *parent = nullptr);

    void setRowDragging(bool on) { m_dragging = on; }
    bool rowDragging() const { return m_dragging; }

    // Moves row from of grid, all its cells, to the place of row to and
    // selects it there.
    static void moveRow(QTableWidget &grid, int from, int to);

signals:
    // A row was dragged from one place to another; the list is already in
    // its new order.
    void rowDragged(int from, int to);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // The row a drop at viewport point y lands on: the row under it, the last
    // row below the end of the list.
    int dropRow(int y) const;
    void showDropLine(int target);
    void endDrag();

    bool m_dragging = false;
    int m_pressedRow = -1;
    QPoint m_pressedAt;
    bool m_moving = false;
    QFrame *m_dropLine = nullptr;
};
