/*
 * Asks the X server about windows over the connection Qt already holds. Without that connection,
 * as on Wayland, both queries return their empty answer.
 */
#include "X11Window.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>

namespace X11Window {

namespace {

xcb_connection_t *connection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

} // namespace

unsigned long rootWindow()
{
    xcb_connection_t *c = connection();
    if (!c)
        return 0;
    const xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    return it.rem > 0 ? it.data->root : 0;
}

std::optional<QSize> windowSize(unsigned long window)
{
    xcb_connection_t *c = connection();
    if (!c || window == 0)
        return std::nullopt;
    // Waits for the server's answer. A window that is gone yields an error and no reply; xcb
    // allocates both, so both are freed here.
    xcb_generic_error_t *error = nullptr;
    xcb_get_geometry_reply_t *reply =
        xcb_get_geometry_reply(c, xcb_get_geometry(c, xcb_drawable_t(window)), &error);
    std::free(error);
    if (!reply)
        return std::nullopt;
    const QSize size(reply->width, reply->height);
    std::free(reply);
    return size;
}

} // namespace X11Window
