/*
 * Runs the gallery window through real builds and checks what the user would see and what lands on
 * disk. SetUp() gives each test a fresh account, two pictures and a settings file naming the
 * output folder. The tests then build on that: one goes on to upload the result to a local FTP
 * server, one makes the build fail, and one opens the built pages in the preview window. Builds,
 * uploads and page loads finish later, so each is awaited through a signal spy.
 */
#include "../app/AppFixture.h"
#include "FtpTestServer.h"
#include "GalleryFixture.h"

#include "gallery/fFTP.h"
#include "gallery/fHTML.h"
#include "util/JpegIO.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

// The gallery window and its upload window over a fresh account, driven as
// a user drives them.
namespace {

using testsupport::readFile;

class GalleryWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The dialogs go into ctx before the account starts with it; the input is filled
        // afterwards because it reads ctx.folders.
        ctx.dialogs = &dialogs;
        account.start(ctx, "Melvora");
        QFile::copy("/usr/share/javascript/jquery/jquery.min.js", account.program.file("slidescript/jquery.min.js"));
        QDir().mkpath(account.home.file("pictures"));
        for (const char *name : {"See.jpg", "Berg.jpg"}) {
            QImage image(400, 300, QImage::Format_RGB32);
            image.fill(QColor(50, 100, 150));
            // A fatal failure in SetUp() makes GoogleTest skip the test body, so no test runs
            // without its pictures.
            ASSERT_TRUE(JpegIO::saveFile(image, account.home.file(QString("pictures/") + name), 90));
        }
        input.programFolder = ctx.folders.programFolder;
        input.title = "Urlaub";
        // An entry is the picture's path, then " | " and a text, as in ".../pictures/See.jpg | Am
        // See".
        input.entries = {account.home.file("pictures/See.jpg") + " | Am See", account.home.file("pictures/Berg.jpg") + " | Gipfel"};
        input.programName = "Melvora Deluxe";
        input.settingsFile = ctx.folders.settingsFolder + "Gallery_Diashow_0002.ini";
        // Only OutputPath is set, so other values a window shows at first do not come from this
        // file.
        testsupport::writeFile(input.settingsFile, ("[SETTINGS]\r\nOutputPath=" + account.home.file("web") + "\r\n").toUtf8());
    }

    // ctx points to dialogs, and the windows are built on ctx. The windows are locals of the test
    // bodies, so they are gone before these members are destroyed.
    FreshAccount account;
    AppContext ctx;
    ScriptedDialogs dialogs;
    THTMLForm::Input input;
};

