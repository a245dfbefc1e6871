#include "PlayerWindow.h"

#include <QAudioOutput>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMediaPlayer>
#include <QPainter>
#include <QScreen>
#include <QUrl>

#include <algorithm>

namespace {

std::vector<qint64> holdTimes(const PlayerShow &show, bool withClosing)
{
    std::vector<qint64> hold;
    for (const PlayerPicture &p : show.pictures)
        hold.push_back(qint64(p.seconds * 1000));
    if (withClosing)
        hold.push_back(4000);
    return hold;
}

QSize frameSizeFor(const PlayerWindow::Options &o, bool fullscreen)
{
    if (!o.frameSize.isEmpty())
        return o.frameSize;
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize s = screen ? screen->size() : QSize(1024, 768);
    if (fullscreen)
        return s;
    return QSize(std::min(1024, s.width()), std::min(768, s.height()));
}

} // namespace

PlayerWindow::PlayerWindow(PlayerShow show, const PlayerTexts &texts, Options options, QWidget *parent)
    : QWidget(parent),
      m_texts(texts),
      m_options(std::move(options)),
      m_fullscreen(show.settings.fullscreen || m_options.screensaver),
      m_sequence(holdTimes(show, show.branding && !m_options.screensaver),
                 show.settings.endlessPlay || m_options.screensaver, show.settings.manual && !m_options.screensaver)
{
    setWindowTitle(show.title);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(m_options.screensaver);
    if (m_fullscreen)
        setCursor(Qt::BlankCursor);
    m_endless = show.settings.endlessPlay || m_options.screensaver;
    m_titles = show.audioFiles;

    const bool closing = show.branding && !m_options.screensaver;
    QImage closingPicture = closing ? ClosingPicture(texts.melvoraEdition, texts.german()) : QImage();
    std::vector<int> styles = m_options.styles.empty() ? ResolveStyles(show, closing, {}) : m_options.styles;
    const QSize size = frameSizeFor(m_options, m_fullscreen);
    m_frames = std::make_unique<PlayerFrames>(std::move(show), size, std::move(styles), std::move(closingPicture));
    m_frames->prefetch(0);
    resize(size);

    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, &PlayerWindow::tick);
}

PlayerWindow::~PlayerWindow()
{
    if (m_media)
        m_media->stop();
}

void PlayerWindow::start()
{
    if (m_fullscreen)
        showFullScreen();
    else
        show();
    activateWindow();
    setFocus();
    if (m_options.audio && !m_titles.isEmpty()) {
        m_media = new QMediaPlayer(this);
        m_audioOut = new QAudioOutput(this);
        m_media->setAudioOutput(m_audioOut);
        connect(m_media, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus s) {
            if (s == QMediaPlayer::EndOfMedia || s == QMediaPlayer::InvalidMedia)
                playTitle(m_title + 1);
        });
        playTitle(0);
    }
    m_clock.start();
    draw(0);
    m_timer.start();
}

void PlayerWindow::playTitle(int index)
{
    if (!m_media || m_ended)
        return;
    if (index >= m_titles.size()) {
        // The music starts over only when the pictures do.
        if (!m_endless)
            return;
        index = 0;
    }
    m_title = index;
    m_media->setSource(QUrl::fromLocalFile(m_titles[index]));
    m_media->play();
}

void PlayerWindow::showAt(qint64 ms)
{
    m_timer.stop();
    draw(ms);
}

void PlayerWindow::tick()
{
    draw(m_clock.elapsed());
}

void PlayerWindow::draw(qint64 ms)
{
    if (m_ended)
        return;
    const PlayerSequence::View v = m_sequence.advanceTo(ms);
    if (v.finished) {
        end(false);
        return;
    }
    m_frame = m_frames->frame(v);
    update();
}

void PlayerWindow::end(bool byUser)
{
    if (m_ended)
        return;
    m_ended = true;
    m_userEnded = byUser;
    m_timer.stop();
    if (m_media)
        m_media->stop();
    hide();
    emit finished();
}

void PlayerWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (!m_frame.isNull()) {
        const QSize s = m_frame.size().scaled(size(), Qt::KeepAspectRatio);
        const QRect r(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s);
        if (r.size() == m_frame.size())
            p.drawImage(r.topLeft(), m_frame);
        else
            p.drawImage(r, m_frame);
    }
    if (m_frame.isNull()) {
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignCenter, m_texts.text(100001));
    }
    if (m_sequence.paused()) {
        QFont f = font();
        f.setPixelSize(std::max(14, height() / 30));
        p.setFont(f);
        const QString text = m_texts.text(100002) + QStringLiteral("   ") + m_texts.text(100006);
        const QRect band(0, 0, width(), f.pixelSize() * 2);
        p.fillRect(band, QColor(0, 0, 0, 160));
        p.setPen(Qt::white);
        p.drawText(band, Qt::AlignCenter, text.trimmed());
    }
}

void PlayerWindow::keyPressEvent(QKeyEvent *e)
{
    if (m_options.screensaver) {
        end(true);
        return;
    }
    const qint64 now = m_clock.isValid() ? m_clock.elapsed() : 0;
    switch (e->key()) {
    case Qt::Key_Escape:
        end(true);
        return;
    case Qt::Key_Space:
        m_sequence.setPaused(!m_sequence.paused(), now);
        if (m_media)
            m_sequence.paused() ? m_media->pause() : m_media->play();
        update();
        return;
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_PageDown:
        m_sequence.next(now);
        draw(now);
        return;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_PageUp:
        m_sequence.previous(now);
        draw(now);
        return;
    default:
        QWidget::keyPressEvent(e);
    }
}

void PlayerWindow::mouseMoveEvent(QMouseEvent *e)
{
    if (!m_options.screensaver)
        return;
    // The first event only tells where the pointer rests.
    const QPoint pos = e->globalPosition().toPoint();
    if (m_firstMouse == QPoint(-1, -1)) {
        m_firstMouse = pos;
        return;
    }
    if ((pos - m_firstMouse).manhattanLength() > 2)
        end(true);
}

void PlayerWindow::mousePressEvent(QMouseEvent *e)
{
    if (m_options.screensaver)
        end(true);
    else
        QWidget::mousePressEvent(e);
}

void PlayerWindow::closeEvent(QCloseEvent *e)
{
    end(true);
    e->accept();
}
