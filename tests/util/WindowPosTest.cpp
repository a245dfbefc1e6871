/*
 * Checks that a window's placement is saved, restored and fitted to the screen, using an INI store
 * in a temporary folder. The fixture redirects QSettings before each test; a test then fills the
 * store through SaveWindowPlacement or directly through store(), calls RestoreWindowPlacement and
 * compares the geometry. Error messages are collected in m_dialogs, where a test can count them.
 * KeepOnScreen, the rule for fitting a rectangle, is also tested on its own without a window.
 */
#include "util/QVT_WindowPos.h"
#include "util/ScriptedDialogs.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QSettings>
#include <QWidget>

namespace {

// Every test gets its own settings folder instead of ~/.config.
class WindowPos : public testing::Test
{
protected:
    void SetUp() override
    {
        // The path applies to QSettings objects created afterwards, so it must be set before a
        // test touches the store. It is process-wide, and each test of this fixture replaces it
        // with its own folder.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
        // The object name is part of the settings key, so a second window needs the same name to
        // find this placement.
        m_window.setObjectName("MainForm");
    }

    QString resolution() const
    {
        const QSize s = m_window.screen()->geometry().size();
        return QStringLiteral("%1X%2").arg(s.width()).arg(s.height());
    }

    // Writes a placement without a save, for values a real window would not produce. Right and
    // Bottom are edges, not sizes. In FormState 0 is normal, 1 minimised and 2 maximised.
    void store(const QString &res, int left, int top, int right, int bottom, int state)
    {
        const auto s = WindowPlacementSettings();
        s->beginGroup(WindowPlacementKey(m_window) + '/' + res);
        s->setValue("Left", left);
        s->setValue("Top", top);
        s->setValue("Right", right);
        s->setValue("Bottom", bottom);
        s->setValue("FormState", state);
    }

    // Members are destroyed in reverse order, so the folder outlives the window and the dialogs.
    testsupport::TempFolder m_dir;
    QWidget m_window;
    ScriptedDialogs m_dialogs;
};

} // namespace

TEST_F(WindowPos, SavedPlacementComesBackInANewWindow)
{
    m_window.setGeometry(40, 30, 320, 200);
    SaveWindowPlacement(m_window, m_dialogs);

    QSettings file(m_dir.path() + "/QUVATEK/WindowPos.ini", QSettings::IniFormat);
    // The key is spelt out here instead of taken from WindowPlacementKey, so a change to the
    // stored format makes this test fail.
    const QString key = "WindowPos/" + QCoreApplication::arguments().value(0).section('/', -1) + "/MainForm/"
                        + resolution() + '/';
    EXPECT_EQ(file.value(key + "Left").toInt(), 40);
    EXPECT_EQ(file.value(key + "Top").toInt(), 30);
    // Right is left plus width, 40 + 320 = 360, whereas QRect::right() would give 359.
    EXPECT_EQ(file.value(key + "Right").toInt(), 360);
    EXPECT_EQ(file.value(key + "Bottom").toInt(), 230);
    EXPECT_EQ(file.value(key + "FormState").toInt(), 0);

    QWidget again;
    again.setObjectName("MainForm");
    // A different start geometry shows that the result below comes from the store.
    again.setGeometry(0, 0, 100, 100);
    RestoreWindowPlacement(again, m_dialogs);
    EXPECT_EQ(again.geometry(), QRect(40, 30, 320, 200));
    EXPECT_TRUE(m_dialogs.texts().isEmpty());
}

TEST_F(WindowPos, PlacementOfAnotherResolutionIsNotUsed)
{
    // This presumes that the test screen is not itself 1280 by 1024.
    store("1280X1024", 900, 700, 1200, 1000, 0);
    m_window.setGeometry(20, 50, 300, 200);
    RestoreWindowPlacement(m_window, m_dialogs);
    EXPECT_EQ(m_window.geometry(), QRect(20, 50, 300, 200));   // Top included

    store(resolution(), 10, 20, 210, 170, 0);
    RestoreWindowPlacement(m_window, m_dialogs);
    EXPECT_EQ(m_window.geometry(), QRect(10, 20, 200, 150));
}

