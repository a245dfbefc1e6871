#pragma once

#include <QString>

#include <vector>

class UserDialogs;

// One label/value row of the audio information window. `name` is the
// object name of the value label, so the window and the command line can
// address a row without depending on its (translated) label.
struct AudioInfoField {
    QString name;
    QString label;
    QString value;
};

struct AudioInfoPanel {
    bool visible = false;
    std::vector<AudioInfoField> fields;

    QString value(const QString &name) const;
    void set(const QString &name, const QString &value);
};

// The examination behind the "Audio Info" window and the acceptance test
// of new music titles: format, sample rate and channel mode of an MP3 or
// WAV file, and the values the window shows. The audio list uses it without
// a window; CheckAudioForm shows its panels. Each examination starts from
// scratch, so nothing of an earlier file survives.
class AudioCheck
{
public:
    explicit AudioCheck(UserDialogs *dialogs = nullptr);

    // "GERMAN" gives "Ja"/"Nein" and the German file-size label; every
    // other language "Yes"/"No".
    void setLanguage(const QString &languageWord);
    // Caption of the audio list's duration column; both duration labels
    // show it followed by ": ".
    void setDurationCaption(const QString &caption);

    // By the file's extension: ".mp3" is examined as MPEG audio, anything
    // else as WAV.
    void Examine(const QString &path);
    // As the window does it: MPEG audio when ".MP3" occurs anywhere in the
    // upper-cased path.
    void ExamineForWindow(const QString &path);

    QString path() const { return m_path; }
    QString formatText() const { return m_formatText; }
    QString bitsText() const { return m_bitsText; }
    QString sampleRateText() const { return m_sampleRateText; }
    QString stereoMarker() const { return m_stereoMarker; }
    // "0 bytes" when the first MPEG frame starts right at the audio data.
    QString firstFrameText() const { return m_mp3.value(QStringLiteral("FirstFrameAtText")); }
    QString heading() const { return m_heading; }
    QString yesText() const;
    QString noText() const;

    const AudioInfoPanel &mp3Panel() const { return m_mp3; }
    const AudioInfoPanel &wavePanel() const { return m_wave; }

private:
    void clear();
    void examineMp3(const QString &path);
    void examineWav(const QString &path);
    void setResults(const QString &format, const QString &bits, qint64 sampleRate, const QString &channelMode);
    void message(const QString &text);

    UserDialogs *m_dialogs;
    bool m_german = true;
    QString m_durationCaption = QStringLiteral("Dauer");

    QString m_path;
    QString m_formatText;
    QString m_bitsText;
    QString m_sampleRateText;
    QString m_stereoMarker;
    QString m_heading;
    AudioInfoPanel m_mp3;
    AudioInfoPanel m_wave;
};

// Why the audio title list refuses a new title, by its extension: a WMA file
// that is copy-protected; an MP3 or WAV file that is not 44100 Hz stereo;
// an MP3 file whose first frame does not start the audio data.
enum class AudioRefusal { None, NotCdQuality, FirstFrameNotAtStart, DrmProtected };
AudioRefusal RefusalOf(const QString &path);
