/*
 * Carries out a batch of copy jobs handed over in three text files, switching between the starting
 * rights and the user's rights on the way. Run reads the job files as the user, pairs sources with
 * targets by line, and checks both paths of a pair before it opens the source. The source is
 * opened as the user, and the open descriptor goes to writeTarget, which works with the starting
 * rights for program folders and with the user's for the screensaver folder. Identity holds the
 * ids for both sides, AsUser limits a switch to a scope, and the lines gathered by refuse decide
 * the final status.
 */
#include "SaverliftJob.h"

#include "util/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace Saverlift {

namespace {

const QString kSettings = QStringLiteral("SCRSettings.txt");
const QString kSources = QStringLiteral("SCRList.txt");
const QString kTargets = QStringLiteral("SCRList2.txt");

// The user Saverlift works for. Started through pkexec as root, that is the
// user pkexec names; otherwise whoever started it, and no rights change.
class Identity
{
public:
    // m_switch is set last, so each early return leaves an identity whose becomeUser and
    // becomeRoot do nothing, and the work runs with the rights the process already has.
    Identity()
    {
        if (geteuid() != 0)
            return;
        const QByteArray uidText = qgetenv("PKEXEC_UID");
        bool ok = false;
        const uint uid = uidText.toUInt(&ok);
        // A missing variable fails the conversion and ends here too; for uid 0 there is no other
        // user to switch to.
        if (!ok || uid == 0)
            return;
        const passwd *pw = getpwuid(uid);
        if (!pw)
            return;
        m_uid = uid;
        m_gid = pw->pw_gid;
        int count = 64;
        m_userGroups.resize(count);
        // The first try has room for 64 groups. When the user is in more, getgrouplist returns a
        // negative value and puts the needed number into count, so the second call fits; the
        // resize afterwards cuts the list to the groups really filled in.
        if (getgrouplist(pw->pw_name, m_gid, m_userGroups.data(), &count) < 0) {
            m_userGroups.resize(count);
            getgrouplist(pw->pw_name, m_gid, m_userGroups.data(), &count);
        }
        m_userGroups.resize(count);
        // With size 0 getgroups only returns the number of groups. The list is kept so that
        // becomeRoot can restore exactly the groups the process started with.
        const int own = getgroups(0, nullptr);
        m_rootGroups.resize(own > 0 ? own : 0);
        if (own > 0)
            getgroups(own, m_rootGroups.data());
        m_switch = true;
    }

    // True while the user's rights are in force.
    bool becomeUser() const
    {
        if (!m_switch)
            return true;
        // The order matters: setgroups and setegid need root's rights, so the user id changes
        // last. Without the group changes the process would still reach files through root's
        // groups. Only the effective ids change, which is what makes the way back possible.
        return setgroups(m_userGroups.size(), m_userGroups.data()) == 0 && setegid(m_gid) == 0
               && seteuid(m_uid) == 0;
    }

