// The step-1 page in the main window (offscreen): adding by button, by drag
// and by drop, the cell rules, rotation, removal, sorting and the menus, and
// what a save leaves in the project files.

#include "mainwindow/PictureGrids.h"
#include "mainwindow/PicturePageRules.h"
#include "mainwindow/PictureTabsheet.h"
#include "mainwindow/SlideshowLifecycle.h"
#include "mainwindow/SourceGridView.h"
#include "mainwindow/fEffectSelect.h"
#include "mainwindow/fTimeselect.h"
#include "mainwindow/fMain.h"
#include "mainwindow/fNew.h"
#include "mainwindow/fOpen.h"
#include "project/Thumbnail.h"
#include "project/TransitionCatalogue.h"
#include "render/TransitionPreview.h"
#include "util/IniFile.h"
#include "util/JpegIO.h"
#include "util/TextFile.h"

#include "AppFixture.h"
#include "MainWindowFixture.h"
#include "ProjectFixtures.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QProgressBar>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QUrl>

using PictureList::Turn;
using PicturePage::Rows;

namespace {

// ---- rules ---------------------------------------------------------------------------

TEST(PicturePageRules, TransitionBarPages)
{
    const std::pair<int, int> pages[] = {{0, 1}, {1, 7}, {28, 169}, {29, 171}, {31, 171}, {-3, 1}};
    for (const auto &[page, first] : pages)
        EXPECT_EQ(PicturePage::BarFirstStyle(page), first) << page;
    // The buttons step from the first style shown.
    EXPECT_EQ(PicturePage::BarFirstStyle(PicturePage::BarPageOf(1) + 1), 7);
    EXPECT_EQ(PicturePage::BarFirstStyle(PicturePage::BarPageOf(171) - 1), 169);
    EXPECT_EQ(PicturePage::BarFirstStyle(PicturePage::BarPageOf(171) + 1), 171);
}

TEST(PicturePageRules, RowsOfTheMenus)
{
    EXPECT_EQ(PicturePage::RowsFor(Rows::All, 4, {1}), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(PicturePage::RowsFor(Rows::Selected, 4, {3, 1}), (std::vector<int>{1, 3}));
    EXPECT_EQ(PicturePage::RowsFor(Rows::NotSelected, 4, {3, 1}), (std::vector<int>{0, 2}));
}

TEST(PicturePageRules, RowDragMovesTheRowsBeforeTheTarget)
{
    struct Case { std::vector<int> rows; int to; const char *order; std::vector<int> placed; };
    const Case cases[] = {
        {{0}, 3, "BCAD", {2}},
        {{3}, 0, "DABC", {0}},
        {{0, 2}, -1, "BDAC", {2, 3}},
        {{1, 2}, 1, "ABCD", {1, 2}},
        {{2}, 9, "ABDC", {3}},
    };
    for (const Case &c : cases) {
        std::vector<PictureEntry> list(4);
        for (int i = 0; i < 4; ++i)
            list[size_t(i)].GFilename = QString(QChar('A' + i));
        EXPECT_EQ(PicturePage::MoveRowsTo(list, c.rows, c.to), c.placed) << c.order;
        QString order;
        for (const PictureEntry &e : list)
            order += e.GFilename;
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(list.back().GPosition, 4);
    }
}

TEST(PicturePageRules, NoSelectionMessageByLanguage)
{
    EXPECT_EQ(PicturePage::NoSelectionMessage("GERMAN"), "Wählen Sie zuerst ein oder mehrere Bilder aus");
    EXPECT_EQ(PicturePage::NoSelectionMessage("ENGLISH"), "First select one or more Pictures");
    EXPECT_EQ(PicturePage::NoSelectionMessage("ITALIAN"), "Prima seleziona uno o più immagini");
    EXPECT_EQ(PicturePage::NoSelectionMessage("SPAIN"), "En primer lugar, seleccione una o más imágenes");
    EXPECT_EQ(PicturePage::NoSelectionMessage("FRANCE"), "Tout d abord sélectionner une ou plusieurs Images");
    EXPECT_EQ(PicturePage::TurnFailedMessage("GERMAN", "kaputt"), "Es ist ein Fehler aufgetreten, \nkaputt");
    EXPECT_EQ(PicturePage::TurnFailedMessage("SPAIN", "bad"), "An error occured in your application, \nbad");
}

// ---- the page in the main window ----------------------------------------------------------

// A picture whose left half is red and right half blue: turns are visible.
bool makeHalves(const QString &path, int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::blue);
    QPainter(&img).fillRect(0, 0, w / 2, h, Qt::red);
    return TextFile::writeAtomic(path, JpegIO::encode(img, 95));
}

bool reddish(QRgb c) { return qRed(c) > 180 && qBlue(c) < 90; }
bool bluish(QRgb c) { return qBlue(c) > 180 && qRed(c) < 90; }

struct Page : MainWindowFixture {
    PictureTabsheet &page() { return form->picturePage(); }
    Slideshow &show() { return life().show(); }
    QString folder() { return show().folder; }

