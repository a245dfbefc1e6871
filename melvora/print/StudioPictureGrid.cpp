/*
 * Lets the user reorder table rows with the mouse, without Qt's drag and drop. A press remembers
 * the row and the point, a move beyond the drag distance turns it into a drag with a drop line,
 * and the release moves the row and reports it. m_pressedRow is -1 while no row is held, and
 * m_moving tells a drag from a plain click; without a drag the events go to QTableWidget as usual.
 */
#include "StudioPictureGrid.h"

#include <QApplication>
#include <QFrame>
#include <QMouseEvent>
#include <QScrollBar>

StudioPictureGrid::StudioPictureGrid(int columns, QWidget *parent) : QTableWidget(0, columns, parent)
{
    // A child of the viewport, so it shares the coordinates of the mouse positions and of
    // rowViewportPosition.
    m_dropLine = new QFrame(viewport());
    m_dropLine->setObjectName(QStringLiteral("DropLine"));
    m_dropLine->setFrameShape(QFrame::NoFrame);
    m_dropLine->setAutoFillBackground(true);
    m_dropLine->setStyleSheet(QStringLiteral("background-color: palette(highlight);"));
    m_dropLine->hide();
}

// The row ends up at index to in both directions, because to counts after the removal: moving 0 to
// 2 in A B C D gives B C A D. Indexes out of range change nothing.
void StudioPictureGrid::moveRow(QTableWidget &grid, int from, int to)
{
    if (from < 0 || to < 0 || from >= grid.rowCount() || to >= grid.rowCount())
        return;
    // Keeps listeners from seeing the half-moved list. The selection at the end happens with the
    // earlier signal state restored.
    const bool blocked = grid.blockSignals(true);
    QList<QTableWidgetItem *> items;
    // The items are taken out first, since removeRow deletes those still in the row.
    for (int c = 0; c < grid.columnCount(); ++c)
        items << grid.takeItem(from, c);
    grid.removeRow(from);
    grid.insertRow(to);
    for (int c = 0; c < grid.columnCount(); ++c)
        grid.setItem(to, c, items[c]);
    grid.blockSignals(blocked);
    grid.setCurrentCell(to, 1);
    grid.selectRow(to);
}

void StudioPictureGrid::mousePressEvent(QMouseEvent *event)
{
    m_pressedRow = -1;
    if (m_dragging && event->button() == Qt::LeftButton) {
        m_pressedRow = rowAt(event->position().toPoint().y());
        m_pressedAt = event->position().toPoint();
    }
    QTableWidget::mousePressEvent(event);
}

int StudioPictureGrid::dropRow(int y) const
{
    const int row = rowAt(y);
    if (row >= 0)
        return row;
    // Above the viewport counts as the first row. In an empty list a y of 0 or more gives -1,
    // which callers treat as no target.
    return y < 0 ? 0 : rowCount() - 1;
}

void StudioPictureGrid::showDropLine(int target)
{
    if (target < 0 || target == m_pressedRow) {
        m_dropLine->hide();
        return;
    }
    // Above the target when the row goes up, below it when it goes down.
    const int y = target < m_pressedRow ? rowViewportPosition(target)
                                        : rowViewportPosition(target) + rowHeight(target);
    // Three pixels centred on the row boundary: with rows of 80, unscrolled, dragging row 1 to 3
    // gives y = 320 and a line from 319 to 321.
    m_dropLine->setGeometry(0, y - 1, viewport()->width(), 3);
    m_dropLine->show();
    m_dropLine->raise();
}

void StudioPictureGrid::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (m_pressedRow >= 0 && (event->buttons() & Qt::LeftButton)) {
        // Small movements during a click stay below this distance, so a tick box can still be
        // clicked.
        if (!m_moving && (pos - m_pressedAt).manhattanLength() >= QApplication::startDragDistance())
            m_moving = true;
        if (m_moving) {
            // Near the top or bottom edge the list scrolls, so a row can be
            // taken past what is shown.
            QScrollBar *bar = verticalScrollBar();
            if (pos.y() < 16)
                bar->setValue(bar->value() - bar->singleStep());
            else if (pos.y() > viewport()->height() - 16)
                bar->setValue(bar->value() + bar->singleStep());
            // Worked out after the scrolling, so the line matches the rows now under the mouse.
            showDropLine(dropRow(pos.y()));
            viewport()->setCursor(Qt::ClosedHandCursor);
            return;   // no drag-selection while a row is carried
        }
    }
    QTableWidget::mouseMoveEvent(event);
}

void StudioPictureGrid::endDrag()
{
    m_moving = false;
    m_pressedRow = -1;
    m_dropLine->hide();
    viewport()->unsetCursor();
}

void StudioPictureGrid::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_moving || event->button() != Qt::LeftButton) {
        m_pressedRow = -1;
        QTableWidget::mouseReleaseEvent(event);
        return;
    }
    // Read before endDrag, which resets it to -1.
    const int from = m_pressedRow;
    const int to = dropRow(event->position().toPoint().y());
    endDrag();
    // The view still ends its own press, but off every cell, so the release
    // is no click on a tick box.
    QMouseEvent off(QEvent::MouseButtonRelease, QPointF(-1, -1), event->globalPosition(), event->button(),
                    event->buttons(), event->modifiers());
    QTableWidget::mouseReleaseEvent(&off);
    if (from < 0 || to < 0 || from == to)
        return;
    moveRow(*this, from, to);
    emit rowDragged(from, to);
}
