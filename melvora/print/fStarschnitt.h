#pragma once

#include "Poster.h"
#include "StudioDialog.h"

#include <QImage>

class QGroupBox;
class QLabel;
class QProgressBar;
class QSlider;

// "Starschnitt / Poster drucken": the editor's picture with the grid of
// page-sized tiles over it; a slider sets the poster size. "Drucken"
// writes the tiles and closes the window (accepted) for the preview.
class TStarschnittForm : public StudioDialog
{
    Q_OBJECT

public:
    TStarschnittForm(const QImage &picture, const PrintStudioInput &input, UserDialogs &dialogs,
                     QWidget *parent = nullptr);

    QString tileFolder() const { return m_input.settingsFolder + QStringLiteral("starschnitt/"); }
    const Poster::Grid &grid() const { return m_grid; }
    // The tiles written by the last "Drucken", in printing order.
    QStringList tileFiles;

    void sliderMoved();
    void DruckenBtnClick();

    QLabel *HeadlineLabel = nullptr;
    QLabel *PreviewImage = nullptr;
    QGroupBox *SizeGroup = nullptr;
    QSlider *SizeBar = nullptr;
    QLabel *WidthPanel = nullptr;
    QLabel *HeightPanel = nullptr;
    QLabel *PagesPanel = nullptr;
    QProgressBar *ProgressBar = nullptr;
    QPushButton *DruckenBtn = nullptr;
    QPushButton *AbbrechenBtn = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QImage m_picture;
    QImage m_fitted;
    Poster::Grid m_grid;
};
