/*
 * Turns a slideshow job into a video file in stages. Pictures become JPEG key frames in the
 * encoder folder; then either the AVI writer adds them and the rendered transition frames one by
 * one, or the engine pulls frames from a frame list and takes the sound from one joined MP3.
 * start() launches the picture work and the audio join side by side, and afterPrepare() chooses
 * the path. Worker threads report through queued calls, and m_running and m_aborted filter out
 * events that arrive late. Completion, failure and abort delete the work files, release the folder
 * lock and emit finished().
 */
#include "VideoProduction.h"

#include "AviWriter.h"
#include "EncoderWork.h"
#include "FrameFeed.h"
#include "FrameList.h"
#include "KeyFrame.h"
#include "ProductionLog.h"
#include "ProductionTexts.h"
#include "project/TransitionCatalogue.h"
#include "render/TransitionRenderer.h"
#include "util/ErrorLog.h"
#include "util/JpegIO.h"
#include "util/QVT_Programs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>
#include <QtConcurrent>

#include <algorithm>
#include <limits>

#include <cmath>

using namespace VideoFormats;

namespace {

// Used for the rendered work pictures, the frame list and the frame feed alike. They have to
// agree, or the list would name transition frames that nobody draws.
constexpr int kTransitionFrames = 20;
constexpr int kClosingStyle = transitions::kFade;  // fade into the closing picture

// Feeds the frame list to the engine. The pictures come from a feed that
// makes them ahead on a thread of its own; a still repeated for seconds is
// one run, made once and handed over as the same image.
class ListFrameSource : public FrameSource
{
public:
    // m_index is built from feed.runs before feed is moved into m_feed. This holds because members
    // are initialised in the order of their declaration, with m_index first and m_feed last.
    ListFrameSource(FrameFeed::Setup feed, ErrorLog *errors, std::function<void(const QString &)> message,
                    QString readText, QString finalizedText)
        : m_index(feed.runs), m_errors(errors), m_message(std::move(message)), m_readText(std::move(readText)),
          m_finalizedText(std::move(finalizedText)), m_feed(std::move(feed))
    {
    }

    // k counts from 1 and the index from 0, hence runOf(k - 1). With an index size of 100, last is
    // 99: requests 1 to 99 are looked up, and request 100 leaves the surface with the picture
    // before it. Going past the end is not an error, so the length limit set in startEncoding()
    // has to end the encoding.
    Answer readFrame(int k, QImage &surface) override
    {
        const qint64 last = m_index.size() - 1;
        if (k > last)
            return Answer::Continue;
        const int run = m_index.runOf(k - 1);
        if (run < 0)
            return Answer::Continue;
        m_message(QString(m_readText).replace(QStringLiteral("%d"), QString::number(k)) + QString::number(last));
        // A picture is taken from the feed when the run changes. The other frames of a still reuse
        // m_image, which QImage shares instead of copying the pixels.
        if (run != m_lastRun) {
            m_lastRun = run;
            FrameFeed::Frame frame = m_feed.take(run);
            if (frame.failed) {
                m_errors->append(QStringLiteral("LoadFileException(DVDForm.FIAReadFrameCanvas-1): ") + m_feed.fileOf(run));
                return Answer::Error;
            }
            m_image = std::move(frame.image);   // null: the frame is left as it is
        }
        if (!m_image.isNull())
            surface = m_image;
        return Answer::Continue;
    }

    void closed() override
    {
        m_message(QStringLiteral("                                  "));
        m_message(m_finalizedText);
    }

private:
    FrameList::Index m_index;
    ErrorLog *m_errors;
    std::function<void(const QString &)> m_message;
    QString m_readText;
    QString m_finalizedText;
    int m_lastRun = -1;
    QImage m_image;
    FrameFeed m_feed;   // last: its thread ends before the rest goes
};

} // namespace

VideoProduction::VideoProduction(QObject *parent) : QObject(parent)
{
    m_prepareThread.setMaxThreadCount(1);
    qRegisterMetaType<VideoProduction::Result>();
    // The watchers belong to this object's thread and deliver finished there, so afterPrepare()
    // and aviWritten() can emit signals and use the engine directly.
    connect(&m_prepare, &QFutureWatcher<PrepareResult>::finished, this, &VideoProduction::afterPrepare);
    connect(&m_avi, &QFutureWatcher<PrepareResult>::finished, this, &VideoProduction::aviWritten);
}

// The flag is set first so that the work loops leave early. The waits are needed because the
// workers and the frame source use this object's members; no finished() is emitted on this way
// out.
VideoProduction::~VideoProduction()
{
    m_aborted = true;
    m_prepare.waitForFinished();
    m_avi.waitForFinished();
    if (m_engine) {
        m_engine->stop();
        m_engine->wait();
    }
}

// For example the Melvora edition, not German, in HD gives "Melvora_EN_HD.jpg". The shipped files
// have to carry exactly these names.
QString VideoProduction::closingPictureName(bool melvoraEdition, bool german, bool hd)
{
    return QStringLiteral("%1_%2_%3.jpg")
        .arg(melvoraEdition ? u"Melvora" : u"Lumetra", german ? u"DE" : u"EN", hd ? u"HD" : u"SD");
}

// Keeps four characters, cut and not rounded: 66.666... becomes "66.6%", 87.5 stays "87.5%" and 5
// becomes "5%".
QString VideoProduction::percentText(double percent)
{
    return QString::number(percent, 'g', 15).left(4) + u'%';
}

