/*
 * Connects the mouse, keyboard and cell editors of the picture grids to callbacks set by their
 * owner, and builds the slots of the transition bar. A drag begins with the data from dragData,
 * accepts is asked while it hovers, and dropped gets the data together with the target row. An
 * edit runs from the editor through setModelData to commit and leaves the model alone. A slot
 * starts drags of its own that carry its style number. A callback that is not set either refuses
 * the action or leaves it to the base class.
 */
#include "PictureGrids.h"

#include "render/TransitionPreview.h"

#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

// ---- PictureGrid -----------------------------------------------------------

PictureGrid::PictureGrid(QWidget *parent) : QTableWidget(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDropIndicatorShown(true);
    verticalHeader()->setVisible(false);
}

int PictureGrid::rowAtPoint(const QPoint &viewportPos) const
{
    // Only the height counts, so a point to the right of the last column still finds its row.
    return rowAt(viewportPos.y());
}

// Replaces the base class's drag, which removes the selected rows itself after a move. Here the
// result of the drag is ignored, so rows change only through what the dropped callback does.
void PictureGrid::startDrag(Qt::DropActions)
{
    if (!dragData)
        return;
    QMimeData *data = dragData();
    if (!data)
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

void PictureGrid::dragEnterEvent(QDragEnterEvent *event)
{
    if (accepts && accepts(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void PictureGrid::dragMoveEvent(QDragMoveEvent *event)
{
    // Asked again on each move, because the base class would judge the data by the formats of its
    // own model.
    if (accepts && accepts(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void PictureGrid::dropEvent(QDropEvent *event)
{
    const int row = rowAtPoint(event->position().toPoint());
    if (dropped && dropped(event->mimeData(), row))
        event->acceptProposedAction();
    else
        event->ignore();
}

void PictureGrid::keyPressEvent(QKeyEvent *event)
{
    // While a cell is being edited, Enter and Delete belong to the editor and must not trigger the
    // page's commands.
    if (state() != QAbstractItemView::EditingState) {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && enterPressed) {
            enterPressed();
            return;
        }
        if (event->key() == Qt::Key_Delete && deletePressed) {
            deletePressed();
            return;
        }
    }
    QTableWidget::keyPressEvent(event);
}

void PictureGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A double-click means the row; cells are edited by a click into the
    // current cell or F2.
    if (rowDoubleClicked) {
        // Unlike a drop, this needs a real cell: a double-click beside the last column reports -1
        // even at the height of a row.
        const QModelIndex index = indexAt(event->position().toPoint());
        rowDoubleClicked(index.isValid() ? index.row() : -1);
        return;
    }
    QTableWidget::mouseDoubleClickEvent(event);
}

// ---- PictureCellDelegate ---------------------------------------------------

PictureCellDelegate::PictureCellDelegate(int effectColumn, int timeColumn, int qualityColumn, QObject *parent)
    : QStyledItemDelegate(parent), m_effect(effectColumn), m_time(timeColumn), m_quality(qualityColumn)
{
}

QWidget *PictureCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                           const QModelIndex &index) const
{
    if (index.column() != m_effect && index.column() != m_time)
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto *box = new QComboBox(parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(index.column() == m_effect ? transitions : times);
    box->setMaxVisibleItems(20);
    // A choice from the list is taken at once, not when the cell is left.
    // The box also reports an activation when it loses the focus while the
    // grid closes it (after Enter, or after a refused value was put back);
    // by then the grid has let go of it and has taken its value.
    const QPersistentModelIndex cell(index);
    // The editor's parent is the grid's viewport, so the grid itself is one step further up. The
    // guarded pointer turns null if the grid is destroyed first.
    QPointer<QAbstractItemView> view = qobject_cast<QAbstractItemView *>(parent ? parent->parentWidget() : nullptr);
    connect(box, &QComboBox::activated, this, [this, box, cell, view] {
        if (view && view->indexWidget(cell) != box)
            return;
        // The value has to be committed before the editor is closed, since closing makes the grid
        // give up the box. The casts are needed because this method is const and the signals are
        // not.
        emit const_cast<PictureCellDelegate *>(this)->commitData(box);
        emit const_cast<PictureCellDelegate *>(this)->closeEditor(box);
    });
    return box;
}

void PictureCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        // The box is editable, so a value that is missing from the list still appears in its edit
        // line.
        box->setCurrentText(index.data(Qt::EditRole).toString());
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

// The model parameter stays unused: the text goes to commit with its row and column. An editor
// that is neither a combo box nor a line edit hands over nothing.
void PictureCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const
{
    QString text;
    if (auto *box = qobject_cast<QComboBox *>(editor))
        text = box->currentText();
    else if (auto *line = qobject_cast<QLineEdit *>(editor))
        text = line->text();
    else
        return;
    if (commit)
        commit(index.row(), index.column(), text);
}

void PictureCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (index.column() != m_quality) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The cell is drawn first without its text, which keeps the background and the selection
    // colour visible around the bar.
    QStyleOptionViewItem plain = option;
    initStyleOption(&plain, index);
    plain.text.clear();
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &plain, painter);
    QStyleOptionProgressBar bar;
    // Centres a bar about 14 pixels high with 4 pixels free at each side. A cell 30 pixels high
    // gives 30 / 2 - 7 = 8, so 8 pixels are cut off above and below and 14 remain.
    bar.rect = option.rect.adjusted(4, option.rect.height() / 2 - 7, -4, -(option.rect.height() / 2 - 7));
    bar.minimum = 0;
    bar.maximum = 100;
    // Text that is not a whole number becomes 0 and shows an empty bar.
    bar.progress = index.data(Qt::DisplayRole).toInt();
    bar.text = QString::number(bar.progress);
    bar.textVisible = true;
    // Qt 6 reads the direction of the bar from this flag and would draw it upright without it.
    bar.state = option.state | QStyle::State_Horizontal;
    QApplication::style()->drawControl(QStyle::CE_ProgressBar, &bar, painter);
}

// ---- TransitionBarSlot -------------------------------------------------------

TransitionBarSlot::TransitionBarSlot(QWidget *parent) : QFrame(parent)
{
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(2);
    // Created without a parent; adding it to the layout makes the slot its owner, and the same
    // goes for the label.
    player = new TransitionPreview;
    player->setFixedSize(96, 72);
    player->setDuration(1200);
    v->addWidget(player, 0, Qt::AlignHCenter);
    label = new QLabel;
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    label->setFixedWidth(104);
    // Holds room for three lines of text, so a short name takes up as much height as a long one.
    label->setMinimumHeight(label->fontMetrics().height() * 3 + 2);
    v->addWidget(label);
    setChosen(false);
}

void TransitionBarSlot::setChosen(bool chosen)
{
    QFont f = label->font();
    f.setBold(chosen);
    label->setFont(f);
    QPalette p = label->palette();
    // The normal colour comes from the slot's own palette, because the label's palette may still
    // hold the blue of an earlier choice.
    p.setColor(QPalette::WindowText, chosen ? QColor(Qt::blue) : palette().color(QPalette::WindowText));
    label->setPalette(p);
}

void TransitionBarSlot::mousePressEvent(QMouseEvent *event)
{
    // The position is kept for measuring a drag later. The click is reported on pressing, so a
    // slot has already announced itself when a drag starts from it.
    m_pressAt = event->position().toPoint();
    emit clicked();
}

void TransitionBarSlot::mouseMoveEvent(QMouseEvent *event)
{
    // Small movements of a held mouse are ignored. With a start distance of 10, a move of 6 across
    // and 4 down is just enough.
    if (!(event->buttons() & Qt::LeftButton)
        || (event->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance())
        return;
    auto *data = new QMimeData;
    // The style travels as decimal text, so 12 is sent as "12" and the receiver has to parse it.
    data->setData(PictureDrag::kTransition, QByteArray::number(style));
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(player->grab());
    drag->exec(Qt::CopyAction);
}

void TransitionBarSlot::mouseDoubleClickEvent(QMouseEvent *)
{
    // The base class would treat this as another press; without that call a double-click gives one
    // clicked, from its first press, and then doubleClicked.
    emit doubleClicked();
}
