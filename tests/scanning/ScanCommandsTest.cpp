/*
 * Drives the scan commands of the main window from the menu action to their result, with the SANE
 * test backend in place of a scanner and scripted answers in place of dialogs. Every test
 * configures the backend first, then builds a Window, queues the answers the command will ask for
 * and triggers the action. The outcome is read from the recorded dialogs, the slideshow, the
 * settings on disk and the picture files. The answers have to be queued beforehand because a
 * command asks while trigger() is still running.
 */
#include "mainwindow/SlideshowLifecycle.h"
#include "mainwindow/fMain.h"
#include "mainwindow/fNew.h"
#include "util/IniFile.h"
#include "util/JpegIO.h"

#include "AppFixture.h"
#include "SaneTestBackend.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

// The main window with a new, empty slideshow open.
struct Window {
    FreshAccount account;
    AppContext ctx;
    ScriptedDialogs dialogs;
    // Declared last and so destroyed first, while the context and the dialogs it was set up with
    // still exist.
    std::unique_ptr<TMainForm> form;

    Window()
    {
        ctx.dialogs = &dialogs;
        account.start(ctx, "Lumetra", "de_DE");
        form = std::make_unique<TMainForm>(ctx);
        // An empty hook, so a form that calls it leaves the test process running.
        form->endProcess = [] {};
        // Stands in for running the dialog modally: it types a name, clicks the button and returns
        // the result the click left behind. The cast holds only for TNewForm, so no other dialog
        // may come through this hook. It has to be in place before life().New() below.
        life().execDialog = [](QDialog &d) {
            auto &n = static_cast<TNewForm &>(d);
            n.Edit1->setText("Gescannt");
            n.BitBtn1->click();
            return d.result();
        };
        form->show();
        life().New();
        QApplication::processEvents();
        // Forgets what creating the slideshow recorded, so shown()[0] in a test is the first
        // dialog of the command itself.
        dialogs.clear();
    }
    ~Window() { form->hide(); }

    SlideshowLifecycle &life() { return form->lifecycle(); }
    QString scanFile() const { return ctx.folders.settingsFolder + "DScan.jpg"; }
    QString savedDevice() const
    {
        // Opens the file anew on each call, so the answer is what has reached the disk.
        return IniFile(ctx.folders.settingsFolder + "Generator.ini").ReadString("SETTINGS", "ScanDevice");
    }
};

TEST(ScanCommands, ChosenDriverIsKeptInTheProgramSettings)
{
    SaneTestBackend::configure("number_of_devices 2");
    Window w;
    w.dialogs.answer(QString("Noname frontend-tester (test:1)"));
    w.form->TreiberAuswaehlen1->trigger();
    ASSERT_EQ(w.dialogs.shown().size(), 1u);
    EXPECT_EQ(w.dialogs.shown()[0].kind, "item");
    EXPECT_EQ(w.dialogs.shown()[0].text, w.ctx.Translate(7171));
    EXPECT_EQ(w.dialogs.shown()[0].title, w.ctx.Translate(7013));
    // Only the device name from the brackets of the chosen entry is stored, not the whole label.
    EXPECT_EQ(w.savedDevice(), "test:1");

    // Cancelling the choice keeps it.
    w.dialogs.answer(QString());
    w.form->TreiberAuswaehlen1->trigger();
    EXPECT_EQ(w.savedDevice(), "test:1");
    EXPECT_TRUE(w.dialogs.unexpected().isEmpty());
}

TEST(ScanCommands, ScannedPictureIsAppendedAndTheScanFileRemoved)
{
    SaneTestBackend::configure("test-picture \"Color pattern\"\nresolution 50");
    Window w;
    w.form->EinlesenStarten1->trigger();   // no driver chosen: the first scanner
    EXPECT_TRUE(w.dialogs.shown().empty()) << w.dialogs.lastText().toStdString();

    // A reference, so the second scan further down shows up in it without fetching the slideshow
    // again.
    const Slideshow &show = w.life().show();
    ASSERT_EQ(show.pictures.size(), 1u);
    const QString copy = show.pictures[0].GPath;
    EXPECT_TRUE(copy.startsWith(show.folder + "/")) << copy.toStdString();
    const QImage scanned = JpegIO::decodeFile(copy);
    // 80 / 25.4 * 300 = 944.9 and 100 / 25.4 * 300 = 1181.1, hence the tolerance of one pixel. The
    // backend was configured for 50 dpi, which would give about 157 pixels, so the size also shows
    // that the command sets the resolution itself.
    EXPECT_NEAR(scanned.width(), 945, 1);   // 80 mm at 300 dpi
    EXPECT_NEAR(scanned.height(), 1181, 1);
    EXPECT_FALSE(QFileInfo::exists(w.scanFile()));
    EXPECT_EQ(w.form->InputGrid->rowCount(), 1);
    EXPECT_TRUE(w.ctx.modified);
    // The picture list is saved as by every command that adds pictures.
    EXPECT_TRUE(QFileInfo::exists(show.folder + "/Pictures.ini"));

    // A second scan goes after the first, under a name of its own.
    w.form->EinlesenStarten1->trigger();
    ASSERT_EQ(show.pictures.size(), 2u);
    EXPECT_NE(show.pictures[1].GPath, copy);
    EXPECT_TRUE(QFileInfo::exists(show.pictures[1].GPath));
    EXPECT_TRUE(QFileInfo::exists(copy));
    EXPECT_EQ(w.form->InputGrid->rowCount(), 2);
}

TEST(ScanCommands, ScannerErrorIsShownAndNothingAdded)
{
    // The chosen scanner is no longer there.
    SaneTestBackend::configure("number_of_devices 1");
    Window w;
    // Written after the window is up, so the error below needs a command that looks the device up
    // when it is triggered. With one device configured there is no "test:7", and falling back to
    // the first scanner would add a picture.
    IniFile settings(w.ctx.generatorIni());
    settings.WriteString("SETTINGS", "ScanDevice", "test:7");
    ASSERT_TRUE(settings.UpdateFile());
    w.form->EinlesenStarten1->trigger();
    ASSERT_EQ(w.dialogs.shown().size(), 1u);
    EXPECT_EQ(w.dialogs.shown()[0].text, "Meldung:\n Invalid argument");
    EXPECT_EQ(w.dialogs.shown()[0].title, "Error");
    EXPECT_TRUE(w.life().show().pictures.empty());
    EXPECT_FALSE(QFileInfo::exists(w.scanFile()));
}

TEST(ScanCommands, NoScannerSaysSo)
{
    SaneTestBackend::configureNoScanner();
    Window w;
    w.form->EinlesenStarten1->trigger();
    // Choosing a driver offers the network search; nothing there either.
    w.dialogs.answer(QString("Scanner im Netzwerk suchen ..."));
    w.form->TreiberAuswaehlen1->trigger();
    // The first 7170 comes from the scan command, 7171 is the driver choice, and the second 7170
    // is the outcome of the network search picked there.
    EXPECT_EQ(w.dialogs.texts(), QStringList({w.ctx.Translate(7170), w.ctx.Translate(7171), w.ctx.Translate(7170)}));
    EXPECT_TRUE(w.dialogs.unexpected().isEmpty()) << w.dialogs.unexpected().join(' ').toStdString();
    EXPECT_TRUE(w.life().show().pictures.empty());
    EXPECT_TRUE(w.savedDevice().isEmpty());
}

} // namespace
