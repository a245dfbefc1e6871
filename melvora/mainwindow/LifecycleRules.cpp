/*
 * Works out, from plain values alone, the wording for a missing title, the two list orders and
 * whether step 1 may be left. The functions share no state and show nothing themselves; the caller
 * gets a text, a sorted copy or a text number to act on.
 */
#include "LifecycleRules.h"

#include "app/Edition.h"

#include <algorithm>

namespace LifecycleRules {

QString emptyTitleMessage(TitleMoment moment, const QString &word, bool melvora)
{
    // The title box is answered before the other languages are looked at, so it knows only German
    // and English.
    if (moment == TitleMoment::TitleBox) {
        if (melvora)
            return word == Language::German ? QStringLiteral("Bitte geben Sie einen Namen für das Melvora ein")
                                            : QStringLiteral("Please type in a Name for this photo archive");
        return word == Language::German ? QStringLiteral("Bitte geben Sie einen Namen für die Diashow ein")
                                        : QStringLiteral("Please type in a Name for this Slideshow");
    }
    if (word == Language::Italian)
        return QStringLiteral("Inserire Titolo della Presentazione");
    if (word == Language::Spain)
        return QStringLiteral("Inserte el título de la presentación de diapositivas");
    if (word == Language::France)
        return QStringLiteral("Insérer Titre du diaporama");
    const bool leaving = moment == TitleMoment::LeavingStep3;
    if (word == Language::German) {
        if (!melvora)
            return QStringLiteral("Bitte geben Sie einen Namen für die Diashow ein");
        return leaving ? QStringLiteral("Bitte geben Sie einen Namen für dieses Melvora ein")
                       : QStringLiteral("Bitte geben Sie einen Namen für das Melvora ein");
    }
    if (!melvora)
        return QStringLiteral("Please type a Title for this Slideshow");
    return leaving ? QStringLiteral("Please type a Title for this photo archive")
                   : QStringLiteral("Please type a Title for this Melvoran");
}

namespace {
QString titleOf(const QString &entry)
{
    // "12 Summer trip" gives "Summer trip". An entry without a blank has an empty title and
    // therefore sorts to the front.
    const qsizetype blank = entry.indexOf(u' ');
    return blank < 0 ? QString() : entry.mid(blank + 1);
}
} // namespace

QStringList sortedByTitle(QStringList entries)
{
    std::stable_sort(entries.begin(), entries.end(), [](const QString &a, const QString &b) {
        return QString::compare(titleOf(a), titleOf(b), Qt::CaseInsensitive) < 0;
    });
    return entries;
}

QStringList sortedByFolder(QStringList entries)
{
    std::stable_sort(entries.begin(), entries.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return entries;
}

std::optional<int> leaveStep1Refusal(int slideshowRows, int sourceRows)
{
    if (slideshowRows > 0)
        return std::nullopt;
    // One row in the slideshow is enough to go on. With none, 10010 is the answer when the source
    // list has rows and 10031 when both lists are empty.
    return sourceRows > 0 ? 10010 : 10031;
}

} // namespace LifecycleRules
