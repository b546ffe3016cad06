/*
 * Runs a program instance through a loop that picks a random event, applies it and compares the
 * outcome with the rules. Build() makes the program and wraps its handlers, so checks also run
 * inside Apply() whenever a timer ticks. Each check measures the board against last_, which moves
 * forward only when no fault was found. Once fault_ is set, Check() and AfterTick() return at once
 * and the loop in Run() ends. The random generator and the statistics carry on when an ended
 * program is replaced.
 */
#include "SoakRun.h"

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit5.h"
#include "Unit6.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <sstream>
#include <utility>
#include <vector>

namespace {
// Indexed by SoakEventKind in Summary(), so the order must be that of the enum; the assertion
// below compares only the number of names.
constexpr const char* KindNames[] = {"column",       "button",      "key",     "close request", "activate",
                                     "click window", "stray click", "advance", "next tick",     "time jump"};
static_assert(std::size(KindNames) == static_cast<std::size_t>(SoakEventKind::Count));
}  // namespace

SoakRun::SoakRun(std::uint64_t seed) : rng_(seed)
{
    Build();
}

SoakRun::~SoakRun() = default;

// A new program, started at a random time of day, with the splash window up.
void SoakRun::Build()
{
    // The old program goes first: the assignment below would otherwise construct the new one while
    // the old still existed.
    program_.reset();
    ProgramHarness::Options options;
    // Drawn from rng_, so the seed fixes the start time too; it lies between 0 and MsPerDay - 1.
    options.timeOfDay = static_cast<TTime>(Below(MsPerDay));
    program_ = std::make_unique<ProgramHarness>(options);
    timed_ = std::make_unique<TimedInvariants>(program_->scheduler);
    timed_->Start();
    Hook();
    // A fresh baseline, without which the first check would compare the new board with the last
    // one of the ended program.
    last_ = BoardState::Read();
    for (int f = 0; f < 8; ++f)
        visible_[f] = false;
    visible_[1] = Form1->Visible();
}

// Looks in on the program from its public handlers: the state is checked
// before every timer tick as well, the board's timers are watched after
// their ticks, and "&Oui" records that it was pressed.
void SoakRun::Hook()
{
    // Each old handler is moved into the wrapper that replaces it. This must happen once per
    // program, as a second pass would count every tick twice.
    for (const auto& form : program_->app().Forms())
        for (const auto& timer : form->Timers())
            timer->OnTimer = [this, t = timer.get(), tick = std::move(timer->OnTimer)](TObject* sender) {
                ++stats_.ticks;
                // Separates what the event has done so far from what this tick does, so that an
                // advance over several ticks is compared step by step.
                Check("before a timer tick during");
                if (t == Form2->Timer2)
                    timed_->BeforeTimer2();
                tick(sender);
                AfterTick(t);
            };
    Form3->Button1->OnClick = [this, click = std::move(Form3->Button1->OnClick)](TObject* sender) {
        ouiClicked_ = true;
        click(sender);
    };
    Form6->Button2->OnClick = [this, click = std::move(Form6->Button2->OnClick)](TObject* sender) {
        click(sender);
        timed_->DrawQuitterPressed();
    };
    HookClockRestarts();
}

// Every writer of the clock's start: the board's activation and the four
// handlers that reset the board.
void SoakRun::HookClockRestarts()
{
    // The restart is reported only after the wrapped handler has returned, when its own work is
    // done.
    const auto after = [this](TNotifyEvent handler) {
        return [this, handler = std::move(handler)](TObject* sender) {
            handler(sender);
            timed_->ClockRestarted();
        };
    };
    Form2->OnActivate = after(std::move(Form2->OnActivate));
    Form2->Button3->OnClick = after(std::move(Form2->Button3->OnClick));
    Form5->OnShow = after(std::move(Form5->OnShow));
    Form6->OnShow = after(std::move(Form6->OnShow));
}

void SoakRun::AfterTick(const TTimer* timer)
{
    // The check before the tick may already have failed, and its report must not be replaced by a
    // later one.
    if (!fault_.empty())
        return;
    std::string fault;
    if (timer == Form2->Timer1)
        fault = timed_->AfterTimer1();
    else if (timer == Form2->Timer2)
        fault = timed_->AfterTimer2();
    else if (timer == Form2->Timer3)
        fault = timed_->AfterTimer3();
    if (!fault.empty())
        Fail(fault, "after a timer tick during");
}

// "&Oui" (by click, mnemonic or Enter) and a close request on the splash
// window end the program; they are let through one time in sixteen, so that
// most of the run is played.
bool SoakRun::Quits(const SoakEvent& event) const
{
    // A forecast from the event alone, used to thin out such events; CheckTermination() judges by
    // what really happened. Enter and Space count only while the button has the focus.
    if (event.kind == SoakEventKind::Key && event.form == Form3) {
        const TKey& key = event.key;
        const bool onOui = Form3->ActiveControl() == Form3->Button1;
        return (key.Code == TKey::Letter && key.Ch == 'O') ||
               ((key.Code == TKey::Enter || key.Code == TKey::Space) && onOui);
    }
    return (event.control && event.control == Form3->Button1) ||
           (event.kind == SoakEventKind::CloseRequest && event.form == Form1);
}

