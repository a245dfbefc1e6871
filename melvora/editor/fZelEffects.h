#pragma once

#include "TzelDrawImage.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;
class QStackedWidget;
class TBildModulForm;

// The effect dialog of the editor: "Helligkeit - Kontrast - Farbe", the
// effect list "Effekte" and "Automatische Bildverbesserung". Every change is
// shown at once on a reduced copy of the picture ("Vorschau" beside
// "Original"); OK runs the same effect on the full picture and hands it to
// the editor as one undoable edit.
class TBildModulZelEffects : public QDialog
{
    Q_OBJECT

public:
    explicit TBildModulZelEffects(TBildModulForm &editor);

    enum class Mode { Brightness, EffectList, Automatic };
    // Each prepares the dialog from the editor's picture and shows it
    // (modal for the first two, non-modal for the automatic one).
    void openBrightness();
    void openEffectList();
    void openAutomatic();
    // Prepares without showing (tests and batch work drive it then).
    void prepare(Mode mode);
    Mode mode() const { return m_mode; }

    // The dialog's OK: the effect on the full picture, taken by the editor.
    bool applyToPicture();
    // Batch work, without showing the dialog: the brightness, colour and
    // contrast of the last OK (0, 250, 0 before any), or the automatic
    // colour boost without its sharpening.
    bool applyLastBrightness();
    bool applyAutomaticBoost();
    // The picture the preview shows (reduced copy, effect applied).
    const QImage &previewPicture() const { return m_preview.workBitmap(); }

    QSlider *BrightnessBar = nullptr;
    QSlider *ColorBar = nullptr;
    QSlider *ContrastBar = nullptr;
    QLabel *BrightnessLabel = nullptr;
    QLabel *ColorLabel = nullptr;
    QLabel *ContrastLabel = nullptr;
    QPushButton *ResetBtn = nullptr;
    QListWidget *EffectListBox = nullptr;
    QSlider *StrengthBar = nullptr;
    QLineEdit *ValueEdit = nullptr;
    QLabel *HeaderImage = nullptr;
    QLabel *OriginalImage = nullptr;
    QLabel *PreviewImage = nullptr;
    QPushButton *OkBtn = nullptr;

private:
    QString T(int number) const;
    void load();
    void selectEffect(int row);
    void recompute(bool enableOk);
    void showPreview();
    QWidget *buildBrightnessPanel();
    QWidget *buildEffectPanel();
    QWidget *buildAutomaticPanel();

    TBildModulForm &m_editor;
    Mode m_mode = Mode::Brightness;
    QStackedWidget *m_panels = nullptr;
    TzelDrawImage m_preview;
    bool m_pending = false;
    int m_lastBrightness = 0;
    int m_lastColour = 250;
    int m_lastContrast = 0;
    bool m_loading = false;
};
