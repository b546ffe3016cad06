#include "Accessibility.h"

#include "Fonts.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <string>
#include <utility>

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

// The window interfaces Qt made, so that a change on a form reaches its
// own without making one where no reader asked. Kept to the very end: Qt
// may delete its interfaces as the program's statics go.
std::unordered_map<const QWidget*, FormAccessible*>& Made()
{
    static auto* made = new std::unordered_map<const QWidget*, FormAccessible*>;
    return *made;
}

}  // namespace

FormAccessible::FormAccessible(QWidget* window)
    : QAccessibleWidget(window, RoleOf(FormViewOf(window)->Form())), window_(window),
      texts_(std::make_shared<PaintedTexts>(window))
{
    Made()[window_] = this;
}

FormAccessible::~FormAccessible()
{
    Made().erase(window_);
    for (const Slot& slot : slots_)
        if (slot.id)
            QAccessible::deleteAccessibleInterface(slot.id);
    if (newsId_)
        QAccessible::deleteAccessibleInterface(newsId_);
}

FormAccessible* FormAccessible::Existing(const QWidget* window)
{
    const auto found = Made().find(window);
    return found == Made().end() ? nullptr : found->second;
}

FormView* FormAccessible::View() const
{
    return FormViewOf(widget());
}

std::vector<FormAccessible::Slot>& FormAccessible::Slots() const
{
    static std::vector<Slot> none;
    const FormView* view = View();
    if (!view)
        return none;
    if (slotsKnown_)
        return slots_;
    slotsKnown_ = true;
    const auto& texts = texts_->All();
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (!Covered(*view, texts[i]))
            slots_.push_back({.index = i, .text = FromUtf8(texts[i].Text), .showing = Showing(*view, texts[i])});
    return slots_;
}

QAccessibleInterface* FormAccessible::TextChild(int slot) const
{
    Slot& known = Slots()[static_cast<std::size_t>(slot)];
    if (!known.id)
        known.id = QAccessible::registerAccessibleInterface(new PaintedText(widget(), texts_, known.index));
    return QAccessible::accessibleInterface(known.id);
}

bool FormAccessible::HasNews() const
{
    const FormView* view = View();
    return !AnnouncementEvent && view && !view->Form().Announcement().empty();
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
    return index >= painted ? QAccessibleWidget::child(index - painted) : TextChild(index);
}

int FormAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const auto& known = Slots();
    const int painted = static_cast<int>(known.size());
    if (const auto* text = dynamic_cast<const PaintedText*>(child)) {
        const auto found =
            std::find_if(known.begin(), known.end(), [text](const Slot& slot) { return slot.index == text->Index(); });
        return text->Owner() == widget() && found != known.end() ? static_cast<int>(found - known.begin()) : -1;
    }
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
    for (int s = 0; s < static_cast<int>(Slots().size()); ++s) {
        QAccessibleInterface* text = TextChild(s);
        if (!text->state().invisible && text->rect().contains(x, y))
            return text;
    }
    return nullptr;
}

QString FormAccessible::text(QAccessible::Text kind) const
{
    if (kind != QAccessible::Description)
        return QAccessibleWidget::text(kind);
    const FormView* view = View();
    return view ? FromUtf8(view->Form().AccessibleDescription()) : QString();
}

void FormAccessible::FormChanged()
{
    texts_->Stale();
}

void FormAccessible::Refresh(bool tell)
{
    const FormView* view = View();
    if (!view)
        return;
    const QString description = text(QAccessible::Description);
    if (description != toldDescription_) {
        toldDescription_ = description;
        if (tell)
            Tell(this, QAccessible::DescriptionChanged);
    }
    RefreshTexts(*view, tell);
    RefreshControls(*view, tell, nullptr);
    // A reader that starts finds the last words' child with the others;
    // one that listens is told of it with the words (ShowNews).
    if (!tell)
        newsKnown_ = newsKnown_ || HasNews();
}

void FormAccessible::RefreshTexts(const FormView& view, bool tell)
{
    const auto& texts = texts_->All();
    for (int s = 0; s < static_cast<int>(Slots().size()); ++s) {
        Slot& slot = slots_[static_cast<std::size_t>(s)];
        if (slot.index >= texts.size())
            continue;
        const TAccessibleText& now = texts[slot.index];
        const QString words = FromUtf8(now.Text);
        const bool showing = Showing(view, now);
        if (words != slot.text) {
            slot.text = words;
            if (tell && !now.Quiet)
                Tell(TextChild(s), QAccessible::NameChanged);
        }
        if (showing != slot.showing) {
            slot.showing = showing;
            if (tell)
                Tell(TextChild(s), showing ? QAccessible::ObjectShow : QAccessible::ObjectHide);
        }
    }
}

// A reader that keeps what it read is told what changed of each control,
// as the control's interface reads it. A control seen for the first time
// is only noted: nothing was read of it before.
void FormAccessible::RefreshControls(const FormView& view, bool tell, const QWidget* only)
{
    for (const auto& control : view.Form().Controls()) {
        QWidget* widget = control->IsWindowed() ? view.WidgetOf(*control) : nullptr;
        QAccessibleInterface* face = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
        if (!face || (only && widget != only))
            continue;
        const Told now{face->text(QAccessible::Name), face->text(QAccessible::Description)};
        const auto [told, first] = toldControls_.try_emplace(control.get(), now);
        if (first)
            continue;
        const bool named = now.name != told->second.name;
        const bool described = now.description != told->second.description;
        told->second = now;
        if (tell && named)
            Tell(face, QAccessible::NameChanged);
        if (tell && described)
            Tell(face, QAccessible::DescriptionChanged);
    }
}

void FormAccessible::RefreshFocus()
{
    const FormView* view = View();
    if (view && QApplication::focusWidget() && QApplication::focusWidget()->window() == widget())
        RefreshControls(*view, true, QApplication::focusWidget());
}

// Where Qt has an announcement event, the words go as one; elsewhere the
// form's first words add the window's last child, and each time the words
// show anew: the same words twice are still two announcements.
void FormAccessible::Announce()
{
    const FormView* view = View();
    if (!view || view->Form().Announcement().empty())
        return;
#if QTFORMS_ANNOUNCEMENT_EVENT
    if (widget()->isVisible()) {
        QAccessibleAnnouncementEvent event(this, FromUtf8(view->Form().Announcement()));
        Tell(event);
    }
#else
    ShowNews();
#endif
}

void FormAccessible::ShowNews()
{
    if (!newsKnown_) {
        newsKnown_ = true;
        Tell(News(), QAccessible::ObjectCreated);
    }
    if (!widget()->isVisible())
        return;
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
    if (FormAccessible* face = FormAccessible::Existing(&view.Widget()))
        face->FormChanged();
    // Only while a screen reader listens, so that it costs nothing otherwise.
    if (Listening())
        RefreshLater(view.Widget());
}

// A change of the focused control comes before the words: a reader that
// hears of it reads that control again at once, and cuts short what it was
// saying (Orca 48 does), so the words are said after it, whole. Everything
// else the handler changed comes after them, so that a reader has as
// little as can be to go through before it says them: a window that shows
// next (the alert, the winner) is read before whatever it has not said yet
// (Orca 48 takes window events first).
void FormAccessibility::Announced(FormView& view)
{
    if (!Listening())
        return;
    if (FormAccessible* face = FaceOf(&view.Widget())) {
        face->RefreshFocus();
        face->Announce();
        face->Refresh();
        // Told already: only what the handler changes from here on is left
        // for the refresh after it.
        std::erase(pending_, &view.Widget());
    }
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
