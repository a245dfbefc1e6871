/*
 * Checks the window in which the user ticks slideshow folders, against real folders on disk.
 * ChooserFixture starts an account and adds folders below its slideshow root, and a TExportForm on
 * the same context lists them when refill() is called or the window is shown. The modal use goes
 * through chooseSlideshows(), where a lambda in execDialog takes the place of the event loop,
 * clicks and answers the result code. Messages end in the fixture's ScriptedDialogs, where their
 * texts can be read back.
 */
#include "project/fExport.h"

#include "AppFixture.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

// A started account whose slideshow root holds a mix of folders the
// chooser must and must not offer.
struct ChooserFixture {
    FreshAccount account;
    AppContext ctx;
    ScriptedDialogs dialogs;

    explicit ChooserFixture(const QString &locale = "de_DE")
    {
        // ctx keeps a pointer to a member of this same struct, so a copied fixture would still
        // point at the first one's dialogs.
        ctx.dialogs = &dialogs;
        account.start(ctx, "Lumetra", locale);
    }

    // The folder name is appended to slideshowRoot as it is, so the root has to end in a slash.
    // Without the INI file the result is a plain folder, which the chooser must leave out.
    void show(const QString &folder, const QString &title, bool withIni = true) const
    {
        const QString dir = ctx.folders.slideshowRoot + folder;
        QDir().mkpath(dir);
        if (withIni)
            testsupport::writeFile(dir + "/Diashow.ini", "[DIASHOW]\r\nTitel=" + title.toLatin1() + "\r\n");
    }
};

TEST(ExportChooser, OffersSlideshowsButNotPackagesRecyclingOrPlainFolders)
{
    ChooserFixture f;
    f.show("Diashow_0002", "Urlaub");
    f.show("CDROM-Diashow_0002", "Urlaub auf CD");
    f.show("Del_Alt", "Alt");
    f.show("Diashow_0003", "", false);
    TExportForm form(f.ctx);
    form.refill();

    QStringList folders;
    // An entry is the folder, a blank and the title: "Diashow_0002 Urlaub" gives "Diashow_0002".
    for (const QString &entry : form.listedEntries())
        folders << entry.section(' ', 0, 0);
    folders.sort();
    // The example slideshow of the fresh account and the one made here.
    EXPECT_EQ(folders, QStringList({"Diashow_0001", "Diashow_0002"}));
    EXPECT_TRUE(form.listedEntries().contains("Diashow_0002 Urlaub"));
    EXPECT_EQ(form.windowTitle(), "Auswahl Diashow");
    EXPECT_EQ(form.BitBtn1->text(), "Auswahl Bilder");
    EXPECT_EQ(form.size(), QSize(311, 406));
    EXPECT_TRUE(form.windowFlags() & Qt::Tool);
}

TEST(ExportChooser, ButtonNeedsATickAndAnswersTheTickedFolders)
{
    ChooserFixture f("en_GB");
    f.show("Slideshow_0002", "Summer");
    f.show("Slideshow_0003", "Winter");
    TExportForm form(f.ctx);

    int rounds = 0;
    form.execDialog = [&](QDialog &d) {
        auto &c = static_cast<TExportForm &>(d);
        EXPECT_EQ(c.Label1->text(), "Please select the slideshows for the CD-ROM:");
        EXPECT_TRUE(c.checkedEntries().isEmpty());
        // Nothing ticked: the message, and the window stays.
        c.BitBtn1->click();
        EXPECT_EQ(f.dialogs.lastText(), "Please select at least one slideshow first.");
        // Still 0, so the refused click has not closed the dialog with a result.
        EXPECT_EQ(c.result(), 0);
        ++rounds;
        c.setChecked("Slideshow_0003");
        c.setChecked("Slideshow_0002");
        c.BitBtn1->click();
        return c.result();
    };
    QStringList chosen = form.chooseSlideshows(TExportForm::kCdRomInstruction);
    chosen.sort();
    EXPECT_EQ(chosen, QStringList({"Slideshow_0002", "Slideshow_0003"}));
    // One message in all: the second click, with two ticks set, raised none.
    EXPECT_EQ(f.dialogs.texts().size(), 1);

    // A second use starts without ticks; closing without a choice answers nothing.
    form.execDialog = [&](QDialog &d) {
        EXPECT_TRUE(static_cast<TExportForm &>(d).checkedEntries().isEmpty());
        EXPECT_EQ(static_cast<TExportForm &>(d).Label1->text(),
                  "Please select the slideshows the screensaver shows:");
        ++rounds;
        return int(QDialog::Rejected);
    };
    EXPECT_TRUE(form.chooseSlideshows(TExportForm::kScreensaverInstruction).isEmpty());
    // Without this count the checks inside the lambdas would pass unnoticed if a lambda never ran.
    EXPECT_EQ(rounds, 2);
}

TEST(ExportChooser, ListIsReadAgainWhenTheWindowIsShownAndKeepsTicks)
{
    ChooserFixture f;
    TExportForm form(f.ctx);
    form.setInstruction(TExportForm::kScreensaverInstruction);
    form.show();
    QApplication::processEvents();
    ASSERT_EQ(form.listedEntries().size(), 1);
    form.setChecked("Diashow_0001");
    form.hide();

    // Made while the window is hidden, so only a fresh read of the disk on the next show can find
    // it.
    f.show("Diashow_0002", "Neu");
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(form.listedEntries().size(), 2);
    EXPECT_EQ(form.checkedFolders(), QStringList({"Diashow_0001"}));
    form.hide();
}

} // namespace
