// The forms layer on a real desktop: form windows, real timers, the time of
// day, the beep, the error box and the message loop, all through Qt.
#pragma once

#include "Services.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QIcon>
#include <QSize>
#include <QString>

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <utility>

class QMessageBox;
class QTimer;

namespace qtforms {

class Bell;
class FormWindow;
class KeyRouter;
class QtBackend;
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

class QtBackend : public IBackend, public IScheduler, public IClock {
public:
    // Needs the QApplication; sets the program's look, loads its fonts and
    // routes the keyboard to the forms layer.
    QtBackend();
    ~QtBackend() override;
    QtBackend(const QtBackend&) = delete;
    QtBackend& operator=(const QtBackend&) = delete;

    // The icon of every form that has none of its own (an ICO file).
    void SetApplicationIcon(std::span<const std::uint8_t> ico);
    QIcon IconFor(const TForm& form) const;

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

    TimerId StartTimer(int intervalMs, int order, std::function<void()> tick) override;
    void StopTimer(TimerId id) override;
    void SetQuiet(TimerId id, std::int64_t ms) override;
    void SetQuietCheck(std::function<void()> check) override;
    TTime Now() override;
    std::int64_t Ticks() override;

    // Activation by the window system. A platform activation of a form
    // other than the layer's active one counts as the user's switch once it
    // has stood for the settle delay with no change of the program's own in
    // between; anything quicker is the echo of the program's own Show and
    // Hide.
    void SetSettleDelay(int ms) { settleDelay_ = ms; }
    void PlatformActivated(FormWindow& window);
    void NoteOwnChange();
    // A window was just shown: sent to the window system at once, and what
    // its paint needs made ready.
    void WindowShown();
    // The active window is being hidden by the program: it may pass the
    // focus on, although Qt already counts the application as inactive.
    void HandOverFocus();
    bool MayActivate() const;

    // The size the window manager's frame adds to a client area, learnt from
    // the first framed window.
    bool FrameKnown() const { return frameKnown_; }
    void NoteFrame(QSize extra);

    // The error box on screen, if any.
    QMessageBox* ErrorBox() const { return errorBox_; }

private:
    void SettleActivation();
    void ShowNextError();

    IInput* input_ = nullptr;
    std::unique_ptr<TimerHost> timers_;
    std::unique_ptr<KeyRouter> keys_;
    std::unique_ptr<Bell> bell_;
    QIcon applicationIcon_;
    QSize frameExtra_;
    bool frameKnown_ = false;

    QTimer* settle_ = nullptr;
    int settleDelay_ = 60;
    QElapsedTimer sinceOwnChange_;
    bool handOver_ = false;

    qint64 utcOffset_ = 0;
    qint64 offsetReadAt_ = 0;
    bool offsetKnown_ = false;

    std::deque<std::pair<QString, QString>> errors_;
    QMessageBox* errorBox_ = nullptr;
    bool errorQueued_ = false;
};

}  // namespace qtforms
