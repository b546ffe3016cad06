#include "Accessibility.h"

#include "AccessibleParts.h"
#include "Fonts.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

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

QAccessibleInterface* FormFactory(const QString&, QObject* object)
{
    if (object && object == qApp)
        return new ShownWindows;
    if (FormView* view = FormViewOf(object))
        return new FormAccessible(&view->Widget());
    // The widgets of a form's windowed controls; the window has no others.
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget && widget->parentWidget() && FormViewOf(widget->window()))
        return new ControlAccessible(widget);
    return nullptr;
}

// The interface of a form's window; nullptr for any other widget.
FormAccessible* FaceOf(QWidget* window)
{
    return FormViewOf(window) ? dynamic_cast<FormAccessible*>(QAccessible::queryAccessibleInterface(window)) : nullptr;
}

}  // namespace

FormAccessible::FormAccessible(QWidget* window) : QAccessibleWidget(window, RoleOf(FormViewOf(window)->Form())) {}

FormAccessible::~FormAccessible()
{
    for (const Slot& slot : slots_)
        if (slot.id)
            QAccessible::deleteAccessibleInterface(slot.id);
    if (newsId_)
        QAccessible::deleteAccessibleInterface(newsId_);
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

bool FormAccessible::HasNews() const
{
    const FormView* view = View();
    return view && !view->Form().Announcement().empty();
}

QAccessibleInterface* FormAccessible::News() const
{
    if (!newsId_)
        newsId_ = QAccessible::registerAccessibleInterface(new LastWords(widget()));
    return QAccessible::accessibleInterface(newsId_);
}

int FormAccessible::childCount() const
{
    return static_cast<int>(Slots().size()) + QAccessibleWidget::childCount() + (HasNews() ? 1 : 0);
}

QAccessibleInterface* FormAccessible::child(int index) const
{
    const int painted = static_cast<int>(Slots().size());
    const int widgets = QAccessibleWidget::childCount();
    if (index < 0)
        return nullptr;
    if (index >= painted + widgets)
        return index == painted + widgets && HasNews() ? News() : nullptr;
    if (index >= painted)
        return QAccessibleWidget::child(index - painted);
    Slot& slot = slots_[static_cast<std::size_t>(index)];
    if (!slot.id)
        slot.id = QAccessible::registerAccessibleInterface(new PaintedText(widget(), index));
    return QAccessible::accessibleInterface(slot.id);
}

int FormAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const int painted = static_cast<int>(Slots().size());
    if (const auto* text = dynamic_cast<const PaintedText*>(child))
        return text->Owner() == widget() && text->Slot() < painted ? text->Slot() : -1;
    if (const auto* news = dynamic_cast<const LastWords*>(child))
        return news->Owner() == widget() && HasNews() ? painted + QAccessibleWidget::childCount() : -1;
    const int index = QAccessibleWidget::indexOfChild(child);
    return index < 0 ? -1 : index + painted;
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

QString FormAccessible::text(QAccessible::Text kind) const
{
    if (kind != QAccessible::Description)
        return QAccessibleWidget::text(kind);
    const FormView* view = View();
    return view ? FromUtf8(view->Form().AccessibleDescription()) : QString();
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

bool FormAccessible::Quiet(int slot) const
{
    const FormView* view = View();
    if (!view)
        return false;
    const auto texts = view->Form().AccessibleTexts();
    const std::size_t index = IndexOf(slot);
    return index < texts.size() && texts[index].Quiet;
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

void FormAccessible::Refresh(bool tell)
{
    const FormView* view = View();
    if (!view)
        return;
    RefreshTexts(*view, tell);
    RefreshDescriptions(*view, tell);
    newsKnown_ = newsKnown_ || HasNews();
}

void FormAccessible::RefreshTexts(const FormView& view, bool tell)
{
    const auto texts = view.Form().AccessibleTexts();
    for (int s = 0; s < static_cast<int>(Slots().size()); ++s) {
        Slot& slot = slots_[static_cast<std::size_t>(s)];
        const QString text = TextOf(texts, s);
        const bool showing = ShowingOf(view, texts, s);
        if (text != slot.text) {
            slot.text = text;
            if (tell && !texts[static_cast<std::size_t>(slot.index)].Quiet)
                Tell(child(s), QAccessible::NameChanged);
        }
        if (showing != slot.showing) {
            slot.showing = showing;
            if (tell)
                Tell(child(s), showing ? QAccessible::ObjectShow : QAccessible::ObjectHide);
        }
    }
}

// A reader that keeps what it read is told what changed: the window's
// description, and each control's.
void FormAccessible::RefreshDescriptions(const FormView& view, bool tell)
{
    const QString description = text(QAccessible::Description);
    if (description != toldDescription_) {
        toldDescription_ = description;
        if (tell)
            Tell(this, QAccessible::DescriptionChanged);
    }
    const TForm& form = view.Form();
    for (const auto& control : form.Controls()) {
        QWidget* widget = control->IsWindowed() ? view.WidgetOf(*control) : nullptr;
        if (!widget)
            continue;
        const QString said = FromUtf8(form.ControlDescription(static_cast<const TWinControl&>(*control)));
        QString& told = toldControls_[control.get()];
        if (said == told)
            continue;
        told = said;
        if (tell)
            Tell(QAccessible::queryAccessibleInterface(widget), QAccessible::DescriptionChanged);
    }
}

void FormAccessible::Announce()
{
    if (!HasNews())
        return;
    // The form's first words add the window's last child.
    if (!newsKnown_) {
        newsKnown_ = true;
        Tell(News(), QAccessible::ObjectCreated);
    }
    if (!widget()->isVisible())
        return;
    // The same words twice are still two announcements: each shows anew.
    Tell(News(), QAccessible::NameChanged);
    Tell(News(), QAccessible::ObjectShow);
}

FormAccessibility::FormAccessibility()
{
    // Qt keeps factories for the whole run: one is enough for every backend.
    static bool installed = false;
    if (!installed)
        QAccessible::installFactory(FormFactory);
    installed = true;
    QAccessible::installActivationObserver(this);
}

FormAccessibility::~FormAccessibility()
{
    QAccessible::removeActivationObserver(this);
}

bool FormAccessibility::Listening() const
{
    return switchedOn_ || QAccessible::isActive();
}

void FormAccessibility::ControlChanged(FormView& view, const TControl&)
{
    // Only while a screen reader listens, so that it costs nothing otherwise.
    if (Listening())
        RefreshLater(view.Widget());
}

void FormAccessibility::Announced(FormView& view)
{
    if (!Listening())
        return;
    if (FormAccessible* face = FaceOf(&view.Widget()))
        face->Announce();
}

// A reader that starts reads everything afresh: each window only takes
// note of where it stands, to tell the reader what changes from there.
void FormAccessibility::accessibilityActiveChanged(bool active)
{
    switchedOn_ = active;
    if (!active)
        return;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (FormAccessible* face = FaceOf(window))
            face->Refresh(false);
}

void FormAccessibility::RefreshLater(QWidget& window)
{
    if (std::find(pending_.begin(), pending_.end(), &window) != pending_.end())
        return;
    if (pending_.empty())
        QTimer::singleShot(0, &context_, [this] { RefreshNow(); });
    pending_.emplace_back(&window);
}

void FormAccessibility::RefreshNow()
{
    const auto windows = std::move(pending_);
    pending_.clear();
    for (const QPointer<QWidget>& window : windows)
        if (FormAccessible* face = FaceOf(window.data()))
            face->Refresh();
}

}  // namespace qtforms
