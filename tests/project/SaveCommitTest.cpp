// A save stopped after any of its steps, as a killed program would stop it,
// leaves the old or the new slideshow, never a mix.

#include "ProjectFixtures.h"

#include "project/ProjectCommit.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace projecttest;

namespace {

// What a row must keep together: its picture, transition, time and caption.
QStringList rowsOf(const Slideshow &show)
{
    QStringList rows{show.title};
    for (const PictureEntry &p : show.pictures)
        rows << QFileInfo(p.GPath).fileName() + "|" + p.GEffect + "|" + p.GTime + "|" + p.GText;
    return rows;
}

QStringList loadRows(StoreFixture &f, const QString &folder)
{
    Slideshow fresh;
    ProjectStore store(fresh, f.store->context());
    EXPECT_TRUE(store.LoadSlideshow(folder));
    return rowsOf(fresh);
}

} // namespace

TEST(SaveCommit, AStoppedSaveLeavesTheOldOrTheNewSlideshow)
{
    const char *effects[] = {"Blinds", "Kreis", "Zoom", "Wirbel"};
    int oldSeen = 0, newSeen = 0;
    for (int stopAfter = 0;; ++stopAfter) {
        SCOPED_TRACE(stopAfter);
        StoreFixture f;
        for (int i = 0; i < 4; ++i) {
            ASSERT_GE(f.store->AddPicture(f.source(QString("p%1.jpg").arg(i))), 0);
            f.show.pictures.back().GEffect = effects[i];
            f.show.pictures.back().GTime = QString("%1 sec").arg(i + 2);
            f.show.pictures.back().GText = QString("Bild %1").arg(i);
        }
        f.show.title = "Alt";
        ASSERT_EQ(f.store->SaveSlideshow(false), ProjectStore::SaveResult::Saved);
        const QString folder = f.show.folder;
        const QStringList before = loadRows(f, folder);

        // The reorder of the example: every row moves.
        std::reverse(f.show.pictures.begin(), f.show.pictures.end());
        f.show.title = "Neu";
        const QStringList after = rowsOf(f.show);
        StoreContext context = f.store->context();
        int steps = 0;
        QStringList names;
        context.saveStep = [&](const QString &step) {
            names << step;
            return steps++ < stopAfter;
        };
        ProjectStore stopping(f.show, context);
        const bool complete = stopping.SaveSlideshow(false) == ProjectStore::SaveResult::Saved;

        const QStringList loaded = loadRows(f, folder);
        if (loaded == before)
            ++oldSeen;
        else if (loaded == after)
            ++newSeen;
        else
            ADD_FAILURE() << "a mix after " << names.join(", ").toStdString() << ":\n"
                          << loaded.join("\n").toStdString();
        // Nothing of the save is left behind once the folder was loaded.
        EXPECT_TRUE(QDir(folder).entryList({"*.saving", ProjectCommit::kMarker}, QDir::Files).isEmpty());
        if (complete) {
            EXPECT_EQ(loaded, after);
            break;
        }
        ASSERT_LT(stopAfter, 50);
    }
    // Stops before the commit marker keep the old slideshow; later ones
    // finish the new one at the next load.
    EXPECT_GE(oldSeen, 4);
    EXPECT_GE(newSeen, 5);
}
