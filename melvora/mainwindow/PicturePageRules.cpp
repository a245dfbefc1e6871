/*
 * Holds the picture page's operations on the list of entries, along with its messages, file
 * filters and paths. The bulk edits all pass through forRows and assign, and answer true only if
 * at least one entry really got a new value, so a caller can tell whether there is anything to
 * save or show. Row numbers are positions in the vector, counted from 0. Nothing is kept between
 * calls.
 */
#include "PicturePageRules.h"

#include "app/Edition.h"
#include "project/PictureListRules.h"

#include <QFileInfo>

#include <algorithm>

namespace PicturePage {

namespace {

template <typename Change>
bool forRows(std::vector<PictureEntry> &pictures, const std::vector<int> &rows, Change change)
{
    bool changed = false;
    // Row numbers outside the list are skipped. The change stands before the "or" on purpose: the
    // other way round, the first success would keep the remaining rows from being changed.
    for (int r : rows)
        if (r >= 0 && r < int(pictures.size()))
            changed = change(pictures[size_t(r)]) || changed;
    return changed;
}

template <typename T>
bool assign(T &field, const T &value)
{
    // Writing the value a field already has does not count as a change.
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

std::vector<int> RowsFor(Rows which, int rowCount, const std::vector<int> &selected)
{
    std::vector<int> rows;
    for (int r = 0; r < rowCount; ++r) {
        const bool isSelected = std::find(selected.begin(), selected.end(), r) != selected.end();
        // With four rows and 1 and 3 selected, Selected gives 1 and 3, and a value other than All
        // and Selected gives the rest, 0 and 2. Selected numbers beyond rowCount never appear.
        if (which == Rows::All || (which == Rows::Selected) == isSelected)
            rows.push_back(r);
    }
    return rows;
}

std::vector<int> TimeMenuSeconds()
{
    return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 30, 60};
}

bool SetTimes(std::vector<PictureEntry> &pictures, const std::vector<int> &rows, int seconds)
{
    const QString cell = QString::number(seconds) + QStringLiteral(" sec");
    return forRows(pictures, rows, [&](PictureEntry &e) { return assign(e.GTime, cell); });
}

bool SetTransition(std::vector<PictureEntry> &pictures, const std::vector<int> &rows, const QString &name)
{
    return forRows(pictures, rows, [&](PictureEntry &e) { return assign(e.GEffect, name); });
}

bool CaptionsFromNames(std::vector<PictureEntry> &pictures, const std::vector<int> &rows)
{
    return forRows(pictures, rows,
                   [](PictureEntry &e) { return assign(e.GText, PictureList::CaptionOfName(e.GFilename)); });
}

bool ClearCaptions(std::vector<PictureEntry> &pictures, const std::vector<int> &rows)
{
    // A null and an empty QString compare equal, so an empty caption is not reported as changed.
    return forRows(pictures, rows, [](PictureEntry &e) { return assign(e.GText, QString()); });
}

// The target is a position in the old order, and the answer is where the moved rows ended up.
// Moving rows 0 and 3 of A B C D E to 4 takes out D, then A, and lowers the target from 4 to 2.
// The result is B C A D E, with rows 2 and 3 returned.
std::vector<int> MoveRowsTo(std::vector<PictureEntry> &pictures, std::vector<int> rows, int to)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::remove_if(rows.begin(), rows.end(), [&](int r) { return r < 0 || r >= int(pictures.size()); }),
               rows.end());
    if (rows.empty())
        return {};
    // A target outside the list, such as -1, means the end.
    if (to < 0 || to > int(pictures.size()))
        to = int(pictures.size());
    std::vector<PictureEntry> moving;
    // Goes from the back so that erasing a row leaves the smaller row numbers valid. This relies
    // on the rows being sorted and free of duplicates.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        moving.insert(moving.begin(), std::move(pictures[size_t(*it)]));
        pictures.erase(pictures.begin() + *it);
        if (*it < to)
            --to;
    }
    pictures.insert(pictures.begin() + to, std::make_move_iterator(moving.begin()),
                    std::make_move_iterator(moving.end()));
    // Has to wait for the insert, when the list is complete and in its final order.
    PictureList::Renumber(pictures);
    std::vector<int> placed;
    // The entries were moved out, but the vector keeps its size and can still be counted.
    for (size_t i = 0; i < moving.size(); ++i)
        placed.push_back(to + int(i));
    return placed;
}

int BarFirstStyle(int page)
{
    // The highest first style whose row of previews still ends at 176. With six previews that
    // would be 171, so page 1 starts at 7 and a page that would start at 175 is pulled back to
    // 171.
    const int lastFirst = 176 - kBarPreviews + 1;
    return std::clamp(1 + kBarPreviews * page, 1, lastFirst);
}

int BarPageOf(int firstStyle)
{
    // Rounds up so that a last page pulled back by BarFirstStyle finds its own number again: with
    // six previews, 171 gives 175 / 6 = 29, where rounding down would give 28.
    return std::clamp((firstStyle - 1 + kBarPreviews - 1) / kBarPreviews, 0, kBarPositions - 1);
}

QString NoSelectionMessage(const QString &languageWord)
{
    if (languageWord == Language::German)
        return QStringLiteral("Wählen Sie zuerst ein oder mehrere Bilder aus");
    if (languageWord == Language::Italian)
        return QStringLiteral("Prima seleziona uno o più immagini");
    if (languageWord == Language::Spain)
        return QStringLiteral("En primer lugar, seleccione una o más imágenes");
    if (languageWord == Language::France)
        return QStringLiteral("Tout d abord sélectionner une ou plusieurs Images");
    // Any other language word gets the English text.
    return QStringLiteral("First select one or more Pictures");
}

QString TurnFailedMessage(const QString &languageWord, const QString &reason)
{
    const QString head = languageWord == Language::German ? QStringLiteral("Es ist ein Fehler aufgetreten, ")
                                                          : QStringLiteral("An error occured in your application, ");
    return head + u'\n' + reason;
}

QString PictureFilter(const QString &languageWord)
{
    return languageWord == Language::German ? QStringLiteral("Bilder (*.jpg *.jpeg)")
                                            : QStringLiteral("Images (*.jpg *.jpeg)");
}

QString CounterText(const QString &before, int count, const QString &after)
{
    return before + u' ' + QString::number(count) + u' ' + after;
}

QString UndoPicturePath(const QString &workFolder, int n)
{
    // The folder is joined as it stands and must end with a separator: "work/" and 3 give
    // "work/UNDO_3.jpg".
    return workFolder + QStringLiteral("UNDO_") + QString::number(n) + QStringLiteral(".jpg");
}

QStringList LocalFiles(const QList<QUrl> &urls)
{
    QStringList files;
    for (const QUrl &url : urls)
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile())
            files << url.toLocalFile();
    return files;
}

} // namespace PicturePage
