#pragma once

#include <QString>

// Texts the program chooses in code by language and edition rather than
// from the translation table.
namespace AppTexts {

// The question before a running video production is stopped.
QString stopProductionQuestion(const QString &languageWord, bool melvoraEdition);

// Guidance balloons: 1 at the source grid, 2 at the first transition
// preview, 3 at the picture selection button.
struct Balloon {
    QString title;
    QString text;
};
Balloon balloon(int type, const QString &languageWord, bool melvoraEdition);
// How long a balloon stays up.
constexpr int kBalloonMilliseconds = 999000;

// Captions the main window sets per language without the table.
struct FixedCaptions {
    QString insertTextPage;       // Zwischentiteleinfgen1
    QString showTransitions;      // Effekteanzeigen1
    QString demoVideo;            // AdvGlowButton6
    QString startPlayer;          // player menu entry
    QString balloonHints;         // balloon help menu entry
    QString previousStep;
    QString nextStep;
    QString settingsActivePicture; // EinstellungenfraktuellesBild1 (empty: from the table)
    QString selectTransitions;    // Label5 (German, English) or Label4
    QString backupMenu;           // ProgrammKomplettsicherung1
};
FixedCaptions fixedCaptions(const QString &languageWord, bool melvoraEdition);

} // namespace AppTexts
