#pragma once

#include "VideoProduction.h"
#include "VideoSelection.h"

#include <QWidget>

class AppContext;
class QCheckBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// The production window: shown without blocking over step 4 while the
// production core renders and encodes on its worker threads; it lists the
// messages, shows progress and the production log, and offers abort, close
// and the preview of the finished video.
class DVDForm : public QWidget
{
    Q_OBJECT
public:
    explicit DVDForm(AppContext &ctx, QWidget *parent = nullptr);
    ~DVDForm() override;

    // Starts a production; burn is the format window's burn box.
    bool Start(const VideoJob &job, bool burn);
    bool isRunning() const { return m_production.isRunning(); }
    bool finished() const { return m_finished; }
    VideoProduction::Result result() const { return m_result; }
    // The production itself, whose signals the window shows.
    VideoProduction &production() { return m_production; }
    QString code() const { return m_job.code; }
    // Completion texts for the finished production.
    VideoSelection::Completion completion(bool portalTarget) const;

    // "Abbrechen": asks, and stops the production on yes.
    void abortProduction();
    // Stops a running production without asking, for a command whose own
    // question the user has already answered; the window goes away without
    // the completion dialog, since that command goes on at once.
    void stopProduction();
    // "Schliessen": closes the window and hands over to the completion dialog.
    void closeProduction();

    QLabel *StatusLabel = nullptr;
    QLabel *PercentLabel = nullptr;
    QProgressBar *ProgressBar = nullptr;
    QListWidget *MessageList = nullptr;
    QPlainTextEdit *LogView = nullptr;
    QPushButton *AbbrechenBtn = nullptr;
    QPushButton *SchliessenBtn = nullptr;
    QPushButton *VorschauBtn = nullptr;
    QCheckBox *ShutdownCheck = nullptr;

    std::function<void(const QString &file)> showPreview;
    std::function<void()> showCompletion;   // after "Schliessen"
    // Hands the video to the burner and waits; false when it could not start.
    std::function<bool(const QString &file)> startBurner;
    // The main window's power action after production: -1 none, else the
    // choice of its shutdown group (0 off, 1 hibernate, 2 standby). Read each
    // time the window is shown, into ShutdownCheck.
    std::function<int()> powerAction;
    // Where on the screen the window sits: over the main window's step 4.
    std::function<QRect()> placeOver;

signals:
    void productionFinished(const VideoProduction::Result &result);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void onFinished(const VideoProduction::Result &r);

    AppContext &m_ctx;
    VideoProduction m_production;
    VideoJob m_job;
    VideoProduction::Result m_result;
    bool m_burn = false;
    bool m_finished = true;
    bool m_burnerStarted = false;
    bool m_quietStop = false;
    int m_powerChoice = 0;
};
