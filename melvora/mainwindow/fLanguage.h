#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

// The splash window of the start: a picture, the product name and a
// progress bar advanced once per group of windows created.
class TLanguageForm : public QWidget
{
    Q_OBJECT

public:
    explicit TLanguageForm(QWidget *parent = nullptr);

    void setPicture(const QString &pictureFile, const QString &productName, bool german);
    void step();

    QProgressBar *QProgressBar1 = nullptr;

private:
    QLabel *m_picture = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_loading = nullptr;
};
