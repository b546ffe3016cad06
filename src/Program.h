// The program's seven windows, created in their fixed order.
#pragma once

#include <cstdio>

class TApplication;

// Creates Form1 to Form7, all hidden, each with its creation handler run.
// A failure names the window that was being built.
void CreateForms(TApplication& application);

// Start-up and the message loop. When a window cannot be built (a picture
// refused, a timer refused), nothing runs: one line on `err` says what
// failed and the result is exit code 1. Otherwise the loop runs until
// termination and the result is 0.
int RunProgram(TApplication& application, std::FILE* err);
