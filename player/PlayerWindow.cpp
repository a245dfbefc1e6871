/*
 * Plays one slideshow in a widget. A 40 ms timer asks the sequence which view is due, takes that
 * frame from a store whose worker prepares pictures ahead, and repaints when the view has changed.
 * The clock starts with the first prepared picture; when a later one is late, show time freezes
 * and the wait is subtracted afterwards. Keys, mouse, closing, a vanished parent window and the
 * sequence's own end all finish the show through one function that acts once.
 */
#include "PlayerWindow.h"

#include "X11Window.h"
#include "core/PlayerMusic.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace {

// One hold time in milliseconds per entry, in show order: 2.5 seconds becomes 2500. The closing
// picture adds a last entry of 4 seconds, so its condition has to match the one that adds the
// picture to the frames.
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
    // A size given in the options wins over the parent window's, and that one over the screen's.
    if (!o.frameSize.isEmpty())
        return o.frameSize;
    if (o.parentWindow && !o.parentSize.isEmpty())
        return o.parentSize;
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (fullscreen)
        return screen ? screen->size() : QSize(1024, 768);
    // A window has to fit beside the desktop's panels and below its own
    // title bar, or its bottom is cut off by the screen edge.
    const QSize s = screen ? screen->availableSize() : QSize(1024, 768);
    // Nine tenths of the free area, at most 1024 x 768: a free area of 1920 x 1040 gives 1024 x
    // 768, one of 1000 x 700 gives 900 x 630.
    return QSize(std::min(1024, s.width() * 9 / 10), std::min(768, s.height() * 9 / 10));
}

} // namespace

// Members are initialised in the order they are declared, so m_options is filled before m_foreign
// and m_fullscreen read it. `show` is moved into the frames near the end of the body; whatever
// reads it has to come before that.
PlayerWindow::PlayerWindow(PlayerShow show, const PlayerTexts &texts, Options options, QWidget *parent)
    : QWidget(parent),
      m_texts(texts),
      m_options(std::move(options)),
      m_foreign(m_options.parentWindow ? QWindow::fromWinId(WId(m_options.parentWindow)) : nullptr),
      m_fullscreen(!m_foreign && (show.settings.fullscreen || m_options.screensaver)),
      m_sequence(holdTimes(show, show.branding && !m_options.screensaver),
                 show.settings.endlessPlay || m_options.screensaver, show.settings.manual && !m_options.screensaver)
{
    setWindowTitle(show.title);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt reports mouse moves only while a button is held, and a mere movement
    // would not end the screen saver.
    setMouseTracking(wakesOnInput());
    if (m_fullscreen || m_foreign)
        setCursor(Qt::BlankCursor);
    m_endless = show.settings.endlessPlay || m_options.screensaver;
    m_titles = show.audioFiles;

    const bool closing = show.branding && !m_options.screensaver;
    QImage closingPicture = closing ? ClosingPicture(texts.melvoraEdition, texts.german()) : QImage();
    // Styles are resolved once and kept, so frames rebuilt after a resize use the same transitions
    // even where a name draws its style at random.
    m_styles = m_options.styles.empty() ? ResolveStyles(show, closing, {}) : m_options.styles;
    m_closing = closingPicture;
    const QSize size = frameSizeFor(m_options, m_fullscreen);
    m_frames = std::make_unique<PlayerFrames>(std::move(show), size, m_styles, std::move(closingPicture));
    m_frames->prefetch(0);
    resize(size);

    // Transitions run at 25 frames per second, as in the videos.
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(40);
    connect(&m_timer, &QTimer::timeout, this, &PlayerWindow::tick);
    // Frames are made anew for the size the window really got, once its
    // size has settled.
    m_resizeTimer.setSingleShot(true);
    m_resizeTimer.setInterval(150);
    connect(&m_resizeTimer, &QTimer::timeout, this, &PlayerWindow::fitFramesToWindow);
}

void PlayerWindow::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // A frame size fixed by the options stays as it is; painting scales it instead. Otherwise each
    // further resize restarts the 150 ms, so dragging the border does not rebuild the frames at
    // every step.
    if (m_options.frameSize.isEmpty() && !size().isEmpty() && size() != m_frames->screen())
        m_resizeTimer.start();
}

// Replaces the frame store by one of the window's size. The size is compared again because it may
// have changed back during the delay. Setting m_shown to another view keeps draw() from skipping
// the current one as already shown, while m_frame stays for painting until then.
void PlayerWindow::fitFramesToWindow()
{
    if (m_ended || size().isEmpty() || size() == m_frames->screen())
        return;
    // A copy, because show() refers into the very object that the next statement destroys.
    PlayerShow show = m_frames->show();
    m_frames = std::make_unique<PlayerFrames>(std::move(show), size(), m_styles, m_closing);
    m_frames->prefetch(std::max(0, m_sequence.view().to));
    // The last frame stays up, scaled, until the new one is ready.
    m_shown = PlayerSequence::View{PlayerSequence::kBackground, -2, 0, false};
}

