/*
 * Checks the EXIF reader on JPEG files that ffmpeg and exiftool make during the test, so the tags
 * come from a different program than the reader. The files vary the byte order and the place of
 * the EXIF block, and some are cut or damaged. The two expect functions hold the full and the
 * empty result that the tests compare with. Only the table of orientation texts needs no outside
 * program.
 */
#include "util/QVT_Exif.h"

#include "TestSupport.h"

#include <QFile>

using testsupport::TempFolder;

namespace {

// A small JPEG made by ffmpeg (it starts with a JFIF segment), to which
// exiftool then writes the given tags.
bool makeJpeg(const QString &path, const QStringList &exiftoolArgs)
{
    QByteArray out;
    if (testsupport::runProgram("ffmpeg", {"-y", "-loglevel", "error", "-f", "lavfi", "-i", "color=c=orange:s=48x32",
                                           "-frames:v", "1", path}, &out) != 0)
        return false;
    // Without tags the file stays as ffmpeg wrote it, which gives the picture without EXIF data.
    if (exiftoolArgs.isEmpty())
        return true;
    return testsupport::runProgram("exiftool", QStringList{"-q", "-overwrite_original"} + exiftoolArgs + QStringList{path},
                                   &out) == 0;
}

// The # after a tag name makes exiftool take the value as the stored number, so 6 is written as it
// is and not looked up as a text.
const QStringList kAllTags = {
    "-ImageDescription=Urlaub am Meer", "-Make=Canon", "-Model=EOS 5D", "-Orientation#=6",
    "-Copyright=(c) Anna Berg", "-ModifyDate=2009:07:01 10:00:00", "-DateTimeOriginal=2009:07:01 09:30:00",
    "-CreateDate=2009:07:01 09:31:00", "-UserComment=Am Strand",
};

class ExifFiles : public testing::Test
{
protected:
    void SetUp() override
    {
        // Skipping in SetUp also skips the test body, so a machine without these tools reports
        // skipped tests and no failures.
        if (!testsupport::haveProgram("ffmpeg") || !testsupport::haveProgram("exiftool"))
            GTEST_SKIP() << "ffmpeg and exiftool are needed";
    }
    TempFolder dir;
};

// exiftool's names differ from the fields: ModifyDate is read as dateTime and CreateDate as
// dateTimeDigitized. The three times are all different, so a mix-up would show.
void expectAllTags(const TExif &e)
{
    EXPECT_TRUE(e.hasExif);
    EXPECT_EQ(e.description, "Urlaub am Meer");
    EXPECT_EQ(e.make, "Canon");
    EXPECT_EQ(e.model, "EOS 5D");
    EXPECT_EQ(e.orientation, 6);
    EXPECT_EQ(e.orientationText, "Rotated 90 right");
    EXPECT_EQ(e.rightsNotice, "(c) Anna Berg");
    EXPECT_EQ(e.dateTime, "2009:07:01 10:00:00");
    EXPECT_EQ(e.dateTimeOriginal, "2009:07:01 09:30:00");
    EXPECT_EQ(e.dateTimeDigitized, "2009:07:01 09:31:00");
    EXPECT_EQ(e.userComment, "Am Strand");
}

// Leaves hasExif to the caller, because an empty result occurs with and without a block.
// Orientation is 1, "Normal", when nothing was read, not 0.
void expectEmpty(const TExif &e)
{
    EXPECT_EQ(e.summaryLines(), (QStringList{"", "", "", "Normal", "", "", "", "", ""}));
    EXPECT_EQ(e.orientation, 1);
}

} // namespace

TEST_F(ExifFiles, ReadsLittleEndianBlockAfterJfif)
{
    const QString jpg = dir.file("jfif.jpg");
    ASSERT_TRUE(makeJpeg(jpg, QStringList{"-ExifByteOrder#=II"} + kAllTags));
    // Bytes 2 and 3 follow the start marker. FF E0 proves that a JFIF segment really comes first;
    // without this check the test could quietly become the same as the next one.
    ASSERT_EQ(dir.read("jfif.jpg").mid(2, 2), "\xFF\xE0");
    expectAllTags(TExif(jpg));
}

