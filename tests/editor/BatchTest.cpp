// Batch processing and conversion on real photographs: through melvora-make
// convert as a user runs it from a shell (outputs checked with file and
// exiftool), and the bad cases: a damaged picture in the middle, a folder
// that cannot be written, a write that fails half-way, a cancel.
#include "editor/Batch.h"
#include "editor/PictureFiles.h"

#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>

#include <unistd.h>

namespace {

using testsupport::TempFolder;

// MELVORA_MAKE replaces the built tool when it is set, for instance to test an installed one. The
// path beside the test binaries is used just when the variable is unset.
QString makeTool()
{
    return qEnvironmentVariable("MELVORA_MAKE", testsupport::binDir() + "/melvora-make");
}

// The order of the fields matters: convert fills them by position as exit code, standard output,
// standard error.
struct Outcome {
    int code = -1;
    QString out, err;
};

// Runs the tool to its end and returns what a shell user would see. A prefix names a program that
// starts the tool in turn: "prlimit --fsize=1000000" runs prlimit with that option, then the
// tool's path, then "convert" and args. It is split at single spaces without regard to quotes, and
// needs at least one argument after the program name, or an empty argument would be passed on.
Outcome convert(const QStringList &args, const QString &prefix = {})
{
    QProcess p;
    TempFolder home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A throw-away home with its own XDG folders keeps the run from reading or changing the
    // settings of whoever runs the tests.
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.file(".config"));
    env.insert("XDG_DATA_HOME", home.file(".local/share"));
    env.insert("XDG_CACHE_HOME", home.file(".cache"));
    // Lets the tool start on a machine without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    QStringList all = QStringList{"convert"} + args;
    if (prefix.isEmpty())
        p.start(makeTool(), all);
    else
        p.start(prefix.section(' ', 0, 0), prefix.section(' ', 1).split(' ') + QStringList{makeTool()} + all);
    // Five minutes instead of QProcess's usual 30 seconds, since a run may convert some fifty
    // full-size photographs.
    p.waitForFinished(300000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Returns just what the program prints; its exit code is not looked at. The final newline is
// trimmed so that callers can compare the text directly.
QString tool(const QString &program, const QStringList &args)
{
    QByteArray out;
    testsupport::runProgram(program, args, &out);
    return QString::fromUtf8(out).trimmed();
}

// Real photographs of the wallpaper package, n of them under plain names.
QStringList photographs(const QString &folder, int n)
{
    QStringList all;
    QDirIterator it("/usr/share/wallpapers", {"*.jpg"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        all << it.next();
    // QDirIterator promises no order. Sorting makes the same files come out under the same numbers
    // in each run on one machine.
    all.sort();
    // Does not end the function: with fewer files than n the loop below takes some of them more
    // than once, and with none at all it copies nothing.
    EXPECT_GE(all.size(), n) << "plasma-workspace-wallpapers is missing";
    QStringList copied;
    for (int i = 0; i < n && !all.isEmpty(); ++i) {
        // The number is padded to two digits, foto01.jpg to foto50.jpg, so that order by name is
        // also order by number.
        const QString to = QDir(folder).filePath(QString("foto%1.jpg").arg(i + 1, 2, 10, QChar('0')));
        // Spread over the package: every wallpaper in several of its sizes.
        QFile::copy(all[i * all.size() / n], to);
        copied << to;
    }
    return copied;
}

// A picture whose pixels follow from the seed alone, so a failing run can be repeated exactly.
// Noise hardly compresses, which keeps the files large.
QImage noise(int w, int h, quint32 seed)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The unsigned arithmetic wraps at 32 bits by design. The next line forces the alpha
            // byte to 255, as Format_RGB32 expects.
            seed = seed * 1664525u + 1013904223u;
            img.setPixel(x, y, seed | 0xff000000u);
        }
    return img;
}

// 50 photographs, one damaged file and one copy under a Cyrillic name make 52 inputs, of which 51
// can be converted.
TEST(BatchConversion, FiftyPhotographsToTiffWithADamagedOneInTheMiddle)
{
    TempFolder pictures;
    photographs(pictures.path(), 50);
    // Begins like a JPEG, so neither the suffix nor the first bytes give the damage away. The
    // space after E0 is needed: it ends the hex escape, which would otherwise swallow the "da" of
    // "damaged". By name the file falls between foto25.jpg and foto26.jpg.
    testsupport::writeFile(pictures.file("foto25b.jpg"), QByteArray("\xFF\xD8\xFF\xE0 damaged"));
    // A name no Windows code page holds.
    QFile::copy(pictures.file("foto01.jpg"), pictures.file("Фото €.jpg"));

    const Outcome r = convert({pictures.path(), "--type", "tif", "--size", "640"});
    // The exit code is 1 when the run reached its end but left a picture out. The later tests
    // expect 2 for a refused start and 3 for a stopped run.
    EXPECT_EQ(r.code, 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("not converted: " + pictures.file("foto25b.jpg"))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("51 of 52 pictures converted")) << r.err.toStdString();
    // Without --out the results go into "convert" inside the picture folder.
    const QDir out(pictures.file("convert"));
    QStringList expected;
    for (int i = 1; i <= 50; ++i)
        expected << QString("foto%1.tif").arg(i, 2, 10, QChar('0'));
    expected << "Фото €.tif";
    expected.sort();
    // Hidden files are listed too, so a left-over temporary file would break the comparison. Both
    // lists then go through the same sort, because the order of QDir::Name need not match that of
    // QStringList::sort.
    QStringList written = out.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    written.sort();
    EXPECT_EQ(written, expected);
    // The longer side is 640, the other one in proportion.
    auto asked = [&](const QString &name) {
        QString source = pictures.file(QFileInfo(name).completeBaseName() + ".jpg");
        const QSize s = PictureFiles::storedSize(source);
        // For example 1920 x 1080 becomes 640 x 360 and 1080 x 1920 becomes 360 x 640. A square
        // picture takes the first branch and becomes 640 x 640.
        return s.width() >= s.height() ? QSize(640, qRound(640.0 * s.height() / s.width()))
                                       : QSize(qRound(640.0 * s.width() / s.height()), 640);
    };
    // Outside programs look at three samples, including the Cyrillic name; the loop after it loads
    // the whole set through Qt.
    for (const QString &name : {QString("foto01.tif"), QString("foto37.tif"), QString("Фото €.tif")}) {
        const QString f = out.filePath(name);
        const QSize s = asked(name);
        EXPECT_TRUE(tool("file", {"-b", f}).startsWith("TIFF image data")) << name.toStdString();
        EXPECT_EQ(tool("exiftool", {"-s3", "-ImageSize", f}), QString("%1x%2").arg(s.width()).arg(s.height()))
            << name.toStdString();
        EXPECT_EQ(tool("exiftool", {"-s3", "-Compression", f}), "LZW") << name.toStdString();
    }
    for (const QString &name : written) {
        // A file that cannot be read gives a null image of size 0 x 0, so the size check also
        // proves that the picture loads.
        const QImage img(out.filePath(name));
        EXPECT_EQ(img.size(), asked(name)) << name.toStdString();
    }
    // stdout lists every written picture.
    EXPECT_EQ(r.out.trimmed().split('\n').size(), 51);
}

TEST(BatchConversion, EveryTypeSizeAndOperation)
{
    TempFolder pictures;
    ASSERT_TRUE(noise(300, 200, 1).save(pictures.file("quer.bmp"), "BMP"));
    ASSERT_TRUE(noise(200, 300, 2).save(pictures.file("hoch.tif"), "TIFF"));
    // An empty fileType leaves out the check with file, for the case in which the two pictures
    // keep their own types.
    struct Case {
        QStringList args;
        const char *quer, *hoch;   // names written
        const char *fileType;
        QSize querSize, hochSize;
    };
    // Worked sizes from 300 x 200 (quer) and 200 x 300 (hoch): --width 150 sets the width whatever
    // the shape, giving 150 x 100 and 150 x 225, while --size 100 sets the longer side, giving 100
    // x 67 and 67 x 100. A quarter turn swaps the sides. --rename numbers by name order, so hoch
    // gets 001 and quer 002.
    const Case cases[] = {
        {{"--type", "jpg", "--width", "150"}, "quer.jpg", "hoch.jpg", "JPEG image data", {150, 100}, {150, 225}},
        {{"--type", "gif", "--size", "100"}, "quer.gif", "hoch.gif", "GIF image data", {100, 67}, {67, 100}},
        {{"--type", "bmp", "--rotate", "90"}, "quer.bmp", "hoch.bmp", "PC bitmap", {200, 300}, {300, 200}},
        {{"--type", "jpeg", "--rename", "Urlaub", "--auto"}, "Urlaub_002.jpeg", "Urlaub_001.jpeg", "JPEG image data",
         {300, 200}, {200, 300}},
        {{"--shadow", "#FFFFFF", "--brightness", "40"}, "quer.bmp", "hoch.tif", "", {300, 200}, {200, 300}},
    };
    for (const Case &c : cases) {
        // A new folder per case, so that a file left by the case before cannot satisfy the checks.
        TempFolder out;
        const Outcome r = convert(QStringList{pictures.path(), "--out", out.path()} + c.args);
        ASSERT_EQ(r.code, 0) << c.args.join(' ').toStdString() << r.err.toStdString();
        EXPECT_EQ(PictureFiles::storedSize(out.file(c.quer)), c.querSize) << c.args.join(' ').toStdString();
        EXPECT_EQ(PictureFiles::storedSize(out.file(c.hoch)), c.hochSize) << c.args.join(' ').toStdString();
        if (*c.fileType)
            EXPECT_TRUE(tool("file", {"-b", out.file(c.quer)}).startsWith(c.fileType)) << c.quer;
    }
    // The shadow's open corners are the background colour.
    TempFolder out;
    // The colour is given without the leading # here, unlike in the table above; both spellings
    // have to work.
    ASSERT_EQ(convert({pictures.path(), "--out", out.path(), "--shadow", "204080"}).code, 0);
    // In the 300 x 200 result (0, 199) is the lower left corner and (299, 0) the upper right one.
    // No type was asked for, so the result stays a BMP, which is lossless and allows exact
    // colours.
    EXPECT_EQ(QImage(out.file("quer.bmp")).pixel(0, 199), qRgb(0x20, 0x40, 0x80));
    EXPECT_EQ(QImage(out.file("quer.bmp")).pixel(299, 0), qRgb(0x20, 0x40, 0x80));
}

TEST(BatchConversion, UnwritableFolderAndBadArguments)
{
    TempFolder pictures;
    ASSERT_TRUE(noise(40, 30, 3).save(pictures.file("a.jpg"), "JPEG"));
    QDir().mkpath(pictures.file("convert"));
    QFile::setPermissions(pictures.file("convert"), QFile::ReadOwner | QFile::ExeOwner);
    // Permission bits do not hold root back. The check is therefore skipped when root runs the
    // test and the folder still counts as writable.
    if (!QFileInfo(pictures.file("convert")).isWritable() || ::geteuid() != 0) {
        const Outcome r = convert({pictures.path()});
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(r.err.contains("cannot write into")) << r.err.toStdString();
    }
    // A file where the folder should be cannot be written into, even by root.
    testsupport::writeFile(pictures.file("blocked"), "x");
    // A folder cannot be made below a regular file, whoever asks.
    Outcome r = convert({pictures.path(), "--out", pictures.file("blocked/sub")});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains("cannot write into")) << r.err.toStdString();
    // In turn: a type the tool does not write, a width that is no number, two sizes at once, a new
    // name that leads out of the folder, and no arguments at all.
    for (const QStringList &bad : {QStringList{pictures.path(), "--type", "png"}, QStringList{pictures.path(), "--width", "x"},
                                   QStringList{pictures.path(), "--width", "5", "--size", "5"},
                                   QStringList{pictures.path(), "--rename", "../x"}, QStringList{}}) {
        r = convert(bad);
        // An unwritable folder also ends with 2, so the usage text is what shows that the
        // arguments were refused.
        EXPECT_EQ(r.code, 2) << bad.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("usage: melvora-make convert")) << bad.join(' ').toStdString();
    }
    QFile::setPermissions(pictures.file("convert"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(BatchConversion, AWriteThatFailsHalfWayStopsAndLeavesNoPartialFile)
{
    TempFolder pictures;
    // Small pictures around one that is too large to write under the limit.
    for (const char *name : {"a", "b", "c", "d", "e", "g", "h", "i"})
        ASSERT_TRUE(noise(60, 40, name[0]).save(pictures.file(QString(name) + ".jpg"), "JPEG"));
    // At 1200 x 1000 with 3 bytes a pixel the BMP needs 3.6 MB; a 60 x 40 one needs little more
    // than 7 KB.
    ASSERT_TRUE(noise(1200, 1000, 7).save(pictures.file("f.jpg"), "JPEG", 100));
    TempFolder out;
    // Files may grow to 1 MB: f's BMP (3.6 MB) fails half-way like a disk
    // that fills.
    const Outcome r = convert({pictures.path(), "--out", out.path(), "--type", "bmp", "--workers", "1"},
                          "prlimit --fsize=1000000");
    EXPECT_EQ(r.code, 3) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("stopped: " + out.file("f.bmp") + " could not be written")) << r.err.toStdString();
    QStringList left = QDir(out.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    EXPECT_EQ(left, QStringList({"a.bmp", "b.bmp", "c.bmp", "d.bmp", "e.bmp"}));
    for (const QString &name : left)
        EXPECT_EQ(QImage(out.file(name)).size(), QSize(60, 40)) << name.toStdString();
}

// A picture whose batch size would pass the pixel cap is reported as too
// large and the others are done.
TEST(BatchConversion, APictureWhoseSizeWouldPassTheCapIsReported)
{
    TempFolder pictures, out;
    // Scaled to a width of 2000 the picture would be 750000 high, 1.5 thousand million pixels,
    // although the source itself is tiny.
    QImage tall(16, 6000, QImage::Format_RGB32);
    tall.fill(Qt::darkGreen);
    ASSERT_TRUE(tall.save(pictures.file("schmal.bmp"), "BMP"));
    ASSERT_TRUE(noise(400, 300, 5).save(pictures.file("quer.jpg"), "JPEG"));
    std::vector<Batch::Item> items;
    for (const char *name : {"quer.jpg", "schmal.bmp"})
        items.push_back({pictures.file(name), out.file(QString(name).section('.', 0, 0) + ".jpg"),
                         PictureFiles::Format::Jpeg});
    Batch::Operation op;
    op.width = 2000;
    const Batch::Result r = Batch::Run(items, op);
    EXPECT_EQ(r.written, 1);
    // Ends the test on a mismatch, since the lines below read element 0.
    ASSERT_EQ(r.unreadable.size(), 1u);
    EXPECT_EQ(r.unreadable[0].source, pictures.file("schmal.bmp"));
    EXPECT_EQ(r.unreadable[0].reason, "picture too large");
    EXPECT_EQ(QImage(out.file("quer.jpg")).size(), QSize(2000, 1500));
    EXPECT_FALSE(QFileInfo::exists(out.file("schmal.jpg")));
}

TEST(BatchConversion, CancelKeepsFinishedPicturesAndNoPartialFile)
{
    TempFolder pictures, out;
    std::vector<Batch::Item> items;
    for (int i = 0; i < 12; ++i) {
        const QString src = pictures.file(QString("p%1.jpg").arg(i, 2, 10, QChar('0')));
        ASSERT_TRUE(noise(400, 300, i).save(src, "JPEG"));
        items.push_back({src, out.file(QString("p%1.gif").arg(i, 2, 10, QChar('0'))), PictureFiles::Format::Gif});
    }
    // Run gets just a pointer to the flag, so the flag has to outlive the call. It is atomic so
    // that it can be set from the callback while work goes on.
    std::atomic<bool> cancel{false};
    Batch::Control control;
    control.cancel = &cancel;
    control.progress = [&](int done, int, const QString &) {
        // The third report sets the flag from inside the run, which cancels at a known point
        // without any timing.
        if (done == 3)
            cancel = true;
    };
    Batch::Operation op;
    op.width = 200;
    const Batch::Result r = Batch::Run(items, op, control);
    EXPECT_TRUE(r.cancelled);
    // A range, not exactly 3: pictures already under way when the flag is set may still be
    // finished.
    EXPECT_GE(r.written, 3);
    EXPECT_LT(r.written, 12);
    const QStringList left = QDir(out.path()).entryList(QDir::Files | QDir::Hidden);
    // Counting hidden files too, the folder holds as many files as were reported written, so
    // nothing unfinished is left behind.
    EXPECT_EQ(int(left.size()), r.written);
    for (const QString &name : left)
        EXPECT_EQ(QImage(out.file(name)).size(), QSize(200, 150)) << name.toStdString();
}

} // namespace
