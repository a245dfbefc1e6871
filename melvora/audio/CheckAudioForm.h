#pragma once

#include "AudioCheck.h"

#include <QDialog>
#include <QHash>

class AppContext;
class QLabel;
class QPushButton;
class QWidget;

// The "Audio Info" window: technical facts of one MP3 or WAV file in one of
// two panels. Made once and reused; every showing examines the file anew.
class CheckAudioForm : public QDialog
{
    Q_OBJECT
public:
    explicit CheckAudioForm(UserDialogs *dialogs, QWidget *parent = nullptr);

    // The examination, also used without showing the window.
    AudioCheck &check() { return m_check; }

    // Everything the window takes from the running program before it is
    // shown: yes/no texts by language, the edition's program picture, the
    // close button's text, and the caption of the audio list's duration
    // column for both duration rows.
    void prepare(const AppContext &app, const QString &durationCaption);

    void setLanguage(const QString &languageWord);
    void setDurationCaption(const QString &caption);
    void setCloseCaption(const QString &caption);
    void setProgramPicture(const QPixmap &picture);

    // Examines the file and shows the window (not modal).
    void showFor(const QString &path);
    // Examines the file by its extension and fills the panels.
    void Examine(const QString &path);

signals:
    void helpRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *makePanel(const char *name, const AudioInfoPanel &panel);
    void refresh();

    AudioCheck m_check;
    QLabel *m_picture = nullptr;
    QLabel *m_heading = nullptr;
    QWidget *m_mp3Panel = nullptr;
    QWidget *m_wavePanel = nullptr;
    QPushButton *m_close = nullptr;
    // Caption and value label of every row, by the row's name.
    QHash<QString, std::pair<QLabel *, QLabel *>> m_rows;
};
