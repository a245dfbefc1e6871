/*
 * Drives a main window with real clicks, keys and menu actions, and checks captions, layout,
 * settings files and page changes. The tests build a Shown, which starts an account in a given
 * language and edition, routes messages to scripted dialogs and records a restart or process end
 * instead of carrying it out. A test can therefore close the window or switch language and
 * afterwards read what was written to disk. Hooks in the context and the form are replaced before
 * the action that calls them, and scripted answers are queued first as well.
 */
#include "mainwindow/fMain.h"
#include "util/IniFile.h"
#include "util/TextFile.h"

#include "AppFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>

namespace {

// Turns the program's language word into the locale the account starts with. ENGLISH has no line
// of its own and ends in en_US, as would an unknown word.
const char *localeOf(const QString &word)
{
    if (word == "GERMAN") return "de_DE";
    if (word == "FRANCE") return "fr_FR";
    if (word == "ITALIAN") return "it_IT";
    if (word == "SPAIN") return "es_ES";
    return "en_US";
}

// Texts that do not fit the space the layout gave them.
QStringList clippedTexts(QWidget *root)
{
    QStringList out;
    // Falls back to the class name, so that a widget without an object name can still be told
    // apart in the failure text.
    const auto name = [](QWidget *w, const QString &text) {
        return QString("%1 \"%2\"").arg(w->objectName().isEmpty() ? w->metaObject()->className() : w->objectName(), text);
    };
    for (QWidget *w : root->findChildren<QWidget *>()) {
        // Widgets on a tab page that is not current count as hidden and are passed over. A caller
        // has to bring each page to the front and measure again.
        if (!w->isVisibleTo(root) || w->width() <= 0)
            continue;
        // A parent that is too small cuts its children off.
        const int visible = w->visibleRegion().boundingRect().width();
        // The smaller of actual and wanted width is the limit, so losing empty space does not
        // count. A widget 200 wide that needs 80 passes with 90 visible and is cut with 60.
        const bool cut = visible < qMin(w->width(), w->sizeHint().width());
        if (auto *l = qobject_cast<QLabel *>(w)) {
            if (l->text().isEmpty() || !l->pixmap().isNull())
                continue;
            // A wrapping label may be narrower than its text, so its height for the present width
            // decides. Other labels are judged by width.
            if (cut || (l->wordWrap() ? l->height() < l->heightForWidth(l->width()) : l->width() < l->sizeHint().width()))
                out << name(l, l->text());
        } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            if (!b->text().isEmpty() && (cut || b->width() < b->sizeHint().width()))
                out << name(b, b->text());
        } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
            // The title needs 16 pixels beyond its own width: a title 100 wide asks for a box of
            // at least 116.
            if (g->width() < g->fontMetrics().horizontalAdvance(g->title()) + 16)
                out << name(g, g->title());
        } else if (auto *t = qobject_cast<QTabBar *>(w)) {
            // Step captions contain a line break. size() measures the widest line, where a plain
            // advance would treat the text as one long line. Tabs are tested one by one, so one
            // bar can add several entries.
            for (int i = 0; i < t->count(); ++i)
                if (t->tabRect(i).width() < t->fontMetrics().size(0, t->tabText(i)).width() + 8)
                    out << name(t, t->tabText(i));
        }
    }
    return out;
}

// Members are destroyed in reverse order, so the form goes before the dialogs, context and account
// it was built on. Keep form below them.
struct Shown {
    FreshAccount account;
    AppContext ctx;
    ScriptedDialogs dialogs;
    std::unique_ptr<TMainForm> form;
    int ended = 0;
    QStringList restarted;

    Shown(const QString &word, const QString &program)
    {
        // Set before the account starts, so that messages raised during the start are recorded
        // too; the layout test expects none.
        ctx.dialogs = &dialogs;
        account.start(ctx, program, localeOf(word));
        // Returning true reports the restart as done, while the test merely notes which program
        // was asked for.
        ctx.restartProgram = [this](const QString &p) { restarted << p; return true; };
        form = std::make_unique<TMainForm>(ctx);
        form->endProcess = [this] { ++ended; };
        form->resize(1024, 768);
        form->show();
        // Lets pending show and layout events run, since sizes read before that would not be the
        // final ones.
        QApplication::processEvents();
    }
    ~Shown()
    {
        // The counter is destroyed before the form, so the hook that increments it is replaced
        // before the window is hidden and torn down.
        form->endProcess = [] {};
        form->hide();
    }
};

