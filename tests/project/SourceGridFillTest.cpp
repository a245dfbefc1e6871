// Filling the source grid: the thumbnail cache, the rows in directory
// order with both dates, and stopping a fill for another folder.

#include "ProjectFixtures.h"

#include "project/SourceGridFill.h"
#include "util/JpegIO.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

#include <gtest/gtest.h>

using namespace projecttest;

namespace {

// What a fill has reported so far: started is -1 before the signal arrives, and done stays empty
// until finished arrives, which tells "not finished yet" from "finished with false".
struct Collected {
    QVector<SourceRow> rows;
    int started = -1;
    std::optional<bool> done;
};

void collect(SourceGridFill &fill, Collected &c)
{
    QObject::connect(&fill, &SourceGridFill::started, [&c](int n) { c.started = n; });
    // Rows may arrive in several portions, so they are appended in the order of the signals.
    QObject::connect(&fill, &SourceGridFill::rowsReady, [&c](const QVector<SourceRow> &r) { c.rows += r; });
    QObject::connect(&fill, &SourceGridFill::finished, [&c](bool d) { c.done = d; });
}

// Runs an event loop and looks at done every 5 ms. Only a finish reported as true ends the wait
// early; otherwise the loop gives up after 60 seconds, so the caller has to check the result
// itself. Polling also catches a fill that finished before the loop began.
void waitFor(const Collected &c)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] { if (c.done.value_or(false)) loop.quit(); });
    poll.start(5);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

TEST(SourceGridFill, RowsInDirectoryOrderWithCachedThumbnails)
{
    testsupport::TempFolder t;
    const QString pics = t.path() + "/Fotos";
    const QString thumbs = t.path() + "/thumbs";
    QDir().mkpath(pics);
    // The mixed case shows that the order ignores it. d.png holds JPEG data like the others, so it
    // can only be left out because of its name.
    for (const char *n : {"c_bild.jpg", "a_bild.jpg", "B_BILD.JPG", "d.png"})
        ASSERT_TRUE(makeJpeg(pics + "/" + n, 800, 600));
    testsupport::writeFile(pics + "/kaputt.jpg", "no picture");

    SourceGridFill fill(thumbs);
    Collected c;
    collect(fill, c);
    fill.start(pics, 2);
    waitFor(c);
    ASSERT_TRUE(c.done.value_or(false));
    // Four of the five files count: the three pictures and kaputt.jpg, which has a picture's name
    // but cannot be decoded. It keeps its row, with a null thumbnail.
    EXPECT_EQ(c.started, 4);
    QStringList names;
    for (const SourceRow &r : c.rows)
        names << r.displayName;
    EXPECT_EQ(names, (QStringList{"A_bild", "B_bild", "C_bild", "Kaputt"}));
    EXPECT_EQ(c.rows[0].number, 1);
    EXPECT_EQ(c.rows[0].thumb.height(), 70);
    EXPECT_TRUE(c.rows[3].thumb.isNull());
    EXPECT_FALSE(c.rows[0].fileDate.isEmpty());

    const QString cached = SourceThumbs::cachePath(thumbs, pics + "/a_bild.jpg");
    EXPECT_TRUE(cached.startsWith(thumbs + "/"));
    EXPECT_TRUE(QFileInfo::exists(cached));
    EXPECT_EQ(JpegIO::headerSizeOfFile(cached).height(), 70);
    // A cached thumbnail is used as it is.
    QImage red(50, 70, QImage::Format_RGB32);
    red.fill(Qt::red);
    testsupport::writeFile(cached, JpegIO::encode(red, 90));
    // A new thumbnail of the 800 x 600 picture would be about 93 wide at height 70. A width of 50
    // can therefore only come from the red image put into the cache.
    EXPECT_EQ(SourceThumbs::ensure(thumbs, pics + "/a_bild.jpg").width(), 50);
}

TEST(SourceGridFill, ExifDateInItsOwnColumn)
{
    if (!testsupport::haveProgram("exiftool"))
        GTEST_SKIP() << "exiftool missing";
    testsupport::TempFolder t;
    const QString pic = t.path() + "/x.jpg";
    ASSERT_TRUE(makeJpeg(pic, 320, 240));
    ASSERT_EQ(testsupport::runProgram("exiftool", {"-q", "-overwrite_original", "-DateTimeOriginal=2019:07:14 10:11:12", pic}), 0);
    // The row is made directly, without a fill. The EXIF date 2019:07:14 appears as 14.07.2019,
    // while the file date comes from the file written just now, so the two differ.
    const SourceRow r = SourceThumbs::makeRow(t.path() + "/thumbs", pic, 1);
    EXPECT_EQ(r.exifDate, "14.07.2019");
    EXPECT_NE(r.fileDate, r.exifDate);
}

TEST(SourceGridFill, AnotherFolderStopsTheRunningFill)
{
    testsupport::TempFolder t;
    const QString many = t.path() + "/viele";
    const QString few = t.path() + "/wenige";
    QDir().mkpath(many);
    QDir().mkpath(few);
    // Forty large pictures on one worker keep the first fill busy long enough for the second start
    // to interrupt it.
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(makeJpeg(QString("%1/p%2.jpg").arg(many).arg(i, 3, 10, QChar('0')), 1600, 1200));
    ASSERT_TRUE(makeJpeg(few + "/einzig.jpg", 320, 240));

    SourceGridFill fill(t.path() + "/thumbs");
    Collected c;
    collect(fill, c);
    fill.start(many, 1);
    fill.start(few, 1);          // stops and waits for the first fill
    waitFor(c);
    // Signals still queued from the first fill would be delivered here, before the rows are
    // counted.
    QCoreApplication::processEvents();
    // Nothing of the replaced fill reaches the grid.
    ASSERT_EQ(c.rows.size(), 1);
    EXPECT_EQ(c.rows.first().displayName, "Einzig");
    EXPECT_EQ(c.started, 1);
    fill.start(many, 2);
    fill.stop();                 // returns once the workers have ended
    EXPECT_FALSE(fill.running());
}
