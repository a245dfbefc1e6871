/*
 * Copies, moves, renames, trashes, deletes and finds files, with wildcard patterns in the last
 * part of a path. ShellFileOperation parses the operation word, checks the source and expands it
 * into absolute paths, then passes them to the trash, to transfer or to renameItem. Collisions are
 * settled in transfer and renameItem before copyItem, moveItem or a rename touches the target.
 * Results are plain booleans: work on several items goes on after a failure, so false can mean
 * that only part was done.
 */
#include "QVT_Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

fs::path toPath(const QString &p)
{
    return fs::path(QFile::encodeName(p).toStdString());
}

QString withoutTrailingSlash(QString p)
{
    // A trailing slash would make QFileInfo::fileName() empty and hide the item's name. The size
    // test keeps the root "/" from becoming an empty path.
    while (p.size() > 1 && (p.endsWith(QLatin1Char('/')) || p.endsWith(QLatin1Char('\\'))))
        p.chop(1);
    return p;
}

bool hasWildcard(const QString &name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

// Names in folder that match mask, hidden ones included, sorted.
QStringList matchingNames(const QDir &folder, const QString &mask, QDir::Filters kinds)
{
    QStringList out;
    // Filtering is left to MatchesMask, so listing, deleting and searching share one set of mask
    // rules. The System flag adds entries such as broken links on Unix.
    const QStringList all = folder.entryList(kinds | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                             QDir::Name | QDir::IgnoreCase);
    for (const QString &name : all)
        if (MatchesMask(name, mask))
            out << name;
    return out;
}

// The items a source names: the one file or folder, or every match of its
// pattern. Empty when nothing matches.
QStringList sourceItems(const QString &source)
{
    const QFileInfo info(withoutTrailingSlash(source));
    const QString name = info.fileName();
    // exists() follows links and is false for a dangling one, so isSymLink() is needed to let such
    // a link be handled as an item itself.
    if (!hasWildcard(name))
        return info.exists() || info.isSymLink() ? QStringList{info.absoluteFilePath()} : QStringList{};
    const QDir dir = info.absoluteDir();
    QStringList out;
    for (const QString &n : matchingNames(dir, name, QDir::AllEntries))
        out << dir.absoluteFilePath(n);
    return out;
}

bool present(const fs::path &p)
{
    std::error_code ec;
    // symlink_status looks at the entry itself, so a dangling link still counts as occupying its
    // name.
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// "<stem> (n)<ext>" beside p, the first that is free.
fs::path freeName(const fs::path &p)
{
    // Only the last extension is split off: "report.txt" becomes "report (2).txt" and "a.tar.gz"
    // becomes "a.tar (2).gz". Counting starts at 2, the original being the first.
    const fs::path stem = p.stem(), ext = p.extension(), dir = p.parent_path();
    for (int n = 2;; ++n) {
        fs::path candidate = dir / (stem.native() + " (" + std::to_string(n) + ")" + ext.native());
        if (!present(candidate))
            return candidate;
    }
}

bool isInside(const fs::path &inner, const fs::path &outer)
{
    std::error_code ec;
    // weakly_canonical also takes paths whose last parts do not exist yet, as a copy target often
    // does not. Comparing whole components keeps "/a/bc" from counting as inside "/a/b"; a path
    // does count as inside itself.
    const fs::path a = fs::weakly_canonical(inner, ec), b = fs::weakly_canonical(outer, ec);
    if (ec)
        return false;
    auto ai = a.begin();
    for (auto bi = b.begin(); bi != b.end(); ++bi, ++ai)
        if (ai == a.end() || *ai != *bi)
            return false;
    return true;
}

bool copyItem(const fs::path &from, const fs::path &to)
{
    std::error_code ec;
    // The link status is used so that a link to a folder is copied as a link instead of being
    // walked as a folder.
    if (fs::is_directory(fs::symlink_status(from, ec))) {
        if (isInside(to, from))
            return false;   // a folder cannot hold a copy of itself
        // An existing target folder is merged into: files of the same name are replaced and its
        // other contents stay.
        fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing
                               | fs::copy_options::copy_symlinks, ec);
        return !ec;
    }
    // Without this test, fs::copy would put the file inside the folder of that name instead of
    // refusing.
    if (present(to) && fs::is_directory(fs::symlink_status(to, ec)))
        return false;
    fs::copy(from, to, fs::copy_options::overwrite_existing | fs::copy_options::copy_symlinks, ec);
    return !ec;
}

bool moveItem(const fs::path &from, const fs::path &to)
{
    std::error_code ec;
    // A plain rename is tried unless a folder meets an existing target, which needs the merge
    // further down. When the rename fails, for instance across file systems, control falls through
    // to copy and delete.
    if (!present(to) || !fs::is_directory(fs::symlink_status(from, ec))) {
        if (isInside(to, from))
            return false;
        fs::rename(from, to, ec);   // replaces a file of the same name
        if (!ec)
            return true;
    }
    // Another file system, or a folder merged into an existing one.
    if (!copyItem(from, to))
        return false;
    // The source is removed only after the whole copy succeeded. A failed copy can leave a partial
    // target but keeps the source.
    fs::remove_all(from, ec);
    return !ec;
}

enum class Op { Copy, Move, Delete, Rename, Invalid };

Op parseOp(const QString &operation)
{
    const QString op = operation.trimmed().toUpper();
    if (op == QLatin1String("COPY")) return Op::Copy;
    if (op == QLatin1String("MOVE")) return Op::Move;
    if (op == QLatin1String("DELETE")) return Op::Delete;
    if (op == QLatin1String("RENAME")) return Op::Rename;
    return Op::Invalid;
}

// Copy or move every item into or onto target.
bool transfer(Op op, const QString &source, const QStringList &items, const QString &target,
              const ShellOptions &options)
{
    const QString cleanTarget = withoutTrailingSlash(target);
    const fs::path targetPath = toPath(cleanTarget);
    // Decides whether target is a folder to fill or the item's new path. Copying a.txt to a
    // missing "/x/new" creates a file called new, while copying "*.txt" there creates a folder
    // new, even if just one name matches.
    const bool intoFolder = hasWildcard(QFileInfo(withoutTrailingSlash(source)).fileName())
                            || items.size() > 1 || QFileInfo(cleanTarget).isDir();
    std::error_code ec;
    fs::create_directories(intoFolder ? targetPath : targetPath.parent_path(), ec);
    if (ec)
        return false;
    bool ok = true;
    for (const QString &item : items) {
        const fs::path from = toPath(item);
        fs::path to = intoFolder ? targetPath / from.filename() : targetPath;
        // The order of the tests matters. An item already in place is skipped as a success, unless
        // renameOnCollision asks for a numbered copy such as "a (2).txt"; replacing something else
        // needs noConfirmation.
        if (present(to)) {
            if (fs::equivalent(from, to, ec) && !options.renameOnCollision)
                continue;   // already where it should be
            if (options.renameOnCollision)
                to = freeName(to);
            else if (!options.noConfirmation) {
                ok = false;   // replacing needs a yes nobody can give here
                continue;
            }
        }
        // The operation stands before "&& ok" so that it still runs after an earlier item failed.
        ok = (op == Op::Copy ? copyItem(from, to) : moveItem(from, to)) && ok;
    }
    return ok;
}

bool renameItem(const QString &source, const QString &target, const ShellOptions &options)
{
    const QFileInfo src(withoutTrailingSlash(source));
    if (hasWildcard(src.fileName()) || !(src.exists() || src.isSymLink()))
        return false;
    QString t = withoutTrailingSlash(target);
    // A bare name stays in the source's folder; without this step it would be taken relative to
    // the working directory.
    if (!t.contains(QLatin1Char('/')))
        t = src.absoluteDir().filePath(t);
    fs::path to = toPath(t);
    // fs::rename would silently replace an existing file, so a taken name is refused here or given
    // a number. Unlike in transfer, noConfirmation does not permit replacing.
    if (present(to)) {
        if (!options.renameOnCollision)
            return false;
        to = freeName(to);
    }
    std::error_code ec;
    fs::rename(toPath(src.absoluteFilePath()), to, ec);
    return !ec;
}

} // namespace

