/*
 * Prints what is known about one music file as name and value lines and answers with an exit code:
 * 2 for a wrong call, 1 for a missing file, a refusal or a message from the examination, otherwise
 * 0. The title data comes first. A WMA file then gets its own header values and returns early,
 * while other files go through AudioCheck and have the visible panel printed. Values go to out,
 * complaints to err.
 */
#include "AudioInfoCommand.h"

#include "AudioCheck.h"
#include "AudioTitleInfo.h"
#include "WavFile.h"
#include "WmaFile.h"
#include "util/ScriptedDialogs.h"

#include <QFileInfo>

namespace {

void line(QTextStream &out, const QString &name, const QString &value)
{
    out << name << ": " << value << '\n';
}

void printPanel(QTextStream &out, const AudioInfoPanel &panel)
{
    if (!panel.visible)
        return;
    for (const AudioInfoField &f : panel.fields) {
        // Labels end in different ways, such as "Sample rate:" and "Duration: ". Trimming and
        // cutting one colon makes them alike, since line() adds its own ": ".
        QString label = f.label.trimmed();
        if (label.endsWith(u':'))
            label.chop(1);
        line(out, label, f.value);
    }
}

// The reason on stderr, in the words of the audio list's messages.
QString refusalText(AudioRefusal refusal)
{
    switch (refusal) {
    case AudioRefusal::None: return {};
    case AudioRefusal::NotCdQuality: return QStringLiteral("not 44100 Hz stereo");
    case AudioRefusal::FirstFrameNotAtStart: return QStringLiteral("the first MPEG frame does not start the audio data");
    case AudioRefusal::DrmProtected: return QStringLiteral("copy-protected (DRM)");
    }
    // Reached only by a value outside the enumeration. The switch has no default, which lets a
    // compiler warn when a new reason is not handled.
    return {};
}

// Judges the file anew through RefusalOf, so the verdict does not depend on the language, caption
// or dialogs used for the printed values.
int refused(const QString &path, QTextStream &err)
{
    const AudioRefusal refusal = RefusalOf(path);
    if (refusal == AudioRefusal::None)
        return 0;
    err << "melvora-make info: the audio list refuses this file: " << refusalText(refusal) << '\n';
    return 1;
}

} // namespace

int RunAudioInfoCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.size() != 1) {
        err << "Usage: melvora-make info FILE\n";
        return 2;
    }
    const QString path = args.first();
    if (!QFileInfo(path).isFile()) {
        err << "The file does not exist: " << path << '\n';
        return 1;
    }
    const AudioTitleInfo title = ReadAudioTitleInfo(path);
    line(out, QStringLiteral("duration"), QString::number(title.duration));
    line(out, QStringLiteral("title"), title.title);
    line(out, QStringLiteral("artist"), title.artist);
    line(out, QStringLiteral("album"), title.album);
    line(out, QStringLiteral("genre"), title.genre);

    const QString suffix = QFileInfo(path).suffix().toUpper();
    if (suffix == u"WMA") {
        // The audio list takes WMA files as they are; it examines only MP3
        // and WAV files, so the header reading is all there is to show.
        TWMAfile wma;
        const bool valid = ReadWmaFile(path, wma);
        line(out, QStringLiteral("WMA valid"), valid ? QStringLiteral("Yes") : QStringLiteral("No"));
        line(out, QStringLiteral("WMA channels"), QString::number(wma.channels));
        line(out, QStringLiteral("WMA sample rate"), QString::number(wma.sampleRate));
        line(out, QStringLiteral("WMA bit rate"), QString::number(wma.bitRate) + QStringLiteral(" kbit/s"));
        line(out, QStringLiteral("WMA duration"), QString::number(wma.duration, 'f', 3));
        line(out, QStringLiteral("WMA track"), QString::number(wma.track));
        line(out, QStringLiteral("WMA year"), wma.year);
        line(out, QStringLiteral("WMA comment"), wma.comment);
        line(out, QStringLiteral("DRM protected"), wma.drmProtected ? QStringLiteral("Yes") : QStringLiteral("No"));
        // Sends the values out before the reason for a refusal is written to the other stream.
        out.flush();
        return refused(path, err);
    }
    if (suffix != u"MP3") {
        // Every suffix left except MP3 is read as WAV, the same choice AudioCheck::Examine makes
        // below.
        TWAVfile wav;
        ReadWavFile(path, wav);
        line(out, QStringLiteral("WAV duration"), QString::number(wav.duration(), 'f', 3));
    }

    // Gathers the messages of the examination, which are printed to err and decide the exit code
    // at the end.
    ScriptedDialogs dialogs;
    AudioCheck check(&dialogs);
    check.setLanguage(QStringLiteral("ENGLISH"));
    check.setDurationCaption(QStringLiteral("Duration"));
    check.Examine(path);
    line(out, QStringLiteral("format"), check.formatText());
    line(out, QStringLiteral("bits"), check.bitsText());
    line(out, QStringLiteral("sample rate"), check.sampleRateText());
    line(out, QStringLiteral("stereo"), check.stereoMarker());
    line(out, QStringLiteral("first frame"), check.firstFrameText());
    line(out, QStringLiteral("heading"), check.heading());
    printPanel(out, check.mp3Panel());
    printPanel(out, check.wavePanel());
    out.flush();
    for (const QString &text : dialogs.texts())
        err << text << '\n';
    // Called even when a message already settles the code, because it also prints the reason for
    // the refusal. Any message makes the result 1; without one the verdict stands.
    const int code = refused(path, err);
    return dialogs.texts().isEmpty() ? code : 1;
}