PlayerWindow::~PlayerWindow()
{
    if (!m_foreign)
        return;
    // The screensaver's window is not ours: only the link to it goes.
    if (QWindow *own = windowHandle(); own && own->parent() == m_foreign)
        own->setParent(nullptr);
    delete m_foreign;
}

void PlayerWindow::start()
{
    if (m_foreign) {
        // windowHandle() is null until a native window exists; the attribute and the winId() call
        // create it, so that it can be put into the foreign window before it is shown.
        setAttribute(Qt::WA_NativeWindow);
        winId();
        windowHandle()->setParent(m_foreign);
        setGeometry(QRect(QPoint(0, 0), m_frames->screen()));
        show();
        m_parentWatch.setInterval(500);
        connect(&m_parentWatch, &QTimer::timeout, this, &PlayerWindow::followParent);
        m_parentWatch.start();
    } else if (m_fullscreen)
        showFullScreen();
    else
        show();
    activateWindow();
    setFocus();
    m_timer.start();
    // Looks for the first picture at once instead of after the first timer interval.
    tick();
}

void PlayerWindow::startMusic()
{
    // An existing m_music means that the music was already started, so a second call changes
    // nothing.
    if (!m_options.audio || m_titles.isEmpty() || m_music)
        return;
    // The music starts over only when the pictures do.
    m_music = std::make_unique<PlayerMusic>(m_titles, m_endless);
    m_music->start();
}

void PlayerWindow::showAt(qint64 ms)
{
    // With the timer stopped, no tick can move the sequence on from the moment asked for.
    m_timer.stop();
    m_waitingAt = -1;
    draw(ms, true);
}

// While waiting, the time is frozen. Example: the show stops at 5000, the picture is ready when
// the clock reads 5600, so the lag becomes 600; at clock 5640 the show time is 5040.
qint64 PlayerWindow::showTime() const
{
    if (!m_clock.isValid())
        return 0;
    if (m_waitingAt >= 0)
        return m_waitingAt;
    return m_clock.elapsed() - m_lagMs;
}

// Runs at each timer beat. The two waits come before drawing: first for the opening picture, which
// starts clock and music together, then for a picture that draw() found unprepared.
void PlayerWindow::tick()
{
    if (m_ended)
        return;
    if (!m_clock.isValid()) {
        // The loading text stays up until the first picture is there.
        if (!m_frames->ready(m_sequence.view())) {
            update();
            return;
        }
        m_clock.start();
        startMusic();
    }
    if (m_waitingAt >= 0) {
        // draw() has already advanced the sequence to the waiting moment, so view() names the
        // pictures that are missing.
        if (!m_frames->ready(m_sequence.view()))
            return;
        // The show goes on from where it stood.
        m_lagMs = m_clock.elapsed() - m_waitingAt;
        m_waitingAt = -1;
    }
    draw(showTime(), false);
}

void PlayerWindow::draw(qint64 ms, bool wait)
{
    if (m_ended)
        return;
    // The sequence moves on before the frames are checked, also when nothing gets drawn in the
    // end.
    const PlayerSequence::View v = m_sequence.advanceTo(ms);
    if (v.finished) {
        end(false);
        return;
    }
    if (!wait && !m_frames->ready(v)) {
        m_waitingAt = ms;
        return;
    }
    // While a picture merely stands, the view stays equal and no repaint is needed.
    if (v == m_shown && !m_frame.isNull())
        return;
    m_frame = m_frames->frame(v);
    m_shown = v;
    update();
}

void PlayerWindow::end(bool byUser)
{
    // hide() and the receivers of finished() may lead back here, for instance through
    // closeEvent(). The flag is set before either, so the signal goes out once and the first
    // reason for ending is kept.
    if (m_ended)
        return;
    m_ended = true;
    m_userEnded = byUser;
    m_timer.stop();
    m_parentWatch.stop();
    if (m_music)
        m_music->stop();
    hide();
    emit finished();
}

QString PlayerWindow::overlayText() const
{
    if (m_frame.isNull())
        return m_texts.text(100001);
    if (!m_sequence.paused())
        return {};
    // "Pause   ← Back   Continue →   Press Esc to quit", as far as the
    // language file has the texts.
    QStringList parts{m_texts.text(100002)};
    // An arrow without its word would be left over, so these two are tested first; the texts
    // without an arrow are dropped below when empty.
    if (!m_texts.text(100004).isEmpty())
        parts << QStringLiteral("\u2190 ") + m_texts.text(100004);
    if (!m_texts.text(100003).isEmpty())
        parts << m_texts.text(100003) + QStringLiteral(" \u2192");
    parts << m_texts.text(100006);
    parts.removeAll(QString());
    return parts.join(QStringLiteral("     "));
}

