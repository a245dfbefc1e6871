/*
 * Runs one video production at a time and shows its course in a window. Start stores the job,
 * resets the widgets and starts m_production, whose signals then feed the status line, message
 * list, log and progress bar. onFinished takes the result and, for a completed video, goes on to
 * burning and then shutdown. An abort closes the window by itself, while success or failure leaves
 * it open for the user to close. The std::function members are hooks for the owner and are tested
 * before use, so each may stay unset.
 */
#include "DVDForm.h"

#include "app/AppContext.h"
#include "util/UserDialogs.h"
#include "util/TextFile.h"

#include <QApplication>
#include <QShowEvent>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>

DVDForm::DVDForm(AppContext &ctx, QWidget *parent)
    : QWidget(parent, Qt::Window), m_ctx(ctx)
{
    setObjectName(QStringLiteral("DVDForm"));
    setWindowTitle(ctx.branding.productName);
    auto *v = new QVBoxLayout(this);
    StatusLabel = new QLabel;
    StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    v->addWidget(StatusLabel);
    auto *bar = new QHBoxLayout;
    ProgressBar = new QProgressBar;
    ProgressBar->setRange(0, 100);
    ProgressBar->setTextVisible(false);
    PercentLabel = new QLabel(QStringLiteral("0%"));
    PercentLabel->setMinimumWidth(60);
    bar->addWidget(ProgressBar, 1);
    bar->addWidget(PercentLabel);
    v->addLayout(bar);
    auto *split = new QSplitter(Qt::Vertical);
    MessageList = new QListWidget;
    MessageList->setObjectName(QStringLiteral("MessageList"));
    LogView = new QPlainTextEdit;
    LogView->setObjectName(QStringLiteral("LogView"));
    LogView->setReadOnly(true);
    split->addWidget(MessageList);
    split->addWidget(LogView);
    v->addWidget(split, 1);
    ShutdownCheck = new QCheckBox(QStringLiteral("Computer nach Fertigstellung herunterfahren"));
    ShutdownCheck->setObjectName(QStringLiteral("ShutdownCheck"));
    v->addWidget(ShutdownCheck);
    auto *row = new QHBoxLayout;
    VorschauBtn = new QPushButton(QStringLiteral("Video Vorschau"));
    VorschauBtn->setObjectName(QStringLiteral("VorschauBtn"));
    AbbrechenBtn = new QPushButton(QStringLiteral("Abbrechen"));
    AbbrechenBtn->setObjectName(QStringLiteral("AbbrechenBtn"));
    SchliessenBtn = new QPushButton(QStringLiteral("Schliessen"));
    SchliessenBtn->setObjectName(QStringLiteral("SchliessenBtn"));
    row->addWidget(VorschauBtn);
    row->addStretch(1);
    row->addWidget(AbbrechenBtn);
    row->addWidget(SchliessenBtn);
    v->addLayout(row);
    resize(640, 480);

    connect(AbbrechenBtn, &QPushButton::clicked, this, &DVDForm::abortProduction);
    connect(SchliessenBtn, &QPushButton::clicked, this, &DVDForm::closeProduction);
    connect(VorschauBtn, &QPushButton::clicked, this, [this] {
        if (showPreview && !m_result.outputFile.isEmpty())
            showPreview(m_result.outputFile);
    });
    connect(&m_production, &VideoProduction::status, this, [this](const QString &text) {
        StatusLabel->setText(text);
        LogView->appendPlainText(text);
    });
    connect(&m_production, &VideoProduction::message, this, [this](const QString &line) {
        // The engine reports every frame it reads; those lines replace each
        // other so that the list stays readable.
        const QString framePrefix =
            ProductionTexts::text(ProductionTexts::Id::ReadFrame, m_job.languageWord).section(QStringLiteral("%d"), 0, 0);
        // The prefix is whatever stands before "%d" in the text: "Frame %d" would give "Frame ".
        // It is worked out for each line because the language belongs to the job and can differ
        // from one production to the next.
        const bool frameLine = line.startsWith(framePrefix);
        QListWidgetItem *last = MessageList->count() ? MessageList->item(MessageList->count() - 1) : nullptr;
        // The flag in UserRole tells whether the last entry may be overwritten. Frames 1, 2 and 3,
        // another message and then frame 4 leave three entries: frame 3, the message and frame 4.
        if (frameLine && last && last->data(Qt::UserRole).toBool()) {
            last->setText(line);
        } else {
            auto *item = new QListWidgetItem(line, MessageList);
            item->setData(Qt::UserRole, frameLine);
        }
        MessageList->scrollToBottom();
    });
    connect(&m_production, &VideoProduction::messagesCleared, MessageList, &QListWidget::clear);
    connect(&m_production, &VideoProduction::progress, this, [this](int percent, const QString &label) {
        ProgressBar->setValue(percent);
        PercentLabel->setText(label);
    });
    connect(&m_production, &VideoProduction::warning, this, [this](const QString &text) {
        m_ctx.dialogs->message(text, ApplicationTitle, UserDialogs::Icon::Warning);
    });
    connect(&m_production, &VideoProduction::finished, this, &DVDForm::onFinished);
}

DVDForm::~DVDForm()
{
    // Stops the production while the widgets its signals write to still exist: members are
    // destroyed after this body, and the child widgets after them.
    if (m_production.isRunning())
        m_production.abort();
}

