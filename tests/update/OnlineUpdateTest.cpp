// The online update against a real HTTPS server on 127.0.0.1 with a test CA:
// the whole round from the check to the installer hand-off, every failure
// the server or the network can cause, and the automatic-check switch.

#include "UpdateFixture.h"

#include "update/OnlineUpdate.h"
#include "update/UpdateTexts.h"
#include "update/UpdateVersion.h"
#include "util/IniFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <optional>

using testsupport::TempFolder;

namespace {

// The name Publish() gives the description and the name the window is configured to ask for; the
// two must stay equal.
const QString kDescription = "mlv_update.inf";
const QString kNoNewer = "Es ist keine neuere Version verfügbar!";

// Makes repeatable bytes, so a test can build the same content again for comparing. The i / 251
// term keeps blocks of 256 from being alike: with seed 'a' (97), byte 0 is 97, while byte 256 is
// 97 + 1792 + 1, which wraps to 98. Misplaced blocks therefore show up.
QByteArray pattern(int size, char seed)
{
    QByteArray b(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        b[i] = char(seed + i * 7 + i / 251);
    return b;
}

// Hidden files and subfolders are searched too, so a partial download under an odd name counts as
// left behind. Empty folders are not reported, and a folder that does not exist gives an empty
// list.
QStringList filesBelow(const QString &folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next();
    return out;
}

// One server, CA and signing key for the whole suite; each test publishes
// into a folder of its own.
class OnlineUpdateTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        site = new UpdateTestSite;
        // Made by the same TestCertificates object as the normal certificate but for another host
        // name, so the test that uses it is about the name and not about the CA.
        wrongCert = site->certs.serverCert("elsewhere", "DNS:elsewhere.invalid");
        // The pointers from here on borrow parts of site, which owns them; they are valid only
        // until TearDownTestSuite() deletes it.
        certs = &site->certs;
        root = &site->root;
        key = &site->key;
        server = &site->server;
    }
    static void TearDownTestSuite() { delete site; }

