/*
 * Encodes tasks through FFmpeg, one after another, on a single worker thread. The caller collects
 * tasks and their outputs first; starting the engine hands those with an output to the worker and
 * empties the list. For each task a job opens the encoders and the container, then alternates
 * between sound, which is decoded and resampled into a fifo, and pictures, which a second thread
 * prepares ahead. A job writes to a ".part" file that takes the final name only after success.
 * Errors are thrown as Failure and end up as text in the terminated signal, while a stop is a
 * shared flag that the job polls between frames.
 */
#include "VideoEngine.h"

#include "AvError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libavutil/time.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace {

// FFmpeg logs through one global callback; it hands each line to the engine
// whose task runs on the calling thread.
struct LogSink {
    // Null means that no task runs on this thread, and its log lines are dropped.
    VideoEngine *engine = nullptr;
    int level = AV_LOG_QUIET;
};
// Each thread has its own copy, so lines logged on threads that never set it, such as a codec's
// own threads, find no engine and are dropped.
thread_local LogSink t_logSink;

void avLogCallback(void *avcl, int level, const char *fmt, va_list vl)
{
    const LogSink sink = t_logSink;
    if (!sink.engine || level > sink.level)
        return;
    // A longer message is cut to fit this buffer, including its terminating zero.
    char line[1024];
    // Starts at 1 for each call, so the context prefix is printed even when a message continues an
    // earlier one.
    int prefix = 1;
    av_log_format_line2(avcl, level, fmt, vl, line, sizeof line, &prefix);
    QString text = QString::fromUtf8(line).trimmed();
    if (text.isEmpty())
        return;
    // The thread's hash is shortened to 16 bits, a label for telling lines apart rather than a
    // unique id. The signal is emitted on the logging thread.
    emit sink.engine->log(qint64(std::hash<std::thread::id>{}(std::this_thread::get_id()) & 0xffff), level, text);
}

// The callback is process-wide, so the first engine installs it and later ones leave it alone.
std::once_flag g_logOnce;

// Not derived from std::exception, so the places that stop exceptions, FramePipe::work and
// runTasks, need a catch of their own for it.
struct Failure {
    QString text;
};

// FFmpeg reports errors as negative numbers; zero and positive results pass, as some calls return
// a count or a size.
void check(int ret, const char *what)
{
    if (ret < 0)
        throw Failure{QString::fromLatin1(what) + QStringLiteral(": ") + avError(ret)};
}

// Sole owner of an FFmpeg object whose free function takes the address of the pointer. Copying is
// disabled because two owners would free the object twice. Assigning to p directly does not free
// the old object, so that is only for an empty holder; reset frees it first.
template <class T, void (*Free)(T **)> struct AvPtr {
    T *p = nullptr;
    AvPtr() = default;
    explicit AvPtr(T *v) : p(v) {}
    AvPtr(const AvPtr &) = delete;
    AvPtr &operator=(const AvPtr &) = delete;
    ~AvPtr() { if (p) Free(&p); }
    void reset(T *v = nullptr)
    {
        if (p)
            Free(&p);
        p = v;
    }
    T *operator->() const { return p; }
    // Lets the holder be passed straight to FFmpeg calls; ownership stays here.
    operator T *() const { return p; }
};
using FramePtr = AvPtr<AVFrame, av_frame_free>;
using PacketPtr = AvPtr<AVPacket, av_packet_free>;
using CodecPtr = AvPtr<AVCodecContext, avcodec_free_context>;
using FifoPtr = std::unique_ptr<AVAudioFifo, decltype(&av_audio_fifo_free)>;
void swrFree(SwrContext **s) { swr_free(s); }
using SwrPtr = AvPtr<SwrContext, swrFree>;
void inputClose(AVFormatContext **f) { avformat_close_input(f); }
using InputPtr = AvPtr<AVFormatContext, inputClose>;

// One media input opened for its first audio stream.
struct AudioReader {
    // Members are destroyed in reverse order, so the decoder goes before the input it was set up
    // from.
    InputPtr fmt;
    CodecPtr dec;
    int stream = -1;

    bool open(const QString &file, QString *error)
    {
        AVFormatContext *f = nullptr;
        int r = avformat_open_input(&f, QFile::encodeName(file).constData(), nullptr, nullptr);
        if (r < 0) {
            *error = file + QStringLiteral(": ") + avError(r);
            return false;
        }
        // Ownership starts only here, because a failed avformat_open_input has already freed the
        // context. From now on each early return closes the input through the holder.
        fmt.p = f;
        if ((r = avformat_find_stream_info(f, nullptr)) < 0) {
            *error = file + QStringLiteral(": ") + avError(r);
            return false;
        }
        const AVCodec *codec = nullptr;
        stream = av_find_best_stream(f, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
        // The index is negative when there is no audio stream and also when no decoder is known
        // for it, so both cases end with the same message.
        if (stream < 0 || !codec) {
            *error = file + QStringLiteral(": no audio stream");
            return false;
        }
        dec.p = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(dec, f->streams[stream]->codecpar);
        // Tells the decoder the unit of the packets' time stamps, which
        // avcodec_parameters_to_context does not carry over.
        dec->pkt_timebase = f->streams[stream]->time_base;
        if ((r = avcodec_open2(dec, codec, nullptr)) < 0) {
            *error = file + QStringLiteral(": ") + avError(r);
            return false;
        }
        return true;
    }
};

// Opens the file completely and closes it again. A task keeps only the name, so the job opens the
// file anew and can still fail then.
bool probeMedia(const QString &file, QString *error)
{
    AudioReader r;
    return r.open(file, error);
}

} // namespace

// What one task encodes. Either mainFile or source is set, depending on the addTask overload that
// made it.
struct VideoEngine::Task {
    // Position in the engine's list, reported back in the signals; removeTask renumbers it.
    int index = 0;
    QString mainFile;
    std::shared_ptr<FrameSource> source;
    VideoFormats::Rate sourceRate;
    QSize sourceSize;
    QStringList inputs;        // appended media inputs
    EngineOutput out;
    // start() runs only the tasks that have this set.
    bool hasOutput = false;
};