bool DVDForm::Start(const VideoJob &job, bool burn)
{
    if (m_production.isRunning())
        return false;
    // The job has to be in place before the start, because the message handler reads its language
    // and onFinished its log file. Clearing the result keeps the preview and completion() from
    // using the previous video.
    m_job = job;
    m_burn = burn;
    m_burnerStarted = false;
    m_result = {};
    m_finished = false;
    ProgressBar->setValue(0);
    PercentLabel->setText(QStringLiteral("0%"));
    StatusLabel->setText(m_ctx.Translate(2401));
    StatusLabel->show();
    MessageList->clear();
    LogView->clear();
    SchliessenBtn->setEnabled(false);
    VorschauBtn->setEnabled(false);
    AbbrechenBtn->setEnabled(true);
    AbbrechenBtn->show();
    show();
    raise();
    if (!m_production.start(job)) {
        // With no production under way, finished() must not stay false.
        m_finished = true;
        return false;
    }
    return true;
}

void DVDForm::onFinished(const VideoProduction::Result &r)
{
    m_result = r;
    m_finished = true;
    SchliessenBtn->setEnabled(true);
    AbbrechenBtn->setEnabled(false);
    AbbrechenBtn->hide();
    VorschauBtn->setEnabled(r.completed);
    // Three outcomes: a completed video fills the bar, a failure sets it back to 0, and an abort
    // leaves it where it stopped.
    if (r.completed) {
        ProgressBar->setValue(100);
        PercentLabel->clear();
        QApplication::beep();
    } else if (!r.aborted) {
        ProgressBar->setValue(0);
        PercentLabel->setText(QStringLiteral("0%"));
    }
    // The production log in full, for the user to read back.
    if (QFile::exists(m_job.logFile))
        LogView->setPlainText(TextFile::readLines(m_job.logFile).join(u'\n'));
    if (r.completed && m_burn && startBurner) {
        // A burner that cannot be started has been reported by the starter;
        // the completion dialog then still tells where the video is.
        m_burnerStarted = startBurner(r.outputFile);
        // Deleted only after startBurner has returned, since that call waits for the burner. The
        // folder is that of the video, and this happens whether or not the burner could be
        // started.
        const QString folder = QFileInfo(r.outputFile).absolutePath() + u'/';
        QFile::remove(folder + QStringLiteral("nanoburn.cue"));
        QFile::remove(folder + QStringLiteral("nanoburn.bin"));
    }
    // An aborted or failed production never switches the computer off.
    if (r.completed && ShutdownCheck->isChecked() && m_ctx.power)
        ShutdownAfterProduction(m_powerChoice, *m_ctx.power);
    // Listeners get the result before an aborted production hides the window and, on the path
    // through closeProduction, calls showCompletion.
    emit productionFinished(r);
    if (r.aborted && m_quietStop) {
        m_quietStop = false;
        hide();
    } else if (r.aborted) {
        closeProduction();
    }
}

VideoSelection::Completion DVDForm::completion(bool portalTarget) const
{
    VideoSelection::CompletionInput in;
    in.code = m_job.code;
    in.languageWord = m_ctx.languageWord;
    in.melvoraEdition = m_ctx.melvoraEdition;
    in.portalTarget = portalTarget;
    in.aborted = m_result.aborted;
    // Failure has no flag of its own in the result: it is what remains when a production neither
    // completed nor was aborted.
    in.engineFailed = !m_result.completed && !m_result.aborted;
    in.videoFolder = QFileInfo(m_result.outputFile).absolutePath();
    // Without an output file there is no path to take a folder from, so the configured video
    // folder is named instead.
    if (m_result.outputFile.isEmpty())
        in.videoFolder = m_ctx.folders.videoFolder;
    return VideoSelection::completion(in, [this](int n) { return m_ctx.Translate(n); });
}

void DVDForm::abortProduction()
{
    if (!m_production.isRunning())
        return;
    if (m_ctx.dialogs->askYesNo(VideoSelection::abortQuestion(m_ctx.languageWord, m_ctx.melvoraEdition)))
        m_production.abort();
}

void DVDForm::stopProduction()
{
    if (!m_production.isRunning())
        return;
    // The flag is up only while abort() runs. onFinished takes the quiet path, hiding the window
    // without showCompletion, when the finished signal arrives within that call.
    m_quietStop = true;
    m_production.abort();
    m_quietStop = false;
}

void DVDForm::closeProduction()
{
    if (m_production.isRunning())
        return;
    hide();
    // Once the burner has been started, the window goes away without the completion step.
    if (m_burnerStarted)
        return;
    if (showCompletion)
        showCompletion();
}

void DVDForm::showEvent(QShowEvent *event)
{
    if (const QRect area = placeOver ? placeOver() : QRect(); area.isValid())
        setGeometry(area);
    const int action = powerAction ? powerAction() : -1;
    // The hook's -1 unticks the box and max() stores choice 0, so a box ticked by hand later still
    // has a valid choice. An action of 2 ticks the box and stores 2.
    ShutdownCheck->setChecked(action >= 0);
    m_powerChoice = std::max(0, action);
    QWidget::showEvent(event);
}

void DVDForm::closeEvent(QCloseEvent *event)
{
    // A running production keeps the window open whatever the answer: the event is ignored, and
    // after a yes it is onFinished that hides the window.
    if (m_production.isRunning()) {
        abortProduction();
        event->ignore();
        return;
    }
    event->accept();
}
