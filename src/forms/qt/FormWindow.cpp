#include "FormWindow.h"

#include "Application.h"
#include "ControlWidgets.h"
#include "Fonts.h"
#include "Palette.h"
#include "QtBackend.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QWindow>

namespace qtforms {

FormWindow::FormWindow(TForm& form, QtBackend& backend)
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), form_(form), backend_(backend),
      painter_(form)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(form.ClientWidth(), form.ClientHeight());
    setWindowTitle(FromUtf8(form.Caption()));
    // The design's caption: the board's scrolling one would be read out
    // twice a second.
    setAccessibleName(FromUtf8(form.Caption()));
    setWindowIcon(backend.IconFor(form));
    setFont(ToDrawFont(form.Font()).font);
    BuildWidgets();
}

FormWindow::~FormWindow() = default;

void FormWindow::BuildWidgets()
{
    // In creation order, so that later controls lie above earlier ones.
    for (const auto& c : form_.Controls()) {
        if (!c->IsWindowed())
            continue;
        QWidget* parent = c->Parent() ? widgets_.at(c->Parent()) : this;
        widgets_[c.get()] = CreateControlWidget(static_cast<TWinControl&>(*c), painter_, parent);
    }
}

QWidget* FormWindow::WidgetOf(const TControl& control) const
{
    const auto found = widgets_.find(&control);
    return found == widgets_.end() ? nullptr : found->second;
}

void FormWindow::ControlChanged(TControl& control)
{
    // Only while a screen reader listens, so that it costs nothing otherwise.
    if (QAccessible::isActive()) {
        const QString description = FromUtf8(form_.AccessibleDescription());
        if (description != accessibleDescription())
            setAccessibleDescription(description);
    }
    if (QWidget* widget = WidgetOf(control)) {
        SyncControlWidget(*widget);
        return;
    }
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
    backend_.NoteOwnChange();
    if (!form_.Visible()) {
        if (isActiveWindow())
            backend_.HandOverFocus();
        hide();
        return;
    }
    // Before the first showing the frame is not known yet: Qt then places
    // the frame's corner, not the client area's, at the given point.
    placedWithGuess_ = !backend_.FrameKnown() && !testAttribute(Qt::WA_WState_Created);
    move(form_.Left(), form_.Top());
    show();
    FocusChanged();
}

void FormWindow::BringToFront()
{
    backend_.NoteOwnChange();
    raise();
}

void FormWindow::Activate()
{
    backend_.NoteOwnChange();
    raise();
    if (isVisible() && backend_.MayActivate())
        activateWindow();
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

bool FormWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        backend_.PlatformActivated(*this);
    return QWidget::event(event);
}

void FormWindow::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.fillRect(event->rect(), ToQColor(form_.Color()));
    painter_.Paint(painter, nullptr, event->rect());
}

void FormWindow::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (Application)
        Application->ClickForm(form_);
}

void FormWindow::closeEvent(QCloseEvent* event)
{
    // The program hides its windows and never closes one, so a close event
    // always comes from outside: the window manager's close button, a
    // keyboard shortcut, the session ending. The window stays; the forms
    // layer decides what the request means.
    event->ignore();
    if (Application)
        Application->CloseRequest(form_);
}

void FormWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (!isVisible() || !event->spontaneous())
        return;
    const QRect frame = frameGeometry();
    backend_.NoteFrame(frame.size() - size());
    if (placedWithGuess_) {
        placedWithGuess_ = false;
        if (RecentreWithRealFrame(frame))
            return;
    }
    if (Application)
        Application->UserMoved(form_, frame.left(), frame.top());
}

// A window shown before any frame was known was centred with a guessed frame
// size; once the window manager has framed it, it is centred with the real
// one. Returns true when the window moves again.
bool FormWindow::RecentreWithRealFrame(const QRect& frame)
{
    const TRect desk = backend_.Desktop();
    const QPoint centred(desk.Left + std::max(0, (desk.Width - frame.width()) / 2),
                         desk.Top + std::max(0, (desk.Height - frame.height()) / 2));
    if (QPoint(form_.Left(), form_.Top()) != frame.topLeft() || centred == frame.topLeft())
        return false;
    move(centred);
    return true;
}

}  // namespace qtforms