void SoakRun::Apply(const SoakEvent& e)
{
    ProgramHarness& p = *program_;
    switch (e.kind) {
    case SoakEventKind::Column:
    case SoakEventKind::Button:
    case SoakEventKind::StrayClick:
        p.click(*e.control);
        break;
    case SoakEventKind::Key:
        p.app().KeyDown(*e.form, e.key);
        break;
    case SoakEventKind::CloseRequest:
        p.closeRequest(*e.form);
        break;
    case SoakEventKind::Activate:
        p.userActivate(*e.form);
        break;
    case SoakEventKind::ClickWindow:
        p.clickForm(*e.form);
        break;
    // The amount is a length of time here, but an absolute time of day for TimeJump.
    case SoakEventKind::Advance:
        p.advance(e.amount);
        break;
    case SoakEventKind::NextTick:
        p.scheduler.AdvanceToNextTick();
        break;
    case SoakEventKind::TimeJump:
        p.scheduler.SetTimeOfDay(e.amount);
        break;
    case SoakEventKind::Count:
        break;
    }
}

std::string SoakRun::Run(long events)
{
    for (long i = 0; i < events && fault_.empty(); ++i) {
        current_ = i;
        SoakEvent event = Pick();
        // Below(16) is drawn only for a quitting event, so a change to this condition shifts all
        // later random choices of the same seed.
        if (Quits(event) && Below(16) != 0)
            event = PickAdvance();
        // Stored before Apply(), because a fault during a tick already reports it. The slots are
        // reused in a ring of 12: index 14 overwrites slot 2.
        recent_[static_cast<std::size_t>(i) % recent_.size()] = Describe(event);
        // Read beforehand, since the event itself may hide the window.
        const bool splashVisible = Form1->Visible();
        const std::int64_t start = program_->elapsed();
        ouiClicked_ = false;
        Apply(event);
        ++stats_.events;
        ++stats_.byKind[static_cast<std::size_t>(event.kind)];
        // Must precede CheckTermination(), which may replace the program and its elapsed time.
        stats_.virtualMs += program_->elapsed() - start;
        Check("after");
        CheckTermination(event, splashVisible);
    }
    return fault_;
}

// The program ends exactly when "&Oui" was pressed or the splash window was
// asked to close; then a new one is started and the run goes on.
void SoakRun::CheckTermination(const SoakEvent& event, bool splashWasVisible)
{
    const bool ended = program_->app().Terminated();
    const bool mayEnd =
        ouiClicked_ || (event.kind == SoakEventKind::CloseRequest && event.form == Form1 && splashWasVisible);
    // Fails both ways: on an end without cause and on a cause without an end.
    if (ended != mayEnd) {
        Fail(ended ? "the program ended" : "the program did not end", "after");
        return;
    }
    if (ended && fault_.empty()) {
        ++stats_.terminations;
        Build();
    }
}

void SoakRun::Check(const char* moment)
{
    if (!fault_.empty())
        return;
    DiscCount count;
    std::string fault = CheckInvariants(program_->app(), count);
    const BoardState now = BoardState::Read();
    if (fault.empty())
        fault = CheckChange(last_, now);
    if (fault.empty() && !program_->backend.errors.empty())
        fault = "an error box: " + program_->backend.errors.front().Text;
    // Cells 1 to 42 are counted, the end pointer being one past the last; any colour but clWhite
    // is a disc.
    const int before =
        static_cast<int>(std::count_if(last_.disc + 1, last_.disc + 43, [](TColor c) { return c != clWhite; }));
    // Reported before timed_->Check(), so that it judges with the reset known. A board that was
    // already empty is not a reset.
    if (count.Total() == 0 && before > 0)
        timed_->BoardReset();
    if (fault.empty())
        fault = timed_->Check();
    if (!fault.empty()) {
        Fail(fault, moment);
        return;
    }
    // Going from 8 discs to 9 adds one move, and from 9 to 0 one reset.
    stats_.moves += count.Total() > before ? 1 : 0;
    stats_.resets += count.Total() == 0 && before > 0 ? 1 : 0;
    last_ = now;
    // Indexed by form position counted from 1; a null entry means that its appearances are not
    // counted.
    long* shown[8] = {nullptr,        nullptr,      &stats_.boardShown, nullptr,
                      &stats_.alerts, &stats_.wins, &stats_.draws,      nullptr};
    const auto& forms = program_->app().Forms();
    for (std::size_t f = 1; f <= forms.size() && f < 8; ++f) {
        const bool visible = forms[f - 1]->Visible();
        // Counts only the change from hidden to visible, so a window that stays up over ten checks
        // counts once.
        if (visible && !visible_[f] && shown[f])
            ++*shown[f];
        visible_[f] = visible;
    }
}

void SoakRun::Fail(std::string fault, const char* moment)
{
    std::ostringstream text;
    text << fault << "\n  " << moment << " event " << current_ + 1 << ": "
         << recent_[static_cast<std::size_t>(current_) % recent_.size()] << "\n  the events before, oldest first:";
    // Keeps to what the ring still holds: with current_ at 20, first is 9 and events 10 to 20 are
    // listed before event 21. Early in a run it stops at 0.
    const long first = std::max(0L, current_ - static_cast<long>(recent_.size()) + 1);
    for (long i = first; i < current_; ++i)
        text << "\n    " << i + 1 << ": " << recent_[static_cast<std::size_t>(i) % recent_.size()];
    fault_ = text.str();
}

std::string SoakRun::Summary() const
{
    std::ostringstream text;
    text << stats_.events << " events:";
    for (std::size_t k = 0; k < stats_.byKind.size(); ++k)
        text << (k ? ", " : " ") << stats_.byKind[k] << ' ' << KindNames[k];
    // Whole seconds, rounded down: 94,999 ms gives 94.
    text << "\n"
         << stats_.virtualMs / 1000 << " s of virtual time, " << stats_.ticks << " timer ticks\n"
         << stats_.moves << " moves, " << stats_.resets << " resets of a board with discs, " << stats_.alerts
         << " full-column alerts, " << stats_.wins << " wins, " << stats_.draws << " draws\n"
         << stats_.boardShown << " times the board came up, " << stats_.terminations << " ends of the program";
    return text.str();
}
