/*
 * Carries out the edits of a picture list: selecting, removing, moving, sorting, adding and
 * turning rows, along with the checks on typed cells and folders. Functions that only rearrange
 * rows work on the plain vector and end by renumbering it, since GPosition must follow the index.
 * Adding pictures and removing them with their files goes through ProjectStore. Turning or
 * refreshing a picture works on its file first and then brings the row's thumbnail, name, dates
 * and quality in line with it.
 */
#include "PictureListRules.h"

#include "PictureInfo.h"
#include "ProjectFiles.h"
#include "ProjectStore.h"
#include "Thumbnail.h"
#include "util/JpegIO.h"
#include "util/QVT_Text.h"
#include "util/SafeFiles.h"
#include "util/TextFile.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTransform>

#include <algorithm>

namespace PictureList {

namespace {

constexpr int kTurnQuality = 90;

// Ascending order without duplicates is what the loops below rely on: a row listed twice would
// otherwise remove two pictures or move one twice.
void sortRows(std::vector<int> &rows)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
}

QDate dateOf(const QString &text)
{
    return QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
}

} // namespace

QStringList TimeList()
{
    QStringList list;
    for (int s = 1; s <= 10; ++s)
        list << QString::number(s) + QStringLiteral(" sec");
    for (int s = 15; s <= 60; s += 5)
        list << QString::number(s) + QStringLiteral(" sec");
    list << QStringLiteral("120 sec");
    return list;
}

std::optional<QString> AcceptTime(const QString &cell)
{
    QString t = cell.trimmed();
    // The suffix goes before the number is parsed and is put back in one spelling, so "007 SEC"
    // becomes "7 sec".
    if (t.endsWith(QStringLiteral(" sec"), Qt::CaseInsensitive))
        t.chop(4);
    bool ok = false;
    const int v = t.toInt(&ok);
    // toInt would take "+5" as a number, so the sign is refused separately.
    if (!ok || v <= 0 || v > kMaxShowSeconds || t.startsWith(QLatin1Char('+')))
        return std::nullopt;
    return QString::number(v) + QStringLiteral(" sec");
}

bool AcceptTransition(const QString &cell, const QStringList &transitionList)
{
    return transitionList.contains(cell);
}

int QualityOfStars(int stars)
{
    // Each value is the one that shows as one star less: 3 stars gives 50, which StarsOfQuality
    // turns into 2. Out of range input gives -1.
    static constexpr int kValues[] = {5, 25, 50, 75, 90};
    return stars >= 1 && stars <= 5 ? kValues[stars - 1] : -1;
}

int StarsOfQuality(int quality)
{
    if (quality >= 100) return 5;
    if (quality >= 90) return 4;
    if (quality >= 75) return 3;
    if (quality >= 50) return 2;
    if (quality >= 25) return 1;
    return 0;
}

std::vector<int> RowsByText(const std::vector<PictureEntry> &pictures, bool withText)
{
    std::vector<int> rows;
    // The comparison covers both cases: an empty caption matches when withText is false, a filled
    // one when it is true.
    for (size_t i = 0; i < pictures.size(); ++i)
        if (pictures[i].GText.trimmed().isEmpty() != withText)
            rows.push_back(int(i));
    return rows;
}

std::vector<int> RowsWithQuality(const std::vector<PictureEntry> &pictures, int quality)
{
    std::vector<int> rows;
    for (size_t i = 0; i < pictures.size(); ++i)
        if (pictures[i].GQuality == quality)
            rows.push_back(int(i));
    return rows;
}

void Renumber(std::vector<PictureEntry> &pictures)
{
    for (size_t i = 0; i < pictures.size(); ++i)
        pictures[i].GPosition = int(i) + 1;
}

void RemoveRows(std::vector<PictureEntry> &pictures, std::vector<int> rows)
{
    sortRows(rows);
    // Erasing from the back keeps the remaining indexes valid. With rows 1 and 3, erasing 1 first
    // would shift the picture of row 3 to row 2.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        if (*it >= 0 && *it < int(pictures.size()))
            pictures.erase(pictures.begin() + *it);
    Renumber(pictures);
}

int RemoveWithFiles(ProjectStore &store, std::vector<int> rows)
{
    sortRows(rows);
    int removed = 0;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (*it < 0 || *it >= int(store.show().pictures.size()))
            continue;
        store.RemovePicture(*it);
        ++removed;
    }
    // One purge after the loop serves all removed rows, and none is done when every row was out of
    // range.
    if (removed > 0)
        store.PurgeThumbnails();
    return removed;
}