struct Look { const char *word; const char *program; };
class MainWindowLook : public ::testing::TestWithParam<Look> {};

} // namespace

TEST_P(MainWindowLook, NoTextIsClippedAt1024x768)
{
    const Look p = GetParam();
    Shown s(p.word, p.program);
    TMainForm &f = *s.form;
    // Shows that the locale led to the intended language; otherwise the widths below would be
    // those of other captions.
    EXPECT_EQ(s.ctx.languageWord, p.word);
    EXPECT_TRUE(s.dialogs.texts().isEmpty()) << s.dialogs.texts().join("\n").toStdString();
    // Checked apart, because clippedTexts looks at labels, buttons, group boxes and tab bars, and
    // a menu bar is none of these.
    EXPECT_LE(f.menuBar()->sizeHint().width(), f.width()) << "the main menu does not fit";

    const QString shots = QDir::currentPath() + "/screenshots/";
    QDir().mkpath(shots);
    const QString base = shots + QString("%1-%2").arg(p.program, p.word);
    // Pictures are kept for two languages in both editions, giving names such as
    // Lumetra-GERMAN-step3.png; page index 2 becomes step 3.
    const bool keep = QString(p.word) == "GERMAN" || QString(p.word) == "ENGLISH";
    EXPECT_EQ(clippedTexts(&f).join("\n").toStdString(), "") << "start panel";
    if (keep)
        f.grab().save(base + "-start.png");

    f.showStepPages();
    for (int page = 0; page < 4; ++page) {
        f.SlideshowPageControl->setCurrentIndex(page);
        // The page just brought forward needs its layout pass before it is measured or grabbed.
        QApplication::processEvents();
        EXPECT_EQ(clippedTexts(&f).join("\n").toStdString(), "") << "page " << page;
        if (keep && (page == 0 || page == 2))
            f.grab().save(base + QString("-step%1.png").arg(page + 1));
    }
}

// The last argument builds readable test names such as Melvora_GERMAN. GoogleTest wants them
// unique and made of letters, digits and underscores, hence the underscore as separator.
INSTANTIATE_TEST_SUITE_P(
    LanguagesAndEditions, MainWindowLook,
    ::testing::Values(Look{"GERMAN", "Melvora"}, Look{"ENGLISH", "Melvora"}, Look{"FRANCE", "Melvora"},
                      Look{"ITALIAN", "Melvora"}, Look{"SPAIN", "Melvora"}, Look{"GERMAN", "Lumetra"},
                      Look{"ENGLISH", "Lumetra"}, Look{"FRANCE", "Lumetra"}, Look{"ITALIAN", "Lumetra"},
                      Look{"SPAIN", "Lumetra"}),
    [](const auto &info) { return std::string(info.param.program) + "_" + info.param.word; });

TEST(MainWindow, StartStateCaptionsAndEditionMenus)
{
    Shown lum("GERMAN", "Lumetra");
    TMainForm &f = *lum.form;
    EXPECT_EQ(f.windowTitle(), "Lumetra");
    EXPECT_FALSE(f.stepPagesShown());
    EXPECT_FALSE(f.Diashow1->isEnabled());
    // Asked through the menu's action, because isVisible() on a QMenu tells whether the popup is
    // open, not whether the entry is offered.
    EXPECT_FALSE(f.ScannenDigitalkamera1->menuAction()->isVisible());
    EXPECT_FALSE(f.Druckstudio1->isVisible());
    EXPECT_FALSE(f.Bildbearbeitungstarten1->isVisible());
    EXPECT_FALSE(f.btnKorvana->isVisibleTo(&f));
    EXPECT_FALSE(f.BeispielBitBtn->isVisibleTo(&f));
    EXPECT_TRUE(f.Deutsch1->isChecked());
    EXPECT_EQ(f.OpenDiashow1->text(), QString::fromUtf8("Diashow öffnen"));
    EXPECT_EQ(f.AdvGlowButton1->text(), QString::fromUtf8("Nächster Schritt"));
    EXPECT_EQ(f.AdvGlowButton5->text(), "Vorheriger Schritt");
    EXPECT_EQ(f.DiashowPlayerstarten1->text(), "Diashow Player starten");
    EXPECT_EQ(f.ProgrammKomplettsicherung1->text(), "Diashow Komplettsicherung");
    EXPECT_EQ(f.GBBurn->title(), "Brennmethode");
    EXPECT_EQ(f.ZielfensterLabel->text(), "Zielfenster: 0 Bilder");
    EXPECT_FALSE(f.Label4->isVisibleTo(&f));
    EXPECT_EQ(f.SlideshowPageControl->tabText(0), "1. Schritt:\nBilder auswählen");

    // The second window lives beside the first, so language and edition must not leak from one
    // context into the other.
    Shown mel("SPAIN", "Melvora");
    TMainForm &m = *mel.form;
    EXPECT_EQ(m.windowTitle(), "Melvora Deluxe");
    EXPECT_TRUE(m.Druckstudio1->isVisible());
    EXPECT_TRUE(m.btnKorvana->isVisibleTo(&m));
    EXPECT_TRUE(m.KorvanaHelp1->isVisible());
    EXPECT_TRUE(m.spain1->isChecked());
    EXPECT_EQ(m.DiashowPlayerstarten1->text(), "Arrancar Reproductor photo archive");
    EXPECT_EQ(m.AdvGlowButton2->text(), "Paso siguiente");
    EXPECT_EQ(m.Label4->text(), QString::fromUtf8("Selección de Transiciones"));
    EXPECT_EQ(m.ScannenDigitalkamera1->title(), "Scan and Camera");
    EXPECT_EQ(m.EinstellungenfraktuellesBild1->text(), "Ajustes de Imagen activa");
    EXPECT_FALSE(m.AdvGlowButton6->isEnabled());
}