TEST_F(ExifFiles, ReadsLittleEndianBlockRightAfterStart)
{
    const QString jpg = dir.file("exif.jpg");
    ASSERT_TRUE(makeJpeg(jpg, QStringList{"-JFIF:all=", "-ExifByteOrder#=II"} + kAllTags));
    // FF E1 marks the segment that holds EXIF data, here directly after the start of the file.
    ASSERT_EQ(dir.read("exif.jpg").mid(2, 2), "\xFF\xE1");
    expectAllTags(TExif(jpg));
}

// With big-endian data the reader reports the block but leaves the fields at their defaults.
// Callers therefore cannot take hasExif as a sign that any field is filled.
TEST_F(ExifFiles, BigEndianBlockIsFoundButNotUnderstood)
{
    const QString jpg = dir.file("motorola.jpg");
    ASSERT_TRUE(makeJpeg(jpg, QStringList{"-ExifByteOrder#=MM"} + kAllTags));
    const TExif e(jpg);
    EXPECT_TRUE(e.hasExif);
    expectEmpty(e);
}

TEST_F(ExifFiles, ShortTextsUnicodeCommentAndOrientation)
{
    // "HP" fits the entry itself; the comment needs UTF-16.
    const QString jpg = dir.file("short.jpg");
    ASSERT_TRUE(makeJpeg(jpg, {"-ExifByteOrder#=II", "-Make=HP", "-Orientation#=8",
                               "-UserComment=Schöne Grüße", "-DateTimeOriginal=2010:12:24 18:00:00"}));
    const TExif e(jpg);
    EXPECT_EQ(e.make, "HP");
    EXPECT_EQ(e.model, "");
    EXPECT_EQ(e.orientationText, "Rotated 90 left");
    EXPECT_EQ(e.userComment, "Schöne Grüße");
    EXPECT_EQ(e.dateTimeOriginal, "2010:12:24 18:00:00");
}

TEST_F(ExifFiles, NoExifMissingAndDamagedFiles)
{
    const QString plain = dir.file("plain.jpg");
    ASSERT_TRUE(makeJpeg(plain, {}));
    // This object is used for all the files below, so each read must start afresh and not keep
    // fields of an earlier file.
    TExif e(plain);
    EXPECT_FALSE(e.hasExif);
    expectEmpty(e);

    e.read(dir.file("missing.jpg"));
    EXPECT_FALSE(e.hasExif);
    ASSERT_TRUE(dir.write("text.jpg", "not a picture at all"));
    e.read(dir.file("text.jpg"));
    EXPECT_FALSE(e.hasExif);

    // A good block cut short, and every single byte of its header damaged:
    // never a crash, never a field from outside the file.
    const QString full = dir.file("full.jpg");
    ASSERT_TRUE(makeJpeg(full, QStringList{"-JFIF:all=", "-ExifByteOrder#=II"} + kAllTags));
    const QByteArray good = dir.read("full.jpg");
    // Four bytes are the start marker and the EXIF segment marker, and that alone is enough for
    // hasExif. The longer cuts end at later points of the block.
    for (int cut : {4, 14, 30, 60, 120}) {
        ASSERT_TRUE(dir.write("cut.jpg", good.left(cut)));
        e.read(dir.file("cut.jpg"));
        EXPECT_TRUE(e.hasExif) << cut;
    }
    // Begins at 2 so that the start marker stays whole and the reader goes on into the damaged
    // part.
    for (int i = 2; i < 300 && i < good.size(); ++i) {
        QByteArray bad = good;
        bad[i] = char(~bad[i]);
        ASSERT_TRUE(dir.write("bad.jpg", bad));
        e.read(dir.file("bad.jpg"));
        EXPECT_LE(e.make.size(), 300) << i;
    }
}

TEST(Exif, OrientationTexts)
{
    // The index is the orientation number. Valid ones run from 1 to 8, so the entries at 0 and 9
    // check both sides of the range.
    const QStringList expected = {"Unknown", "Normal", "Mirrored", "Rotated 180", "Rotated 180, mirrored",
                                  "Rotated 90 left, mirrored", "Rotated 90 right", "Rotated 90 right, mirrored",
                                  "Rotated 90 left", "Unknown"};
    for (int o = 0; o < expected.size(); ++o)
        EXPECT_EQ(TExif::textOfOrientation(o), expected[o]) << o;
}