QString VideoProduction::tr2(const char *english, const char *german) const
{
    return QString::fromUtf8(m_job.german() ? german : english);
}

QString VideoProduction::say(ProductionTexts::Id id) const
{
    return ProductionTexts::text(id, m_job.languageWord);
}

// The table filled in start() comes first, and a missing or empty entry falls back to the built-in
// wording. A number added here must also join the list in start(), or its translation is never
// looked up. An unknown number gives an empty text.
QString VideoProduction::text(int number) const
{
    const QString table = m_texts.value(number);
    if (!table.isEmpty())
        return table;
    switch (number) {
    case 2401: return tr2("Working: please wait...", "Arbeite: Bitte warten...");
    case 12001: return tr2("The video production was aborted.", "Die Erstellung des Videos wurde abgebrochen.");
    case 12002: return tr2("Frame", "Bild");
    case 12003: return tr2("added", "hinzugefügt");
    case 12004: return tr2("Converted:", "Konvertiert:");
    case 12005: return tr2("Converting pictures", "Konvertiere Bilder");
    case 12007: return tr2("The video is finished.", "Das Video ist fertig.");
    case 12008: return tr2("The video could not be created.", "Das Video konnte nicht erstellt werden.");
    }
    return {};
}

// Without a log this does nothing. start() relies on that when another production holds the
// folder: failToStart() then leaves the other one's log file alone.
void VideoProduction::log(const QString &line)
{
    if (m_log)
        m_log->append(line);
}

// For calls from worker threads: the signal is emitted later in this object's thread, in the order
// of posting. Lines still waiting are dropped when the object is destroyed.
void VideoProduction::post(const QString &line)
{
    QMetaObject::invokeMethod(this, [this, line] { emit message(line); }, Qt::QueuedConnection);
}

void VideoProduction::postStatus(const QString &t)
{
    QMetaObject::invokeMethod(this, [this, t] { emit status(t); }, Qt::QueuedConnection);
}

// Stops at 90 percent because the step total is an estimate; reportCompleted() sends the 100.
void VideoProduction::step()
{
    const double percent = std::min(90.0, ++m_steps * 100.0 / m_totalSteps);
    QMetaObject::invokeMethod(this, [this, percent] { emit progress(int(percent), percentText(percent)); },
                              Qt::QueuedConnection);
}

// Answers false just when a production is already running. Later failures, a busy encoder folder
// included, still answer true and arrive through finished(), so the caller has to listen for that
// signal.
bool VideoProduction::start(const VideoJob &job)
{
    if (m_running)
        return false;
    m_job = job;
    if (!m_job.styleOfName)
        m_job.styleOfName = [](const QString &name) { return StyleOfName(name); };
    // The numbered texts are looked up here, once: the picture work reads
    // them from other threads.
    m_texts.clear();
    if (m_job.translate)
        for (int number : {2401, 12001, 12002, 12003, 12004, 12005, 12007, 12008})
            m_texts.insert(number, m_job.translate(number));
    m_running = true;
    m_aborted = false;
    m_result = {};
    m_frameList.clear();
    m_outputFile.clear();
    m_skipped.clear();
    m_steps = 0;
    m_videoTask = -1;
    m_audio = {};

    emit progress(0, QStringLiteral("0%"));
    emit status(text(2401));

    // One production at a time in an encoder folder; the other one may be
    // in another process (a second program window, melvora-make).
    // A folder that cannot be written fails later, at the first work file.
    QDir().mkpath(m_job.encoderFolder);
    auto lock = std::make_unique<EncoderWork::Lock>(m_job.encoderFolder);
    // Three outcomes: the lock is taken and kept until deleteWorkFiles(); another production holds
    // it and this one is turned away; or the folder name is empty or locking fails for another
    // reason, and the work goes on without a lock.
    if (!m_job.encoderFolder.isEmpty() && lock->tryLock()) {
        m_workLock = std::move(lock);
    } else if (!m_job.encoderFolder.isEmpty() && lock->error() == QLockFile::LockFailedError) {
        m_log.reset();   // the log file is the other production's
        const QString busy = QStringLiteral("***Another production is using the folder ") + m_job.encoderFolder;
        // Reported once the caller listens, like every other failure.
        QMetaObject::invokeMethod(
            this,
            [this, busy] {
                if (m_running && !m_workLock)   // not stopped or started again meanwhile
                    failToStart(busy);
            },
            Qt::QueuedConnection);
        return true;
    }

    // Opened and cleared after the busy case has left, since clear() deletes the file that the
    // other production would be writing.
    m_log = std::make_unique<ProductionLog>(m_job.logFile);
    m_log->clear();
    log(QStringLiteral("BEGIN"));

    const bool pal = m_job.norm == Norm::Pal;
    const QString code = m_job.code;
    // Size and rate are set before the audio join and the picture thread start: plannedLengthUs()
    // needs the rate, convertKeyFrame() the size.
    m_size = VideoFormats::frameSize(code, m_job.norm, m_job.resolutionIndex, m_job.gp3Index);
    m_rate = frameRate(code, m_job.norm, m_job.gp3Index);
    if (code == u"VCD" || code == u"SVCD" || code == u"DVD")
        log(QStringLiteral("MODE: ") + (pal ? QStringLiteral("PAL ") : QStringLiteral("NTSC ")) + code);
    else if (aviPath() && !m_job.aviCodec.isEmpty())
        log(QStringLiteral("MODE: ") + m_job.aviCodec);
    else
        log(QStringLiteral("MODE: ") + code);

    // What a production that was killed left goes first.
    EncoderWork::removeFiles(m_job.encoderFolder);
    log(QStringLiteral("Alle alten *.mp3 *.wav *.mpeg *.avi *.bmp Dateien im Ordner \\encoder\\ wurden gelöscht"));

    emit messagesCleared();
    emit status(say(ProductionTexts::Id::PreparePictures));
    // Ten pictures give 24 steps. Converting them takes 10 and the transition loop at most 11, so
    // the bar ends near 87.5 percent. The lower bound of 1 keeps step() from dividing by zero when
    // there are no pictures.
    m_totalSteps = std::max(1, int(std::nearbyint(m_job.pictures.size() * 2 * 1.2)));
    createEngine();
    // The AVI path writes no sound track.
    if (!m_job.audioFiles.isEmpty() && !aviPath())
        beginAudioJoin();
    // The picture work runs on a thread of its own, so that both threads of
    // the shared pool convert pictures.
    m_prepare.setFuture(QtConcurrent::run(&m_prepareThread, [this] { return prepareFrames(); }));
    return true;
}

