#pragma once

#include <QFrame>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <functional>

class QLabel;
class QMimeData;
class TransitionPreview;

// Drag formats of the picture page.
namespace PictureDrag {
inline constexpr char kSourceRows[] = "application/x-melvora-source-paths";   // paths, one a line
inline constexpr char kPictureRows[] = "application/x-melvora-picture-rows"; // row numbers
inline constexpr char kTransition[] = "application/x-melvora-transition";    // style number
}

// A grid of the picture page that starts drags of its selected rows and
// hands drops and keys to the page. The page decides what they mean.
class PictureGrid : public QTableWidget
{
    Q_OBJECT

public:
    explicit PictureGrid(QWidget *parent = nullptr);

    // Builds the drag data of the selected rows; no drag without it.
    std::function<QMimeData *()> dragData;
    // A drop at row (-1 below the last row); answers whether it was taken.
    std::function<bool(const QMimeData *, int row)> dropped;
    std::function<bool(const QMimeData *)> accepts;
    std::function<void()> enterPressed;
    std::function<void()> deletePressed;
    std::function<void(int row)> rowDoubleClicked;

    int rowAtPoint(const QPoint &viewportPos) const;

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};

// The cell editors of the slideshow grid: drop-down lists for transition
// and time that accept typing, the caption as a line, and the quality
// painted as a bar. An edit is handed to `commit`, which decides whether
// the value is taken; the grid's items are never written by the editor.
class PictureCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    PictureCellDelegate(int effectColumn, int timeColumn, int qualityColumn, QObject *parent = nullptr);

    QStringList transitions;
    QStringList times;
    std::function<void(int row, int column, const QString &text)> commit;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int m_effect;
    int m_time;
    int m_quality;
};

// One place of the transition bar: the animated preview and its name.
// A click chooses it, a double-click applies it, a drag carries its style.
class TransitionBarSlot : public QFrame
{
    Q_OBJECT

public:
    explicit TransitionBarSlot(QWidget *parent = nullptr);

    TransitionPreview *player = nullptr;   // PicShow1 ... PicShow6
    QLabel *label = nullptr;               // LB1 ... LB6
    int style = 0;

    void setChosen(bool chosen);

signals:
    void clicked();
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QPoint m_pressAt;
};
