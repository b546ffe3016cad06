#include "AccessibleParts.h"

#include "Accessibility.h"
#include "Fonts.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QPushButton>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace qtforms {
namespace {

AccessibilityListener listener = nullptr;

std::vector<QAccessibleInterface*> Shown()
{
    std::vector<QAccessibleInterface*> shown;
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible() && window->type() != Qt::Popup && window->type() != Qt::Desktop)
            if (QAccessibleInterface* root = window->accessibleRoot(); root && root->object())
                shown.push_back(root);
    return shown;
}

}  // namespace

AccessibilityListener InstallAccessibilityListener(AccessibilityListener replacement)
{
    const AccessibilityListener previous = listener;
    listener = replacement;
    return previous;
}

void Tell(QAccessibleInterface* face, QAccessible::Event kind)
{
    QAccessibleEvent event(face, kind);
    if (listener)
        listener(event);
    else
        QAccessible::updateAccessibility(&event);
}

QWindow* WindowPart::window() const
{
    return window_ ? window_->windowHandle() : nullptr;
}

QAccessibleInterface* WindowPart::parent() const
{
    return window_ ? QAccessible::queryAccessibleInterface(window_.data()) : nullptr;
}

bool WindowPart::WindowShown() const
{
    return window_ && window_->isVisible();
}

const FormAccessible* WindowPart::Form() const
{
    return dynamic_cast<const FormAccessible*>(parent());
}

const FormView* WindowPart::View() const
{
    return FormViewOf(window_.data());
}

QString PaintedText::text(QAccessible::Text kind) const
{
    const FormAccessible* form = Form();
    return form && kind == QAccessible::Name ? form->Text(slot_) : QString();
}

QRect PaintedText::rect() const
{
    const FormAccessible* form = Form();
    return form ? form->ScreenRect(slot_) : QRect();
}

QAccessible::State PaintedText::state() const
{
    QAccessible::State state;
    state.readOnly = true;
    const FormAccessible* form = Form();
    state.invisible = !form || !WindowShown() || !form->Showing(slot_);
    // It changes all the time, and says so instead of telling each change.
    state.animated = form && form->Quiet(slot_);
    return state;
}

QString LastWords::text(QAccessible::Text kind) const
{
    const FormView* view = View();
    return view && kind == QAccessible::Name ? FromUtf8(view->Form().Announcement()) : QString();
}

QAccessible::State LastWords::state() const
{
    QAccessible::State state;
    state.readOnly = true;
    state.invisible = !WindowShown();
    return state;
}

// Looked up when asked: Qt may ask for the interface while the widget is
// being built, before its window knows it.
const TWinControl* ControlAccessible::Control() const
{
    const FormView* view = FormViewOf(widget()->window());
    if (!view)
        return nullptr;
    for (const auto& control : view->Form().Controls())
        if (control->IsWindowed() && view->WidgetOf(*control) == widget())
            return static_cast<const TWinControl*>(control.get());
    return nullptr;
}

QAccessible::Role ControlAccessible::role() const
{
    return qobject_cast<const QAbstractButton*>(widget()) ? QAccessible::PushButton : QAccessibleWidget::role();
}

QAccessible::State ControlAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    if (const auto* button = qobject_cast<const QPushButton*>(widget())) {
        state.pressed = button->isDown();
        state.defaultButton = button->isDefault();
    }
    return state;
}

QString ControlAccessible::text(QAccessible::Text kind) const
{
    if (kind != QAccessible::Description)
        return QAccessibleWidget::text(kind);
    const TWinControl* control = Control();
    return control ? FromUtf8(control->Form().ControlDescription(*control)) : QString();
}

QStringList ControlAccessible::actionNames() const
{
    QStringList names = QAccessibleWidget::actionNames();
    if (qobject_cast<const QAbstractButton*>(widget()) && widget()->isEnabled())
        names.prepend(pressAction());
    return names;
}

void ControlAccessible::doAction(const QString& action)
{
    auto* button = qobject_cast<QAbstractButton*>(widget());
    if (button && action == pressAction() && button->isEnabled())
        button->animateClick();
    else
        QAccessibleWidget::doAction(action);
}

int ShownWindows::childCount() const
{
    return static_cast<int>(Shown().size());
}

QAccessibleInterface* ShownWindows::child(int index) const
{
    const auto shown = Shown();
    return index >= 0 && index < static_cast<int>(shown.size()) ? shown[static_cast<std::size_t>(index)] : nullptr;
}

int ShownWindows::indexOfChild(const QAccessibleInterface* child) const
{
    const auto shown = Shown();
    const auto found = std::find(shown.begin(), shown.end(), child);
    return found == shown.end() ? -1 : static_cast<int>(found - shown.begin());
}

}  // namespace qtforms
