/*
 * Examines an MP3 or WAV file and keeps the findings twice: as labelled rows for a window and as a
 * few short texts that the acceptance test compares. An examination clears the earlier findings,
 * fills one of the two panels and ends in setResults when the file could be used; after an early
 * return the format, bits, rate and stereo texts stay empty. RefusalOf runs such an examination
 * without dialogs and judges by those texts. Language and duration caption have to be set before
 * examining, because setting either one clears the results.
 */
#include "AudioCheck.h"

#include "ByteSource.h"
#include "MpegAudio.h"
#include "WavFile.h"
#include "WmaFile.h"
#include "util/UserDialogs.h"

#include <QFileInfo>


// An unknown name gives the same empty text as a row that has not been filled yet.
QString AudioInfoPanel::value(const QString &name) const
{
    for (const AudioInfoField &f : fields)
        if (f.name == name)
            return f.value;
    return {};
}

// A name without a row changes nothing, so a misspelt name goes unnoticed.
void AudioInfoPanel::set(const QString &name, const QString &value)
{
    for (AudioInfoField &f : fields)
        if (f.name == name)
            f.value = value;
}

namespace {

// Seconds as "h:nn:ss".
QString clockText(qint64 seconds)
{
    // 3725 seconds give "1:02:05": 3725 / 3600 is 1, 3725 / 60 % 60 is 2 and 3725 % 60 is 5. The
    // hours are neither padded nor wrapped at 24.
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// One decimal, and no zero before the point (".5 sec." for half a second).
QString oneDecimal(double value)
{
    QString s = QString::number(value, 'f', 1);
    // Rounding comes first: 0.04 becomes "0.0" and then ".0", while 10.5 keeps its zero because
    // the text does not start with "0.".
    if (s.startsWith(QLatin1String("0.")))
        s.remove(0, 1);
    return s;
}

} // namespace

AudioCheck::AudioCheck(UserDialogs *dialogs)
    : m_dialogs(dialogs)
{
    // Builds the rows, so the panels have their labels before the first examination.
    clear();
}

void AudioCheck::setLanguage(const QString &languageWord)
{
    m_german = languageWord.compare(QLatin1String("GERMAN"), Qt::CaseInsensitive) == 0;
    // The labels are made in clear(), so rebuilding the rows is what brings in the new language;
    // values found earlier are lost.
    clear();
}

void AudioCheck::setDurationCaption(const QString &caption)
{
    m_durationCaption = caption;
    clear();
}

QString AudioCheck::yesText() const
{
    return m_german ? QStringLiteral("Ja") : QStringLiteral("Yes");
}

QString AudioCheck::noText() const
{
    return m_german ? QStringLiteral("Nein") : QStringLiteral("No");
}

// Leaves m_path alone; the two public examine methods set it right afterwards. The row names given
// here are the keys that set() and firstFrameText() look for, so a renamed row must be renamed
// there too.
void AudioCheck::clear()
{
    const QString fileSize = m_german ? QStringLiteral("Dateigröße: ") : QStringLiteral("File size:");
    const QString duration = m_durationCaption + QStringLiteral(": ");
    auto row = [](const char *name, const QString &label) {
        return AudioInfoField{QString::fromLatin1(name), label, QString()};
    };
    m_mp3 = {false,
             {row("ValidMpegText", QStringLiteral("Valid MPEG:")),
              row("FileSizeText", fileSize),
              row("MpegTypeText", QStringLiteral("MPEG type:")),
              row("BitRateText", QStringLiteral("Bit rate:")),
              row("SampleRateText", QStringLiteral("Sample rate:")),
              row("ChannelModeText", QStringLiteral("Channel mode:")),
              row("DurationText", duration),
              row("FirstFrameAtText", QStringLiteral("First frame at:")),
              row("TotalFramesText", QStringLiteral("Total frames:")),
              row("CrcProtectionText", QStringLiteral("CRC protection:")),
              row("CopyrightText", QStringLiteral("Copyright:")),
              row("OriginalText", QStringLiteral("Original:")),
              row("EmphasisText", QStringLiteral("Emphasis:")),
              row("EncoderText", QStringLiteral("Encoder:"))}};
    m_wave = {false,
              {row("WavDurationText", duration),
               row("WavSampleRateText", QStringLiteral("Sample rate:")),
               row("BitsPerSampleText", QStringLiteral("Bits per sample:")),
               row("WavFormatText", QStringLiteral("WAV Format:")),
               row("WavFileSizeText", fileSize),
               row("WavChannelModeText", QStringLiteral("Channel mode:")),
               row("ValidWavText", QStringLiteral("Valid WAV:"))}};
    m_formatText.clear();
    m_bitsText.clear();
    m_sampleRateText.clear();
    m_stereoMarker.clear();
    m_heading.clear();
}

// Without dialogs, as in RefusalOf, the text is dropped and the caller can tell the failure only
// by the empty results.
void AudioCheck::message(const QString &text)
{
    if (m_dialogs)
        m_dialogs->message(text, QString(), UserDialogs::Icon::Warning);
}

void AudioCheck::setResults(const QString &format, const QString &bits, qint64 sampleRate, const QString &channelMode)
{
    m_formatText = format;
    m_bitsText = bits;
    m_sampleRateText = QString::number(sampleRate);
    // Any mode containing the word counts, so "Joint Stereo" is reduced to "STEREO", while "Mono"
    // leaves the marker empty.
    m_stereoMarker = channelMode.toUpper().contains(QLatin1String("STEREO")) ? QStringLiteral("STEREO") : QString();
}

void AudioCheck::Examine(const QString &path)
{
    clear();
    m_path = path;
    // Only the last suffix counts here: "song.mp3.wav" is examined as WAV, whereas
    // ExamineForWindow would take it as MPEG audio.
    if (QFileInfo(path).suffix().toUpper() == u"MP3")
        examineMp3(path);
    else
        examineWav(path);
}

void AudioCheck::ExamineForWindow(const QString &path)
{
    clear();
    m_path = path;
    if (path.toUpper().contains(QLatin1String(".MP3")))
        examineMp3(path);
    else
        examineWav(path);
}

void AudioCheck::examineMp3(const QString &path)
{
    // An empty path ends without a message and with the panel still hidden.
    if (path.isEmpty())
        return;
    if (!QFileInfo(path).isFile()) {
        message(QStringLiteral("The file does not exist: ") + path);
        return;
    }
    TMPEGaudio mpeg;
    if (!AnalyzeMpegFile(path, mpeg)) {
        message(QStringLiteral("Can not read data from the file: ") + path);
        return;
    }
    // From here on the panel shows even if no valid frame was found; in that case ValidMpegText is
    // the only row with a value.
    m_mp3.visible = true;
    if (!mpeg.valid()) {
        m_mp3.set(QStringLiteral("ValidMpegText"), noText());
        return;
    }
    const auto yesNo = [this](bool b) { return b ? yesText() : noText(); };
    const QString channelMode = mpeg.channelModeText();
    m_mp3.set(QStringLiteral("ValidMpegText"), yesText());
    m_mp3.set(QStringLiteral("FileSizeText"), QString::number(mpeg.fileSize) + QStringLiteral(" bytes"));
    m_mp3.set(QStringLiteral("MpegTypeText"), mpeg.versionText() + u' ' + mpeg.layerText());
    m_mp3.set(QStringLiteral("BitRateText"), (mpeg.variableBitRate() ? QStringLiteral("VBR ") : QStringLiteral("CBR "))
                                                 + QString::number(mpeg.bitRate()) + QStringLiteral(" kbit/s"));
    m_mp3.set(QStringLiteral("SampleRateText"), QString::number(mpeg.sampleRate()) + QStringLiteral(" Hz"));
    m_mp3.set(QStringLiteral("ChannelModeText"), channelMode);
    m_mp3.set(QStringLiteral("DurationText"), oneDecimal(mpeg.duration()) + QStringLiteral(" sec."));
    m_mp3.set(QStringLiteral("FirstFrameAtText"), QString::number(mpeg.frame.position) + QStringLiteral(" bytes"));
    m_mp3.set(QStringLiteral("TotalFramesText"), QString::number(mpeg.frameCount()));
    m_mp3.set(QStringLiteral("CrcProtectionText"), yesNo(mpeg.frame.protectionBit));
    m_mp3.set(QStringLiteral("CopyrightText"), yesNo(mpeg.frame.copyrightBit));
    m_mp3.set(QStringLiteral("OriginalText"), yesNo(mpeg.frame.originalBit));
    m_mp3.set(QStringLiteral("EmphasisText"), mpeg.emphasisText());
    m_mp3.set(QStringLiteral("EncoderText"), mpeg.encoder());
    m_heading = QStringLiteral("MP3 File");
    // For MPEG audio the format text carries the version and the bits text the layer, where a WAV
    // file has its format tag and sample width.
    setResults(mpeg.versionText(), mpeg.layerText(), mpeg.sampleRate(), channelMode);
}

void AudioCheck::examineWav(const QString &path)
{
    // Made visible before the file is opened, so a file that cannot deliver its first 44 bytes
    // leaves a panel of empty values and no message.
    m_wave.visible = true;
    FileSource source(path);
    char header[44];
    if (!source.isOpen() || !source.readExact(0, header, 44))
        return;
    // The fields of the canonical 44-byte header, taken as they stand; only
    // the data size is looked up where the file really keeps it, since many
    // writers put a LIST chunk before the data.
    TWAVfile wav;
    const quint32 riffSize = bytes::le32(bytes::u(header + 4));
    if (!ReadWav(source, wav)) {
        // Not a RIFF WAVE file with a format chunk and channels: nothing of
        // the header is shown as a fact, and the results stay empty, so the
        // audio list refuses it.
        m_wave.set(QStringLiteral("ValidWavText"), noText());
        m_heading = QStringLiteral("WAV File");
        return;
    }

    // The window counts four bytes per sample frame, whatever the header says.
    const qint64 seconds = wav.sampleRate ? qint64(wav.dataSize) / (qint64(wav.sampleRate) * 4) : 0;
    const QString channelMode = wav.channels == 1 ? QStringLiteral("Mono") : QStringLiteral("Joint Stereo");
    // At 44100 Hz, 1764000 data bytes make 1764000 / (44100 * 4) = 10 seconds, shown as "0:00:10";
    // fractions are dropped. A sample rate of 0 gives 0 seconds instead of a division by zero.
    m_wave.set(QStringLiteral("WavDurationText"), clockText(seconds));
    m_wave.set(QStringLiteral("WavSampleRateText"), QString::number(wav.sampleRate) + QStringLiteral(" Hz"));
    m_wave.set(QStringLiteral("BitsPerSampleText"), QString::number(wav.bitsPerSample));
    m_wave.set(QStringLiteral("WavFormatText"), QString::number(wav.formatTag));
    m_wave.set(QStringLiteral("WavFileSizeText"), QString::number(riffSize) + QStringLiteral(" bytes"));
    m_wave.set(QStringLiteral("WavChannelModeText"), channelMode);
    m_wave.set(QStringLiteral("ValidWavText"), yesText());
    m_heading = QStringLiteral("WAV File");
    setResults(QString::number(wav.formatTag), QString::number(wav.bitsPerSample) + QStringLiteral(" Bit"),
               wav.sampleRate, channelMode);
}

AudioRefusal RefusalOf(const QString &path)
{
    const QString ext = QFileInfo(path).suffix().toUpper();
    // A WMA file is judged by its protection flag alone; sample rate and channels play no part.
    if (ext == u"WMA") {
        TWMAfile wma;
        ReadWmaFile(path, wma);
        return wma.drmProtected ? AudioRefusal::DrmProtected : AudioRefusal::None;
    }
    AudioCheck check;
    check.Examine(path);
    // A file that could not be read or is not valid has left both texts empty, so it is refused
    // here as well.
    if (check.stereoMarker().compare(QLatin1String("STEREO"), Qt::CaseInsensitive) != 0
        || check.sampleRateText() != QLatin1String("44100"))
        return AudioRefusal::NotCdQuality;
    // A WAV file never fills the MPEG panel, so its first-frame text is empty; without this
    // exemption every WAV file would be refused.
    if (ext != u"WAV" && check.firstFrameText() != QLatin1String("0 bytes"))
        return AudioRefusal::FirstFrameNotAtStart;
    return AudioRefusal::None;
}
