#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The rules behind creating, opening and deleting slideshows and moving
// between the step pages, kept apart from the windows so they can be
// checked on their own.
namespace LifecycleRules {

// Where an empty slideshow title is noticed; the wording differs a little.
enum class TitleMoment {
    TitleBox,       // the title box on step 3 was emptied
    NewDialog,      // "OK" in the new-slideshow dialog
    LeavingStep3,   // moving away from step 3
};

QString emptyTitleMessage(TitleMoment moment, const QString &languageWord, bool melvoraEdition);

// The two orders of the selection list. Entries are "folder title".
// By title: ascending, ignoring case, by the text after the first blank;
// entries of equal title keep their order.
QStringList sortedByTitle(QStringList entries);
// By folder: ascending whole entries, ignoring case.
QStringList sortedByFolder(QStringList entries);

// Leaving step 1: the text number of the refusal, none when allowed.
std::optional<int> leaveStep1Refusal(int slideshowRows, int sourceRows);

} // namespace LifecycleRules
