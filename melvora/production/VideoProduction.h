#pragma once

#include "FrameList.h"
#include "VideoEngine.h"
#include "VideoJob.h"
#include "ProductionTexts.h"

#include <QFutureWatcher>
#include <QHash>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QThreadPool>

#include <atomic>
#include <memory>

class ProductionLog;
namespace EncoderWork {
class Lock;
}

// Turns a slideshow into one video file: key frames and transition frames as
// work pictures in the encoder folder, the frame list laid out on the time
// line, the audio titles joined into one MP3 track, then the engine encodes
// frames and audio into the chosen format. The picture work runs on worker
// threads; every signal arrives in the thread that owns the production.
class VideoProduction : public QObject
{
    Q_OBJECT
public:
    struct Result {
        bool completed = false;
        bool aborted = false;
        QString outputFile;   // set when completed
        QString error;        // why the production failed
        // Pictures that could not be read and became empty slides: file
        // name and the reason, e.g. "a.jpg (picture too large)".
        QStringList skippedPictures;
    };

    explicit VideoProduction(QObject *parent = nullptr);
    ~VideoProduction() override;

    // Starts the production; answers false when it is already running.
    bool start(const VideoJob &job);
    // Stops a running production (the caller has asked the user).
    void abort();
    bool isRunning() const { return m_running; }
    // The AVI path ("DIVX"): frames go to an AVI writer instead of the engine.
    bool aviPath() const { return m_job.code == u"DIVX"; }

    QSize frameSize() const { return m_size; }
    QString outputFile() const { return m_outputFile; }
    const FrameList::Runs &frameList() const { return m_frameList; }
    // Length of the last frame list, kept after the list itself is freed.
    qint64 frameCount() const { return m_frameTotal; }
    Result result() const { return m_result; }

    // The built-in closing picture for an edition, language and resolution.
    static QString closingPictureName(bool melvoraEdition, bool german, bool hd);
    // "33.3%" from 33.333...: the first four characters of the number.
    static QString percentText(double percent);

signals:
    void status(const QString &text);
    void message(const QString &line);
    void messagesCleared();
    void progress(int percent, const QString &label);
    void warning(const QString &text);
    void finished(const VideoProduction::Result &result);

private:
    struct PrepareResult {
        bool ok = true;
        QString error;
    };
    PrepareResult prepareFrames();      // on a worker thread
    bool convertKeyFrame(int position, const QString &source, const QString &text, bool withText);
    bool renderTransition(int position, int style);
    void afterPrepare();
    void buildFrameList();
    FrameList::Runs frameListOf(const QList<int> &keyPositions) const;
    qint64 plannedLengthUs() const;   // the video's length, known before its pictures
    double secondsOfKeyFrame(int position) const;
    void startAvi();
    PrepareResult writeAvi(const QStringList &files, const QString &output, const QString &temp);   // worker
    void aviWritten();
    void reportCompleted();   // the finished video's messages and result
    void createEngine();
    void beginAudioJoin();
    void reportAudioJoin();
    void audioInputMessage(int index);
    void audioJoined();
    void startEncoding();
    void onEngineTerminated(const EngineTerminate &t);
    void onEngineProgress(const EngineProgress &p);
    void failToStart(const QString &messageLine);
    void finish(const EngineTerminate &t);
    void deleteWorkFiles();   // and gives the encoder folder free

    void log(const QString &line);
    void post(const QString &line);            // message list, from any thread
    void postStatus(const QString &text);      // status, from any thread
    void step();                               // one picture step done, any thread
    QString tr2(const char *english, const char *german) const;
    QString say(ProductionTexts::Id id) const;   // status texts in the job's language
    QString text(int number) const;
    QString encoderFile(const QString &name) const { return m_job.encoderFolder + name; }

    VideoJob m_job;
    QHash<int, QString> m_texts;
    std::unique_ptr<ProductionLog> m_log;
    // Held while the production runs: no other process's start-up or
    // production removes its work files meanwhile.
    std::unique_ptr<EncoderWork::Lock> m_workLock;
    std::unique_ptr<VideoEngine> m_engine;
    QThreadPool m_prepareThread;
    QFutureWatcher<PrepareResult> m_prepare;
    QFutureWatcher<PrepareResult> m_avi;   // the AVI path's writing
    QSize m_size;
    VideoFormats::Rate m_rate;
    FrameList::Runs m_frameList;
    QString m_outputFile;
    Result m_result;
    int m_videoTask = -1;
    struct AudioJoin {
        bool running = false;   // the engine joins the titles
        bool done = false;      // the join has ended
        bool waiting = false;   // the production waits for it
        int inputsSeen = -1;    // highest title index the engine has reached
        QString error;          // message line when the join failed
    } m_audio;
    bool m_running = false;
    std::atomic<bool> m_aborted{false};
    std::atomic<bool> m_workFailed{false};   // a picture failed: the other picture work stops
    bool workStopped() const { return m_aborted || m_workFailed; }
    std::atomic<int> m_steps{0};
    int m_totalSteps = 1;
    qint64 m_frameTotal = 1;
    QMutex m_skippedMutex;
    QStringList m_skipped;   // filled by the picture work on worker threads
};

Q_DECLARE_METATYPE(VideoProduction::Result)