TEST(MainWindow, LanguageSwitchSavesAndStartsTheProgramAgain)
{
    Shown s("GERMAN", "Melvora");
    // A change not yet on disk when the language is switched; PictureTextVisible below shows that
    // the switch saved it.
    s.form->TextCheckBox->setChecked(true);
    s.form->France1->trigger();
    EXPECT_EQ(s.ended, 1);
    EXPECT_EQ(s.restarted, QStringList{s.account.program.file("Melvora")});
    EXPECT_EQ(TextFile::readLines(s.ctx.folders.settingsFolder + "LanguageIsSet.ini"), QStringList{"FRANCE"});
    const IniFile g(s.ctx.generatorIni());
    EXPECT_EQ(g.ReadString("SETTINGS", "Language"), "FRANCE");
    EXPECT_EQ(g.ReadString("SETTINGS", "PictureTextVisible"), "TRUE");

    // The restart in the new language.
    AppContext again;
    ScriptedDialogs dialogs;
    again.dialogs = &dialogs;
    // Started with the German locale on purpose: FRANCE can then come only from what the switch
    // stored in the account.
    s.account.start(again, "Melvora", "de_DE");
    EXPECT_EQ(again.languageWord, "FRANCE");
    EXPECT_TRUE(again.settings.pictureTextVisible);
    EXPECT_TRUE(QFileInfo(s.account.home.file("Documents/Slideshows/Slideshow_0001")).isDir());
}

TEST(MainWindow, ARunningProductionThatIsKeptStopsTheSwitch)
{
    Shown s("GERMAN", "Lumetra");
    bool stopped = false;
    s.ctx.productionRunning = [] { return true; };
    s.ctx.stopProduction = [&] { stopped = true; };
    // The answer is queued before the menu action, because the question is asked and answered
    // within trigger().
    s.dialogs.answer(false);
    s.form->English1->trigger();
    EXPECT_EQ(s.ended, 0);
    EXPECT_FALSE(stopped);
    // The refused switch must leave the tick on the language still in use.
    EXPECT_TRUE(s.form->Deutsch1->isChecked());
    EXPECT_EQ(s.dialogs.lastText(), "Die Erstellung der Video Diashow läuft gerade, wollen Sie diese abbrechen?");
    EXPECT_EQ(s.dialogs.shown().back().title, "");

    s.dialogs.answer(true);
    s.form->English1->trigger();
    EXPECT_TRUE(stopped);
    // One and not two, since the refused attempt did not end the program.
    EXPECT_EQ(s.ended, 1);
}

TEST(MainWindow, HibernationWithoutSupportSnapsBackToShutdown)
{
    Shown s("ENGLISH", "Lumetra");
    ASSERT_FALSE(s.ctx.hibernateAllowed);
    // Button id 1 is hibernation. The click selects it, and the refusal moves the choice back to
    // id 0 after the message.
    s.form->ShutdownGroupBox->button(1)->click();
    EXPECT_EQ(s.form->ShutdownGroupBox->checkedId(), 0);
    EXPECT_EQ(s.dialogs.lastText(), "Hibernation is not available on this computer.");

    // Changed after the window was built, so the permission has to be looked up at the click.
    s.ctx.hibernateAllowed = true;
    s.form->ShutdownGroupBox->button(1)->click();
    EXPECT_EQ(s.form->ShutdownGroupBox->checkedId(), 1);
}

