/*
 * Works the backup and import windows the way a user would, from the menu entry to the final
 * message. Each window runs through an execDialog hook in place of a modal loop: the test sets the
 * hook, triggers the menu, and the hook ticks choices, clicks buttons and waits until the
 * background work is idle. File names and yes or no answers are queued in the scripted dialogs
 * beforehand, in the order in which they will be asked. Afterwards the tests compare folder
 * contents, the texts shown and the state of the main window.
 */
#include "project/UBackup.h"
#include "project/fBackup.h"
#include "project/fImport.h"

#include "BackupSupport.h"
#include "MainWindowFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QStackedWidget>

using namespace backuptest;

namespace {

TEST(BackupWindow, TextsInEveryLanguage)
{
    struct Case {
        const char *locale;
        QString heading, make, restore, cancel, next;
    } cases[] = {
        {"de_DE", "Was wollen Sie tun?", "Komplett Backup erstellen", "Komplett Backup wieder einlesen", "Abbrechen",
         "Weiter"},
        {"en_GB", "What do you want to create?", "Create complete backup", "Restore complete backup", "Cancel", "Next"},
        {"it_IT", "Cosa vuoi creare?", "Crea Backup completo", "Ripristino Backup completo", "Annulla", "Avanti"},
        {"es_ES", "Qué se quiere crear?", "Crear copia de Seguridad completa", "Restaurar Copia de Seguridad completa",
         "Cancelar", "Siguiente"},
        {"fr_FR", "Que voulez-vous créer?", "Créer une Sauvegarde complète", "Restauration complète de Sauvegarde",
         "Annuler", "Suivant"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.locale);
        // Each language gets its own account and context, as the locale is handed over at start.
        FreshAccount account;
        AppContext ctx;
        ScriptedDialogs dialogs;
        ctx.dialogs = &dialogs;
        account.start(ctx, "Lumetra", c.locale);
        TFbackup window(ctx);
        int shown = 0;
        // Stands in for running the dialog: it receives the window ready to be shown, reads its
        // texts and answers Rejected, so no backup starts.
        window.execDialog = [&](QDialog &d) {
            auto &w = static_cast<TFbackup &>(d);
            EXPECT_EQ(w.windowTitle(), "Backup");
            EXPECT_EQ(w.lbl1->text(), c.heading);
            EXPECT_EQ(w.rbMakeBackup->text(), c.make);
            EXPECT_EQ(w.rbRestoreBackup->text(), c.restore);
            EXPECT_TRUE(w.rbMakeBackup->isChecked());
            EXPECT_EQ(w.BtnAbbrechen->text(), c.cancel);
            EXPECT_EQ(w.BtnWeiter->text(), c.next);
            ++shown;
            return int(QDialog::Rejected);
        };
        window.showBackupWindow();
        // The checks above live in the hook, so without this count a window that never opened
        // would pass the test.
        EXPECT_EQ(shown, 1);
    }
}

// The main window fixture plus the backup window that belongs to it. Answers for the file dialogs
// must be queued before runBackupWindow, because the window asks as soon as its button is clicked.
struct Window : MainWindowFixture {
    TFbackup &backup() { return form->backupForm(); }

    // Messages and questions shown, without the file dialogs.
    QStringList told() const
    {
        QStringList out;
        for (const auto &s : dialogs.shown())
            if (s.kind == "message" || s.kind == "yesno")
                out << s.text;
        return out;
    }

