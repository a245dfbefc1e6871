#pragma once

#include <QFrame>

// A panel painted with the program's two gradient colours (colour numbers,
// red in the lowest byte), top to bottom. Without gradients it is plain.
class GradientPanel : public QFrame
{
    Q_OBJECT

public:
    explicit GradientPanel(QWidget *parent = nullptr);
    void setColours(int startColour, int endColour, bool gradient);

    static QColor colourOf(int colourNumber);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_start;
    QColor m_end;
    bool m_gradient = true;
};