    void becomeRoot() const
    {
        if (!m_switch)
            return;
        // The reverse order of becomeUser: the user id comes first, because only as root may the
        // process set its group id and group list again.
        if (seteuid(0) != 0 || setegid(0) != 0
            || setgroups(m_rootGroups.size(), m_rootGroups.data()) != 0) {
            // Without a way back nothing more may happen under either identity.
            std::fputs("Saverlift: cannot return to its own rights\n", stderr);
            // Ends at once, without destructors or exit handlers, so that no further file work
            // happens in a half-switched state.
            std::_Exit(NothingDone);
        }
    }

private:
    bool m_switch = false;
    uid_t m_uid = 0;
    gid_t m_gid = 0;
    std::vector<gid_t> m_userGroups;
    std::vector<gid_t> m_rootGroups;
};

// Runs a piece of work with the user's rights.
class AsUser
{
public:
    // Check ok() before doing any work in the scope. The destructor goes back even after a switch
    // that failed halfway, for instance when the groups were set but the user id was not. Do not
    // nest two of these: the inner one's end would restore the starting rights while the outer one
    // still counts on the user's.
    explicit AsUser(const Identity &id) : m_id(id) { m_ok = id.becomeUser(); }
    ~AsUser() { m_id.becomeRoot(); }
    bool ok() const { return m_ok; }

private:
    // Only a reference, so the Identity must outlive the scope.
    const Identity &m_id;
    bool m_ok = false;
};

bool hasControlCharacters(const QString &text)
{
    // Refuses codes 0 to 31 and 127. A tab (9) makes a path unacceptable, while an umlaut such as
    // "ü" (252) passes.
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    return false;
}

// An absolute path without "." or ".." parts and without control
// characters, as the job files must hold it; empty when it is not one.
QString cleanAbsolute(QString path)
{
    if (path.isEmpty() || hasControlCharacters(path))
        return {};
    if (!path.startsWith(QLatin1Char('/')))
        return {};
    // Skipping empty parts gives one spelling per path: "//home//u/" becomes "/home/u", and "/"
    // stays "/". placeOf compares folders as plain strings and needs this form. A ".." is refused
    // rather than resolved, so "/home/u/../x" gives an empty result.
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts)
        if (part == QLatin1String(".") || part == QLatin1String(".."))
            return {};
    return QLatin1Char('/') + parts.join(QLatin1Char('/'));
}

QString folderOf(const QString &cleanPath)
{
    const qsizetype slash = cleanPath.lastIndexOf(QLatin1Char('/'));
    // "/a/b/c" gives "/a/b". For "/a" the only slash is at 0, and the result is "/" instead of an
    // empty string.
    return slash <= 0 ? QStringLiteral("/") : cleanPath.left(slash);
}

// The value also chooses the rights and the file mode in Run, not just whether the job is allowed.
enum class Place { Refused, ProgramFolder, ScreensaverFolder };

// Where a target may go: straight into a program folder, or into the
// screensaver folder or one of its slideshow folders.
Place placeOf(const QString &target, const QStringList &programFolders, const QString &screensaverFolder)
{
    const QString folder = folderOf(target);
    // Program folders are compared first, so a folder that is in both places counts as a program
    // folder. Files in subfolders of a program folder do not match.
    if (programFolders.contains(folder))
        return Place::ProgramFolder;
    // With an empty folder or "/" only program targets remain possible; "/" would otherwise admit
    // targets such as "/etc/x".
    if (!screensaverFolder.isEmpty() && screensaverFolder != QLatin1String("/")) {
        if (folder == screensaverFolder)
            return Place::ScreensaverFolder;
        // One level down is the limit. With "/home/u/Saver", "/home/u/Saver/show/a.jpg" is
        // accepted and "/home/u/Saver/show/sub/a.jpg" is refused.
        if (folderOf(folder) == screensaverFolder)
            return Place::ScreensaverFolder;
    }
    return Place::Refused;
}

QString errnoText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

// Opens the source as the user would: no symlink, a regular file.
int openSource(const QString &source, QString *why, mode_t *mode)
{
    const QByteArray path = QFile::encodeName(source);
    struct stat st {};
    if (lstat(path.constData(), &st) != 0) {
        *why = errnoText(errno);
        return -1;
    }
    if (S_ISLNK(st.st_mode)) {
        *why = QStringLiteral("source is a symbolic link");
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        *why = QStringLiteral("source is not a regular file");
        return -1;
    }
    // The path may have changed since lstat. O_NOFOLLOW makes the open fail if its last part is
    // now a symlink, and O_NONBLOCK keeps the open from waiting on a pipe without a writer.
    const int fd = open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        *why = errnoText(errno);
        return -1;
    }
    // Asks the descriptor itself, so the answer holds for the file that will really be read. The
    // mode is taken from here as well, and the mask 0777 drops the set-user-id, set-group-id and
    // sticky bits.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        *why = QStringLiteral("source is not a regular file");
        close(fd);
        return -1;
    }
    *mode = st.st_mode & 0777;
    return fd;
}