// Fills in what a profile knows. The file name, the length and the switches for audio, video and
// joining keep their defaults, so the caller sets them before setOutput.
EngineOutput EngineOutput::fromProfile(const VideoFormats::Profile &p, VideoFormats::Norm norm)
{
    EngineOutput o;
    o.muxer = p.muxer;
    o.target = p.target;
    o.norm = norm;
    o.videoCodec = p.videoCodec;
    o.audioCodec = p.audioCodec;
    o.videoTag = p.videoTag;
    o.frameSize = p.frameSize;
    o.rate = p.rate;
    o.videoBitRate = p.videoBitRate;
    o.audioBitRate = p.audioBitRate;
    o.sampleRate = p.sampleRate;
    o.channels = p.channels;
    o.extraOptions = p.extraOptions;
    return o;
}

VideoEngine::VideoEngine(QObject *parent) : QObject(parent)
{
    // Both types travel in signals emitted on the worker thread, and Qt can queue them to another
    // thread only when they are registered.
    qRegisterMetaType<EngineProgress>();
    qRegisterMetaType<EngineTerminate>();
    std::call_once(g_logOnce, [] { av_log_set_callback(avLogCallback); });
}

VideoEngine::~VideoEngine()
{
    // The flag has to be set before waiting, or the destructor would block until the last task is
    // encoded. Destroying a joinable std::thread would end the program.
    stop();
    wait();
}

// Returns the task's index, or -1 with the reason in m_lastError.
int VideoEngine::addTask(const QString &mediaFile)
{
    if (!probeMedia(mediaFile, &m_lastError))
        return -1;
    auto t = std::make_shared<Task>();
    t->index = int(m_tasks.size());
    t->mainFile = mediaFile;
    m_tasks.push_back(t);
    return t->index;
}

int VideoEngine::addTask(std::shared_ptr<FrameSource> source, VideoFormats::Rate rate, QSize size)
{
    // The size becomes the size of the image handed to the source, so an empty one could not hold
    // a picture.
    if (!source || size.isEmpty() || rate.num <= 0 || rate.den <= 0) {
        m_lastError = QStringLiteral("Invalid frame source");
        return -1;
    }
    auto t = std::make_shared<Task>();
    t->index = int(m_tasks.size());
    t->source = std::move(source);
    t->sourceRate = rate;
    t->sourceSize = size;
    m_tasks.push_back(t);
    return t->index;
}

// Inputs are encoded in the order they are added, after the main file. Beside a frame source only
// the first is used unless the output joins them.
bool VideoEngine::addInput(int task, const QString &mediaFile)
{
    if (task < 0 || task >= int(m_tasks.size()) || !m_tasks[task]) {
        m_lastError = QStringLiteral("No such task");
        return false;
    }
    if (!probeMedia(mediaFile, &m_lastError))
        return false;
    m_tasks[task]->inputs << mediaFile;
    return true;
}

namespace {

// Picks the container by the profile's muxer, then by the target, then by the file name. setOutput
// and openOutput both ask here, so the check and the job follow the same rules.
const AVOutputFormat *outputFormatOf(const EngineOutput &o, bool hasAudio)
{
    QString muxer = o.muxer;
    if (muxer.isEmpty() && !o.target.isEmpty())
        muxer = o.target;  // the "vcd", "svcd" and "dvd" program-stream muxers
    // The PSP layout needs exactly one audio and one video track; a video
    // without sound is written as a plain MP4 file.
    if (muxer == u"psp" && !hasAudio)
        muxer = QStringLiteral("mp4");
    // With a null name FFmpeg goes by the extension alone, so "film.avi" gives the AVI muxer.
    return av_guess_format(muxer.isEmpty() ? nullptr : muxer.toLatin1().constData(),
                           QFile::encodeName(o.fileName).constData(), nullptr);
}

// A named encoder has to exist: an unknown name gives null and does not fall back to the
// container's default.
const AVCodec *encoderOf(const QString &name, AVCodecID fallback)
{
    if (!name.isEmpty())
        return avcodec_find_encoder_by_name(name.toLatin1().constData());
    return fallback == AV_CODEC_ID_NONE ? nullptr : avcodec_find_encoder(fallback);
}

AVCodecID defaultAudioCodec(const EngineOutput &o, const AVOutputFormat *fmt)
{
    // These discs take MP2 whatever the muxer would choose; an encoder named in the output still
    // comes first.
    if (o.target == u"vcd" || o.target == u"svcd")
        return AV_CODEC_ID_MP2;
    return fmt->audio_codec;
}

} // namespace

// Checks everything before storing anything, so a refused output leaves an earlier accepted one in
// place.
bool VideoEngine::setOutput(int task, const EngineOutput &output)
{
    if (task < 0 || task >= int(m_tasks.size()) || !m_tasks[task]) {
        m_lastError = QStringLiteral("No such task");
        return false;
    }
    Task &t = *m_tasks[task];
    // Sound can come only from media files, so a frame source without inputs is encoded silently.
    const bool wantAudio = !output.audioOff && (!t.mainFile.isEmpty() || !t.inputs.isEmpty());
    const AVOutputFormat *fmt = outputFormatOf(output, wantAudio);
    if (!fmt) {
        m_lastError = QStringLiteral("Unknown output format for ") + output.fileName;
        return false;
    }
    // Pictures come only from a frame source; a task made from a media file yields its sound
    // alone.
    const bool wantVideo = t.source && !output.videoOff;
    if (wantVideo && !encoderOf(output.videoCodec, fmt->video_codec)) {
        m_lastError = QStringLiteral("Video encoder not found: ") + output.videoCodec;
        return false;
    }
    if (wantAudio && !encoderOf(output.audioCodec, defaultAudioCodec(output, fmt))) {
        m_lastError = QStringLiteral("Audio encoder not found: ") + output.audioCodec;
        return false;
    }
    if (!wantVideo && !wantAudio) {
        m_lastError = QStringLiteral("Nothing to encode");
        return false;
    }
    // run() works out the number of frames from the length, since a source does not tell where it
    // ends.
    if (t.source && !output.lengthUs) {
        m_lastError = QStringLiteral("A frame source needs an output length");
        return false;
    }
    // The directory is tested rather than the file, because the ".part" file and the final one are
    // both created in it.
    const QFileInfo dir(QFileInfo(output.fileName).absolutePath());
    if (!dir.isDir() || !dir.isWritable()) {
        m_lastError = QStringLiteral("Cannot write into ") + dir.filePath();
        return false;
    }
    t.out = output;
    t.hasOutput = true;
    return true;
}

