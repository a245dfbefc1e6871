/*
 * Remembers where a top-level window stood and puts it back, with one set of values per screen
 * resolution. Saving and restoring build the same settings path from WindowPlacementKey and
 * resolutionOf, so changing either one loses track of what was stored before. Both take the
 * rectangle from normalRect and keep the maximised or minimised state as a separate number.
 * Restoring applies the rectangle, then the state, and last the keep-on-screen rule, which runs
 * even when the store is empty or cannot be read.
 */
#include "QVT_WindowPos.h"

#include "UserDialogs.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QScreen>
#include <QSettings>
#include <QWidget>

namespace {

QString resolutionOf(const QWidget &window)
{
    // Without a screen the default QSize is -1 by -1, so the group is named "-1X-1"; a 1920 by
    // 1080 screen gives "1920X1080".
    const QScreen *screen = window.screen();
    const QSize size = screen ? screen->geometry().size() : QSize();
    return QStringLiteral("%1X%2").arg(size.width()).arg(size.height());
}

QRect normalRect(const QWidget &window)
{
    // geometry() steps in when Qt reports no usable normal rectangle.
    const QRect normal = window.normalGeometry();
    return normal.isValid() && !normal.isEmpty() ? normal : window.geometry();
}

int stateNumber(Qt::WindowStates state)
{
    // Minimised is tested first, so a window that carries both flags gives 1.
    if (state & Qt::WindowMinimized)
        return 1;
    return state & Qt::WindowMaximized ? 2 : 0;
}

QString statusText(const QSettings &settings)
{
    switch (settings.status()) {
    case QSettings::AccessError:
        return QStringLiteral("Access denied: ") + settings.fileName();
    case QSettings::FormatError:
        return QStringLiteral("Invalid file format: ") + settings.fileName();
    case QSettings::NoError:
        break;
    }
    return {};
}

} // namespace

std::unique_ptr<QSettings> WindowPlacementSettings()
{
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QStringLiteral("QUVATEK"), QStringLiteral("WindowPos"));
}

QString WindowPlacementKey(const QWidget &window)
{
    // completeBaseName drops only the last extension: "/opt/a.b.exe" gives "a.b". An empty
    // argument list gives an empty name and so the application name.
    QString program = QFileInfo(QCoreApplication::arguments().value(0)).completeBaseName();
    if (program.isEmpty())
        program = QCoreApplication::applicationName();
    QString name = window.objectName();
    if (name.isEmpty())
        name = QString::fromLatin1(window.metaObject()->className());
    return QStringLiteral("WindowPos/") + program + QLatin1Char('/') + name;
}

QRect KeepOnScreen(const QRect &window, const QRect &available, int m)
{
    // Worked out relative to the work area, whose corner need not be 0, 0.
    const int fullW = available.width(), fullH = available.height();
    const int W = fullW + 2 * m, H = fullH + 2 * m;
    int left = window.left() - available.left(), top = window.top() - available.top();
    int width = window.width(), height = window.height();
    if (left < m)
        left = m;
    if (top < m)
        top = m;
    // The size is cut before the right and bottom edges are tested, so with m = 0 the shift below
    // cannot push the left or top edge out of the work area.
    if (width > W)
        width = W;
    if (height > H)
        height = H;
    // With m = 0 and a work area 1920 wide, left 1800 and width 400 would end at 2200, so left
    // becomes 1920 - 400 = 1520.
    if (left + width + m > W)
        left = m + fullW - width;
    if (top + height + m > H)
        top = H - height - m;
    return QRect(left + available.left(), top + available.top(), width, height);
}

void RestoreWindowPlacement(QWidget &window, UserDialogs &dialogs)
{
    if (!window.isWindow())
        return;
    const auto settings = WindowPlacementSettings();
    settings->beginGroup(WindowPlacementKey(window));
    if (settings->status() != QSettings::NoError)
        dialogs.message(statusText(*settings), QString(), UserDialogs::Icon::Error);
    else if (!settings->childGroups().isEmpty() || !settings->childKeys().isEmpty()) {
        settings->beginGroup(resolutionOf(window));
        // A value missing from the store keeps the window's own, Top too.
        const QRect current = normalRect(window);
        const auto read = [&](const char *key, int def) {
            bool ok = false;
            const int v = settings->value(QLatin1String(key), def).toInt(&ok);
            return ok ? v : def;
        };
        const int top = read("Top", current.top());
        const int left = read("Left", current.left());
        // Right and Bottom are exclusive: Left 100 and Right 900 make a width of 800.
        // QRect::right() would be one less, hence left() + width().
        const int right = read("Right", current.left() + current.width());
        const int bottom = read("Bottom", current.top() + current.height());
        if (right > left && bottom > top)
            window.setGeometry(left, top, right - left, bottom - top);
        // A stored 1 matches neither branch below, so the window then keeps the state it has now.
        const int state = read("FormState", stateNumber(window.windowState()));
        if (state == 2)
            window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        else if (state == 0)
            window.setWindowState(window.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
        settings->endGroup();
    }
    settings->endGroup();

    const QScreen *screen = window.screen();
    if (!screen)
        return;
    const bool maximised = window.windowState() & Qt::WindowMaximized;
    const int frame = maximised ? (window.frameGeometry().width() - window.geometry().width()) / 2 : 0;
    // Read again, since the steps above may have changed the rectangle.
    const QRect current = normalRect(window);
    const QRect kept = KeepOnScreen(current, screen->availableGeometry(), frame);
    if (kept != current)
        window.setGeometry(kept);
}

void SaveWindowPlacement(const QWidget &window, UserDialogs &dialogs)
{
    if (!window.isWindow())
        return;
    const auto settings = WindowPlacementSettings();
    const QRect r = normalRect(window);
    settings->beginGroup(WindowPlacementKey(window) + QLatin1Char('/') + resolutionOf(window));
    settings->setValue(QStringLiteral("FormState"), stateNumber(window.windowState()));
    settings->setValue(QStringLiteral("Top"), r.top());
    settings->setValue(QStringLiteral("Left"), r.left());
    settings->setValue(QStringLiteral("Right"), r.left() + r.width());
    settings->setValue(QStringLiteral("Bottom"), r.top() + r.height());
    settings->endGroup();
    // Writes now, so that status() below can report a failed write; without it the values could
    // still be waiting in memory.
    settings->sync();
    if (settings->status() != QSettings::NoError)
        dialogs.message(statusText(*settings), QString(), UserDialogs::Icon::Error);
}
