// The PC slideshow: the menu command and the make wizard's PC target start
// the player through the application's hand-off and wait for it.
#include "../app/AppFixture.h"

#include "production/PcSlideshow.h"
#include "project/DiashowIni.h"
#include "project/ProjectList.h"

#include <QDir>

namespace {

// Records starts instead of launching anything. Program, arguments and working folder go into one
// flat list, so a start with two arguments leaves four entries. The runner captures this object's
// address, so the object must stay in place for as long as the runner may be called.
struct Started {
    QStringList calls;
    ProgramRunner runner()
    {
        return [this](const QString &p, const QStringList &a, const QString &w) {
            calls << p << a << w;
            return true;
        };
    }
};

} // namespace

TEST(PcSlideshowTest, MenuCommandSavesAndStartsThePlayerWithItsList)
{
    FreshAccount account;
    AppContext ctx;
    ScriptedDialogs dialogs;
    ctx.dialogs = &dialogs;
    account.start(ctx, "Lumetra", "de_DE");
    int saves = 0;
    ctx.saveOpenSlideshow = [&] { ++saves; return true; };
    ctx.modified = true;
    Started started;
    ctx.runProgram = started.runner();
    // With the player file removed beforehand, the check at the end shows that the menu command
    // itself put it back before handing over to the runner.
    QFile::remove(ctx.folders.slideshowRoot + "Diashow-Player");

    EXPECT_TRUE(StartPlayerFromMenu(ctx));
    EXPECT_EQ(saves, 1);
    // The argument "0" makes the player open its selection menu; a positive number would play that
    // one slideshow.
    EXPECT_EQ(started.calls,
              (QStringList{ctx.folders.slideshowRoot + "Diashow-Player", "0", ctx.folders.slideshowRoot}));
    EXPECT_TRUE(QFileInfo::exists(ctx.folders.slideshowRoot + "Diashow-Player"));
}

TEST(PcSlideshowTest, PcTargetPlaysTheOpenSlideshowThenRunsThePowerAction)
{
    // A power value of -1 means no action. Only the power-off case suppresses the completion page,
    // while hibernate and suspend still show it.
    const struct {
        int power;
        QStringList calls;
        bool completion;
    } cases[] = {{-1, {}, true}, {0, {"PowerOff"}, false}, {1, {"Hibernate"}, true}, {2, {"Suspend"}, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.power);
        FreshAccount account;
        AppContext ctx;
        ScriptedDialogs dialogs;
        ctx.dialogs = &dialogs;
        account.start(ctx, "Melvora", "en_US");
        auto power = std::make_unique<FakePower>();
        // Ownership moves into the context on the next line, so this plain pointer is kept to read
        // the recorded calls later. It is valid only while the context holds the object.
        FakePower *calls = power.get();
        ctx.power = std::move(power);
        const QString root = ctx.folders.slideshowRoot;
        QDir().mkpath(root + "Slideshow_0002");
        DiashowIni::write(root + "Slideshow_0002/Diashow.ini", "Second", "4");
        ctx.projectFolder = root + "Slideshow_0002";
        int saves = 0;
        ctx.saveOpenSlideshow = [&] { ++saves; return true; };
        Started started;
        ctx.runProgram = started.runner();

        const PcSlideshowResult r = MakePcSlideshow(ctx, c.power);
        // The expected argument is looked up in the list instead of being fixed, so it does not
        // depend on which other slideshows the account contains. It has to be above 0, because 0
        // would open the menu instead of this show.
        const int index = ProjectList::indexOf(ProjectList::list(root), "Slideshow_0002");
        ASSERT_GT(index, 0);
        EXPECT_EQ(saves, 1);
        // The player's file name follows the edition passed to account.start, so it differs from
        // the one in the menu test.
        EXPECT_EQ(started.calls, (QStringList{root + "Melvoran-Player", QString::number(index), root}));
        EXPECT_TRUE(r.played);
        EXPECT_EQ(calls->calls, c.calls);
        EXPECT_EQ(r.showCompletion, c.completion);
        EXPECT_EQ(r.mainText, ctx.Translate(4602));
        EXPECT_EQ(r.subText, ctx.Translate(4611));
        EXPECT_EQ(r.playerIconHint, ctx.Translate(4619));
        EXPECT_TRUE(r.showPlayerIcon);
    }
}