TEST_F(WindowPos, StateIsRestoredButNeverMinimised)
{
    store(resolution(), 10, 20, 210, 170, 2);
    RestoreWindowPlacement(m_window, m_dialogs);
    EXPECT_TRUE(m_window.windowState() & Qt::WindowMaximized);

    store(resolution(), 10, 20, 210, 170, 1);
    // A fresh window is used because m_window is already maximised by the first half.
    QWidget other;
    other.setObjectName("MainForm");
    RestoreWindowPlacement(other, m_dialogs);
    EXPECT_FALSE(other.windowState() & Qt::WindowMinimized);
}

TEST_F(WindowPos, WindowIsKeptOnTheScreen)
{
    const QRect avail = m_window.screen()->availableGeometry();
    // The stored size is 300 by 200. On a work area 800 wide starting at 0, left would be 749 and
    // must move back to 800 - 300 = 500; the top moves down to the edge of the area.
    store(resolution(), avail.right() - 50, -300, avail.right() + 250, -100, 0);
    RestoreWindowPlacement(m_window, m_dialogs);
    EXPECT_EQ(m_window.geometry(), QRect(avail.left() + avail.width() - 300, avail.top(), 300, 200));

    store(resolution(), -10, -10, avail.width() * 2, avail.height() * 2, 0);
    RestoreWindowPlacement(m_window, m_dialogs);
    EXPECT_EQ(m_window.geometry(), avail);
}

TEST(WindowPosRule, KeepOnScreenTable)
{
    const QRect screen(0, 0, 1024, 768);
    // The size is cut to the screen and the position moved inside it: 900 becomes 1024 - 400 =
    // 624. A frame may hang over on every side, so with 4 pixels a width of 1024 + 2 * 4 = 1032
    // still fits.
    struct { QRect in; int frame; QRect out; } cases[] = {
        {{100, 100, 400, 300}, 0, {100, 100, 400, 300}},      // inside: untouched
        {{-20, -5, 400, 300}, 0, {0, 0, 400, 300}},           // off the top left
        {{900, 600, 400, 300}, 0, {624, 468, 400, 300}},      // off the bottom right
        {{0, 0, 2000, 1000}, 0, {0, 0, 1024, 768}},           // too big
        {{-4, -4, 1032, 776}, 4, {-4, -4, 1032, 776}},        // maximised with a 4-pixel frame
    };
    for (const auto &c : cases)
        EXPECT_EQ(KeepOnScreen(c.in, screen, c.frame), c.out);
    // A work area below a top panel.
    EXPECT_EQ(KeepOnScreen(QRect(10, 0, 200, 100), QRect(0, 30, 1024, 738), 0), QRect(10, 30, 200, 100));
}

TEST_F(WindowPos, UnreadableStoreShowsTheErrorAndLeavesTheWindow)
{
    // A folder where the store's file should be cannot be read or written.
    ASSERT_TRUE(QDir().mkpath(m_dir.path() + "/QUVATEK/WindowPos.ini"));
    m_window.setGeometry(20, 50, 300, 200);
    SaveWindowPlacement(m_window, m_dialogs);
    RestoreWindowPlacement(m_window, m_dialogs);
    EXPECT_EQ(m_window.geometry(), QRect(20, 50, 300, 200));
    // One message is expected for the save and one for the restore. ASSERT stops the test here if
    // the list is shorter, before at(0) reads it.
    ASSERT_EQ(m_dialogs.texts().size(), 2);
    EXPECT_TRUE(m_dialogs.texts().at(0).contains("WindowPos.ini"));
}

TEST_F(WindowPos, ChildWidgetsAreLeftAlone)
{
    // Declared after its parent, the child is destroyed first, so the parent never tries to delete
    // an object on the stack.
    QWidget child(&m_window);
    child.setObjectName("Panel");
    child.setGeometry(1, 2, 30, 40);
    SaveWindowPlacement(child, m_dialogs);
    RestoreWindowPlacement(child, m_dialogs);
    EXPECT_EQ(child.geometry(), QRect(1, 2, 30, 40));
    // The geometry alone would not prove this, since restoring a placement just saved gives the
    // same rectangle. The absent file shows that nothing was written.
    EXPECT_FALSE(QFileInfo::exists(m_dir.path() + "/QUVATEK/WindowPos.ini"));
}
