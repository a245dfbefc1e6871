/*
 * Shows the results of an AudioCheck in a dialog. The constructor builds a caption and a value
 * label for each field of both panels, and refresh() copies texts, visibility and heading from
 * m_check into these widgets. Methods that change m_check call refresh() afterwards, as nothing
 * else brings its data to the labels. A change made directly through check() therefore stays
 * unseen until the next refresh().
 */
#include "CheckAudioForm.h"

#include "app/AppContext.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CheckAudioForm::CheckAudioForm(UserDialogs *dialogs, QWidget *parent)
    : QDialog(parent)
    , m_check(dialogs)
{
    setObjectName(QStringLiteral("CheckAudioForm"));
    setWindowTitle(QStringLiteral("Audio Info"));
    setModal(false);

    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("Image1"));
    m_picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("Label1"));
    QFont bold = m_heading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    m_heading->setFont(bold);

    m_mp3Panel = makePanel("MP3Panel", m_check.mp3Panel());
    m_wavePanel = makePanel("WavePanel", m_check.wavePanel());

    m_close = new QPushButton(QStringLiteral("Schließen"), this);
    m_close->setObjectName(QStringLiteral("CloseBtn"));
    m_close->setDefault(true);
    // close() only hides the dialog, since Qt::WA_DeleteOnClose is not set here; the same object
    // can be shown again.
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);

    auto *right = new QVBoxLayout;
    right->addWidget(m_heading);
    right->addWidget(m_mp3Panel);
    right->addWidget(m_wavePanel);
    right->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_close);
    right->addLayout(buttons);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_picture);
    layout->addLayout(right, 1);
    // Must come last: it uses both panels, the heading and the rows that makePanel() registered.
    refresh();
}

// Builds the rows once and leaves their texts empty for refresh(). Both panels share m_rows, so a
// field name must be unique across them; a second insert under the same name would replace the
// first pair of labels.
QWidget *CheckAudioForm::makePanel(const char *name, const AudioInfoPanel &panel)
{
    auto *w = new QWidget(this);
    w->setObjectName(QString::fromLatin1(name));
    auto *form = new QFormLayout(w);
    for (const AudioInfoField &f : panel.fields) {
        auto *caption = new QLabel(w);
        auto *value = new QLabel(w);
        value->setObjectName(f.name);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(caption, value);
        m_rows.insert(f.name, {caption, value});
    }
    return w;
}

void CheckAudioForm::refresh()
{
    for (const AudioInfoPanel *panel : {&m_check.mp3Panel(), &m_check.wavePanel()})
        for (const AudioInfoField &f : panel->fields) {
            // A name without a row gives a pair of null pointers, so a field added after
            // construction is skipped, not shown.
            const auto row = m_rows.value(f.name);
            if (row.first) {
                row.first->setText(f.label);
                row.second->setText(f.value);
            }
        }
    m_mp3Panel->setVisible(m_check.mp3Panel().visible);
    m_wavePanel->setVisible(m_check.wavePanel().visible);
    m_heading->setText(m_check.heading());
}

void CheckAudioForm::prepare(const AppContext &app, const QString &durationCaption)
{
    setLanguage(app.languageWord);
    setProgramPicture(QPixmap(app.branding.programPicturePath()));
    const QString close = app.Translate(6400);
    setCloseCaption(close.isEmpty() ? QStringLiteral("Schließen") : close);
    setDurationCaption(durationCaption);
}

void CheckAudioForm::setLanguage(const QString &languageWord)
{
    m_check.setLanguage(languageWord);
    refresh();
}

void CheckAudioForm::setDurationCaption(const QString &caption)
{
    m_check.setDurationCaption(caption);
    refresh();
}

void CheckAudioForm::setCloseCaption(const QString &caption)
{
    m_close->setText(caption);
}

void CheckAudioForm::setProgramPicture(const QPixmap &picture)
{
    m_picture->setPixmap(picture);
}

void CheckAudioForm::Examine(const QString &path)
{
    m_check.Examine(path);
    refresh();
}

void CheckAudioForm::showFor(const QString &path)
{
    m_check.ExamineForWindow(path);
    refresh();
    show();
    // show() does nothing for a window already on screen, so it is also brought to the front and
    // given the focus.
    raise();
    activateWindow();
}

void CheckAudioForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        emit helpRequested();
        return;
    }
    // The base class still needs the other keys, for instance Escape to close the dialog.
    QDialog::keyPressEvent(event);
}
