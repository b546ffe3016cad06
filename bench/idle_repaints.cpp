// What the program draws again while nobody plays: the board in front, no
// input, virtual time running. Prints one line per control (discs and
// matrix labels grouped) and per window caption that changed:
//
//   idle_repaints [SECONDS]      (60 by default)
//   Form2.tps label shown 60 1.00
//   Form2 caption shown 120 2.00
//   timers wake-ups shown 180 3.00
//
// Fields: what, kind, whether its window is shown, changes, changes a second.
// The last line counts the moments at which a timer's tick ran: how often
// the real program wakes up for its timers.
#include "ProgramHarness.h"
#include "Unit2.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* KindName(TControlKind kind)
{
    constexpr const char* names[] = {"label", "shape", "image", "gauge", "button", "bitbtn", "panel", "groupbox"};
    return names[static_cast<int>(kind)];
}

// "lab17" and "S5" count with their families, "lab" and "S".
std::string Family(const std::string& name)
{
    std::string family = name;
    while (family.size() > 1 && std::isdigit(static_cast<unsigned char>(family.back())))
        family.pop_back();
    return family == "lab" || family == "S" ? family + "*" : name;
}

struct Count {
    std::string kind;
    bool shown = false;
    long changes = 0;
};

std::map<std::string, Count> Snapshot(const ProgramHarness& program, TApplication& app)
{
    std::map<std::string, Count> counts;
    for (const auto& form : app.Forms()) {
        Count& caption = counts[form->Name()];
        caption = {"caption", form->Visible(), program.backend.CaptionChanges(*form)};
        for (const auto& control : form->Controls()) {
            Count& count = counts[form->Name() + "." + Family(control->Name())];
            count.kind = KindName(control->Kind());
            count.shown = form->Visible();
            count.changes += program.backend.Repaints(*control);
        }
    }
    return counts;
}

}  // namespace

int main(int argc, char** argv)
{
    const long seconds = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 60;
    ProgramHarness program;
    if (seconds <= 0 || !program.startGame()) {
        std::fprintf(stderr, "idle_repaints: the board never came up\n");
        return 1;
    }
    // Past the first mirror and marquee ticks after the board came up.
    program.advance(1000);
    const auto before = Snapshot(program, program.app());
    const std::int64_t wakeUps = program.scheduler.Timers().WakeUps();
    program.advance(seconds * 1000);
    const auto after = Snapshot(program, program.app());
    for (const auto& [what, count] : after) {
        const long changes = count.changes - before.at(what).changes;
        if (changes > 0)
            std::printf("%s %s %s %ld %.2f\n", what.c_str(), count.kind.c_str(), count.shown ? "shown" : "hidden",
                        changes, static_cast<double>(changes) / static_cast<double>(seconds));
    }
    const std::int64_t woken = program.scheduler.Timers().WakeUps() - wakeUps;
    std::printf("timers wake-ups shown %lld %.2f\n", static_cast<long long>(woken),
                static_cast<double>(woken) / static_cast<double>(seconds));
    return program.errors().empty() ? 0 : 1;
}
