/*
 * Answers a screen reader's questions about a form's window from the form's state at that moment.
 * A painted text finds its entry by index in the list PaintedTexts caches, and takes its place and
 * visibility from the controls listed there. Window parts reach the form through a guarded window
 * pointer and give empty or invisible answers once the form view is gone. Control widgets start
 * from Qt's own answers and add the form's description, button states and a press action. Events
 * go out through Tell, to the installed listener or else to Qt.
 */
#include "AccessibleParts.h"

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

// A popup is a part of the window that opened it. (Qt 6 has no desktop
// windows: its Qt::Desktop flag does nothing.)
std::vector<QAccessibleInterface*> Shown()
{
    // Built afresh for each question, so an index holds only until a window is shown, hidden or
    // closed.
    std::vector<QAccessibleInterface*> shown;
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible() && window->type() != Qt::Popup)
            if (QAccessibleInterface* root = window->accessibleRoot(); root && root->object())
                shown.push_back(root);
    return shown;
}

}  // namespace

// The caller keeps the returned listener to put it back later; nullptr there means events went to
// Qt.
AccessibilityListener InstallAccessibilityListener(AccessibilityListener replacement)
{
    const AccessibilityListener previous = listener;
    listener = replacement;
    return previous;
}

void Tell(QAccessibleEvent& event)
{
    if (listener)
        listener(event);
    else
        QAccessible::updateAccessibility(&event);
}

// The event lives on the stack for this call only, so a listener must copy what it wants to keep.
void Tell(QAccessibleInterface* face, QAccessible::Event kind)
{
    QAccessibleEvent event(face, kind);
    Tell(event);
}

const std::vector<TAccessibleText>& PaintedTexts::All() const
{
    static const std::vector<TAccessibleText> none;
    const FormView* view = FormViewOf(window_.data());
    // Asked before the cache is used, so texts built earlier are not handed out once the view is
    // gone.
    if (!view)
        return none;
    if (!built_)
        texts_ = view->Form().AccessibleTexts();
    // Set only after the build. The next build after Stale() overwrites the same vector, so
    // references and pointers into it must not be kept across a change.
    built_ = true;
    return texts_;
}

// The bounding box of the text's controls: 50x20 at (10,10) and 80x20 at (10,30) give 80x40 at
// (10,10). Only the corner is mapped to the screen; the size stays.
QRect ScreenRect(FormView& view, const TAccessibleText& text)
{
    QRect area;
    for (const TControl* control : text.Controls)
        area |= view.PaintedRect(*control);
    return area.isNull() ? QRect() : QRect(view.Widget().mapToGlobal(area.topLeft()), area.size());
}

// One visible control is enough; a text without controls is not showing.
bool Showing(const FormView& view, const TAccessibleText& text)
{
    return std::any_of(text.Controls.begin(), text.Controls.end(), [&view](const TControl* control) {
        return control->Showing() && !view.PaintedCovered(*control);
    });
}

// Not the opposite of Showing: a text whose controls are merely hidden is neither showing nor
// covered. One without controls counts as covered.
bool Covered(const FormView& view, const TAccessibleText& text)
{
    return std::all_of(text.Controls.begin(), text.Controls.end(),
                       [&view](const TControl* control) { return view.PaintedCovered(*control); });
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

FormView* WindowPart::View() const
{
    return FormViewOf(window_.data());
}

const TAccessibleText* PaintedText::Text() const
{
    const auto& texts = texts_->All();
    // The list may have become shorter since this part was made, so the index is checked at each
    // use.
    return index_ < texts.size() ? &texts[index_] : nullptr;
}

QString PaintedText::text(QAccessible::Text kind) const
{
    const TAccessibleText* text = Text();
    return text && kind == QAccessible::Name ? FromUtf8(text->Text) : QString();
}

QRect PaintedText::rect() const
{
    const TAccessibleText* text = Text();
    FormView* view = View();
    return text && view ? ScreenRect(*view, *text) : QRect();
}

QAccessible::State PaintedText::state() const
{
    QAccessible::State state;
    state.readOnly = true;
    const TAccessibleText* text = Text();
    const FormView* view = View();
    // The null checks must come first, as Showing dereferences both.
    state.invisible = !text || !view || !WindowShown() || !Showing(*view, *text);
    // It changes all the time, and says so instead of telling each change.
    state.animated = text && text->Quiet;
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
    // Only a windowed control is cast to TWinControl, so the kind is tested before the widget is
    // compared.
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

QString ControlAccessible::Description() const
{
    const TWinControl* control = Control();
    return control ? FromUtf8(control->Form().ControlDescription(*control)) : QString();
}

// For a button named "Save" and described as "Writes the file", Name gives "Save. Writes the file"
// and Description is empty. Other widgets keep the two apart.
QString ControlAccessible::text(QAccessible::Text kind) const
{
    const bool button = qobject_cast<const QAbstractButton*>(widget());
    if (kind == QAccessible::Description)
        return button ? QString() : Description();
    const QString text = QAccessibleWidget::text(kind);
    if (kind != QAccessible::Name || !button)
        return text;
    const QString description = Description();
    return description.isEmpty() ? text : text + ". " + description;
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
    // Enabled is tested again, since the button may have changed after its actions were listed.
    // animateClick returns before the click happens, so the form's handler does not run inside
    // this call.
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
    // Compares pointers, so an interface that is not a shown window's root, or nullptr, gives -1.
    const auto found = std::find(shown.begin(), shown.end(), child);
    return found == shown.end() ? -1 : static_cast<int>(found - shown.begin());
}

}  // namespace qtforms
