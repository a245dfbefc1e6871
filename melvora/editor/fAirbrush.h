#pragma once

#include "Airbrush.h"

#include <QDialog>
#include <QTimer>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSlider;
class TAirbrushForm;

// The drawing surface: the picture at the zoom, stamps where the left
// button is held.
class AirbrushCanvas : public QWidget
{
    Q_OBJECT

public:
    explicit AirbrushCanvas(TAirbrushForm &form);
    QSize sizeHint() const override;
    // Pointer position in picture pixels, rounded.
    QPoint toPicture(QPointF at) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    TAirbrushForm &m_form;
};

// "Zeichnen - Retuschieren - Airbrush": paints on the picture with the
// airbrush; each stroke can be taken back; OK writes the picture to the
// hand-off file and the brush settings to "airbrush.ini".
class TAirbrushForm : public QDialog
{
    Q_OBJECT

public:
    TAirbrushForm(QWidget *parent, int languageNumber, const QString &handOffFile, const QString &settingsFile,
                  class UserDialogs &dialogs);

    const QImage &picture() const { return m_picture; }
    Airbrush::Settings &settings() { return m_settings; }
    bool changed() const { return m_changed; }
    double zoom() const { return m_zoom / 100.0; }
    void setZoom(int percent);

    // Drawing in picture pixels (the canvas calls these; tests too).
    void beginStroke(QPoint at);
    void continueStroke(QPoint at);
    void endStroke();
    bool picking() const { return m_picking; }
    void pickAt(QPoint at, bool click);

    // Takes back the last stroke.
    bool undoStroke();
    // OK: settings and picture written; false when writing failed.
    bool saveAndAccept();

    QPushButton *ShapeBtn[7] = {};
    QSlider *SizeBar = nullptr;
    QLineEdit *SizeEdit = nullptr;
    QSlider *OpacityBar = nullptr;
    QLineEdit *OpacityEdit = nullptr;
    QPushButton *ColourBtn = nullptr;
    QLabel *ColourPanel = nullptr;
    QPushButton *PickBtn = nullptr;
    QLabel *PickHint = nullptr;
    QSlider *ZoomBar = nullptr;
    QLabel *ZoomLabel = nullptr;
    QPushButton *Zoom100Btn = nullptr;
    QPushButton *FitBtn = nullptr;
    QPushButton *UndoBtn = nullptr;
    QPushButton *OkBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    AirbrushCanvas *Canvas = nullptr;

protected:
    void reject() override;

private:
    void showSettings();
    void setColour(const QColor &colour);
    void updateCursor();

    QString m_file, m_settingsFile;
    UserDialogs &m_dialogs;
    int m_language = 1;
    QImage m_picture;
    Airbrush::Settings m_settings;
    Airbrush::StrokeHistory m_history;
    std::uint32_t m_seed = 0x2545F491u;
    bool m_drawing = false;
    bool m_changed = false;
    bool m_picking = false;
    int m_zoom = 100;
    QScrollArea *m_scroll = nullptr;
    QTimer m_blink;
};
