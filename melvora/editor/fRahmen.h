#pragma once

#include <QDialog>
#include <QImage>

class QLabel;
class QPushButton;
class QSlider;
class QWidget;
class TBildModulForm;

// The frames dialog ("Rahmen"): a frame picture painted over a window cut
// out of the scaled picture, magenta letting the picture through. The
// editor hands the picture over in "rahmen.bmp"; OK writes the frame-sized
// result back into that file. Made for one use.
class TRahmenForm : public QDialog
{
    Q_OBJECT

public:
    TRahmenForm(TBildModulForm &editor, const QString &picturePath);

    // "Rahmen auswählen" with the frame file the user picked; false when it
    // does not load (the dialog keeps its previous state).
    bool chooseFrame(const QString &path);
    // "Rahmen drehen": the frame turns 90 degrees clockwise.
    void turnFrame();
    // The frame over the scaled picture at the bars' values.
    const QImage &framed() const { return m_result; }
    // OK: the result into the hand-off file.
    bool writeResult();

    QPushButton *ChooseBtn = nullptr;
    QPushButton *TurnBtn = nullptr;
    QSlider *ZoomBar = nullptr;
    QSlider *TopBar = nullptr;
    QSlider *LeftBar = nullptr;
    QLabel *ZoomLabel = nullptr;
    QLabel *TopLabel = nullptr;
    QLabel *LeftLabel = nullptr;
    QLabel *OriginalImage = nullptr;
    QLabel *PreviewImage = nullptr;
    QWidget *PositionGroup = nullptr;
    QPushButton *OkBtn = nullptr;

private:
    QString T(int number) const;
    void render(bool centre);

    TBildModulForm &m_editor;
    QString m_picturePath;
    QImage m_picture;
    QImage m_frame;
    QImage m_result;
    bool m_rendering = false;
};
