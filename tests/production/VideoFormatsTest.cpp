/*
 * Pins the values that the VideoFormats functions return for a format code, a TV norm and list
 * indexes. One table drives the lookups: a row's inputs go to frameSize, frameRate and
 * containerKey, and the size found is passed on to outputFileName, so a wrong size also shows in
 * the name. The other tests check the encoder settings from profile and the disk estimate for
 * chosen inputs. Nothing is encoded and the tests share just the constant table, so their order
 * does not matter.
 */
#include "production/VideoFormats.h"

#include <gtest/gtest.h>

using namespace VideoFormats;

namespace {

// The first four fields are the inputs, the rest are the expected results. A row sets both indexes
// even where its format may not depend on them.
struct SizeCase {
    const char *code;
    Norm norm;
    int resolution;
    int gp3;
    QSize size;
    Rate rate;
    const char *key;
    // Built from the title "T", the code and the size. The ending is not the container key: ".vcd"
    // goes with .mpg and ".psp" with .mp4.
    const char *fileName;
};

const SizeCase kSizes[] = {
    {"VCD", Norm::Pal, 0, 2, {352, 288}, {25, 1}, ".vcd", "T_VCD-352x288.mpg"},
    {"VCD", Norm::Ntsc, 0, 2, {352, 240}, {30, 1}, ".vcd", "T_VCD-352x240.mpg"},
    {"SVCD", Norm::Pal, 0, 2, {480, 576}, {25, 1}, ".svcd", "T_SVCD-480x576.mpg"},
    {"SVCD", Norm::Ntsc, 0, 2, {480, 480}, {30, 1}, ".svcd", "T_SVCD-480x480.mpg"},
    {"DVD", Norm::Pal, 0, 2, {720, 576}, {25, 1}, ".dvd", "T_DVD-720x576.mpg"},
    // An NTSC DVD keeps 704 x 576 and runs at 30 frames per second.
    {"DVD", Norm::Ntsc, 0, 2, {704, 576}, {30, 1}, ".dvd", "T_DVD-704x576.mpg"},
    {"3GP", Norm::Pal, 0, 2, {176, 144}, {25, 1}, ".3gp", "T_3GP-176x144.3gp"},
    {"3GP", Norm::Ntsc, 0, 3, {128, 96}, {15, 1}, ".3gp", "T_3GP-128x96.3gp"},
    {"3GP", Norm::Pal, 0, 0, {1408, 1152}, {25, 1}, ".3gp", "T_3GP-1408x1152.3gp"},
    {"PSP", Norm::Pal, 0, 2, {480, 272}, {15000, 1001}, ".psp", "T_PSP-480x272.mp4"},
    {"IPOD", Norm::Pal, 0, 2, {320, 240}, {25, 1}, ".ipod", "T_IPOD-320x240.mp4"},
    {"IPAD", Norm::Ntsc, 0, 2, {640, 480}, {30, 1}, ".ipod", "T_IPAD-640x480.mp4"},
    // The iPhone4 entry says 960 x 640 but gives 640 x 480, the SVCD PAL
    // entry says 576 x 480 and gives 480 x 576.
    {"MP4", Norm::Pal, 17, 2, {640, 480}, {25, 1}, ".mp4", "T_MP4-640x480.mp4"},
    {"MP4", Norm::Pal, 13, 2, {480, 576}, {25, 1}, ".mp4", "T_MP4-480x576.mp4"},
    {"DIVX4", Norm::Pal, 0, 2, {1920, 1080}, {25, 1}, ".avi", "T_DIVX4-1920x1080.avi"},
    {"FLV", Norm::Ntsc, 2, 2, {1280, 720}, {30, 1}, ".flv", "T_FLV-1280x720.flv"},
    {"SWF", Norm::Pal, 9, 2, {512, 384}, {25, 1}, ".swf", "T_SWF-512x384.swf"},
    {"WMV", Norm::Pal, 19, 2, {400, 240}, {25, 1}, ".wmv", "T_WMV-400x240.wmv"},
};

TEST(VideoFormats, FrameSizesRatesKeysAndNames)
{
    for (const SizeCase &c : kSizes) {
        // The expected name differs from row to row, so it tells which row failed.
        SCOPED_TRACE(c.fileName);
        const QSize size = frameSize(c.code, c.norm, c.resolution, c.gp3);
        EXPECT_EQ(size, c.size);
        EXPECT_EQ(frameRate(c.code, c.norm, c.gp3), c.rate);
        EXPECT_EQ(containerKey(c.code), c.key);
        EXPECT_EQ(outputFileName("T", c.code, size), c.fileName);
        // profile has to agree with frameSize for the same inputs; the 192 plays no part in what
        // is checked here.
        const Profile p = profile(c.code, c.norm, c.resolution, c.gp3, 192);
        EXPECT_EQ(p.frameSize, c.size);
    }
}

TEST(VideoFormats, ProfilesCarryTheFixedValues)
{
    // Asks for 320 but expects 224000 bits per second: a VCD's audio rate does not follow the
    // request.
    const Profile vcd = profile("VCD", Norm::Pal, 0, 2, 320);
    EXPECT_EQ(vcd.target, "vcd");
    EXPECT_EQ(vcd.videoCodec, "mpeg1video");
    EXPECT_EQ(vcd.videoBitRate, 1150000);
    EXPECT_EQ(vcd.audioBitRate, 224000);
    const Profile svcd = profile("SVCD", Norm::Ntsc, 0, 2, 320);
    EXPECT_EQ(svcd.videoBitRate, 2500000);
    EXPECT_EQ(svcd.videoCodec, "mpeg2video");
    const Profile dvd = profile("DVD", Norm::Pal, 0, 2, 256);
    EXPECT_EQ(dvd.audioCodec, "mp2");
    // The video rate grows with the frame width: 720 * 3000 = 2160000. The audio request of 256 is
    // honoured here and comes back in bits per second.
    EXPECT_EQ(dvd.videoBitRate, 720 * 3000);
    EXPECT_EQ(dvd.audioBitRate, 256000);
    EXPECT_EQ(dvd.sampleRate, 48000);
    // Resolution index 2 means a width of 1280 here, so the rate is 3840000; index 0 in the table
    // above gives 1920.
    const Profile avi = profile("DIVX4", Norm::Pal, 2, 2, 96);
    EXPECT_EQ(avi.videoTag, "DIVX");
    EXPECT_EQ(avi.videoBitRate, 1280 * 3000);
    const Profile gp3 = profile("3GP", Norm::Pal, 0, 2, 192);
    // The requested 192 is ignored for 3GP, which expects 12200 bits per second, mono, at 8000 Hz.
    EXPECT_EQ(gp3.audioBitRate, 12200);
    EXPECT_EQ(gp3.channels, 1);
    EXPECT_EQ(gp3.sampleRate, 8000);
    EXPECT_TRUE(gp3.videoCodec.isEmpty());
    const Profile psp = profile("PSP", Norm::Ntsc, 0, 2, 128);
    EXPECT_EQ(psp.muxer, "psp");
    EXPECT_EQ(psp.sampleRate, 24000);
    // The experimental switch comes first whenever the audio codec is aac.
    for (const char *code : {"PSP", "IPOD", "IPAD", "3GP"})
        EXPECT_TRUE(profile(code, Norm::Pal, 0, 2, 128).extraOptions.startsWith("astrict=experimental\n")) << code;
    EXPECT_TRUE(profile("WMV", Norm::Pal, 0, 2, 128).extraOptions.isEmpty());
    EXPECT_EQ(profile("WMV", Norm::Pal, 0, 2, 128).videoCodec, "wmv2");
    EXPECT_EQ(profile("WMV", Norm::Pal, 0, 2, 128).audioCodec, "wmav2");
}

TEST(VideoFormats, DiskEstimate)
{
    EstimateInput vcd;
    vcd.code = "VCD";
    // Parentheses matter: this is ten pictures of 5 seconds each, while braces would make a list
    // of the two numbers 10 and 5.
    vcd.pictureSeconds = QList<int>(10, 5);
    EXPECT_EQ(diskEstimateMb(vcd), 29);
    EXPECT_EQ(diskEstimateText(vcd), "29 Mb");

    // Copying keeps the ten pictures, so the results differ through the format and its settings
    // alone.
    EstimateInput svcd = vcd;
    svcd.code = "SVCD";  // round((5*0.18*11 + 11*0.506)*2) = round(30.932)
    EXPECT_EQ(diskEstimateMb(svcd), 31);

    EstimateInput dvd = vcd;
    dvd.code = "DVD";
    dvd.resolutionIndex = 4;
    dvd.qualityIndex = 0;  // (9.9 + 11 * 0.81 * 25 + 14.52) / 17 = 14.54
    EXPECT_EQ(diskEstimateMb(dvd), 15);

    EstimateInput tiny;
    tiny.code = "3GP";
    tiny.gp3Index = 3;
    tiny.qualityIndex = 4;
    tiny.pictureSeconds = {1};
    // One picture of one second must still not be estimated at 0 Mb.
    EXPECT_GE(diskEstimateMb(tiny), 1);

    EstimateInput none;
    none.code = "MP4";
    // Without pictures the text is a rough "ca. 1 Mb", whereas the VCD above gets its figure
    // without "ca.".
    EXPECT_EQ(diskEstimateText(none), "ca. 1 Mb");
    EXPECT_EQ(bytesToMb(1048576LL * 100), 100);
}

} // namespace
