#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class UserDialogs;
struct AudioEntry;
struct Slideshow;

// The music of a slideshow: the titles copied into its project folder and
// listed in Audio.ini, read, checked, added and removed.
struct AudioListContext {
    UserDialogs *dialogs = nullptr;
    std::function<QString(int)> translate;
    QString languageWord = QStringLiteral("GERMAN");
    bool melvoraEdition = false;

    QString text(int number) const { return translate ? translate(number) : QString(); }
};

namespace AudioList {

inline constexpr int kMaxTitles = 300;

// The copy's name: a name code page 1252 can hold (CopyName::representable),
// then " .mp3" becomes ".mp3" (any case) and every blank "_".
QString AudioCopyName(const QString &fileName);

// The message for a title that is not 44100 Hz stereo.
QString NotCdQualityMessage(const AudioListContext &ctx, const QString &fileName);
QString LimitMessage(const AudioListContext &ctx);
QString DrmMessage(const AudioListContext &ctx, const QString &path);
QString BrokenMp3Message(const QString &path);

// True when an examined non-WMA file is 44100 Hz stereo.
bool IsCdQuality(const QString &path);

// Reads Audio.ini of the slideshow's folder into its audio list with the
// checks and the tag columns, deletes the "*.mp3" and "*.wav" files Audio.ini
// does not name, and writes Audio.ini again from the list.
void LoadAudioList(Slideshow &show, const AudioListContext &ctx);

// Fills duration and tag columns of every entry; answers the total seconds.
int UpdateAudioLength(std::vector<AudioEntry> &entries);
QString AudioTimeText(int totalSeconds);
QString DurationText(int seconds);

// Audio.ini from the list (file names only, in order).
bool WriteAudioIni(const Slideshow &show);

// Adds files to the slideshow as the step-2 page does after its file dialog.
// Stops at the first rejected file with its message; answers true when all
// were done (Audio.ini written and the list loaded again). audioPath takes
// the folder of the last accepted file.
bool AddAudioFiles(Slideshow &show, const QStringList &files, const AudioListContext &ctx, QString &audioPath);

// Removes the entries at the given rows (copies deleted, errors ignored)
// and writes Audio.ini from the rest.
void RemoveAudioRows(Slideshow &show, std::vector<int> rows);

// Moves entry `from` to position `to` and writes Audio.ini.
void MoveAudioRow(Slideshow &show, int from, int to);
// Moves the entries at rows, keeping their order, in front of the entry
// that stood at row `before` (the end for the row count or more) and writes
// Audio.ini. Answers the new row of the first moved entry, -1 when nothing
// moved.
int MoveAudioRows(Slideshow &show, std::vector<int> rows, int before);

// Hands the project folder to the CD ripper (Ripper.ini in settingsFolder,
// then the ripper program run until it ends) and reads the list again.
bool StartRipper(Slideshow &show, const AudioListContext &ctx, const QString &settingsFolder,
                 const QString &programFolder);

} // namespace AudioList
