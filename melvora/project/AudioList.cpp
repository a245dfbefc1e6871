/*
 * Keeps three things in step: the titles in show.audio, the audio files in the slideshow folder
 * and the Audio.ini that names them in play order. Adding works from the disk side: files are
 * checked and copied, Audio.ini is extended, and LoadAudioList() rebuilds show.audio from it.
 * Removing and moving change show.audio first and then write Audio.ini from it. Loading deletes
 * MP3 and WAV files that an existing Audio.ini does not name, so a new copy must be entered there
 * before the next load.
 */
#include "AudioList.h"

#include "AudioIni.h"
#include "CopyName.h"
#include "ProjectFiles.h"
#include "Slideshow.h"
#include "audio/AudioCheck.h"
#include "audio/AudioTitleInfo.h"
#include "audio/WmaFile.h"
#include "util/SafeFiles.h"
#include "util/IniFile.h"
#include "util/QVT_Programs.h"
#include "util/QVT_Text.h"
#include "util/UserDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace AudioList {
namespace {

const QString kCr = QStringLiteral("\r");

// The dot is part of the result: "a.b.mp3" gives ".MP3". A name without a dot gives an empty text.
QString upperExtension(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 ? name.mid(dot).toUpper() : QString();
}

void say(const AudioListContext &ctx, const QString &text)
{
    if (ctx.dialogs)
        ctx.dialogs->message(text);
}

QString audioIniPath(const Slideshow &show)
{
    return ProjectFiles::join(show.folder, QLatin1String(ProjectFiles::kAudioIni));
}

// The title made from the file name is provisional; UpdateAudioLength() replaces it when the file
// carries a title of its own. Only the last extension is cut, so "my.song.mp3" starts from
// "my.song".
AudioEntry entryFor(const QString &path)
{
    AudioEntry entry;
    entry.path = path;
    entry.title = TitleCase(QFileInfo(path).completeBaseName());
    return entry;
}

// Answers bare names sorted by name. WMA files are not matched, so loading neither collects them
// in a folder without Audio.ini nor deletes them as unnamed.
QStringList musicFiles(const QString &folder)
{
    // Name filters of QDir ignore case unless told otherwise.
    return QDir(folder).entryList({QStringLiteral("*.mp3"), QStringLiteral("*.wav")}, QDir::Files, QDir::Name);
}

} // namespace

namespace {

// The blank before ".mp3" has to go first, or it would turn into an underscore. "My Song .mp3"
// becomes "My_Song.mp3", not "My_Song_.mp3".
QString blanksMended(QString name)
{
    name.replace(QStringLiteral(" .mp3"), QStringLiteral(".mp3"), Qt::CaseInsensitive);
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    return name;
}

} // namespace

QString AudioCopyName(const QString &fileName)
{
    // Audio.ini holds the name in code page 1252: a name it cannot hold
    // gets a representable one, as picture copies do, so the list never
    // names a file that is not there.
    return blanksMended(CopyName::representable(fileName));
}

QString NotCdQualityMessage(const AudioListContext &ctx, const QString &fileName)
{
    return ctx.text(10012) + QLatin1Char(' ') + fileName + QLatin1Char(' ') + ctx.text(10013) + kCr + kCr
           + ctx.text(10014) + kCr + kCr + ctx.text(10015);
}

// The number 300 is written out in each text, so a change of kMaxTitles has to be made here as
// well. Unknown language words get the German text.
QString LimitMessage(const AudioListContext &ctx)
{
    const QString &lang = ctx.languageWord;
    if (lang == QLatin1String("ENGLISH"))
        return QStringLiteral("You have reached the maximum of 300 Audio Files, sorry!");
    if (lang == QLatin1String("ITALIAN"))
        return QStringLiteral("È stato raggiunto il massimo di 300 file audio, mi spiace!");
    if (lang == QLatin1String("SPAIN"))
        return QStringLiteral("Has llegado al máximo de 300 archivos de audio, lo siento!");
    if (lang == QLatin1String("FRANCE"))
        return QStringLiteral("Vous avez atteint le maximum de 300 fichiers audio, désolé!");
    return ctx.melvoraEdition ? QStringLiteral("Maximal 300 Audio-Dateien sind in einem Melvora möglich, sorry!")
                              : QStringLiteral("Maximal 300 Audio-Dateien sind in einer Diashow möglich, sorry!");
}

