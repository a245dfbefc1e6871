/*
 * Builds the upload window, keeps its fields in step with the account, and runs the transfer on a
 * worker thread. open() loads the account and password; a click on the upload button saves both,
 * builds the file queue and hands copies of everything to the worker. Status, progress and the
 * final result come back as calls posted to the GUI thread, where finish() puts the window back to
 * idle and reports the outcome. m_upload is set just while a run is going, and its cancel flag is
 * the one way the window stops that run.
 */
#include "fFTP.h"

#include "FtpPasswordStore.h"
#include "app/AppContext.h"
#include "util/QVT_Colors.h"
#include "util/UserDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QThread>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

TFTPForm::TFTPForm(AppContext &ctx, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_passwords(new FtpPasswordStore(this))
{
    setObjectName(QStringLiteral("FTPForm"));
    setWindowTitle(QStringLiteral("FTP"));
    setFixedSize(743, 546);

    auto *outer = new QHBoxLayout(this);
    m_side = new QLabel;
    m_side->setFixedSize(95, 231);
    m_side->setScaledContents(true);
    outer->addWidget(m_side, 0, Qt::AlignTop);
    auto *v = new QVBoxLayout;
    outer->addLayout(v, 1);

    // Takes the member pointer by reference, so one call both creates the line edit and stores it
    // in the form.
    const auto edit = [this](QLineEdit *&e, const char *name) {
        e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
    };
    GroupBox1 = new QGroupBox(ctx.Translate(2800));
    auto *form = new QFormLayout(GroupBox1);
    edit(Edit1, "Edit1");
    edit(Edit2, "Edit2");
    edit(Edit3, "Edit3");
    edit(Edit4, "Edit4");
    Edit3->setEchoMode(QLineEdit::Password);
    Edit4->setText(QStringLiteral("21"));
    Label1 = new QLabel(ctx.Translate(2801));
    Label2 = new QLabel(ctx.Translate(2802));
    Label3 = new QLabel(ctx.Translate(2803));
    Label4 = new QLabel(ctx.Translate(2804));
    Label6 = new QLabel(QStringLiteral("Mode"));
    FTPModusComboBox = new QComboBox;
    FTPModusComboBox->setObjectName(QStringLiteral("FTPModusComboBox"));
    FTPModusComboBox->addItems({QStringLiteral("FTP-Mode: Passive (Default/Empfohlen)"), QStringLiteral("FTP-Mode: Active")});
    form->addRow(Label1, Edit1);
    form->addRow(Label2, Edit2);
    form->addRow(Label3, Edit3);
    form->addRow(Label4, Edit4);
    form->addRow(Label6, FTPModusComboBox);
    PlainFtpCheckBox = new QCheckBox(text("Server ohne Verschlüsselung (TLS) zulassen",
                                          "Allow servers without encryption (TLS)"));
    PlainFtpCheckBox->setObjectName(QStringLiteral("PlainFtpCheckBox"));
    PlainFtpWarningLabel = new QLabel(text("Achtung: Ohne TLS gehen Passwort und Bilder unverschlüsselt durchs Netz.",
                                           "Warning: without TLS, password and pictures travel unencrypted."));
    PlainFtpWarningLabel->setObjectName(QStringLiteral("PlainFtpWarningLabel"));
    PlainFtpWarningLabel->setStyleSheet(QStringLiteral("color: white; background: #C00000; padding: 3px;"));
    PlainFtpWarningLabel->setWordWrap(true);
    PlainFtpWarningLabel->hide();
    form->addRow(PlainFtpCheckBox);
    form->addRow(PlainFtpWarningLabel);
    v->addWidget(GroupBox1);

    GroupBox2 = new QGroupBox(ctx.Translate(2805));
    auto *target = new QVBoxLayout(GroupBox2);
    Label5 = new QLabel(ctx.Translate(2806));
    Label5->setWordWrap(true);
    edit(Edit5, "Edit5");
    target->addWidget(Label5);
    target->addWidget(Edit5);
    v->addWidget(GroupBox2);

    auto *buttons = new QHBoxLayout;
    UploadBtn = new QPushButton(ctx.Translate(2807));
    UploadBtn->setObjectName(QStringLiteral("UploadBtn"));
    // The window's own word stands in when the translation table has no text for this number.
    CancelBtn = new QPushButton(ctx.Translate(6002).isEmpty() ? text("Abbrechen", "Cancel") : ctx.Translate(6002));
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    // Enabled by setRunning() alone, since there is nothing to cancel before a run starts.
    CancelBtn->setEnabled(false);
    ProgressBar1 = new QProgressBar;
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    buttons->addWidget(UploadBtn);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(ProgressBar1, 1);
    v->addLayout(buttons);
    ListBox2 = new QListWidget;
    ListBox2->setObjectName(QStringLiteral("ListBox2"));
    ListBox1 = new QListWidget;
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    v->addWidget(ListBox2, 1);
    v->addWidget(ListBox1, 1);

    // Every edit takes effect in the account at once.
    connect(Edit1, &QLineEdit::textChanged, this, [this](const QString &t) { m_account.host = t; });
    connect(Edit2, &QLineEdit::textChanged, this, [this](const QString &t) { m_account.user = t; });
    connect(Edit4, &QLineEdit::textChanged, this, [this](const QString &t) { m_account.port = t; });
    connect(Edit5, &QLineEdit::textChanged, this, [this](const QString &t) { m_account.serverDir = t; });
    // Anything but index 1 counts as passive, including the -1 a combo box reports when nothing is
    // selected.
    connect(FTPModusComboBox, &QComboBox::currentIndexChanged, this, [this](int i) { m_account.modus = i == 1 ? 1 : 0; });
    connect(PlainFtpCheckBox, &QCheckBox::toggled, this, [this](bool on) {
        m_account.plainFtpAllowed = on;
        PlainFtpWarningLabel->setVisible(on);
    });
    // The password field has no handler above: its text is not part of m_account and is read
    // directly from Edit3 when an upload starts.
    connect(UploadBtn, &QPushButton::clicked, this, &TFTPForm::UploadBtnClick);
    // Cancelling is just a request. The window stays in its running state until the worker returns
    // and finish() is called.
    connect(CancelBtn, &QPushButton::clicked, this, [this] {
        if (m_upload)
            m_upload->cancel = true;
    });
}

TFTPForm::~TFTPForm()
{
    // A run still going is told to stop; it holds its own reference.
    if (m_upload)
        m_upload->cancel = true;
}

// The literals hold umlauts and typographic quotes, hence the UTF-8 decoding. Every language other
// than German gets the English text.
QString TFTPForm::text(const char *german, const char *english) const
{
    return QString::fromUtf8(m_ctx.isGerman() ? german : english);
}

// Can be called again for another slideshow. The account must be loaded and shown before the
// password is looked up, because the lookup key is derived from the account.
void TFTPForm::open(const QString &sidePicture, const QString &settingsFile, bool gradientLook,
                    const QString &sourceFolder)
{
    m_side->setPixmap(QPixmap(sidePicture));
    m_settingsFile = settingsFile;
    m_gradient = gradientLook;
    m_sourceFolder = sourceFolder;
    m_account = FtpAccount::load(settingsFile, m_ctx.folders.programFolder + QStringLiteral("Gallery.ini"));
    showAccount();
    // A password an older settings file kept in clear moves into the
    // secret service; otherwise the secret service fills the field.
    const QString legacy = LegacyFtpPassword(settingsFile);
    if (!legacy.isEmpty()) {
        Edit3->setText(legacy);
        // The password is handed to the secret service before the settings file is rewritten.
        m_passwords->write(m_account.secretKey(), legacy);
        saveAccount();
    } else {
        // The answer may arrive after the window is gone, after the user has typed a password, or
        // after open() has switched to another account. Each of the three conditions in the
        // callback rules out one of these cases, so a late answer is dropped instead of
        // overwriting newer input.
        QPointer<TFTPForm> self(this);
        const QString key = m_account.secretKey();
        m_passwords->read(key, [self, key](const QString &password, bool) {
            if (self && self->Edit3->text().isEmpty() && self->m_account.secretKey() == key)
                self->Edit3->setText(password);
        });
    }
    show();
}

// Fills the widgets from m_account. Each setter can fire a handler that writes into m_account
// while this runs, so the values come from a copy, and the copy is put back at the end. The
// account then holds exactly what was loaded, whatever the handlers stored in between.
void TFTPForm::showAccount()
{
    const FtpAccount a = m_account;
    Edit1->setText(a.host);
    Edit2->setText(a.user);
    Edit4->setText(a.port);
    Edit5->setText(a.serverDir);
    FTPModusComboBox->setCurrentIndex(a.modus);
    PlainFtpCheckBox->setChecked(a.plainFtpAllowed);
    // Set explicitly, because toggled() is not emitted when the box already has the requested
    // state.
    PlainFtpWarningLabel->setVisible(a.plainFtpAllowed);
    m_account = a;
}

void TFTPForm::saveAccount()
{
    // The path is empty until open() has been called, and then there is no file to write to.
    if (!m_settingsFile.isEmpty())
        m_account.save(m_settingsFile);
}

// Switches the whole window between idle and running. Both group boxes are locked during a run, so
// the fields keep showing the account the worker was given; the two logs stay usable.
void TFTPForm::setRunning(bool running)
{
    m_running = running;
    UploadBtn->setEnabled(!running);
    CancelBtn->setEnabled(running);
    for (QWidget *w : {static_cast<QWidget *>(GroupBox1), static_cast<QWidget *>(GroupBox2)})
        w->setEnabled(!running);
    if (running)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

// Starts one upload: save the account and password, check the port, wire the callbacks, then
// launch the worker. What is entered is stored even if the port check then stops the upload.
void TFTPForm::UploadBtnClick()
{
    // The method is public, so it can be called while the button is disabled; a second run would
    // replace m_upload and leave the first without a way to cancel it.
    if (m_running)
        return;
    saveAccount();
    m_passwords->write(m_account.secretKey(), Edit3->text());
    ListBox1->clear();
    ProgressBar1->setValue(0);
    // Checked before m_upload is set and setRunning() is called, so returning here leaves the
    // window idle; uploadFinished is not emitted.
    if (!m_account.portNumber()) {
        m_ctx.dialogs->message(text("„%1“ ist keine gültige Portnummer.", "\"%1\" is not a valid port number.")
                                   .arg(m_account.port.trimmed()),
                               QStringLiteral("FTP"), UserDialogs::Icon::Error);
        return;
    }

    auto upload = std::make_shared<FtpUpload>();
    upload->caFile = caFile;
    // The callbacks hold a QPointer to the window and no reference to the upload itself, which
    // would otherwise keep itself alive through its own members.
    QPointer<TFTPForm> self(this);
    upload->onStatus = [self](const QString &status) {
        // Posted to qApp, not to the window, because the window may be destroyed while the worker
        // runs. The pointer is tested inside the posted call, on the GUI thread, where widgets may
        // be touched.
        QMetaObject::invokeMethod(qApp, [self, status] {
            if (!self)
                return;
            self->ListBox1->addItem(status);
            self->ListBox1->setCurrentRow(self->ListBox1->count() - 1);
        });
    };
    upload->onStep = [self](const QString &line, int percent) {
        QMetaObject::invokeMethod(qApp, [self, line, percent] {
            if (!self)
                return;
            // A step without text moves the progress bar and adds nothing to the command log.
            if (!line.isEmpty()) {
                self->ListBox2->addItem(line);
                self->ListBox2->setCurrentRow(self->ListBox2->count() - 1);
            }
            self->ProgressBar1->setValue(percent);
        });
    };
    m_upload = upload;
    setRunning(true);
    // Account, password and queue are fixed here on the GUI thread and captured by value, so the
    // worker never reads the form's fields. The captured shared pointer keeps the upload alive
    // even if the form drops its own.
    const FtpAccount account = m_account;
    const QString password = Edit3->text();
    const QStringList queue = UploadQueue::build(m_sourceFolder, account.serverDir);
    (void)QtConcurrent::run([upload, account, password, queue, self] {
        const FtpUpload::Result result = upload->run(account, password, queue);
        QMetaObject::invokeMethod(qApp, [self, result] {
            if (self)
                self->finish(result);
        });
    });
}

// Runs on the GUI thread once the worker has returned. The window goes idle and m_upload is
// released first, so the close() calls below find no run to cancel. Each path emits uploadFinished
// once; success and a failed login also close the window, while the other outcomes leave it open
// for another try.
void TFTPForm::finish(const FtpUpload::Result &result)
{
    setRunning(false);
    m_upload.reset();
    using O = FtpUpload::Outcome;
    switch (result.outcome) {
    case O::Done:
        emit uploadFinished(int(result.outcome));
        close();
        return;
    case O::LoginFailed:
        // The run ends as a finished one does: the window closes.
        m_ctx.dialogs->message(m_ctx.Translate(10028) + QStringLiteral("\n\n") + result.message, QStringLiteral("FTP"),
                               UserDialogs::Icon::Error);
        emit uploadFinished(int(result.outcome));
        close();
        return;
    // The window stays open and its fields are unlocked again, so the box can be ticked and the
    // upload repeated at once.
    case O::NoTls:
        m_ctx.dialogs->message(
            text("Der Server bietet keine Verschlüsselung (TLS) an. Nur wenn Sie dem Netz vertrauen: „Server ohne "
                 "Verschlüsselung zulassen“ ankreuzen und erneut hochladen.",
                 "The server offers no encryption (TLS). Only if you trust the network: tick \"Allow servers without "
                 "encryption\" and upload again."),
            QStringLiteral("FTP"), UserDialogs::Icon::Warning);
        break;
    case O::TlsFailed:
        m_ctx.dialogs->message(text("Die verschlüsselte Verbindung ist gescheitert (Zertifikat nicht vertrauenswürdig?):\n",
                                    "The encrypted connection failed (certificate not trusted?):\n")
                                   + result.message,
                               QStringLiteral("FTP"), UserDialogs::Icon::Error);
        break;
    case O::Cancelled:
        ListBox1->addItem(text("Abgebrochen", "Cancelled"));
        break;
    case O::BadPort:
    case O::TransferFailed:
        m_ctx.dialogs->message(result.message, QStringLiteral("FTP"), UserDialogs::Icon::Error);
        break;
    }
    emit uploadFinished(int(result.outcome));
}

// Closing does not wait for the worker: it asks the run to stop and saves the account. If the form
// still exists when the worker returns, finish() is called as usual.
void TFTPForm::closeEvent(QCloseEvent *event)
{
    if (m_upload)
        m_upload->cancel = true;
    saveAccount();
    QDialog::closeEvent(event);
}

// Paints the vertical gradient, start colour at the top and end colour at the bottom, before the
// base class paints. Without the gradient look the dialog keeps its normal background.
void TFTPForm::paintEvent(QPaintEvent *event)
{
    if (m_gradient) {
        QPainter p(this);
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, QColorOf(m_ctx.colors.startColor));
        g.setColorAt(1, QColorOf(m_ctx.colors.endColor));
        p.fillRect(rect(), g);
    }
    QDialog::paintEvent(event);
}
