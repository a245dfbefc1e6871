/*
 * Checks that a picture's format is recognised from the file itself, and that each format code has
 * its fixed display text. The samples come from ffmpeg, one generated frame per format, with
 * exiftool adding Exif data and one BMP assembled by hand. DetectPictureFormat returns a code, and
 * PictureFormatText turns it into text. Tests that need an outside program skip themselves when it
 * is not installed.
 */
#include "util/QVT_PictureFormat.h"

#include "TestSupport.h"

using testsupport::TempFolder;

// The extension in the name decides which format ffmpeg writes, and the pixel format decides the
// chroma subsampling of the JPEG samples.
struct FormatCase {
    const char *name;           // file made by ffmpeg
    const char *pixelFormat;
    PictureFormat expected;
};

class PictureFormatFiles : public testing::TestWithParam<FormatCase> {};

TEST_P(PictureFormatFiles, TellsTheFormatFromTheFile)
{
    if (!testsupport::haveProgram("ffmpeg"))
        GTEST_SKIP() << "ffmpeg is needed";
    TempFolder dir;
    const auto &c = GetParam();
    const QString file = dir.file(c.name);
    QStringList args{"-y", "-loglevel", "error", "-f", "lavfi", "-i", "testsrc=s=64x48", "-frames:v", "1"};
    // An empty pixel format leaves the choice to ffmpeg.
    if (*c.pixelFormat)
        args << "-pix_fmt" << c.pixelFormat;
    QByteArray out;
    // The log level keeps ffmpeg quiet except for errors, so a failure message shows just the
    // reason.
    ASSERT_EQ(testsupport::runProgram("ffmpeg", args << file, &out), 0) << out.constData();
    EXPECT_EQ(DetectPictureFormat(file), c.expected) << c.name;
}

// Only 4:2:2 and 4:2:0 have JPEG codes of their own here, and 4:2:0 is reported as Jfif411. Both
// 4:4:4 and grey count as plain Jfif. TGA stands for a valid picture that is not recognised.
INSTANTIATE_TEST_SUITE_P(PictureFormat, PictureFormatFiles, testing::Values(
    FormatCase{"a.bmp", "bgr24", PictureFormat::Bmp},
    FormatCase{"a.gif", "", PictureFormat::Gif},
    FormatCase{"a.png", "", PictureFormat::Png},
    FormatCase{"a.tif", "", PictureFormat::Tiff},
    FormatCase{"a.pcx", "rgb24", PictureFormat::Pcx},
    FormatCase{"a.tga", "", PictureFormat::Unknown},
    FormatCase{"444.jpg", "yuvj444p", PictureFormat::Jfif},
    FormatCase{"422.jpg", "yuvj422p", PictureFormat::Jfif422},
    FormatCase{"420.jpg", "yuvj420p", PictureFormat::Jfif411},
    FormatCase{"grey.jpg", "gray", PictureFormat::Jfif}));

TEST(PictureFormat, ExifJpegAndCompressedBmp)
{
    if (!testsupport::haveProgram("ffmpeg") || !testsupport::haveProgram("exiftool"))
        GTEST_SKIP() << "ffmpeg and exiftool are needed";
    TempFolder dir;
    const QString jpg = dir.file("cam.jpg");
    ASSERT_EQ(testsupport::runProgram("ffmpeg", {"-y", "-loglevel", "error", "-f", "lavfi", "-i", "testsrc=s=64x48",
                                                 "-frames:v", "1", "-pix_fmt", "yuvj422p", jpg}), 0);
    // Writing a camera tag makes exiftool add an Exif block, so the same 4:2:2 picture must now be
    // reported as Exif422.
    ASSERT_EQ(testsupport::runProgram("exiftool", {"-q", "-overwrite_original", "-Make=Canon", jpg}), 0);
    EXPECT_EQ(DetectPictureFormat(jpg), PictureFormat::Exif422);
    EXPECT_EQ(PictureFormatText(DetectPictureFormat(jpg)), "JPEG 4:2:2 compressed Exif file");

    // An 8-bit run-length BMP: header, palette of two colours, one row
    // "two pixels of colour 1", end of picture.
    QByteArray bmp("BM");
    // Both helpers copy the number's bytes as they lie in memory, which is the order BMP wants on
    // a little-endian machine.
    const auto le32 = [](quint32 v) { return QByteArray(reinterpret_cast<const char *>(&v), 4); };
    const auto le16 = [](quint16 v) { return QByteArray(reinterpret_cast<const char *>(&v), 2); };
    const QByteArray pixels("\x02\x01\x00\x01", 4);
    // File header: total size 14 + 40 + 8 + 4 = 66 bytes, a reserved field, and the pixel offset
    // 62, just behind the palette.
    bmp += le32(14 + 40 + 8 + pixels.size()) + le32(0) + le32(14 + 40 + 8);
    // Info header: 2 x 1 pixels, one plane, 8 bits per pixel. The le32(1) after the bit depth is
    // the compression field, where 1 means 8-bit run-length coding. This field makes the file a
    // compressed BMP.
    bmp += le32(40) + le32(2) + le32(1) + le16(1) + le16(8) + le32(1) + le32(pixels.size()) + le32(2835)
           + le32(2835) + le32(2) + le32(0);
    // Each palette entry takes four bytes, here black and white. The length is given because the
    // data begins with zeros and would otherwise be taken as empty.
    bmp += QByteArray("\0\0\0\0\xFF\xFF\xFF\0", 8) + pixels;
    ASSERT_TRUE(dir.write("rle.bmp", bmp));
    EXPECT_EQ(DetectPictureFormat(dir.file("rle.bmp")), PictureFormat::BmpCompressed);
    EXPECT_EQ(PictureFormatText(PictureFormat::BmpCompressed), "compressed Windows BMP");
}

TEST(PictureFormat, TextsAndUnknownCodes)
{
    EXPECT_EQ(PictureFormatText(PictureFormat::Pcx), "ZSoft PCX");
    EXPECT_EQ(PictureFormatText(PictureFormat::Gif), "CompuServe GIF");
    EXPECT_EQ(PictureFormatText(PictureFormat::Tiff), "Tagged Image File Format");
    EXPECT_EQ(PictureFormatText(PictureFormat::Jfif), "Jpeg File Interchange Format");
    EXPECT_EQ(PictureFormatText(PictureFormat::Jfif422), "JPEG  4:2:2");
    // Codes that stand for no format give a fixed text, negative and large ones included.
    for (int code : {0, -1, 14, 999})
        EXPECT_EQ(PictureFormatText(code), "NOT SUPPORTED") << code;
    TempFolder dir;
    EXPECT_EQ(DetectPictureFormat(dir.file("missing.jpg")), PictureFormat::Unknown);
    // The file ends in the middle of the two-byte length behind the first marker, so the detector
    // must cope with a segment it cannot measure.
    ASSERT_TRUE(dir.write("cut.jpg", QByteArray("\xFF\xD8\xFF\xE0\x00", 5)));
    EXPECT_EQ(DetectPictureFormat(dir.file("cut.jpg")), PictureFormat::Unknown);
}