QString DrmMessage(const AudioListContext &ctx, const QString &path)
{
    const QString &lang = ctx.languageWord;
    if (lang == QLatin1String("ENGLISH"))
        return QStringLiteral("The File ") + path + QStringLiteral(" is DRM Protected, these files can not be used here, sorry!");
    if (lang == QLatin1String("ITALIAN"))
        return QStringLiteral("The File ") + path
               + QStringLiteral(" è protetti DRM, questi file non possono essere utilizzati qui, mi spiace!");
    if (lang == QLatin1String("SPAIN"))
        return QStringLiteral("The File ") + path
               + QStringLiteral(" es DRM protegidos, estos archivos no se pueden utilizar aquí, lo siento!");
    if (lang == QLatin1String("FRANCE"))
        return QStringLiteral("The File ") + path
               + QStringLiteral(" est protégé DRM, ces fichiers ne peuvent pas être utilisées ici, désolé!");
    return QStringLiteral("Die Datei ") + path
           + QStringLiteral(" ist DRM geschützt, diese Datei kann hier nicht benutzt werden, sorry!");
}

QString BrokenMp3Message(const QString &path)
{
    return QStringLiteral("The File ") + path
           + QStringLiteral(" seems to be broken, please repair with a mp3 repair tool or use another mp3!");
}

// Both conditions must hold: a mono file at 44100 is refused, and so is a stereo file at 48000.
bool IsCdQuality(const QString &path)
{
    AudioCheck check;
    check.Examine(path);
    return check.stereoMarker().compare(QLatin1String("STEREO"), Qt::CaseInsensitive) == 0
           && check.sampleRateText() == QLatin1String("44100");
}

QString DurationText(int seconds)
{
    return QString::number(seconds) + QStringLiteral(" sec");
}

// An empty list shows "0 sec"; any other total is marked as approximate, such as "ca. 185 sec".
QString AudioTimeText(int totalSeconds)
{
    return totalSeconds == 0 ? QStringLiteral("0 sec") : QStringLiteral("ca. ") + DurationText(totalSeconds);
}

// Fills in the entries in place and answers the sum of their durations. Genre, artist and album
// are taken over for MP3 and WMA only; other files keep what the entry held.
int UpdateAudioLength(std::vector<AudioEntry> &entries)
{
    int total = 0;
    for (AudioEntry &entry : entries) {
        const QString ext = upperExtension(entry.path);
        const AudioTitleInfo info = ReadAudioTitleInfo(entry.path);
        entry.duration = int(info.duration);
        if (ext == QLatin1String(".MP3") || ext == QLatin1String(".WMA")) {
            entry.genre = info.genre;
            entry.artist = info.artist;
            entry.album = info.album;
            // A title tag that is empty or a single blank does not count, so the title derived
            // from the file name stays visible.
            if (!info.title.isEmpty() && info.title != QLatin1String(" "))
                entry.title = info.title;
        }
        total += entry.duration;
    }
    return total;
}

// Only the file names are stored, without folders. An entry that lies outside show.folder would
// not be found again by the next load.
bool WriteAudioIni(const Slideshow &show)
{
    QStringList names;
    for (const AudioEntry &entry : show.audio)
        names << QFileInfo(entry.path).fileName();
    return AudioIni::write(audioIniPath(show), names);
}

