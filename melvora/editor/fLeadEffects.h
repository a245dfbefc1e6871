#pragma once

#include <QDialog>
#include <QImage>

class QLabel;
class QPushButton;
class QSlider;
class QStackedWidget;
class TBildModulForm;

// The colour and sharpness dialog ("Effekte"): channel percentages, black
// and white and sepia ("Farbkorrektur"), or blur and sharpening ("Schärfe /
// Weichzeichnen"), shown live on a reduced copy; OK applies the same to
// the full picture as one undoable edit.
class TLeadEffectsForm : public QDialog
{
    Q_OBJECT

public:
    explicit TLeadEffectsForm(TBildModulForm &editor);

    // 0 channel percentages, 1 sharpness; shows the dialog modally.
    void openFor(int mode);
    void prepare(int mode);
    bool applyToPicture();
    // Batch work: the channel percentages last chosen applied to the
    // editor's picture without showing the dialog.
    bool applyLastPercentages();

    // The operation on a picture with the dialog's values; scale is the
    // size of the picture against the full one (blur radii follow it).
    QImage processed(const QImage &picture, double scale) const;
    const QImage &previewPicture() const { return m_previewResult; }

    int mode() const { return m_mode; }
    bool aborted = false;

    QSlider *RedBar = nullptr;
    QSlider *GreenBar = nullptr;
    QSlider *BlueBar = nullptr;
    QLabel *RedLabel = nullptr;
    QLabel *GreenLabel = nullptr;
    QLabel *BlueLabel = nullptr;
    QPushButton *BlackWhiteBtn = nullptr;
    QPushButton *SepiaBtn = nullptr;
    QSlider *SharpnessBar = nullptr;
    QLabel *SharpnessLabel = nullptr;
    QPushButton *ResetBtn = nullptr;
    QLabel *HeaderImage = nullptr;
    QLabel *OriginalImage = nullptr;
    QLabel *PreviewImage = nullptr;
    QPushButton *OkBtn = nullptr;

private:
    QString T(int number) const;
    void recompute();
    void setPercentages(int r, int g, int b);

    TBildModulForm &m_editor;
    QStackedWidget *m_panels = nullptr;
    int m_mode = 0;        // 0 channels, 1 sharpness, 2 black and white
    bool m_grey = false;   // sepia: grey first, then the channels
    QImage m_original;     // reduced copy of the editor's picture
    double m_scale = 1;
    QImage m_previewResult;
};
