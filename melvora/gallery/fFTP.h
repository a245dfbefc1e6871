#pragma once

#include "FtpAccount.h"
#include "FtpUpload.h"

#include <QDialog>

#include <memory>

class AppContext;
class FtpPasswordStore;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

// The upload window: the account of the slideshow's gallery, then every
// file of the gallery's working folder sent to the server. The transfer
// runs on a worker thread; the window stays usable and can cancel it.
class TFTPForm : public QDialog
{
    Q_OBJECT
public:
    explicit TFTPForm(AppContext &ctx, QWidget *parent = nullptr);
    ~TFTPForm() override;

    // Inputs of the gallery window; loads the account and shows the window.
    void open(const QString &sidePicture, const QString &settingsFile, bool gradientLook, const QString &sourceFolder);

    QGroupBox *GroupBox1 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *Edit1 = nullptr;    // host
    QLabel *Label2 = nullptr;
    QLineEdit *Edit2 = nullptr;    // user
    QLabel *Label3 = nullptr;
    QLineEdit *Edit3 = nullptr;    // password, shown as dots
    QLabel *Label4 = nullptr;
    QLineEdit *Edit4 = nullptr;    // port
    QLabel *Label6 = nullptr;
    QComboBox *FTPModusComboBox = nullptr;
    QCheckBox *PlainFtpCheckBox = nullptr;
    QLabel *PlainFtpWarningLabel = nullptr;
    QGroupBox *GroupBox2 = nullptr;
    QLabel *Label5 = nullptr;
    QLineEdit *Edit5 = nullptr;    // server folder
    QPushButton *UploadBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QListWidget *ListBox2 = nullptr;   // command log
    QListWidget *ListBox1 = nullptr;   // status log

    const FtpAccount &account() const { return m_account; }
    bool running() const { return m_running; }
    // For servers with a private certificate authority (and the tests).
    QString caFile;

    void UploadBtnClick();

signals:
    void uploadFinished(int outcome);

protected:
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void showAccount();
    void saveAccount();
    void setRunning(bool running);
    void finish(const FtpUpload::Result &result);
    QString text(const char *german, const char *english) const;

    AppContext &m_ctx;
    FtpAccount m_account;
    QString m_settingsFile;
    QString m_sourceFolder;
    bool m_gradient = false;
    bool m_running = false;
    QLabel *m_side = nullptr;
    FtpPasswordStore *m_passwords = nullptr;
    std::shared_ptr<FtpUpload> m_upload;
};