    // Chooses the menu entry and, in the window, the action; waits for its end.
    void runBackupWindow(bool restore)
    {
        // The hook stays stored in the window after this call has returned, so restore is captured
        // by value.
        backup().execDialog = [restore](QDialog &d) {
            auto &w = static_cast<TFbackup &>(d);
            (restore ? w.rbRestoreBackup : w.rbMakeBackup)->setChecked(true);
            w.BtnWeiter->click();
            // A small job may already be over when the click returns. Being busy and having been
            // accepted both count as started; anything else means the click did nothing.
            EXPECT_TRUE(w.busy() || w.result() == QDialog::Accepted);
            w.waitUntilIdle();
            return w.result();
        };
        form->ProgrammKomplettsicherung1->trigger();
    }
};

TEST(BackupWindow, MenuMakesABackupAndRestoresItIntoTheRunningProgram)
{
    Window w;
    ASSERT_TRUE(w.form->ProgrammKomplettsicherung1->isEnabled());
    EXPECT_EQ(w.form->ProgrammKomplettsicherung1->text(), "Diashow Komplettsicherung");
    addRealSlideshow(w.ctx.folders.slideshowRoot, "Diashow_0002", "Gesichert");
    // The value 9 goes into the backup, 2 is saved afterwards, and finding 9 again at the end
    // shows that the settings were read back from the restored files.
    w.ctx.settings.defaultTime = "9";
    ASSERT_TRUE(w.ctx.SaveProgramSettings());
    const Tree saved = snapshot(w.ctx.folders.slideshowRoot);

    const QString chosen = w.account.home.path() + "/Sicherung.zip";
    w.dialogs.answer(chosen);
    w.runBackupWindow(false);
    EXPECT_EQ(w.told(), QStringList({"Backup erfolgreich erstellt!"}));
    // The window adds program name and time to the chosen name, so Sicherung.zip itself is not
    // what gets written and the file has to be found by pattern.
    const QStringList made = QDir(w.account.home.path()).entryList({"Sicherung_Lumetra_Backup_*.zip"});
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(zipNamesOf(w.account.home.path() + "/" + made.first()), QStringList({"diashows.zip", "settings.zip"}));

    // Work goes on: a slideshow open, another one made, the settings changed.
    w.dialogs.clear();
    w.newShow("Neu nach der Sicherung");
    addRealSlideshow(w.ctx.folders.slideshowRoot, "Diashow_0003", "Nicht gesichert");
    w.ctx.settings.defaultTime = "2";
    w.ctx.SaveProgramSettings();
    ASSERT_TRUE(w.form->stepPagesShown());

    // Two answers are used up in this order: the file to restore, then Yes to the question whether
    // to go on.
    w.dialogs.answer(w.account.home.path() + "/" + made.first()).answer(true);
    w.runBackupWindow(true);
    EXPECT_EQ(w.told(),
              QStringList({UBackup::Texts::restoreQuestion("GERMAN"), "Das Backup wurde erfolgreich zurück gespielt!"}));
    EXPECT_EQ(snapshot(w.ctx.folders.slideshowRoot), saved);
    // The main window let go of the open slideshow and read the settings again.
    EXPECT_FALSE(w.form->stepPagesShown());
    EXPECT_TRUE(w.ctx.projectFolder.isEmpty());
    EXPECT_FALSE(w.ctx.discard);
    EXPECT_EQ(w.ctx.settings.defaultTime, "9");
    // Nothing of the dropped slideshow is written back later.
    w.ctx.SaveAll();
    EXPECT_EQ(snapshot(w.ctx.folders.slideshowRoot), saved);
}

TEST(BackupWindow, AnsweringNoOrCancellingChangesNothing)
{
    Window w;
    const Tree before = snapshot(w.ctx.folders.slideshowRoot);
    // Restore: a file, then No to the question.
    w.dialogs.answer(w.account.home.path() + "/irgendein.zip").answer(false);
    w.backup().execDialog = [](QDialog &d) {
        auto &b = static_cast<TFbackup &>(d);
        b.rbRestoreBackup->setChecked(true);
        b.BtnWeiter->click();
        EXPECT_FALSE(b.busy());
        // The window stays for another choice; "Abbrechen" closes it.
        b.BtnAbbrechen->click();
        return b.result();
    };
    w.form->ProgrammKomplettsicherung1->trigger();
    EXPECT_EQ(snapshot(w.ctx.folders.slideshowRoot), before);

    // Backup cancelled while it runs: no file and no message. The slideshow
    // is large enough that the backup is still running when the click comes.
    addRealSlideshow(w.ctx.folders.slideshowRoot, "Diashow_0002", "Gross");
    // 40 files of 2 << 20 bytes each add about 80 MB to the slideshow.
    for (int i = 0; i < 40; ++i)
        testsupport::writeFile(w.ctx.folders.slideshowRoot + QString("Diashow_0002/Gross%1.jpg").arg(i),
                               QByteArray(2 << 20, char(i)));
    w.dialogs.clear();
    w.dialogs.answer(w.account.home.path() + "/out/Abbruch.zip");
    QDir().mkpath(w.account.home.path() + "/out");
    // No radio button is set here, although the run above ticked restore: the window has to come
    // up with the backup choice ticked again.
    w.backup().execDialog = [](QDialog &d) {
        auto &b = static_cast<TFbackup &>(d);
        b.BtnWeiter->click();
        EXPECT_TRUE(b.busy());
        // While the work runs, the choices are locked so that no second job can be started; the
        // cancel button is the one still used.
        EXPECT_FALSE(b.BtnWeiter->isEnabled());
        EXPECT_FALSE(b.rbRestoreBackup->isEnabled());
        // During a run this click asks the work to stop, which takes a moment, so the hook waits
        // before it reads the result.
        b.BtnAbbrechen->click();
        b.waitUntilIdle();
        return b.result();
    };
    w.form->ProgrammKomplettsicherung1->trigger();
    EXPECT_TRUE(w.told().isEmpty()) << w.told().join("|").toStdString();
    EXPECT_TRUE(QDir(w.account.home.path() + "/out").isEmpty());
}

// ---- import ---------------------------------------------------------------

struct ImportPlace {
    testsupport::TempFolder place;