// Writes one key frame: position 0 is the opening, 1 to n are the pictures and n + 1 is the
// closing picture. An unreadable source still gives a frame, just without its picture, so false
// means that the frame could not be saved. Two pool threads can be in here at once, which is why
// m_skipped is guarded by a mutex.
bool VideoProduction::convertKeyFrame(int position, const QString &source, const QString &caption, bool withText)
{
    ErrorLog errors(m_job.errorLogFile, m_job.melvoraEdition ? QStringLiteral("Melvora") : QStringLiteral("Lumetra"));
    JpegIO::DecodeError why = JpegIO::DecodeError::None;
    const QImage picture = KeyFrame::loadForFrame(source, m_size, &why);
    if (picture.isNull()) {
        errors.append(QStringLiteral("LoadFileException(DVDForm.ConvertPicture): ") + encoderFile(QStringLiteral("Temp.jpg")));
        // The slide stays empty; the caller learns which picture it was.
        const QString reason = JpegIO::errorText(why);
        errors.append(source + QStringLiteral(": ") + reason);
        // The opening frame at position 0 is made by the program itself and is not listed among
        // the user's skipped pictures.
        if (position > 0) {
            QMutexLocker lock(&m_skippedMutex);
            m_skipped << QFileInfo(source).fileName() + QStringLiteral(" (") + reason + u')';
        }
    }
    KeyFrame::Caption c;
    c.visible = withText && m_job.textVisible;
    c.fontName = m_job.fontName;
    c.bold = m_job.bold;
    c.color = m_job.textColor;
    c.offset = m_job.textOffset;
    // presetResolution() answers -1 when the user chooses the size; the job's own index counts in
    // that case alone.
    const int resolution = presetResolution(m_job.code, m_job.norm) >= 0 ? presetResolution(m_job.code, m_job.norm)
                                                                          : m_job.resolutionIndex;
    c.pointSize = KeyFrame::captionPointSize(m_job.code, resolution, m_job.gp3Index);
    const QImage frame = KeyFrame::render(picture, m_size, m_job.background, c, caption);
    return JpegIO::saveFile(frame, encoderFile(FrameList::keyFrameName(position)), 100);
}

// Writes the frames that lead from key frame position to position + 1. An unreadable key frame is
// replaced by a plain background, so one bad file does not end the production; false means that a
// frame could not be saved.
bool VideoProduction::renderTransition(int position, int style)
{
    ErrorLog errors(m_job.errorLogFile, m_job.melvoraEdition ? QStringLiteral("Melvora") : QStringLiteral("Lumetra"));
    auto load = [&](int p) {
        const QString file = encoderFile(FrameList::keyFrameName(p));
        QImage image = JpegIO::loadPicture(file);
        if (image.isNull()) {
            errors.append(QStringLiteral("LoadFileException(CaptureForm.FormActivate): ") + file);
            image = QImage(m_size, QImage::Format_RGB32);
            image.fill(m_job.background);
        }
        // The renderer is to get two images of the frame size, so a work picture of another size
        // is scaled to it.
        return image.size() == m_size ? image : image.scaled(m_size);
    };
    const QImage from = load(position);
    const QImage to = load(position + 1);
    TransitionRenderer renderer;
    renderer.setStyle(style);
    QImage frame;
    // The progress runs from 0 to 100; a frame is taken after every fifth step.
    for (int f = 1; f <= kTransitionFrames; ++f) {
        // A stop answers true so that it is not taken for a write error; prepareFrames() finds out
        // about an abort by testing m_aborted.
        if (workStopped())
            return true;
        // f * 5 - 1 runs from 4 for the first frame to 99 for the twentieth. Where the renderer
        // answers false, the target picture stands in for the frame.
        if (!renderer.render(from, to, f * 5 - 1, frame))
            frame = to;
        if (!JpegIO::saveFile(frame, encoderFile(FrameList::transitionFrameName(position, f, aviPath())), 100))
            return false;
    }
    return true;
}