void LoadAudioList(Slideshow &show, const AudioListContext &ctx)
{
    // The old titles go first, so a slideshow without a usable folder ends with an empty list and
    // its Audio.ini is not touched.
    show.audio.clear();
    if (show.folder.isEmpty() || !QFileInfo(show.folder).isDir())
        return;
    const QString iniPath = audioIniPath(show);
    if (QFileInfo::exists(iniPath)) {
        const QStringList names = AudioIni::read(iniPath);
        QSet<QString> named;
        for (const QString &name : names) {
            // The name is noted before the checks below. A file that is left out of the list for
            // its quality still counts as named, and the clean-up further down does not delete it.
            // Lower case lets the name match a file on disk that is spelled with other capitals.
            named.insert(name.toLower());
            const QString path = ProjectFiles::pathInFolder(show.folder, name);
            // Names without a file are dropped without a message, and the rewriting at the end
            // takes them out of Audio.ini too.
            if (path.isEmpty() || !QFileInfo(path).isFile())
                continue;
            // WMA titles are accepted without the quality check.
            if (upperExtension(path) != QLatin1String(".WMA") && !IsCdQuality(path)) {
                say(ctx, NotCdQualityMessage(ctx, name));
                continue;
            }
            show.audio.push_back(entryFor(path));
        }
        // Copies of an add that stopped half way, and titles taken out of
        // the list by hand, are not part of the slideshow.
        QDir dir(show.folder);
        for (const QString &name : musicFiles(show.folder))
            if (!named.contains(name.toLower()))
                dir.remove(name);
    } else {
        for (const QString &name : musicFiles(show.folder)) {
            const QString path = ProjectFiles::join(show.folder, name);
            // Without an Audio.ini a title of lower quality is reported but still listed, unlike
            // in the branch above.
            if (!IsCdQuality(path))
                say(ctx, NotCdQualityMessage(ctx, name));
            show.audio.push_back(entryFor(path));
        }
    }
    UpdateAudioLength(show.audio);
    // Also creates Audio.ini for a folder that had none, so that the next load takes the first
    // branch.
    WriteAudioIni(show);
}

// Answers false when the list is full, there is no folder, or a file is refused. A refusal stops
// the whole call: files copied before it are not entered in Audio.ini, and the next load removes
// those that are MP3 or WAV. audioPath receives the folder of the last file that passed the
// checks, even if copying it then failed.
bool AddAudioFiles(Slideshow &show, const QStringList &files, const AudioListContext &ctx, QString &audioPath)
{
    if (int(show.audio.size()) >= kMaxTitles) {
        say(ctx, LimitMessage(ctx));
        return false;
    }
    if (show.folder.isEmpty())
        return false;
    // The new names are appended to the stored list, so existing titles keep their order and the
    // new ones play last.
    QStringList working = AudioIni::read(audioIniPath(show));
    for (const QString &file : files) {
        show.modified = true;
        const QFileInfo info(file);
        // The check runs on the original, before anything is copied, so a refused file leaves
        // nothing in the slideshow folder.
        switch (RefusalOf(file)) {
        case AudioRefusal::NotCdQuality:
            say(ctx, NotCdQualityMessage(ctx, info.fileName()));
            return false;
        case AudioRefusal::FirstFrameNotAtStart:
            say(ctx, BrokenMp3Message(info.absoluteFilePath()));
            return false;
        case AudioRefusal::DrmProtected:
            say(ctx, DrmMessage(ctx, info.absoluteFilePath()));
            return false;
        case AudioRefusal::None:
            break;
        }
        audioPath = info.absolutePath();
        QString copyName = AudioCopyName(info.fileName());
        // A title whose name had to be changed must not take the place of
        // another title that ended up with the same name.
        if (copyName != blanksMended(info.fileName())
            && QFileInfo::exists(ProjectFiles::pathInFolder(show.folder, copyName)))
            copyName = CopyName::freeName(show.folder, copyName);
        const QString target = ProjectFiles::pathInFolder(show.folder, copyName);
        QDir().mkpath(show.folder);
        if (target.isEmpty() || !SafeFiles::copyInFolder(show.folder, file, target)) {
            say(ctx, QStringLiteral("File Error"));
            break;
        }
        // The copy of a read-only original must stay removable.
        QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);
        // Adding a file under a name that is listed already, in whatever capitals, does not list
        // it twice; it keeps its place in the play order.
        if (!working.contains(copyName, Qt::CaseInsensitive))
            working << copyName;
    }
    // A failed copy only ends the loop. The titles copied before it are still entered here, and
    // the answer is true.
    AudioIni::write(audioIniPath(show), working);
    LoadAudioList(show, ctx);
    return true;
}

