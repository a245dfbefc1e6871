/*
 * Carries out each kind of question with a stock Qt dialog and turns the outcome into a plain
 * value. Message boxes go through ask, while text, file, folder, colour and list questions use
 * Qt's static functions, and titles pass through titleOr. A cancelled question comes back as
 * false, Cancel, an empty string or list, or an empty optional. Progress is different: its window
 * is shown as soon as it is built, and the caller drives it and polls it for a cancel request.
 */
#include "QtUserDialogs.h"

#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace {

QMessageBox::Icon toQt(UserDialogs::Icon icon)
{
    switch (icon) {
    case UserDialogs::Icon::Information: return QMessageBox::Information;
    case UserDialogs::Icon::Warning: return QMessageBox::Warning;
    case UserDialogs::Icon::Error: return QMessageBox::Critical;
    case UserDialogs::Icon::Question: return QMessageBox::Question;
    case UserDialogs::Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// Blocks until the box is closed and returns the button as a number. Escape or the close box
// counts as the button Qt takes for escape: Cancel where there is one, No in a Yes/No box, Ok when
// it stands alone.
int ask(QWidget *parent, const QString &title, const QString &text, UserDialogs::Icon icon,
        QMessageBox::StandardButtons buttons, QMessageBox::StandardButton def)
{
    QMessageBox box(toQt(icon), title, text, buttons, parent);
    box.setDefaultButton(def);
    return box.exec();
}

// A window-modal progress window; closing it counts as Cancel.
class QtProgress : public ProgressWindow
{
public:
    QtProgress(QWidget *parent, const QString &title, const QString &cancelText)
        : m_dialog(parent)
    {
        m_dialog.setWindowTitle(title);
        m_dialog.setWindowModality(Qt::WindowModal);
        m_dialog.setMinimumWidth(460);
        auto *v = new QVBoxLayout(&m_dialog);
        // The label and the bar get no parent here; adding them to the dialog's layout makes the
        // dialog their owner, so the raw pointers stay valid as long as m_dialog.
        m_labels = new QLabel;
        m_labels->setWordWrap(true);
        // Plain text, so that "<" or "&" in a file name is shown as it is and not taken for
        // markup.
        m_labels->setTextFormat(Qt::PlainText);
        v->addWidget(m_labels);
        m_bar = new QProgressBar;
        v->addWidget(m_bar);
        auto *buttons = new QDialogButtonBox;
        QPushButton *cancel = buttons->addButton(cancelText.isEmpty() ? QDialogButtonBox::tr("Cancel") : cancelText,
                                                 QDialogButtonBox::RejectRole);
        // The button only raises the flag and leaves the window open. The flag can change only
        // while events are being handled, so work that blocks the event loop does not see a click.
        QObject::connect(cancel, &QPushButton::clicked, &m_dialog, [this] { m_cancel = true; });
        QObject::connect(&m_dialog, &QDialog::rejected, &m_dialog, [this] {
            m_cancel = true;
            m_dialog.show();   // stays open until the work has stopped
        });
        v->addWidget(buttons);
        m_dialog.show();
    }
    void setLines(const QStringList &lines) override { m_labels->setText(lines.join(u'\n')); }
    void setProgress(qint64 value, qint64 maximum) override
    {
        // The bar counts in thousandths, so byte counts above 2 GB fit.
        m_bar->setRange(0, maximum > 0 ? 1000 : 0);
        // 3 GB of 4 GB gives 750. Without a known maximum the range is 0 to 0, which Qt draws as a
        // busy bar.
        m_bar->setValue(maximum > 0 ? int(std::clamp<qint64>(value * 1000 / maximum, 0, 1000)) : 0);
    }
    // Reading clears the flag, so one request is reported once and the caller must act on it.
    bool takeCancelRequest() override { return std::exchange(m_cancel, false); }

private:
    QDialog m_dialog;
    QLabel *m_labels = nullptr;
    QProgressBar *m_bar = nullptr;
    bool m_cancel = false;
};

} // namespace

// The window closes when the returned pointer is destroyed.
std::unique_ptr<ProgressWindow> QtUserDialogs::doOpenProgress(const QString &title, const QString &cancelText)
{
    return std::make_unique<QtProgress>(m_parent, titleOr(title), cancelText);
}

void QtUserDialogs::doMessage(const QString &text, const QString &title, Icon icon)
{
    ask(m_parent, titleOr(title), text, icon, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtUserDialogs::doAskYesNo(const QString &text, const QString &title, Icon icon)
{
    return ask(m_parent, titleOr(title), text, icon, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
           == QMessageBox::Yes;
}

UserDialogs::Answer QtUserDialogs::doAskYesNoCancel(const QString &text, const QString &title)
{
    // Anything other than Yes or No, closing the box included, counts as Cancel.
    const int r = ask(m_parent, titleOr(title), text, Icon::Question,
                      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    return r == QMessageBox::Yes ? Answer::Yes : r == QMessageBox::No ? Answer::No : Answer::Cancel;
}

bool QtUserDialogs::doAskOkCancel(const QString &text, const QString &title, Icon icon)
{
    return ask(m_parent, titleOr(title), text, icon, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok)
           == QMessageBox::Ok;
}

std::optional<QString> QtUserDialogs::doAskText(const QString &prompt, const QString &title, const QString &initial)
{
    // ok tells a cancelled dialog from an empty text that was confirmed.
    bool ok = false;
    const QString text = QInputDialog::getText(m_parent, titleOr(title), prompt, QLineEdit::Normal, initial, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

QString QtUserDialogs::doOpenFile(const QString &title, const QString &folder, const QString &filter)
{
    return QFileDialog::getOpenFileName(m_parent, titleOr(title), folder, filter);
}

QStringList QtUserDialogs::doOpenFiles(const QString &title, const QString &folder, const QString &filter)
{
    return QFileDialog::getOpenFileNames(m_parent, titleOr(title), folder, filter);
}

// suggested may be a folder or a full path, whose file name is then preselected.
QString QtUserDialogs::doSaveFile(const QString &title, const QString &suggested, const QString &filter)
{
    return QFileDialog::getSaveFileName(m_parent, titleOr(title), suggested, filter);
}

QString QtUserDialogs::doChooseFolder(const QString &title, const QString &folder)
{
    return QFileDialog::getExistingDirectory(m_parent, titleOr(title), folder);
}

std::optional<int> QtUserDialogs::doChooseColor(int initial, const QString &title)
{
    // The colour is packed with red in the lowest byte: 255 is pure red and 255 * 65536 pure blue.
    // Bits above the lowest 24 are ignored.
    const QColor start(initial & 0xFF, (initial >> 8) & 0xFF, (initial >> 16) & 0xFF);
    const QColor c = QColorDialog::getColor(start, m_parent, titleOr(title));
    // Cancelling gives an invalid colour; the empty optional keeps that apart from black, which is
    // 0.
    if (!c.isValid())
        return std::nullopt;
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

std::optional<int> QtUserDialogs::doChooseItem(const QString &prompt, const QStringList &items, int current,
                                               const QString &title)
{
    bool ok = false;
    const QString chosen = QInputDialog::getItem(m_parent, titleOr(title), prompt, items, current, false, &ok);
    // Qt returns the text and not its position, so the index is searched for; of entries with the
    // same text the first one's index is returned.
    const qsizetype index = items.indexOf(chosen);
    if (!ok || index < 0)
        return std::nullopt;
    return int(index);
}
