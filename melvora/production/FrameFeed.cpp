#include "FrameFeed.h"

#include "render/TransitionRenderer.h"
#include "util/ErrorLog.h"
#include "util/JpegIO.h"

#include <exception>

// Makes the pictures of runs. Keeps the key frames a transition needs (the
// one it leaves and the one it reaches) and one renderer, so a transition's
// frames cost one drawing pass each.
class FrameFeed::Maker
{
public:
    explicit Maker(const Setup &setup) : m_setup(setup) {}

    Frame make(int run)
    {
        const QString name = m_setup.runs[size_t(run)].name;
        try {
            const int key = FrameList::keyPosition(name);
            if (key >= 0) {
                forget(key);
                const QImage image = keyFrame(key);
                if (image.isNull())
                    log(QStringLiteral("LoadFileException(DVDForm.FIAReadFrameCanvas-0): ") + m_setup.folder + name);
                return {image, false};
            }
            int position = 0, frame = 0;
            if (FrameList::transitionOf(name, &position, &frame) && frame >= 1
                && frame <= m_setup.transitionFrames) {
                forget(position);
                const QImage from = transitionEnd(position);
                const QImage to = transitionEnd(position + 1);
                if (position != m_stylePosition) {
                    // A style the renderer does not know gives a hard cut.
                    if (!m_renderer.setStyle(m_setup.styles.value(position)))
                        m_renderer.setStyle(0);
                    m_stylePosition = position;
                }
                // The progress runs from 0 to 100; a frame is taken after
                // every fifth step, that is at 4, 9, ..., 99.
                const int progress = frame * 100 / m_setup.transitionFrames - 1;
                QImage out = m_renderer.render(from, to, progress);
                return {out.isNull() ? to : out, false};
            }
            // Any other work picture is read as it is.
            const QImage image = read(m_setup.folder + name);
            if (image.isNull())
                log(QStringLiteral("LoadFileException(DVDForm.FIAReadFrameCanvas-0): ") + m_setup.folder + name);
            return {image, false};
        } catch (const std::exception &) {
            return {QImage(), true};
        }
    }

private:
    QImage read(const QString &file) const
    {
        QImage image = JpegIO::loadPicture(file);
        if (!image.isNull() && image.size() != m_setup.size)
            image = image.scaled(m_setup.size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        return image;
    }

    // A key frame, read once; null when it cannot be read.
    QImage keyFrame(int position)
    {
        auto it = m_keys.find(position);
        if (it == m_keys.end())
            it = m_keys.emplace(position, read(m_setup.folder + FrameList::keyFrameName(position))).first;
        return it->second;
    }

    // A key frame as a transition's end: the background when it cannot be read.
    QImage transitionEnd(int position)
    {
        QImage image = keyFrame(position);
        if (!image.isNull())
            return image;
        log(QStringLiteral("LoadFileException(CaptureForm.FormActivate): ") + m_setup.folder
            + FrameList::keyFrameName(position));
        image = QImage(m_setup.size, QImage::Format_RGB32);
        image.fill(m_setup.background);
        return image;
    }

    // Key frames before `position` are not needed again.
    void forget(int position) { m_keys.erase(m_keys.begin(), m_keys.lower_bound(position)); }

    void log(const QString &line) const
    {
        if (m_setup.errors)
            m_setup.errors->append(line);
    }

    const Setup &m_setup;
    std::map<int, QImage> m_keys;
    TransitionRenderer m_renderer;
    int m_stylePosition = -1;   // the transition the renderer's style is set for
};

FrameFeed::FrameFeed(Setup setup) : m_setup(std::move(setup)), m_maker(std::make_unique<Maker>(m_setup))
{
    m_setup.ahead = std::max(1, m_setup.ahead);
    m_worker = std::thread([this] { work(); });
}

FrameFeed::~FrameFeed()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    m_worker.join();
}

QString FrameFeed::fileOf(int run) const
{
    if (run < 0 || size_t(run) >= m_setup.runs.size())
        return {};
    return m_setup.folder + m_setup.runs[size_t(run)].name;
}

void FrameFeed::work()
{
    const int runs = int(m_setup.runs.size());
    for (int run = 0; run < runs; ++run) {
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_stop || int(m_ready.size()) < m_setup.ahead; });
            if (m_stop)
                break;
            run = std::max(run, m_wanted);   // the reader has gone past these
        }
        if (run >= runs)
            break;
        Made made{run, m_maker->make(run)};
        {
            std::lock_guard lock(m_mutex);
            m_ready.push_back(std::move(made));
        }
        m_changed.notify_all();
    }
    std::lock_guard lock(m_mutex);
    m_done = true;
    m_changed.notify_all();
}

FrameFeed::Frame FrameFeed::take(int run)
{
    {
        std::unique_lock lock(m_mutex);
        m_wanted = std::max(m_wanted, run);
        for (;;) {
            while (!m_ready.empty() && m_ready.front().run < run)
                m_ready.pop_front();
            if (!m_ready.empty() || m_done || m_stop)
                break;
            m_changed.notify_all();
            m_changed.wait(lock);
        }
        m_changed.notify_all();
        if (!m_ready.empty() && m_ready.front().run == run) {
            Frame frame = std::move(m_ready.front().frame);
            m_ready.pop_front();
            m_changed.notify_all();
            return frame;
        }
    }
    // Asked for a run the worker has already passed: made here, on its own.
    if (run < 0 || size_t(run) >= m_setup.runs.size())
        return {};
    Maker maker(m_setup);
    return maker.make(run);
}
