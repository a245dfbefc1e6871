/*
 * Exercises the upload code from the text of a queue line to the files that land on disk. Queue
 * lines, status phrases and the account file are tested without a server; the upload runs then
 * talk to a local server process. A server test fills a source folder, starts an FtpTestServer on
 * its own root, builds an account from the reported port and hands over a queue made by
 * UploadQueue::build. The helper upload() collects what the run reports through its callbacks, so
 * that log, percentages and status lines can be compared with the bytes under the root. The port
 * must be checked first, because it stays 0 when the server printed nothing in time.
 */
#include "FtpTestServer.h"
#include "TestSupport.h"

#include "gallery/FtpAccount.h"
#include "gallery/FtpUpload.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QMap>
#include <QRandomGenerator>

// Uploads to a real FTP server (pyftpdlib) on 127.0.0.1, with and without TLS.
namespace {

using testsupport::TempFolder;
using testsupport::readFile;

// A private certificate authority and a server certificate for 127.0.0.1.
bool makeCertificates(const TempFolder &tmp)
{
    const QString d = tmp.path();
    // The first step makes a self-signed authority with its own key, the second a server key and a
    // signing request. Neither step uses the other's output; both are needed by the signing call
    // at the end. -nodes leaves the keys without a passphrase, so openssl does not stop to ask for
    // one.
    const QList<QStringList> steps = {
        {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", d + "/ca.key", "-out", d + "/ca.pem", "-days", "2",
         "-subj", "/CN=Melvora Test CA"},
        {"req", "-newkey", "rsa:2048", "-nodes", "-keyout", d + "/server.key", "-out", d + "/server.csr", "-subj",
         "/CN=127.0.0.1"},
    };
    for (const QStringList &args : steps)
        if (testsupport::runProgram("openssl", args) != 0)
            return false;
    // The server is addressed by number, and a TLS client matches an IP address against the
    // certificate's subjectAltName entries. Without this extension the certificate would carry the
    // address just in its subject.
    if (!tmp.write("san.ext", "subjectAltName=IP:127.0.0.1\n"))
        return false;
    // Signing comes last: it reads ca.pem, ca.key, server.csr and san.ext from the steps above. Of
    // the files made here, the TLS test gives server.pem and server.key to the server and ca.pem
    // to the client.
    return testsupport::runProgram("openssl", {"x509", "-req", "-in", d + "/server.csr", "-CA", d + "/ca.pem", "-CAkey",
                                               d + "/ca.key", "-CAcreateserial", "-out", d + "/server.pem", "-days", "2",
                                               "-extfile", d + "/san.ext"})
        == 0;
}

// What one run reported. log and percents are filled by the same callback, so entry i of one
// belongs to entry i of the other.
struct UploadRun {
    FtpUpload::Result result;
    QStringList status;
    QStringList log;
    QList<int> percents;
};

// Runs one upload and returns its result with the recorded callbacks. When ca is left out, caFile
// is set to an empty string, and the TLS test expects a certificate from the private authority to
// be refused in that case.
UploadRun upload(const FtpAccount &account, const QString &password, const QStringList &queue, const QString &ca = {})
{
    UploadRun r;
    FtpUpload u;
    u.caFile = ca;
    // Both limits lie far below the 180 seconds that FtpTestServer passes to its script.
    u.connectTimeoutSeconds = 10;
    u.stallSeconds = 15;
    // The lambdas write into r by reference. That holds because u, which owns them, does not
    // outlive this call.
    u.onStatus = [&](const QString &s) { r.status << s; };
    u.onStep = [&](const QString &line, int percent) {
        r.log << line;
        r.percents << percent;
    };
    r.result = u.run(account, password, queue);
    return r;
}

// A gallery-like folder: pages with CR LF, pictures, a hidden file.
void fillSource(const TempFolder &tmp)
{
    QDir().mkpath(tmp.file("src"));
    tmp.write("src/gallery.html", "<html>\r\n<body>\r\n</body>\r\n</html>\r\n");
    // The capitals in this name let the tests see that the remote name is lower-cased while the
    // local file is still found under its own spelling.
    tmp.write("src/Index.HTML", "<p>\r\n");
    tmp.write("src/layout.css", "BODY {\r\n}\r\n");
    QByteArray binary(70000, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char(QRandomGenerator::global()->bounded(256));
    // Random bytes might happen to contain no line end, so two CR LF pairs are planted at offset
    // 100. Four bytes replace four, which keeps the size at 70000. A transfer that converted line
    // ends would change these bytes, and the comparison would show it.
    binary.replace(100, 4, "\r\n\r\n");
    tmp.write("src/a.jpg", binary);
    // The first 5000 bytes include offset 100, so this picture carries the same planted line ends.
    tmp.write("src/restore.png", binary.left(5000));
    // Five visible files and this hidden one: the expected counts of 5 in the tests rely on it
    // being skipped.
    tmp.write("src/.hidden", "x");
}

// Leaves plainFtpAllowed at its default, which refuses a server without TLS. Tests that need a
// plain transfer switch it on themselves.
FtpAccount accountFor(int port, const QString &dir = {})
{
    FtpAccount a;
    a.host = "127.0.0.1";
    a.port = QString::number(port);
    a.user = "melvora";
    a.serverDir = dir;
    return a;
}

// Pure text tests of the queue, followed by one build from a real folder.
TEST(UploadQueue, RemotePathsAndTransferTypes)
{
    EXPECT_EQ(UploadQueue::remotePath("daten/galerie", "a.jpg"), "daten/galerie/a.jpg");
    EXPECT_EQ(UploadQueue::remotePath("   ", "a.jpg"), "a.jpg");
    EXPECT_EQ(UploadQueue::remotePath(" web ", "a.jpg"), "web/a.jpg");
    // Parsing changes just the target: backslashes become slashes and capitals become small
    // letters. The source keeps its spelling, since Index.HTML and index.html are different files
    // on a case-sensitive disk.
    const auto step = UploadQueue::parse("copy |/tmp/G/Index.HTML | Daten\\Galerie/Index.HTML");
    ASSERT_TRUE(step);
    EXPECT_EQ(step->command, "copy");
    EXPECT_EQ(step->source, "/tmp/G/Index.HTML");
    EXPECT_EQ(step->target, "daten/galerie/index.html");
    EXPECT_TRUE(step->ascii);
    EXPECT_FALSE(UploadQueue::parse("   "));
    // The decision rests on the extension and ignores case, as b.SHTML shows.
    for (const char *name : {"a.txt", "b.SHTML", "c.cgi", "d.pl", "e.htm", "f.css", "g.php", "h.js", "i.xml", "j.csv"})
        EXPECT_TRUE(UploadQueue::isAsciiFile(name)) << name;
    // A bare "html" has no dot and therefore no extension, so it counts as binary like "noext".
    for (const char *name : {"a.jpg", "restore.png", "slideshow.gif", "noext", "html"})
        EXPECT_FALSE(UploadQueue::isAsciiFile(name)) << name;

    TempFolder tmp;
    fillSource(tmp);
    // build() still writes the folder as given, "Web/a.jpg"; the lower-casing happens later, when
    // the line is parsed.
    const QStringList queue = UploadQueue::build(tmp.file("src"), "Web");
    EXPECT_EQ(queue.size(), 5);
    EXPECT_TRUE(queue.contains("copy |" + tmp.file("src/a.jpg") + " | Web/a.jpg"));
    EXPECT_FALSE(queue.join('\n').contains(".hidden"));
}

TEST(FtpStatus, GermanPhrasesBecomeEnglish)
{
    // The host name survives and the German words around it are dropped. The text has to be
    // decoded from UTF-8 because of the umlaut.
    EXPECT_EQ(EditFtpStatus(QString::fromUtf8("Host example.org wird aufgelöst.")), "Host example.org");
    // An upper-case phrase is recognised as well, and the address behind it is carried over.
    EXPECT_EQ(EditFtpStatus("VERBINDEN MIT 127.0.0.1"), "Connect with 127.0.0.1");
    EXPECT_EQ(EditFtpStatus("Verbindung wird getrennt"), "Connection will be terminated");
    EXPECT_EQ(EditFtpStatus("Upload abgeschlossen"), "Upload completed");
}

TEST(FtpAccountFile, DefaultsFileFirstThenTheSlideshowsOwnWithoutPassword)
{
    TempFolder tmp;
    tmp.write("Gallery.ini", "[FTP]\r\nhost=ftp.beispiel.de\r\nport=2121\r\nuser-ID=anna\r\nmodus=1\r\n");
    const QString own = tmp.file("Gallery_Diashow_0002.ini");
    // The slideshow's own file does not exist yet, so these values come from the second file. It
    // has no PlainFTP key, and the account then does not allow plain FTP.
    FtpAccount a = FtpAccount::load(own, tmp.file("Gallery.ini"));
    EXPECT_EQ(a.host, "ftp.beispiel.de");
    EXPECT_EQ(a.port, "2121");
    EXPECT_EQ(a.modus, 1);
    EXPECT_FALSE(a.plainFtpAllowed);
    // An older file kept the password in clear: it is read once and dropped at the next save.
    tmp.write("Gallery_Diashow_0002.ini", "[SETTINGS]\r\nSmallPicX=90\r\n[FTP]\r\npassword=alt\r\n");
    EXPECT_EQ(LegacyFtpPassword(own), "alt");
    a.serverDir = "web";
    ASSERT_TRUE(a.save(own));
    // Saving leaves the [SETTINGS] section as it was and writes [FTP] with the full set of values,
    // including those that came from the defaults file. The password line is gone.
    EXPECT_EQ(readFile(own), "[SETTINGS]\r\nSmallPicX=90\r\n[FTP]\r\nhost=ftp.beispiel.de\r\nport=2121\r\n"
                             "user-ID=anna\r\nServerDir=web\r\nmodus=1\r\nPlainFTP=FALSE\r\n");
    EXPECT_EQ(FtpAccount::load(own, tmp.file("Gallery.ini")), a);
    EXPECT_TRUE(LegacyFtpPassword(own).isEmpty());

    // A port must be a whole number from 1 to 65535: "21x" is not read as 21, and both 0 and 70000
    // fall outside the range.
    for (const char *bad : {"", "abc", "21x", "-1", "0", "70000", "2 1"}) {
        a.port = bad;
        EXPECT_FALSE(a.portNumber()) << bad;
    }
    // Blanks around the number are tolerated, whereas the blank inside "2 1" above is not.
    a.port = " 990 ";
    EXPECT_EQ(a.portNumber(), 990);
}

TEST(FtpUploadRun, PlainServerReceivesEveryFileWhenAllowed)
{
    TempFolder tmp;
    fillSource(tmp);
    // The folder is made in small letters because "Web\\Galerie" in the account becomes
    // web/galerie in the parsed target. It has to exist beforehand, as the run does not create
    // folders.
    QDir().mkpath(tmp.file("root/web/galerie"));
    FtpTestServer server(tmp.file("root"));
    ASSERT_GT(server.port(), 0);
    FtpAccount account = accountFor(server.port(), "Web\\Galerie");

    // Without TLS the server is refused unless plain FTP is allowed.
    UploadRun refused = upload(account, "geheim", UploadQueue::build(tmp.file("src"), account.serverDir));
    EXPECT_EQ(refused.result.outcome, FtpUpload::Outcome::NoTls) << refused.result.message.toStdString();
    EXPECT_TRUE(QDir(tmp.file("root/web/galerie")).isEmpty());

    account.plainFtpAllowed = true;
    UploadRun r = upload(account, "geheim", UploadQueue::build(tmp.file("src"), account.serverDir));
    ASSERT_EQ(r.result.outcome, FtpUpload::Outcome::Done) << r.result.message.toStdString();
    EXPECT_FALSE(r.result.encrypted);
    EXPECT_EQ(r.result.filesSent, 5);
    // The percentage follows the number of finished files: with five files each step adds 20,
    // whatever the size of the file.
    EXPECT_EQ(r.percents, QList<int>({20, 40, 60, 80, 100}));
    EXPECT_TRUE(r.log.contains("copy " + tmp.file("src/a.jpg") + " web/galerie/a.jpg"));
    // Every file arrives byte for byte, under its lower-cased name.
    for (const char *name : {"a.jpg", "restore.png", "gallery.html", "layout.css"})
        EXPECT_EQ(readFile(tmp.file("root/web/galerie/") + name), readFile(tmp.file("src/") + name)) << name;
    // Compared on its own because the local and the remote name differ in case.
    EXPECT_EQ(readFile(tmp.file("root/web/galerie/index.html")), readFile(tmp.file("src/Index.HTML")));
    // Pages go as text, pictures as binary: the type in force at each STOR.
    QMap<QString, QString> typeOf;
    QString type;
    // A TYPE command stays in force until the next one, so a STOR belongs to the last TYPE seen
    // before it. "TYPE A" followed by "STOR index.html" records A for index.html; mid(5) cuts off
    // the command word and its blank.
    for (const QString &line : r.status) {
        if (line.startsWith("TYPE "))
            type = line.mid(5);
        else if (line.startsWith("STOR "))
            typeOf[line.mid(5)] = type;
    }
    EXPECT_EQ(typeOf, (QMap<QString, QString>{{"index.html", "A"}, {"a.jpg", "I"}, {"gallery.html", "A"},
                                               {"layout.css", "A"}, {"restore.png", "I"}}));
    EXPECT_FALSE(QFile::exists(tmp.file("root/web/galerie/.hidden")));
    // The password never shows in the status log.
    EXPECT_FALSE(r.status.join('\n').contains("geheim"));
    EXPECT_TRUE(r.status.contains("PASS ****"));
    EXPECT_TRUE(r.status.contains("Connection terminated"));
}

TEST(FtpUploadRun, TlsServerReceivesEveryFileOverPrivateDataChannels)
{
    // The test server wants PROT P data channels that resume the control
    // channel's TLS session, as vsftpd, ProFTPD and others do by default.
    TempFolder tmp;
    // The certificates must exist before the server starts, since their file names are passed on
    // its command line.
    ASSERT_TRUE(makeCertificates(tmp));
    fillSource(tmp);
    FtpTestServer server(tmp.file("root"), {"--tls", tmp.file("server.pem"), tmp.file("server.key")});
    ASSERT_GT(server.port(), 0);

    // Passive data connections: Debian 12's libcurl (7.88) skips the TLS
    // handshake on active-mode data connections, a regression of that
    // release, so the server refuses them.
    const QString dir = "web/galerie";
    QDir().mkpath(tmp.file("root/" + dir));
    const FtpAccount account = accountFor(server.port(), "Web/Galerie");
    UploadRun r = upload(account, "geheim", UploadQueue::build(tmp.file("src"), account.serverDir), tmp.file("ca.pem"));
    ASSERT_EQ(r.result.outcome, FtpUpload::Outcome::Done) << r.result.message.toStdString();
    EXPECT_TRUE(r.result.encrypted);
    EXPECT_EQ(r.result.filesSent, 5);
    EXPECT_TRUE(r.status.contains("PROT P"));
    EXPECT_FALSE(r.status.join('\n').contains("geheim"));
    for (const char *name : {"a.jpg", "restore.png", "gallery.html", "layout.css"})
        EXPECT_EQ(readFile(tmp.file("root/" + dir + "/") + name), readFile(tmp.file("src/") + name)) << name;
    EXPECT_EQ(readFile(tmp.file("root/" + dir + "/index.html")), readFile(tmp.file("src/Index.HTML")));
    EXPECT_EQ(QDir(tmp.file("root/" + dir)).entryList(QDir::Files).size(), 5);

    // The empty queue shows that the login is tried even when there is nothing to send.
    UploadRun wrong = upload(account, "falsch", {}, tmp.file("ca.pem"));
    EXPECT_EQ(wrong.result.outcome, FtpUpload::Outcome::LoginFailed);

    // A certificate no known authority signed is refused before the login.
    UploadRun untrusted = upload(account, "geheim", {});
    EXPECT_EQ(untrusted.result.outcome, FtpUpload::Outcome::TlsFailed) << untrusted.result.message.toStdString();
    EXPECT_FALSE(untrusted.status.join('\n').contains("USER melvora"));
}

TEST(FtpUploadRun, FailuresStopTheRunWithAClearReason)
{
    TempFolder tmp;
    fillSource(tmp);
    FtpTestServer server(tmp.file("root"));
    ASSERT_GT(server.port(), 0);
    // No server folder is given, so the files are addressed directly below the login folder.
    FtpAccount account = accountFor(server.port());
    account.plainFtpAllowed = true;
    const QStringList queue = UploadQueue::build(tmp.file("src"), {});

    UploadRun wrong = upload(account, "falsch", queue);
    EXPECT_EQ(wrong.result.outcome, FtpUpload::Outcome::LoginFailed) << wrong.result.message.toStdString();
    // A step is logged for a file, not for the login, so a refused password leaves the log empty.
    EXPECT_TRUE(wrong.log.isEmpty());

    // The run never creates folders: the server's reply is the message.
    account.serverDir = "fehlt/galerie";
    UploadRun missing = upload(account, "geheim", UploadQueue::build(tmp.file("src"), account.serverDir));
    EXPECT_EQ(missing.result.outcome, FtpUpload::Outcome::TransferFailed);
    EXPECT_TRUE(missing.result.message.startsWith("550")) << missing.result.message.toStdString();
    EXPECT_EQ(missing.result.filesSent, 0);

    // The server is still running, so the outcome depends on the port text alone.
    for (const char *port : {"einundzwanzig", "21a", ""}) {
        account.port = port;
        EXPECT_EQ(upload(account, "geheim", queue).result.outcome, FtpUpload::Outcome::BadPort) << port;
    }

    // Nobody listens on a closed port.
    account = accountFor(1);
    account.plainFtpAllowed = true;
    EXPECT_EQ(upload(account, "geheim", queue).result.outcome, FtpUpload::Outcome::LoginFailed);
}

TEST(FtpUploadRun, ServerDroppingTheConnectionMidFile)
{
    TempFolder tmp;
    fillSource(tmp);
    // Replaces the 70000-byte picture with 4 MiB. The other files are 5000 bytes or less, so the
    // limit of 65536 bytes falls inside this one.
    tmp.write("src/a.jpg", QByteArray(4 * 1024 * 1024, 'x'));
    FtpTestServer server(tmp.file("root"), {"--drop-after", "65536"});
    ASSERT_GT(server.port(), 0);
    FtpAccount account = accountFor(server.port());
    account.plainFtpAllowed = true;
    UploadRun r = upload(account, "geheim", UploadQueue::build(tmp.file("src"), {}));
    EXPECT_EQ(r.result.outcome, FtpUpload::Outcome::TransferFailed);
    EXPECT_FALSE(r.result.message.isEmpty());
    // QFileInfo gives size 0 for a file that does not exist, so this also holds when nothing was
    // stored.
    EXPECT_LT(QFileInfo(tmp.file("root/a.jpg")).size(), 4 * 1024 * 1024);
}

TEST(FtpUploadRun, CancelStopsBeforeTheNextFile)
{
    TempFolder tmp;
    fillSource(tmp);
    FtpTestServer server(tmp.file("root"));
    ASSERT_GT(server.port(), 0);
    FtpAccount account = accountFor(server.port());
    account.plainFtpAllowed = true;
    // Uses FtpUpload directly, because the callback has to reach the cancel flag of the running
    // object and upload() keeps its object to itself.
    FtpUpload u;
    int steps = 0;
    // onStep comes after a file has been sent: setting the flag at the second call lets that file
    // count, and the run ends before the third. Hence two files sent and two on the server.
    u.onStep = [&](const QString &, int) {
        if (++steps == 2)
            u.cancel = true;
    };
    const FtpUpload::Result r = u.run(account, "geheim", UploadQueue::build(tmp.file("src"), {}));
    EXPECT_EQ(r.outcome, FtpUpload::Outcome::Cancelled);
    EXPECT_EQ(r.filesSent, 2);
    EXPECT_EQ(QDir(tmp.file("root")).entryList(QDir::Files).size(), 2);
}

} // namespace
