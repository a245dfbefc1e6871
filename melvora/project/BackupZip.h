#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// The zip layer of the complete backup, over libzip: writing a folder tree
// into a zip, the backup file that wraps two such archives, and reading,
// checking and unpacking them again. Every function here may run on a
// worker thread; progress and cancelling go through the callbacks.
namespace BackupZip {

// How far the work has come. file is the member being processed (a path
// relative to its folder), totals count the bytes of every file.
struct Progress {
    QString file;
    qint64 fileDone = 0;
    qint64 fileSize = 0;
    qint64 totalDone = 0;
    qint64 totalSize = 0;
};
using ProgressFn = std::function<void(const Progress &)>;
// Asked before each file; true stops the work.
using CancelFn = std::function<bool()>;

// One item of a folder tree: a regular file or a folder (links and other
// special files are left out, so a backup never follows a link elsewhere).
struct TreeItem {
    QString relative;   // '/'-separated, no leading '/'; folders end in '/'
    QString absolute;
    qint64 size = 0;
    bool folder = false;
    unsigned mode = 0644;   // permission bits
    qint64 mtime = 0;       // seconds since the epoch
};
// Every item below folder, parents before their contents. False when the
// folder cannot be read.
bool listTree(const QString &folder, std::vector<TreeItem> &items, QString *error = nullptr);

// True for names whose data is compressed already (pictures, sound,
// video, archives): they are stored as they are.
bool storedAsIs(const QString &name);

// Writes a zip of the items to the file path (replacing it).
bool writeZipFile(const QString &path, const std::vector<TreeItem> &items, const ProgressFn &progress,
                  const CancelFn &cancel, qint64 totalBase, qint64 totalSize, QString *error);

// The backup file: a zip of exactly two stored members, the first one
// written straight into the file as it is made (no second copy of a large
// archive), the second one copied from a finished file. The result appears
// under its final name only when everything was written.
class BackupFileWriter
{
public:
    BackupFileWriter();
    ~BackupFileWriter();   // an unfinished file is removed
    BackupFileWriter(const BackupFileWriter &) = delete;
    BackupFileWriter &operator=(const BackupFileWriter &) = delete;

    // Creates a fresh temporary file beside finalPath.
    bool begin(const QString &finalPath, QString *error);
    // Member 1: a zip of the items, written in place.
    bool writeTreeMember(const QString &memberName, const std::vector<TreeItem> &items, const ProgressFn &progress,
                         const CancelFn &cancel, qint64 totalBase, qint64 totalSize, QString *error);
    // Member 2: a finished file, copied in.
    bool addFileMember(const QString &memberName, const QString &path, QString *error);
    // Directory, flush, and the rename onto the final name.
    bool finish(QString *error);
    // The temporary file's path while it exists.
    QString temporaryPath() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// A zip archive opened for reading.
class Reader
{
public:
    ~Reader();
    Reader(const Reader &) = delete;
    Reader &operator=(const Reader &) = delete;

    // nullptr when the file is no readable zip (error tells why).
    static std::unique_ptr<Reader> open(const QString &path, QString *error);
    // A member that is itself a zip. Read in place when it is stored (this
    // reader must then outlive the inner one); a compressed one is unpacked
    // into scratchFolder first.
    std::unique_ptr<Reader> openInner(const QString &memberName, const QString &scratchFolder, QString *error);

    bool has(const QString &memberName) const;

    struct Member {
        QString name;       // checked and cleaned: relative, '/'-separated
        qint64 index = 0;
        qint64 size = 0;
        bool folder = false;
        unsigned mode = 0;  // permission bits when the archive has them, else 0
        qint64 mtime = 0;
    };
    // Every member, checked: false (with the offending name in error) when a
    // name is empty, absolute, has a drive letter or a ".." part, or a member
    // is a link or another special file.
    bool checkedMembers(std::vector<Member> &members, QString *error) const;

    // Unpacks the checked members into folder (which must exist), checking
    // every member's checksum. Nothing is written outside folder.
    bool extractTo(const std::vector<Member> &members, const QString &folder, const ProgressFn &progress,
                   const CancelFn &cancel, qint64 totalBase, qint64 totalSize, QString *error);

private:
    Reader() = default;
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The name a member would have once checked; empty when it is refused.
QString cleanMemberName(const QString &name);

} // namespace BackupZip
