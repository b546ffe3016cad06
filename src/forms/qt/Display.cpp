#include "Display.h"

#include <QGuiApplication>
#include <qguiapplication_platform.h>

#include <cstdlib>
#include <dlfcn.h>
#include <string_view>

namespace qtforms {
namespace {

bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

// Opens and closes one connection to the X server named by DISPLAY. The
// client library is opened by name: Qt's xcb platform loads the same one,
// and the program need not link it.
std::optional<std::string> CheckXServer()
{
    void* xcb = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (!xcb)
        return "la bibliothèque cliente X libxcb.so.1 manque";
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    auto connect = reinterpret_cast<Connect>(dlsym(xcb, "xcb_connect"));
    auto hasError = reinterpret_cast<HasError>(dlsym(xcb, "xcb_connection_has_error"));
    auto disconnect = reinterpret_cast<Disconnect>(dlsym(xcb, "xcb_disconnect"));
    std::optional<std::string> problem;
    if (!connect || !hasError || !disconnect) {
        problem = "la bibliothèque cliente X libxcb.so.1 est inutilisable";
    } else {
        void* connection = connect(nullptr, nullptr);
        if (hasError(connection))
            problem = std::string("impossible de joindre le serveur X ") + std::getenv("DISPLAY");
        disconnect(connection);
    }
    // Left open: Qt's xcb platform uses the same library a moment later.
    return problem;
}

// Qt's X11 windows put each repaint through shared memory and, before
// painting into it again, wait for the X server to have read it: a round
// trip that wakes Qt's X reader thread, then the main thread, at every
// repaint. The program repaints a few small boxes at a time (the splash
// title five times a second, the clock once a second); sent through the
// socket they cost the server one copy and the program no wait. A choice
// the user made in QT_XCB_NO_MITSHM stands.
void SendImagesThroughTheSocket()
{
    setenv("QT_XCB_NO_MITSHM", "1", 0);
}

}  // namespace

std::optional<std::string> PrepareDisplay()
{
    SendImagesThroughTheSocket();
    if (IsSet("QT_QPA_PLATFORM")) {
        const std::string_view platform = std::getenv("QT_QPA_PLATFORM");
        if (!platform.starts_with("xcb"))
            return std::nullopt;
        if (!IsSet("DISPLAY"))
            return "QT_QPA_PLATFORM vaut xcb mais DISPLAY n'est pas défini";
        return CheckXServer();
    }
    const bool x11 = IsSet("DISPLAY");
    const bool wayland = IsSet("WAYLAND_DISPLAY");
    if (!x11 && !wayland)
        return "ni DISPLAY ni WAYLAND_DISPLAY n'est défini";
    // The windows are placed and activated as they should be through
    // XWayland only; Qt's own Wayland platform remains the user's choice.
    if (!x11)
        return "session Wayland sans XWayland (DISPLAY n'est pas défini) ; pour jouer sans XWayland, lancez "
               "QT_QPA_PLATFORM=wayland quarvel, avec le paquet qt6-wayland installé";
    if (wayland)
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    return CheckXServer();
}

// Qt 6.4 exports the windows to the accessibility bus only if a screen
// reader was switched on when the bus appeared or the program started: it
// reads the bus's IsEnabled then and is never told of a change, so a reader
// switched on during a game (Orca sets IsEnabled) would find nothing. Told
// to export whenever the bus is there, it registers as soon as the bus
// does; it then sends a reader only the events it listens for. A choice
// the user made in QT_LINUX_ACCESSIBILITY_ALWAYS_ON stands.
void PrepareAccessibility()
{
    setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", 0);
}

void PrepareHighDpi()
{
    // Round would turn 1.5 into 2; PreferFloor keeps it at 1 and still
    // rounds 1.75 and above up.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
}

void FlushToWindowSystem()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    // The library Qt's xcb platform has loaded, by the name it was loaded as.
    using Flush = int (*)(xcb_connection_t*);
    static const auto flush = [] {
        void* xcb = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL | RTLD_NOLOAD);
        return xcb ? reinterpret_cast<Flush>(dlsym(xcb, "xcb_flush")) : nullptr;
    }();
    if (flush)
        flush(x11->connection());
}

}  // namespace qtforms
