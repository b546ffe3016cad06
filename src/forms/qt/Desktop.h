// The desktop as the form windows see it: its usable area, the frame the
// window manager puts around a window, and which window is active. The
// backend owns one and hands it to every window, which asks it nothing else.
//
// The program keeps its own idea of the active window (the forms layer's),
// and the window system follows it: every change the program makes to its
// windows goes through here, so that the window system's echo of it is told
// apart from a real switch by the user.
#pragma once

#include "Graphics.h"
#include "Services.h"

#include <QElapsedTimer>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QTimer>
#include <QWidget>

class TForm;

namespace qtforms {

class Desktop {
public:
    // Activations by the user go to the application `input` points to at
    // the time, if any.
    explicit Desktop(IInput* const& input);
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // The usable area of the primary screen.
    TRect Area() const;
    // The size the window manager's frame adds to a client area: a guess
    // until a framed window has told the real one.
    QSize FrameExtra() const;
    bool FrameKnown() const { return frameKnown_; }
    void NoteFrame(QSize extra);
    // Where a window of this outer size stands, centred on the desktop.
    QPoint Centred(QSize outer) const;

    // The program's own changes to its windows. A window shown is sent to
    // the window system at once, and what its paint needs is made ready; a
    // window activated takes the keyboard only while the program is the
    // active application, or while the window hidden just before had it.
    void Show(QWidget& window);
    void Hide(QWidget& window);
    void Raise(QWidget& window);
    void Activate(QWidget& window);

    // The window system activated `window`, which shows `form`. Counted as
    // the user's switch once it has stood for the settle delay with no
    // change of the program's own in between; anything quicker is the echo
    // of the program's own Show and Hide.
    void PlatformActivated(QWidget& window, TForm& form);
    void SetSettleDelay(int ms) { settleDelay_ = ms; }

private:
    void NoteOwnChange();
    bool MayActivate() const;
    void Settle();

    IInput* const& input_;
    QSize frameExtra_;
    bool frameKnown_ = false;

    QTimer settle_;
    int settleDelay_ = 60;
    QElapsedTimer sinceOwnChange_;
    bool handOver_ = false;
    // The window the last activation by the window system named, and its form.
    QPointer<QWidget> activated_;
    TForm* activatedForm_ = nullptr;
};

}  // namespace qtforms
