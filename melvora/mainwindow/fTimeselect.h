#pragma once

#include <QDialog>

class AppContext;
class QLabel;
class QPushButton;
class QSpinBox;

// The time dialog of the picture list: whole seconds 1 ... 300 for "alle auf
// x Sek" and "ausgewählte auf x Sek". Made once with the main window and
// reused; the box keeps the last value between uses.
//
// Use: set the window caption (the caption of the step-1 time button), run
// the dialog modally; on Accepted write seconds() + " sec" into the rows.
class TFTimeselect : public QDialog
{
    Q_OBJECT

public:
    explicit TFTimeselect(AppContext &ctx, QWidget *parent = nullptr);

    // The chosen seconds: the box value when the dialog was shown and after
    // every change since.
    int seconds() const { return m_seconds; }

    QSpinBox *SpinEdit1 = nullptr;
    QLabel *Label1 = nullptr;
    QPushButton *AbortBitBtn = nullptr;
    QPushButton *WeiterBitBtn = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    int m_seconds = 1;
};
