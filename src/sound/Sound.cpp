#include "Sound.h"

#include <canberra.h>
#include <dlfcn.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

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
    if (alsa == nullptr)
        return;
    // The handle stays open for the life of the process: closing it could
    // unload the library and forget the handler.
    auto setHandler = reinterpret_cast<int (*)(AlsaErrorHandler)>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler != nullptr)
        setHandler(&IgnoreAlsaError);
}

// libcanberra and the half-dozen libraries it brings (Vorbis, Ogg, its
// cache and its module loader) cost start-up time and memory, and most runs
// never beep: the library is opened at the first beep, by name.
struct Canberra {
    decltype(&ca_context_create) create = nullptr;
    decltype(&ca_context_change_props) changeProps = nullptr;
    decltype(&ca_context_open) open = nullptr;
    decltype(&ca_context_play) play = nullptr;
};

bool Load(Canberra& canberra)
{
    void* library = dlopen("libcanberra.so.0", RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr)
        return false;
    // Kept open to the end, as the context that uses it.
    canberra.create = reinterpret_cast<decltype(&ca_context_create)>(dlsym(library, "ca_context_create"));
    canberra.changeProps =
        reinterpret_cast<decltype(&ca_context_change_props)>(dlsym(library, "ca_context_change_props"));
    canberra.open = reinterpret_cast<decltype(&ca_context_open)>(dlsym(library, "ca_context_open"));
    canberra.play = reinterpret_cast<decltype(&ca_context_play)>(dlsym(library, "ca_context_play"));
    return canberra.create != nullptr && canberra.changeProps != nullptr && canberra.open != nullptr &&
           canberra.play != nullptr;
}

ca_context* CreateContext(Canberra& canberra)
{
    if (!Load(canberra))
        return nullptr;
    SilenceAlsa();
    ca_context* context = nullptr;
    if (canberra.create(&context) != CA_SUCCESS)
        return nullptr;
    canberra.changeProps(context, CA_PROP_APPLICATION_NAME, "Quarvel", CA_PROP_APPLICATION_ID, "org.example.Quarvel",
                         CA_PROP_APPLICATION_ICON_NAME, "org.example.Quarvel", nullptr);
    return context;
}

// One sound context for the whole run: libcanberra caches the opened driver
// and the decoded theme in it. It is never destroyed, not even at exit,
// where a thread may still wait inside it on a stopped server; it stays
// reachable from here, so it is not a leak.
class DesktopSound {
public:
    static DesktopSound& Instance()
    {
        static auto* const sound = new DesktopSound;
        return *sound;
    }

    bool Open()
    {
        const std::lock_guard lock(mutex_);
        if (opened_)
            return true;
        if (context_ == nullptr)
            context_ = CreateContext(canberra_);
        // Tried again at the next alert when it fails: a sound server may
        // come later.
        opened_ = context_ != nullptr && canberra_.open(context_) == CA_SUCCESS;
        return opened_;
    }

    bool Play()
    {
        const std::lock_guard lock(mutex_);
        return opened_ && canberra_.play(context_, 0, CA_PROP_EVENT_ID, "bell", CA_PROP_EVENT_DESCRIPTION,
                                         "Signal d'alerte", nullptr) == CA_SUCCESS;
    }

private:
    std::mutex mutex_;
    Canberra canberra_;
    ca_context* context_ = nullptr;
    bool opened_ = false;
};

}  // namespace

AlertPlayer DesktopAlertPlayer()
{
    return {.open = [] { return DesktopSound::Instance().Open(); },
            .play = [] { return DesktopSound::Instance().Play(); }};
}

// What the caller's thread and the sound's thread share. The sound's thread
// holds it too, so that it outlives an AlertSound destroyed while that
// thread waits on the server.
struct AlertSound::Shared {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::chrono::steady_clock::time_point> waiting;
    bool stop = false;
    bool busy = false;
    std::function<void(AlertOutcome)> done;
    Clock now;
    // Used on the sound's thread only, but for its `start`, which the
    // caller's thread calls while there is no sound's thread.
    AlertPlayer player;
    bool opened = false;

    AlertOutcome Serve(std::chrono::steady_clock::time_point asked)
    {
        const auto late = [&] { return now() - asked > StartWithin; };
        opened = opened || player.open();
        if (late())
            return AlertOutcome::Late;
        if (opened && player.play())
            return AlertOutcome::Played;
        return late() ? AlertOutcome::Late : AlertOutcome::Silent;
    }

    void Run()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return stop || !waiting.empty(); });
            if (stop)
                return;
            const auto asked = waiting.front();
            waiting.pop_front();
            busy = true;
            lock.unlock();
            const AlertOutcome outcome = Serve(asked);
            lock.lock();
            busy = false;
            if (stop)
                return;
            // Under the lock: the destructor clears `done` under it too.
            done(outcome);
        }
    }
};

AlertSound::AlertSound(std::function<void(AlertOutcome)> done, AlertPlayer player, Clock now)
    : shared_(std::make_shared<Shared>())
{
    shared_->done = std::move(done);
    shared_->player = std::move(player);
    shared_->now = std::move(now);
}

AlertSound::~AlertSound()
{
    std::unique_lock lock(shared_->mutex);
    shared_->stop = true;
    shared_->done = nullptr;
    shared_->waiting.clear();
    const bool busy = shared_->busy;
    lock.unlock();
    shared_->wake.notify_all();
    if (!thread_.joinable())
        return;
    // An idle thread ends at once; a busy one may be waiting on a server
    // that never answers, and ends on its own if it ever does.
    if (busy)
        thread_.detach();
    else
        thread_.join();
}

bool AlertSound::Play()
{
    {
        const std::lock_guard lock(shared_->mutex);
        if (shared_->waiting.size() >= WaitingLimit)
            return false;
        shared_->waiting.push_back(shared_->now());
    }
    if (!thread_.joinable() && !StartThread())
        return true;
    shared_->wake.notify_one();
    return true;
}

bool AlertSound::StartThread()
{
    try {
        thread_ = shared_->player.start([shared = shared_] { shared->Run(); });
        return true;
    } catch (...) {
        // No thread, no sound: the alert is silent now, and the caller rings
        // another bell. The next alert tries again.
        {
            const std::lock_guard lock(shared_->mutex);
            shared_->waiting.clear();
        }
        shared_->done(AlertOutcome::Silent);
        return false;
    }
}
