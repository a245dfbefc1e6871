// Photo ordering and e-mail: the files handed to outside programs, and the
// programs started with them (stand-ins on PATH record their arguments).

#include "print/MailPictures.h"
#include "print/PhotoOrder.h"

#include "util/JpegIO.h"
#include "util/ScriptedDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QThread>

#include "StandIns.h"

#include <TestSupport.h>
#include <gtest/gtest.h>

namespace {

// Writes a JPEG of the given size and returns the path unchanged, so the call can stand inside an
// expression. The plain variant is a smooth gradient with a fine pattern in blue. The noisy one
// gives each pixel a random value, which JPEG compresses badly, so the file gets large for its
// dimensions.
QString photo(const QString &path, int w, int h, bool noisy = false)
{
    QImage img(w, h, QImage::Format_RGB32);
    // The fixed seed makes the noise, and with it the file size, repeat from run to run.
    QRandomGenerator random(7);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, noisy ? random.generate() : qRgb(x * 255 / w, y * 255 / h, (x ^ y) & 255));
    img.save(path, "JPG", 95);
    return path;
}

} // namespace

TEST(PhotoOrder, CopiesTicksWritesTheListAndReportsAMissingProgram)
{
    testsupport::TempFolder t;
    // The trailing slash matters: file names are appended to this folder by plain concatenation,
    // here and in the expected paths.
    const QString work = t.file("temp/");
    QDir().mkpath(work);
    photo(work + "a.jpg", 64, 48);
    // A working copy that is really a bitmap.
    QImage bmp(40, 30, QImage::Format_RGB32);
    bmp.fill(Qt::red);
    // The explicit format overrides the suffix, so the file holds BMP data under a .jpg name and
    // only its content gives it away.
    ASSERT_TRUE(bmp.save(work + "b_bmp_ff.jpg", "BMP"));

    const QString order = PhotoOrder::OrderFolder(t.file("tmp"), 4711);
    EXPECT_EQ(order, t.file("tmp") + "/Velundo4711/");
    // Three names go in and two paths come out: the name that climbs out of the working folder
    // gets no entry in the result.
    const QStringList files = PhotoOrder::CopyPictures({"a.jpg", "b_bmp_ff.jpg", "../x.jpg"}, work, order);
    ASSERT_EQ(files, QStringList({order + "a.jpg", order + "b_bmp_ff.jpg"}));
    EXPECT_EQ(testsupport::readFile(files[0]), testsupport::readFile(work + "a.jpg"));   // byte for byte
    EXPECT_TRUE(JpegIO::looksLikeJpeg(testsupport::readFile(files[1])));                 // bitmap turned JPEG

    const QString list = t.file("kendora.txt");
    ASSERT_TRUE(PhotoOrder::WriteOrderList(list, files));
    // Every path ends in CR LF, the last one included.
    EXPECT_EQ(testsupport::readFile(list), (order + "a.jpg\r\n" + order + "b_bmp_ff.jpg\r\n").toUtf8());
    // An empty list still writes the file, replacing the two earlier entries. The starts below
    // therefore hand over an empty list file, and only its path is compared.
    ASSERT_TRUE(PhotoOrder::WriteOrderList(list, {}));
    EXPECT_TRUE(testsupport::readFile(list).isEmpty());

    ScriptedDialogs dialogs;
    // Nothing exists at the program path yet, so the start fails with exactly one message, and the
    // list file is left in place.
    EXPECT_FALSE(PhotoOrder::Start(t.file("Velundo"), list, "Melvora", dialogs));
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_EQ(dialogs.texts().first(), "Error starting " + t.file("Velundo"));
    EXPECT_TRUE(QFile::exists(list));

    // An installed ordering program gets the list and the caption.
    const QString record = t.file("args.txt");
    // The shell's printf repeats its format for each argument, which puts one argument on each
    // line of the record.
    ASSERT_TRUE(standins::writeScript(t.file("Velundo"), "printf '%s\\n' \"$@\" > '" + record + "'"));
    EXPECT_TRUE(PhotoOrder::Start(t.file("Velundo"), list, "Melvora Bildbearbeitung", dialogs));
    EXPECT_EQ(standins::waitForFile(record), (list + "\nMelvora Bildbearbeitung\n").toUtf8());
}

