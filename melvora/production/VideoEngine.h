#pragma once

#include "VideoFormats.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

// A source of video frames that the engine reads one by one: the engine asks
// for frame k (k = 1, 2, ...) and hands over a surface of the frame size
// (24 bits per pixel). The source draws onto it, or assigns a prepared image
// of the same size to it (24-bit or 32-bit RGB); the surface keeps what the
// previous request left there. Called on a thread of the engine's, frame
// after frame in order, a few frames ahead of the encoding.
class FrameSource
{
public:
    enum class Answer { Continue, Error };
    virtual ~FrameSource() = default;
    virtual Answer readFrame(int k, QImage &surface) = 0;
    // The engine has read its last frame.
    virtual void closed() {}
};

// The output of one engine task.
struct EngineOutput {
    QString fileName;
    QString muxer;                // empty: chosen by the file ending (or the target)
    QString target;               // "vcd", "svcd", "dvd": the disc's stream and mux rules
    VideoFormats::Norm norm = VideoFormats::Norm::Pal;
    QString videoCodec;           // empty: the target's or container's default
    QString audioCodec;
    QString videoTag;             // four-character code, e.g. "DIVX"
    QSize frameSize;              // empty: the input's size
    VideoFormats::Rate rate;      // output frame rate
    qint64 videoBitRate = 0;      // 0: encoder default
    qint64 audioBitRate = 0;
    int sampleRate = 44100;
    int channels = 2;
    qint64 lengthUs = 0;          // 0: no limit (a frame source then needs one)
    bool videoOff = false;
    bool audioOff = false;
    bool joinInputs = false;      // the inputs' audio one after the other
    QString extraOptions;         // "key=value" lines, e.g. "astrict=experimental"

    static EngineOutput fromProfile(const VideoFormats::Profile &p, VideoFormats::Norm norm);
};

struct EngineProgress {
    int task = 0;
    qint64 frames = 0;        // video frames written
    qint64 timeUs = 0;        // output time reached
    qint64 totalUs = 0;       // the length limit, 0 when unknown
    int inputIndex = 0;       // input being read (0 = the first)
};

struct EngineTerminate {
    int task = 0;
    bool finished = false;    // the output was completed
    bool aborted = false;     // stopped by stop()
    bool allDone = false;     // no task left to run
    QString error;            // empty unless the task failed
};

Q_DECLARE_METATYPE(EngineProgress)
Q_DECLARE_METATYPE(EngineTerminate)

// The encoding engine over the FFmpeg libraries. A task has one input (a
// frame source or a media file), further media inputs appended to it and one
// output. start() runs the pending tasks in order on a thread of the engine's
// own; the events arrive in the thread that owns the engine object. A task's
// output is written beside the final name and renamed only when complete,
// so a failed or stopped task never leaves a file under the final name.
class VideoEngine : public QObject
{
    Q_OBJECT
public:
    explicit VideoEngine(QObject *parent = nullptr);
    ~VideoEngine() override;

    // Log level in FFmpeg's scale (AV_LOG_QUIET = -8 ... AV_LOG_DEBUG = 48).
    void setLogLevel(int level) { m_logLevel = level; }
    int logLevel() const { return m_logLevel; }

    // Add a task; answer its index, or -1 with lastError() set.
    int addTask(const QString &mediaFile);
    int addTask(std::shared_ptr<FrameSource> source, VideoFormats::Rate rate, QSize size);
    // Append a media file to a task's inputs.
    bool addInput(int task, const QString &mediaFile);
    // Set a task's output; checks the container and the encoders at once.
    bool setOutput(int task, const EngineOutput &output);
    void removeTask(int task);
    int taskCount() const { return int(m_tasks.size()); }

    bool start();
    // Stops the running task and drops the pending ones; Terminate follows.
    void stop();
    bool isRunning() const { return m_running; }
    // Blocks until the worker has ended (events may still be queued).
    void wait();

    QString lastError() const { return m_lastError; }

    struct Task;

signals:
    void progress(const EngineProgress &p);
    void log(qint64 threadId, int level, const QString &message);
    void terminated(const EngineTerminate &t);

private:
    void runTasks(std::vector<std::shared_ptr<Task>> tasks);

    std::vector<std::shared_ptr<Task>> m_tasks;
    std::thread m_worker;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_running{false};
    std::atomic<int> m_logLevel{-8};
    QString m_lastError;
};
