// Clicks once through the X server's XTEST extension and reports how long
// after the click the next window at least MINWIDTH pixels wide was mapped
// on the screen:
//
//   lagclick X Y MINWIDTH [TIMEOUT_MS]
//   lag MICROSECONDS WINDOW WIDTHxHEIGHT
//
// or "none" and exit status 1 when no such window is mapped within the
// timeout (2000 ms). The pointer is moved to (X, Y) first and the server
// left to settle; the lag counts from the moment the button's press and
// release are sent. The root window's map events are selected before the
// click, and the wait sleeps in the X connection: nothing polls the
// machine while the program answers. Under a reparenting window manager
// the map seen is the frame's, the moment the window shows.
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

long long Micros()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000LL + t.tv_nsec / 1000;
}

using Reply = std::unique_ptr<void, decltype(&std::free)>;

// Every request sent so far has been handled by the server.
void RoundTrip(xcb_connection_t* c)
{
    Reply(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr), &std::free);
}

void Discard(xcb_connection_t* c)
{
    while (xcb_generic_event_t* event = xcb_poll_for_event(c))
        std::free(event);
}

// Whether the window just mapped is at least `minWidth` wide; its size.
bool WideEnough(xcb_connection_t* c, xcb_window_t window, int minWidth, int& width, int& height)
{
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr), &std::free);
    if (!geometry)
        return false;
    width = geometry->width;
    height = geometry->height;
    return width >= minWidth;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: lagclick X Y MINWIDTH [TIMEOUT_MS]\n");
        return 2;
    }
    const int x = std::atoi(argv[1]);
    const int y = std::atoi(argv[2]);
    const int minWidth = std::atoi(argv[3]);
    const long long timeout = argc > 4 ? std::atoll(argv[4]) : 2000;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const xcb_query_extension_reply_t* xtest =
        xcb_connection_has_error(c) ? nullptr : xcb_get_extension_data(c, &xcb_test_id);
    if (!xtest || !xtest->present) {
        std::fprintf(stderr, "lagclick: no X server with the XTEST extension\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, static_cast<std::int16_t>(x),
                        static_cast<std::int16_t>(y), 0);
    RoundTrip(c);
    // The program sees the pointer arrive over the button before the click.
    usleep(50'000);
    Discard(c);

    const long long clicked = Micros();
    xcb_test_fake_input(c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(c);
    pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            const long long seen = Micros();
            int width = 0;
            int height = 0;
            const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
            const xcb_window_t window = mapped ? reinterpret_cast<xcb_map_notify_event_t*>(event)->window : 0;
            std::free(event);
            if (mapped && WideEnough(c, window, minWidth, width, height)) {
                std::printf("lag %lld 0x%x %dx%d\n", seen - clicked, window, width, height);
                xcb_disconnect(c);
                return 0;
            }
        }
        const long long left = clicked / 1000 + timeout - Micros() / 1000;
        if (left <= 0 || xcb_connection_has_error(c))
            break;
        poll(&fd, 1, static_cast<int>(left));
    }
    std::printf("none\n");
    xcb_disconnect(c);
    return 1;
}