// Does nothing while the engine runs. Later tasks move down by one: after removing 1 from 0, 1, 2,
// the former task 2 answers to 1, so indices held by the caller have to be adjusted.
void VideoEngine::removeTask(int task)
{
    if (m_running || task < 0 || task >= int(m_tasks.size()))
        return;
    m_tasks.erase(m_tasks.begin() + task);
    for (int i = 0; i < int(m_tasks.size()); ++i)
        m_tasks[i]->index = i;
}

bool VideoEngine::start()
{
    if (m_running) {
        m_lastError = QStringLiteral("The engine is busy");
        return false;
    }
    std::vector<std::shared_ptr<Task>> run;
    for (auto &t : m_tasks)
        if (t->hasOutput)
            run.push_back(t);
    if (run.empty()) {
        m_lastError = QStringLiteral("No task with an output");
        return false;
    }
    // A worker that has finished is still joinable, and assigning a new thread over a joinable one
    // would end the program.
    wait();
    // Tasks without an output are dropped here too, and the next addTask starts again at index 0.
    m_tasks.clear();
    m_stop = false;
    // Set before the thread exists, because the worker clears it; the other order could leave it
    // true after a very short run.
    m_running = true;
    m_worker = std::thread([this, run = std::move(run)]() mutable { runTasks(std::move(run)); });
    return true;
}

// Returns at once; the job notices the flag at its next check, so wait() is needed to know that it
// has ended.
void VideoEngine::stop() { m_stop = true; }

// Must not be called on the worker thread, for instance from a directly connected slot, because a
// thread cannot join itself.
void VideoEngine::wait()
{
    if (m_worker.joinable())
        m_worker.join();
}

namespace {

// Reads the frames of a frame source and converts them for the encoder on a
// thread of its own, a few frames ahead of the encoding: the source's work
// and the colour conversion run beside the encoder instead of between its
// frames. A still shown for many frames is converted once and handed over
// as references to the same picture.
class FramePipe
{
public:
    // `frames` is also the limit for take(): a further call would wait for a frame that never
    // comes. The source is held by reference and has to outlive the pipe.
    FramePipe(FrameSource &source, QSize sourceSize, QSize size, AVPixelFormat format, int64_t frames)
        : m_source(source), m_sourceSize(sourceSize), m_size(size), m_format(format), m_frames(frames)
    {
        m_worker = std::thread([this] { work(); });
    }
    ~FramePipe()
    {
        {
            // Taken so that the worker cannot miss the flag between testing its condition and
            // going to sleep.
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        // Joining comes before the cleanup because the worker still uses the queue and the scaler.
        // A readFrame call in progress is finished first.
        m_worker.join();
        for (AVFrame *f : m_ready)
            av_frame_free(&f);
        sws_freeContext(m_sws);
    }
    FramePipe(const FramePipe &) = delete;
    FramePipe &operator=(const FramePipe &) = delete;

    // The next frame, in order; throws Failure when the source reported an
    // error or the frame could not be converted.
    AVFrame *take()
    {
        std::unique_lock lock(m_mutex);
        // Frames that were ready before a failure are still handed out; the error is thrown once
        // the queue is empty.
        m_changed.wait(lock, [this] { return !m_ready.empty() || m_failed; });
        if (m_ready.empty())
            throw Failure{m_error};
        AVFrame *f = m_ready.front();
        m_ready.pop_front();
        // Wakes the worker, which may be waiting for room in the queue. The caller now owns the
        // frame.
        m_changed.notify_all();
        return f;
    }

private:
    // With three frames ready the worker sleeps until take() removes one, which bounds the memory
    // used.
    static constexpr size_t kAhead = 3;

    void work()
    {
        // One image serves all frames, so a source that leaves it untouched shows the previous
        // picture again.
        QImage surface(m_sourceSize, QImage::Format_RGB888);
        surface.fill(Qt::black);
        qint64 convertedKey = -1;
        FramePtr converted;
        for (int64_t i = 0; i < m_frames; ++i) {
            {
                // The lock covers only the wait for room, so the encoder can take frames while the
                // source draws.
                std::unique_lock lock(m_mutex);
                m_changed.wait(lock, [this] { return m_stop || m_ready.size() < kAhead; });
                if (m_stop)
                    return;
            }
            try {
                // The source counts frames from 1, so i = 0 asks for frame 1.
                if (m_source.readFrame(int(i + 1), surface) == FrameSource::Answer::Error)
                    throw Failure{QStringLiteral("The frame source reported an error at frame %1").arg(i + 1)};
                // The surface's key only changes when its pixels do.
                if (surface.cacheKey() != convertedKey) {
                    converted.reset(convert(surface));
                    // Read after convert(), which may scale the surface or change its format and
                    // thereby give it a new key. The key from before would make an unchanged still
                    // look new.
                    convertedKey = surface.cacheKey();
                }
                // The clone shares the pixels but has its own time stamp, so encodeVideoFrame can
                // number each copy separately.
                AVFrame *f = av_frame_clone(converted);
                if (!f)
                    throw Failure{QStringLiteral("Frame buffer: out of memory")};
                std::lock_guard lock(m_mutex);
                m_ready.push_back(f);
            } catch (const Failure &e) {
                // An exception leaving the thread function would end the program, so it is stored
                // here and take() throws it again on the encoding thread.
                fail(e.text);
                return;
            } catch (const std::exception &e) {
                fail(QString::fromLocal8Bit(e.what()));
                return;
            }
            m_changed.notify_all();
        }
    }

    // A new frame in the encoder's format: the encoder may still hold the
    // previous one.
    AVFrame *convert(QImage &surface)
    {
        // Replaces the caller's surface, so the source gets the adjusted image with the next
        // frame. The picture is stretched to the size without keeping its proportions.
        if (surface.size() != m_sourceSize)
            surface = surface.scaled(m_sourceSize);
        AVPixelFormat format = AV_PIX_FMT_RGB24;
        switch (surface.format()) {
        case QImage::Format_RGB888: break;
        // Qt keeps these pixels as 32-bit values with alpha on top, which on a little-endian
        // machine lie in memory as B, G, R, A.
        case QImage::Format_RGB32:
        case QImage::Format_ARGB32:
        case QImage::Format_ARGB32_Premultiplied: format = AV_PIX_FMT_BGRA; break;
        default:
            // Any other format becomes RGB888, which matches the initial value of `format`.
            surface = surface.convertToFormat(QImage::Format_RGB888);
        }
        // Only the pixel layout can change between frames, as both sizes are fixed, so the scaler
        // is rebuilt only for that.
        if (!m_sws || format != m_swsFormat) {
            sws_freeContext(m_sws);
            m_sws = sws_getContext(surface.width(), surface.height(), format, m_size.width(), m_size.height(),
                                   m_format, SWS_BILINEAR, nullptr, nullptr, nullptr);
            m_swsFormat = format;
            if (!m_sws)
                throw Failure{QStringLiteral("Cannot convert frames")};
        }
        // Held by an owner until the end, so that a throwing check frees it.
        FramePtr frame(av_frame_alloc());
        if (!frame)
            throw Failure{QStringLiteral("Frame buffer: out of memory")};
        // av_frame_get_buffer works out the planes from these three fields, so they come first.
        frame->format = m_format;
        frame->width = m_size.width();
        frame->height = m_size.height();
        check(av_frame_get_buffer(frame, 0), "Frame buffer");
        const uint8_t *src[1] = {surface.constBits()};
        // Qt pads each line to a multiple of four bytes: an RGB888 line of 5 pixels has 15 bytes
        // but a stride of 16.
        const int stride[1] = {int(surface.bytesPerLine())};
        sws_scale(m_sws, src, stride, 0, surface.height(), frame->data, frame->linesize);
        AVFrame *out = frame.p;
        // Gives up ownership, so that the frame survives the holder and passes to the caller.
        frame.p = nullptr;
        return out;
    }

    void fail(const QString &error)
    {
        {
            std::lock_guard lock(m_mutex);
            // The text and the flag change under one lock, so take() never sees the flag without
            // its message.
            m_error = error;
            m_failed = true;
        }
        m_changed.notify_all();
    }

    FrameSource &m_source;
    const QSize m_sourceSize;
    const QSize m_size;
    const AVPixelFormat m_format;
    const int64_t m_frames;
    SwsContext *m_sws = nullptr;   // the worker's
    AVPixelFormat m_swsFormat = AV_PIX_FMT_NONE;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<AVFrame *> m_ready;
    bool m_stop = false;
    bool m_failed = false;
    QString m_error;
    std::thread m_worker;   // last: it starts when everything else is set up
};

// Encodes one task. Everything FFmpeg allocates is owned here and freed when
// the job ends, whatever way it ends.
class EncodeJob
{
public:
    EncodeJob(VideoEngine *engine, const VideoEngine::Task &task, const std::atomic<bool> &stop)
        : m_engine(engine), m_task(task), m_out(task.out), m_stop(stop)
    {
    }
    // Runs for finished, failed and stopped jobs alike. After flush() the file is already closed
    // and pb is null, so it is not closed twice.
    ~EncodeJob()
    {
        if (m_oc) {
            if (m_oc->pb)
                avio_closep(&m_oc->pb);
            avformat_free_context(m_oc);
        }
    }