std::vector<int> MoveUp(std::vector<PictureEntry> &pictures, std::vector<int> rows)
{
    sortRows(rows);
    int floor = 0; // rows above this are fixed (a selected block at the top)
    for (int &r : rows) {
        if (r < 0 || r >= int(pictures.size()))
            continue;
        // With rows 0, 1 and 3 selected, 0 and 1 stay because each equals the floor, which rises
        // to 2; row 3 then swaps with 2. The answer is 0, 1, 2, so a block at the top keeps its
        // order instead of swapping within itself.
        if (r > floor) {
            std::swap(pictures[size_t(r)], pictures[size_t(r - 1)]);
            --r;
        }
        floor = r + 1;
    }
    Renumber(pictures);
    return rows;
}

std::vector<int> MoveDown(std::vector<PictureEntry> &pictures, std::vector<int> rows)
{
    sortRows(rows);
    int ceiling = int(pictures.size()) - 1;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        int &r = *it;
        if (r < 0 || r >= int(pictures.size()))
            continue;
        // The mirror of MoveUp: of five pictures with rows 1, 3 and 4 selected, 4 and 3 stay, the
        // ceiling falls to 2, and row 1 moves to 2.
        if (r < ceiling) {
            std::swap(pictures[size_t(r)], pictures[size_t(r + 1)]);
            ++r;
        }
        ceiling = r - 1;
    }
    Renumber(pictures);
    return rows;
}

void Sort(std::vector<PictureEntry> &pictures, SortKey key)
{
    auto less = [key](const PictureEntry &a, const PictureEntry &b) {
        switch (key) {
        case SortKey::Quality: return a.GQuality < b.GQuality;
        // Compared as text, "02.01.2021" would come before "03.01.2020". Text that is no date
        // gives an invalid QDate, which sorts before all valid ones.
        case SortKey::FileDate: return dateOf(a.GFileDate) < dateOf(b.GFileDate);
        case SortKey::ExifDate: return dateOf(a.GDate) < dateOf(b.GDate);
        case SortKey::FileName: return a.GFilename.compare(b.GFilename, Qt::CaseInsensitive) < 0;
        case SortKey::Path: return a.GPath.compare(b.GPath, Qt::CaseInsensitive) < 0;
        case SortKey::Text: return a.GText.compare(b.GText, Qt::CaseInsensitive) < 0;
        }
        return false;
    };
    // Rows with equal keys keep their present order, so sorting by text and then by quality leaves
    // each quality group sorted by text.
    std::stable_sort(pictures.begin(), pictures.end(), less);
    Renumber(pictures);
}

QString CaptionOfName(const QString &displayName)
{
    QString t = displayName;
    t.replace(QLatin1Char('_'), QLatin1Char(' '));
    return TitleCase(t).trimmed();
}

int AddAt(ProjectStore &store, const QStringList &paths, int row)
{
    int added = 0;
    for (const QString &p : paths) {
        const int count = int(store.show().pictures.size());
        // Counting only successful additions leaves no gap: from row 2, if the second of three
        // files fails, the others land at 2 and 3.
        const int at = (row >= 0 && row < count) ? row + added : -1;
        if (store.AddPicture(p, at) >= 0)
            ++added;
    }
    return added;
}

int Duplicate(ProjectStore &store, const std::vector<int> &rows)
{
    // Copy the rows first: adding changes the vector.
    std::vector<PictureEntry> originals;
    for (int r : rows)
        if (r >= 0 && r < int(store.show().pictures.size()))
            originals.push_back(store.show().pictures[size_t(r)]);
    int added = 0;
    for (const PictureEntry &o : originals) {
        const int at = store.AddPicture(FileOfRow(o));
        if (at < 0)
            continue;
        // The reference is fetched anew for each copy, because the next AddPicture may reallocate
        // the vector.
        PictureEntry &e = store.show().pictures[size_t(at)];
        e.GTime = o.GTime;
        e.GText = o.GText;
        e.GEffect = o.GEffect;
        ++added;
    }
    return added;
}

