#pragma once

#include <QImage>
#include <QMap>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

// Writes one AVI video stream from 24-bit frames: through one of the FFmpeg
// video encoders that AVI can carry, chosen by its four-character code, or
// without compression as bottom-up BGR rows (the layout of an uncompressed
// AVI that every player reads). Frames are written as they are added, into
// the temporary file; finish() renames it to the output name, so a failed
// or stopped writing never leaves a file under that name. No sound track.
class AviWriter
{
public:
    AviWriter();
    ~AviWriter();
    AviWriter(const AviWriter &) = delete;
    AviWriter &operator=(const AviWriter &) = delete;

    QString fileName;
    QString tempFileName;
    int width = 0;
    int height = 0;
    int frameTimeMs = 40;
    bool stretch = false;       // off: a frame of another size is centred on black
    int quality = 10000;        // 0 ... 10000, mapped onto the encoder's own scale
    bool compressOnAdd = false; // set when a compressor is chosen
    // The chosen encoder's own settings (its option names and values).
    QMap<QString, QString> options;
    // Called once per frame written, with the count so far; setting *abort
    // stops the writing.
    std::function<void(qint64 frames, bool *abort)> progress;

    // Chooses the compressor by four-character code, empty for none. Fails
    // with "No compressor for " + code + " available" when no encoder of this
    // system takes 24-bit frames of the current width and height under it.
    bool selectCompressor(const QString &fourcc, QString *error);
    QString compressor() const { return m_fourcc; }

    // Opens the temporary file for frames of width x height; the first frame
    // is the first one added.
    bool initVideo(const QImage &first, QString *error);
    bool addFrame(const QImage &frame, QString *error);
    // Ends the adding, completes the file and gives it its name.
    bool finish(QString *error);
    // Drops an unfinished file.
    void discard();
    qint64 framesWritten() const { return m_frames; }

    // A key frame every round(1000 / frame time) frames: 25 at 40 ms.
    static int keyFrameInterval(int frameTimeMs);

    struct Encoder;

private:
    QImage fitted(const QImage &frame) const;
    void closeOutput();

    QString m_fourcc;
    std::unique_ptr<Encoder> m_enc;
    qint64 m_frames = 0;
};

namespace AviCodecs {

// How a quality value of 0 ... 10000 is handed to an encoder: a fixed
// quantiser (2 best ... 31), a constant rate factor, or nothing for the
// lossless encoders.
struct QualitySetting {
    enum Kind { None, Quantiser, RateFactor } kind = None;
    int value = 0;
};
QualitySetting qualityFor(const QString &encoder, int quality);

// The quality value of the format window's quality list entry:
// 1 -> 9000, 2 -> 8000, 3 -> 6000, 4 -> 4000, any other -> 10000.
int qualityOfListIndex(int index);

// One setting an encoder offers, for the options window.
struct Option {
    QString name;
    QString help;
    QString defaultValue;
    QStringList choices;   // named values, when the setting has them
};
QList<Option> optionsOf(const QString &encoder);
// Checks a value for one setting of an encoder; answers the error text, or
// an empty string when the encoder takes it.
QString checkOption(const QString &encoder, const QString &name, const QString &value);

// The settings the user made for each encoder, kept in the settings folder
// ("AviCodecs.ini", one section per encoder) as a compressor keeps its own
// configuration between runs.
QString optionsFile(const QString &settingsFolder);
QMap<QString, QString> loadOptions(const QString &settingsFolder, const QString &encoder);
bool saveOptions(const QString &settingsFolder, const QString &encoder, const QMap<QString, QString> &options);

} // namespace AviCodecs
