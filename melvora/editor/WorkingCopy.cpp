/*
 * Manages JPEG working copies of pictures and turns them back into their source type. The type
 * travels only in the working name, as a marker such as "_bmp_ff" before ".jpg": WorkingName
 * writes it, TypeOfWorkingName and DisplayName read it, and Export lets it decide the output
 * format. Convert puts copies into the temp folder and WriteThumbnail fills the thumb folder, so
 * Folders::create comes first. The remaining functions pack thumbnail path and name into list
 * items, parse them back, and keep the file history and a remembered folder as text lines.
 */
#include "WorkingCopy.h"

#include "util/JpegIO.h"
#include "util/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include <array>
#include <cmath>
#include <cstdio>

namespace WorkingCopy {

namespace {

// A scratch copy in the working folder: written beside the target and
// renamed over it, without the flush to the disk a user's file gets.
bool writeScratch(const QString &path, const QByteArray &bytes)
{
    // The part file sits in the target's own folder, so the rename stays on one file system.
    // std::rename is used because QFile::rename refuses to replace an existing file.
    QFile part(path + QStringLiteral(".part"));
    if (!part.open(QIODevice::WriteOnly))
        return false;
    const bool written = part.write(bytes) == bytes.size();
    // Closing flushes buffered bytes, so a full disk may show up only here; that is why error() is
    // asked after it.
    part.close();
    if (!written || part.error() != QFileDevice::NoError
        || std::rename(QFile::encodeName(part.fileName()).constData(), QFile::encodeName(path).constData()) != 0) {
        part.remove();
        return false;
    }
    return true;
}

using PictureFiles::Format;

// The first entry must stay the one with the empty marker: TypeOfWorkingName falls back to it. No
// marker is contained in another ("_tif_ff" does not occur in "_tiff_ff"), so a substring search
// finds the right type.
const std::array<SourceType, 6> &types()
{
    static const std::array<SourceType, 6> list{{
        {".jpg", "", "JPEG", Format::Jpeg},
        {".jpeg", "_jpeg_ff", "JPEG", Format::Jpeg},
        {".tif", "_tif_ff", "TIF", Format::Tiff},
        {".tiff", "_tiff_ff", "TIFF", Format::Tiff},
        {".bmp", "_bmp_ff", "BMP", Format::Bmp},
        {".gif", "_gif_ff", "GIF", Format::Gif},
    }};
    return list;
}

// The result includes the dot and is lower case: "A.TIFF" gives ".tiff". A name without a dot
// gives an empty string, which matches no entry of the table.
QString extensionOf(const QString &fileName)
{
    const int dot = fileName.lastIndexOf(u'.');
    return dot < 0 ? QString() : fileName.mid(dot).toLower();
}

QString baseOf(const QString &fileName)
{
    const int dot = fileName.lastIndexOf(u'.');
    return dot < 0 ? fileName : fileName.left(dot);
}

// Subfolders stay, and a file that cannot be removed is passed over silently.
void emptyFolder(const QString &folder)
{
    QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        dir.remove(name);
}

} // namespace

std::optional<SourceType> TypeOfName(const QString &fileName)
{
    const QString ext = extensionOf(fileName);
    for (const SourceType &t : types())
        if (ext == QLatin1String(t.extension))
            return t;
    return std::nullopt;
}

// Entries with an empty marker are skipped, since every name contains the empty string and plain
// JPEG would otherwise win at once. A name without a marker counts as JPEG.
SourceType TypeOfWorkingName(const QString &workingName)
{
    const QString lower = workingName.toLower();
    for (const SourceType &t : types())
        if (*t.marker && lower.contains(QLatin1String(t.marker)))
            return t;
    return types()[0];
}

// Looser than TypeOfName: the extension may stand anywhere, so "a.bmp.txt" counts here although
// WorkingName returns an empty string for it.
bool CountsAsPicture(const QString &fileName)
{
    const QString lower = fileName.toLower();
    for (const SourceType &t : types())
        if (lower.contains(QLatin1String(t.extension)))
            return true;
    return false;
}

// "photo.BMP" becomes "photo_bmp_ff.jpg", while "photo.jpg" keeps its name. The marker also keeps
// photo.bmp and photo.tif from sharing one working copy.
QString WorkingName(const QString &sourceFileName)
{
    const auto type = TypeOfName(sourceFileName);
    if (!type)
        return {};
    return baseOf(sourceFileName) + QLatin1String(type->marker) + QStringLiteral(".jpg");
}

QString DisplayName(const QString &workingName)
{
    const SourceType type = TypeOfWorkingName(workingName);
    QString base = baseOf(workingName);
    if (*type.marker) {
        const int at = base.toLower().lastIndexOf(QLatin1String(type.marker));
        if (at >= 0)
            base.remove(at, int(qstrlen(type.marker)));
    }
    return base + QLatin1String(type.extension);
}

// Going through the display name drops the old marker before the new one is added:
// "photo_bmp_ff.jpg" with the TIF type becomes "photo.tif", then "photo_tif_ff.jpg".
QString WithType(const QString &workingName, const SourceType &type)
{
    const QString display = DisplayName(workingName);
    return WorkingName(baseOf(display) + QLatin1String(type.extension));
}

// Every path ends in a slash, which lets the other functions append bare file names.
Folders Folders::in(const QString &workFolder)
{
    QString root = workFolder;
    if (!root.endsWith(u'/'))
        root += u'/';
    return {root, root + QStringLiteral("temp/"), root + QStringLiteral("thumb/"), root + QStringLiteral("convert/")};
}

bool Folders::create() const
{
    QDir dir;
    return dir.mkpath(temp) && dir.mkpath(thumb) && dir.mkpath(convert);
}

void Folders::emptyTemp() const { emptyFolder(temp); }
void Folders::emptyThumb() const { emptyFolder(thumb); }

// Undo pictures lie directly in the root, so emptyTemp and emptyThumb leave them alone.
QString Folders::undoPath(int n) const
{
    return root + QStringLiteral("UNDO_") + QString::number(n) + QStringLiteral(".bmp");
}

// Returns the bare working name, not a path, or an empty string with the reason in error, which
// may be null.
QString Convert(const QString &source, const Folders &folders, PictureFiles::LoadError *error)
{
    const QString name = WorkingName(QFileInfo(source).fileName());
    if (name.isEmpty()) {
        if (error)
            *error = PictureFiles::LoadError::NotAPicture;
        return {};
    }
    const QString target = folders.temp + name;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = PictureFiles::LoadError::Unreadable;
        return {};
    }
    const QByteArray head = in.read(4);
    in.close();
    const QSize size = PictureFiles::storedSize(source);
    if (!size.isValid() || size.isEmpty()) {
        if (error)
            *error = PictureFiles::LoadError::NotAPicture;
        return {};
    }
    // Checked before the full load, so an oversized picture is refused first. The product needs 64
    // bits: 50000 x 50000 is 2,500,000,000, more than an int holds.
    if (qint64(size.width()) * size.height() > PictureFiles::kMaxPixels) {
        if (error)
            *error = PictureFiles::LoadError::TooLarge;
        return {};
    }
    // The content decides, not the extension: JPEG data named "x.bmp" is copied unchanged but
    // still carries the BMP marker. If decoding or writing fails, the general load below gets its
    // turn.
    if (JpegIO::looksLikeJpeg(head)) {
        // A JPEG that decodes is the working copy already; copying it spares
        // a second compression. The decode check keeps damaged files out.
        const QByteArray bytes = [&] { QFile f(source); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        if (!JpegIO::decode(bytes, QSize(1, 1)).isNull() && writeScratch(target, bytes)) {
            if (error)
                *error = PictureFiles::LoadError::None;
            return name;
        }
    }
    PictureFiles::LoadError e = PictureFiles::LoadError::None;
    const QImage picture = PictureFiles::load(source, &e);
    if (error)
        *error = e;
    if (picture.isNull())
        return {};
    if (!PictureFiles::saveScratch(picture, target, Format::Jpeg)) {
        if (error)
            *error = PictureFiles::LoadError::Unreadable;
        return {};
    }
    return name;
}

QImage RenderThumbnail(const QImage &picture)
{
    if (picture.isNull() || picture.height() <= 0)
        return {};
    constexpr int kHeight = 70;
    // 1920 x 1080 gives 70 * 1920 / 1080 = 124.4, so 124 pixels. The minimum of 1 matters for very
    // narrow pictures: 1 x 200 would round to 0.
    const int width = std::max(1, int(std::nearbyint(70.0 * picture.width() / picture.height())));
    QImage thumb = picture.scaled(width, kHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_RGB32);
    QPainter p(&thumb);
    // A raised border: light along the top and left, dark along the bottom
    // and right.
    const int w = thumb.width(), h = thumb.height();
    p.setPen(QColor(255, 255, 255));
    p.drawLine(0, 0, w - 1, 0);
    p.drawLine(0, 0, 0, h - 1);
    p.setPen(QColor(192, 192, 192));
    p.drawLine(1, 1, w - 2, 1);
    p.drawLine(1, 1, 1, h - 2);
    p.setPen(QColor(64, 64, 64));
    p.drawLine(0, h - 1, w - 1, h - 1);
    p.drawLine(w - 1, 0, w - 1, h - 1);
    p.setPen(QColor(128, 128, 128));
    p.drawLine(1, h - 2, w - 2, h - 2);
    p.drawLine(w - 2, 1, w - 2, h - 2);
    // The dark lines drawn last have covered the bottom left and top right corners, where light
    // and dark edges meet; these squares make both white again.
    p.fillRect(0, h - 2, 2, 2, Qt::white);
    p.fillRect(w - 2, 0, 2, 2, Qt::white);
    // The painter must let go of the image before it is returned.
    p.end();
    return thumb;
}

QString WriteThumbnail(const QImage &picture, const QString &workingName, const Folders &folders)
{
    const QImage thumb = RenderThumbnail(picture);
    if (thumb.isNull())
        return {};
    const QString reference = folders.thumb + QStringLiteral("_THUMB_") + workingName;
    if (!PictureFiles::saveScratch(thumb, reference, Format::Jpeg))
        return {};
    // The unnumbered file is overwritten on each call, whereas the copy takes the first free
    // number: "_THUMB_1photo.jpg", then "_THUMB_2photo.jpg". Earlier thumbnails of the same
    // picture thus keep their paths.
    for (int k = 1;; ++k) {
        const QString numbered = folders.thumb + QStringLiteral("_THUMB_") + QString::number(k) + workingName;
        if (!QFile::exists(numbered))
            return QFile::copy(reference, numbered) ? numbered : QString();
    }
}

QString Export(const QString &workingPath, const QString &destination, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return QString();
    };
    const QString workingName = QFileInfo(workingPath).fileName();
    const SourceType type = TypeOfWorkingName(workingName);
    QString target = destination;
    QFileInfo dest(destination);
    if (*type.marker) {
        // The marker's type decides: its extension replaces the one given.
        QString base = baseOf(dest.fileName());
        const int at = base.toLower().lastIndexOf(QLatin1String(type.marker));
        if (at >= 0)
            base.remove(at, int(qstrlen(type.marker)));
        target = dest.absolutePath() + u'/' + base + QLatin1String(type.extension);
    } else {
        target = dest.absolutePath() + u'/' + baseOf(dest.fileName()) + QStringLiteral(".jpg");
    }
    // The checks look at target rather than destination, because the extension may have changed
    // above and another file may be the one replaced.
    const QFileInfo out(target);
    // The owner's write bit counts even for an account that could write
    // anyway: a picture the user protected is not replaced.
    if (out.exists() && (!out.isWritable() || !(out.permissions() & QFileDevice::WriteOwner)))
        return fail(QStringLiteral("the file is write-protected: ") + target);
    if (!QFileInfo(out.absolutePath()).isWritable())
        return fail(QStringLiteral("the folder is write-protected: ") + out.absolutePath());
    PictureFiles::LoadError e = PictureFiles::LoadError::None;
    const QImage picture = PictureFiles::load(workingPath, &e);
    if (picture.isNull())
        return fail(QStringLiteral("the working copy does not load: ") + workingPath);
    QString why;
    if (!PictureFiles::save(picture, target, type.format, &why))
        return fail(why);
    return target;
}

