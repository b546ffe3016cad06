// The program on a desktop: what main does, with the timers it runs on left
// open, so that another build of the same program can run them its own way.
#pragma once

#include <functional>

class IScheduler;
class TimerEngine;

// The timers the windows run on, made from the backend's own engine: the
// engine itself unless given. What it returns must outlive the run.
using TTimersFor = std::function<IScheduler&(TimerEngine& engine)>;

// Reads the command line, checks the display, builds Qt, the backend and the
// seven windows, and runs the loop until the program ends. Returns the
// process's exit code.
int StartOnDesktop(int argc, char** argv, const TTimersFor& timersFor = {});