    // Makes one older slideshow below place. The title is also written into Bild.jpg, so a copied
    // picture tells which slideshow it came from. With ini false the folder lacks Diashow.ini and
    // should not count as a slideshow.
    void show(const QString &path, const QString &title, bool ini = true)
    {
        QDir().mkpath(place.file(path + "/Texte"));
        if (ini)
            testsupport::writeFile(place.file(path + "/Diashow.ini"), "[DIASHOW]\r\nTitel=" + title.toLatin1() + "\r\n");
        testsupport::writeFile(place.file(path + "/Bild.jpg"), "JPEG " + title.toLatin1());
        // The old Settings.ini holds a value of its own, alt=1, so a test can tell whether it was
        // carried over or replaced.
        testsupport::writeFile(place.file(path + "/Settings.ini"), "[PLAYER]\r\nalt=1\r\n");
        testsupport::writeFile(place.file(path + "/Texte/a.txt"), "Text");
    }
};

TEST(ImportWindow, ListsOlderSlideshowsByTheRules)
{
    Window w;
    ImportPlace p;
    // Three parent folders are searched: Diashow, Mel-Vora and slideshow. Left out are Del_Alt for
    // its prefix, OhneIni for its lack of an INI file, and Fremd because its parent is not one of
    // the three.
    p.show("Diashow/Urlaub", "Urlaub 2009");
    p.show("Diashow/Del_Alt", "Alt");
    p.show("Diashow/OhneIni", "", false);
    p.show("Mel-Vora/Feier", "Feier");
    p.show("slideshow/Reise", "Reise");
    p.show("Andere/Fremd", "Fremd");
    TFImport &import = w.form->importForm();
    EXPECT_EQ(import.place(), QDir::homePath());
    import.setPlace(p.place.path());
    // An entry is the folder name followed by the title, hence Urlaub Urlaub 2009 and the doubled
    // Feier Feier.
    EXPECT_EQ(import.listedEntries(), QStringList({"Urlaub Urlaub 2009", "Feier Feier", "Reise Reise"}));
    EXPECT_TRUE(import.BtnImport->isEnabled());
    EXPECT_EQ(import.windowTitle(), "Import");
    EXPECT_EQ(import.CheckBox1->text(), "Löschen nach Import");
    EXPECT_EQ(import.BtnImport->text(), "importieren");
    EXPECT_EQ(import.BtnAbbrechen->text(), "Abbrechen");

    // The folder button chooses another place and searches it.
    testsupport::TempFolder empty;
    w.dialogs.answer(empty.path());
    import.DriveBtn->click();
    EXPECT_TRUE(import.listedEntries().isEmpty());
    EXPECT_FALSE(import.BtnImport->isEnabled());
}

TEST(ImportWindow, ImportsIntoTheNextFreeFoldersAndOpensTheLast)
{
    Window w;
    const QString root = w.ctx.folders.slideshowRoot;
    // With 0007 taken, the two imports are expected in 0008 and 0009.
    QDir().mkpath(root + "Diashow_0007");
    testsupport::writeFile(root + "Diashow_0007/Diashow.ini", "[DIASHOW]\r\nTitel=Sieben\r\n");
    ImportPlace p;
    p.show("Diashow/Urlaub", "Urlaub 2009");
    p.show("Mel-Vora/Feier", "Feier");
    // Written with a capital S here and with a small one in the test above; both spellings have to
    // be found.
    p.show("Slideshow/Reise", "Reise");

    // The menu asks nothing while no production runs and opens the window.
    w.newShow("Offen");
    ASSERT_TRUE(w.form->Diashowimportieren1->isEnabled());
    TFImport &import = w.form->importForm();
    import.execDialog = [&](QDialog &d) {
        auto &f = static_cast<TFImport &>(d);
        f.setPlace(p.place.path());
        // Entries are picked by folder name, and the answer tells whether there was such an entry.
        // Feier stays unticked on purpose.
        EXPECT_TRUE(f.setChecked("Urlaub"));
        EXPECT_TRUE(f.setChecked("Reise"));
        f.CheckBox1->setChecked(true);
        f.BtnImport->click();
        f.waitUntilIdle();
        return int(QDialog::Accepted);
    };
    w.form->Diashowimportieren1->trigger();

    EXPECT_EQ(w.dialogs.lastText(), "Der Import ist abgeschlossen.");
    // The numbers follow the order of the list: Urlaub gets 0008 and Reise 0009.
    for (const auto &[folder, from] : {std::pair{"Diashow_0008", "Urlaub"}, std::pair{"Diashow_0009", "Reise"}}) {
        SCOPED_TRACE(folder);
        const QString made = root + folder;
        EXPECT_EQ(testsupport::readFile(made + "/Bild.jpg"), "JPEG " + QByteArray(from == QString("Urlaub") ? "Urlaub 2009" : "Reise"));
        EXPECT_EQ(testsupport::readFile(made + "/Texte/a.txt"), "Text");
        // Settings.ini must equal the program's own template, so the alt=1 of the source is not
        // taken over.
        EXPECT_EQ(testsupport::readFile(made + "/Settings.ini"),
                  testsupport::readFile(w.ctx.folders.programFolder + "diashow/Settings.ini"));
    }
    // A folder 0010 would mean that the unticked slideshow was imported as well.
    EXPECT_FALSE(QFileInfo::exists(root + "Diashow_0010"));
    // The sources went to the trash; the unticked one stays.
    EXPECT_FALSE(QFileInfo::exists(p.place.file("Diashow/Urlaub")));
    EXPECT_FALSE(QFileInfo::exists(p.place.file("Slideshow/Reise")));
    EXPECT_TRUE(QFileInfo::exists(p.place.file("Mel-Vora/Feier")));
    // The list is searched again after the import, so the removed sources are gone from it.
    EXPECT_EQ(import.listedEntries(), QStringList({"Feier Feier"}));
    // The last one is open in the main window.
    EXPECT_EQ(QDir::cleanPath(w.ctx.projectFolder), QDir::cleanPath(root + "Diashow_0009"));
    // The title field shows that the imported slideshow was really loaded in place of Offen, and
    // not just its path set.
    EXPECT_EQ(w.form->TitleEdit->text(), "Reise");
}

} // namespace
