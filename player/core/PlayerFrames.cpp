/*
 * Prepares and delivers the frames of a show. prefetch() gives a single worker thread the next
 * pictures, each composed into a key frame together with a renderer set up for the transition into
 * it; the results wait in a map of futures. frame() takes them from there and blends two key
 * frames while a transition runs. The ready() checks tell beforehand whether that would block. The
 * map is used by the calling thread alone; the worker only reads members that stay unchanged after
 * construction.
 */
#include "PlayerFrames.h"

#include "production/KeyFrame.h"
#include "project/TransitionCatalogue.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QtConcurrent>

#include <algorithm>
#include <cmath>

// The closing pictures are compiled into the player library.
static void initPlayerResources()
{
    // Resources of a static library have to be registered explicitly, and Qt's macro does not work
    // inside a namespace, hence the function out here.
    Q_INIT_RESOURCE(player);
}

namespace {

// 255 is pure red, 65280 green and 16711680 blue.
QColor colourOf(int number)
{
    // Colour numbers keep red in the lowest byte.
    return QColor(number & 0xff, (number >> 8) & 0xff, (number >> 16) & 0xff);
}

} // namespace

QImage ComposeKeyFrame(const PlayerShow &show, const PlayerPicture &entry, const QImage &picture, QSize screen)
{
    KeyFrame::Caption caption;
    caption.visible = show.settings.pictureTextVisible && !entry.text.isEmpty();
    caption.fontName = show.fontName;
    caption.color = colourOf(show.settings.textColor);
    caption.pointSize = show.fontSize;
    caption.bold = show.bold;
    caption.offset = std::max(0, show.settings.textOffset);
    return KeyFrame::render(picture, screen, colourOf(show.settings.bkgColor), caption, entry.text);
}

void DrawFileName(QPainter &p, const PlayerShow &show, const QString &fileName, const QRect &area)
{
    if (!show.settings.fileNameVisible || fileName.isEmpty() || area.isEmpty())
        return;
    QFont font(show.fontName);
    font.setBold(show.bold);
    // Points become pixels at 96 dpi: 12 points give 16 pixels. Qt does not accept a pixel size of
    // 0, so it is at least 1.
    font.setPixelSize(std::max(1, int(std::lround(show.fontSize * 96.0 / 72.0))));
    const int h = QFontMetrics(font).height();
    const QRect box = area.adjusted(h / 2, h / 4, -h / 2, 0);
    // Over the picture, in the text colour with a rim of the background
    // colour, so it reads on light and dark pictures alike.
    QPainterPath path;
    // addText() takes the baseline, so the ascent is added to keep the letters below the top of
    // the box.
    path.addText(box.topLeft() + QPointF(0, QFontMetrics(font).ascent()), font,
                 QFontMetrics(font).elidedText(fileName, Qt::ElideRight, box.width()));
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setClipRect(area);
    // The rim is stroked first; the fill then covers its inner half and leaves the letters at full
    // weight.
    p.strokePath(path, QPen(colourOf(show.settings.bkgColor), std::max(2, h / 8), Qt::SolidLine, Qt::RoundCap,
                            Qt::RoundJoin));
    p.fillPath(path, colourOf(show.settings.textColor));
    p.restore();
}

