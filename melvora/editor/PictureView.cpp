/*
 * Shows a picture scaled to the zoom and turns mouse drags into a selection held in picture
 * pixels. setPicture, setPreview and setZoom end in rescale, which renders the pixmap once and
 * sizes the canvas to it, so painting only copies. The canvas passes mouse positions to press and
 * drag, which convert them with toPicture. Since the selection is kept unscaled, a zoom change
 * needs no correction of it.
 */
#include "PictureView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

// The widget inside the scroll area; the view does the work.
class PictureCanvas : public QWidget
{
public:
    explicit PictureCanvas(PictureView &view)
        : m_view(view)
    {
        // Without tracking, moves would arrive only while a button is held and pointerMoved would
        // stay silent.
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        if (!m_view.m_scaled.isNull())
            p.drawPixmap(0, 0, m_view.m_scaled);
        if (!m_view.m_selection.isEmpty()) {
            // From picture to canvas pixels: at zoom 50 a selection at x = 40, 100 wide, is drawn
            // at 20, 50 wide.
            const double f = m_view.m_zoom / 100.0;
            const QRectF r(m_view.m_selection.x() * f, m_view.m_selection.y() * f, m_view.m_selection.width() * f,
                           m_view.m_selection.height() * f);
            // Black dashes over a white line stay visible on dark and light pictures alike.
            p.setPen(QPen(Qt::white, 1, Qt::SolidLine));
            p.drawRect(r);
            p.setPen(QPen(Qt::black, 1, Qt::DashLine));
            p.drawRect(r);
        }
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton)
            m_view.press(e->position().toPoint());
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        const QPoint at = m_view.toPicture(e->position().toPoint());
        emit m_view.pointerMoved(at, QRect(QPoint(0, 0), m_view.pictureSize()).contains(at));
        if (e->buttons() & Qt::LeftButton)
            m_view.drag(e->position().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // m_dragging is set only by a press in selection mode. This signal also reports the empty
        // selection after a click without a move, as press itself emits nothing.
        if (e->button() == Qt::LeftButton && m_view.m_dragging) {
            m_view.m_dragging = false;
            emit m_view.selectionChanged(m_view.m_selection);
        }
    }
    // Replaces the default handler, which would call mousePressEvent and start another drag.
    void mouseDoubleClickEvent(QMouseEvent *) override { emit m_view.doubleClicked(); }

private:
    PictureView &m_view;
};

PictureView::PictureView(QWidget *parent)
    : QScrollArea(parent)
    , m_canvas(new PictureCanvas(*this))
{
    setObjectName(QStringLiteral("ImageView"));
    setWidget(m_canvas);
    // The canvas keeps the size rescale gives it, and the scroll bars cover the rest.
    setWidgetResizable(false);
    setAlignment(Qt::AlignCenter);
    setBackgroundRole(QPalette::Dark);
}

// During a preview this is the size of the full picture, so selection coordinates stay valid when
// that arrives.
QSize PictureView::pictureSize() const
{
    return m_picture.isNull() ? m_previewFor : m_picture.size();
}

void PictureView::setPicture(const QImage &picture)
{
    m_picture = picture;
    m_preview = QImage();
    m_previewFor = QSize();
    rescale();
}

void PictureView::setPreview(const QImage &preview, QSize fullSize)
{
    m_picture = QImage();
    m_preview = preview;
    m_previewFor = fullSize;
    rescale();
}

int PictureView::fitZoom() const
{
    const QSize s = pictureSize();
    if (s.isEmpty())
        return 100;
    const QSize box = viewport()->size();
    const double f = std::min(double(box.width()) / s.width(), double(box.height()) / s.height());
    // Cut down, not rounded, so the picture does not exceed the view: 3000 x 2000 in 1000 x 800
    // gives 33. Only the lower limit of 2 can make it larger.
    return std::clamp(int(f * 100), 2, 1000);
}

void PictureView::setZoom(int percent)
{
    percent = std::clamp(percent, 2, 1000);
    if (percent == m_zoom && !m_scaled.isNull())
        return;
    m_zoom = percent;
    rescale();
    emit zoomChanged(m_zoom);
}

