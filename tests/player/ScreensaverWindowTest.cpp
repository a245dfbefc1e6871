// The player as the desktop's screensaver, on a virtual X display: drawing
// the first picture into a window it is handed, and, without one, full
// screen until the mouse moves.
#include "PlayerFixture.h"

#include "production/XScreensaverRegistration.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

#include <pwd.h>
#include <signal.h>
#include <unistd.h>

using namespace playertest;

namespace {

// Xvfb on a display number it picks itself, ended with the test.
class VirtualDisplay
{
public:
    // Starts the server, waits for its display number and connects to it. Whichever step fails,
    // m_screen stays null, and ok() reports that.
    VirtualDisplay()
    {
        const QString numberFile = m_dir.file("display");
        m_server.setProgram("sh");
        // With sh -c, the argument after the script becomes $0, so the path needs no quoting
        // inside the script. Xvfb picks a free display number and writes it to descriptor 3, which
        // the shell has pointed at that file. exec puts Xvfb in the shell's place, so state() and
        // terminate() act on the server itself.
        m_server.setArguments({"-c", "exec Xvfb -displayfd 3 -ac -nolisten tcp -screen 0 640x480x24 3>\"$0\"", numberFile});
        m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_server.start();
        m_server.waitForStarted(10000);
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 20000 && m_server.state() == QProcess::Running) {
            const QByteArray number = testsupport::readFile(numberFile);
            // The newline shows that the number is complete: an empty or half-written file is read
            // again 50 ms later. "99" and a newline become ":99".
            if (number.endsWith('\n')) {
                m_name = ":" + QString::fromLatin1(number.trimmed());
                break;
            }
            QThread::msleep(50);
        }
        if (!m_name.isEmpty())
            m_connection = xcb_connect(m_name.toLatin1().constData(), nullptr);
        // xcb_connect returns an object even when connecting fails, so the error has to be asked
        // for separately. A failed connection must still be disconnected to free it.
        if (m_connection && xcb_connection_has_error(m_connection)) {
            xcb_disconnect(m_connection);
            m_connection = nullptr;
        }
        if (m_connection)
            m_screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    }
    // The connection is closed while the server still runs, and only then is the server asked to
    // end.
    ~VirtualDisplay()
    {
        if (m_connection)
            xcb_disconnect(m_connection);
        m_server.terminate();
        m_server.waitForFinished(5000);
    }

    // Check this before root() or makeWindow(), which use m_screen without a test.
    bool ok() const { return m_screen != nullptr; }
    QString name() const { return m_name; }
    xcb_connection_t *connection() const { return m_connection; }
    xcb_window_t root() const { return m_screen->root; }

    // A plain white window of the test, mapped.
    xcb_window_t makeWindow(int x, int y, int w, int h)
    {
        const xcb_window_t win = xcb_generate_id(m_connection);
        const uint32_t values[] = {m_screen->white_pixel};
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, win, m_screen->root, int16_t(x), int16_t(y),
                          uint16_t(w), uint16_t(h), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, m_screen->root_visual,
                          XCB_CW_BACK_PIXEL, values);
        xcb_map_window(m_connection, win);
        // Requests wait in a buffer until flushed. Without this, the id could be handed to another
        // program before the server knows the window.
        xcb_flush(m_connection);
        return win;
    }

    // What the window shows, as the screen has it.
    QImage grab(xcb_window_t win, int w, int h) const
    {
        // A failed request, for example for a window that is gone, gives no reply but an error
        // that the caller must free. The result is then a null image, which showsTheGradient()
        // counts as no picture.
        xcb_generic_error_t *error = nullptr;
        xcb_get_image_reply_t *reply = xcb_get_image_reply(
            m_connection, xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, win, 0, 0, uint16_t(w), uint16_t(h), ~0u),
            &error);
        std::free(error);
        if (!reply)
            return {};
        QImage image;
        // Only rows of four bytes per pixel without padding are taken: 320 x 240 must give 307200
        // bytes. QImage merely wraps the reply's memory here, so copy() is needed before the reply
        // is freed below.
        if (xcb_get_image_data_length(reply) == w * h * 4)
            image = QImage(xcb_get_image_data(reply), w, h, w * 4, QImage::Format_RGB32).copy();
        std::free(reply);
        return image;
    }

    // Gives an invalid size when the window no longer exists, which equals no real window's size.
    QSize size(xcb_window_t win) const
    {
        xcb_get_geometry_reply_t *g = xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, win), nullptr);
        const QSize s = g ? QSize(g->width, g->height) : QSize();
        std::free(g);
        return s;
    }

    // Mapped windows directly below a window.
    QList<xcb_window_t> mappedChildren(xcb_window_t parent) const
    {
        QList<xcb_window_t> out;
        xcb_query_tree_reply_t *tree = xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, parent), nullptr);
        if (!tree)
            return out;
        // The array lies inside the reply, so the tree may be freed only after the loop.
        const xcb_window_t *children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
            xcb_get_window_attributes_reply_t *a = xcb_get_window_attributes_reply(
                m_connection, xcb_get_window_attributes(m_connection, children[i]), nullptr);
            // A child can vanish between the two queries; its attributes are then null and it is
            // left out. Viewable means that the window and all its ancestors are mapped.
            if (a && a->map_state == XCB_MAP_STATE_VIEWABLE)
                out << children[i];
            std::free(a);
        }
        std::free(tree);
        return out;
    }

