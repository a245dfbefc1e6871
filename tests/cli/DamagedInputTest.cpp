// Project folders, pictures and music files as they arrive damaged or made
// to harm: every case is made here by hand (a JPEG header is 138 bytes, the
// links and FIFOs are made by the test) and run through melvora-make the
// way a script runs it, or through the store's save.

#include "ProjectFixtures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace projecttest;
using testsupport::TempFolder;

namespace {

QByteArray be16(int v)
{
    return QByteArray(1, char((v >> 8) & 0xFF)) + char(v & 0xFF);
}
QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}
QByteArray le16(quint16 v)
{
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// The header of a grey JPEG that claims w x h pixels and ends before any
// picture data: SOI, one quantisation table, the frame, a DC and an AC
// Huffman table of one code each, and the scan header. 138 bytes.
QByteArray jpegHeader(int w, int h)
{
    QByteArray j("\xFF\xD8", 2);
    j += QByteArray("\xFF\xDB", 2) + be16(67) + char(0) + QByteArray(64, char(1));
    j += QByteArray("\xFF\xC0", 2) + be16(11) + char(8) + be16(h) + be16(w) + char(1) + char(1) + char(0x11) + char(0);
    for (char tableClass : {char(0x00), char(0x10)})
        j += QByteArray("\xFF\xC4", 2) + be16(20) + tableClass + char(1) + QByteArray(15, '\0') + char(0);
    j += QByteArray("\xFF\xDA", 2) + be16(8) + char(1) + char(1) + char(0) + char(0) + char(63) + char(0);
    return j;
}

// A RIFF WAVE header with the given fields, then `dataBytes` zero bytes.
QByteArray wavFile(quint32 riffSize, quint16 channels, quint32 rate, quint32 bytesPerSecond, quint16 blockAlign,
                   quint32 dataSize, int dataBytes)
{
    return "RIFF" + le32(riffSize) + "WAVEfmt " + le32(16) + le16(1) + le16(channels) + le32(rate)
           + le32(bytesPerSecond) + le16(blockAlign) + le16(16) + "data" + le32(dataSize)
           + QByteArray(dataBytes, '\0');
}

bool makeFifo(const QString &path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

bool makeLink(const QString &target, const QString &link)
{
    return QFile::link(target, link);
}

struct Outcome {
    int exitCode = -1;
    QString out, err;
};

// Runs melvora-make with a home of its own; a command that hangs (a FIFO
// read without end) fails by its time limit instead of blocking the suite.
Outcome runMake(const QString &home, const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    env.insert("XDG_DATA_HOME", home + "/.local/share");
    env.insert("XDG_CACHE_HOME", home + "/.cache");
    env.insert("LANG", "de_DE.UTF-8");
    p.setProcessEnvironment(env);
    // MELVORA_MAKE names another build of it, e.g. one with the sanitizers.
    p.start(qEnvironmentVariable("MELVORA_MAKE", testsupport::binDir() + "/melvora-make"), args);
    Outcome o;
    if (!p.waitForFinished(240000)) {
        p.kill();
        p.waitForFinished();
        return o;
    }
    o.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    o.out = QString::fromUtf8(p.readAllStandardOutput());
    o.err = QString::fromUtf8(p.readAllStandardError());
    // In the sanitizer build a report ends the program, whatever exit code
    // the case expects; the report itself must not be there at all.
    EXPECT_FALSE(o.err.contains("runtime error:") || o.err.contains("Sanitizer")) << o.err.toStdString();
    return o;
}

// A slideshow folder "show" in dir with the given picture lines; each named
// picture that `real` lists is a small real JPEG.
QString makeShow(const QString &dir, const QStringList &lines, const QStringList &real = {"a.jpg"})
{
    const QString folder = dir + "/show";
    writeLines(folder + "/Diashow.ini", {"[DIASHOW]", "Titel=Kaputt", "Time=4"});
    writeLines(folder + "/Pictures.ini", lines);
    for (const QString &name : real)
        makeJpeg(folder + "/" + name, 64, 48);
    return folder;
}

struct Case {
    const char *name;
    // Makes the input below dir; answers the arguments of melvora-make.
    std::function<QStringList(const QString &dir)> make;
    int exitCode;
    QStringList errHas;   // texts stderr must hold
    QStringList outHas;   // texts stdout must hold
    const char *mustNotExist = nullptr;   // below dir: a file no command may create
};

QStringList showArgs(const QString &folder)
{
    return {"show", folder, "--language", "GERMAN"};
}

const Case kCases[] = {
    {"picture whose header claims 65500 x 65500",
     [](const QString &dir) {
         const QString f = makeShow(dir, {"huge.jpg|"}, {});
         testsupport::writeFile(f + "/huge.jpg", jpegHeader(65500, 65500));
         return showArgs(f);
     },
     0, {"huge.jpg: picture too large"}, {"Huge\thuge.jpg"}},
    {"thumbnail whose header claims 65500 x 65500",
     [](const QString &dir) {
         const QString f = makeShow(dir, {"a.jpg|"});
         testsupport::writeFile(f + "/_THUMB_a.jpg", jpegHeader(65500, 65500));
         return showArgs(f);
     },
     0, {"_THUMB_a.jpg: picture too large"}, {"\ta.jpg\t"}},
    {"times out of range read as unreadable ones",
     [](const QString &dir) {
         const QString f = makeShow(dir, {"a.jpg|", "a.jpg|", "a.jpg|", "a.jpg|", "a.jpg|", "a.jpg|", "a.jpg|"});
         writeLines(f + "/Options.ini", {"[Slideshow]", "Time0=999999999", "Time1=nan", "Time2=inf",
                                         "Time3=10000000", "Time4=2.5", "Time5=-4", "Time6=86400"});
         return showArgs(f);
     },
     0, {}, {"Zufall\t3 sec", "Zufall\t86400 sec"}},
    {"Pictures.ini linked to /dev/zero",
     [](const QString &dir) {
         const QString f = makeShow(dir, {});
         QFile::remove(f + "/Pictures.ini");
         makeLink("/dev/zero", f + "/Pictures.ini");
         return showArgs(f);
     },
     0, {}, {"Kaputt\t4\n"}},
    {"Options.ini is a FIFO",
     [](const QString &dir) {
         const QString f = makeShow(dir, {"a.jpg|"});
         makeFifo(f + "/Options.ini");
         return showArgs(f);
     },
     0, {}, {"Zufall\t4 sec"}},
    {"Settings.ini is a folder",
     [](const QString &dir) {
         const QString f = makeShow(dir, {"a.jpg|"});
         QDir().mkpath(f + "/Settings.ini");
         return showArgs(f);
     },
     0, {}, {"\ta.jpg\t"}},
    {"dangling thumbnail link pointing out of the folder",
     [](const QString &dir) {
         const QString f = makeShow(dir, {"a.jpg|"});
         QDir().mkpath(dir + "/elsewhere");
         makeLink(dir + "/elsewhere/made.jpg", f + "/_THUMB_a.jpg");
         return showArgs(f);
     },
     0, {}, {"\ta.jpg\t"}, "elsewhere/made.jpg"},
    {"44 bytes of zeros as WAV",
     [](const QString &dir) {
         testsupport::writeFile(dir + "/zero.wav", QByteArray(44, '\0'));
         return QStringList{"info", dir + "/zero.wav"};
     },
     1, {"not 44100 Hz stereo"}, {"Valid WAV: No"}},
    {"zeros with 44100 at the rate offset",
     [](const QString &dir) {
         QByteArray b(44, '\0');
         b.replace(24, 4, le32(44100));
         testsupport::writeFile(dir + "/rate.wav", b);
         return QStringList{"info", dir + "/rate.wav"};
     },
     1, {"not 44100 Hz stereo"}, {"Valid WAV: No"}},
    {"WAV whose sizes claim 4 GB",
     [](const QString &dir) {
         testsupport::writeFile(dir + "/big.wav", wavFile(0xFFFFFFFF, 2, 44100, 1, 0, 0xFFFFFFFF, 100));
         return QStringList{"info", dir + "/big.wav"};
     },
     0, {}, {"WAV duration: 100.000", "Duration: 0:00:00"}},
    {"mono WAV",
     [](const QString &dir) {
         testsupport::writeFile(dir + "/mono.wav", wavFile(36 + 88200, 1, 44100, 88200, 2, 88200, 88200));
         return QStringList{"info", dir + "/mono.wav"};
     },
     1, {"not 44100 Hz stereo"}, {"Valid WAV: Yes"}},
    {"sound WAV",
     [](const QString &dir) {
         testsupport::writeFile(dir + "/ok.wav", wavFile(36 + 176400, 2, 44100, 176400, 4, 176400, 176400));
         return QStringList{"info", dir + "/ok.wav"};
     },
     0, {}, {"WAV duration: 1.000", "Valid WAV: Yes"}},
    {"MP3 name linked to /dev/zero",
     [](const QString &dir) {
         makeLink("/dev/zero", dir + "/zero.mp3");
         return QStringList{"info", dir + "/zero.mp3"};
     },
     1, {}, {}},
    {"video of pictures that cannot be read and a missing title",
     [](const QString &dir) {
         const QString f = makeShow(dir, {"a.jpg|", "huge.jpg|", "gone.jpg|"});
         testsupport::writeFile(f + "/huge.jpg", jpegHeader(65500, 65500));
         writeLines(f + "/Options.ini", {"[Slideshow]", "Time0=1", "Time1=1", "Time2=1"});
         writeLines(f + "/Audio.ini", {"fehlt.mp3"});
         return QStringList{"video", f, "--format", "VCD", "--out", dir + "/out"};
     },
     0,
     {"picture skipped: gone.jpg (missing)", "music title skipped: fehlt.mp3 (missing)",
      "empty slide: huge.jpg (picture too large)"},
     {".mpg"}},
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

class DamagedInput : public testing::TestWithParam<Case>
{
};

TEST_P(DamagedInput, EndsWithAClearAnswer)
{
    const Case &c = GetParam();
    TempFolder home;
    const QString dir = home.path() + "/in";
    QDir().mkpath(dir);
    const QStringList args = c.make(dir);
    const Outcome o = runMake(home.path(), args);
    EXPECT_EQ(o.exitCode, c.exitCode) << c.name << "\n" << o.err.toStdString();
    for (const QString &text : c.errHas)
        EXPECT_TRUE(o.err.contains(text)) << c.name << ": stderr lacks " << text.toStdString() << "\n"
                                          << o.err.toStdString();
    for (const QString &text : c.outHas)
        EXPECT_TRUE(o.out.contains(text)) << c.name << ": stdout lacks " << text.toStdString() << "\n"
                                          << o.out.toStdString();
    if (c.mustNotExist) {
        EXPECT_FALSE(QFileInfo::exists(dir + "/" + c.mustNotExist)) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedInput, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case> &info) { return "case" + std::to_string(info.index); });

// A file of the project that cannot be read is never replaced by a save:
// the save says it failed and the file keeps its bytes.
TEST(DamagedInputSave, UnreadableFilesAreNotOverwritten)
{
    for (const char *name : {"Settings.ini", "Options.ini"}) {
        StoreFixture f;
        const QString folder = f.makeProject("Diashow_0001", "Titel", {"a.jpg"}, {"a.jpg|"});
        // Larger than any INI file may be: read as unreadable.
        const QByteArray junk = "[SETTINGS]\r\nKeep=1\r\n" + QByteArray(17 * 1024 * 1024, 'x');
        ASSERT_TRUE(testsupport::writeFile(folder + "/" + name, junk));
        ASSERT_TRUE(f.store->LoadSlideshow(folder));
        f.show.title = "Neu";
        EXPECT_EQ(f.store->SaveSlideshow(false), ProjectStore::SaveResult::WriteFailed) << name;
        EXPECT_EQ(testsupport::readFile(folder + "/" + name), junk) << name;
        EXPECT_TRUE(f.logText().contains(name)) << name;
    }
}

// Opening and saving a folder changes no file outside it: a project file
// that is a link (dangling or not) is refused, never written through, and
// the save says it failed.
TEST(DamagedInputSave, LinksAreNeverWrittenThrough)
{
    for (const char *name : {"Settings.ini", "Pictures.ini", "Options.ini", "Diashow.ini"}) {
        for (bool dangling : {false, true}) {
            SCOPED_TRACE(std::string(name) + (dangling ? " dangling" : ""));
            StoreFixture f;
            const QString folder = f.makeProject("Diashow_0001", "Titel", {"a.jpg"}, {"a.jpg|"});
            const QString victim = f.temp.file("victim.ini");
            if (!dangling) {
                ASSERT_TRUE(testsupport::writeFile(victim, "[DIASHOW]\r\nTitel=Fremd\r\n"));
            }
            const QByteArray before = testsupport::readFile(victim);
            QFile::remove(folder + "/" + name);
            ASSERT_TRUE(makeLink(victim, folder + "/" + name));
            if (!f.store->LoadSlideshow(folder))
                f.show.folder = folder;  // Diashow.ini dangling: the folder is still the one saved into
            if (f.show.pictures.empty()) {
                ASSERT_GE(f.store->AddPicture(f.source("c.jpg")), 0);
            }
            f.show.title = "Neu";
            EXPECT_EQ(f.store->SaveSlideshow(false), ProjectStore::SaveResult::WriteFailed);
            EXPECT_EQ(QFileInfo::exists(victim), !dangling);
            EXPECT_EQ(testsupport::readFile(victim), before);
            EXPECT_TRUE(QFileInfo(folder + "/" + name).isSymLink());
        }
    }
}

// A picture added under a name that is a dangling link is not copied
// through it.
TEST(DamagedInputSave, AddingAPictureNeverFollowsALink)
{
    StoreFixture f;
    const QString folder = f.makeProject("Diashow_0001", "Titel", {}, {});
    ASSERT_TRUE(f.store->LoadSlideshow(folder));
    const QString outside = f.temp.file("outside.jpg");
    ASSERT_TRUE(makeLink(outside, folder + "/b.jpg"));
    EXPECT_EQ(f.store->AddPicture(f.source("b.jpg")), -1);
    EXPECT_FALSE(QFileInfo::exists(outside));
}

} // namespace