TEST_F(GalleryWindows, BuildFromTheWindowThenUploadIt)
{
    THTMLForm form(ctx);
    form.showPreviewAfterBuild = false;
    form.showWith(input);
    EXPECT_EQ(form.windowTitle(), "Melvora Deluxe - Urlaub");
    EXPECT_EQ(form.PicProRowMaskEdit->text(), "4");
    EXPECT_TRUE(form.RahmenCheckBox->isChecked());
    EXPECT_EQ(form.PathEdit->text(), account.home.file("web"));

    // A row count of 0 is shown and used as 1; the frame is switched off.
    form.PicProRowMaskEdit->clear();
    // The field was emptied first, as typed keys are added to the text already there.
    QTest::keyClicks(form.PicProRowMaskEdit, "0");
    EXPECT_EQ(form.PicProRowMaskEdit->text(), "1");
    EXPECT_EQ(form.settings().picProRow, 1);
    form.RahmenCheckBox->click();
    form.ComboBox1->setCurrentIndex(2);

    // The spy must exist before the click. wait() succeeds only on a signal that arrives while it
    // runs, here within 60 seconds.
    QSignalSpy built(&form, &THTMLForm::buildFinished);
    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    // The build runs off the interface thread: the window answers meanwhile.
    EXPECT_FALSE(form.BitBtn1->isEnabled());
    ASSERT_TRUE(built.wait(60000));
    EXPECT_TRUE(form.BitBtn1->isEnabled());
    EXPECT_TRUE(QFile::exists(account.home.file("web/gallery.html")));
    EXPECT_EQ(QImage(account.home.file("web/next.gif")).height(), 32);
    const QByteArray saved = readFile(input.settingsFile);
    // These three lines trace back to the input above: the typed 0 is saved as 1, the frame click
    // as FALSE, and index 2 of the combo box as Buttons=2.
    EXPECT_TRUE(saved.contains("PicProRow=1\r\n")) << saved.constData();
    EXPECT_TRUE(saved.contains("ShapeVisible=FALSE\r\n"));
    EXPECT_TRUE(saved.contains("Buttons=2\r\n"));
    // Compares only the number of files in the two folders, not their names or contents.
    EXPECT_EQ(QDir(form.workingFolder()).entryList(QDir::Files).size(),
              QDir(account.home.file("web")).entryList(QDir::Files).size());

    // The upload window: password as dots, plain FTP only with a visible warning.
    TFTPForm *ftp = form.BitBtn2Click();
    ASSERT_NE(ftp, nullptr);
    EXPECT_EQ(ftp->Edit3->echoMode(), QLineEdit::Password);
    EXPECT_EQ(ftp->Edit4->text(), "21");
    // isVisible() is also false while the parent window is hidden. The check after the click
    // therefore proves that the upload window itself is open too.
    EXPECT_FALSE(ftp->PlainFtpWarningLabel->isVisible());
    ftp->PlainFtpCheckBox->click();
    EXPECT_TRUE(ftp->PlainFtpWarningLabel->isVisible());

    FtpTestServer server(account.home.file("ftp"));
    ASSERT_GT(server.port(), 0);
    QDir().mkpath(account.home.file("ftp/galerie"));
    ftp->Edit1->setText("127.0.0.1");
    ftp->Edit2->setText("melvora");
    // The test server's own port replaces the preset 21.
    ftp->Edit4->setText(QString::number(server.port()));
    // Entered with a capital, yet the uploaded files are looked for further down in ftp/galerie,
    // the lower-case folder created above.
    ftp->Edit5->setText("Galerie");

    // A wrong password: the failed-login text, and the window closes.
    ftp->Edit3->setText("falsch");
    {
        // The block ends this spy before the next attempt declares its own. The pointer ftp is not
        // used again after it, since the window closes.
        QSignalSpy finished(ftp, &TFTPForm::uploadFinished);
        QTest::mouseClick(ftp->UploadBtn, Qt::LeftButton);
        ASSERT_TRUE(finished.wait(60000));
    }
    EXPECT_TRUE(dialogs.lastText().startsWith(ctx.Translate(10028))) << dialogs.lastText().toStdString();
    // The account was saved with the run, without the password.
    const QByteArray withAccount = readFile(input.settingsFile);
    EXPECT_TRUE(withAccount.contains("[FTP]\r\nhost=127.0.0.1\r\n")) << withAccount.constData();
    EXPECT_FALSE(withAccount.contains("falsch"));

    // Port and folder are not entered again, so the second upload depends on the values kept from
    // the first run; only the password has to be retyped.
    TFTPForm *second = form.BitBtn2Click();
    EXPECT_EQ(second->Edit1->text(), "127.0.0.1");
    EXPECT_TRUE(second->PlainFtpCheckBox->isChecked());
    second->Edit3->setText("geheim");
    QSignalSpy finished(second, &TFTPForm::uploadFinished);
    QTest::mouseClick(second->UploadBtn, Qt::LeftButton);
    ASSERT_TRUE(finished.wait(60000));
    // The signal's first argument carries the outcome as a number.
    EXPECT_EQ(finished.first().first().toInt(), int(FtpUpload::Outcome::Done));
    // See.jpg is stored as see.jpg in the web folder, and the upload must match it byte for byte.
    EXPECT_EQ(readFile(account.home.file("ftp/galerie/see.jpg")), readFile(account.home.file("web/see.jpg")));
    EXPECT_EQ(readFile(account.home.file("ftp/galerie/gallery.html")), readFile(account.home.file("web/gallery.html")));

    // "Close" empties the working folder; a built gallery answers OK.
    form.BitBtn3Click();
    EXPECT_TRUE(QDir(form.workingFolder()).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(GalleryWindows, UnwritableOutputFolderIsReported)
{
    // A plain file stands where a folder is needed, so blocker/web cannot be created, whatever
    // rights the user running the test has.
    testsupport::writeFile(account.home.file("blocker"), "x");
    // Replaces the settings from SetUp() before the window is shown with them.
    testsupport::writeFile(input.settingsFile, ("[SETTINGS]\r\nOutputPath=" + account.home.file("blocker/web") + "\r\n").toUtf8());
    THTMLForm form(ctx);
    form.showPreviewAfterBuild = false;
    form.showWith(input);
    QSignalSpy built(&form, &THTMLForm::buildFinished);
    form.BitBtn1Click();
    // buildFinished is expected after a failed build as well; the reason is then read from the
    // last dialog.
    ASSERT_TRUE(built.wait(60000));
    EXPECT_TRUE(dialogs.lastText().contains(account.home.file("blocker/web"))) << dialogs.lastText().toStdString();
    form.BitBtn3Click();
    // Without a successful build, closing gives Rejected, where the first test gets Accepted.
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

} // namespace

#include "gallery/fWebbrowser.h"

#include <QWebEngineView>

namespace {

TEST_F(GalleryWindows, PreviewShowsTheInfoLineOnTheSlideshowPageOnly)
{
    THTMLForm form(ctx);
    form.showPreviewAfterBuild = false;
    form.showWith(input);
    QSignalSpy built(&form, &THTMLForm::buildFinished);
    form.BitBtn1Click();
    ASSERT_TRUE(built.wait(60000));

    TWebbroserForm preview(ctx);
    // One spy serves all three page loads, because each wait() needs a further signal beyond those
    // already recorded.
    QSignalSpy navigated(&preview, &TWebbroserForm::navigated);
    preview.showAt(QUrl::fromLocalFile(account.home.file("web/gallery.html")), "Melvora Deluxe - Urlaub",
                   "Info: Slideshow arbeitet nur online korrekt!");
    ASSERT_TRUE(navigated.wait(60000));
    EXPECT_EQ(preview.windowTitle(), "Melvora Deluxe - Urlaub");
    EXPECT_EQ(preview.AddressLabel->text(), "  " + QUrl::fromLocalFile(account.home.file("web/gallery.html")).toDisplayString());
    // The info text was already handed over in showAt(), but on gallery.html its panel stays
    // hidden.
    EXPECT_FALSE(preview.SlidshowInfoPanel->isVisible());
    EXPECT_EQ(preview.CloseBtn->text(), ctx.Translate(3514) + " (Esc)");

    preview.WebBrowser1->load(QUrl::fromLocalFile(account.home.file("web/slideshow.html")));
    ASSERT_TRUE(navigated.wait(60000));
    EXPECT_TRUE(preview.SlidshowInfoPanel->isVisible());
    EXPECT_EQ(preview.SlidshowInfoPanel->text(), "Info: Slideshow arbeitet nur online korrekt!");

    // Going back from slideshow.html must hide the panel again, so its state follows the current
    // page and not just the first load.
    QTest::mouseClick(preview.BackBtn, Qt::LeftButton);
    ASSERT_TRUE(navigated.wait(60000));
    EXPECT_FALSE(preview.SlidshowInfoPanel->isVisible());
    EXPECT_TRUE(preview.currentAddress().toString().endsWith("gallery.html"));

    QTest::keyClick(&preview, Qt::Key_Escape);
    EXPECT_FALSE(preview.isVisible());
}

} // namespace
