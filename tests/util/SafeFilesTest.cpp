// Writing into a folder that came from outside: what a name points at is
// never written, only the name itself.

#include "util/SafeFiles.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

using testsupport::TempFolder;
using SafeFiles::WriteStatus;

namespace {

// One kind of thing a name can be before it is written to, with the status both the check and the
// write must give for it.
struct Target {
    const char *name;
    // Makes the name "folder/x" (or another path it answers) in the folder.
    QString (*make)(const QString &folder, const QString &outside);
    WriteStatus expected;
};

// Only names directly in the folder whose target is missing or a regular file may be written. The
// functions get the project folder and a sibling folder outside it, and "victim" in the latter is
// the file that must not change.
const Target kTargets[] = {
    {"missing name", [](const QString &f, const QString &) { return f + "/x"; }, WriteStatus::Ok},
    {"regular file",
     [](const QString &f, const QString &) {
         testsupport::writeFile(f + "/x", "old");
         return f + "/x";
     },
     WriteStatus::Ok},
    {"link to a file outside",
     [](const QString &f, const QString &outside) {
         testsupport::writeFile(outside + "/victim", "victim");
         QFile::link(outside + "/victim", f + "/x");
         return f + "/x";
     },
     WriteStatus::Link},
    {"dangling link",
     [](const QString &f, const QString &outside) {
         // The victim does not exist in this case, so a write that followed the link would create
         // it.
         QFile::link(outside + "/victim", f + "/x");
         return f + "/x";
     },
     WriteStatus::Link},
    {"folder",
     [](const QString &f, const QString &) {
         QDir().mkpath(f + "/x");
         return f + "/x";
     },
     WriteStatus::NotRegular},
    {"FIFO",
     [](const QString &f, const QString &) {
         ::mkfifo(QFile::encodeName(f + "/x").constData(), 0600);
         return f + "/x";
     },
     WriteStatus::NotRegular},
    {"name below a linked folder",
     [](const QString &f, const QString &outside) {
         // As text the path lies below the project folder, but the link leads out of it.
         QFile::link(outside, f + "/sub");
         return f + "/sub/victim";
     },
     WriteStatus::Outside},
    {"name of a subfolder",
     [](const QString &f, const QString &) {
         // Even a real subfolder counts as outside, since the name must lie directly in the given
         // folder.
         QDir().mkpath(f + "/sub");
         return f + "/sub/x";
     },
     WriteStatus::Outside},
};

class SafeWrite : public testing::TestWithParam<Target>
{
};

TEST_P(SafeWrite, WritesTheNameOrNothing)
{
    const Target &t = GetParam();
    TempFolder dir;
    const QString folder = dir.file("project");
    const QString outside = dir.file("outside");
    QDir().mkpath(folder);
    QDir().mkpath(outside);
    const QString path = t.make(folder, outside);
    // Empty when the case made no victim. The existence check further down relies on this to tell
    // whether the file should be there.
    const QByteArray victimBefore = testsupport::readFile(outside + "/victim");

    // The check alone must give the same answer as the write that follows.
    EXPECT_EQ(SafeFiles::checkWriteTarget(folder, path), t.expected);
    // Starts with a value none of the cases expects, so the test notices if the call leaves it
    // unset.
    WriteStatus status = WriteStatus::Failed;
    const bool written = SafeFiles::writeInFolder(folder, path, "new", &status);
    EXPECT_EQ(written, t.expected == WriteStatus::Ok);
    EXPECT_EQ(status, t.expected);
    if (written) {
        EXPECT_EQ(testsupport::readFile(path), "new");
    }
    // Nothing outside changed or came into being.
    EXPECT_EQ(testsupport::readFile(outside + "/victim"), victimBefore);
    EXPECT_EQ(QFileInfo::exists(outside + "/victim"), !victimBefore.isEmpty());
    // No temporary file is left beside the name.
    EXPECT_EQ(QDir(folder).entryList({"x.*"}, QDir::Files | QDir::Hidden | QDir::System), QStringList());

    const QString source = dir.file("source");
    ASSERT_TRUE(testsupport::writeFile(source, "copied"));
    // The copy goes to the same name after the write. In the permitted cases it therefore replaces
    // an existing file, and in the refused ones it meets the same obstacle again.
    EXPECT_EQ(SafeFiles::copyInFolder(folder, source, path), t.expected == WriteStatus::Ok);
    EXPECT_EQ(testsupport::readFile(outside + "/victim"), victimBefore);
}

// GoogleTest allows only letters, digits and underscores in these names, so the cases are numbered
// instead of using their descriptions with spaces.
INSTANTIATE_TEST_SUITE_P(Targets, SafeWrite, testing::ValuesIn(kTargets),
                         [](const testing::TestParamInfo<Target> &info) { return "target" + std::to_string(info.index); });

// Returns just the permission bits; the mask 07777 removes the file type that st_mode also holds.
// Since st starts zeroed, a file that cannot be examined gives 0, which matches none of the
// expected modes.
mode_t modeOf(const QString &path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

// A rewritten file keeps its permissions; a copy takes those of its source,
// as a plain file copy does.
TEST(SafeFiles, PermissionsOfRewrittenFilesAndCopies)
{
    TempFolder dir;
    ASSERT_TRUE(dir.write("kept", "old"));
    ::chmod(QFile::encodeName(dir.file("kept")).constData(), 0640);
    // 0640 differs from the 0644 expected of a new file below, so the check can tell kept
    // permissions from fresh ones.
    ASSERT_TRUE(SafeFiles::writeInFolder(dir.path(), dir.file("kept"), "new"));
    EXPECT_EQ(modeOf(dir.file("kept")), mode_t(0640));

    ASSERT_TRUE(SafeFiles::writeInFolder(dir.path(), dir.file("fresh"), "new"));
    EXPECT_EQ(modeOf(dir.file("fresh")), mode_t(0644));

    ASSERT_TRUE(dir.write("source", "bytes"));
    ::chmod(QFile::encodeName(dir.file("source")).constData(), 0600);
    ASSERT_TRUE(SafeFiles::copyInFolder(dir.path(), dir.file("source"), dir.file("copy")));
    // The copy must not be more widely readable than its source, so 0600 is expected here and not
    // the 0644 of a fresh file.
    EXPECT_EQ(modeOf(dir.file("copy")), mode_t(0600));
    EXPECT_EQ(dir.read("copy"), "bytes");
}

// Only a regular file is copied; a FIFO would block, a device never end.
TEST(SafeFiles, CopiesRegularFilesOnly)
{
    TempFolder dir;
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.file("fifo")).constData(), 0600), 0);
    EXPECT_FALSE(SafeFiles::copyInFolder(dir.path(), dir.file("fifo"), dir.file("a")));
    // Reading this device never reaches an end, so the copy has to be refused by file type before
    // any reading starts.
    EXPECT_FALSE(SafeFiles::copyInFolder(dir.path(), QStringLiteral("/dev/zero"), dir.file("b")));
    // A refused copy must not leave an empty or partial file under the new name.
    EXPECT_FALSE(QFileInfo::exists(dir.file("a")));
    EXPECT_FALSE(QFileInfo::exists(dir.file("b")));
}

// A rename never replaces a link: the link stays, its target unchanged.
TEST(SafeFiles, RenameRefusesALinkAsTarget)
{
    TempFolder dir;
    ASSERT_TRUE(dir.write("victim", "victim"));
    ASSERT_TRUE(dir.write("staged", "new"));
    ASSERT_TRUE(QFile::link(dir.file("victim"), dir.file("name")));
    // Starts as Ok, so the Link status checked below can only come from the call.
    WriteStatus status = WriteStatus::Ok;
    EXPECT_FALSE(SafeFiles::renameInFolder(dir.path(), dir.file("staged"), dir.file("name"), &status));
    EXPECT_EQ(status, WriteStatus::Link);
    EXPECT_TRUE(QFileInfo(dir.file("name")).isSymLink());
    EXPECT_EQ(dir.read("victim"), "victim");
}

} // namespace
