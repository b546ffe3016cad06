// The whole program on the Qt backend under the offscreen platform, in
// virtual time: real windows, real drawing and real key events, but timers
// that tick only when the test advances the time.
#pragma once

#include "Application.h"
#include "FormWindow.h"
#include "ManualScheduler.h"
#include "Offscreen.h"
#include "QtBackend.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>
#include <string>

class QtProgram {
public:
    // Creates the seven windows, and shows the splash window when `run`.
    explicit QtProgram(bool run = true);
    ~QtProgram();
    QtProgram(const QtProgram&) = delete;
    QtProgram& operator=(const QtProgram&) = delete;

    TApplication& app() { return *app_; }
    qtforms::QtBackend& backend() { return backend_; }
    static qtforms::FormWindow& window(const TForm& form);

    void advance(std::int64_t ms) { time.Advance(ms); }
    // Lets Qt deliver what is pending (activations, deferred boxes).
    static void settle();
    // "J" on the splash window, then virtual time until the board shows.
    bool startGame();
    // Clicks the column buttons named by the digits, with the mouse.
    void play(const char* columns);

    // The form's client area as drawn now.
    static QImage grab(const TForm& form);
    // A real key press and release, delivered as the window system would.
    static void key(const TForm& form, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    static void click(const TControl& control);

    ManualScheduler time;

private:
    qtforms::QtBackend backend_;
    std::unique_ptr<TApplication> app_;
};

// "#rrggbb", readable in test failures.
std::string ColorName(QRgb rgb);