// Runs on m_prepareThread and hands conversions to the shared pool, then collects their results in
// order. An abort leaves with a result that says nothing about it, since afterPrepare() tests
// m_aborted before looking at it.
VideoProduction::PrepareResult VideoProduction::prepareFrames()
{
    PrepareResult result;
    const int n = int(m_job.pictures.size());
    postStatus(text(12005));
    log(QStringLiteral("START: Convert pictures for video"));

    const QString temp = encoderFile(QStringLiteral("Temp.jpg"));
    // A plain picture in the background colour becomes key frame 0, from which the first
    // transition starts.
    QImage opening(1600, 1200, QImage::Format_RGB888);
    opening.fill(m_job.background);
    if (!JpegIO::saveFile(opening, temp, 100) || !convertKeyFrame(0, temp, QString(), true))
        return {false, QStringLiteral("***Cannot write: ") + m_job.encoderFolder};

    // The pictures are converted two at a time; their lines are written in
    // list order.
    struct Converted {
        bool saved = false;
    };
    QList<int> positions;
    for (int i = 1; i <= n; ++i)
        positions << i;
    QFuture<Converted> pictures = QtConcurrent::mapped(positions, [this](int i) {
        Converted c;
        // A stopped item reports saved as false. The loop below does not mistake this for a write
        // error, because it tests m_aborted first, and after a real write error it reads no
        // further results.
        if (workStopped())
            return c;
        // Const access only (at()): the job's lists are shared with the
        // caller's copy, and operator[] would detach them on two threads at
        // once, handing one of them an empty picture name.
        const VideoPicture &pic = m_job.pictures.at(i - 1);
        c.saved = convertKeyFrame(i, m_job.projectFolder + pic.fileName.trimmed(), pic.text.trimmed(), true);
        return c;
    });
    for (int i = 1; i <= n; ++i) {
        // Waits for this one picture, so log and progress move on while later pictures are still
        // being converted.
        const Converted c = pictures.resultAt(i - 1);
        if (m_aborted)
            break;
        if (!c.saved) {
            // The remaining work stops; the production fails below. The
            // abort flag is not used for that: an abort from the window
            // meanwhile must stay in force.
            m_workFailed = true;
            pictures.waitForFinished();
            // Cleared after the last conversion has ended, or the remaining ones would carry on.
            // start() does not reset this flag, so leaving it set would stop the next production's
            // work too.
            m_workFailed = false;
            return {false, QStringLiteral("***Cannot write: ") + encoderFile(FrameList::keyFrameName(i))};
        }
        postStatus(say(ProductionTexts::Id::ConvertingPicture).arg(i).arg(n));
        const QString base = FrameList::keyFrameName(i).chopped(10);
        log(QStringLiteral("     Bild konvertiert: ") + m_job.pictures.at(i - 1).fileName.trimmed()
            + QStringLiteral("    NACH    encoder\\") + base);
        post(text(12004) + u' ' + base);
        step();
    }
    pictures.waitForFinished();
    if (m_aborted)
        return result;

    // Resolution indexes 0 to 5 take the HD closing picture and higher ones the SD picture. 3GP
    // has a size list of its own and takes SD whatever the index says.
    const bool hd = (presetResolution(m_job.code, m_job.norm) >= 0 ? presetResolution(m_job.code, m_job.norm)
                                                                    : m_job.resolutionIndex)
            <= 5
        && m_job.code != u"3GP";
    const QString closing =
        m_job.closingPictureFolder + closingPictureName(m_job.melvoraEdition, m_job.german(), hd);
    // QFile::copy() does not overwrite, so the opening picture has to go first. If the copy fails,
    // convertKeyFrame() finds no picture and still writes an empty closing frame.
    QFile::remove(temp);
    QFile::copy(closing, temp);
    if (m_job.branding && !convertKeyFrame(n + 1, temp, QString(), false))
        return {false, QStringLiteral("***Cannot write: ") + encoderFile(FrameList::keyFrameName(n + 1))};

    postStatus(say(ProductionTexts::Id::CalculatingSlides));
    QList<QPair<int, int>> transitions;  // position, style
    // Transition p leads into key frame p + 1, which is picture p in the zero-based list, so it
    // uses that picture's effect. With three pictures, p = 0 to 2 use their effects and p = 3
    // fades into the closing picture; without branding that frame does not exist and p = 3 is
    // skipped.
    for (int p = 0; p <= n; ++p) {
        if (!QFile::exists(encoderFile(FrameList::keyFrameName(p + 1))))
            continue;
        const int style = p + 1 <= n ? m_job.styleOfName(m_job.pictures.at(p).effect) : kClosingStyle;
        transitions << qMakePair(p, style);
    }
    // The engine path draws transition frames while it encodes (FrameFeed);
    // only the AVI writer reads them as work pictures.
    QFuture<bool> rendered;
    if (aviPath())
        rendered = QtConcurrent::mapped(transitions, [this](const QPair<int, int> &t) {
            return workStopped() ? true : renderTransition(t.first, t.second);
        });
    // On the AVI path this waits for each rendered transition in order. On the engine path nothing
    // is rendered yet, and the loop just reports its lines and steps.
    for (int i = 0; i < transitions.size(); ++i) {
        const bool ok = aviPath() ? rendered.resultAt(i) : true;
        if (m_aborted)
            break;
        if (!ok) {
            m_workFailed = true;
            rendered.waitForFinished();
            m_workFailed = false;
            return {false, QStringLiteral("***Cannot write: ") + m_job.encoderFolder};
        }
        const int p = transitions[i].first;
        const QString line = say(ProductionTexts::Id::CalculatingSlide).arg(p + 1).arg(n);
        postStatus(line);
        log(line);
        step();
    }
    // On the engine path the future was never given any work. A default-constructed QFuture counts
    // as finished, so this returns at once.
    rendered.waitForFinished();
    if (m_aborted)
        return result;
    // Has to be gone before the AVI path starts, because startAvi() lists the folder's *.jpg files
    // as frames.
    QFile::remove(temp);
    log(QStringLiteral("FERTIG: Bilder für Video konvertieren"));
    return result;
}

