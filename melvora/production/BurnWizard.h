#pragma once

#include <QDialog>

class AppContext;
class QCheckBox;
class QLabel;
class QPushButton;

// "Diashow brennen": asks, before a CD-ROM slideshow is made, whether it is
// to be burned straight away. "Weiter" answers OK; the check box is read
// after the window closes.
class BurnWizard : public QDialog
{
    Q_OBJECT
public:
    explicit BurnWizard(AppContext &ctx, QWidget *parent = nullptr);

    QLabel *QuestionLabel = nullptr;
    QCheckBox *ChkBurn = nullptr;
    QPushButton *HilfeBtn = nullptr;
    QPushButton *AbbrechenBtn = nullptr;
    QPushButton *WeiterBtn = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void openHelp();

    AppContext &m_ctx;
};
