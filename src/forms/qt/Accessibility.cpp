#include "Accessibility.h"

#include "Fonts.h"

#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace qtforms {
namespace {

QAccessible::Role RoleOf(const TForm& form)
{
    switch (form.Role()) {
    case TWindowRole::Dialog:
        return QAccessible::Dialog;
    case TWindowRole::Alert:
        return QAccessible::AlertMessage;
    case TWindowRole::Main:
        break;
    }
    return QAccessible::Window;
}

// A text the window paints, as a screen reader sees it: a static text with
// no object of its own, kept by its window's interface.
class PaintedText : public QAccessibleInterface {
public:
    PaintedText(QWidget* window, int slot) : window_(window), slot_(slot) {}

    int Slot() const { return slot_; }
    const QWidget* Owner() const { return window_.data(); }

    bool isValid() const override { return !window_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return window_ ? window_->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        return window_ ? QAccessible::queryAccessibleInterface(window_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text kind) const override
    {
        const FormAccessible* form = Form();
        return form && kind == QAccessible::Name ? form->Text(slot_) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        const FormAccessible* form = Form();
        return form ? form->ScreenRect(slot_) : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        const FormAccessible* form = Form();
        state.invisible = !form || !window_->isVisible() || !form->Showing(slot_);
        return state;
    }

private:
    const FormAccessible* Form() const { return dynamic_cast<const FormAccessible*>(parent()); }

    QPointer<QWidget> window_;
    int slot_;
};

QAccessibleInterface* FormFactory(const QString&, QObject* object)
{
    if (FormView* view = FormViewOf(object))
        return new FormAccessible(&view->Widget());
    return nullptr;
}

}  // namespace

FormAccessible::FormAccessible(QWidget* window) : QAccessibleWidget(window, RoleOf(FormViewOf(window)->Form())) {}

FormAccessible::~FormAccessible()
{
    for (const Slot& slot : slots_)
        if (slot.id)
            QAccessible::deleteAccessibleInterface(slot.id);
}

const FormView* FormAccessible::View() const
{
    return FormViewOf(widget());
}

// The texts the form offers, less those hidden for good under a picture.
std::vector<FormAccessible::Slot>& FormAccessible::Slots() const
{
    static std::vector<Slot> none;
    const FormView* view = View();
    if (!view)
        return none;
    if (slotsKnown_)
        return slots_;
    slotsKnown_ = true;
    const auto texts = view->Form().AccessibleTexts();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        for (const TControl* control : texts[i].Controls) {
            if (!view->PaintedCovered(*control)) {
                slots_.push_back({.index = static_cast<int>(i)});
                break;
            }
        }
    }
    for (std::size_t s = 0; s < slots_.size(); ++s) {
        slots_[s].text = TextOf(texts, static_cast<int>(s));
        slots_[s].showing = ShowingOf(*view, texts, static_cast<int>(s));
    }
    return slots_;
}

int FormAccessible::childCount() const
{
    return static_cast<int>(Slots().size()) + QAccessibleWidget::childCount();
}

QAccessibleInterface* FormAccessible::child(int index) const
{
    const int painted = static_cast<int>(Slots().size());
    if (index < 0)
        return nullptr;
    if (index >= painted)
        return QAccessibleWidget::child(index - painted);
    Slot& slot = slots_[static_cast<std::size_t>(index)];
    if (!slot.id)
        slot.id = QAccessible::registerAccessibleInterface(new PaintedText(widget(), index));
    return QAccessible::accessibleInterface(slot.id);
}

int FormAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    if (const auto* text = dynamic_cast<const PaintedText*>(child))
        return text->Owner() == widget() && text->Slot() < static_cast<int>(Slots().size()) ? text->Slot() : -1;
    const int index = QAccessibleWidget::indexOfChild(child);
    return index < 0 ? -1 : index + static_cast<int>(Slots().size());
}

