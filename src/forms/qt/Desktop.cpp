#include "Desktop.h"

#include "Display.h"
#include "Fonts.h"
#include "Form.h"

#include <QApplication>
#include <QScreen>

namespace qtforms {

namespace {

// A title-bar frame under the usual window managers, until a framed
// window tells the real one.
constexpr QSize FrameGuess(2, 21);

}  // namespace

Desktop::Desktop(IInput* const& input) : input_(input)
{
    settle_.setSingleShot(true);
    QObject::connect(&settle_, &QTimer::timeout, &settle_, [this] { Settle(); });
}

TRect Desktop::Area() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return TRect{0, 0, 0, 0};
    const QRect area = screen->availableGeometry();
    return TRect{area.x(), area.y(), area.width(), area.height()};
}

QSize Desktop::FrameExtra() const
{
    return frameKnown_ ? frameExtra_ : FrameGuess;
}

void Desktop::NoteFrame(QSize extra)
{
    if (extra.width() < 0 || extra.height() < 0)
        return;
    frameExtra_ = extra;
    frameKnown_ = true;
}

QPoint Desktop::Centred(QSize outer) const
{
    const TPoint corner = CentredIn(Area(), outer.width(), outer.height());
    return {corner.X, corner.Y};
}

void Desktop::Show(QWidget& window)
{
    NoteOwnChange();
    window.show();
    // The window system maps the window while the program goes on: for the
    // first one, while it reads the font configuration and registers its
    // faces, all before the window's first paint.
    FlushToWindowSystem();
    LoadEmbeddedFonts();
}

void Desktop::Hide(QWidget& window)
{
    NoteOwnChange();
    if (window.isActiveWindow()) {
        // Qt counts the application as inactive as soon as its active
        // window is hidden; the window the forms layer activates next may
        // still take the focus, until the loop runs again.
        handOver_ = true;
        QTimer::singleShot(0, &settle_, [this] { handOver_ = false; });
    }
    window.hide();
}

void Desktop::Raise(QWidget& window)
{
    NoteOwnChange();
    window.raise();
}

void Desktop::Activate(QWidget& window)
{
    NoteOwnChange();
    window.raise();
    if (window.isVisible() && MayActivate())
        window.activateWindow();
}

void Desktop::NoteOwnChange()
{
    sinceOwnChange_.start();
}

bool Desktop::MayActivate() const
{
    return handOver_ || QGuiApplication::applicationState() == Qt::ApplicationActive;
}

void Desktop::PlatformActivated(QWidget& window, TForm& form)
{
    if (!input_ || &form == input_->ActiveForm())
        return;
    activated_ = &window;
    activatedForm_ = &form;
    settle_.start(settleDelay_);
}

void Desktop::Settle()
{
    if (!input_ || !activated_ || QApplication::activeWindow() != activated_)
        return;
    TForm& form = *activatedForm_;
    TForm* active = input_->ActiveForm();
    if (&form == active || !form.Visible())
        return;
    if (sinceOwnChange_.isValid() && sinceOwnChange_.elapsed() < 2 * settleDelay_) {
        // The window system has not followed the program's own change.
        if (active && active->Peer())
            active->Peer()->Activate();
        return;
    }
    input_->UserActivate(form);
}

}  // namespace qtforms