// Continues in this object's thread once the pictures are done. The AVI path goes straight to its
// writer. The engine path builds the frame list and then starts encoding, or, when there is music,
// lets reportAudioJoin() wait for the join, so the encoder starts after the slower of the two.
void VideoProduction::afterPrepare()
{
    if (m_aborted || !m_running)
        return;
    const PrepareResult prepared = m_prepare.result();
    if (!prepared.ok) {
        failToStart(prepared.error);
        return;
    }
    emit status(say(ProductionTexts::Id::LoadingAudio));
    if (m_job.audioFiles.isEmpty()) {
        log(QStringLiteral("KEINE AUDIO DATEI FÜR ") + (m_job.melvoraEdition ? QStringLiteral("DAS MELVORA") : QStringLiteral("DIE DIASHOW"))
            + QStringLiteral(" AUSGEWÄHLT"));
    } else {
        emit status(say(ProductionTexts::Id::PreparingAudio));
        log(QStringLiteral("START: AUDIO"));
    }
    if (aviPath()) {
        startAvi();
        return;
    }
    buildFrameList();
    if (m_job.audioFiles.isEmpty())
        startEncoding();
    else
        reportAudioJoin();
}

// Has to run before beginAudioJoin(), which gives the engine its first task. The same engine later
// encodes the video, so its progress and terminated events serve both tasks in turn.
void VideoProduction::createEngine()
{
    m_engine = std::make_unique<VideoEngine>();
    m_engine->setLogLevel(-8);  // quiet
    connect(m_engine.get(), &VideoEngine::terminated, this, &VideoProduction::onEngineTerminated);
    connect(m_engine.get(), &VideoEngine::progress, this, &VideoProduction::onEngineProgress);
    connect(m_engine.get(), &VideoEngine::log, this, [this](qint64 thread, int level, const QString &msg) {
        emit message(u'#' + QString::number(thread) + u'.' + QString::number(level) + QStringLiteral(": ") + msg);
    });
}

void VideoProduction::buildFrameList()
{
    log(QStringLiteral("Start: AVI"));
    // The key frames in the folder and the transition frames between them,
    // which the frame feed draws when the encoder reaches them.
    QList<int> keys;
    for (const QString &name : QDir(m_job.encoderFolder).entryList({QStringLiteral("*.jpg")}, QDir::Files))
        if (const int position = FrameList::keyPosition(name); position >= 0)
            keys << position;
    // The folder lists names in text order; the frame list needs the positions in number order.
    std::sort(keys.begin(), keys.end());
    QFile::remove(m_job.videoFolder + m_job.safeTitle + u'_' + m_job.code + QStringLiteral(".avi"));
    emit status(say(ProductionTexts::Id::AddPictures));
    FrameList::Runs list = frameListOf(keys);
    log(QStringLiteral("     Start: AviWriter"));
    // Counted before the list is moved away. The lower bound of 1 keeps onEngineProgress() from
    // dividing by zero.
    m_frameTotal = std::max<qint64>(1, FrameList::frameCount(list));
    m_frameList = std::move(list);
}

// Used for the real list and for the forecast in plannedLengthUs(), so both follow the same timing
// rules.
FrameList::Runs VideoProduction::frameListOf(const QList<int> &keyPositions) const
{
    return FrameList::build(FrameList::workNames(keyPositions, kTransitionFrames),
                            [this](int position) { return secondsOfKeyFrame(position); }, m_rate.frameMs());
}

// The audio join needs a length before any key frame is on disk, so this assumes that all of them
// will be written: three pictures with branding give positions 0 to 4, without it 0 to 3.
qint64 VideoProduction::plannedLengthUs() const
{
    QList<int> keys;
    const int n = int(m_job.pictures.size());
    for (int p = 0; p <= n + (m_job.branding ? 1 : 0); ++p)
        keys << p;
    return FrameList::lengthUs(FrameList::frameCount(frameListOf(keys)), m_rate.frameMs());
}

// The opening frame stands for 1 second and the closing picture for 4. A picture's time comes from
// its time text, such as "5 sec"; key frame 1 is picture 0 in the list.
double VideoProduction::secondsOfKeyFrame(int position) const
{
    const int n = int(m_job.pictures.size());
    if (position == 0)
        return 1;
    if (position <= n)
        return FrameList::secondsOfTimeText(m_job.pictures.at(position - 1).timeText, 4);
    return 4;
}

