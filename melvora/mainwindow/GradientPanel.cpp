/*
 * Fills the panel with a vertical gradient between two stored colours, or with the palette's
 * window colour when the gradient is off, and then lets QFrame draw on top.
 */
#include "GradientPanel.h"

#include <QLinearGradient>
#include <QPainter>

GradientPanel::GradientPanel(QWidget *parent)
    : QFrame(parent), m_start(colourOf(16246494)), m_end(colourOf(15051662))
{
}

QColor GradientPanel::colourOf(int c)
{
    // Red sits in the lowest byte: 16246494 gives red 222, green 230 and blue 247.
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

void GradientPanel::setColours(int startColour, int endColour, bool gradient)
{
    m_start = colourOf(startColour);
    m_end = colourOf(endColour);
    m_gradient = gradient;
    update();
}

void GradientPanel::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    if (m_gradient) {
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, m_start);
        g.setColorAt(1, m_end);
        p.fillRect(rect(), g);
    } else {
        p.fillRect(rect(), palette().window());
    }
    // The painter ends here because the base class paints the same widget next.
    p.end();
    QFrame::paintEvent(event);
}