bool FolderRefused(const QString &folder, const QString &slideshowRoot, const QString &programFolder)
{
    // The closing "/" on both sides makes the prefix test respect whole folder names:
    // "/data/shows2" is not inside "/data/shows", while "/data/shows" itself is refused.
    const QString f = QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) + QLatin1Char('/');
    for (const QString &base : {slideshowRoot, programFolder}) {
        if (base.isEmpty())
            continue;
        const QString b = QDir::cleanPath(QFileInfo(base).absoluteFilePath()) + QLatin1Char('/');
        if (f.startsWith(b, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool IsConvertedCopy(const QString &fileName)
{
    const QString u = fileName.toUpper();
    for (const char *m : {"_TIFF.JPG", "_GIF.JPG", "_JPEG.JPG", "_BMP.JPG"})
        if (u.contains(QLatin1String(m)))
            return true;
    return false;
}

int DeleteConvertedCopies(const QString &folder)
{
    // An empty path would make QDir mean the current directory, and files there would be deleted.
    if (folder.isEmpty())
        return 0;
    QDir dir(folder);
    int n = 0;
    // The names are listed before the first removal, and a file that could not be removed is not
    // counted.
    for (const QString &name : dir.entryList(QDir::Files))
        if (IsConvertedCopy(name) && dir.remove(name))
            ++n;
    return n;
}

QString FileOfRow(const PictureEntry &entry)
{
    const qsizetype mark = entry.GPath.indexOf(u'>');
    return mark >= 0 ? entry.GPath.mid(mark + 1) : entry.GPath;
}

namespace {

// Thumbnail, display name and dates of a row from its (new) picture file.
void refreshFromFile(PictureEntry &e, const QString &path, const QImage &picture)
{
    // The thumbnail must be written before it is loaded, and the picture file must already hold
    // its new content, because the dates are read from it.
    Thumbnail::write(path, picture);
    e.GThumb = Thumbnail::load(path, nullptr);
    e.GFilename = PictureInfo::displayName(QFileInfo(path).fileName());
    e.GDate = PictureInfo::pictureDate(path);
    e.GFileDate = PictureInfo::fileDate(path);
}

} // namespace

bool TurnPicture(Slideshow &show, int row, Turn turn, const QString &undoPath, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (row < 0 || row >= int(show.pictures.size()))
        return fail(QStringLiteral("no current picture"));
    PictureEntry &e = show.pictures[size_t(row)];
    const QString path = FileOfRow(e);
    SafeFiles::ReadStatus status = SafeFiles::ReadStatus::Ok;
    const QByteArray bytes = SafeFiles::readRegular(path, SafeFiles::kPictureFileLimit, &status);
    if (status != SafeFiles::ReadStatus::Ok)
        return fail(QStringLiteral("the picture could not be read: ") + path);
    QImage img = JpegIO::decode(bytes);
    if (img.isNull()) {
        QImageReader reader(path);
        // The pixels are taken as stored, without applying an orientation tag, so the turn below
        // starts from the raw picture.
        reader.setAutoTransform(false);
        img = reader.read();
        if (img.isNull())
            return fail(reader.errorString());
    }
    if (!undoPath.isEmpty())
        TextFile::writeAtomic(undoPath, bytes);

    QImage out;
    switch (turn) {
    case Turn::Right: out = img.transformed(QTransform().rotate(90)); break;
    // Positive angles turn clockwise, so 270 degrees is a quarter turn to the left.
    case Turn::Left: out = img.transformed(QTransform().rotate(270)); break;
    case Turn::Half: out = img.transformed(QTransform().rotate(180)); break;
    case Turn::MirrorLeftRight: out = img.mirrored(true, false); break;
    case Turn::MirrorTopBottom: out = img.mirrored(false, true); break;
    }
    // Encoding is completed in memory first, so a failure here leaves the picture file unwritten.
    const QByteArray jpeg = JpegIO::encode(out, kTurnQuality);
    if (jpeg.isEmpty())
        return fail(QStringLiteral("the picture could not be encoded"));
    if (!ProjectFiles::writeFile(path, jpeg))
        return fail(QStringLiteral("the picture could not be written: ") + path);

    refreshFromFile(e, path, out);
    // A quarter turn swaps width and height but keeps their sum, so it does not change this value.
    e.GQuality = PictureInfo::qualityOfLoaded(out.size());
    show.modified = true;
    return true;
}

bool RefreshAfterEdit(Slideshow &show, int row, const QString &transition)
{
    if (row < 0 || row >= int(show.pictures.size()))
        return false;
    PictureEntry &e = show.pictures[size_t(row)];
    const QString path = FileOfRow(e);
    // Decoding comes before any change to the row, so an unreadable file returns false with the
    // row untouched.
    const QImage picture = Thumbnail::decodeSmall(path);
    if (picture.isNull())
        return false;
    refreshFromFile(e, path, picture);
    e.GQuality = PictureInfo::qualityOfAdded(PictureInfo::sizeOf(path));
    e.GEffect = transition;
    show.modified = true;
    return true;
}

} // namespace PictureList