bool MatchesMask(const QString &name, const QString &mask)
{
    // This mask matches names without a dot as well, such as "README", which the general matching
    // below would reject.
    if (mask == QLatin1String("*.*"))
        return true;
    // Greedy match with one back-track point per "*": linear for the
    // short names and masks used here.
    const auto same = [](QChar a, QChar b) { return a.toCaseFolded() == b.toCaseFolded(); };
    // n and m walk through name and mask; starM is the last "*" seen and starN the place in name
    // where the text after it is being tried.
    qsizetype n = 0, m = 0, starM = -1, starN = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == QLatin1Char('?') || (mask[m] != QLatin1Char('*') && same(mask[m], name[n])))) {
            ++n;
            ++m;
        } else if (m < mask.size() && mask[m] == QLatin1Char('*')) {
            // The star first takes no characters at all; the branch below lengthens it by one
            // after each mismatch. For "a.tar.gz" and "*.gz", the attempt at the first dot fails
            // on "t", and the one at the second dot succeeds.
            starM = m++;
            starN = n;
        } else if (starM >= 0) {
            m = starM + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Stars left over match nothing, so "a*" accepts "a". Any other mask character left means the
    // name was too short.
    while (m < mask.size() && mask[m] == QLatin1Char('*'))
        ++m;
    return m == mask.size();
}

