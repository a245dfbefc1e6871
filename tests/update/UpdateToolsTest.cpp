// What works around the update check: the main window's "Update" menu,
// melvora-make update-check for scripts, and the maintainer's signing tool
// whose output the program must accept.

#include "UpdateFixture.h"

#include "AppFixture.h"
#include "mainwindow/UpdateCommands.h"
#include "mainwindow/fMain.h"
#include "update/OnlineUpdate.h"
#include "util/IniFile.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTest>

using testsupport::TempFolder;

namespace {

// The suite shares one site, so the certificates, key and server are made once. Tests stay apart
// by publishing into folders of their own: "cli", "tool", "menu" and "atstart".
class UpdateToolsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        site = new UpdateTestSite;
        certs = &site->certs;
        root = &site->root;
        key = &site->key;
        server = &site->server;
    }
    // Members are destroyed in reverse order, so the server process ends before its root folder
    // and certificates go.
    static void TearDownTestSuite() { delete site; }
    // A fatal failure here keeps the test body from running, so no test works against a server
    // that never reported its port.
    void SetUp() override { ASSERT_TRUE(site->ok()); }

    static Release release(const QString &version)
    {
        Release r;
        r.version = version;
        r.files["setup.run"] = QByteArray(64 * 1024, 's');
        return r;
    }

    static inline UpdateTestSite *site = nullptr;
    static inline TestCertificates *certs = nullptr;
    static inline TempFolder *root = nullptr;
    static inline TestSigningKey *key = nullptr;
    static inline TestHttpsServer *server = nullptr;
};

// Runs the real command once per case and compares the exit code and the start of its output. The
// cases expect 1 for a newer version, 0 for nothing newer and 2 for a failed check or wrong
// arguments.
TEST_F(UpdateToolsTest, UpdateCheckCommandPrintsBothVersionsAndAnswersByExitCode)
{
    // Both descriptions lie in one folder, so the edition alone decides which is read: Melvora is
    // offered 1.4.2, Lumetra 1.0.0.
    Publish(root->file("cli"), "mlv_update.inf", release("1.4.2"), *key);
    Publish(root->file("cli"), "lmt_update.inf", release("1.0.0"), *key);
    struct Case {
        QStringList args;
        int exitCode;
        QString output;   // start of the output
    };
    const QStringList trusted = {"--location", server->url("cli"), "--ca", certs->caFile(), "--public-key",
                                 key->publicKeyBase64()};
    // "Version 1.4.1" has to be read as 1.4.1, and 1.0 has to count as equal to 1.0.0. The fifth
    // case passes the public key of a fresh pair, which cannot match the signature made with the
    // suite's key.
    const Case cases[] = {
        {QStringList{"--edition", "Melvora", "--version", "Version 1.4.1"} + trusted, 1,
         "installed: 1.4.1\noffered: 1.4.2\n"},
        {QStringList{"--edition", "Melvora", "--version", "1.4.2"} + trusted, 0, "installed: 1.4.2\noffered: 1.4.2\n"},
        {QStringList{"--edition", "Lumetra", "--version", "1.0"} + trusted, 0, "installed: 1.0\noffered: 1.0.0\n"},
        {QStringList{"--edition", "Melvora", "--version", "1.0", "--location", QString("https://127.0.0.1:%1/").arg(ClosedPort()),
                     "--ca", certs->caFile(), "--public-key", key->publicKeyBase64()},
         2, "installed: 1.0\nmelvora-make update-check: Host is unreachable."},
        {QStringList{"--edition", "Melvora", "--version", "1.0", "--location", server->url("cli"), "--ca",
                     certs->caFile(), "--public-key", TestSigningKey().publicKeyBase64()},
         2, "installed: 1.0\nmelvora-make update-check: Update cancelled. The update description carries no valid signature"},
        {{"--edition", "Melvora", "--bogus", "x"}, 2, "usage: melvora-make update-check"},
    };
    TempFolder home;   // no settings of the user's own
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        env.insert("XDG_DATA_HOME", home.file("share"));
        p.setProcessEnvironment(env);
        // Error messages join the normal output, so one string can hold the "installed:" line and
        // the error that follows it.
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(testsupport::binDir() + "/melvora-make", QStringList{"update-check"} + c.args);
        // A command that hangs ends the whole test, since the exit code means nothing before the
        // process has finished.
        ASSERT_TRUE(p.waitForFinished(60000));
        const QString out = QString::fromUtf8(p.readAll());
        EXPECT_EQ(p.exitCode(), c.exitCode) << out.toStdString();
        EXPECT_TRUE(out.startsWith(c.output)) << out.toStdString();
    }
}

