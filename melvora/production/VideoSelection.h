#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// What the video selection window offers on each device page: the list
// entries, the format code each one sets and its resolution.
namespace VideoSelection {

enum class Page { Cd, Dvd, Pc, Web, Portable };
constexpr int kPageCount = 5;

constexpr int kUserResolution = -1;   // the page's resolution list is shown
constexpr int kGp3List = -2;          // the 3GP list is shown and passed on
constexpr int kPreset = -3;           // the format's own preset (VCD, SVCD, DVD)

struct Entry {
    QString label;
    QString code;
    int resolution = kUserResolution;
};

QList<Entry> entries(Page page);
int defaultEntry(Page page);
// Default index of the page's resolution list.
int defaultResolution(Page page);
// Burn box is shown (and can apply) for this code.
bool burnApplies(const QString &code);

// Completion dialog texts after a production.
struct Completion {
    QString mainLabel;
    QString subLabel;
    bool guideButton = false;
    bool uploadButtons = false;
    bool linkAndPath = true;
};
struct CompletionInput {
    QString code;
    QString languageWord;
    bool melvoraEdition = true;
    bool portalTarget = false;     // the wizard's video-portal option
    bool engineFailed = false;
    bool aborted = false;
    QString videoFolder;           // where the video was written; shown to the user
};
Completion completion(const CompletionInput &in, const std::function<QString(int)> &translate);

// The abort question of the production window.
QString abortQuestion(const QString &languageWord, bool melvoraEdition);

// Portable-device and open-folder captions of the make wizard.
QString portableCaption(const QString &languageWord, bool melvoraEdition);
QString openFolderCaption(const QString &languageWord);

// Button captions of the completion dialog: folder, USB copy, copy link.
struct CompletionButtons { QString folder, usb, link; };
CompletionButtons completionButtons(const QString &languageWord);

// The selection and format windows' own field labels, which carry no number
// in the translation table.
enum class FieldLabel { Resolution, Free, Quality };
QString fieldLabel(FieldLabel label, const QString &languageWord);

// The AVI path's codec list: entry 0 "no compression" in the language,
// then the four-character codes of the FFmpeg video encoders of this system
// that write AVI, without the excluded ones.
QStringList aviCodecList(const QString &languageWord);
// Compressors never offered, by their four-character code.
bool aviCodecExcluded(const QString &fourcc);
// The FFmpeg encoder behind a four-character code of the list; empty if none.
QString aviEncoderOf(const QString &fourcc);
// "mpeg4 - MPEG-4 part 2": the encoder behind a code of the list (or an
// encoder name) and its description, for the options window's title line.
QString encoderTitle(const QString &codec);

QString noCompressionText(const QString &languageWord);

} // namespace VideoSelection