TEST(MailPictures, AttachmentsAreReducedAndTheBodyCarriesTheSize)
{
    testsupport::TempFolder t;
    const QString work = t.file("temp/");
    QDir().mkpath(work);
    photo(work + "a.jpg", 1200, 800);
    photo(work + "b.jpg", 600, 900);
    const QString send = t.file("sendmails/");
    const auto mail = MailPictures::Prepare({"a.jpg", "b.jpg"}, work, send, MailPictures::Size::Middle,
                                            QDate(2024, 3, 5), {});
    ASSERT_EQ(mail.attachments, QStringList({send + "a.jpg", send + "b.jpg"}));
    // The longer side becomes 400 and the other follows in proportion: 1200x800 gives 800 * 400 /
    // 1200 = 266.7, rounded to 267. The portrait picture below is limited by its height in the
    // same way.
    EXPECT_EQ(JpegIO::headerSizeOfFile(send + "a.jpg"), QSize(400, 267));
    EXPECT_EQ(JpegIO::headerSizeOfFile(send + "b.jpg"), QSize(267, 400));
    EXPECT_EQ(JpegIO::headerSizeOfFile(work + "a.jpg"), QSize(1200, 800));   // the working copy stays
    EXPECT_EQ(mail.subject, "Bilder vom 05.03.2024");
    ASSERT_EQ(mail.body.size(), 3);
    EXPECT_EQ(mail.body[2], "Größe der E-Mail:  " + MailPictures::Megabytes(mail.totalBytes) + " MB");
    // A megabyte counts as 1,000,000 bytes here: 420000 gives 0.42, where 1024 * 1024 would give
    // 0.40. Two decimals are kept, rounded, so 12.345678 becomes 12.35.
    EXPECT_EQ(MailPictures::Megabytes(420000), "0.42");
    EXPECT_EQ(MailPictures::Megabytes(12345678), "12.35");

    // Originals above 2,000,000 bytes bring the warning line.
    QStringList many;
    for (int i = 0; i < 2; ++i) {
        const QString name = QString("big%1.jpg").arg(i);
        photo(work + name, 1500, 1000, true);
        many << name;
    }
    const auto big = MailPictures::Prepare(many, work, send, MailPictures::Size::Original, QDate(2024, 3, 5), {});
    // Makes sure the noisy pictures really pass the limit, since the warning checked next depends
    // on it.
    ASSERT_GT(big.totalBytes, 2000000);
    EXPECT_EQ(big.body.last(), "Die E-Mail könnte eventuell zu groß sein für den Empfänger!");
}

