// The EXIF reader and the format detection over damaged copies of real
// files, built with AddressSanitizer and UndefinedBehaviorSanitizer: any
// read outside the data ends the test.
#include "util/QVT_Exif.h"
#include "util/QVT_PictureFormat.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened gives an empty array. The damage test asserts against that, since
// it would otherwise pass without testing anything.
QByteArray fixture(const char *name)
{
    QFile f(QStringLiteral(MELVORA_TEST_DATA "/exif/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const char *const kFixtures[] = {"le_jfif.jpg", "le_plain.jpg", "be.jpg", "short_unicode.jpg"};

// No text can be longer than the data it came from.
void readBoth(const QByteArray &data)
{
    TExif e;
    e.readData(data);
    // A longer text would mean that a length field from the damaged data was believed without a
    // check.
    for (const QString *text : {&e.description, &e.make, &e.model, &e.rightsNotice, &e.dateTime,
                                &e.dateTimeOriginal, &e.dateTimeDigitized, &e.userComment})
        ASSERT_LE(text->size(), data.size());
    ASSERT_EQ(e.orientationText, TExif::textOfOrientation(e.orientation));
    DetectPictureFormatOfData(data);
}

} // namespace

TEST(ExifBadInput, FixturesReadAsWritten)
{
    // One object reads two files in a row, so the second read has to replace what the first left.
    TExif e;
    e.readData(fixture("le_plain.jpg"));
    EXPECT_EQ(e.make, "Canon");
    EXPECT_EQ(e.dateTimeOriginal, "2009:07:01 09:30:00");
    e.readData(fixture("short_unicode.jpg"));
    EXPECT_EQ(e.make, "HP");
    EXPECT_EQ(e.userComment, QStringLiteral("Schöne Grüße"));
    EXPECT_EQ(DetectPictureFormatOfData(fixture("le_jfif.jpg")), PictureFormat::Exif422);
}

TEST(ExifBadInput, EveryCutAndEveryDamagedByte)
{
    for (const char *name : kFixtures) {
        const QByteArray good = fixture(name);
        ASSERT_FALSE(good.isEmpty()) << name;
        // Runs from no bytes at all up to the whole file, both ends included.
        for (qsizetype cut = 0; cut <= good.size(); ++cut)
            readBoth(good.left(cut));
        // Each byte in turn becomes zero, all ones and its own complement. The complement differs
        // from the original in every case, even where one of the other two does not.
        for (qsizetype i = 0; i < good.size(); ++i)
            for (char value : {char(0x00), char(0xFF), char(~good[i])}) {
                // A new copy for each value, so that just one byte is wrong at a time.
                QByteArray bad = good;
                bad[i] = value;
                readBoth(bad);
            }
    }
}

TEST(ExifBadInput, RandomBytesBehindAValidStart)
{
    // The fixed seed gives the same data on every run, so a failure can be repeated.
    QRandomGenerator random(20091224);
    const QByteArray head = fixture("le_plain.jpg").left(20);
    for (int round = 0; round < 2000; ++round) {
        QByteArray data = head;
        // From 0 to 399 bytes; the 20 real ones in front get the reader past its first checks.
        const int extra = random.bounded(0, 400);
        for (int i = 0; i < extra; ++i)
            data += char(random.bounded(256));
        readBoth(data);
    }
}
