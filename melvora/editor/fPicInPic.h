#pragma once

#include "LayerCanvas.h"
#include "SymbolShape.h"

#include <QDialog>
#include <QImage>

#include <functional>

class LayerView;
class QCheckBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QScrollArea;
class QSlider;
class TBildModulForm;

// The picture-in-picture dialog ("Bild in Bild"): further pictures,
// cliparts, symbols and text as movable, scalable, rotatable and
// semi-transparent layers over the edited picture, merged into it on OK.
// The editor hands the picture over in "gr32.bmp"; OK writes the merged
// picture back into that file. Made for one use.
class TPicInPicForm : public QDialog
{
    Q_OBJECT

public:
    // Modes: 0 cliparts, 1 picture in picture, 2 symbols, 3 collage (all
    // tools), 4 text page (all but the clipart gallery). A collage opened as
    // such and the text page offer no expert mode.
    enum Mode { Cliparts = 0, Pictures = 1, Symbols = 2, Collage = 3, TextPage = 4 };
    TPicInPicForm(TBildModulForm &editor, const QString &picturePath, int mode, bool fixedMode = false);

    int mode() const { return m_mode; }
    void setMode(int mode);
    LayerCanvas::Document &document() { return m_doc; }
    LayerView &view() { return *View; }
    // True once a layer was added.
    bool changed() const { return m_doc.modified; }

    // The ways a layer comes in; false when nothing was added (the layer
    // under construction is discarded, the dialog stays as it was).
    bool addPictureFile(const QString &path);
    bool addClipart(const QString &clipartPath);
    bool addLayer(const QImage &picture, const QImage &mask);
    bool addText(const QString &text, const QString &fontName, QColor textColour, QColor shadowColour, int shadow);
    // The symbol chooser's picture and mask (500 x 500), or the symbol
    // drawn from its shape values.
    bool addSymbol(const QImage &picture, const QImage &mask);
    bool addSymbol(const SymbolSpec &design);

    // The full clipart paths of the gallery, in its order.
    QStringList cliparts() const;
    // The last balloon hint shown.
    QString balloonText() const { return m_balloon; }

    // OK: merge and write the hand-off file (nothing to write without
    // layers). False when writing failed.
    bool finish();
    void reject() override;

    // How the companion dialogs are shown (tests answer them); exec when
    // empty. True for OK.
    std::function<bool(QDialog &)> runDialog;
    // The symbol chooser: fills in the shape values, false when cancelled.
    // Without one the "Symbole" button stays disabled.
    std::function<bool(SymbolSpec &design)> chooseSymbol;

    QLabel *HeadingLabel = nullptr;
    QLabel *HintLabel = nullptr;
    QLabel *CreditLabel = nullptr;
    QCheckBox *ExpertBox = nullptr;
    QPushButton *WeiteresBildBtn = nullptr;
    QPushButton *WeiteresBildEffektBtn = nullptr;
    QPushButton *ClipartBtn = nullptr;
    QPushButton *SymboleBtn = nullptr;
    QPushButton *TextBtn = nullptr;
    QListWidget *ClipartGallery = nullptr;
    QLabel *TransparencyLabel = nullptr;
    QSlider *TransparencyBar = nullptr;
    QLabel *RotationLabel = nullptr;
    QSlider *RotationBar = nullptr;
    QPushButton *Rotate90Btn = nullptr;
    QPushButton *Rotate180Btn = nullptr;
    QPushButton *MirrorVertBtn = nullptr;
    QPushButton *MirrorHorzBtn = nullptr;
    QPushButton *ForwardBtn = nullptr;
    QPushButton *BackwardBtn = nullptr;
    QPushButton *RemoveBtn = nullptr;
    QSlider *ZoomBar = nullptr;
    QLabel *ZoomLabel = nullptr;
    QPushButton *Zoom100Btn = nullptr;
    QPushButton *FitBtn = nullptr;
    QPushButton *OkBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    QScrollArea *ViewBox = nullptr;
    LayerView *View = nullptr;

    void fit();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString T(int id) const;
    QString workFile(const QString &name) const;
    bool run(QDialog &dialog);
    void fillGallery();
    void selectionChanged();
    void layersChanged();
    void showBalloon();
    void message(const QString &text);
    void openPictureDialog();
    void openEffectDialog();
    void openTextDialog();
    void openSymbolDialog();

    TBildModulForm &m_editor;
    QString m_picturePath;
    LayerCanvas::Document m_doc;
    int m_mode = 0;
    int m_previousMode = 0;
    bool m_fixedMode = false;
    QString m_balloon;
    QListWidgetItem *m_pressedItem = nullptr;
    QPoint m_pressAt;
    bool m_dragStarted = false;
    bool m_fitted = false;
};