    // Pictures in the user's folder, named as given, w pixels wide.
    QString picture(const QString &name, int w = 640, int h = 480)
    {
        const QString path = pictures.file(name);
        EXPECT_TRUE(projecttest::makeJpeg(path, w, h));
        return path;
    }
    void fillSource()
    {
        QSignalSpy done(&page().sourceView(), &SourceGridView::fillFinished);
        page().fillSource(pictures.path());
        ASSERT_TRUE(done.wait(60000));
    }
    void selectSource(const std::vector<int> &rows)
    {
        QTableWidget *grid = page().OpenGrid;
        grid->clearSelection();
        for (int r : rows)
            grid->selectionModel()->select(grid->model()->index(r, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    QStringList names()
    {
        QStringList n;
        for (const PictureEntry &e : show().pictures)
            n << e.GFilename;
        return n;
    }
    QStringList gridColumn(int column)
    {
        QStringList cells;
        for (int r = 0; r < page().InputGrid->rowCount(); ++r)
            cells << page().InputGrid->item(r, column)->text();
        return cells;
    }
    // Drags data over the slideshow grid and drops it, as the window system does.
    bool drop(QMimeData *data, int row)
    {
        QTableWidget *grid = page().InputGrid;
        if (row >= 0)
            grid->scrollTo(grid->model()->index(row, 2), QAbstractItemView::PositionAtTop);
        const QPoint at = row < 0 ? QPoint(5, grid->viewport()->height() - 2)
                                  : grid->visualRect(grid->model()->index(row, 2)).center();
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &move);
        QDropEvent event(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &event);
        return event.isAccepted();
    }
};

TEST(PictureTabsheet, AddByButtonByDragAndByFileDrop)
{
    Page w;
    for (const char *name : {"alpen.jpg", "berg.jpg", "see.jpg", "tal.jpg", "wald.jpg"})
        w.picture(name);
    w.newShow("Urlaub");
    w.fillSource();
    ASSERT_EQ(w.page().OpenGrid->rowCount(), 5);
    EXPECT_FALSE(w.page().PicProgressBar->isVisible());

    // Nothing chosen in the source grid.
    w.page().BtnAddMarked->click();
    EXPECT_EQ(w.dialogs.texts(), QStringList{w.ctx.Translate(10004)});

    w.selectSource({0, 1});
    w.page().BtnAddMarked->click();
    EXPECT_EQ(w.names(), QStringList({"Alpen", "Berg"}));
    EXPECT_EQ(w.form->PicNrLabel->text(), "2");
    EXPECT_EQ(w.page().ZielfensterLabel->text(), w.ctx.Translate(594) + " 2 " + w.ctx.Translate(595));
    EXPECT_EQ(w.form->ShowTimeLabel->text(), "ca. 10 sec");
    // Every add leaves the picture list written.
    EXPECT_EQ(TextFile::readLines(w.folder() + "/Pictures.ini"), QStringList({"alpen.jpg|", "berg.jpg|"}));
    EXPECT_TRUE(w.ctx.modified);

    w.selectSource({2, 3, 4});
    w.page().BtnAddMarked->click();
    ASSERT_EQ(w.show().pictures.size(), 5u);

    // Three source pictures dragged onto row 2 of five land as rows 2, 3 and 4.
    w.selectSource({4, 2, 3});
    ASSERT_TRUE(w.drop(w.page().sourceDragData(), 1));
    EXPECT_EQ(w.names(), QStringList({"Alpen", "See_1", "Tal_1", "Wald_1", "Berg", "See", "Tal", "Wald"}));
    EXPECT_EQ(w.gridColumn(PictureTabsheet::ColPosition), QStringList({"1", "2", "3", "4", "5", "6", "7", "8"}));
    EXPECT_EQ(QFileInfo(w.show().pictures[1].GPath).fileName(), "see_1.jpg");

    // Files from the file manager: any file is tried, the broken one is refused with its message.
    w.dialogs.clear();
    const QString note = w.pictures.file("notiz.txt");
    testsupport::writeFile(note, "kein Bild");
    auto *files = new QMimeData;
    files->setUrls({QUrl::fromLocalFile(w.picture("extra.jpg", 300, 200)), QUrl::fromLocalFile(note)});
    EXPECT_TRUE(w.drop(files, 0));
    delete files;
    EXPECT_EQ(w.names().last(), "Extra");
    EXPECT_EQ(w.show().pictures.size(), 9u);
    EXPECT_EQ(w.dialogs.texts(), QStringList{w.ctx.Translate(10000)});
    EXPECT_EQ(w.show().pictures.back().GQuality, 50);   // added: by width

    // "Alle" adds every source row in order.
    w.page().BtnAddAllClick();
    EXPECT_EQ(w.show().pictures.size(), 14u);
    EXPECT_EQ(w.names().mid(9), QStringList({"Alpen_1", "Berg_1", "See_2", "Tal_2", "Wald_2"}));
}

TEST(PictureTabsheet, CellRulesCaptionsAndTheSavedFiles)
{
    Page w;
    w.newShow("Zellen");
    w.page().addFiles({w.picture("a.jpg"), w.picture("b.jpg"), w.picture("c.jpg")});
    PictureTabsheet &p = w.page();
    const QStringList list = TransitionList("GERMAN");

    struct TimeCase { const char *typed; bool taken; const char *cell; };
    const TimeCase times[] = {{"0 sec", false, "4 sec"}, {"-5", false, "4 sec"}, {"abc", false, "4 sec"},
                              {"7", true, "7 sec"}, {"12 SEC", true, "12 sec"}};
    for (const TimeCase &c : times) {
        EXPECT_EQ(p.editCell(1, PictureTabsheet::ColTime, c.typed), c.taken) << c.typed;
        EXPECT_EQ(p.InputGrid->item(1, PictureTabsheet::ColTime)->text(), c.cell) << c.typed;
    }
    EXPECT_EQ(w.form->ShowTimeLabel->text(), "ca. 23 sec");

    EXPECT_FALSE(p.editCell(0, PictureTabsheet::ColEffect, "Irgendwas"));
    EXPECT_FALSE(p.editCell(0, PictureTabsheet::ColEffect, "fade"));
    EXPECT_EQ(w.show().pictures[0].GEffect, "Zufall");
    EXPECT_TRUE(p.editCell(2, PictureTabsheet::ColEffect, list.at(5)));
    EXPECT_EQ(p.InputGrid->item(2, PictureTabsheet::ColEffect)->text(), "Übergang");
    // Choosing a transition plays it once in the picture preview.
    EXPECT_EQ(p.PreviewStack->currentWidget(), p.PicShow1X);
    EXPECT_EQ(p.PicShow1X->style(), 119);

    // The caption cell and the caption box write the same caption.
    p.editCell(0, PictureTabsheet::ColText, "Am Meer");
    p.setCurrentRow(1);
    EXPECT_EQ(p.TextEdit->text(), "");
    p.TextEdit->setText("Tag|Nacht");
    EXPECT_EQ(p.InputGrid->item(1, PictureTabsheet::ColText)->text(), "Tag|Nacht");
    p.setCurrentRow(0);
    EXPECT_EQ(p.TextEdit->text(), "Am Meer");

    // The editors the grid opens hand their value to the same rule.
    auto *delegate = qobject_cast<PictureCellDelegate *>(p.InputGrid->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    delegate->commit(2, PictureTabsheet::ColTime, "9");
    EXPECT_EQ(w.show().pictures[2].GTime, "9 sec");

    w.life().saveNow();
    EXPECT_EQ(TextFile::readLines(w.folder() + "/Pictures.ini"),
              QStringList({"a.jpg|Am Meer", "b.jpg|Tag|Nacht", "c.jpg|"}));
    IniFile options;
    ASSERT_TRUE(options.load(w.folder() + "/Options.ini"));
    EXPECT_EQ(options.ReadString("Slideshow", "Time1"), "12");
    EXPECT_EQ(options.ReadString("Slideshow", "Time2"), "9");
    EXPECT_EQ(options.ReadString("Slideshow", "Effect0"), "Zufall");
    EXPECT_EQ(options.ReadString("Slideshow", "Effect2"), "Übergang");
    EXPECT_FALSE(w.ctx.modified);
}

TEST(PictureTabsheet, RotateWritesTheTurnedPictureKeepsAnUndoCopyAndRefreshesTheRow)
{
    Page w;
    w.newShow("Drehen");
    const QString source = w.pictures.file("halb.jpg");
    ASSERT_TRUE(makeHalves(source, 260, 60));
    w.page().addFiles({source, w.picture("zwei.jpg")});
    PictureTabsheet &p = w.page();
    p.editCell(0, PictureTabsheet::ColText, "bleibt");
    p.setCurrentRow(0);
    ASSERT_TRUE(p.BtnBildRechts->isEnabled());
    const QString file = w.show().pictures[0].GPath;
    const QByteArray before = testsupport::readFile(file);

    p.BtnBildRechts->click();
    const QImage turned = JpegIO::decodeFile(file);
    ASSERT_EQ(turned.size(), QSize(60, 260));
    // Left (red) is now on top.
    EXPECT_TRUE(reddish(turned.pixel(30, 30)));
    EXPECT_TRUE(bluish(turned.pixel(30, 230)));
    const QString undo = w.ctx.folders.workFolder + "UNDO_1.jpg";
    EXPECT_EQ(testsupport::readFile(undo), before);
    const QImage thumb(Thumbnail::pathFor(file));
    EXPECT_EQ(thumb.height(), 70);
    EXPECT_LT(thumb.width(), thumb.height());
    const PictureEntry &e = w.show().pictures[0];
    EXPECT_EQ(e.GText, "bleibt");
    EXPECT_EQ(e.GQuality, 25);   // width + height rule after a turn (50 by width when added)
    EXPECT_LT(e.GThumb.width(), e.GThumb.height());
    EXPECT_EQ(p.selectedRows(), std::vector<int>{0});

    // The per-picture dialog turns through the same commands; twice right is once half.
    ASSERT_TRUE(p.runPictureCommand("BtnBildRechts"));
    EXPECT_TRUE(QFileInfo::exists(w.ctx.folders.workFolder + "UNDO_2.jpg"));
    const QImage twice = JpegIO::decodeFile(file);
    ASSERT_EQ(twice.size(), QSize(260, 60));
    EXPECT_TRUE(bluish(twice.pixel(40, 30)));
    EXPECT_TRUE(reddish(twice.pixel(220, 30)));
    EXPECT_FALSE(p.runPictureCommand("Unbekannt"));

    // Another current row drops the undo pictures.
    p.setCurrentRow(1);
    EXPECT_FALSE(QFileInfo::exists(undo));

    // A picture that no longer decodes: an "Error" box, nothing changes.
    testsupport::writeFile(w.show().pictures[1].GPath, "kaputt");
    w.dialogs.clear();
    EXPECT_FALSE(p.runPictureCommand("BtnVertSpiegeln"));
    ASSERT_EQ(w.dialogs.shown().size(), 1u);
    EXPECT_EQ(w.dialogs.shown()[0].title, "Error");
    EXPECT_TRUE(w.dialogs.lastText().startsWith("Es ist ein Fehler aufgetreten, \n"));
}

TEST(PictureTabsheet, RemoveVariants)
{
    Page w;
    w.newShow("Weg");
    // Widths give the qualities 90, 50, 25, 5 on adding.
    w.page().addFiles({w.picture("gut.jpg", 640), w.picture("mittel.jpg", 300), w.picture("klein.jpg", 200),
                       w.picture("winzig.jpg", 20, 20)});
    PictureTabsheet &p = w.page();
    p.editCell(0, PictureTabsheet::ColText, "Text");

    // Refused confirmation: nothing goes.
    p.removeByQuality(3);
    EXPECT_EQ(w.dialogs.lastText(), w.ctx.Translate(2203));
    EXPECT_EQ(w.show().pictures.size(), 4u);

    // Fewer than 3 stars removes exactly the rows of quality 50.
    w.dialogs.answer(true);
    p.removeByQuality(3);
    EXPECT_EQ(w.names(), QStringList({"Gut", "Klein", "Winzig"}));
    EXPECT_TRUE(QFileInfo::exists(w.folder() + "/mittel.jpg"));   // rows only

    w.dialogs.answer(true);
    p.removeByText(false);
    EXPECT_EQ(w.names(), QStringList{"Gut"});

    // The selected rows go with their copies.
    p.addFiles({w.picture("noch.jpg")});
    p.selectRows({1});
    w.dialogs.answer(true);
    QTest::keyClick(p.InputGrid, Qt::Key_Delete);
    EXPECT_EQ(w.names(), QStringList{"Gut"});
    EXPECT_FALSE(QFileInfo::exists(w.folder() + "/noch.jpg"));
    EXPECT_EQ(w.form->PicNrLabel->text(), "1");

    // Nothing selected: nothing removed, and the user is told.
    p.unselectAll();
    w.dialogs.clear();
    w.dialogs.answer(true);
    p.BtnRemoveMarked->click();
    EXPECT_EQ(w.dialogs.texts(), QStringList({w.ctx.Translate(2203), w.ctx.Translate(10006)}));

    // All: the folder goes at the next save, unless pictures come back.
    w.dialogs.answer(true);
    p.BtnRemoveAll->click();
    EXPECT_EQ(w.dialogs.lastText(), w.ctx.Translate(10007));
    EXPECT_EQ(p.InputGrid->rowCount(), 0);
    EXPECT_EQ(w.form->PicNrLabel->text(), "0");
    EXPECT_TRUE(w.ctx.discard);
    p.addFiles({w.picture("neu.jpg")});
    EXPECT_FALSE(w.ctx.discard);
    w.ctx.SaveAll();
    EXPECT_EQ(TextFile::readLines(w.folder() + "/Pictures.ini"), QStringList{"neu.jpg|"});

    w.dialogs.answer(true);
    p.BtnRemoveAll->click();
    const QString gone = w.folder();
    w.ctx.SaveAll();
    EXPECT_FALSE(QFileInfo::exists(gone));
    EXPECT_TRUE(w.dialogs.unexpected().isEmpty());
}

TEST(PictureTabsheet, MoveSortAndTheMenus)
{
    Page w;
    w.newShow("Ordnen");
    w.page().addFiles({w.picture("c_berg.jpg"), w.picture("a_see.jpg"), w.picture("b_tal.jpg")});
    PictureTabsheet &p = w.page();

    p.selectRows({2});
    p.MoveUpBtn->click();
    EXPECT_EQ(w.names(), QStringList({"C_berg", "B_tal", "A_see"}));
    EXPECT_EQ(p.selectedRows(), std::vector<int>{1});
    p.MoveDownBtn->click();
    p.MoveDownBtn->click();   // the last row stays
    EXPECT_EQ(w.names(), QStringList({"C_berg", "A_see", "B_tal"}));

    // A row dragged inside the grid.
    p.selectRows({0});
    ASSERT_TRUE(w.drop(p.pictureDragData(), 2));
    EXPECT_EQ(w.names(), QStringList({"A_see", "C_berg", "B_tal"}));

    p.sortPictures(PictureList::SortKey::FileName);
    EXPECT_EQ(w.names(), QStringList({"A_see", "B_tal", "C_berg"}));

    // Time menu: confirmed for all rows, then for the selected ones.
    w.dialogs.answer(true);
    p.timeAllActions.at(4)->trigger();
    EXPECT_EQ(w.gridColumn(PictureTabsheet::ColTime), QStringList({"5 sec", "5 sec", "5 sec"}));
    p.selectRows({1});
    w.dialogs.answer(true);
    p.timeSelectedActions.last()->trigger();
    EXPECT_EQ(w.show().pictures[1].GTime, "60 sec");
    EXPECT_EQ(w.form->ShowTimeLabel->text(), "ca. 73 sec");
    w.dialogs.answer(false);
    p.timeAllActions.at(0)->trigger();
    EXPECT_EQ(w.show().pictures[0].GTime, "5 sec");

    // Text menu.
    w.dialogs.answer(true);
    p.captionsFromNames(Rows::All);
    EXPECT_EQ(w.show().pictures[2].GText, "C Berg");
    w.dialogs.answer(true);
    p.clearCaptions(Rows::Selected);
    EXPECT_EQ(w.show().pictures[1].GText, "");
    EXPECT_EQ(w.show().pictures[0].GText, "A See");
    p.sortPictures(PictureList::SortKey::Text);
    EXPECT_EQ(w.names().first(), "B_tal");

    // Duplicates keep time, caption and transition.
    p.selectRows({2});
    p.duplicateSelected();
    ASSERT_EQ(w.show().pictures.size(), 4u);
    EXPECT_EQ(w.show().pictures[3].GText, "C Berg");
    EXPECT_EQ(QFileInfo(w.show().pictures[3].GPath).fileName(), "c_berg_1.jpg");
}

TEST(PictureTabsheet, TransitionBarChoosesAndApplies)
{
    Page w;
    w.newShow("Effekte");
    w.page().addFiles({w.picture("eins.jpg"), w.picture("zwei.jpg"), w.picture("drei.jpg")});
    PictureTabsheet &p = w.page();
    ASSERT_TRUE(p.EffectsPanel->isVisible());

    p.ScrollBar1->setValue(32);
    EXPECT_EQ(p.barFirstStyle(), 171);
    EXPECT_EQ(p.PicShow[5]->label->text(), "Aussliden von oben");
    p.EffectsleftBtn->click();
    EXPECT_EQ(p.barFirstStyle(), 169);
    p.ScrollBar1->setValue(1);
    p.EffectsrightBtn->click();
    EXPECT_EQ(p.barFirstStyle(), 7);
    EXPECT_EQ(p.ScrollBar1->value(), 2);

    // A double-click on a preview needs selected rows.
    p.unselectAll();
    w.dialogs.clear();
    emit p.PicShow[0]->doubleClicked();
    EXPECT_EQ(w.dialogs.texts(), QStringList{"Wählen Sie zuerst ein oder mehrere Bilder aus"});
    p.selectRows({0, 2});
    emit p.PicShow[0]->doubleClicked();
    EXPECT_EQ(w.show().pictures[0].GEffect, NameOfStyle(7, "GERMAN"));
    EXPECT_EQ(w.show().pictures[1].GEffect, "Zufall");
    EXPECT_EQ(w.show().pictures[2].GEffect, NameOfStyle(7, "GERMAN"));

    // A preview dragged onto a row: that row when fewer than two are selected.
    p.selectRows({});
    auto *drag = new QMimeData;
    drag->setData(PictureDrag::kTransition, "9");
    EXPECT_TRUE(w.drop(drag, 1));
    delete drag;
    EXPECT_EQ(w.show().pictures[1].GEffect, NameOfStyle(9, "GERMAN"));

    emit p.PicShow[2]->clicked();
    EXPECT_EQ(p.chosenStyle(), 9);
    EXPECT_TRUE(p.PicShow[2]->label->font().bold());
    w.dialogs.answer(true);
    p.applyBarTransition(Rows::All);
    for (const PictureEntry &e : w.show().pictures)
        EXPECT_EQ(e.GEffect, NameOfStyle(9, "GERMAN"));
    w.dialogs.answer(true);
    p.applyRandom(Rows::NotSelected);
    EXPECT_EQ(w.show().pictures[1].GEffect, "Zufall");
    w.dialogs.answer(true);
    p.transitionsOff();
    for (const PictureEntry &e : w.show().pictures)
        EXPECT_EQ(e.GEffect, "deaktiviert");

    // Hiding the bar lets the window shrink further.
    w.form->Effekteanzeigen1->setChecked(false);
    EXPECT_FALSE(p.EffectsPanel->isVisible());
    EXPECT_EQ(w.form->minimumHeight(), 627);
    w.form->Effekteanzeigen1->setChecked(true);
    EXPECT_EQ(w.form->minimumHeight(), 650);
}

TEST(PictureTabsheet, PictureFolderChecksAndSourceSort)
{
    Page w;
    w.newShow("Quelle");
    w.picture("b.jpg");
    w.picture("a.jpg");
    // A converted copy of the previous folder goes when another folder is chosen.
    testsupport::TempFolder before;
    ASSERT_TRUE(projecttest::makeJpeg(before.file("foto_TIFF.JPG"), 20, 20));
    ASSERT_TRUE(projecttest::makeJpeg(before.file("foto.jpg"), 20, 20));
    w.ctx.settings.picSource = before.path();

    QSignalSpy done(&w.page().sourceView(), &SourceGridView::fillFinished);
    w.dialogs.answer(w.ctx.folders.programFolder).answer(w.pictures.path());
    w.page().OrdnermitBildernffnen1->trigger();
    EXPECT_EQ(w.dialogs.texts(), QStringList({w.ctx.Translate(589), w.ctx.Translate(10003), w.ctx.Translate(589)}));
    ASSERT_TRUE(done.wait(60000));
    EXPECT_EQ(w.ctx.settings.picSource, w.pictures.path());
    EXPECT_FALSE(QFileInfo::exists(before.file("foto_TIFF.JPG")));
    EXPECT_TRUE(QFileInfo::exists(before.file("foto.jpg")));
    ASSERT_EQ(w.page().OpenGrid->rowCount(), 2);

    w.page().sortSource(SourceGridView::ColPath);
    EXPECT_EQ(w.page().sourceView().allPaths().first(), QDir(w.pictures.path()).absoluteFilePath("a.jpg"));

    // Single pictures through the file dialog; the source folder follows them.
    testsupport::TempFolder other;
    const QString single = other.file("einzeln.jpg");
    ASSERT_TRUE(projecttest::makeJpeg(single, 100, 100));
    w.dialogs.answer(QStringList{single});
    w.page().einzelneBilderffnen1->trigger();
    EXPECT_EQ(w.names(), QStringList{"Einzeln"});
    EXPECT_EQ(w.ctx.settings.picSource, other.path());
}

TEST(PictureTabsheet, ExampleSlideshowOpensWithItsFirstPictureAndCopiesToAnother)
{
    Page w;
    w.newShow("Ziel");
    w.page().addFiles({w.picture("ziel.jpg")});
    w.life().saveNow();
    const QString target = QFileInfo(w.folder()).fileName();

    w.user = [](QDialog &d) {
        auto &o = static_cast<TOpenForm &>(d);
        for (int i = 0; i < o.OpenListBox->count(); ++i)
            if (o.OpenListBox->item(i)->text().startsWith("Diashow_0001"))
                o.OpenListBox->item(i)->setSelected(true);
        o.OpenBitBtn->click();
    };
    w.life().Open();
    PictureTabsheet &p = w.page();
    ASSERT_EQ(p.InputGrid->rowCount(), 9);
    EXPECT_EQ(p.currentRow(), 0);
    EXPECT_EQ(p.TextEdit->text(), "Morgens am Bootssteg");
    EXPECT_EQ(p.InputGrid->item(0, PictureTabsheet::ColFilename)->text(), "Bootssteg");
    EXPECT_TRUE(p.BtnBildLinks->isEnabled());
    EXPECT_TRUE(p.BildbearbeitungBitBtn->isEnabled());

    // Copy two pictures into the other slideshow, which becomes the open one.
    p.editCell(1, PictureTabsheet::ColTime, "6");
    p.selectRows({1, 2});
    p.copySelectedTo(target);
    EXPECT_EQ(QFileInfo(w.folder()).fileName(), target);
    EXPECT_EQ(w.names(), QStringList({"Ziel", "Nebelsteg", "Bunte_becher"}));
    EXPECT_EQ(w.show().pictures[1].GTime, "6 sec");
    EXPECT_EQ(w.show().pictures[1].GText, "Steg im Nebel");
    EXPECT_EQ(w.form->windowTitle(), "Lumetra : Ziel");
    EXPECT_EQ(TextFile::readLines(w.folder() + "/Pictures.ini"),
              QStringList({"ziel.jpg|", "Nebelsteg.jpg|Steg im Nebel", "Bunte_Becher.jpg|Bunte Becher"}));
}

TEST(PictureTabsheet, PerPictureDialogAndTimeDialog)
{
    Page w;
    w.newShow("Dialoge");
    w.page().addFiles({w.picture("eins.jpg"), w.picture("zwei.jpg", 300, 200)});
    PictureTabsheet &p = w.page();

    // Enter opens the dialog on the last selected row; OK writes time, caption and transition.
    p.selectRows({0, 1});
    w.ctx.modified = false;
    w.user = [](QDialog &d) {
        auto &e = static_cast<TFEffectSelect &>(d);
        EXPECT_EQ(e.FilenameLabel->text(), "Zwei");
        EXPECT_EQ(e.TimeEdit->value(), 4);
        e.TimeEdit->setValue(9);
        e.TextEdit->setText("Neu");
        e.BtnBildRechts->click();   // the main window's turn of the current row
        e.OkBtn->click();
    };
    QTest::keyClick(p.InputGrid, Qt::Key_Return);
    const PictureEntry &two = w.show().pictures[1];
    EXPECT_EQ(two.GTime, "9 sec");
    EXPECT_EQ(two.GText, "Neu");
    EXPECT_EQ(p.TextEdit->text(), "Neu");
    EXPECT_EQ(p.currentRow(), 1);
    EXPECT_EQ(JpegIO::headerSizeOfFile(two.GPath), QSize(200, 300));
    EXPECT_TRUE(w.ctx.modified);
    EXPECT_EQ(w.form->ShowTimeLabel->text(), "ca. 15 sec");

    // A transition picked in the dialog stays when it is cancelled; time and caption do not.
    const QString picked = TransitionList("GERMAN").at(7);
    w.user = [&](QDialog &d) {
        auto &e = static_cast<TFEffectSelect &>(d);
        d.show();
        e.TimeEdit->setValue(30);
        e.TextEdit->setText("verworfen");
        e.EffectCombo->setCurrentIndex(e.EffectCombo->findText(picked));
        e.AbortBitBtn->click();
        d.hide();
    };
    emit p.InputGrid->customContextMenuRequested(p.InputGrid->visualRect(p.InputGrid->model()->index(0, 2)).center());
    w.form->EinstellungenfraktuellesBild1->trigger();
    w.form->InputGridPopup->hide();
    const PictureEntry &one = w.show().pictures[0];
    EXPECT_EQ(one.GEffect, picked);
    EXPECT_EQ(one.GTime, "4 sec");
    EXPECT_EQ(one.GText, "");

    // "x Sek" asks the time dialog; cancelled changes nothing.
    w.user = [](QDialog &d) {
        auto &t = static_cast<TFTimeselect &>(d);
        EXPECT_EQ(t.windowTitle(), "Anzeige Zeit");
        t.SpinEdit1->setValue(17);
        t.WeiterBitBtn->click();
    };
    p.setTimesAsked(Rows::All);
    EXPECT_EQ(w.gridColumn(PictureTabsheet::ColTime), QStringList({"17 sec", "17 sec"}));
    w.user = [](QDialog &d) { static_cast<TFTimeselect &>(d).AbortBitBtn->click(); };
    p.selectRows({0});
    p.setTimesAsked(Rows::Selected);
    EXPECT_EQ(w.show().pictures[0].GTime, "17 sec");
}

} // namespace

namespace {

// Qt's warnings while `action` runs.
QStringList warningsDuring(const std::function<void()> &action)
{
    static QStringList *sink = nullptr;
    QStringList warnings;
    sink = &warnings;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &m) {
        if (type == QtWarningMsg && sink)
            *sink << m;
    });
    action();
    qInstallMessageHandler(previous);
    sink = nullptr;
    return warnings;
}

} // namespace

// Editing a cell of the slideshow grid, by typing and by choosing from the
// list, writes the value and leaves the grid's editors in order: no editor
// is committed or closed after the grid let go of it.
TEST(PictureTabsheet, CellEditorsCloseCleanly)
{
    Page w;
    w.newShow("Editoren");
    w.page().addFiles({w.picture("eins.jpg"), w.picture("zwei.jpg")});
    PictureTabsheet &p = w.page();
    QTableWidget *grid = p.InputGrid;
    grid->setFocus();
    QString chosen, typedEffect;
    // Opens the list cell's editor, as a click on the current cell does.
    auto openBox = [&](int row, int column) {
        grid->setCurrentCell(row, column);
        grid->edit(grid->model()->index(row, column));
        QApplication::processEvents();
        return qobject_cast<QComboBox *>(grid->indexWidget(grid->model()->index(row, column)));
    };
    // Types into an open list cell and presses Enter.
    auto typeInto = [](QComboBox *box, const QString &text) {
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), text);
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        QApplication::processEvents();
    };
    const QStringList warnings = warningsDuring([&] {
        // The time typed in, then Enter.
        QComboBox *box = openBox(0, PictureTabsheet::ColTime);
        ASSERT_NE(box, nullptr);
        typeInto(box, "7");
        // A time that is refused: the cell keeps 7 seconds.
        box = openBox(0, PictureTabsheet::ColTime);
        ASSERT_NE(box, nullptr);
        typeInto(box, "schnell");
        // A time of the list typed in, then Enter.
        box = openBox(1, PictureTabsheet::ColTime);
        ASSERT_NE(box, nullptr);
        typeInto(box, box->itemText(2));
        // The caption typed in, then Enter.
        grid->setCurrentCell(1, PictureTabsheet::ColText);
        grid->edit(grid->model()->index(1, PictureTabsheet::ColText));
        QApplication::processEvents();
        auto *line = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(line, nullptr);
        line->insert("Brücke");
        QTest::keyClick(line, Qt::Key_Return);
        QApplication::processEvents();
        // Transitions typed in, then Enter: a name of the list, then names
        // the list does not hold (a time, an English name), which are refused.
        box = openBox(0, PictureTabsheet::ColEffect);
        ASSERT_NE(box, nullptr);
        typedEffect = box->itemText(5);
        QTest::keyClick(box->lineEdit(), Qt::Key_Escape);
        QApplication::processEvents();
        for (const QString &typed : {typedEffect, QStringLiteral("5 sec"), QStringLiteral("Fade")}) {
            box = openBox(0, PictureTabsheet::ColEffect);
            ASSERT_NE(box, nullptr);
            typeInto(box, typed);
        }
        // A transition chosen from the list.
        box = openBox(1, PictureTabsheet::ColEffect);
        ASSERT_NE(box, nullptr);
        ASSERT_GT(box->count(), 3);
        chosen = box->itemText(3);
        box->setCurrentIndex(3);
        emit box->activated(3);
        QApplication::processEvents();
        grid->setFocus();
        QApplication::processEvents();
    });
    // The grid's own complaints; the offscreen platform's notes on window
    // sizes are no concern here.
    const QStringList fromGrid = warnings.filter("QAbstractItemView");
    EXPECT_TRUE(fromGrid.isEmpty()) << fromGrid.join('\n').toStdString();
    EXPECT_EQ(w.show().pictures[0].GTime, "7 sec");
    EXPECT_EQ(w.show().pictures[1].GText, "Brücke");
    EXPECT_EQ(w.show().pictures[1].GEffect, chosen);
    EXPECT_EQ(w.show().pictures[0].GEffect, typedEffect);   // the refused names left it
}

