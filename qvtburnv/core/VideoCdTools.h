#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// The two outside programs of a video CD: vcdimager builds the disc image
// as a cue sheet and its raw track file, cdrdao writes that cue sheet.
namespace VideoCdTools {

inline const QString kCueName = QStringLiteral("nanoburn.cue");
inline const QString kBinName = QStringLiteral("nanoburn.bin");

// vcdimager, run in the source folder so that the cue sheet names its
// track file without a folder: a super video CD or a video CD 2.0.
QStringList vcdimagerArguments(const QString &mpegFile, bool superVideoCd);

// cdrdao's write of a cue sheet at the highest speed, the disc closed.
// cdrdao writes a cue sheet only disc at once; the track-at-once request
// is kept in the log beside the command line.
QStringList cdrdaoArguments(const QString &device, const QString &cueFile);

// "Wrote 12 of 300 MB" in a piece of cdrdao's output: the last such pair.
std::optional<std::pair<qint64, qint64>> cdrdaoProgress(const QString &output);

// Reads a cue sheet: its track file (resolved beside the sheet) when the
// sheet names one that exists and at least one track; empty otherwise.
QString cueTrackFile(const QString &cueFile);

// Keeps a cue/bin pair as the image the user chose: the track file goes
// beside the chosen cue sheet under the same base name, and the sheet is
// written to name it. False with a reason when a copy fails.
bool keepImagePair(const QString &cueFile, const QString &targetCue, QString *error);

// One command line as a user would type it, for the log.
QString commandLine(const QString &program, const QStringList &arguments);

} // namespace VideoCdTools
