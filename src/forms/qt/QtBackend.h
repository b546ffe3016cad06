// The forms layer on a real desktop: form windows, real timers, the time of
// day, the beep, the error box and the message loop, all through Qt.
//
// The backend stands above the pieces it builds, and hands each one only
// what it uses: the windows get the desktop (where they stand, which one is
// active), the screen reader and the input; the key router and the watch on
// the desktop session's end get the input; the timers get nothing but Qt's
// loop, and the program gets them as it gets the backend. What concerns the
// program as a whole on the desktop (the loop, the error box, the beep) is
// its own.
#pragma once

#include "Accessibility.h"
#include "Desktop.h"
#include "Services.h"
#include "TimerEngine.h"

#include <QApplication>
#include <QIcon>
#include <QObject>
#include <QString>

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <utility>

class QMessageBox;

namespace qtforms {

class Bell;
class KeyRouter;
class QtBackend;
class SessionEndFilter;
class TimerHost;

// The QApplication of the program. An exception that escapes a handler
// outside the forms layer's own dispatch ends here and is shown in the error
// box; Qt's GUI libraries are built without exception support, so the forms
// layer catches everything before it reaches them, and this is only the last
// net.
class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
    // The backend whose application is shown the error; set by the backend.
    void SetBackend(QtBackend* backend) { backend_ = backend; }

private:
    QtBackend* backend_ = nullptr;
};

class QtBackend : public IBackend, public IClock {
public:
    // Needs the QApplication; sets the program's look, loads its fonts and
    // routes the keyboard and the desktop session's end to the forms layer.
    QtBackend();
    ~QtBackend() override;
    QtBackend(const QtBackend&) = delete;
    QtBackend& operator=(const QtBackend&) = delete;

    // The icon of every form that has none of its own (an ICO file).
    void SetApplicationIcon(std::span<const std::uint8_t> ico);

    void SetInput(IInput* input) override { input_ = input; }
    // Where the windows' input goes: the application, while there is one.
    IInput* Input() const { return input_; }

    std::unique_ptr<IFormPeer> CreatePeer(TForm& form) override;
    TRect Desktop() override;
    int FrameWidth(const TForm& form) override;
    int FrameHeight(const TForm& form) override;
    void Beep() override;
    void ShowError(const std::string& title, const std::string& text) override;
    void RunLoop() override;
    void Quit() override;

    // The program's timers: the forms layer's engine on the monotonic clock
    // and one Qt timer.
    TimerEngine& Timers();
    TTime Now() override;
    std::int64_t Ticks() override;

    // How long a platform activation must stand before it counts as the
    // user's switch (see Desktop).
    void SetSettleDelay(int ms) { desktop_.SetSettleDelay(ms); }

    // The error box on screen, if any.
    QMessageBox* ErrorBox() const { return errorBox_; }

private:
    QIcon IconFor(const TForm& form) const;
    void ShowNextError();

    IInput* input_ = nullptr;
    qtforms::Desktop desktop_{input_};
    FormAccessibility reader_;
    std::unique_ptr<TimerHost> timers_;
    std::unique_ptr<KeyRouter> keys_;
    std::unique_ptr<SessionEndFilter> sessionEnd_;
    std::unique_ptr<Bell> bell_;
    QIcon applicationIcon_;

    qint64 utcOffset_ = 0;
    qint64 offsetReadAt_ = 0;
    bool offsetKnown_ = false;

    // The error box's own Qt context: what is queued for it ends with the
    // backend.
    QObject errorContext_;
    std::deque<std::pair<QString, QString>> errors_;
    QMessageBox* errorBox_ = nullptr;
    bool errorQueued_ = false;
};

}  // namespace qtforms