bool copyAll(int from, int to, QString *why)
{
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = read(from, buffer, sizeof buffer);
        if (got == 0)
            return true;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            *why = errnoText(errno);
            return false;
        }
        // write may take less than offered: if 65536 bytes were read and 4096 written, the next
        // turn offers the remaining 61440 from offset 4096.
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = write(to, buffer + done, size_t(got - done));
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                *why = errnoText(errno);
                return false;
            }
            done += put;
        }
    }
}

// Writes the target beside itself under a temporary name and renames it
// over the old one: a running screensaver keeps its old program file, and a
// symlink in the target's place is replaced, never followed.
bool writeTarget(int sourceFd, const QString &target, mode_t mode, QString *why)
{
    // The temporary file must be in the target's own folder, because rename cannot cross file
    // systems and replaces the old name in one step only within one.
    const QByteArray temp = QFile::encodeName(folderOf(target) + QStringLiteral("/.saverlift-XXXXXX"));
    // mkostemp overwrites the six X in place, so it needs a writable buffer that ends in a zero
    // byte.
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        *why = errnoText(errno);
        return false;
    }
    bool ok = copyAll(sourceFd, fd, why);
    // mkostemp creates the file for its owner alone. fchmod sets the wanted mode regardless of the
    // umask, and before the rename, so the target never appears under its name with the wrong
    // mode.
    if (ok && fchmod(fd, mode) != 0) {
        *why = errnoText(errno);
        ok = false;
    }
    // A delayed write error can show up only at close, so the rename has to wait for it. Testing
    // ok last closes the file in each case but keeps the first reason in why.
    if (close(fd) != 0 && ok) {
        *why = errnoText(errno);
        ok = false;
    }
    if (ok && rename(name.data(), QFile::encodeName(target).constData()) != 0) {
        *why = errnoText(errno);
        ok = false;
    }
    if (!ok)
        unlink(name.data());
    return ok;
}

void refuse(Report &report, const QString &line)
{
    // One line here is enough to turn the final status of Run into SomeRefused.
    report.refusals << line;
    std::fprintf(stderr, "Saverlift: %s\n", line.toLocal8Bit().constData());
}

} // namespace

QStringList DefaultProgramFolders()
{
    return {QStringLiteral("/usr/libexec/xscreensaver"), QStringLiteral("/usr/local/bin")};
}

QStringList ReadProgramFolders(const QString &configFile)
{
    bool ok = false;
    const QStringList lines = TextFile::readLines(configFile, &ok);
    if (!ok)
        return DefaultProgramFolders();
    // A readable file that holds only comments gives an empty list, not the defaults, and then no
    // program target is allowed. Lines that are not plain absolute paths, and "/", are dropped
    // without a message.
    QStringList folders;
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        const QString clean = cleanAbsolute(trimmed);
        if (!clean.isEmpty() && clean != QLatin1String("/"))
            folders << clean;
    }
    return folders;
}

QString ConfigFile()
{
    const QString chosen = qEnvironmentVariable("MELVORA_SAVERLIFT_CONF");
    // A variable that is set but empty counts as not set.
    return chosen.isEmpty() ? QStringLiteral(SAVERLIFT_CONFIG_FILE) : chosen;
}