// Follows a release all the way: the script signs a folder, the server hands it out, and
// TOnlineUpdate checks, downloads and starts the setup.
TEST_F(UpdateToolsTest, SigningToolMakesAReleaseTheProgramAcceptsAndInstalls)
{
    // The private key is kept outside the server root, so it is not among the files served.
    TempFolder secrets;
    ASSERT_TRUE(key->writePrivatePem(secrets.file("key.pem")));
    const QString folder = root->file("tool");
    testsupport::writeFile(folder + "/Melvora-3.0-setup.run", QByteArray(200 * 1024, 'm'));
    testsupport::writeFile(folder + "/notes.txt", "3.0\n");
    QByteArray out;
    ASSERT_EQ(testsupport::runProgram(QStringLiteral(MELVORA_SOURCE_DIR) + "/scripts/make-update-description",
                                      {"--key", secrets.file("key.pem"), "--version", "3.0", "--setup",
                                       "Melvora-3.0-setup.run", folder},
                                      &out),
              0)
        << out.toStdString();
    // The tool derives this line from the PEM file, so a match shows that it read the same key
    // pair the program is given below.
    EXPECT_TRUE(out.contains("UpdatePublicKey=" + key->publicKeyBase64().toLatin1())) << out.toStdString();

    // A file name the program would refuse is refused by the tool as well.
    testsupport::writeFile(root->file("badtool/.hidden"), "x");
    EXPECT_NE(testsupport::runProgram(QStringLiteral(MELVORA_SOURCE_DIR) + "/scripts/make-update-description",
                                      {"--key", secrets.file("key.pem"), "--version", "3.0", root->file("badtool")}),
              0);

    TempFolder program, downloads;
    // This script takes the place of the installer starter: it writes its first argument, the path
    // of the setup, to started.txt beside itself.
    testsupport::writeFile(program.file("Update_Execute"), "#!/bin/sh\necho \"$1\" > \"$(dirname \"$0\")/started.txt\"\n");
    QFile::setPermissions(program.file("Update_Execute"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The tool ran once and was given no edition, so its output has to serve both description
    // names.
    for (const QString edition : {"mlv_update.inf", "lmt_update.inf"}) {
        SCOPED_TRACE(edition.toStdString());
        // Without this, the second round could pass on the file left by the first.
        QFile::remove(program.file("started.txt"));
        ScriptedDialogs dialogs;
        dialogs.answer(true);
        TOnlineUpdate w(dialogs);
        bool ended = false;
        // The hook replaces ending the process, which would take the test down with it, and tells
        // the wait below that the update got that far.
        w.endProcess = [&] { ended = true; };
        w.setProgramFolder(program.path());
        w.setSafety(certs->caFile(), key->publicKeyBase64(), downloads.file("u"));
        // The installed 2.9.9 is lower than the published 3.0, so the update is offered.
        w.Configure("Version 2.9.9", downloads.file("Update.ini"), 2, edition, server->url("tool"));
        w.CheckNow();
        // qWaitFor() keeps the event loop running while it waits; on a timeout the dialog texts
        // tell how far the update came.
        EXPECT_TRUE(QTest::qWaitFor([&] { return ended; }, testsupport::kPatientMs)) << dialogs.texts().join('\n').toStdString();
        const QString setup = QString::fromUtf8(testsupport::readFile(program.file("started.txt"))).trimmed();
        EXPECT_TRUE(setup.endsWith("/Melvora-3.0-setup.run")) << setup.toStdString();
        // The downloaded setup must match the published 204800 bytes in full, and notes.txt must
        // lie beside it although only the setup is started.
        EXPECT_EQ(testsupport::readFile(setup), QByteArray(200 * 1024, 'm'));
        EXPECT_EQ(testsupport::readFile(QFileInfo(setup).path() + "/notes.txt"), "3.0\n");
    }
}

// The main window on a fresh account whose update location is the test
// server.
struct UpdateWindow {
    // The form is declared last and so destroyed first, while the context and dialogs it was given
    // still exist.
    FreshAccount account;
    AppContext ctx;
    ScriptedDialogs dialogs;
    std::unique_ptr<TMainForm> form;

    // A null updateIni writes no Update.ini, which leaves the update switch at its default.
    UpdateWindow(const QString &location, const QString &caFile, const QString &publicKey, const char *updateIni)
    {
        ctx.dialogs = &dialogs;
        account.start(ctx, "Melvora");
        ctx.settings.updateLocation = location;
        ctx.settings.updateCAFile = caFile;
        ctx.settings.updatePublicKey = publicKey;
        // The file has to be there before the form is made, because the menu switch is expected to
        // show its value right after construction.
        if (updateIni)
            testsupport::writeFile(ctx.folders.settingsFolder + "Update.ini", updateIni);
        form = std::make_unique<TMainForm>(ctx);
        // Both the window and its updater can end the process, so both hooks are emptied.
        form->endProcess = [] {};
        form->updateCommands().onlineUpdate().endProcess = [] {};
    }
};

TEST_F(UpdateToolsTest, MainWindowMenuChecksAndKeepsTheSwitch)
{
    Publish(root->file("menu"), "mlv_update.inf", release("1.0.0"), *key);   // what ver.ini says
    UpdateWindow w(server->url("menu"), certs->caFile(), key->publicKeyBase64(), nullptr);
    TMainForm &f = *w.form;
    // trigger() does nothing on a disabled action, so the steps below would fail without showing
    // why.
    ASSERT_TRUE(f.nachUpdatesuchen1->isEnabled());
    ASSERT_TRUE(f.automatischeUpdatesuche1->isEnabled());
    EXPECT_FALSE(f.automatischeUpdatesuche1->isChecked());
    const TOnlineUpdate &u = f.updateCommands().onlineUpdate();
    EXPECT_EQ(u.component().URLFile, "mlv_update.inf");
    EXPECT_EQ(u.settingsFile(), w.ctx.folders.settingsFolder + "Update.ini");

    f.automatischeUpdatesuche1->trigger();
    EXPECT_TRUE(f.automatischeUpdatesuche1->isChecked());
    // A new IniFile reads the value back from disk, which shows that each click is saved at once
    // and not only when the window closes.
    EXPECT_EQ(IniFile(u.settingsFile()).ReadString("Update", "Active"), "1");
    f.automatischeUpdatesuche1->trigger();
    EXPECT_EQ(IniFile(u.settingsFile()).ReadString("Update", "Active"), "0");

    // A running production is asked about first; No keeps it and checks nothing.
    bool running = true, stopped = false;
    w.ctx.productionRunning = [&] { return running; };
    // Clearing running lets the window see that the production has really ended once it asks
    // again.
    w.ctx.stopProduction = [&] { stopped = true; running = false; };
    w.dialogs.answer(false);
    f.nachUpdatesuchen1->trigger();
    ASSERT_EQ(w.dialogs.shown().size(), 1u);
    EXPECT_EQ(w.dialogs.lastText(), "Die Erstellung des Melvoraes läuft gerade, wollen Sie diese abbrechen?");
    EXPECT_FALSE(stopped);
    // Yes stops it, then the check runs and says there is nothing newer.
    w.dialogs.clear();
    w.dialogs.answer(true);
    // The result is read right after trigger(), without a wait, so a check started from the menu
    // has to finish within this call.
    f.nachUpdatesuchen1->trigger();
    EXPECT_TRUE(stopped);
    EXPECT_EQ(w.dialogs.lastText(), "Es ist keine neuere Version verfügbar!");
}

// The version 7.0 is newer than the program's own, so the check made at the start has something to
// ask about.
TEST_F(UpdateToolsTest, SwitchOnChecksOnceAfterStart)
{
    Publish(root->file("atstart"), "mlv_update.inf", release("7.0"), *key);
    UpdateWindow w(server->url("atstart"), certs->caFile(), key->publicKeyBase64(), "[Update]\r\nActive=1\r\n");
    EXPECT_TRUE(w.form->automatischeUpdatesuche1->isChecked());
    // The answer is set after the window is built and still counts, because the check only comes
    // once the event loop runs in the wait below.
    w.dialogs.answer(false);   // not now
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.dialogs.shown().empty(); }, testsupport::kPatientMs));
    EXPECT_TRUE(w.dialogs.lastText().startsWith("Eine neue Version ist verfügbar.")) << w.dialogs.lastText().toStdString();
    // Declined shows that the check itself succeeded and that the No ended it; a failed check
    // would give another result.
    EXPECT_EQ(w.form->updateCommands().onlineUpdate().lastResult(), NetUpdate::Result::Declined);
}

} // namespace