// Deletes the files from the disk as well as the entries from the list. The slideshow counts as
// modified even when none of the rows exists.
void RemoveAudioRows(Slideshow &show, std::vector<int> rows)
{
    show.modified = true;
    std::sort(rows.begin(), rows.end());
    // A row given twice would otherwise also remove the title that moves up into its place.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // Going from the last row to the first keeps the remaining indexes valid: for rows 1 and 3,
    // erasing 3 leaves 1 where it was.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (*it < 0 || *it >= int(show.audio.size()))
            continue;
        const QString path = show.audio[size_t(*it)].path;
        // Windows refuses to delete a read-only file, so the write permission is set first.
        QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner);
        QFile::remove(path);
        show.audio.erase(show.audio.begin() + *it);
    }
    WriteAudioIni(show);
}

void MoveAudioRow(Slideshow &show, int from, int to)
{
    // `to` is the row where the title ends up, while MoveAudioRows() expects the row to insert
    // before, counted in the old list. Moving row 1 to 3 therefore passes 4: A B C D E becomes A C
    // D B E.
    MoveAudioRows(show, {from}, to > from ? to + 1 : to);
}

// Moves the rows as one block, keeping their order, in front of row `before` of the list as it
// stands; `before` equal to the size means the end. Answers the new index of the block's first
// title, or -1 when no row is valid. With A B C D E, rows 0 and 2 and `before` 4, the result is B
// D A C E and the answer 2.
int MoveAudioRows(Slideshow &show, std::vector<int> rows, int before)
{
    const int n = int(show.audio.size());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::remove_if(rows.begin(), rows.end(), [n](int r) { return r < 0 || r >= n; }), rows.end());
    if (rows.empty())
        return -1;
    before = std::clamp(before, 0, n);
    std::vector<AudioEntry> moved;
    std::vector<AudioEntry> rest;
    int insertAt = 0;
    for (int r = 0; r < n; ++r) {
        // Taken before row r is sorted into one of the two lists, so it counts just the titles
        // that stay in front of the drop position. Moved rows above it are thereby already allowed
        // for.
        if (r == before)
            insertAt = int(rest.size());
        if (std::binary_search(rows.begin(), rows.end(), r))
            moved.push_back(show.audio[size_t(r)]);
        else
            rest.push_back(show.audio[size_t(r)]);
    }
    // The loop ends at n - 1 and never meets this position.
    if (before == n)
        insertAt = int(rest.size());
    rest.insert(rest.begin() + insertAt, moved.begin(), moved.end());
    // Dropping a block where it already stands changes nothing.
    const bool same = std::equal(rest.begin(), rest.end(), show.audio.begin(),
                                 [](const AudioEntry &a, const AudioEntry &b) { return a.path == b.path; });
    // Returns before the slideshow is marked as modified and before Audio.ini is written.
    if (same)
        return insertAt;
    show.audio = std::move(rest);
    show.modified = true;
    WriteAudioIni(show);
    return insertAt;
}

// Hands the slideshow folder to the separate ripper program through Ripper.ini, then reads the
// audio list again to take in what changed in the folder. Without dialogs the ripper is not
// started and the answer is false.
bool StartRipper(Slideshow &show, const AudioListContext &ctx, const QString &settingsFolder,
                 const QString &programFolder)
{
    IniFile ini(settingsFolder + QStringLiteral("Ripper.ini"));
    QString folder = show.folder;
    // The folder is stored without trailing separators: "C:/Shows/Trip/" becomes "C:/Shows/Trip".
    while (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        folder.chop(1);
    ini.WriteString(QStringLiteral("SETTINGS"), QStringLiteral("DiashowDir"), folder);
    ini.UpdateFile();
    bool started = false;
    if (ctx.dialogs)
        started = RunAndWait(programFolder, programFolder + QStringLiteral("Ripper"), QString(), *ctx.dialogs);
    // Runs whether or not the ripper started. Titles not named in Audio.ini are handled as in any
    // other load.
    LoadAudioList(show, ctx);
    return started;
}

} // namespace AudioList