void PictureView::rescale()
{
    const QImage &source = m_picture.isNull() ? m_preview : m_picture;
    const QSize full = pictureSize();
    if (source.isNull() || full.isEmpty()) {
        m_scaled = QPixmap();
        m_canvas->resize(0, 0);
        m_canvas->update();
        return;
    }
    // At least one pixel each way: 10 pixels at 2 percent would round to 0.
    const QSize target(std::max(1, int(std::lround(full.width() * m_zoom / 100.0))),
                       std::max(1, int(std::lround(full.height() * m_zoom / 100.0))));
    // Large reductions go in two steps: a quick one to twice the size, then
    // a smooth one, which looks the same and is many times faster.
    QImage scaled = source;
    // For a 4000 pixel source at 10 percent the target is 400; 4000 exceeds 1600, so it goes to
    // 800 quickly and then to 400 smoothly.
    if (scaled.width() > 4 * target.width())
        scaled = scaled.scaled(target * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // Above 100 percent the fast mode keeps the edges of single pixels sharp.
    if (scaled.size() != target)
        scaled = scaled.scaled(target, Qt::IgnoreAspectRatio,
                               m_zoom <= 100 ? Qt::SmoothTransformation : Qt::FastTransformation);
    m_scaled = QPixmap::fromImage(scaled);
    m_canvas->resize(target);
    m_canvas->update();
    horizontalScrollBar()->setSingleStep(target.width() / 5 + 1);
    verticalScrollBar()->setSingleStep(target.height() / 5 + 1);
}

QPoint PictureView::toPicture(QPoint canvasPosition) const
{
    const double f = m_zoom / 100.0;
    // Rounds down, not towards zero: at 200 percent canvas x = -1 becomes -1, outside the picture,
    // where a plain cast would give 0.
    return QPoint(int(std::floor(canvasPosition.x() / f)), int(std::floor(canvasPosition.y() / f)));
}

void PictureView::setSelectionMode(bool on)
{
    m_selecting = on;
    m_canvas->setCursor(on ? Qt::CrossCursor : Qt::ArrowCursor);
    if (!on) {
        // The ratio ends with the mode, so it has to be set again for the next selection.
        m_ratio = 0;
        clearSelection();
    }
}

void PictureView::setSelection(const QRect &rect)
{
    m_selection = rect.normalized() & QRect(QPoint(0, 0), pictureSize());
    m_canvas->update();
    emit selectionChanged(m_selection);
}

void PictureView::clearSelection()
{
    m_selection = QRect();
    m_canvas->update();
    emit selectionChanged(m_selection);
}

void PictureView::press(QPoint canvasPosition)
{
    if (!m_selecting)
        return;
    m_anchor = toPicture(canvasPosition);
    m_dragging = true;
    m_selection = QRect();
    m_canvas->update();
}

void PictureView::drag(QPoint canvasPosition)
{
    if (!m_selecting || !m_dragging)
        return;
    const QPoint at = toPicture(canvasPosition);
    const QRect inside(QPoint(0, 0), pictureSize());
    if (m_ratio > 0) {
        // The height follows the width; its sign follows the pointer, so the
        // rectangle grows into the quadrant the pointer is in.
        const int w = at.x() - m_anchor.x();
        // With ratio 1.5, anchor (100, 100) and pointer (40, 130), w is -60 and h is 90, so the
        // corner is (40, 190). A pointer above the anchor puts it at y = 10.
        int h = int(std::nearbyint(std::abs(w) * m_ratio));
        if (at.y() < m_anchor.y())
            h = -h;
        const QPoint corner(m_anchor.x() + w, m_anchor.y() + h);
        // Clipping would break the ratio, so a rectangle that leaves the picture is dropped whole;
        // the free drag below is clipped instead.
        if (inside.contains(m_anchor) && inside.contains(corner))
            m_selection = QRect(m_anchor, corner).normalized();
        else
            m_selection = QRect();
    } else {
        m_selection = QRect(m_anchor, at).normalized() & inside;
    }
    m_canvas->update();
    emit selectionChanged(m_selection);
}
