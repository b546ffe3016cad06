// Starts a program and reports, as they happen, the windows mapped on the
// screen and their first complete paint, each with the microseconds since
// the program was started:
//
//   mapwait PROGRAM [ARGS...]
//   started PID
//   map WINDOW MICROSECONDS WIDTHxHEIGHT
//   paint WINDOW MICROSECONDS WIDTHxHEIGHT
//   ...
//   exit STATUS
//
// It listens for the root window's map and reparent events, selected before
// the program starts, and sleeps in the X connection in between: no polling
// that could slow the program it measures. Under a reparenting window
// manager the map seen is the frame's, the moment the window shows. A
// window the manager frames is watched with the Damage extension; it is
// painted once the program has drawn as many pixels as the window holds.
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <utility>

namespace {

long long Micros()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000LL + t.tv_nsec / 1000;
}

// A framed window being watched for its first paint.
struct Painting {
    xcb_damage_damage_t damage;
    long long pixels;
    long long drawn;
    int width;
    int height;
};

// Subscribes to the children of the root window being mapped or framed, and
// waits until the server has taken the subscription.
xcb_window_t WatchRoot(xcb_connection_t* c)
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    const auto cookie = xcb_change_window_attributes_checked(c, screen->root, XCB_CW_EVENT_MASK, &mask);
    if (xcb_generic_error_t* error = xcb_request_check(c, cookie)) {
        std::free(error);
        return XCB_NONE;
    }
    return screen->root;
}

void ReportMap(xcb_connection_t* c, xcb_window_t window, long long since)
{
    const long long elapsed = Micros() - since;
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr), &std::free);
    std::printf("map 0x%x %lld %dx%d\n", window, elapsed, geometry ? geometry->width : 0,
                geometry ? geometry->height : 0);
    std::fflush(stdout);
}

// The first event number of the Damage extension, or 0 without it.
std::uint8_t DamageEvents(xcb_connection_t* c)
{
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c, &xcb_damage_id);
    if (!damage || !damage->present)
        return 0;
    std::free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
    return damage->first_event;
}

// The window manager has just framed a window of the program: watch it.
void Watch(xcb_connection_t* c, xcb_window_t window, std::map<xcb_window_t, Painting>& painting)
{
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr), &std::free);
    if (!geometry || painting.count(window))
        return;
    const xcb_damage_damage_t damage = xcb_generate_id(c);
    xcb_damage_create(c, damage, window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    xcb_flush(c);
    painting[window] = {damage, static_cast<long long>(geometry->width) * geometry->height, 0, geometry->width,
                        geometry->height};
}

void CountPaint(xcb_connection_t* c, const xcb_damage_notify_event_t& event, std::map<xcb_window_t, Painting>& painting,
                long long since)
{
    const auto found = painting.find(event.drawable);
    if (found == painting.end())
        return;
    Painting& p = found->second;
    p.drawn += static_cast<long long>(event.area.width) * event.area.height;
    if (p.drawn < p.pixels)
        return;
    std::printf("paint 0x%x %lld %dx%d\n", event.drawable, Micros() - since, p.width, p.height);
    std::fflush(stdout);
    xcb_damage_destroy(c, p.damage);
    xcb_flush(c);
    painting.erase(found);
}

void Dispatch(xcb_connection_t* c, const xcb_generic_event_t& event, std::uint8_t damageEvents,
              std::map<xcb_window_t, Painting>& painting, long long since)
{
    const int type = event.response_type & 0x7f;
    if (type == XCB_MAP_NOTIFY)
        ReportMap(c, reinterpret_cast<const xcb_map_notify_event_t&>(event).window, since);
    else if (type == XCB_REPARENT_NOTIFY && damageEvents)
        Watch(c, reinterpret_cast<const xcb_reparent_notify_event_t&>(event).window, painting);
    else if (damageEvents && type == damageEvents + XCB_DAMAGE_NOTIFY)
        CountPaint(c, reinterpret_cast<const xcb_damage_notify_event_t&>(event), painting, since);
}

// Reports maps and paints until the child ends; returns its wait status.
// Sleeps until an X event comes or the child ends (SIGCHLD through a
// signalfd).
int Follow(xcb_connection_t* c, int childEnded, pid_t child, long long since)
{
    const std::uint8_t damageEvents = DamageEvents(c);
    std::map<xcb_window_t, Painting> painting;
    pollfd fds[2] = {{xcb_get_file_descriptor(c), POLLIN, 0}, {childEnded, POLLIN, 0}};
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            Dispatch(c, *event, damageEvents, painting, since);
            std::free(event);
        }
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child)
            return status;
        poll(fds, 2, -1);
        if (fds[1].revents & POLLIN) {
            signalfd_siginfo info{};
            if (read(childEnded, &info, sizeof info) < 0)
                std::perror("mapwait: signalfd");
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: mapwait PROGRAM [ARGS...]\n");
        return 2;
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c) || WatchRoot(c) == XCB_NONE) {
        std::fprintf(stderr, "mapwait: cannot watch the X server's root window\n");
        return 2;
    }
    sigset_t chld;
    sigemptyset(&chld);
    sigaddset(&chld, SIGCHLD);
    sigprocmask(SIG_BLOCK, &chld, nullptr);
    const int childEnded = signalfd(-1, &chld, SFD_CLOEXEC);
    const long long since = Micros();
    const pid_t child = fork();
    if (child == 0) {
        sigprocmask(SIG_UNBLOCK, &chld, nullptr);
        execvp(argv[1], argv + 1);
        std::perror("mapwait: exec");
        _exit(127);
    }
    std::printf("started %d\n", static_cast<int>(child));
    std::fflush(stdout);
    const int status = Follow(c, childEnded, child, since);
    std::printf("exit %d\n", WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    xcb_disconnect(c);
    return 0;
}