bool ForceFolder(const QString &path)
{
    // A path that already exists gives false, just like an empty one, so false does not by itself
    // mean that the folder is missing.
    if (path.isEmpty() || QFileInfo::exists(path))
        return false;
    return QDir().mkpath(path);
}

std::optional<qint64> FileSizeOf(const QString &path)
{
    QFile file(path);
    // Opening the file makes an unreadable one give nullopt, while an empty file gives 0.
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const qint64 size = file.size();
    return size < 0 ? 0 : size;
}

bool DeleteFilesByMask(const QString &pathWithMask)
{
    const QFileInfo info(pathWithMask);
    const QDir dir = info.absoluteDir();
    if (!dir.exists())
        return false;
    const QStringList names = matchingNames(dir, info.fileName(), QDir::Files);
    // A mask that matches nothing counts as failure. The files are removed for good and do not go
    // to the trash.
    bool ok = !names.isEmpty();
    for (const QString &name : names) {
        const QString file = dir.absoluteFilePath(name);
        // Some platforms, Windows among them, refuse to delete a read-only file, so write
        // permission is added first.
        QFile::setPermissions(file, QFile::permissions(file) | QFile::WriteOwner);
        ok = QFile::remove(file) && ok;
    }
    return ok;
}

bool ShellFileOperation(const QString &operation, const QString &source, const QString &target,
                        const ShellOptions &options)
{
    const Op op = parseOp(operation);
    if (op == Op::Invalid || source.trimmed().isEmpty())
        return false;
    if (!QFileInfo(withoutTrailingSlash(source)).absoluteDir().exists())
        return false;
    // Rename branches off before the source is expanded, because it takes exactly one item and
    // refuses patterns.
    if (op == Op::Rename)
        return !target.isEmpty() && renameItem(source, target, options);
    const QStringList items = sourceItems(source);
    if (items.isEmpty())
        return false;
    if (op == Op::Delete) {
        bool ok = true;
        for (const QString &item : items)
            ok = QFile::moveToTrash(item) && ok;
        return ok;
    }
    return !target.isEmpty() && transfer(op, source, items, target, options);
}

bool RecycleFolder(const QString &folder, bool quiet)
{
    QString f = folder;
    if (f.size() > 1 && (f.endsWith(QLatin1Char('/')) || f.endsWith(QLatin1Char('\\'))))
        f.chop(1);
    // The empty target is fine because the delete branch returns before a target is required.
    return ShellFileOperation(QStringLiteral("DELETE"), f, QString(),
                              ShellOptions{false, true, quiet, quiet});
}

bool ShellCopyFiles(const QString &sourcePattern, const QString &targetFolder, bool quiet)
{
    return ShellFileOperation(QStringLiteral("COPY"), sourcePattern, targetFolder,
                              ShellOptions{false, true, quiet, quiet});
}

namespace {

void findFiles(const QString &folder, const QStringList &extensions, QStringList &out)
{
    // Stops the descent once the path, including its trailing slash, is longer than 255
    // characters.
    if (folder.size() > 255)
        return;
    const QDir dir(folder);
    // Results are grouped by extension within each folder, and a folder's own files come before
    // those of its subfolders. Matching ignores case, so passing both "jpg" and "JPG" lists a file
    // twice.
    for (const QString &ext : extensions)
        for (const QString &name : matchingNames(dir, QStringLiteral("*.") + ext, QDir::Files))
            out << folder + name;
    // Links are left out so that one pointing back to a parent folder cannot make the recursion go
    // round in circles.
    const QStringList subs = dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                                           QDir::Name | QDir::IgnoreCase);
    // Folders starting with a dot are not entered, although hidden files in the visited folders
    // are still listed.
    for (const QString &sub : subs)
        if (!sub.startsWith(QLatin1Char('.')))
            findFiles(folder + sub + QLatin1Char('/'), extensions, out);
}

} // namespace

QStringList FindFilesRecursive(const QString &folder, const QStringList &extensions)
{
    QStringList out;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return out;
    QString f = folder;
    // findFiles joins names straight onto the folder text, so it relies on the slash being there.
    if (!f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    findFiles(f, extensions, out);
    return out;
}
