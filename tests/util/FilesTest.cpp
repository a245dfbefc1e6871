/*
 * Tests the file functions on real folders: mask matching, folder creation, deletion by mask,
 * copying, moving, renaming, the trash and the recursive search. Most tests build a small tree in
 * a temporary folder, call one function and compare its answer as well as what is then on disk.
 * The helper that lists a tree itself uses FindFilesRecursive, so a fault in that search can make
 * other tests fail too.
 */
#include "util/QVT_Files.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

using testsupport::TempFolder;

namespace {

// Names of the files below folder, relative, sorted.
QStringList tree(const QString &folder)
{
    QStringList out;
    // The slash at the end makes the cut below remove folder and separator together, leaving
    // "sub/Thumb.jpg".
    const QString base = QDir(folder).absolutePath() + '/';
    for (const QString &f : FindFilesRecursive(base, {"*"}))
        out << f.mid(base.size());
    // Sorted by character code, so a dot comes before capitals and capitals before small letters.
    // Expected lists must be in that order. Empty folders do not appear, as only files are listed.
    out.sort();
    return out;
}

// Where the trash keeps a trashed item of this name, when it is there.
bool inTrash(const QString &name)
{
    const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash/files/";
    return QFileInfo::exists(trash + name);
}

} // namespace

TEST(Files, MatchesMaskLikeTheShell)
{
    // Case is ignored, "*.*" also takes names without a dot, and brackets are ordinary characters.
    // For "abcabd" with "*abd" the matcher must go back after the first "ab" fails at the c and
    // try again further on.
    struct { const char *name, *mask; bool match; } cases[] = {
        {"Bild1.JPG", "*.jpg", true},   {"bild1.jpg", "BILD?.JPG", true}, {"noext", "*.*", true},
        {"thumb_1.jpg", "thumb_*.jpg", true}, {"thumb_1.jpeg", "thumb_*.jpg", false},
        {"a.jpg.bak", "*.jpg", false},  {"[1].jpg", "[1].jpg", true},     {"x", "?", true},
        {"xy", "?", false},             {"abcabd", "*abd", true},        {"", "*", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MatchesMask(c.name, c.mask), c.match) << c.name << " ~ " << c.mask;
}

TEST(Files, ForceFolderAnswersWhetherItCreated)
{
    TempFolder dir;
    const QString deep = dir.file("a/b/c");
    // False can mean that the folder exists or that it could not be made, so the answer alone does
    // not tell whether the folder is usable.
    EXPECT_TRUE(ForceFolder(deep));
    EXPECT_TRUE(QFileInfo(deep).isDir());
    EXPECT_FALSE(ForceFolder(deep));                 // already there
    ASSERT_TRUE(dir.write("file", "x"));
    EXPECT_FALSE(ForceFolder(dir.file("file/sub")));  // a file stands in the way
    EXPECT_FALSE(ForceFolder(""));
}

TEST(Files, FileSizeOf)
{
    TempFolder dir;
    ASSERT_TRUE(dir.write("five.bin", "12345"));
    ASSERT_TRUE(dir.write("empty.bin", ""));
    EXPECT_EQ(FileSizeOf(dir.file("five.bin")), 5);
    EXPECT_EQ(FileSizeOf(dir.file("empty.bin")), 0);
    EXPECT_FALSE(FileSizeOf(dir.file("missing.bin")).has_value());
    // A folder has no size here, just like a missing file, while an empty file has the size 0.
    EXPECT_FALSE(FileSizeOf(dir.path()).has_value());
}

TEST(Files, DeleteFilesByMaskDeletesMatchingFilesOnly)
{
    TempFolder dir;
    for (const char *name : {"thumb_1.jpg", "THUMB_2.JPG", ".thumb_3.jpg", "thumb_x.png", "keep.jpg"})
        ASSERT_TRUE(dir.write(name, "x"));
    // A folder whose name fits the mask, to show that only files are deleted.
    ASSERT_TRUE(QDir().mkpath(dir.file("thumb_dir.jpg")));
    QFile::setPermissions(dir.file("THUMB_2.JPG"), QFile::ReadOwner);   // read-only goes too

    EXPECT_TRUE(DeleteFilesByMask(dir.file("thumb_*.jpg")));
    EXPECT_EQ(tree(dir.path()), (QStringList{".thumb_3.jpg", "keep.jpg", "thumb_x.png"}));
    EXPECT_TRUE(QFileInfo(dir.file("thumb_dir.jpg")).isDir());

    EXPECT_FALSE(DeleteFilesByMask(dir.file("thumb_*.jpg")));        // nothing left to match
    EXPECT_FALSE(DeleteFilesByMask(dir.file("nowhere/*.*")));
    // "*.*" also removes the file that starts with a dot. The folder thumb_dir.jpg may remain, as
    // tree lists files only.
    EXPECT_TRUE(DeleteFilesByMask(dir.file("*.*")));
    EXPECT_EQ(tree(dir.path()), QStringList{});
}

TEST(Files, ShellCopyFilesCopiesPatternIntoFolderReplacingFiles)
{
    TempFolder dir;
    ASSERT_TRUE(dir.write("show/Bild1.jpg", "one"));
    ASSERT_TRUE(dir.write("show/Pictures.ini", "list"));
    ASSERT_TRUE(dir.write("show/sub/Thumb.jpg", "t"));
    ASSERT_TRUE(dir.write("cd/Bild1.jpg", "old"));

    // With "*.*" the subfolder is copied with its contents, and the older Bild1.jpg in the target
    // is replaced.
    EXPECT_TRUE(ShellCopyFiles(dir.file("show/*.*"), dir.file("cd"), true));
    EXPECT_EQ(tree(dir.file("cd")), (QStringList{"Bild1.jpg", "Pictures.ini", "sub/Thumb.jpg"}));
    EXPECT_EQ(dir.read("cd/Bild1.jpg"), "one");
    EXPECT_EQ(tree(dir.file("show")).size(), 3);   // the source stays

    // The pattern applies to the names directly in the source folder, so sub/Thumb.jpg is not
    // copied although it ends in .jpg. The missing target folders are made.
    EXPECT_TRUE(ShellCopyFiles(dir.file("show/*.jpg"), dir.file("new/deeper"), false));
    EXPECT_EQ(tree(dir.file("new/deeper")), QStringList{"Bild1.jpg"});

    EXPECT_FALSE(ShellCopyFiles(dir.file("missing/*.*"), dir.file("cd"), true));
    EXPECT_FALSE(ShellCopyFiles(dir.file("show/*.xyz"), dir.file("cd"), true));
}

TEST(Files, ShellFileOperationCopyMoveRename)
{
    TempFolder dir;
    ASSERT_TRUE(dir.write("a/Bild.jpg", "pic"));
    ASSERT_TRUE(dir.write("a/Text.txt", "txt"));
    ASSERT_TRUE(dir.write("b/Bild.jpg", "other"));

    // A copy onto an existing name gets a free name when asked for.
    ShellOptions rename;
    rename.renameOnCollision = true;
    // The target is an existing folder, so the file goes into it under its own name. That name is
    // taken, and the copy becomes "Bild (2).jpg".
    EXPECT_TRUE(ShellFileOperation("copy", dir.file("a/Bild.jpg"), dir.file("b"), rename));
    EXPECT_EQ(dir.read("b/Bild.jpg"), "other");
    EXPECT_EQ(dir.read("b/Bild (2).jpg"), "pic");

    // Without "no confirmation" nothing is replaced, as nobody can say yes.
    ShellOptions ask;
    ask.noConfirmation = false;
    EXPECT_FALSE(ShellFileOperation("COPY", dir.file("a/Bild.jpg"), dir.file("b/Bild.jpg"), ask));
    EXPECT_EQ(dir.read("b/Bild.jpg"), "other");

    // Copy to a new name, then move a whole folder.
    EXPECT_TRUE(ShellFileOperation("COPY", dir.file("a/Text.txt"), dir.file("c/Kopie.txt")));
    EXPECT_EQ(dir.read("c/Kopie.txt"), "txt");
    // Now c exists, so the folder lands inside it as c/a. The outcome depends on the copy before
    // it.
    EXPECT_TRUE(ShellFileOperation("Move", dir.file("a"), dir.file("c")));
    EXPECT_FALSE(QFileInfo::exists(dir.file("a")));
    EXPECT_EQ(tree(dir.file("c")), (QStringList{"Kopie.txt", "a/Bild.jpg", "a/Text.txt"}));

    // Rename keeps the folder when only a name is given and never replaces.
    EXPECT_TRUE(ShellFileOperation("RENAME", dir.file("c/Kopie.txt"), "Neu.txt"));
    EXPECT_EQ(dir.read("c/Neu.txt"), "txt");
    // The target is an existing folder. A move would put the file into it, but a rename has to
    // refuse.
    EXPECT_FALSE(ShellFileOperation("RENAME", dir.file("c/Neu.txt"), dir.file("c/a")));
    EXPECT_TRUE(ShellFileOperation("RENAME", dir.file("c/a"), dir.file("c/Diashow_0002")));
    EXPECT_TRUE(QFileInfo(dir.file("c/Diashow_0002/Bild.jpg")).isFile());
}

TEST(Files, ShellFileOperationRefusesBadRequests)
{
    TempFolder dir;
    ASSERT_TRUE(dir.write("a/x.txt", "x"));
    EXPECT_FALSE(ShellFileOperation("COPY", dir.file("missing/x.txt"), dir.file("b")));   // no source folder
    EXPECT_FALSE(ShellFileOperation("COPY", dir.file("a/none.txt"), dir.file("b")));
    EXPECT_FALSE(ShellFileOperation("SHRED", dir.file("a/x.txt"), dir.file("b")));
    // A folder copied into itself would keep finding its own new copy.
    EXPECT_FALSE(ShellFileOperation("COPY", dir.file("a"), dir.file("a/inner")));         // into itself
    EXPECT_FALSE(ShellFileOperation("COPY", dir.file("a/x.txt"), ""));
    // The refused requests must leave nothing behind, not even an empty file in a new target
    // folder.
    EXPECT_EQ(tree(dir.path()), QStringList{"a/x.txt"});
}

TEST(Files, RecycleFolderMovesItToTheTrash)
{
    // The trash of the home folder is only used for items on its file
    // system; a folder beside home keeps the test honest about that.
    const QString home = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QDir().mkpath(home);
    QTemporaryDir dir(home + "/melvora-recycle-XXXXXX");
    ASSERT_TRUE(dir.isValid());
    // Contains the random part of the temporary folder's name, so it should not meet an older item
    // in the trash, where a second one of the same name would have to be stored under another.
    const QString name = QFileInfo(dir.path()).fileName() + "_Diashow_0003";
    const QString folder = dir.path() + '/' + name;
    ASSERT_TRUE(testsupport::writeFile(folder + "/Bild.jpg", "x"));

    // The slash at the end must not hinder finding the folder's name.
    EXPECT_TRUE(RecycleFolder(folder + '/', true));
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(inTrash(name));
    // Removes the item and its info file, since this is the user's real trash and not a temporary
    // folder.
    QDir(home + "/Trash/files/" + name).removeRecursively();
    QFile::remove(home + "/Trash/info/" + name + ".trashinfo");

    EXPECT_FALSE(RecycleFolder(dir.path() + "/gone", true));
}

TEST(Files, FindFilesRecursiveOrder)
{
    TempFolder dir;
    for (const char *name : {"b.jpg", "A.JPG", "c.bmp", "x.png", "sub/d.jpg", "sub/e.bmp", ".hidden/f.jpg",
                             "Sub2/g.Jpg"})
        ASSERT_TRUE(dir.write(name, "x"));
    const QString root = dir.path() + '/';
    // Files of a folder come before those of its subfolders, each sorted without regard to case.
    // The bare extensions also match "JPG" and "Jpg", and the folder whose name starts with a dot
    // is passed over.
    EXPECT_EQ(FindFilesRecursive(dir.path(), {"jpg", "bmp"}),
              (QStringList{root + "A.JPG", root + "b.jpg", root + "c.bmp", root + "sub/d.jpg",
                           root + "sub/e.bmp", root + "Sub2/g.Jpg"}));
    EXPECT_EQ(FindFilesRecursive(dir.file("missing"), {"jpg"}), QStringList{});
}

TEST(Files, FindFilesRecursiveStopsAtLongPathsAndLinkedFolders)
{
    TempFolder dir;
    QString deep = dir.path();
    // Each round adds 11 characters, so the path ends up between 234 and 244 long. near.jpg then
    // stays at 253 or less, while the next folder alone reaches 260 or more and is not searched.
    while (deep.size() + 11 < 245)
        deep += "/abcdefghij";
    ASSERT_TRUE(testsupport::writeFile(deep + "/near.jpg", "x"));
    ASSERT_TRUE(testsupport::writeFile(deep + "/toolong_folder_name_x_y_z/far.jpg", "x"));
    // The link leads back to the top of the tree. If it were followed, near.jpg would be found
    // again under a path through "loop".
    ASSERT_TRUE(QFile::link(dir.path(), dir.file("loop")));
    const QStringList found = FindFilesRecursive(dir.path(), {"jpg"});
    EXPECT_EQ(found, QStringList{deep + "/near.jpg"});
}
