#pragma once

#include "SymbolShape.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;
class UserDialogs;

// "Symbol auswählen": one of six shapes with its colours, line width and
// shape values on a 500 x 500 preview. Made for each use; the caller draws
// the chosen symbol itself (RenderSymbol).
class TSelectSymbolForm : public QDialog
{
    Q_OBJECT

public:
    TSelectSymbolForm(QWidget *parent, int languageNumber, UserDialogs &dialogs);

    // Shows the chooser modally (run shows it in tests); the symbol on OK.
    static std::optional<SymbolSpec> choose(QWidget *parent, int languageNumber, UserDialogs &dialogs,
                                            const std::function<int(QDialog &)> &run = {});

    const SymbolSpec &design() const { return m_design; }
    const QImage &preview() const { return m_preview; }
    void setShape(SymbolKind kind);

    QPushButton *ShapeBtn[6] = {};   // in the order of SymbolKind
    QPushButton *LineColourBtn = nullptr;
    QLabel *LineColourPanel = nullptr;
    QPushButton *FillColourBtn = nullptr;
    QLabel *FillColourPanel = nullptr;
    QCheckBox *FillBox = nullptr;
    QLabel *LineWidthLabel = nullptr;
    QSlider *LineWidthBar = nullptr;
    QLabel *AspectLabel = nullptr;
    QSlider *AspectBar = nullptr;
    QLabel *CornerLabel = nullptr;
    QSlider *CornerBar = nullptr;
    QLabel *SpikeLabel = nullptr;
    QSlider *SpikeBar = nullptr;
    QLabel *Preview = nullptr;
    QPushButton *OkBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

private:
    QString t(int id) const;
    void redraw();
    void showColours();

    int m_language = 1;
    UserDialogs &m_dialogs;
    SymbolSpec m_design;
    QImage m_preview;
    bool m_filling = false;
};