private:
    testsupport::TempFolder m_dir;
    QProcess m_server;
    QString m_name;
    xcb_connection_t *m_connection = nullptr;
    // Points into the setup data owned by m_connection: valid only while connected, and not to be
    // freed.
    xcb_screen_t *m_screen = nullptr;
};

// Mean colour of a rectangle, channel by channel. The rectangle must lie inside the image and must
// not be empty, since its area is the divisor.
QRgb average(const QImage &img, const QRect &r)
{
    qint64 red = 0, green = 0, blue = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = img.pixel(x, y);
            red += qRed(p);
            green += qGreen(p);
            blue += qBlue(p);
        }
    const qint64 n = qint64(r.width()) * r.height();
    return qRgb(int(red / n), int(green / n), int(blue / n));
}

// The first picture of the show below: red at the top left, blue towards
// the bottom right.
bool showsTheGradient(const QImage &img)
{
    if (img.isNull())
        return false;
    const QRgb topLeft = average(img, QRect(0, 0, img.width() / 4, img.height() / 4));
    // For a 320 x 240 image this is the 80 x 60 area at (240, 120): the right-hand quarter of the
    // width, in the third quarter of the height.
    const QRgb lowRight = average(img, QRect(img.width() * 3 / 4, img.height() / 2, img.width() / 4, img.height() / 4));
    // The limits leave room for scaling and blending, yet a plain white area fails on its blue at
    // the top left and a black one on its missing red.
    return qRed(topLeft) > 150 && qBlue(topLeft) < 90 && qBlue(lowRight) > 140 && qRed(lowRight) < 110;
}

// A user's home whose screensaver folder holds one slideshow, and the
// player copied there under the screensaver's name.
struct SaverHome {
    testsupport::TempFolder home;
    QString program;

    SaverHome()
    {
        const QString saver = home.file("Documents/Diashow_Screensaver");
        makeShow(saver, "Diashow_0001", "Eins", {{640, 480}, {640, 480}}, 3, {});
        program = home.file("bin/Lumetra Bildschirmschoner");
        // QFile::copy creates no folders, so bin has to exist first.
        QDir().mkpath(home.file("bin"));
        QFile::copy(testsupport::binDir() + "/Diashow-Player", program);
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Home and the XDG folders all point into the temporary home, so the program finds the show
    // made here and not the settings of whoever runs the test.
    QProcessEnvironment environment(const VirtualDisplay &display) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", home.file(".config"));
        env.insert("XDG_DATA_HOME", home.file(".local/share"));
        env.insert("XDG_CACHE_HOME", home.file(".cache"));
        env.insert("DISPLAY", display.name());
        env.insert("QT_QPA_PLATFORM", "xcb");
        // A value inherited from the desktop running the test must not leak in; start() sets the
        // variable when a test asks for it.
        env.remove("XSCREENSAVER_WINDOW");
        return env;
    }

    // Returns without waiting, so callers use waitForStarted(). The caller owns the process, and
    // destroying the QProcess kills it if it is still running.
    std::unique_ptr<QProcess> start(const VirtualDisplay &display, const QStringList &args,
                                    const QString &xscreensaverWindow = {})
    {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = environment(display);
        if (!xscreensaverWindow.isEmpty())
            env.insert("XSCREENSAVER_WINDOW", xscreensaverWindow);
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedChannels);
        p->start(program, args);
        return p;
    }
};

