#include "util/JpegIO.h"
#include "util/SaneScanner.h"

#include "SaneTestBackend.h"
#include "TestSupport.h"

#include <QFileInfo>

#include <cstdlib>

namespace {

using SaneScanner::ScanResult;

const char *const kPattern = "test-picture \"Color pattern\"\nresolution 50\n";

// Largest difference between the colour channels of any pixel.
int colourfulness(const QImage &img)
{
    int most = 0;
    for (int y = 0; y < img.height(); y += 3)
        for (int x = 0; x < img.width(); x += 3) {
            const QRgb p = img.pixel(x, y);
            most = std::max({most, std::abs(qRed(p) - qGreen(p)), std::abs(qGreen(p) - qBlue(p))});
        }
    return most;
}

TEST(SaneScanner, ListsTheDevicesOfTheBackend)
{
    SaneTestBackend::configure("number_of_devices 2");
    const SaneScanner::DeviceList list = SaneScanner::ListDevices();
    EXPECT_TRUE(list.error.isEmpty()) << list.error.toStdString();
    ASSERT_EQ(list.devices.size(), 2u);
    EXPECT_EQ(list.devices[0].name, "test:0");
    EXPECT_EQ(list.devices[1].name, "test:1");
    EXPECT_EQ(list.devices[0].label(), "Noname frontend-tester (test:0)");
}

struct FormCase {
    const char *name;
    const char *conf;
    bool colour;        // ask for colour mode
    bool expectColour;  // a coloured picture comes out
    bool pageSize = true;  // the page's size is known (a hand scanner makes up its own)
};

class SaneScanForms : public testing::TestWithParam<FormCase> {};

// Every form SANE hands pictures over in ends as the same kind of JPEG:
// one pass or three, 1, 8 or 16 bits, with or without a known height.
TEST_P(SaneScanForms, ScansIntoAJpegOfThePageSize)
{
    const FormCase &c = GetParam();
    SaneTestBackend::configure(QString(kPattern) + c.conf);
    testsupport::TempFolder out;
    const QString jpeg = out.file("DScan.jpg");
    int lastPercent = -1;
    bool rising = true;
    const ScanResult r = SaneScanner::ScanToJpeg("test:0", jpeg, {75, c.colour}, [&](int percent) {
        rising = rising && percent >= lastPercent;
        lastPercent = percent;
        return true;
    });
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_TRUE(rising);
    EXPECT_EQ(lastPercent, 100);

    const QByteArray bytes = testsupport::readFile(jpeg);
    ASSERT_TRUE(JpegIO::looksLikeJpeg(bytes));
    const QImage img = JpegIO::decode(bytes);
    ASSERT_FALSE(img.isNull());
    // The backend's page is 80 x 100 mm; at 75 dpi that is 236 x 295 pixels.
    if (c.pageSize) {
        EXPECT_NEAR(img.width(), 236, 1);
        EXPECT_NEAR(img.height(), 295, 1);
    }
    if (c.expectColour)
        EXPECT_GT(colourfulness(img), 100);
    else
        EXPECT_LT(colourfulness(img), 12);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, SaneScanForms,
    testing::Values(FormCase{"ColourAskedOfAGreyDevice", "mode Gray\ndepth 8", true, true},
                    FormCase{"Colour16Bit", "mode Color\ndepth 16", true, true},
                    FormCase{"Grey8Bit", "mode Gray\ndepth 8", false, false},
                    FormCase{"Grey16Bit", "mode Gray\ndepth 16", false, false},
                    FormCase{"LineArt", "mode Gray\ndepth 1", false, false},
                    FormCase{"ThreePasses", "mode Color\nthree-pass true", true, true},
                    FormCase{"HandScannerWithoutHeight", "mode Color\nhand-scanner true", true, true, false}),
    [](const testing::TestParamInfo<FormCase> &info) { return std::string(info.param.name); });

// A scan stopped half-way or failing in the middle is not tested here: the
// test backend's reader thread can hang when a scan is cancelled early.
TEST(SaneScanner, UnknownDeviceFailsWithSanesMessageAndWritesNothing)
{
    SaneTestBackend::configure(kPattern);
    testsupport::TempFolder out;
    const QString jpeg = out.file("DScan.jpg");
    const ScanResult unknown = SaneScanner::ScanToJpeg("test:7", jpeg);
    EXPECT_EQ(unknown.status, ScanResult::Status::Failed);
    EXPECT_EQ(unknown.message, "Invalid argument");
    EXPECT_FALSE(QFileInfo::exists(jpeg));
}

TEST(SaneScanner, NoDevice)
{
    SaneTestBackend::configureNoScanner();
    const SaneScanner::DeviceList list = SaneScanner::ListDevices();
    EXPECT_TRUE(list.error.isEmpty());
    EXPECT_TRUE(list.devices.empty());
    testsupport::TempFolder out;
    const ScanResult r = SaneScanner::ScanToJpeg({}, out.file("DScan.jpg"));
    EXPECT_EQ(r.status, ScanResult::Status::Failed);
    EXPECT_FALSE(r.message.isEmpty());
}

} // namespace
