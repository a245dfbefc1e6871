#pragma once

#include "StudioDialog.h"

class QLabel;
class QTableWidget;

// Photo ordering: the user ticks pictures of the editor's list; they are
// copied into a fresh order folder, the list of copies is written and the
// outside ordering program is started with it. German texts only.
class TFotosEntwickelnForm : public StudioDialog
{
    Q_OBJECT

public:
    enum Column { ColThumb = 0, ColTick = 1, ColThumbPath = 2, ColName = 3 };

    TFotosEntwickelnForm(const PrintStudioInput &input, UserDialogs &dialogs, QWidget *parent = nullptr);

    QString orderListFile() const { return m_input.settingsFolder + QStringLiteral("kendora.txt"); }
    QString orderProgram() const { return m_input.programFolder + QStringLiteral("Velundo"); }
    // The order folder of the last "Fotos entwicken".
    QString orderFolder;

    void EntwickelnBtnClick();
    // The window's own picture (prints, a mug, a poster), drawn by the program.
    static QPixmap designImage();

    QLabel *HeadlineLabel = nullptr;
    QLabel *InstructionLabel = nullptr;
    QTableWidget *GalleryNextGrid = nullptr;
    QLabel *DesignImage = nullptr;
    QPushButton *AlleMarkierenBtn = nullptr;
    QPushButton *AlleUnmarkierenBtn = nullptr;
    QPushButton *EntwickelnBtn = nullptr;
    QPushButton *SchliessenBtn = nullptr;
};
