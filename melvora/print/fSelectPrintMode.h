#pragma once

#include "StudioDialog.h"

class QCheckBox;
class QLabel;
class QToolButton;

// "Druckstudio": five picture buttons, each with a check box under it; a
// click on either closes the window with that choice.
class TSelectPrintModeForm : public StudioDialog
{
    Q_OBJECT

public:
    enum Choice { None = -1, Pictures = 0, Album = 1, Poster = 2, Email = 3, Calendar = 4 };

    TSelectPrintModeForm(const PrintStudioInput &input, UserDialogs &dialogs, QWidget *parent = nullptr);

    Choice choice() const { return m_choice; }
    void choose(Choice c);

    // The picture of a choice, drawn by the program (142 x 200).
    static QPixmap choiceImage(Choice c);

    QLabel *HeadlineLabel = nullptr;
    QToolButton *NormalImage = nullptr;
    QToolButton *FotoalbumImage = nullptr;
    QToolButton *StarschnittImage = nullptr;
    QToolButton *KalenderImage = nullptr;
    QToolButton *EmailImage = nullptr;
    QCheckBox *NormalCheckBox = nullptr;
    QCheckBox *FotoalbumCheckBox = nullptr;
    QCheckBox *StarschnittCheckBox = nullptr;
    QCheckBox *KalenderCheckBox = nullptr;
    QCheckBox *EmailCheckBox = nullptr;
    QPushButton *AbortBitBtn = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    Choice m_choice = None;
};
