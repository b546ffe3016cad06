#include "FormWindow.h"

#include "ControlWidgets.h"
#include "Desktop.h"
#include "Fonts.h"
#include "Palette.h"

#include <QCloseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QShowEvent>
#include <QWindow>

#include <memory>
#include <utility>
#include <vector>

namespace qtforms {

namespace {

// A title bar without buttons. Main windows are normal top-level windows, so
// the visible one is the program's taskbar and Alt+Tab entry; dialogs are
// transient for the main window they belong to, with no entry of their own.
Qt::WindowFlags FlagsFor(const TForm& form)
{
    const Qt::WindowFlags frame = Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    return (form.Role() == TWindowRole::Main ? Qt::Window : Qt::Dialog) | frame;
}

}  // namespace

FormWindow::FormWindow(TForm& form, Desktop& desktop, ScreenReader& reader, IInput* const& input)
    : QWidget(nullptr, FlagsFor(form)), form_(form), desktop_(desktop), reader_(reader), input_(input), painter_(form)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(form.ClientWidth(), form.ClientHeight());
    setWindowTitle(FromUtf8(form.Caption()));
    // The design's caption: the board's scrolling one would be read out
    // twice a second.
    setAccessibleName(FromUtf8(form.Caption()));
    setFont(ToDrawFont(form.Font()).font);
    BuildWidgets();
}

FormWindow::~FormWindow()
{
    // Before the window loses what makes it a form's window: Qt would
    // otherwise hide it in its own destructor, and whoever it tells (a screen
    // reader) would find no form behind it.
    hide();
}

void FormWindow::BuildWidgets()
{
    // In creation order, so that later controls lie above earlier ones.
    for (const auto& c : form_.Controls()) {
        if (!c->IsWindowed())
            continue;
        QWidget* parent = c->Parent() ? widgets_.at(c->Parent()) : this;
        widgets_[c.get()] = CreateControlWidget(static_cast<TWinControl&>(*c), painter_, input_, parent);
    }
}

QWidget* FormWindow::WidgetOf(const TControl& control) const
{
    const auto found = widgets_.find(&control);
    return found == widgets_.end() ? nullptr : found->second;
}

QRect FormWindow::PaintedRect(const TControl& control) const
{
    QRect rect = painter_.Extent(control);
    if (const TWinControl* parent = control.Parent()) {
        const TRect box = parent->FormRect();
        rect.translate(box.Left, box.Top);
    }
    return rect;
}

void FormWindow::ControlChanged(TControl& control)
{
    reader_.ControlChanged(*this, control);
    if (QWidget* widget = WidgetOf(control)) {
        SyncControlWidget(*widget);
        return;
    }
    // A hidden window is painted whole when it is shown: nothing to measure
    // or mark now (the hidden board's clock counts every second).
    if (!isVisible())
        return;
    if (const TWinControl* parent = control.Parent()) {
        if (auto* container = qobject_cast<ContainerWidget*>(WidgetOf(*parent)))
            container->ChildChanged(control);
        return;
    }
    if (!painter_.Covered(control))
        update(painter_.DirtyRect(control));
}

void FormWindow::CaptionChanged()
{
    setWindowTitle(FromUtf8(form_.Caption()));
}

void FormWindow::VisibleChanged()
{
    if (!form_.Visible()) {
        desktop_.Hide(*this);
        return;
    }
    // Before the first showing the frame is not known yet: Qt then places
    // the frame's corner, not the client area's, at the given point.
    placedWithGuess_ = !desktop_.FrameKnown() && !testAttribute(Qt::WA_WState_Created);
    move(form_.Left(), form_.Top());
    desktop_.Show(*this);
    FocusChanged();
}

void FormWindow::BringToFront()
{
    desktop_.Raise(*this);
}

void FormWindow::Activate()
{
    desktop_.Activate(*this);
}

FormWindow* FormWindow::OwnerWindow() const
{
    const TForm* owner = form_.Owner();
    return owner ? dynamic_cast<FormWindow*>(owner->Peer()) : nullptr;
}

void FormWindow::FocusChanged()
{
    const TWinControl* focused = form_.ActiveControl();
    for (const auto& [control, widget] : widgets_)
        if (auto* button = qobject_cast<ButtonWidget*>(widget))
            button->setDefault(control == focused);
    if (QWidget* widget = focused ? WidgetOf(*focused) : nullptr)
        widget->setFocus(Qt::OtherFocusReason);
    else if (QWidget* current = focusWidget())
        current->clearFocus();
}

void FormWindow::Announced()
{
    reader_.Announced(*this);
}

bool FormWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        desktop_.PlatformActivated(*this, form_);
    return QWidget::event(event);
}

void FormWindow::showEvent(QShowEvent* event)
{
    // Qt sends this before the window is mapped, which is when the window
    // system learns whom the dialog stands above.
    if (!event->spontaneous() && form_.Role() != TWindowRole::Main) {
        FormWindow* owner = OwnerWindow();
        windowHandle()->setTransientParent(owner ? owner->windowHandle() : nullptr);
    }
    QWidget::showEvent(event);
}

void FormWindow::paintEvent(QPaintEvent* event)
{
    // Before Qt's own widgets on the form draw their texts.
    LoadEmbeddedFonts();
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.fillRect(event->rect(), ToQColor(form_.Color()));
    painter_.Paint(painter, nullptr, event->rect());
}

void FormWindow::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (IInput* input = input_)
        input->ClickForm(form_);
}

void FormWindow::closeEvent(QCloseEvent* event)
{
    // The program hides its windows and never closes one, so a close event
    // always comes from outside: the window manager's close button or a
    // keyboard shortcut (the desktop session's end comes on its own, see
    // SessionEnd.h). The window stays; the forms layer decides what the
    // request means.
    event->ignore();
    if (IInput* input = input_)
        input->CloseRequest(form_);
}

void FormWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (!isVisible() || !event->spontaneous())
        return;
    const QRect frame = frameGeometry();
    if (placedWithGuess_) {
        RecentreWithRealFrame(frame);
        return;
    }
    desktop_.NoteFrame(frame.size() - size());
    if (IInput* input = input_)
        input->UserMoved(form_, frame.left(), frame.top());
}

// A window shown before any frame was known was centred with a guessed frame
// size; once the window manager has framed it where the program put it, it
// is centred with the real one. Until then the window manager is still
// framing it: mutter 48, which has a program of its own build the frames,
// first reports the window at the screen's corner in frames of other sizes,
// neither the real frame nor a move by the user.
void FormWindow::RecentreWithRealFrame(const QRect& frame)
{
    if (frame.topLeft() != QPoint(form_.Left(), form_.Top()))
        return;
    placedWithGuess_ = false;
    desktop_.NoteFrame(frame.size() - size());
    const QPoint centred = desktop_.Centred(frame.size());
    if (centred != frame.topLeft())
        move(centred);
}

}  // namespace qtforms