TEST(MailPictures, HandsTheMailToXdgEmailOrSaysItIsMissing)
{
    testsupport::TempFolder t;
    const QString work = t.file("temp/");
    QDir().mkpath(work);
    photo(work + "a.jpg", 800, 600);
    const auto mail = MailPictures::Prepare({"a.jpg"}, work, t.file("sendmails/"), MailPictures::Size::Small,
                                            QDate(2024, 3, 5), MailPictures::Texts::forLanguage(2));
    EXPECT_EQ(mail.subject, "Pictures of 05.03.2024");

    const QByteArray oldPath = qgetenv("PATH");
    const QString bin = t.file("bin");
    QDir().mkpath(bin);
    ScriptedDialogs dialogs;
    // PATH now holds only the empty test folder, so an xdg-email installed on the machine cannot
    // be found and started.
    qputenv("PATH", bin.toUtf8());
    EXPECT_FALSE(MailPictures::Send("anna@example.org", mail, dialogs));
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts().first().contains("xdg-email"));

    const QString record = t.file("args.txt");
    ASSERT_TRUE(standins::writeScript(bin + "/xdg-email", "printf '%s\\n' \"$@\" > '" + record + "'"));
    EXPECT_TRUE(MailPictures::Send("anna@example.org", mail, dialogs));
    qputenv("PATH", oldPath);
    // Skipping empty parts drops the piece after the final newline, so that the last entry is the
    // last real argument.
    const QStringList args = QString::fromUtf8(standins::waitForFile(record)).split('\n', Qt::SkipEmptyParts);
    const int attach = int(args.indexOf("--attach"));
    ASSERT_GE(attach, 0);
    // The file follows its option as a separate argument. If nothing followed, value() would give
    // an empty string and the comparison would fail without an out-of-range access.
    const QString attached = args.value(attach + 1);
    EXPECT_EQ(attached, t.file("sendmails/a.jpg"));
    EXPECT_EQ(JpegIO::headerSizeOfFile(attached), QSize(150, 112));   // reduced (112.5, halves to even), and there
    EXPECT_EQ(args.last(), "anna@example.org");
    EXPECT_TRUE(args.contains("Pictures of 05.03.2024"));
}

TEST(MailPictures, SaysSoInTheWindowsLanguageWhenNoMailProgramOpens)
{
    testsupport::TempFolder t;
    const QString work = t.file("temp/");
    QDir().mkpath(work);
    photo(work + "a.jpg", 800, 600);
    const auto mail = MailPictures::Prepare({"a.jpg"}, work, t.file("sendmails/"), MailPictures::Size::Small,
                                            QDate(2024, 3, 5), MailPictures::Texts::forLanguage(1));
    // The messages name the folder of the reduced pictures without a trailing slash, so the
    // expected text is built from the same form.
    const QString folder = QDir::toNativeSeparators(t.file("sendmails"));
    const QByteArray oldPath = qgetenv("PATH");
    const QString bin = t.file("bin");
    QDir().mkpath(bin);
    qputenv("PATH", bin.toUtf8());

    // No xdg-email at all: said in German to a German user.
    ScriptedDialogs german;
    // The last argument picks the language of the message, apart from the language the mail was
    // prepared in: the same mail is sent again below with 2 and reported in English.
    EXPECT_FALSE(MailPictures::Send("anna@mailhost.de", mail, german, 1));
    ASSERT_EQ(german.texts().size(), 1);
    EXPECT_EQ(german.texts().first(), MailPictures::NoXdgEmailText(1).arg(folder));
    EXPECT_TRUE(german.texts().first().startsWith("Es wurde kein E-Mail-Programm gefunden"));

    // xdg-email there, but the desktop has no mail program: it ends with
    // an error, and the user hears of it instead of nothing happening.
    ASSERT_TRUE(standins::writeScript(bin + "/xdg-email", "echo 'xdg-email: no method available' >&2; exit 3"));
    // A fresh recorder keeps the German message out of the count below.
    ScriptedDialogs english;
    // True only means that the program was started. Its exit code 3 arrives later, through the
    // event loop.
    EXPECT_TRUE(MailPictures::Send("anna@mailhost.de", mail, english, 2));
    qputenv("PATH", oldPath);
    // The message can appear only while events are processed, so the loop alternates between
    // handling them and sleeping 10 ms. It stops at the first message and gives up after 1000
    // rounds, at least 10 seconds, so a missing message fails the test instead of hanging it.
    for (int i = 0; i < 1000 && english.texts().isEmpty(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(10);
    }
    ASSERT_EQ(english.texts().size(), 1);
    EXPECT_EQ(english.texts().first(), MailPictures::MailProgramFailedText(2).arg(folder));
    EXPECT_TRUE(english.texts().first().startsWith("The mail program could not be opened."));
}
