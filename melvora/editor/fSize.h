#pragma once

#include "Geometry.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TBildModulForm;

// The size dialog: a picture size in pixels, centimetres or millimetres at
// a resolution, with fixed formats. Used by "Größe verändern" and "Neues
// Bild"; made once, it keeps its resolution between uses.
class TSizeForm : public QDialog
{
    Q_OBJECT

public:
    explicit TSizeForm(TBildModulForm &editor);

    // Shows the dialog modally; true with OK (width() and height() hold the
    // size then).
    bool ask(int givenWidth, int givenHeight, const QString &heading, bool aspectVisible, bool aspectTicked,
             bool fixedFormats);
    // The same without showing (tests drive the controls, then tryAccept).
    void prepare(int givenWidth, int givenHeight, const QString &heading, bool aspectVisible, bool aspectTicked,
                 bool fixedFormats);
    // OK: false when the size passes the limit (the message is shown and the
    // dialog stays open).
    bool tryAccept();

    int width() const { return m_model.width(); }
    int height() const { return m_model.height(); }
    const Geometry::SizeDialogModel &model() const { return m_model; }

    QLabel *HeadingLabel = nullptr;
    QComboBox *UnitBox = nullptr;
    QGroupBox *PixelGroup = nullptr;
    QLineEdit *WidthEdit = nullptr;
    QLineEdit *HeightEdit = nullptr;
    QGroupBox *CmGroup = nullptr;
    QLabel *CmWidthLabel = nullptr;
    QLabel *CmHeightLabel = nullptr;
    QLineEdit *CmWidthEdit = nullptr;
    QLineEdit *CmHeightEdit = nullptr;
    QComboBox *DpiBox = nullptr;
    QGroupBox *FormatGroup = nullptr;
    QComboBox *FormatBox = nullptr;
    QRadioButton *PortraitBtn = nullptr;
    QRadioButton *LandscapeBtn = nullptr;
    QCheckBox *AspectBox = nullptr;
    QPushButton *OkBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

private:
    void show(bool fieldsToo = true);
    QString T(int id) const;

    TBildModulForm &m_editor;
    Geometry::SizeDialogModel m_model;
    bool m_updating = false;
};
