#pragma once

#include <QDialog>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TBildModulForm;

// The batch choice ("Stapelverarbeitung"): one of five operations for every
// picture of the list.
class TStapelForm : public QDialog
{
    Q_OBJECT

public:
    enum Choice { None = -1, Resize, Shadow, Brightness, ColourCorrection, AutoEnhance };
    explicit TStapelForm(TBildModulForm &editor);
    Choice choice() const;
    // "Weiter": without a choice the information box, and the dialog stays.
    bool tryNext();

    QRadioButton *Options[5] = {};
    QPushButton *NextBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

private:
    TBildModulForm &m_editor;
    QButtonGroup *m_group = nullptr;
};

// The batch size: one width W for every picture.
class TBatchResizeForm : public QDialog
{
    Q_OBJECT

public:
    explicit TBatchResizeForm(TBildModulForm &editor, const QString &heading);
    // OK: text that is no number gives the error box and the dialog stays.
    bool tryAccept();
    int value() const { return m_value; }

    QLabel *HeadingLabel = nullptr;
    QLineEdit *WidthEdit = nullptr;
    QPushButton *OkBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

private:
    TBildModulForm &m_editor;
    int m_value = 0;
};

// The shadow's background colour B (white at first).
class TSchattenForm : public QDialog
{
    Q_OBJECT

public:
    explicit TSchattenForm(TBildModulForm &editor);
    int colour() const { return m_colour; }
    void setColour(int colour);

    QPushButton *ColourBtn = nullptr;
    QLabel *ColourPanel = nullptr;
    QPushButton *NextBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

private:
    TBildModulForm &m_editor;
    int m_colour = 0xFFFFFF;
};
