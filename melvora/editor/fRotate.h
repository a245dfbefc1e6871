#pragma once

#include <QDialog>
#include <QImage>

class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class TBildModulForm;

// Free rotation ("Bild drehen"): an angle of 0 ... 180 degrees to the right
// or to the left, tried on a small preview copy; "Anwenden" turns the
// editor's picture (canvas grown, corners white) as one undoable edit.
class TRotateForm : public QDialog
{
    Q_OBJECT

public:
    explicit TRotateForm(TBildModulForm &editor);

    // Prepares the dialog for the current picture and shows it modally.
    void openFor(bool right);
    // Without showing (tests drive it then).
    void prepare(bool right);
    // "Anwenden": false (nothing happens) when the field holds no number.
    bool applyNow();

    QLabel *DirectionLabel = nullptr;
    QLineEdit *AngleEdit = nullptr;
    QSlider *AngleBar = nullptr;
    QLabel *PreviewImage = nullptr;
    QPushButton *ApplyBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    const QImage &previewPicture() const { return m_previewTurned; }

private:
    QString previewFile() const;
    void showTurned(int angle);

    TBildModulForm &m_editor;
    bool m_right = true;
    bool m_syncing = false;
    QImage m_previewTurned;
};
