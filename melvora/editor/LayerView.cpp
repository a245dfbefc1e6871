/*
 * Shows a base picture with its layers at a zoom and turns mouse drags into new layer rectangles.
 * The document, held by reference, keeps the pictures and layers; the view adds cached images and
 * the state of a drag. Moving a layer drops the exact images, so painting takes the quick path,
 * base plus layers drawn one by one, until makeExact merges the document again. The release of the
 * button starts the timer for that, while a new scale merges at once. Painting, hit tests and
 * drags share origin and m_scale to get between widget and picture points.
 */
#include "LayerView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>

#include <algorithm>
#include <cmath>

namespace {

// Side of a handle in widget pixels, the same at every zoom.
constexpr double kHandle = 7.0;

// The tile holds 2 x 2 squares, so 26 x 26 pixels for kChecker 13: white with grey at (13, 0) and
// (0, 13). The brush repeats it over the area it fills.
QBrush checkerBrush()
{
    QImage tile(2 * LayerView::kChecker, 2 * LayerView::kChecker, QImage::Format_RGB32);
    tile.fill(Qt::white);
    QPainter p(&tile);
    const QColor grey = QColor::fromRgb(LayerView::kCheckerGrey);
    p.fillRect(LayerView::kChecker, 0, LayerView::kChecker, LayerView::kChecker, grey);
    p.fillRect(0, LayerView::kChecker, LayerView::kChecker, LayerView::kChecker, grey);
    p.end();
    return QBrush(tile);
}

} // namespace

LayerView::LayerView(LayerCanvas::Document &doc, QWidget *parent)
    : QWidget(parent)
    , m_doc(doc)
{
    setObjectName(QStringLiteral("ImgView"));
    setMouseTracking(false);
    // Starting a running timer begins its wait again, so changes that come before it fires share
    // one merge.
    m_exactTimer.setSingleShot(true);
    m_exactTimer.setInterval(120);
    connect(&m_exactTimer, &QTimer::timeout, this, [this] {
        // A drag can begin while the timer runs. Nothing is built then; mouseReleaseEvent starts
        // the timer again because m_exact is still null.
        if (m_drag == Drag::None)
            makeExact();
    });
}

void LayerView::setScale(double scale)
{
    scale = std::clamp(scale, 0.02, 10.0);
    // Only quick painting below scale 1 fills m_reduced, so while it is null even an unchanged
    // scale runs the full update.
    if (std::abs(scale - m_scale) < 1e-9 && !m_reduced.isNull())
        return;
    m_scale = scale;
    m_reduced = QImage();
    updateSize();
    makeExact();
}

double LayerView::fitScale(QSize box) const
{
    const QImage &base = m_doc.base();
    if (base.isNull() || box.isEmpty())
        return 1.0;
    // A box of 800 x 600 and a base of 1600 x 900 give min(0.5, 0.667) - 0.02 = 0.48.
    return std::max(0.02, std::min(double(box.width()) / base.width(), double(box.height()) / base.height()) - 0.02);
}

void LayerView::updateSize()
{
    const QImage &base = m_doc.base();
    if (base.isNull()) {
        setMinimumSize(0, 0);
        return;
    }
    // Rounded up so that a partial last pixel has room: 101 pixels at 0.5 need 51.
    setMinimumSize(int(std::ceil(base.width() * m_scale)), int(std::ceil(base.height() * m_scale)));
}

void LayerView::changed(bool exactLater)
{
    updateSize();
    if (exactLater) {
        // The exact picture follows once the moving stops.
        m_exactShown = QImage();
        m_exact = QImage();
        if (m_drag == Drag::None)
            m_exactTimer.start();
        update();
    } else {
        makeExact();
    }
}

QPointF LayerView::origin() const
{
    const QImage &base = m_doc.base();
    if (base.isNull())
        return {};
    // Centres a picture smaller than the widget: 1000 pixels at 0.5 in a width of 800 start at
    // (800 - 500) / 2 = 150. A larger one starts at 0, so its top left stays reachable.
    return QPointF(std::max(0.0, (width() - base.width() * m_scale) / 2),
                   std::max(0.0, (height() - base.height() * m_scale) / 2));
}

