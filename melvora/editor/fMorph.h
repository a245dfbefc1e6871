#pragma once

#include "Morph.h"

#include <QDialog>
#include <QTimer>

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSlider;
class TBildModulForm;

// The morph view: the destination over a checkerboard at its own size; the
// brush outline follows the pointer, a held button bends the picture.
class MorphView : public QWidget
{
    Q_OBJECT

public:
    explicit MorphView(Morph::Engine &engine, QWidget *parent = nullptr);
    QSize sizeHint() const override;
    // A held button (0 left, 1 right), -1 when none.
    int heldButton() const { return m_button; }

signals:
    void pressed();
    void released();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void moveOutline(QPoint to);

    Morph::Engine &m_engine;
    QPoint m_pointer{-1000, -1000};
    int m_button = -1;
};

// "Bild verformen - Morphing": bends the picture with a round brush (warp,
// zoom, twirl, petals); OK writes the bent picture to the hand-off file.
class TMorphForm : public QDialog
{
    Q_OBJECT

public:
    TMorphForm(TBildModulForm &editor, const QString &handOffFile);
    Morph::Engine &engine() { return m_engine; }
    // OK: the destination into the hand-off file; false when it cannot be
    // written.
    bool saveAndAccept();
    QTimer &repeatTimer() { return m_timer; }

    MorphView *View = nullptr;
    QRadioButton *ToolBtn[4] = {};
    QSlider *ParamBar = nullptr;
    QLabel *ParamLabel = nullptr;
    QSlider *RateBar = nullptr;
    QSlider *FeatherBar = nullptr;
    QSlider *PressureBar = nullptr;
    QSlider *PinchBar = nullptr;
    QSlider *SizeBar = nullptr;
    QSlider *StrengthBar = nullptr;
    QPushButton *ResetBtn = nullptr;
    QLabel *BrushPreview = nullptr;
    QPushButton *OkBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

private:
    void applyBrush();
    void applyTool();
    void drawBrushPreview();

    TBildModulForm &m_editor;
    QString m_file;
    Morph::Engine m_engine;
    QTimer m_timer;
};