TEST(MainWindow, ClosingSavesTheSettingsAndRemovesWorkingFiles)
{
    Shown s("GERMAN", "Lumetra");
    const QString work = s.ctx.folders.workFolder;
    // Four names belong to the working files; keep.jpg shows that the folder is not simply
    // emptied.
    for (const char *name : {"UNDO_1.jpg", "Temp.jpg", "prev.jpg", "Print.txt", "keep.jpg"})
        testsupport::writeFile(work + name, "x");
    s.form->EndlessPlayCheckBox->setChecked(true);
    s.form->Effekteanzeigen1->setChecked(false);
    s.ctx.modified = true;
    bool saved = false;
    s.ctx.saveOpenSlideshow = [&] { saved = true; return true; };
    s.form->close();
    EXPECT_EQ(s.ended, 1);
    EXPECT_TRUE(saved);
    for (const char *name : {"UNDO_1.jpg", "Temp.jpg", "prev.jpg", "Print.txt"})
        EXPECT_FALSE(QFileInfo::exists(work + name)) << name;
    EXPECT_TRUE(QFileInfo::exists(work + "keep.jpg"));
    const IniFile g(s.ctx.generatorIni());
    // Stored the other way round: endless play switched on means not stopping at the end.
    EXPECT_EQ(g.ReadString("SETTINGS", "StopDiashowAtEnd"), "FALSE");
    EXPECT_EQ(g.ReadString("SETTINGS", "EffectsVisible"), "0");
}

TEST(MainWindow, DiscardedSlideshowIsDeletedNotSaved)
{
    Shown s("GERMAN", "Lumetra");
    // Number 0002, because the account already has Diashow_0001, which must survive the deletion
    // below.
    const QString folder = s.ctx.folders.slideshowRoot + "Diashow_0002";
    testsupport::writeFile(folder + "/Diashow.ini", "[DIASHOW]\r\n");
    s.ctx.projectFolder = folder;
    s.ctx.modified = true;
    s.ctx.discard = true;
    bool saved = false;
    s.ctx.saveOpenSlideshow = [&] { saved = true; return true; };
    s.ctx.SaveAll();
    // Discarding wins over the modified flag: the save hook is not called although changes are
    // pending.
    EXPECT_FALSE(saved);
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(QFileInfo::exists(s.ctx.folders.slideshowRoot + "Diashow_0001"));
}

TEST(MainWindow, F9AndF10MoveBetweenStepsWhenTheRuleAllows)
{
    Shown s("ENGLISH", "Lumetra");
    TMainForm &f = *s.form;
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(f.SlideshowPageControl->currentIndex(), 0) << "no slideshow open yet";
    f.showStepPages();
    EXPECT_TRUE(f.Diashow1->isEnabled());
    // The keys alone; the slideshow's own leaving rule is tested with the lifecycle.
    f.canLeavePage = [](int, int) { return true; };
    QTest::keyClick(&f, Qt::Key_F10);
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(f.SlideshowPageControl->currentIndex(), 2);
    QTest::keyClick(&f, Qt::Key_F9);
    EXPECT_EQ(f.SlideshowPageControl->currentIndex(), 1);
    QList<std::pair<int, int>> asked;
    // Records the question and refuses. The page stays at 1, and the single entry {1, 2} shows
    // that the rule was asked once, with both the current and the wanted page.
    f.canLeavePage = [&](int from, int to) { asked.append({from, to}); return false; };
    f.AdvGlowButton2->click();
    EXPECT_EQ(f.SlideshowPageControl->currentIndex(), 1);
    EXPECT_EQ(asked, (QList<std::pair<int, int>>{{1, 2}}));
}

TEST(MainWindow, BalloonsFollowTheHelpSwitch)
{
    Shown s("ENGLISH", "Lumetra");
    TMainForm &f = *s.form;
    f.showStepPages();
    QApplication::processEvents();
    f.ChkBallonHints->setChecked(true);
    f.showBalloon(3);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_TRUE(QToolTip::text().contains("At first you have to open your own pictures here")) << QToolTip::text().toStdString();
    // The tip fades out shortly after it is closed.
    f.ChkBallonHints->setChecked(false);
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
    // With the switch off, a new request must not bring a tip up again.
    f.showBalloon(1);
    EXPECT_FALSE(QToolTip::isVisible());
}
