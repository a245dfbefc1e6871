#pragma once

#include <QDialog>

#include <functional>

class AppContext;
class QLabel;
class QLineEdit;
class QPushButton;

// The completion dialog every production ends with: what was made, where it
// is, and buttons to open, copy or upload it.
class AnweisungForm : public QDialog
{
    Q_OBJECT
public:
    explicit AnweisungForm(AppContext &ctx, QWidget *parent = nullptr);

    // Set by the caller before showing.
    void setTexts(const QString &main, const QString &sub);
    void setVideoPath(const QString &path);
    // Folder and USB buttons act on the CD-ROM output folder instead of the
    // video folder.
    bool cdRomFolderMode = false;

    QLabel *MakeLabel = nullptr;
    QLabel *MakeSubLabel = nullptr;
    QLabel *IconImage = nullptr;
    QLabel *IconLabel = nullptr;
    QPushButton *NeroBitBtn = nullptr;
    QPushButton *BtnShowFolder = nullptr;
    QPushButton *BtnCopyToUSB = nullptr;
    QPushButton *btnUTube = nullptr;
    QPushButton *btnmyvideo = nullptr;
    QPushButton *btnclipfish = nullptr;
    QPushButton *btncopyLink = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *NextTipBitBtn = nullptr;

    void setUploadButtonsVisible(bool visible);
    // "OK": the main window goes back to page 1.
    std::function<void()> onOk;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QString folder() const;
    void copyToUsb();

    AppContext &m_ctx;
};