QPointF LayerView::toPicture(QPointF p) const
{
    // The divisor cannot be zero, as setScale keeps m_scale at 0.02 or more.
    return (p - origin()) / m_scale;
}

QPointF LayerView::toWidget(QPointF p) const
{
    return p * m_scale + origin();
}

void LayerView::rebuildReduced()
{
    const QImage &base = m_doc.base();
    // At least one pixel each way, because scaling to an empty size gives a null image: 20 pixels
    // at 0.02 round to 0 and become 1.
    const QSize size(std::max(1, int(std::lround(base.width() * m_scale))),
                     std::max(1, int(std::lround(base.height() * m_scale))));
    // The cache key changes when the base is replaced or altered, so the copy is rebuilt even if
    // the size stays the same.
    if (!m_reduced.isNull() && m_reducedKey == base.cacheKey() && m_reduced.size() == size)
        return;
    m_reduced = base.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_reducedKey = base.cacheKey();
}

void LayerView::makeExact()
{
    m_exactTimer.stop();
    const QImage &base = m_doc.base();
    if (base.isNull()) {
        m_exact = m_exactShown = QImage();
        update();
        return;
    }
    // Without layers the base itself serves, sharing its pixels instead of merging.
    m_exact = m_doc.count() == 0 ? base : m_doc.merged();
    if (m_scale < 1.0) {
        const QSize size(std::max(1, int(std::lround(base.width() * m_scale))),
                         std::max(1, int(std::lround(base.height() * m_scale))));
        m_exactShown = m_exact.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    } else {
        m_exactShown = QImage();
    }
    update();
}

void LayerView::render(QPainter &painter, const QRect &exposed, bool fast)
{
    const QImage &base = m_doc.base();
    if (base.isNull())
        return;
    const QPointF at = origin();
    const QRectF area(at, QSizeF(base.width() * m_scale, base.height() * m_scale));
    painter.save();
    painter.setClipRect(area.intersected(QRectF(exposed)));
    if (!fast && !m_exact.isNull()) {
        if (m_scale < 1.0 && !m_exactShown.isNull()) {
            painter.drawImage(at, m_exactShown);
        } else {
            painter.translate(at);
            painter.scale(m_scale, m_scale);
            painter.drawImage(QPointF(0, 0), m_exact);
        }
        painter.restore();
        return;
    }
    if (m_scale < 1.0) {
        rebuildReduced();
        // The reduced copy is already in widget size, so it is drawn before the painter is scaled;
        // afterwards it would shrink twice. The layers need the scaling, as their locations are in
        // picture coordinates.
        painter.drawImage(at, m_reduced);
        painter.translate(at);
        painter.scale(m_scale, m_scale);
    } else {
        painter.translate(at);
        painter.scale(m_scale, m_scale);
        painter.drawImage(QPointF(0, 0), base);
    }
    for (const LayerCanvas::Layer &l : m_doc.layers())
        LayerCanvas::DrawLayer(painter, l, false);
    painter.restore();
}

QVector<QRectF> LayerView::handles() const
{
    const int i = m_doc.selected();
    if (i < 0)
        return {};
    const QRectF r(toWidget(m_doc.layer(i).location.topLeft()), toWidget(m_doc.layer(i).location.bottomRight()));
    // mouseMoveEvent derives the moving edges from these positions, so the order must match its
    // index tests.
    const QPointF points[8] = {r.topLeft(),     QPointF(r.center().x(), r.top()),    r.topRight(),
                               QPointF(r.right(), r.center().y()), r.bottomRight(),
                               QPointF(r.center().x(), r.bottom()), r.bottomLeft(),
                               QPointF(r.left(), r.center().y())};
    QVector<QRectF> out;
    for (const QPointF &p : points)
        out << QRectF(p.x() - kHandle / 2, p.y() - kHandle / 2, kHandle, kHandle);
    return out;
}