    void run();
    // runTasks builds the same name for renaming and removing, so the two have to change together.
    QString partName() const { return m_out.fileName + QStringLiteral(".part"); }

private:
    void openOutput();
    void addVideoStream();
    void addAudioStream();
    void applyExtraOptions(AVDictionary **muxOpts);
    void encodeVideoFrame(int64_t index);
    bool encodeAudioUntil(int64_t samples, bool final);   // false when the audio ran out
    bool readAudio(int64_t wantSamples);
    bool openNextAudioInput();
    void writeFrame(AVCodecContext *enc, AVStream *st, AVFrame *frame);
    void flush();
    void reportProgress(bool force);

    VideoEngine *m_engine;
    const VideoEngine::Task &m_task;
    EngineOutput m_out;
    const std::atomic<bool> &m_stop;

    AVFormatContext *m_oc = nullptr;
    AVDictionary *m_muxOpts = nullptr;
    CodecPtr m_venc, m_aenc;
    AVStream *m_vst = nullptr, *m_ast = nullptr;
    // Set by applyExtraOptions and read when the streams are added.
    bool m_aStrict = false, m_vStrict = false;

    // video
    std::unique_ptr<FramePipe> m_frames;
    int64_t m_videoFrames = 0;

    // audio
    QStringList m_audioFiles;
    // -1 until the first file is opened, because openNextAudioInput steps forward before reading.
    int m_audioIndex = -1;
    std::unique_ptr<AudioReader> m_reader;
    SwrPtr m_swr;
    FifoPtr m_fifo{nullptr, &av_audio_fifo_free};
    int64_t m_audioSamples = 0;   // samples sent to the encoder
    // The last frame has been sent. With padding this comes later than m_musicOver, as silence
    // follows the music.
    bool m_audioEnded = false;
    bool m_musicOver = false;     // every title is read
    // A disc's track goes on with silence to the end of the video: the disc
    // multiplexer writes a pack only while every stream has data, so after
    // the music it would hold the rest of the video in memory until the end.
    bool m_padAudio = false;