QAccessibleInterface* FormAccessible::childAt(int x, int y) const
{
    // Buttons and panels lie above every painted text.
    if (QAccessibleInterface* widget = QAccessibleWidget::childAt(x, y))
        return widget;
    for (int s = 0; s < static_cast<int>(Slots().size()); ++s)
        if (widget()->isVisible() && Showing(s) && ScreenRect(s).contains(x, y))
            return child(s);
    return nullptr;
}

QString FormAccessible::Text(int slot) const
{
    const FormView* view = View();
    return view ? TextOf(view->Form().AccessibleTexts(), slot) : QString();
}

QString FormAccessible::TextOf(const std::vector<TAccessibleText>& texts, int slot) const
{
    const std::size_t index = IndexOf(slot);
    return index < texts.size() ? FromUtf8(texts[index].Text) : QString();
}

QRect FormAccessible::ScreenRect(int slot) const
{
    const FormView* view = View();
    if (!view)
        return {};
    const auto texts = view->Form().AccessibleTexts();
    const std::size_t index = IndexOf(slot);
    QRect area;
    if (index < texts.size())
        for (const TControl* control : texts[index].Controls)
            area |= view->PaintedRect(*control);
    return area.isNull() ? QRect() : QRect(widget()->mapToGlobal(area.topLeft()), area.size());
}

bool FormAccessible::Showing(int slot) const
{
    const FormView* view = View();
    return view && ShowingOf(*view, view->Form().AccessibleTexts(), slot);
}

bool FormAccessible::ShowingOf(const FormView& view, const std::vector<TAccessibleText>& texts, int slot) const
{
    const std::size_t index = IndexOf(slot);
    if (index >= texts.size())
        return false;
    for (const TControl* control : texts[index].Controls)
        if (control->Showing() && !view.PaintedCovered(*control))
            return true;
    return false;
}

std::size_t FormAccessible::IndexOf(int slot) const
{
    const std::vector<Slot>& known = Slots();
    if (slot < 0 || slot >= static_cast<int>(known.size()))
        return std::size_t(-1);
    return static_cast<std::size_t>(known[static_cast<std::size_t>(slot)].index);
}

void FormAccessible::Refresh()
{
    const FormView* view = View();
    if (!view)
        return;
    const auto texts = view->Form().AccessibleTexts();
    for (int s = 0; s < static_cast<int>(Slots().size()); ++s) {
        Slot& slot = slots_[static_cast<std::size_t>(s)];
        const QString text = TextOf(texts, s);
        const bool showing = ShowingOf(*view, texts, s);
        if (text != slot.text) {
            slot.text = text;
            QAccessibleEvent event(child(s), QAccessible::NameChanged);
            QAccessible::updateAccessibility(&event);
        }
        if (showing != slot.showing) {
            slot.showing = showing;
            QAccessibleEvent event(child(s), showing ? QAccessible::ObjectShow : QAccessible::ObjectHide);
            QAccessible::updateAccessibility(&event);
        }
    }
}

FormAccessibility::FormAccessibility()
{
    // Qt keeps factories for the whole run: one is enough for every backend.
    static bool installed = false;
    if (!installed)
        QAccessible::installFactory(FormFactory);
    installed = true;
}

void FormAccessibility::ControlChanged(FormView& view, const TControl& control)
{
    // Only while a screen reader listens, so that it costs nothing otherwise.
    if (!QAccessible::isActive())
        return;
    QWidget& window = view.Widget();
    const QString description = FromUtf8(view.Form().AccessibleDescription());
    if (description != window.accessibleDescription())
        window.setAccessibleDescription(description);
    // Only what the window paints can change what its static texts say.
    if (!control.IsWindowed() && !view.PaintedCovered(control))
        if (auto* face = dynamic_cast<FormAccessible*>(QAccessible::queryAccessibleInterface(&window)))
            face->Refresh();
}

}  // namespace qtforms