    void SetUp() override
    {
        ASSERT_TRUE(site->ok());
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The test's name becomes its folder on the shared server. A slash, as in the names of
        // parameterised tests, would make a nested folder and is replaced.
        folder = QString::fromStdString(name).replace('/', '_');
        // The stand-in installer notes what it was given.
        testsupport::writeFile(program.file("Update_Execute"),
                               "#!/bin/sh\nprintf '%s\\n' \"$1\" > \"$(dirname \"$0\")/started.txt\"\n"
                               "pwd -P >> \"$(dirname \"$0\")/started.txt\"\n");
        // A newly written file is not executable, so without this the script could not be started.
        // It writes two lines beside itself, its first argument and then its working folder, which
        // started() reads back.
        QFile::setPermissions(program.file("Update_Execute"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // An update window set up as the main window does it, pointed at the
    // test's folder on the server.
    std::unique_ptr<TOnlineUpdate> window(const QString &location = {}, const QString &ca = "default",
                                          const QString &version = "Version 1.9")
    {
        // An empty location means the current folder on the server, so folder must be set before
        // this call. The word "default" stands for the test CA's file; any other text, even an
        // empty one, is passed on as it is, which lets a test leave out the CA.
        auto w = std::make_unique<TOnlineUpdate>(dialogs);
        w->setProgramFolder(program.path());
        w->setSafety(ca == "default" ? certs->caFile() : ca, key->publicKeyBase64(), downloads.file("update"));
        w->Configure(version, settings.file("Update.ini"), 1, kDescription,
                     location.isEmpty() ? server->url(folder) : location);
        // Replaces the end of the program by a flag, since really ending would take the test
        // process along. The lambda holds the fixture's this, so a window must not outlive its
        // test.
        w->endProcess = [this] { ended = true; };
        return w;
    }

    // Reads folder at the moment of the call. Tests that loop over cases change folder first, so
    // each case gets its own description and files.
    void publish(const Release &r) { Publish(root->file(folder), kDescription, r, *key); }

    // The version stays at the default of Release, which is newer than the installed 1.9. As the
    // bytes are repeatable, a second call gives the same content to compare with.
    static Release simpleRelease()
    {
        Release r;
        r.files["setup.run"] = pattern(300 * 1024, 'a');
        return r;
    }

    // Empty as long as the installer script has not run, because readFile() answers an empty array
    // for a missing file.
    QString started() const { return QString::fromUtf8(testsupport::readFile(program.file("started.txt"))); }
    QStringList downloaded() const { return filesBelow(downloads.file("update")); }
    // qWaitFor keeps the event loop running, so an end that arrives through a timer or queued call
    // can still happen while the test waits.
    bool waitEnded() { return QTest::qWaitFor([this] { return ended; }, testsupport::kPatientMs); }

    static inline UpdateTestSite *site = nullptr;
    static inline TestCertificates *certs = nullptr;
    static inline QString wrongCert;
    static inline TempFolder *root = nullptr;
    static inline TestSigningKey *key = nullptr;
    static inline TestHttpsServer *server = nullptr;

    QString folder;
    TempFolder program, downloads, settings;
    ScriptedDialogs dialogs;
    bool ended = false;
};

// Follows a good update from the question to the installer: the texts shown, the progress lines,
// the files on disk, the script's argument and working folder, and the end of the program.
TEST_F(OnlineUpdateTest, NewerVersionIsAskedForDownloadedCheckedAndHandedToTheInstaller)
{
    Release r;
    r.files["setup.run"] = pattern(700 * 1024, 'a');
    r.files["readme.txt"] = "Neu in 2.0.1\r\n";
    // Two files in a fixed order, so the progress must count "1 von 2" and "2 von 2".
    r.order = {"setup.run", "readme.txt"};
    publish(r);
    auto w = window();
    dialogs.answer(true);   // download the new version
    w->CheckNow();

    EXPECT_EQ(w->lastResult(), NetUpdate::Result::HandedOver);
    ASSERT_GE(dialogs.shown().size(), 4u);
    // The question is the second entry shown; the size check before it keeps this index within
    // range.
    const QString question = dialogs.shown()[1].text;
    EXPECT_TRUE(question.startsWith("Eine neue Version ist verfügbar.")) << question.toStdString();
    EXPECT_TRUE(question.contains("2.0.1"));
    EXPECT_TRUE(question.endsWith("Möchten Sie diese Installationsdatei herunterladen und ausführen?"));
    EXPECT_EQ(dialogs.shown()[1].title, "Online Aktualisierung");
    EXPECT_TRUE(dialogs.texts().contains(
        "Installationsdatei wurde erfolgreich heruntergeladen. Drücken Sie OK um das Setup zu starten."));
    const QStringList lines = dialogs.progressLines();
    EXPECT_TRUE(lines.contains("Suche nach Aktualisierungen...")) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains("Lade Datei 1 von 2 herunter"));
    EXPECT_TRUE(lines.contains("Lade Datei 2 von 2 herunter"));
    EXPECT_TRUE(lines.contains("Datei: setup.run"));
    EXPECT_TRUE(lines.filter(QRegularExpression("^Fortschritt: \\d+\\.\\d\\d min, Verbleibend: \\d+\\.\\d\\d min  "
                                               "\\([\\d.,]+ von 700,00 Kb\\)$")).size() > 0)
        << lines.join('\n').toStdString();
    EXPECT_TRUE(dialogs.unexpected().isEmpty()) << dialogs.unexpected().join('\n').toStdString();

    // The installer got the downloaded setup, which equals the served one.
    ASSERT_TRUE(QTest::qWaitFor([this] { return started().count('\n') == 2; }, testsupport::kPatientMs));
    // The wait is for two line ends because the script writes its lines one after the other;
    // reading after the first would miss the working folder. Splitting gives the setup's path at 0
    // and the folder at 1.
    const QStringList got = started().split('\n');
    const QString setup = got.value(0);
    EXPECT_TRUE(setup.startsWith(downloads.file("update") + "/dl-")) << setup.toStdString();
    EXPECT_TRUE(setup.endsWith("/setup.run"));
    EXPECT_EQ(testsupport::readFile(setup), r.files["setup.run"]);
    EXPECT_EQ(testsupport::readFile(QFileInfo(setup).path() + "/readme.txt"), r.files["readme.txt"]);
    // Both sides are made canonical, since pwd -P resolves symbolic links and the temporary
    // folder's path may contain some.
    EXPECT_EQ(QDir(got.value(1)).canonicalPath(), QDir(program.path()).canonicalPath());
    // In Qt's permission flags the mask 0x0077 covers group (0x0070) and others (0x0007), so the
    // download folder must be open to its owner alone.
    EXPECT_EQ(QFileInfo(downloads.file("update")).permissions() & 0x0077, QFileDevice::Permissions());
    EXPECT_TRUE(waitEnded());
}

struct VersionCase {
    const char *offered;
    bool newer;
};

// Parts compare as numbers and missing parts count as zero. 1.10 beats 1.9 because 10 is greater
// than 9, though as text it would sort lower; 1.9.0 equals 1.9; 0.10 loses already at its first
// part.
TEST_F(OnlineUpdateTest, VersionsCompareAsNumbers)
{
    // Installed: "Version 1.9".
    const VersionCase cases[] = {{"1.10", true}, {"1.9.1", true}, {"2", true},
                                 {"1.9", false}, {"1.9.0", false}, {"1.8.99", false}, {"0.10", false}};
    for (const VersionCase &c : cases) {
        SCOPED_TRACE(c.offered);
        // A folder for each version keeps one case from being answered with the description of
        // another.
        folder = QString("versions-") + c.offered;
        Release r = simpleRelease();
        r.version = c.offered;
        publish(r);
        dialogs.clear();
        // Queued for every case, but used only when the question comes. That is why the empty
        // queue is checked for the newer versions alone.
        dialogs.answer(false);   // asked only when newer: keep the installed version
        auto w = window();
        w->CheckNow();
        if (c.newer) {
            EXPECT_EQ(w->lastResult(), NetUpdate::Result::Declined);
            EXPECT_TRUE(dialogs.queueEmpty());
        } else {
            EXPECT_EQ(w->lastResult(), NetUpdate::Result::UpToDate);
            EXPECT_EQ(dialogs.lastText(), kNoNewer);
            EXPECT_EQ(dialogs.shown().back().title, "Information");
        }
        EXPECT_TRUE(downloaded().isEmpty());
    }
    EXPECT_TRUE(started().isEmpty());
}

// Everything that must stop the update: the message the user sees, and
// that nothing was started and nothing is left in the download folder.
struct FailureCase {
    // Serves as the trace text and as the case's folder on the server, so names must be unique and
    // usable as folder names.
    const char *name;
    // Spoils an otherwise good release before it is published.
    std::function<void(Release &, int port)> make;
    const char *message;      // the whole message, or its start when it ends with "…"
    // Divides the cases in two: a bad description or signature is refused before the question,
    // while a bad or missing file is noticed only after the user has said yes.
    bool asked;               // the new version was offered before it failed
};

const FailureCase kFailures[] = {
    {"WrongSha256",
     [](Release &r, int) {
         // The good bytes are kept as the stated content before the served ones change. Byte 1000
         // of the pattern is 97 + 7000 + 3, which wraps to 188, so writing 'X' (88) really alters
         // it. The size stays the same, and only the checksum can tell.
         r.stated["setup.run"] = r.files["setup.run"];
         r.files["setup.run"][1000] = 'X';
     },
     "Aktualisierung abgebrochen. Datei korrupt: setup.run", true},
    {"LargerThanStated",
     [](Release &r, int) { r.stated["setup.run"] = r.files["setup.run"].left(100 * 1024); },
     "Aktualisierung abgebrochen. Datei korrupt: setup.run", true},
    {"SignatureOfOtherBytes", [](Release &r, int) { r.signatureOverride = QByteArray(64, '\x11'); },
     "Aktualisierung abgebrochen. Die Beschreibung der Aktualisierung trägt keine gültige Unterschrift: mlv_update.inf",
     false},
    {"SignatureMissing", [](Release &r, int) { r.withSignature = false; },
     "Aktualisierung abgebrochen. Die Beschreibung der Aktualisierung trägt keine gültige Unterschrift: mlv_update.inf",
     false},
    {"SignatureTooLong", [](Release &r, int) { r.signatureOverride = QByteArray(65, '\x11'); },
     "Aktualisierung abgebrochen. Die Beschreibung der Aktualisierung trägt keine gültige Unterschrift: mlv_update.inf",
     false},
    {"FileMissing",
     [](Release &r, int) {
         // The content is copied before files is cleared, and order still names it, so the
         // description offers a file that the server does not have.
         r.stated["setup.run"] = r.files["setup.run"];
         r.order = {"setup.run"};
         r.files.clear();
     },
     "Fehler 404 - auf folgende Datei kann nicht zugegriffen werden: setup.run", true},
    {"ServerClosesMidDownload", [](Release &, int) {},
     "Verbindung zum Server wurde unterbrochen. Bitte stellen Sie diese wieder her und versuchen Sie es erneut.", true},
    {"DescriptionEmpty", [](Release &r, int) { r.descriptionOverride = ""; },
     "Aktualisierung abgebrochen. Die Beschreibung der Aktualisierung ist ungültig: mlv_update.inf", false},
    {"DescriptionHuge",
     [](Release &r, int) { r.descriptionOverride = DescriptionFor(r) + QByteArray(100 * 1024, ';'); },
     "Aktualisierung abgebrochen. Die Beschreibung der Aktualisierung ist ungültig: mlv_update.inf", false},
    {"DescriptionMalformed", [](Release &r, int) { r.descriptionOverride = "<html>Moved</html>"; },
     "Aktualisierung abgebrochen. Die Beschreibung der Aktualisierung ist ungültig: mlv_update.inf", false},
    {"DescriptionVersionNotNumbers", [](Release &r, int) { r.version = "2.0-beta"; },
     "Aktualisierung abgebrochen. Die Beschreibung der Aktualisierung ist ungültig: mlv_update.inf", false},
    {"NameWithDotDot",
     [](Release &r, int) {
         // Only the name changes and the bytes stay as they were, so the refusal must come from
         // the name.
         r.files["../evil.run"] = r.files.take("setup.run");
     },
     "Aktualisierung abgebrochen. Die Beschreibung der Aktualisierung ist ungültig: mlv_update.inf", false},
    {"AbsoluteName",
     [](Release &r, int) {
         // Only the stated content and the order carry the absolute name; files keeps setup.run,
         // so the release holds no file to be written under that path.
         r.stated["/tmp/evil.run"] = r.files["setup.run"];
         r.order = {"/tmp/evil.run"};
     },
     "Aktualisierung abgebrochen. Die Beschreibung der Aktualisierung ist ungültig: mlv_update.inf", false},
    {"BackslashName",
     [](Release &r, int) {
         // On Linux a backslash is an ordinary character in a file name, so this one is refused by
         // the rule for names and not by the file system.
         r.stated["sub\\evil.run"] = r.files["setup.run"];
         r.order = {"sub\\evil.run"};
     },
     "Aktualisierung abgebrochen. Die Beschreibung der Aktualisierung ist ungültig: mlv_update.inf", false},
};

// Runs each row of kFailures through the same check with a fresh window. The program and download
// folders are shared by all rows, so whatever one of them leaves behind is noticed.
TEST_F(OnlineUpdateTest, FailuresStopTheUpdateWithTheirMessageAndLeaveNothing)
{
    for (const FailureCase &c : kFailures) {
        SCOPED_TRACE(c.name);
        folder = c.name;
        Release r = simpleRelease();
        // Must come before publish(), which writes the description and signature from the changed
        // release.
        c.make(r, server->port());
        publish(r);
        // This fault lies in the transfer and not in the release, so the row's function is empty
        // and a marker file beside the setup asks the server for it.
        if (QString(c.name) == "ServerClosesMidDownload")
            testsupport::writeFile(root->file(folder + "/setup.run.cut"), "");
        dialogs.clear();
        if (c.asked)
            dialogs.answer(true);
        auto w = window();
        w->CheckNow();
        EXPECT_EQ(w->lastResult(), NetUpdate::Result::Failed);
        EXPECT_EQ(dialogs.lastText(), QString(c.message));
        EXPECT_EQ(dialogs.shown().back().title, "Fehler");
        // A yes still in the queue means the update failed before the question, which is too early
        // for a row with asked set.
        EXPECT_TRUE(dialogs.queueEmpty()) << "the new version was not offered";
        EXPECT_TRUE(dialogs.unexpected().isEmpty()) << dialogs.unexpected().join('\n').toStdString();
        EXPECT_TRUE(downloaded().isEmpty()) << downloaded().join('\n').toStdString();
    }
    EXPECT_TRUE(started().isEmpty());
    EXPECT_FALSE(ended);
    // From the update folder, "../evil.run" would lead here, which is outside the tree that
    // downloaded() searches.
    EXPECT_FALSE(QFileInfo::exists(downloads.file("evil.run")));
}

// Goes through addresses that must be refused before anything is offered. No answer is queued, so
// a question would be out of place in each case.
TEST_F(OnlineUpdateTest, ServerThatCannotBeReachedOrTrustedIsRefused)
{
    publish(simpleRelease());
    const QString unverified =
        "Die Verbindung zum Update-Server ist nicht sicher: sein Zertifikat oder sein Name konnte nicht bestätigt werden.";

    struct Case {
        const char *name;
        QString location;
        QString ca;
        QString message;
    };
    // Serves the same root as the normal server, so the release is there to be found and the
    // certificate is the only difference.
    TestHttpsServer wrongName(wrongCert, root->path());
    ASSERT_GT(wrongName.port(), 0);
    // The two plain http rows expect the address back exactly as it was given, which shows that
    // the protocol is recognised in capitals too. The row without a CA uses the good server, so
    // trust is all that is lacking.
    const Case cases[] = {
        {"unreachable", QString("https://127.0.0.1:%1/x/").arg(ClosedPort()), "default",
         "Zielserver ist nicht erreichbar. Bitte überprüfen Sie Ihre Internet Einstellungen."},
        {"name does not match the certificate", wrongName.url(folder), "default", unverified},
        {"CA not trusted", server->url(folder), "", unverified},
        {"plain http", "http://127.0.0.1:1/x/", "default",
         "Die Update-Adresse http://127.0.0.1:1/x/ wird nicht verwendet: Aktualisierungen werden nur über eine "
         "gesicherte Verbindung (https://) geladen."},
        {"plain http in capitals", "HTTP://127.0.0.1:1/x/", "default",
         "Die Update-Adresse HTTP://127.0.0.1:1/x/ wird nicht verwendet: Aktualisierungen werden nur über eine "
         "gesicherte Verbindung (https://) geladen."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        auto w = window(c.location, c.ca);
        w->CheckNow();
        EXPECT_EQ(w->lastResult(), NetUpdate::Result::Failed);
        EXPECT_EQ(dialogs.lastText(), c.message);
        EXPECT_TRUE(dialogs.unexpected().isEmpty());
    }
    EXPECT_TRUE(downloaded().isEmpty());
}

TEST_F(OnlineUpdateTest, RedirectsToPlainHttpAreNotFollowed)
{
    const QString refused = "Aktualisierung abgebrochen. Der Update-Server leitet auf eine ungesicherte Adresse um.";
    // Nothing listens on this port. If the redirect were followed, the connection would fail with
    // another message than the one expected here.
    const int plainPort = ClosedPort();
    // The description itself, and a file of an offered update.
    for (const QString &redirected : {kDescription, QString("setup.run")}) {
        SCOPED_TRACE(redirected.toStdString());
        folder = "redirect-" + redirected;
        publish(simpleRelease());
        // The marker file's name is that of the redirected file plus ".redirect", and its content
        // is the target address.
        testsupport::writeFile(root->file(folder + "/" + redirected + ".redirect"),
                               QString("http://127.0.0.1:%1/%2").arg(plainPort).arg(redirected).toUtf8());
        dialogs.clear();
        // A redirected description fails before there is anything to offer, so the yes is queued
        // only for the setup file.
        if (redirected == "setup.run")
            dialogs.answer(true);
        auto w = window();
        w->CheckNow();
        EXPECT_EQ(dialogs.lastText(), refused);
        EXPECT_TRUE(dialogs.queueEmpty());
        EXPECT_TRUE(downloaded().isEmpty());
    }
    EXPECT_TRUE(started().isEmpty());
}

TEST_F(OnlineUpdateTest, HttpsLocationInCapitalsReachesTheComponentWithoutItsProtocol)
{
    // No check is started here, so the address is only taken apart and never contacted. URLPath
    // loses the protocol, and urlOf() puts it back in small letters.
    auto w = window("HTTPS://update.example.org/slideshow/");
    EXPECT_EQ(w->component().URLPath, "update.example.org/slideshow/");
    EXPECT_TRUE(w->component().RefusedLocation.isEmpty());
    EXPECT_EQ(w->component().urlOf("mlv_update.inf"), "https://update.example.org/slideshow/mlv_update.inf");
}

TEST_F(OnlineUpdateTest, MissingInstallerIsReportedTheDownloadKeptAndTheProgramEndsAllTheSame)
{
    publish(simpleRelease());
    // SetUp() has written the script, so it has to be removed here to make the start fail.
    QFile::remove(program.file("Update_Execute"));
    auto w = window();
    dialogs.answer(true);
    QString handedOver;
    // Connected before CheckNow(), because the signal arrives during that call and would otherwise
    // be missed.
    QObject::connect(w.get(), &TOnlineUpdate::updaterLaunched, [&](const QString &f) { handedOver = f; });
    w->CheckNow();
    EXPECT_EQ(dialogs.lastText(), "Error starting " + program.file("Update_Execute"));
    EXPECT_EQ(testsupport::readFile(handedOver), simpleRelease().files["setup.run"]);
    EXPECT_TRUE(waitEnded());
}

// Cancelling needs a second yes, and after it neither a partial file nor a started installer may
// remain.
TEST_F(OnlineUpdateTest, CancelDuringTheDownloadAsksAndRemovesWhatCameIn)
{
    Release r;
    r.files["setup.run"] = pattern(2 * 1024 * 1024, 'c');
    publish(r);
    // Together with the 2 MiB size, this marker keeps the download going long enough to be
    // cancelled.
    testsupport::writeFile(root->file(folder + "/setup.run.slow"), "");
    auto w = window();
    // Answers are used in the order they are queued: the first accepts the download, the second
    // confirms the cancel. Swapping their meaning would end the test at the offer.
    dialogs.answer(true);          // download
    dialogs.answer(true);          // yes, cancel
    dialogs.cancelProgressAfter = 2;
    w->CheckNow();
    EXPECT_EQ(w->lastResult(), NetUpdate::Result::Cancelled);
    EXPECT_TRUE(dialogs.texts().contains(
        "Die Aktualisierung ist noch nicht abgeschlossen. Möchten Sie wirklich abbrechen?"));
    EXPECT_TRUE(dialogs.queueEmpty());
    EXPECT_TRUE(downloaded().isEmpty());
    EXPECT_TRUE(started().isEmpty());
    EXPECT_FALSE(ended);
}

// Only Active=1 turns the automatic check on; a missing file, section or key counts as off.
TEST_F(OnlineUpdateTest, AutomaticCheckSwitchAndTheSilentCheckAtStart)
{
    struct Case {
        const char *file;   // Update.ini content, nullptr: no file
        bool on;
    };
    const Case cases[] = {{nullptr, false}, {"[Update]\r\n", false}, {"[Update]\r\nActive=0\r\n", false},
                          {"[Update]\r\nActive=1\r\n", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file ? c.file : "no file");
        // The file of the case before must go, or the case without a file would read old content.
        QFile::remove(settings.file("Update.ini"));
        if (c.file)
            testsupport::writeFile(settings.file("Update.ini"), c.file);
        auto w = window();
        EXPECT_EQ(w->ReadAutoCheck(true), c.on);
        EXPECT_EQ(w->component().Schedule, c.on ? NetUpdate::schStart : NetUpdate::schNone);
    }

    auto w = window();
    w->WriteAutoCheck(true);
    // A new IniFile reads the value back from disk, so this tests what was stored and not what the
    // window remembers.
    EXPECT_EQ(IniFile(settings.file("Update.ini")).ReadString("Update", "Active"), "1");
    w->WriteAutoCheck(false);
    EXPECT_EQ(IniFile(settings.file("Update.ini")).ReadString("Update", "Active"), "0");

    // With the switch on and the installed version current, the check at
    // start shows nothing at all.
    Release r = simpleRelease();
    // Equal to the installed version, so the check ends as up to date. CheckNow() would report
    // that in a message, but the check at start must stay silent.
    r.version = "1.9";
    publish(r);
    testsupport::writeFile(settings.file("Update.ini"), "[Update]\r\nActive=1\r\n");
    dialogs.clear();
    w = window();
    // Comes before CheckAtStart() because reading the switch is what sets Schedule to schStart.
    ASSERT_TRUE(w->ReadAutoCheck(true));
    w->CheckAtStart();
    EXPECT_EQ(w->lastResult(), NetUpdate::Result::UpToDate);
    EXPECT_TRUE(dialogs.shown().empty());
    // It runs once per start.
    EXPECT_EQ(w->component().Schedule, NetUpdate::schNone);
}

TEST_F(OnlineUpdateTest, ConfigureSetsTheComponentUp)
{
    struct Case {
        QString versionText;
        int language;
        QString version;
        QString noNewer;
    };
    // The word "Version" is dropped in any case and with blanks around it, and a bare number is
    // kept. Language 7 gets the German text, the same as language 1.
    const Case cases[] = {
        {"Version 3.2", 1, "3.2", kNoNewer},
        {"  version 3.2 ", 2, "3.2", "No newer version is available."},
        {"VERSION 3.2", 3, "3.2", "No hay ninguna versión más reciente."},
        {"3.2", 4, "3.2", "Non è disponibile una versione più recente."},
        {"Version 3.2", 5, "3.2", "Aucune version plus récente n'est disponible."},
        {"Version 3.2", 7, "3.2", kNoNewer},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        // Built directly and not through window(), so the values checked come from the constructor
        // and Configure() alone.
        TOnlineUpdate w(dialogs);
        w.Configure(c.versionText, settings.file("Update.ini"), c.language, kDescription, "https://example.org/u/");
        const NetUpdate &n = w.component();
        EXPECT_EQ(n.VersionNumber, c.version);
        EXPECT_EQ(n.Schedule, NetUpdate::schNone);
        EXPECT_EQ(n.URLFile, kDescription);
        EXPECT_EQ(n.URLPath, "example.org/u/");
        EXPECT_EQ(n.ThreadPriority, QThread::IdlePriority);
        EXPECT_FALSE(n.CloseEXE || n.LogFile || n.LaunchApp);
        EXPECT_EQ(n.ShowMessages, unsigned(NetUpdate::mAskUpgrade | NetUpdate::mPromptCancel | NetUpdate::mConnLost
                                           | NetUpdate::mHostUnreachable | NetUpdate::mNoFile));
        // The size is asserted first because index 27 is read below. Each text ends in a space, so
        // the expected text has one added.
        ASSERT_EQ(n.MsgStrs.size(), 35);
        for (const QString &m : n.MsgStrs)
            EXPECT_TRUE(m.endsWith(' '));
        EXPECT_EQ(n.MsgStrs[27], c.noNewer + ' ');
    }
}

TEST(UpdateRules, VersionTextsAndFileNames)
{
    // The result is 1, 0 or -1 for newer, equal or older, and nullopt when a part is empty or not
    // a number. ComparableVersion() cuts "1.2.0 beta" down to its leading number and turns an
    // empty text into "0".
    EXPECT_EQ(CompareVersions("1.10", "1.9"), 1);
    EXPECT_EQ(CompareVersions("1.2", "1.2.0"), 0);
    EXPECT_EQ(CompareVersions("0.99", "1"), -1);
    EXPECT_EQ(CompareVersions("1.x", "1"), std::nullopt);
    EXPECT_EQ(CompareVersions("1..2", "1"), std::nullopt);
    EXPECT_EQ(ComparableVersion("1.2.0 beta"), "1.2.0");
    EXPECT_EQ(ComparableVersion(""), "0");

    // Several dots, hyphens and umlauts are allowed inside a name.
    for (const char *good : {"setup.run", "Melvora-2.0.1.tar.gz", "Einführung.pdf"})
        EXPECT_TRUE(IsSafeUpdateFileName(good)) << good;
    // Refused are empty names, names starting with a dot, both kinds of slash and line breaks.
    for (const char *bad : {"", ".", "..", "../x", "a/b", "/etc/passwd", "a\\b", "..x", ".hidden", "a\nb"})
        EXPECT_FALSE(IsSafeUpdateFileName(bad)) << bad;

    // The minutes 1 and 5 become "1.05" because %.2d pads to two digits. %.2n follows the German
    // locale, so 1234.5 becomes "1.234,50", and %% gives a single percent sign.
    EXPECT_EQ(FormatUpdateMessage("Fortschritt: %d.%.2d min (%.2n von %.2n Kb) %s %%", {1, 5, 1234.5, 2048.0, "x"},
                                  UpdateTexts::locale(1)),
              "Fortschritt: 1.05 min (1.234,50 von 2.048,00 Kb) x %");
}

} // namespace
