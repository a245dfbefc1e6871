/*
 * Lays out mask thumbnails in three columns and reports which one is clicked. fill builds a new
 * contents widget and names each label by its position; eventFilter reads the number back from
 * that name and passes it to choose, which stores the index and emits the signal. The list index,
 * the label number and the grid place therefore have to stay in step.
 */
#include "MaskGrid.h"

#include "PictureFiles.h"

#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

constexpr int kColumns[3] = {14, 104, 194};
constexpr int kThumb = 78;
constexpr int kFrame = 88;

} // namespace

MaskGrid::MaskGrid(QWidget *parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("MaskScrollBox"));
    setWidgetResizable(false);
    setFixedWidth(kColumns[2] + kFrame + 30);
    setWidget(new QWidget);
}

QStringList MaskGrid::ThumbnailsIn(const QString &folder)
{
    QStringList out;
    const QDir dir(folder);
    for (const QString &name : dir.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name))
        if (name.contains(QStringLiteral("-thumb.jpg"), Qt::CaseInsensitive))
            out << dir.filePath(name);
    return out;
}

QString MaskGrid::MaskOf(const QString &thumbnail)
{
    QString mask = thumbnail;
    // Searching from the end leaves the same text in a folder name alone. The 10 below is the
    // length of "-thumb.jpg"; "a/07-thumb.jpg" becomes "a/07.jpg", and a path without it comes
    // back unchanged.
    const qsizetype at = mask.lastIndexOf(QStringLiteral("-thumb.jpg"), -1, Qt::CaseInsensitive);
    if (at >= 0)
        mask.replace(at, 10, QStringLiteral(".jpg"));
    return mask;
}

void MaskGrid::fill(const QStringList &thumbnails)
{
    m_thumbnails = thumbnails;
    m_chosen = -1;
    auto *box = new QWidget;
    int rows = 0;
    for (int i = 0; i < thumbnails.size(); ++i) {
        const int k = i + 1;
        const int column = i % 3, row = i / 3;
        rows = row + 1;
        const int top = row * kRow;
        auto *frame = new QFrame(box);
        frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
        frame->setLineWidth(2);
        // For i = 4 the column is 1 and the row 1: the frame lies at (99, 104), the thumbnail 5
        // pixels further in at (104, 109).
        frame->setGeometry(kColumns[column] - 5, top + 14, kFrame, kFrame);
        auto *thumb = new QLabel(box);
        thumb->setObjectName(QStringLiteral("IMAGE_%1").arg(k));
        thumb->setGeometry(kColumns[column], top + 19, kThumb, kThumb);
        thumb->setCursor(Qt::PointingHandCursor);
        thumb->setScaledContents(true);
        const QImage img = PictureFiles::load(thumbnails[i], nullptr, QSize(kThumb, kThumb));
        // A thumbnail that fails to load keeps its empty label, so the numbers after it still
        // match the list.
        if (!img.isNull())
            thumb->setPixmap(QPixmap::fromImage(img.scaled(kThumb, kThumb, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
        thumb->installEventFilter(this);
    }
    box->resize(kColumns[2] + kFrame + 10, rows * kRow + 20);
    // The scroll area owns its contents and deletes the previous box with its labels.
    setWidget(box);
    verticalScrollBar()->setSingleStep(kRow);
}

void MaskGrid::choose(int index)
{
    if (index < 0 || index >= m_thumbnails.size())
        return;
    m_chosen = index;
    emit chosenChanged(index);
}

bool MaskGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // The number behind "_" minus one indexes the list.
        const QString name = watched->objectName();
        bool ok = false;
        // "IMAGE_5" gives 5 and chooses index 4; a name without a number chooses nothing.
        const int k = name.mid(name.indexOf(u'_') + 1).toInt(&ok);
        if (ok)
            choose(k - 1);
        return true;
    }
    return QScrollArea::eventFilter(watched, event);
}

void MaskGrid::wheelEvent(QWheelEvent *event)
{
    // A delta of -240 is -2 notches and moves the bar down by 180 pixels.
    const int notches = event->angleDelta().y() / 120;
    // A turn towards the user scrolls down.
    verticalScrollBar()->setValue(verticalScrollBar()->value() - notches * kRow);
    event->accept();
}
