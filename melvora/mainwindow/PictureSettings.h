#pragma once

#include "project/Slideshow.h"

#include <QString>

// The rules of the two small dialogs of the picture list: the per-picture
// dialog ("Einstellungen für aktuelles Bild") and the time dialog. The
// widgets only show these values; a test checks them without a window.
namespace PictureSettings {

// Show time range of the per-picture dialog, in whole seconds.
constexpr int kMinSeconds = 1;
constexpr int kMaxSeconds = 750;
// Range of the time dialog that sets many rows at once.
constexpr int kMaxBulkSeconds = 300;

// The value the dialog's time box starts with for a time cell: the cell with
// every " sec" removed (any case). A cell that holds no whole number counts
// 3 seconds, as it does in the show length; the result lies in 1 ... 750.
int SecondsOfTimeCell(const QString &cell);

// What the per-picture dialog hands back when the user applies it.
struct Values {
    int seconds = 3;
    QString caption;
    QString transition;
};

// The dialog's values for a row, as the dialog is filled when it opens.
Values ValuesOfRow(const PictureEntry &row);

// OK (or Enter) in the per-picture dialog: the row's time becomes
// seconds + " sec", its caption and its transition the dialog's, and the
// slideshow is marked changed. The caller also copies the caption into the
// step-1 caption box.
void WriteBack(PictureEntry &row, const Values &values, bool &modified);

// Captions of the per-picture dialog that depend on the language word
// (German for "GERMAN" and any word not listed).
struct Captions {
    QString window;
    QString effect;       // EffectLabel
    QString time;         // TimeLabel
    QString apply;        // OkBtn
    QString repeat;       // btnRepeateffect
    QString alignment;    // Label1 over the five picture buttons
};
Captions DialogCaptions(const QString &languageWord);

// The unit label of the time dialog: "Sekunden", "seconds", ...
QString SecondsUnit(const QString &languageWord);

} // namespace PictureSettings
