// The source grid on screen (offscreen platform): rows from the background
// fill, selection in grid order, and the folder question with its refusal.

#include "ProjectFixtures.h"

#include "mainwindow/SourceGridView.h"

#include <QDir>
#include <QEventLoop>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

using namespace projecttest;

TEST(SourceGridView, FillsTheGridAndAnswersSelectedPathsInOrder)
{
    testsupport::TempFolder t;
    const QString pics = t.path() + "/Fotos";
    QDir().mkpath(pics);
    // The files are created out of alphabetical order, so finding Alpen in row 0 further down
    // cannot be a mere effect of creation order.
    for (const char *n : {"berg.jpg", "alpen.jpg", "see.jpg"})
        ASSERT_TRUE(makeJpeg(pics + "/" + n, 640, 480));

    QTableWidget grid;
    SourceGridView view(&grid, t.path() + "/thumbs");
    QEventLoop loop;
    bool done = false;
    QObject::connect(&view, &SourceGridView::fillFinished, [&](bool d) { done = d; loop.quit(); });
    // The timer bounds the wait. If fillFinished does not arrive within 60 seconds, the loop ends
    // with done still false and the test fails instead of hanging.
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    view.fill(pics);
    loop.exec();
    ASSERT_TRUE(done);
    ASSERT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.item(0, SourceGridView::ColFile)->text(), "Alpen");
    EXPECT_FALSE(grid.item(0, SourceGridView::ColDate)->text().isEmpty());
    EXPECT_TRUE(grid.isColumnHidden(SourceGridView::ColPath));

    // In this mode selectRow adds to the selection, so both rows stay selected. Row 2 is picked
    // before row 0, yet the paths must come back as alpen.jpg, see.jpg, which is row order and not
    // click order.
    grid.setSelectionMode(QAbstractItemView::MultiSelection);
    grid.selectRow(2);
    grid.selectRow(0);
    EXPECT_EQ(view.selectedPaths(), (QStringList{QDir(pics).absoluteFilePath("alpen.jpg"), QDir(pics).absoluteFilePath("see.jpg")}));
    EXPECT_EQ(view.allPaths().size(), 3);
}

TEST(SourceGridView, ProgramFolderIsRefusedAndTheQuestionComesAgain)
{
    testsupport::TempFolder t;
    const QString prog = t.path() + "/prog/";
    const QString root = t.path() + "/shows/";
    ScriptedDialogs dialogs;
    // The first two answers are refused, one being the program folder and one a show folder below
    // the root. Each refusal adds T10003 and then T589 again, so three questions and two refusals
    // give the five texts.
    dialogs.answer(prog).answer(root + "Diashow_0001").answer(t.path() + "/Fotos");
    auto tr = [](int n) { return QStringLiteral("T%1").arg(n); };
    EXPECT_EQ(SourceGridView::askFolder(dialogs, tr, QString(), root, prog), t.path() + "/Fotos");
    EXPECT_EQ(dialogs.texts(), (QStringList{"T589", "T10003", "T589", "T10003", "T589"}));
    dialogs.clear();
    dialogs.answer(QString());
    EXPECT_EQ(SourceGridView::askFolder(dialogs, tr, QString(), root, prog), QString());
}