void LayerView::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.fillRect(event->rect(), checkerBrush());
    render(p, event->rect(), m_drag != Drag::None || m_exact.isNull());
    const QVector<QRectF> h = handles();
    if (h.isEmpty())
        return;
    const int i = m_doc.selected();
    // render has restored its clip by now, so the frame and handles of a layer reaching past the
    // picture stay visible.
    const QRectF r(toWidget(m_doc.layer(i).location.topLeft()), toWidget(m_doc.layer(i).location.bottomRight()));
    p.setPen(QPen(Qt::black, 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    for (const QRectF &handle : h)
        p.drawRect(handle);
}

void LayerView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_doc.isEmpty())
        return;
    m_pressAt = event->position();
    const QVector<QRectF> h = handles();
    // Handles come before layers, so one lying over another layer still resizes the selected
    // layer. The margin of 2 makes a target of 11 x 11 pixels.
    for (int k = 0; k < h.size(); ++k)
        if (h[k].adjusted(-2, -2, 2, 2).contains(m_pressAt)) {
            m_drag = Drag::Resize;
            m_handle = k;
            m_startRect = m_doc.layer(m_doc.selected()).location;
            return;
        }
    const int hit = m_doc.layerAt(toPicture(m_pressAt));
    if (hit < 0) {
        if (m_doc.selected() >= 0) {
            m_doc.select(-1);
            emit selectionChanged(-1);
            update();
        }
        return;
    }
    if (hit != m_doc.selected()) {
        m_doc.select(hit);
        emit selectionChanged(hit);
    }
    m_drag = Drag::Move;
    m_startRect = m_doc.layer(hit).location;
    update();
}

void LayerView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_drag == Drag::None || m_doc.selected() < 0)
        return;
    // 30 widget pixels at scale 0.5 are 60 picture pixels. The distance runs from the press point
    // and is applied to m_startRect, so errors do not add up over many moves.
    const QPointF d = (event->position() - m_pressAt) / m_scale;
    QRectF r = m_startRect;
    if (m_drag == Drag::Move) {
        r.translate(d);
    } else {
        const bool symmetric = event->modifiers() & Qt::ControlModifier;
        const bool left = m_handle == 0 || m_handle == 6 || m_handle == 7;
        const bool right = m_handle == 2 || m_handle == 3 || m_handle == 4;
        const bool top = m_handle == 0 || m_handle == 1 || m_handle == 2;
        const bool bottom = m_handle == 4 || m_handle == 5 || m_handle == 6;
        double x1 = r.left(), x2 = r.right(), y1 = r.top(), y2 = r.bottom();
        if (left) {
            x1 += d.x();
            if (symmetric)
                x2 -= d.x();
        }
        if (right) {
            x2 += d.x();
            // Ctrl moves the opposite edge the other way: 10 to 50 with d.x() = 5 becomes 5 to 55,
            // and the centre stays at 30.
            if (symmetric)
                x1 -= d.x();
        }
        if (top) {
            y1 += d.y();
            if (symmetric)
                y2 -= d.y();
        }
        if (bottom) {
            y2 += d.y();
            if (symmetric)
                y1 -= d.y();
        }
        if (symmetric) {
            // Half the width and half the height stay at least 2.
            const QPointF c = m_startRect.center();
            const double hw = std::max(2.0, std::abs(x2 - x1) / 2), hh = std::max(2.0, std::abs(y2 - y1) / 2);
            r = QRectF(c.x() - hw, c.y() - hh, 2 * hw, 2 * hh);
        } else {
            // An edge dragged past its opposite swaps with it: left 10 moved by 60 against right
            // 50 gives 50 to 70.
            r = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized();
            if (r.width() < 1)
                r.setWidth(1);
            if (r.height() < 1)
                r.setHeight(1);
        }
    }
    m_doc.setLocation(r);
    emit layerMoved();
    m_exact = QImage();
    m_exactShown = QImage();
    update();
}

void LayerView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_drag == Drag::None)
        return;
    m_drag = Drag::None;
    m_handle = -1;
    // Still set after a click without movement; then the repaint alone returns to the exact
    // picture.
    if (m_exact.isNull())
        m_exactTimer.start(0);
    update();
}

void LayerView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    update();
}