// The AVI path: the frames go one by one to an AVI writer on a worker
// thread; every added frame is logged and counted.
void VideoProduction::startAvi()
{
    log(QStringLiteral("Start: AVI"));
    const QDir dir(m_job.encoderFolder);
    QStringList files;
    for (const QString &name : FrameList::sortedNames(dir.entryList({QStringLiteral("*.jpg")}, QDir::Files)))
        files << encoderFile(name);
    QFile::remove(m_job.videoFolder + m_job.safeTitle + u'_' + m_job.code + QStringLiteral(".avi"));
    log(QStringLiteral("     AviWriter: File not exist Input.wav --> creating AVI without Audio"));
    const QString name = m_job.safeTitle + u'_' + (m_job.aviCodec.isEmpty() ? m_job.code : m_job.aviCodec) + u'-'
        + QString::number(m_size.width()) + u'x' + QString::number(m_size.height()) + QStringLiteral(".avi");
    m_outputFile = m_job.videoFolder + name;
    const QString temp = m_job.videoFolder + QStringLiteral("~AWTemp") + name;
    QDir().mkpath(m_job.videoFolder);
    const int n = int(m_job.pictures.size());
    const int bmpFiles = int(dir.entryList({QStringLiteral("*.bmp")}, QDir::Files).size());
    // A rough forecast from the default time, not the pictures' own times: ten pictures at 4
    // seconds and no *.bmp files give (100 * 10 - 10) * 2 * 1.4 = 2772 steps.
    m_totalSteps = std::max(
        1, int(std::nearbyint((bmpFiles + std::nearbyint(m_job.defaultPictureSeconds * 25.0) * n - n) * 2 * 1.4)));
    m_steps = 0;
    emit status(say(ProductionTexts::Id::AddPictures));
    // The worker reads m_outputFile and the step counters, so they are set before it starts. The
    // file list and the temporary name travel as copies.
    m_avi.setFuture(QtConcurrent::run([this, files, temp] { return writeAvi(files, m_outputFile, temp); }));
}

// Runs on a pool thread and answers through its result. An abort or a closing program gives a
// failure with an empty error text; aviWritten() ignores it after an abort and otherwise puts the
// general failure text in its place.
VideoProduction::PrepareResult VideoProduction::writeAvi(const QStringList &files, const QString &output,
                                                         const QString &temp)
{
    ErrorLog errors(m_job.errorLogFile, m_job.melvoraEdition ? QStringLiteral("Melvora") : QStringLiteral("Lumetra"));
    AviWriter writer;
    writer.fileName = output;
    writer.tempFileName = temp;
    writer.width = m_size.width();
    writer.height = m_size.height();
    writer.frameTimeMs = 40;
    writer.stretch = false;
    writer.quality = m_job.aviQuality;
    writer.options = m_job.aviOptions;
    QString error;
    if (!writer.selectCompressor(m_job.aviCodec, &error))
        return {false, error};
    writer.compressOnAdd = !writer.compressor().isEmpty();
    // Carries an abort or a closing program into the writer; the loops below test the same two
    // conditions between frames.
    writer.progress = [this](qint64, bool *abort) {
        *abort = m_aborted || ApplicationClosing();
        step();
    };

    // The frame shown for a picture that cannot be read.
    QImage blank(m_size, QImage::Format_RGB888);
    blank.fill(m_job.background);
    QString lastFile;
    QImage last;
    qint64 added = 0;
    const double frameMs = m_rate.frameMs();
    // Adds one frame. The last picture is kept, so a still repeated a hundred times is decoded
    // once. A file that has vanished is passed over as a success, while an unreadable one becomes
    // a blank frame.
    auto addFile = [&](const QString &file) -> bool {
        if (!QFile::exists(file))
            return true;
        if (file != lastFile) {
            lastFile = file;
            last = JpegIO::loadPicture(file);
            if (last.isNull()) {
                errors.append(QStringLiteral("LoadFileException(DVDForm.AddBMPToDivX): ") + file);
                last = blank;
            }
        }
        if (added == 0 && !writer.initVideo(last, &error))
            return false;
        if (!writer.addFrame(last, &error)) {
            // A stop during the abort also makes addFrame() fail; that is no bad picture and is
            // not reported as one.
            if (m_aborted)
                return false;
            post(QStringLiteral("Cannot load bitmap because: ") + error);
            log(QStringLiteral("     AviWriter Bitmap Add Failed: ") + QFileInfo(file).fileName());
            return false;
        }
        ++added;
        log(QStringLiteral("     AviWriter1.Bitmaps.Add: ") + QFileInfo(file).fileName());
        post(u' ' + text(12002) + u' ' + QString::number(added) + u' ' + text(12003));
        return true;
    };
    for (const QString &file : files) {
        if (m_aborted || ApplicationClosing())
            break;
        const int position = FrameList::keyPosition(QFileInfo(file).fileName());
        // A still is repeated for as many frames as its time holds at the
        // norm's frame duration, though each AVI frame lasts 40 ms.
        const qint64 repeat =
            position < 0 ? 1 : FrameList::repeatCount(std::trunc(secondsOfKeyFrame(position) * 1000) / 1000, frameMs);
        for (qint64 i = 0; i < repeat && !m_aborted && !ApplicationClosing(); ++i)
            if (!addFile(file))
                return {false, error};
    }
    if (m_aborted || ApplicationClosing())
        return {false, QString()};
    // The video is opened with the first frame, so without one there is nothing that finish()
    // could complete.
    if (added == 0)
        return {false, QStringLiteral("No frames to write")};
    log(QStringLiteral("     Start: AviWriter"));
    if (!writer.finish(&error))
        return {false, error};
    log(QStringLiteral("     Fertig: AviWriter"));
    return {true, QString()};
}

void VideoProduction::aviWritten()
{
    if (m_aborted || !m_running)
        return;
    const PrepareResult written = m_avi.result();
    if (!written.ok) {
        failToStart(written.error.isEmpty() ? text(12008) : QStringLiteral("***") + written.error);
        return;
    }
    deleteWorkFiles();
    m_frameList.clear();
    log(QStringLiteral("Completed: AVI"));
    log(QStringLiteral("Completed"));
    // Cleared before reportCompleted() emits finished(), so a slot of that signal can start the
    // next production right away.
    m_running = false;
    m_result = {};
    reportCompleted();
}