QString ListItem(const QString &thumbnailPath, const QString &displayName)
{
    return QStringLiteral("<IMG src=\"file://") + thumbnailPath + QStringLiteral("\" align=\"top\">") + displayName;
}

QString ThumbnailOfItem(const QString &item)
{
    const int start = item.indexOf(QStringLiteral("file://"));
    if (start < 0)
        return {};
    const int from = start + 7;
    const int end = item.indexOf(u'"', from);
    return item.mid(from, end < 0 ? -1 : end - from);
}

QString NameOfItem(const QString &item)
{
    return item.mid(item.lastIndexOf(u'>') + 1);
}

QString PrintListLine(const QString &item)
{
    return ThumbnailOfItem(item) + u'|' + NameOfItem(item);
}

// Paths over 55 characters keep their first two folders and the file name, as in
// "/home/user/...../a.jpg". With fewer than three parts there is nothing to leave out, so the path
// stays whole.
QString HistoryText(const QString &path)
{
    if (path.size() <= 55)
        return path;
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    if (parts.size() < 3)
        return path;
    const QString lead = path.startsWith(u'/') ? QStringLiteral("/") : QString();
    return lead + parts[0] + u'/' + parts[1] + QStringLiteral("/...../") + parts.last();
}

QStringList ReadHistory(const QString &historyFile)
{
    QStringList paths;
    for (const QString &line : TextFile::readLines(historyFile)) {
        // Each line holds the shortened text, a bar and the full path; only the path is returned.
        // Lines without a bar or with nothing after it are skipped.
        const int bar = line.indexOf(u'|');
        if (bar >= 0 && bar + 1 < line.size())
            paths << line.mid(bar + 1);
    }
    return paths;
}

void AddToHistory(const QString &historyFile, const QString &path)
{
    if (path.contains(QStringLiteral("examples/")) || path.contains(QStringLiteral("examples\\")))
        return;
    QStringList paths = ReadHistory(historyFile);
    // Removing the path before prepending it moves a known file to the front instead of listing it
    // twice. An eleventh entry pushes out the oldest.
    paths.removeAll(path);
    paths.prepend(path);
    while (paths.size() > 10)
        paths.removeLast();
    QStringList lines;
    for (const QString &p : paths)
        lines << HistoryText(p) + u'|' + p;
    TextFile::writeLines(historyFile, lines);
}

QString ReadRememberedFolder(const QString &file)
{
    const QStringList lines = TextFile::readLines(file);
    return lines.isEmpty() ? QString() : lines.first();
}

void WriteRememberedFolder(const QString &file, const QString &folder)
{
    TextFile::writeLines(file, {folder});
}

} // namespace WorkingCopy