QImage MakeKeyFrame(const PlayerShow &show, const PlayerPicture &entry, QSize screen, const QImage &closing)
{
    // The closing picture carries no caption, so captions are switched off in a copy of the show.
    // A null closing picture is not scaled and leaves the background alone.
    if (entry.path.isEmpty()) {
        PlayerShow plain = show;
        plain.settings.pictureTextVisible = false;
        const QRect r = KeyFrame::fitRect(closing.size(), screen);
        const QImage scaled = closing.isNull() ? closing
                                               : closing.scaled(r.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return ComposeKeyFrame(plain, entry, scaled, screen);
    }
    return ComposeKeyFrame(show, entry, KeyFrame::loadForFrame(entry.path, screen), screen);
}

QImage ClosingPicture(bool melvoraEdition, bool german)
{
    initPlayerResources();
    const QString name = QStringLiteral(":/closing/%1_%2_HD.jpg")
                             .arg(melvoraEdition ? QStringLiteral("Melvora") : QStringLiteral("Lumetra"),
                                  german ? QStringLiteral("DE") : QStringLiteral("EN"));
    return QImage(name);
}

std::vector<int> ResolveStyles(const PlayerShow &show, bool withClosing,
                               const std::function<int(const QString &)> &styleOfName)
{
    std::vector<int> styles;
    for (const PlayerPicture &p : show.pictures)
        styles.push_back(styleOfName ? styleOfName(p.effect) : StyleOfName(p.effect));
    if (withClosing)
        styles.push_back(transitions::kFade);
    return styles;
}

PlayerFrames::PlayerFrames(PlayerShow show, QSize screen, std::vector<int> styles, QImage closing)
    : m_show(std::move(show)), m_screen(screen), m_styles(std::move(styles)), m_closing(std::move(closing))
{
    // A closing picture that is null adds no entry, so count() then equals the number of pictures.
    m_entries = m_show.pictures;
    if (!m_closing.isNull())
        m_entries.push_back(PlayerPicture{});
    // Done once the entries are complete: missing styles become fades and surplus ones are cut, so
    // each entry has a style.
    m_styles.resize(m_entries.size(), transitions::kFade);
    m_decoder.setMaxThreadCount(1);
    m_background = QImage(m_screen, QImage::Format_RGB32);
    m_background.fill(colourOf(m_show.settings.bkgColor));
}

PlayerFrames::~PlayerFrames()
{
    // The workers use this object's members. Unfinished futures are never dropped from the map, so
    // waiting for those in it covers every running job.
    for (auto &[i, f] : m_pending)
        f.waitForFinished();
}

// The row wraps round for endless play: with 10 entries and index 9 it starts 9, 0 and 1 and keeps
// 8. The background's negative index counts as 0.
void PlayerFrames::prefetch(int index)
{
    const int n = count();
    if (n == 0)
        return;
    index = std::clamp(index, 0, n - 1);
    std::vector<int> wanted;
    for (int k = 0; k <= kAhead; ++k)
        wanted.push_back((index + k) % n);
    for (int w : wanted) {
        // A picture already started or finished is not prepared twice.
        if (m_pending.count(w))
            continue;
        m_pending[w] = QtConcurrent::run(&m_decoder, [this, w] {
            Prepared p;
            p.key = MakeKeyFrame(m_show, m_entries[w], m_screen, m_closing);
            p.renderer = std::make_shared<TransitionRenderer>();
            p.renderer->setStyle(m_styles[w]);
            p.renderer->prepare(m_screen);
            return p;
        });
    }
    // Added after the starting loop, so the previous picture is kept if present but not decoded
    // for this.
    wanted.push_back((index + n - 1) % n);
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if (std::find(wanted.begin(), wanted.end(), it->first) == wanted.end() && it->second.isFinished())
            it = m_pending.erase(it);
        else
            ++it;
    }
}

bool PlayerFrames::ready(int index)
{
    if (index < 0 || index >= count())
        return true;
    auto it = m_pending.find(index);
    // Just started, so the caller has to ask again later.
    if (it == m_pending.end()) {
        prefetch(index);
        return false;
    }
    return it->second.isFinished();
}

bool PlayerFrames::ready(const PlayerSequence::View &view)
{
    // Asked first, so the picture being entered is queued before the one being left. Both are
    // asked even if the first is not ready; a finished transition needs no `from`.
    const bool to = ready(view.to);
    return (view.progress >= 100 || ready(view.from)) && to;
}

PlayerFrames::Prepared PlayerFrames::prepared(int index)
{
    auto it = m_pending.find(index);
    if (it == m_pending.end()) {
        prefetch(index);
        it = m_pending.find(index);
    }
    // Blocks until the worker is done. The returned copy shares the renderer, which therefore
    // survives if a later prefetch() erases the map entry.
    return it->second.result();
}

QImage PlayerFrames::keyFrame(int index)
{
    if (index < 0 || index >= count())
        return m_background;
    return prepared(index).key;
}

QImage PlayerFrames::frame(const PlayerSequence::View &view)
{
    prefetch(view.to);
    if (view.to < 0 || view.to >= count())
        return m_background;
    const Prepared to = prepared(view.to);
    if (view.progress >= 100 || view.from == view.to)
        return to.key;
    const QImage from = keyFrame(view.from);
    QImage &out = m_out[m_nextOut];
    // When the renderer cannot draw the step, the new picture appears without a transition.
    if (!to.renderer->render(from, to.key, view.progress, out))
        return to.key;
    // Switches buffers only after a frame was drawn, so the next one goes into the image that the
    // window is not holding.
    m_nextOut ^= 1;
    return out;
}