// The common end of both paths. The mutex is held just for copying the skipped pictures and is
// free again when finished() runs the caller's slots.
void VideoProduction::reportCompleted()
{
    emit message(QString());
    emit message(text(12007));
    emit status(text(12007));
    log(text(12007));
    emit progress(100, QString());
    m_result.completed = true;
    m_result.outputFile = m_outputFile;
    {
        QMutexLocker lock(&m_skippedMutex);
        m_result.skippedPictures = m_skipped;
    }
    emit finished(m_result);
}

// The audio titles are joined while the pictures are converted: the join
// keeps a core busy that the picture work leaves idle at times. Its messages
// and log lines still come in their place, after the pictures.
void VideoProduction::beginAudioJoin()
{
    m_audio = {};
    const int task = m_engine->addTask(m_job.audioFiles.first());
    bool ok = task >= 0;
    for (int i = 1; ok && i < m_job.audioFiles.size(); ++i)
        ok = m_engine->addInput(task, m_job.audioFiles.at(i));
    // The failure is just stored here, because the picture work is about to start. With running
    // and done both false, reportAudioJoin() turns it into the production's failure after the
    // pictures.
    if (!ok) {
        m_audio.error = QStringLiteral("***Audio open error: ") + m_engine->lastError();
        m_engine->removeTask(task);
        return;
    }
    EngineOutput o;
    o.fileName = encoderFile(QStringLiteral("temp.mp3"));
    o.videoOff = true;
    o.joinInputs = true;
    o.audioCodec = QStringLiteral("libmp3lame");
    o.sampleRate = 44100;
    o.audioBitRate = qint64(m_job.audioKbit) * 1000;
    // The video takes only as much music as it lasts; the join stops a
    // second behind that instead of coding titles nobody hears.
    o.lengthUs = plannedLengthUs() + 1000000;
    if (!m_engine->setOutput(task, o)) {
        m_audio.error = QStringLiteral("***Cannot convert, error: ") + m_engine->lastError();
        m_engine->removeTask(task);
        return;
    }
    m_audio.running = m_engine->start();
    if (!m_audio.running)
        m_audio.error = QStringLiteral("***Audio open error: ") + m_engine->lastError();
}

// Catches up with a join that has been going on unseen: it announces the titles read so far and
// sets waiting, after which onEngineProgress() announces further ones as they come. If the join is
// already over, its end is handled here; otherwise onEngineTerminated() does it.
void VideoProduction::reportAudioJoin()
{
    log(QStringLiteral("Converting Audiofiles"));
    if (!m_audio.running && !m_audio.done) {
        failToStart(m_audio.error);
        return;
    }
    emit message(QString());
    emit message(say(ProductionTexts::Id::ConvertingAudioWait));
    emit message(QString());
    for (int i = 0; i <= m_audio.inputsSeen; ++i)
        audioInputMessage(i);
    m_audio.waiting = true;
    if (m_audio.done)
        audioJoined();
}

void VideoProduction::audioInputMessage(int index)
{
    emit message(say(ProductionTexts::Id::ConvertingAudioNumber) + QString::number(index + 1));
    emit message(QString());
}

void VideoProduction::audioJoined()
{
    m_audio.waiting = false;
    if (!m_audio.error.isEmpty()) {
        failToStart(m_audio.error);
        return;
    }
    log(QStringLiteral("Audiofiles converted"));
    startEncoding();
}

// Hands the frame list to the engine as a frame source, adds the joined MP3 when there is music,
// and starts the video task. Steps that fail end in failToStart(), which also removes the work
// files.
void VideoProduction::startEncoding()
{
    const bool withAudio = !m_job.audioFiles.isEmpty();
    // Used by the frame source and its feed. The shared pointer's deleter frees it later; the
    // early return below comes before that pointer exists and has to delete it by hand.
    ErrorLog *errors = new ErrorLog(m_job.errorLogFile, m_job.melvoraEdition ? QStringLiteral("Melvora")
                                                                             : QStringLiteral("Lumetra"));
    // The engine counts frames in an int.
    if (m_frameTotal >= std::numeric_limits<int>::max()) {
        delete errors;
        failToStart(QStringLiteral("***Cannot convert, error: the show is too long for a video"));
        return;
    }
    FrameFeed::Setup feed;
    feed.runs = m_frameList;
    feed.folder = m_job.encoderFolder;
    feed.size = m_size;
    feed.background = m_job.background;
    feed.errors = errors;
    feed.transitionFrames = kTransitionFrames;
    const int n = int(m_job.pictures.size());
    // The same assignment of styles as in prepareFrames(), looked up now because the feed draws
    // the transitions during encoding.
    for (int p = 0; p <= n; ++p)
        feed.styles.insert(p, p + 1 <= n ? m_job.styleOfName(m_job.pictures.at(p).effect) : kClosingStyle);
    auto source = std::shared_ptr<ListFrameSource>(
        new ListFrameSource(std::move(feed), errors, [this](const QString &line) { post(line); },
                            say(ProductionTexts::Id::ReadFrame) + say(ProductionTexts::Id::Of),
                            say(ProductionTexts::Id::VideoFinalized)),
        [errors](ListFrameSource *s) {
            // The source goes first: its feed still holds the error log until the feed's thread
            // has ended.
            delete s;
            delete errors;
        });
    m_videoTask = m_engine->addTask(source, m_rate, m_size);
    if (m_videoTask < 0) {
        emit message(QString());
        failToStart(QStringLiteral("***File open error: ") + m_engine->lastError());
        return;
    }
    if (withAudio && !m_engine->addInput(m_videoTask, encoderFile(QStringLiteral("temp.mp3")))) {
        failToStart(QStringLiteral("***Audio open error: ") + m_engine->lastError());
        return;
    }
    const Profile profile = VideoFormats::profile(m_job.code, m_job.norm, m_job.resolutionIndex, m_job.gp3Index,
                                                  m_job.audioKbit);
    EngineOutput o = EngineOutput::fromProfile(profile, m_job.norm);
    m_outputFile = m_job.videoFolder + outputFileName(m_job.safeTitle, m_job.code, m_size);
    o.fileName = m_outputFile;
    o.frameSize = m_size;
    // This limit ends the encoding, as ListFrameSource goes on answering Continue after its last
    // frame. It also cuts music that is longer than the show: 1000 frames of 40 ms leave room for
    // 40 seconds.
    o.lengthUs = FrameList::lengthUs(FrameList::frameCount(m_frameList), m_rate.frameMs());
    o.audioOff = !withAudio;
    QDir().mkpath(m_job.videoFolder);
    if (!m_engine->setOutput(m_videoTask, o)) {
        const QString error = m_engine->lastError();
        m_engine->removeTask(m_videoTask);
        failToStart(QStringLiteral("***Cannot convert, error: ") + error);
        return;
    }
    log(QStringLiteral("Start Converting Video"));
    if (!m_engine->start())
        failToStart(QStringLiteral("***Cannot convert, error: ") + m_engine->lastError());
}