    qint64 m_lastProgress = 0;
    // Zero means no limit: the sound then runs until the inputs are used up.
    qint64 m_limitUs = 0;
};

// Reads one "key=value" pair per line. astrict and vstrict concern the encoders and are kept as
// flags; the rest goes to the muxer.
void EncodeJob::applyExtraOptions(AVDictionary **muxOpts)
{
    for (const QString &raw : m_out.extraOptions.split(u'\n', Qt::SkipEmptyParts)) {
        const QString line = raw.trimmed();
        // Only the first "=" separates, so "a=b=c" gives the key "a" and the value "b=c". Lines
        // without a key or without "=" are skipped.
        const int eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == u"astrict")
            m_aStrict = value == u"experimental" || value == u"-2";
        else if (key == u"vstrict")
            m_vStrict = value == u"experimental" || value == u"-2";
        else
            av_dict_set(muxOpts, key.toUtf8().constData(), value.toUtf8().constData(), 0);
    }
}

void EncodeJob::openOutput()
{
    // Decided from the current input list, since inputs may have been added after setOutput.
    const AVOutputFormat *fmt = outputFormatOf(m_out, !m_out.audioOff && !m_audioFiles.isEmpty());
    if (!fmt)
        throw Failure{QStringLiteral("Unknown output format")};
    // The muxer is passed explicitly because the ".part" ending says nothing about the format.
    check(avformat_alloc_output_context2(&m_oc, fmt, nullptr, QFile::encodeName(partName()).constData()),
          "Cannot create output");
    // Comes before the streams, which read the strict flags, and before the disc settings below,
    // which replace equal keys from the profile.
    applyExtraOptions(&m_muxOpts);

    if (m_out.target == u"vcd" || m_out.target == u"svcd" || m_out.target == u"dvd") {
        const bool dvd = m_out.target == u"dvd";
        av_dict_set(&m_muxOpts, "packetsize", dvd ? "2048" : "2324", 0);
        if (m_out.target == u"vcd")
            av_dict_set(&m_muxOpts, "muxrate", "1411200", 0);   // 2352 bytes x 75 sectors x 8
        else if (dvd)
            av_dict_set(&m_muxOpts, "muxrate", "10080000", 0);
        // The system clock of a video CD starts at 36000 and the first packs
        // carry padding, so the first time stamps have to lie behind them.
        if (m_out.target == u"vcd")
            av_dict_set(&m_muxOpts, "preload", "440000", 0);
        // Counted in microseconds, so 0.7 seconds.
        m_oc->max_delay = 700000;
    }

    // The streams have to exist before the header is written, as it describes them.
    if (m_task.source && !m_out.videoOff)
        addVideoStream();
    if (!m_out.audioOff && !m_audioFiles.isEmpty())
        addAudioStream();

    // Some muxers do their own file handling and must not be given an open file.
    if (!(fmt->flags & AVFMT_NOFILE))
        check(avio_open(&m_oc->pb, QFile::encodeName(partName()).constData(), AVIO_FLAG_WRITE), "Cannot open output");
    check(avformat_write_header(m_oc, &m_muxOpts), "Cannot write header");
}

void EncodeJob::addVideoStream()
{
    const AVCodec *codec = encoderOf(m_out.videoCodec, m_oc->oformat->video_codec);
    if (!codec)
        throw Failure{QStringLiteral("Video encoder not found")};
    m_venc.p = avcodec_alloc_context3(codec);
    // An output without a frame size keeps the size of the source.
    const QSize size = m_out.frameSize.isEmpty() ? m_task.sourceSize : m_out.frameSize;
    m_venc->width = size.width();
    m_venc->height = size.height();
    // The inverse of the rate makes a time stamp a plain frame number: at 25/1 the unit is 1/25
    // second and frame 50 lies at 2 seconds.
    m_venc->time_base = AVRational{m_out.rate.den, m_out.rate.num};
    m_venc->framerate = AVRational{m_out.rate.num, m_out.rate.den};
    // FramePipe converts to the format chosen here, the first in the encoder's list.
    m_venc->pix_fmt = codec->pix_fmts ? codec->pix_fmts[0] : AV_PIX_FMT_YUV420P;
    if (m_venc->pix_fmt == AV_PIX_FMT_YUVJ420P)
        m_venc->pix_fmt = AV_PIX_FMT_YUV420P;
    if (m_out.videoBitRate > 0)
        m_venc->bit_rate = m_out.videoBitRate;
    // Zero lets libavcodec choose the number of threads.
    m_venc->thread_count = 0;
    m_venc->sample_aspect_ratio = AVRational{1, 1};
    if (m_vStrict)
        m_venc->strict_std_compliance = FF_COMPLIANCE_EXPERIMENTAL;

    const bool pal = m_out.norm == VideoFormats::Norm::Pal;
    // The pixel shape follows from stretching the frame to 4:3: 720x576 gives 2304:2160, reduced
    // to 16:15.
    if (!m_out.target.isEmpty()) {
        // Disc players expect 4:3 pictures, closed groups of pictures of the
        // norm's length and a bit rate their buffer can follow.
        av_reduce(&m_venc->sample_aspect_ratio.num, &m_venc->sample_aspect_ratio.den,
                  4LL * size.height(), 3LL * size.width(), 255);
        // 15 frames at 25 per second and 18 at 29.97 both last about 0.6 seconds.
        m_venc->gop_size = pal ? 15 : 18;
        m_venc->max_b_frames = 2;
        if (m_out.target == u"vcd") {
            // Equal upper and lower limits force a constant rate.
            m_venc->rc_max_rate = 1150000;
            m_venc->rc_min_rate = 1150000;
            // Counted in bits: 40 KB are 327680.
            m_venc->rc_buffer_size = 40 * 1024 * 8;
        } else if (m_out.target == u"svcd") {
            m_venc->rc_max_rate = 2516000;
            m_venc->rc_buffer_size = 224 * 1024 * 8;
            // A private option of the encoder, hence priv_data. The result is ignored, so an
            // encoder without the option is still accepted.
            av_opt_set_int(m_venc->priv_data, "scan_offset", 1, 0);
        } else {
            m_venc->rc_max_rate = 9000000;
            m_venc->rc_buffer_size = 224 * 1024 * 8;
        }
        // The buffer model starts three quarters full, for a video CD at 245760 bits.
        m_venc->rc_initial_buffer_occupancy = m_venc->rc_buffer_size * 3 / 4;
    } else if (codec->id == AV_CODEC_ID_MPEG4 || codec->id == AV_CODEC_ID_H264) {
        // Allows at most ten seconds between key frames, so 250 frames at 25 per second.
        m_venc->gop_size = int(m_out.rate.fps() * 10);
    }
    if (!m_out.videoTag.isEmpty()) {
        // A tag has exactly four characters: shorter ones are filled with blanks and longer ones
        // cut, so the four indices below exist.
        const QByteArray tag = m_out.videoTag.toLatin1().leftJustified(4, ' ', true);
        m_venc->codec_tag = MKTAG(tag[0], tag[1], tag[2], tag[3]);
    }
    // Such containers store the codec's headers once for the whole file. The flag works only when
    // set before avcodec_open2.
    if (m_oc->oformat->flags & AVFMT_GLOBALHEADER)
        m_venc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary *opts = nullptr;
    if (codec->id == AV_CODEC_ID_H264)
        av_dict_set(&opts, "preset", "veryfast", 0);
    // The result is kept so that the options are freed before check() can throw.
    const int r = avcodec_open2(m_venc, codec, &opts);
    av_dict_free(&opts);
    check(r, "Cannot open video encoder");

    // Follows the opening of the encoder, because only then are the codec headers there to be
    // copied into the stream.
    m_vst = avformat_new_stream(m_oc, nullptr);
    // A wish only: avformat_write_header may choose another unit, which is why writeFrame converts
    // time stamps.
    m_vst->time_base = m_venc->time_base;
    m_vst->avg_frame_rate = m_venc->framerate;
    m_vst->sample_aspect_ratio = m_venc->sample_aspect_ratio;
    check(avcodec_parameters_from_context(m_vst->codecpar, m_venc), "Video stream");
    if (m_venc->codec_tag)
        m_vst->codecpar->codec_tag = m_venc->codec_tag;
}

void EncodeJob::addAudioStream()
{
    const AVCodec *codec = encoderOf(m_out.audioCodec, defaultAudioCodec(m_out, m_oc->oformat));
    if (!codec)
        throw Failure{QStringLiteral("Audio encoder not found")};
    m_aenc.p = avcodec_alloc_context3(codec);
    int rate = m_out.sampleRate > 0 ? m_out.sampleRate : 44100;
    if (m_out.target == u"dvd")
        rate = 48000;  // the only rate DVD players take
    else if (m_out.target == u"vcd" || m_out.target == u"svcd")
        rate = 44100;  // the rate of a video CD's audio
    // Flash headers describe 44100, 22050 and 11025 Hz only.
    const QByteArray muxer = m_oc->oformat->name;
    const bool flash = muxer == "flv" || muxer == "swf";
    // On a tie the earlier choice stays, since the comparison is strict.
    auto nearest = [&rate](int candidate, int best) {
        return std::abs(candidate - rate) < std::abs(best - rate) ? candidate : best;
    };
    if (codec->supported_samplerates) {
        int best = 0;
        // The list ends with a zero. For Flash only its three rates compete: a wanted 24000 lies
        // 1950 from 22050 and 20100 from 44100, so 22050 wins.
        for (const int *r = codec->supported_samplerates; *r; ++r)
            if (!flash || *r == 44100 || *r == 22050 || *r == 11025)
                best = best ? nearest(*r, best) : *r;
        // Stays zero when the encoder offers no rate that Flash allows; the wanted rate is then
        // kept.
        if (best)
            rate = best;
    } else if (flash) {
        // For a wanted 32000 the inner call prefers 22050 to 44100, and 11025 is further away
        // still, so the result is 22050.
        rate = nearest(11025, nearest(22050, 44100));
    }
    m_aenc->sample_rate = rate;
    av_channel_layout_default(&m_aenc->ch_layout, m_out.channels > 0 ? m_out.channels : 2);
    // The resampler in openNextAudioInput converts each input to this format.
    m_aenc->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
    if (m_out.audioBitRate > 0)
        m_aenc->bit_rate = m_out.audioBitRate;
    // Makes a time stamp a plain count of samples.
    m_aenc->time_base = AVRational{1, rate};
    if (m_aStrict)
        m_aenc->strict_std_compliance = FF_COMPLIANCE_EXPERIMENTAL;
    if (m_oc->oformat->flags & AVFMT_GLOBALHEADER)
        m_aenc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    check(avcodec_open2(m_aenc, codec, nullptr), "Cannot open audio encoder");
    m_ast = avformat_new_stream(m_oc, nullptr);
    m_ast->time_base = m_aenc->time_base;
    check(avcodec_parameters_from_context(m_ast->codecpar, m_aenc), "Audio stream");
    // 4096 samples is only the starting size; the fifo grows when more is written.
    m_fifo.reset(av_audio_fifo_alloc(m_aenc->sample_fmt, m_aenc->ch_layout.nb_channels, 4096));
}

// Sends one frame and writes whatever packets are ready, which may be none or several. A null
// frame tells the encoder that the stream ends, and the loop then collects what it still holds.
void EncodeJob::writeFrame(AVCodecContext *enc, AVStream *st, AVFrame *frame)
{
    check(avcodec_send_frame(enc, frame), "Encoding failed");
    PacketPtr pkt(av_packet_alloc());
    for (;;) {
        const int r = avcodec_receive_packet(enc, pkt);
        // EAGAIN means that the encoder needs another frame first, and EOF that it is drained.
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
            return;
        check(r, "Encoding failed");
        // From the encoder's unit to the container's: frame 10 at 1/25 second becomes 36000 in a
        // container counting 1/90000.
        av_packet_rescale_ts(pkt, enc->time_base, st->time_base);
        pkt->stream_index = st->index;
        // Takes over the packet's data and leaves pkt blank, so the next turn can reuse it.
        // Packets may be held back until the other stream catches up.
        check(av_interleaved_write_frame(m_oc, pkt), "Cannot write the output");
    }
}

void EncodeJob::encodeVideoFrame(int64_t index)
{
    FramePtr f(m_frames->take());
    // The frames arrive without a number of their own; a clone may share its picture with its
    // neighbours, but not this field.
    f->pts = index;
    writeFrame(m_venc, m_vst, f);
    ++m_videoFrames;
}

bool EncodeJob::openNextAudioInput()
{
    m_reader.reset();
    while (++m_audioIndex < m_audioFiles.size()) {
        auto reader = std::make_unique<AudioReader>();
        QString error;
        // The file was readable when it was added; if it no longer is, the whole job fails.
        if (!reader->open(m_audioFiles[m_audioIndex], &error))
            throw Failure{error};
        SwrContext *swr = nullptr;
        // Each input gets a resampler of its own, since its rate, layout and format may differ.
        // The output side stays the same, so the titles follow each other in one fifo.
        check(swr_alloc_set_opts2(&swr, &m_aenc->ch_layout, m_aenc->sample_fmt, m_aenc->sample_rate,
                                  &reader->dec->ch_layout, reader->dec->sample_fmt, reader->dec->sample_rate, 0,
                                  nullptr),
              "Audio conversion");
        // Stored before swr_init so that a failing check still frees it.
        m_swr.reset(swr);
        check(swr_init(m_swr), "Audio conversion");
        m_reader = std::move(reader);
        return true;
    }
    return false;
}

// Decodes until the fifo holds wantSamples; false when every input is used up.
bool EncodeJob::readAudio(int64_t wantSamples)
{
    PacketPtr pkt(av_packet_alloc());
    FramePtr frame(av_frame_alloc());
    while (av_audio_fifo_size(m_fifo.get()) < wantSamples) {
        if (!m_reader && !openNextAudioInput())
            return false;
        // Asks for a decoded frame first and reads the file only when the decoder wants more, as
        // one packet can hold several frames.
        int r = avcodec_receive_frame(m_reader->dec, frame);
        if (r == AVERROR(EAGAIN)) {
            r = av_read_frame(m_reader->fmt, pkt);
            if (r == AVERROR_EOF) {
                // An empty packet makes the decoder give out its remaining frames; after them it
                // answers with EOF, which is handled below.
                avcodec_send_packet(m_reader->dec, nullptr);
            } else {
                check(r, "Cannot read audio");
                if (pkt->stream_index == m_reader->stream)
                    avcodec_send_packet(m_reader->dec, pkt);  // damaged packets are skipped
                av_packet_unref(pkt);
            }
            continue;
        }
        if (r == AVERROR_EOF) {
            // Drain the resampler, then go on with the next input.
            uint8_t **out = nullptr;
            // What the resampler still holds, counted at the output rate, plus some room for
            // rounding.
            const int pending = int(swr_get_delay(m_swr, m_aenc->sample_rate)) + 32;
            av_samples_alloc_array_and_samples(&out, nullptr, m_aenc->ch_layout.nb_channels, pending,
                                               m_aenc->sample_fmt, 0);
            const int n = swr_convert(m_swr, out, pending, nullptr, 0);
            if (n > 0)
                av_audio_fifo_write(m_fifo.get(), reinterpret_cast<void **>(out), n);
            // The samples and the array of plane pointers are two allocations, so both are freed.
            av_freep(&out[0]);
            av_freep(&out);
            // The next turn finds no reader and opens the following file, so one request can span
            // two titles.
            m_reader.reset();
            continue;
        }
        check(r, "Cannot decode audio");
        // An upper limit that includes samples kept back from earlier calls; swr_convert returns
        // the real number.
        const int maxOut = int(swr_get_out_samples(m_swr, frame->nb_samples));
        uint8_t **out = nullptr;
        av_samples_alloc_array_and_samples(&out, nullptr, m_aenc->ch_layout.nb_channels, maxOut, m_aenc->sample_fmt, 0);
        const int n = swr_convert(m_swr, out, maxOut, const_cast<const uint8_t **>(frame->extended_data),
                                  frame->nb_samples);
        if (n > 0)
            av_audio_fifo_write(m_fifo.get(), reinterpret_cast<void **>(out), n);
        av_freep(&out[0]);
        av_freep(&out);
        av_frame_unref(frame);
    }
    return true;
}

// Encodes audio until `samples` samples are out, in whole encoder frames:
// a request that ends inside a frame leaves that frame for the next call,
// because most encoders take a short frame only as the very last one.
// `final` ends the track at `samples`. False once the audio has ended.
bool EncodeJob::encodeAudioUntil(int64_t samples, bool final)
{
    // Such an encoder refuses frames of any other size, apart perhaps from the last.
    const bool fixedSize =
        m_aenc->frame_size > 0 && !(m_aenc->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE);
    const bool shortLast = m_aenc->codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME;
    const int frameSize = m_aenc->frame_size > 0 ? m_aenc->frame_size : 1024;
    while (!m_audioEnded && m_audioSamples < samples) {
        const int64_t remaining = samples - m_audioSamples;
        // With frames of 1024 and 2048 samples sent, a request up to 2500 leaves 452, so it waits
        // for the next call. With `final` those 452 become the last frame.
        if (fixedSize && remaining < frameSize && !final)
            break;
        int64_t want = std::min<int64_t>(frameSize, remaining);
        bool last = final && want < frameSize;
        // Once the titles are used up, readAudio is not asked again. With padding `want` stays as
        // it is, and the missing samples are filled with silence below.
        if (m_musicOver || !readAudio(want)) {
            m_musicOver = true;
            if (!m_padAudio) {
                // Every title is used up: what is left is the end of the track.
                want = av_audio_fifo_size(m_fifo.get());
                last = true;
            }
        }
        if (want <= 0) {
            m_audioEnded = true;
            break;
        }
        FramePtr f(av_frame_alloc());
        // A short last frame is made only for encoders that accept one; the others get a full
        // frame with silence at its end.
        f->nb_samples = fixedSize && (!last || !shortLast) ? frameSize : int(want);
        f->format = m_aenc->sample_fmt;
        f->sample_rate = m_aenc->sample_rate;
        av_channel_layout_copy(&f->ch_layout, &m_aenc->ch_layout);
        check(av_frame_get_buffer(f, 0), "Audio buffer");
        // The fifo can hold less than wanted or nothing, and a read error counts as nothing.
        const int got = std::max(0, av_audio_fifo_read(m_fifo.get(), reinterpret_cast<void **>(f->data), int(want)));
        if (got < f->nb_samples)
            av_samples_set_silence(f->data, got, f->nb_samples - got, m_aenc->ch_layout.nb_channels,
                                   m_aenc->sample_fmt);
        f->pts = m_audioSamples;
        // Counts the silence as well, so the time stamps go on without a gap.
        m_audioSamples += f->nb_samples;
        writeFrame(m_aenc, m_ast, f);
        if (last)
            m_audioEnded = true;
        reportProgress(false);
        // A task without video does all its work in one call of this method, so a stop has to be
        // noticed here.
        if (m_stop)
            return false;
    }
    return !m_audioEnded;
}

void EncodeJob::reportProgress(bool force)
{
    const qint64 now = av_gettime_relative();
    // At most one report in 0.1 seconds, so that receivers are not flooded; the last one is
    // forced.
    if (!force && now - m_lastProgress < 100000)
        return;
    m_lastProgress = now;
    EngineProgress p;
    p.task = m_task.index;
    p.frames = m_videoFrames;
    p.totalUs = m_limitUs;
    // The index is -1 before the first file and past the end after the last, so it is limited to
    // the list. An empty list gives 0.
    p.inputIndex = std::max(0, std::min<int>(m_audioIndex, int(m_audioFiles.size()) - 1));
    // Video sets the time when there is any: 50 frames at 25 per second are 2000000 microseconds.
    if (m_venc)
        p.timeUs = av_rescale_q(m_videoFrames, m_venc->time_base, AVRational{1, 1000000});
    else if (m_aenc)
        p.timeUs = av_rescale(m_audioSamples, 1000000, m_aenc->sample_rate);
    emit m_engine->progress(p);
}

void EncodeJob::flush()
{
    // Both encoders have to be emptied before the trailer, after which no packet may follow.
    if (m_venc)
        writeFrame(m_venc, m_vst, nullptr);
    if (m_aenc)
        writeFrame(m_aenc, m_ast, nullptr);
    check(av_write_trailer(m_oc), "Cannot finish the output");
    if (m_oc->pb) {
        avio_flush(m_oc->pb);
        // Writes are buffered, so a full disk may show up only now. The error is read before
        // closing, which frees the context.
        const int err = m_oc->pb->error;
        avio_closep(&m_oc->pb);
        check(err, "Cannot write the output");
    }
}

void EncodeJob::run()
{
    if (!m_task.mainFile.isEmpty())
        m_audioFiles << m_task.mainFile;
    // The list has to be complete before openOutput, which adds an audio stream only when it is
    // not empty.
    m_audioFiles << m_task.inputs;
    if (!m_out.joinInputs && m_task.source && m_audioFiles.size() > 1)
        m_audioFiles = m_audioFiles.mid(0, 1);  // one audio track beside the frames
    openOutput();
    m_limitUs = m_out.lengthUs;
    // Can be decided only now, because the encoders exist only after openOutput.
    m_padAudio = m_venc && m_aenc && m_limitUs > 0
        && (m_out.target == u"vcd" || m_out.target == u"svcd" || m_out.target == u"dvd");

    // 2.5 seconds at 44100 are 110250 samples. Without a limit the end comes from the inputs.
    const int64_t audioLimit =
        m_aenc && m_limitUs > 0 ? av_rescale(m_limitUs, m_aenc->sample_rate, 1000000) : INT64_MAX;
    if (m_venc) {
        // Frames whose start lies before the limit are written.
        const AVRational tb = m_venc->time_base;
        // Rounding up keeps a frame that starts just before the limit: 1.01 seconds at 25 per
        // second give 25.25, so 26 frames, the last starting at 1.0 seconds.
        const int64_t frames = av_rescale_rnd(m_limitUs, tb.den, int64_t(tb.num) * 1000000, AV_ROUND_UP);
        m_frames = std::make_unique<FramePipe>(*m_task.source, m_task.sourceSize, QSize(m_venc->width, m_venc->height),
                                               m_venc->pix_fmt, frames);
        for (int64_t i = 0; i < frames; ++i) {
            // Leaves the file without a trailer; runTasks sees the flag and removes it.
            if (m_stop)
                return;
            if (m_aenc) {
                // The sound is brought up to the end of this picture first, so neither stream runs
                // far ahead. At 25 frames and 44100 samples per second, frame 0 asks for 1764
                // samples.
                const int64_t t = av_rescale_q(i + 1, tb, AVRational{1, m_aenc->sample_rate});
                encodeAudioUntil(std::min(t, audioLimit), false);
            }
            encodeVideoFrame(i);
            reportProgress(false);
        }
        // Joins the reading thread, so that closed() is not called while the source is still in
        // use.
        m_frames.reset();   // its thread has read the last frame
        m_task.source->closed();
    }
    // Sends the part frame that the loop left waiting and ends the track at the limit.
    if (m_aenc)
        encodeAudioUntil(audioLimit, true);
    if (m_stop)
        return;
    flush();
    reportProgress(true);
}

} // namespace