// Moves the pointer of the display, as a user would.
void movePointer(const VirtualDisplay &display, int x, int y)
{
    QProcess move;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display.name());
    move.setProcessEnvironment(env);
    move.start("xdotool", {"mousemove", QString::number(x), QString::number(y)});
    // Waiting here means that xdotool has normally done its move before the next one is sent.
    move.waitForFinished(5000);
}

// Asks politely first and kills after 5 s; a process that has already ended is left alone.
void endProcess(QProcess &p)
{
    if (p.state() == QProcess::NotRunning)
        return;
    p.terminate();
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(5000);
    }
}

} // namespace

TEST(PlayerScreensaverTest, DrawsTheFirstPictureIntoTheScreensaversWindow)
{
    VirtualDisplay display;
    ASSERT_TRUE(display.ok()) << "no virtual display (Xvfb)";
    SaverHome saver;
    const xcb_window_t window = display.makeWindow(40, 30, 320, 240);
    // The bare white window must not pass for the picture, or the wait below would prove nothing.
    EXPECT_FALSE(showsTheGradient(display.grab(window, 320, 240)));

    // The window id is passed as hexadecimal text: 2097153 becomes 0x200001.
    auto player = saver.start(display, {"-root"}, QStringLiteral("0x%1").arg(window, 0, 16));
    ASSERT_TRUE(player->waitForStarted(10000));
    QElapsedTimer clock;
    clock.start();
    QImage shot;
    while (clock.elapsed() < 40000 && player->state() == QProcess::Running) {
        shot = display.grab(window, 320, 240);
        if (showsTheGradient(shot))
            break;
        QThread::msleep(200);
    }
    EXPECT_TRUE(showsTheGradient(shot)) << "the picture never showed in the window";
    // It drew inside the window it was given, with no window of its own on
    // the screen, and keeps going until the screensaver ends it.
    EXPECT_EQ(display.mappedChildren(window).size(), 1);
    // Nothing else, such as a window manager, has mapped a window on this display, so the test's
    // own window must be the only one under the root.
    EXPECT_EQ(display.mappedChildren(display.root()), QList<xcb_window_t>{window});
    EXPECT_EQ(player->state(), QProcess::Running);
    // Waking up is the screensaver's business, not the player's.
    if (testsupport::haveProgram("xdotool")) {
        // The four points run from (60, 50) to (180, 140), all inside the window, which spans (40,
        // 30) to (360, 270).
        for (int i = 0; i < 4; ++i)
            movePointer(display, 60 + 40 * i, 50 + 30 * i);
        EXPECT_FALSE(player->waitForFinished(1500));
    }

    // The window changes size: the show follows it.
    const uint32_t size[] = {200, 150};
    // The values must follow the order of the mask bits: width first, then height.
    xcb_configure_window(display.connection(), window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
    xcb_flush(display.connection());
    clock.restart();
    bool followed = false;
    while (!followed && clock.elapsed() < 20000 && player->state() == QProcess::Running) {
        const QList<xcb_window_t> inner = display.mappedChildren(window);
        // The count is tested first, so inner[0] is read only when it exists. The inner window
        // must have the new size and the picture must be drawn in it; either alone is not enough.
        followed = inner.size() == 1 && display.size(inner[0]) == QSize(200, 150)
                   && showsTheGradient(display.grab(window, 200, 150));
        if (!followed)
            QThread::msleep(200);
    }
    EXPECT_TRUE(followed) << "the show kept its old size";

    // The window goes away: so does the player.
    xcb_destroy_window(display.connection(), window);
    xcb_flush(display.connection());
    // The state is asked first because waitForFinished() returns false for a process that has
    // already ended.
    EXPECT_TRUE(player->state() == QProcess::NotRunning || player->waitForFinished(10000))
        << "the player outlived its window";
    endProcess(*player);
}

TEST(PlayerScreensaverTest, WithoutAWindowItCoversTheScreenUntilTheMouseMoves)
{
    if (!testsupport::haveProgram("xdotool"))
        GTEST_SKIP() << "xdotool is not installed";
    VirtualDisplay display;
    ASSERT_TRUE(display.ok()) << "no virtual display (Xvfb)";
    SaverHome saver;
    auto player = saver.start(display, {});
    ASSERT_TRUE(player->waitForStarted(10000));
    QElapsedTimer clock;
    clock.start();
    bool covered = false;
    while (!covered && clock.elapsed() < 40000 && player->state() == QProcess::Running) {
        // An image of the root window includes the windows visible on it, so this sees the
        // player's full-screen window.
        covered = showsTheGradient(display.grab(display.root(), 640, 480));
        if (!covered)
            QThread::msleep(200);
    }
    ASSERT_TRUE(covered) << "the picture never covered the screen";
    EXPECT_EQ(player->state(), QProcess::Running);

    for (int i = 0; i < 20 && player->state() == QProcess::Running; ++i) {
        movePointer(display, 100 + 37 * i, 80 + 23 * i);
        // Besides spacing out the moves, this wait lets QProcess notice the exit, since no event
        // loop runs here; the loop condition relies on it.
        player->waitForFinished(250);
    }
    EXPECT_TRUE(player->state() == QProcess::NotRunning || player->waitForFinished(10000))
        << "the mouse movement did not end it";
    // Tells a regular quit from a crash, which would also have ended the loop.
    EXPECT_EQ(player->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(player->exitCode(), 0);
    endProcess(*player);
}

// The whole road: the program listed in ~/.xscreensaver as the export lists
// it, the desktop's screensaver told to show it, and the first picture on
// the screen. The screensaver runs no programs for root, so a root test
// runs it as "nobody".
TEST(PlayerScreensaverTest, TheDesktopsScreensaverRunsTheListedPlayer)
{
    if (!testsupport::haveProgram("xscreensaver") || !testsupport::haveProgram("xscreensaver-command"))
        GTEST_SKIP() << "xscreensaver is not installed";
    QStringList asUser;
    if (::geteuid() == 0) {
        if (!::getpwnam("nobody") || !testsupport::haveProgram("setpriv"))
            GTEST_SKIP() << "running as root without a user nobody";
        // setpriv replaces itself with the command it is given, so the QProcess started through it
        // is the screensaver itself. For an ordinary user the list stays empty.
        asUser = {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"};
    }
    VirtualDisplay display;
    ASSERT_TRUE(display.ok()) << "no virtual display (Xvfb)";
    SaverHome saver;
    ASSERT_TRUE(XScreensaverRegistration::Register(saver.home.file(".xscreensaver"), "Lumetra Bildschirmschoner",
                                                   saver.program)
                    .added);
    // The other user needs the home (and the way to it).
    testsupport::runProgram("chmod", {"-R", "a+rwX", saver.home.path()});
    // Execute permission on the parent folder lets the other user pass through it without being
    // able to list it.
    testsupport::runProgram("chmod", {"a+x", QFileInfo(saver.home.path()).absolutePath()});

    // Puts the change of user in front of the command: as root, setpriv is the program and the
    // command becomes its last arguments; otherwise the command runs directly. HOME leads both
    // programs to the .xscreensaver written above.
    const auto run = [&](QProcess &p, const QStringList &command) {
        p.setProcessEnvironment(saver.environment(display));
        const QStringList full = asUser + command;
        p.start(full.first(), full.mid(1));
    };
    QProcess daemon;
    daemon.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    run(daemon, {"xscreensaver", "-no-splash"});
    ASSERT_TRUE(daemon.waitForStarted(10000));
    QElapsedTimer clock;
    clock.start();
    bool selected = false;
    // The daemon may have started without yet taking commands, so the selection is repeated until
    // the command exits with 0. Number 1 is the first program in the list.
    while (!selected && clock.elapsed() < 20000 && daemon.state() == QProcess::Running) {
        QProcess select;
        run(select, {"xscreensaver-command", "-select", "1"});
        selected = select.waitForFinished(10000) && select.exitCode() == 0;
        if (!selected)
            QThread::msleep(300);
    }
    EXPECT_TRUE(selected) << "the screensaver did not take the command";
    bool shown = false;
    while (selected && !shown && clock.elapsed() < 60000) {
        shown = showsTheGradient(display.grab(display.root(), 640, 480));
        if (!shown)
            QThread::msleep(200);
    }
    EXPECT_TRUE(shown) << "the first picture never showed";

    // The screensaver takes its programs with it; whatever is left of the
    // player copy is ended too.
    endProcess(daemon);
    QThread::msleep(500);
    for (const QString &pid : QDir("/proc").entryList(QDir::Dirs)) {
        const QByteArray cmdline = testsupport::readFile("/proc/" + pid + "/cmdline");
        // Names in /proc that are not numbers convert to 0, and kill() with 0 would hit the test's
        // own process group. Arguments in cmdline are separated by null bytes, so including one
        // compares the whole program path and not just its beginning.
        if (pid.toInt() > 0 && cmdline.startsWith(saver.program.toUtf8() + '\0'))
            ::kill(pid.toInt(), SIGKILL);
    }
}