// While the join runs, progress is about music titles, afterwards about video frames. inputIndex
// counts from 0 and may jump; going from 0 to 2 announces titles 2 and 3. Before waiting is set,
// titles are just counted for reportAudioJoin().
void VideoProduction::onEngineProgress(const EngineProgress &p)
{
    if (m_aborted)
        return;
    if (m_audio.running) {
        while (p.inputIndex > m_audio.inputsSeen) {
            ++m_audio.inputsSeen;
            if (m_audio.waiting)
                audioInputMessage(m_audio.inputsSeen);
        }
        return;
    }
    const double percent = std::min(90.0, p.frames * 100.0 / m_frameTotal);
    emit progress(int(percent), percentText(percent));
}

// The first end belongs to the join when there is one. Clearing running makes the next event count
// as the video's. The join's end leads on to encoding at once if the pictures are done, and
// otherwise stays noted in done. Events after a failure or an abort are dropped.
void VideoProduction::onEngineTerminated(const EngineTerminate &t)
{
    if (m_aborted || !m_running)
        return;
    if (m_audio.running) {
        m_audio.running = false;
        m_audio.done = true;
        if (!t.finished)
            m_audio.error = QStringLiteral("***Audio open error: ") + t.error;
        if (m_audio.waiting)
            audioJoined();
        return;
    }
    finish(t);
}

// The engine is stopped and waited for first, since a join may still be writing into the encoder
// folder whose files are deleted next. The end event of the stopped task finds m_running false and
// is ignored.
void VideoProduction::failToStart(const QString &messageLine)
{
    if (m_engine) {
        m_engine->stop();
        m_engine->wait();
    }
    emit message(messageLine);
    deleteWorkFiles();
    emit message(text(12008));
    log(messageLine);
    log(text(12008));
    emit progress(0, QStringLiteral("0%"));
    m_running = false;
    m_result = {};
    m_result.error = messageLine;
    emit finished(m_result);
}

// Ends the video task. The work files go in either case; after that a failure sets the progress
// back to 0 and reports the engine's error, or the general text when it gave none.
void VideoProduction::finish(const EngineTerminate &t)
{
    m_frameList.clear();
    deleteWorkFiles();
    QFile::remove(encoderFile(QStringLiteral("temp.mp3")));
    log(QStringLiteral("     Fertig: AviWriter"));
    m_running = false;
    m_result = {};
    if (!t.finished) {
        // A failed encoding is never reported as complete.
        const QString error = t.error.isEmpty() ? text(12008) : t.error;
        emit warning(error);
        emit message(QString());
        emit message(text(12008));
        log(QStringLiteral("ERROR: ") + error);
        log(text(12008));
        emit progress(0, QStringLiteral("0%"));
        m_result.error = error;
        emit finished(m_result);
        return;
    }
    log(QStringLiteral("Completed: ") + m_job.code);
    reportCompleted();
}

// Blocks until the workers and the engine have ended, so nothing writes into the folder when its
// files are deleted. Waiting in this thread cannot lock up on the workers' reports, because these
// are queued and not waited for. The flag stays set until the next start(), so late events are
// dropped.
void VideoProduction::abort()
{
    if (!m_running)
        return;
    m_aborted = true;
    if (m_engine)
        m_engine->stop();
    m_prepare.waitForFinished();
    m_avi.waitForFinished();
    if (m_engine)
        m_engine->wait();
    emit message(QString());
    emit message(text(12001));
    deleteWorkFiles();
    QFile::remove(encoderFile(QStringLiteral("temp.mp3")));
    m_running = false;
    m_result = {};
    m_result.aborted = true;
    emit finished(m_result);
}

void VideoProduction::deleteWorkFiles()
{
    // Without the lock the files belong to another production.
    if (!m_workLock)
        return;
    // Deleted while the lock is still held; released earlier, another production could move in and
    // lose its new files. A second call finds no lock and does nothing.
    EncoderWork::removeFiles(m_job.encoderFolder);
    m_workLock.reset();
}