void VideoEngine::runTasks(std::vector<std::shared_ptr<Task>> tasks)
{
    // The level is copied once, so a change during the run takes effect with the next start.
    t_logSink = {this, m_logLevel};
    for (size_t i = 0; i < tasks.size(); ++i) {
        const Task &task = *tasks[i];
        EngineTerminate term;
        term.task = task.index;
        const QString part = task.out.fileName + QStringLiteral(".part");
        if (m_stop) {
            term.aborted = true;
        } else {
            try {
                // The job lives only inside this block, so its destructor has closed the file
                // before it is renamed or removed below.
                EncodeJob job(this, task, m_stop);
                job.run();
            } catch (const Failure &f) {
                term.error = f.text;
            } catch (const std::exception &e) {
                term.error = QString::fromLocal8Bit(e.what());
            }
            // A stopped job returns without an error, so only the flag tells it from a finished
            // one. A stop that arrives just after the last frame also discards the result.
            if (term.error.isEmpty() && m_stop)
                term.aborted = true;
        }
        if (term.error.isEmpty() && !term.aborted) {
            // QFile::rename does not replace an existing file, so the old one is removed first,
            // and only once the new one is complete.
            QFile::remove(task.out.fileName);
            if (QFile::rename(part, task.out.fileName))
                term.finished = true;
            else
                term.error = QStringLiteral("Cannot rename the output to ") + task.out.fileName;
        }
        if (!term.finished)
            QFile::remove(part);
        // After a stop this is the last signal: the remaining tasks are dropped without one of
        // their own.
        term.allDone = i + 1 == tasks.size() || m_stop;
        // Cleared before the signal, so that a receiver on another thread can call start() in
        // answer to it.
        if (term.allDone)
            m_running = false;
        emit terminated(term);
        if (term.allDone && i + 1 < tasks.size()) {
            break;
        }
    }
    // Cannot undo a new run, because start() joins this thread before it sets the flag.
    m_running = false;
    t_logSink = {};
}
