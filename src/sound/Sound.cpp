#include "Sound.h"

#include <canberra.h>
#include <dlfcn.h>

namespace {

// libasound reports a missing sound card by printing a dozen lines on
// stderr from inside libcanberra's ALSA driver. Its error handler is a
// process-wide setting of the library, so installing a silent one in the
// same loaded copy of libasound quiets the driver too. The library is
// opened by name rather than linked, so the program does not need the ALSA
// development files and still runs where ALSA is absent.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* format, ...);

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsa()
{
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (alsa == nullptr) {
        return;
    }
    // The handle stays open for the life of the process: closing it could
    // unload the library and forget the handler.
    auto setHandler = reinterpret_cast<int (*)(AlsaErrorHandler)>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler != nullptr) {
        setHandler(&IgnoreAlsaError);
    }
}

// libcanberra and the half-dozen libraries it brings (Vorbis, Ogg, its
// cache and its module loader) cost start-up time and memory, and most runs
// never beep: the library is opened at the first beep, by name.
struct Canberra {
    decltype(&ca_context_create) create = nullptr;
    decltype(&ca_context_change_props) changeProps = nullptr;
    decltype(&ca_context_play) play = nullptr;
};

bool Open(Canberra& canberra)
{
    void* library = dlopen("libcanberra.so.0", RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr) {
        return false;
    }
    // Kept open to the end, as the context that uses it.
    canberra.create = reinterpret_cast<decltype(&ca_context_create)>(dlsym(library, "ca_context_create"));
    canberra.changeProps =
        reinterpret_cast<decltype(&ca_context_change_props)>(dlsym(library, "ca_context_change_props"));
    canberra.play = reinterpret_cast<decltype(&ca_context_play)>(dlsym(library, "ca_context_play"));
    return canberra.create != nullptr && canberra.changeProps != nullptr && canberra.play != nullptr;
}

ca_context* CreateContext(Canberra& canberra)
{
    if (!Open(canberra)) {
        return nullptr;
    }
    SilenceAlsa();
    ca_context* context = nullptr;
    if (canberra.create(&context) != CA_SUCCESS) {
        return nullptr;
    }
    canberra.changeProps(context, CA_PROP_APPLICATION_NAME, "Quarvel", CA_PROP_APPLICATION_ID, "org.example.Quarvel",
                         CA_PROP_APPLICATION_ICON_NAME, "org.example.Quarvel", nullptr);
    return context;
}

}  // namespace

bool PlayAlertSound()
{
    // One context for the whole run, kept to the end: libcanberra caches the
    // opened driver and the decoded theme in it. It stays reachable from this
    // variable, so it is not a leak.
    static Canberra canberra;
    static ca_context* context = CreateContext(canberra);
    if (context == nullptr) {
        return false;
    }
    return canberra.play(context, 0, CA_PROP_EVENT_ID, "bell", CA_PROP_EVENT_DESCRIPTION, "Signal d'alerte", nullptr) ==
           CA_SUCCESS;
}