// The source grid stands beside the slideshow grid and takes the page's
// height: several rows of pictures in the program's first window size, more
// when the window grows.
TEST(PictureTabsheet, SourceGridShowsSeveralRows)
{
    Page w;
    w.newShow("Zeilen");
    PictureTabsheet &p = w.page();
    QWidget *window = p.window();
    auto rowsShown = [&](QTableWidget *grid) {
        return grid->viewport()->height() / grid->verticalHeader()->defaultSectionSize();
    };
    window->resize(1024, 768);
    QApplication::processEvents();
    ASSERT_TRUE(p.OpenGrid->isVisible());
    EXPECT_GE(rowsShown(p.OpenGrid), 3) << p.OpenGrid->viewport()->height();
    EXPECT_GE(rowsShown(p.InputGrid), 3) << p.InputGrid->viewport()->height();
    window->resize(1600, 1000);
    QApplication::processEvents();
    EXPECT_GE(rowsShown(p.OpenGrid), 6) << p.OpenGrid->viewport()->height();
    EXPECT_GE(rowsShown(p.InputGrid), 6) << p.InputGrid->viewport()->height();
}

// Pictures added to a new slideshow show their preview at once, without
// choosing another row first.
TEST(PictureTabsheet, PreviewShowsAfterAddingToANewSlideshow)
{
    Page w;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        w.newShow(round == 0 ? "Erste" : "Zweite");
        w.page().addFiles({w.picture("eins.jpg"), w.picture("zwei.jpg")});
        PictureTabsheet &p = w.page();
        ASSERT_GE(p.currentRow(), 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return p.LEADImage2->isVisible() && !p.LEADImage2->pixmap().isNull(); }, 5000));
    }
}