Report Run(const Options &options)
{
    Report report;
    const Identity identity;
    QString jobFolder = options.jobFolder;
    if (jobFolder.isEmpty()) {
        refuse(report, QStringLiteral("no job folder given"));
        // Early returns keep the report's initial status NothingDone and leave the job files where
        // they are.
        return report;
    }
    jobFolder = cleanAbsolute(jobFolder);
    if (jobFolder.isEmpty()) {
        refuse(report, QStringLiteral("job folder is not a plain absolute path: %1").arg(options.jobFolder));
        return report;
    }
    const QString prefix = jobFolder + QLatin1Char('/');

    QStringList settings, sources, targets;
    {
        // The job files are the user's: read with the user's rights, so they
        // cannot name a file only root may read.
        const AsUser user(identity);
        if (!user.ok()) {
            refuse(report, QStringLiteral("cannot take on the user's rights"));
            return report;
        }
        for (const QString &name : {kSources, kSettings, kTargets}) {
            if (!QFileInfo::exists(prefix + name)) {
                refuse(report, QStringLiteral("job file missing: %1").arg(prefix + name));
                return report;
            }
        }
        bool ok1 = false, ok2 = false, ok3 = false;
        settings = TextFile::readLines(prefix + kSettings, &ok1);
        sources = TextFile::readLines(prefix + kSources, &ok2);
        targets = TextFile::readLines(prefix + kTargets, &ok3);
        if (!ok1 || !ok2 || !ok3) {
            refuse(report, QStringLiteral("job files cannot be read"));
            return report;
        }
    }
    if (settings.size() < 3) {
        refuse(report, QStringLiteral("%1 has fewer than three lines").arg(kSettings));
        return report;
    }
    // With unequal counts the pairing by line cannot be trusted: one lost line would send each
    // later source to its neighbour's target. So nothing is copied at all.
    if (sources.size() != targets.size()) {
        refuse(report, QStringLiteral("%1 has %2 lines but %3 has %4: nothing copied")
                           .arg(kSources).arg(sources.size()).arg(kTargets).arg(targets.size()));
        return report;
    }
    const QString screensaverFolder = cleanAbsolute(settings.at(0));
    // Not the end of the run: jobs for program folders still go ahead, while placeOf refuses
    // screensaver targets because the folder is empty.
    if (screensaverFolder.isEmpty())
        refuse(report, QStringLiteral("screensaver folder is not a plain absolute path: %1").arg(settings.at(0)));

    for (qsizetype i = 0; i < sources.size(); ++i) {
        const QString source = cleanAbsolute(sources.at(i));
        const QString target = cleanAbsolute(targets.at(i));
        if (source.isEmpty()) {
            refuse(report, QStringLiteral("line %1: source refused: %2").arg(i + 1).arg(sources.at(i)));
            continue;
        }
        if (target.isEmpty()) {
            refuse(report, QStringLiteral("line %1: target refused: %2").arg(i + 1).arg(targets.at(i)));
            continue;
        }
        const Place place = placeOf(target, options.programFolders, screensaverFolder);
        if (place == Place::Refused) {
            refuse(report, QStringLiteral("line %1: target outside the allowed folders: %2").arg(i + 1).arg(target));
            continue;
        }
        QString why;
        mode_t mode = 0644;
        int fd = -1;
        {
            // The switch lasts only for the open. Rights are checked when a file is opened, so the
            // descriptor can be read later under either identity.
            const AsUser user(identity);
            if (user.ok())
                fd = openSource(source, &why, &mode);
            else
                why = QStringLiteral("cannot take on the user's rights");
        }
        if (fd < 0) {
            refuse(report, QStringLiteral("line %1: %2: %3").arg(i + 1).arg(source, why));
            continue;
        }
        bool ok = false;
        // No AsUser in this branch: the file is created with the starting rights and gets 0755
        // whatever the source's mode was.
        if (place == Place::ProgramFolder) {
            // Program files are run by every user of the machine.
            ok = writeTarget(fd, target, 0755, &why);
        } else {
            // The user's own folder: written with the user's rights only.
            const AsUser user(identity);
            // If the switch fails, writeTarget is not called, and the job is refused with an empty
            // reason.
            ok = user.ok() && writeTarget(fd, target, mode, &why);
        }
        close(fd);
        if (ok)
            ++report.copied;
        else
            refuse(report, QStringLiteral("line %1: %2: %3").arg(i + 1).arg(target, why));
    }

    {
        // Reached even when single jobs were refused, so a job folder is worked through once and
        // has to be filled again for another try.
        const AsUser user(identity);
        for (const QString &name : {kSources, kTargets, kSettings})
            QFile::remove(prefix + name);
    }
    report.status = report.refusals.isEmpty() ? AllCopied : SomeRefused;
    return report;
}

} // namespace Saverlift
