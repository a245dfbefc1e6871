#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class TBildModulForm;

// The conversion ("Bildkonvertierung"): every picture of the list, ticked
// ones into the chosen file type, optionally with another size, written
// into the editor's "convert" folder.
class TKonvertModulForm : public QDialog
{
    Q_OBJECT

public:
    // lines: thumbnail path + "|" + display name, one per list item.
    TKonvertModulForm(TBildModulForm &editor, const QStringList &lines);
    // "Bilder konvertieren": false while the dialog stays open or was
    // answered No; true when the pictures were written (the dialog closes).
    bool convertNow();

    QListWidget *SlideGrid = nullptr;
    QPushButton *MarkAllBtn = nullptr;
    QPushButton *UnmarkAllBtn = nullptr;
    QComboBox *TypeBox = nullptr;
    QRadioButton *OriginalSizeBtn = nullptr;
    QRadioButton *OtherSizeBtn = nullptr;
    QLineEdit *WidthEdit = nullptr;
    QPushButton *ConvertBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

private:
    TBildModulForm &m_editor;
    QStringList m_lines;
};