// The widget is declared opaque, so Qt does not clear it, and each pixel has to be painted here,
// the bars around the picture included.
void PlayerWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!m_frame.isNull()) {
        // A 1024 x 768 frame in a 1000 x 1000 window becomes 1000 x 750 at y = 125.
        // QRect::bottom() is the last row inside, 874, so the lower bar starts at 875 and is 125
        // high.
        const QSize s = m_frame.size().scaled(size(), Qt::KeepAspectRatio);
        const QRect r(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s);
        if (r != rect()) {
            p.fillRect(QRect(0, 0, width(), r.top()), Qt::black);
            p.fillRect(QRect(0, r.bottom() + 1, width(), height() - r.bottom() - 1), Qt::black);
            p.fillRect(QRect(0, r.top(), r.left(), r.height()), Qt::black);
            p.fillRect(QRect(r.right() + 1, r.top(), width() - r.right() - 1, r.height()), Qt::black);
        }
        if (r.size() == m_frame.size())
            p.drawImage(r.topLeft(), m_frame);
        else
            p.drawImage(r, m_frame);
        // The background has an index outside the entries and therefore no file name.
        if (m_shown.to >= 0 && m_shown.to < m_frames->count())
            DrawFileName(p, m_frames->show(), m_frames->entry(m_shown.to).fileName, r);
    } else {
        p.fillRect(rect(), Qt::black);
    }
    const QString overlay = overlayText();
    if (overlay.isEmpty())
        return;
    QFont f = font();
    // A window 1080 high gives 36 pixels and a band of 72; low windows keep at least 14.
    f.setPixelSize(std::max(14, height() / 30));
    p.setFont(f);
    p.setPen(Qt::white);
    if (m_frame.isNull()) {
        p.drawText(rect(), Qt::AlignCenter, overlay);
        return;
    }
    const QRect band(0, 0, width(), f.pixelSize() * 2);
    p.fillRect(band, QColor(0, 0, 0, 160));
    p.drawText(band, Qt::AlignCenter, overlay);
}

void PlayerWindow::followParent()
{
    // The settings program's preview pane changes size with its window, and
    // goes away when another screensaver is picked: so does the show.
    const std::optional<QSize> parent = X11Window::windowSize(m_options.parentWindow);
    if (!parent) {
        end(true);
        return;
    }
    if (!parent->isEmpty() && *parent != size())
        setGeometry(QRect(QPoint(0, 0), *parent));
}

bool PlayerWindow::wakesOnInput() const
{
    // Inside the screensaver's window the screensaver itself watches keys
    // and mouse.
    return m_options.screensaver && !m_foreign;
}

void PlayerWindow::keyPressEvent(QKeyEvent *e)
{
    if (wakesOnInput()) {
        end(true);
        return;
    }
    // Read once, so that the step or pause and the drawing refer to the same moment, also while
    // the show waits for a picture.
    const qint64 now = showTime();
    switch (e->key()) {
    case Qt::Key_Escape:
        end(true);
        return;
    case Qt::Key_Space:
        m_sequence.setPaused(!m_sequence.paused(), now);
        if (m_music)
            m_music->setPaused(m_sequence.paused());
        update();
        return;
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_PageDown:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_PageUp: {
        const bool forward = e->key() == Qt::Key_Right || e->key() == Qt::Key_Down || e->key() == Qt::Key_PageDown;
        // A step that the sequence refuses leaves picture and music untouched.
        if (!(forward ? m_sequence.next(now) : m_sequence.previous(now)))
            return;
        if (m_music)
            m_music->setPaused(false);
        draw(now, false);
        // Repaints even when draw() returned early, since the pause band may have to go.
        update();
        return;
    }
    default:
        QWidget::keyPressEvent(e);
    }
}

void PlayerWindow::mouseMoveEvent(QMouseEvent *e)
{
    if (!wakesOnInput())
        return;
    // The first event only tells where the pointer rests.
    const QPoint pos = e->globalPosition().toPoint();
    if (m_firstMouse == QPoint(-1, -1)) {
        m_firstMouse = pos;
        return;
    }
    // Measured from the first position, not the last one, so slow drifting adds up: a shift of (1,
    // 1) is ignored, (2, 1) ends the show.
    if ((pos - m_firstMouse).manhattanLength() > 2)
        end(true);
}

void PlayerWindow::mousePressEvent(QMouseEvent *e)
{
    if (wakesOnInput())
        end(true);
    else
        QWidget::mousePressEvent(e);
}

void PlayerWindow::closeEvent(QCloseEvent *e)
{
    // Closing the window counts as ending by the user; after the show has ended this does nothing.
    end(true);
    e->accept();
}
