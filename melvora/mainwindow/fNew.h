#pragma once

#include <QDialog>

class AppContext;
class QLabel;
class QLineEdit;
class QPushButton;

// Asks for the title of a new slideshow. The title box keeps its text
// between uses; "OK" with an empty box says so and stays open.
class TNewForm : public QDialog
{
    Q_OBJECT

public:
    explicit TNewForm(AppContext &ctx, QWidget *parent = nullptr);

    QString title() const;

    QLabel *Label1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void onOk();

    AppContext &m_ctx;
};
