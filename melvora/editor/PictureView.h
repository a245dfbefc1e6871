#pragma once

#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QScrollArea>

class PictureCanvas;

// The editor's large view: the picture at a zoom of 2 ... 1000 percent in a
// scroll area, with a rectangle selection in picture pixels while the
// selection mode is on.
class PictureView : public QScrollArea
{
    Q_OBJECT

public:
    explicit PictureView(QWidget *parent = nullptr);

    void setPicture(const QImage &picture);
    const QImage &picture() const { return m_picture; }
    // Shows a reduced copy until the full picture arrives with setPicture;
    // fullSize is the size the full picture will have.
    void setPreview(const QImage &preview, QSize fullSize);

    int zoom() const { return m_zoom; }
    void setZoom(int percent);
    // The factor at which the picture fits the view, in percent.
    int fitZoom() const;

    void setSelectionMode(bool on);
    bool selectionMode() const { return m_selecting; }
    QRect selection() const { return m_selection; }
    void setSelection(const QRect &rect);
    void clearSelection();
    // While set, a drag keeps this height-to-width ratio; the rectangle
    // follows the pointer's quadrant. 0 means free.
    void setAspectRatio(double heightPerWidth) { m_ratio = heightPerWidth; }

    QSize pictureSize() const;

signals:
    void pointerMoved(QPoint picturePosition, bool overPicture);
    void selectionChanged(QRect rect);
    void zoomChanged(int percent);
    void doubleClicked();

private:
    friend class PictureCanvas;
    void rescale();
    QPoint toPicture(QPoint canvasPosition) const;
    void press(QPoint canvasPosition);
    void drag(QPoint canvasPosition);

    PictureCanvas *m_canvas = nullptr;
    QImage m_picture;
    QImage m_preview;
    QSize m_previewFor;
    QPixmap m_scaled;
    int m_zoom = 100;
    bool m_selecting = false;
    bool m_dragging = false;
    double m_ratio = 0;
    QPoint m_anchor;
    QRect m_selection;
};
