// What a screen reader learns of a form's window: its role (a frame for a
// main window, a dialog, an alert), its description, and, besides its
// buttons and panels, the texts the window only paints, each as a static
// text of its own, and the words its form announced last, as a
// notification. Everything is read from the forms when asked: a reader
// started at any moment finds the windows as they stand.
#pragma once

#include "FormView.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QObject>
#include <QPointer>
#include <QString>

#include <unordered_map>
#include <vector>

namespace qtforms {

// The accessible interface of a form's window.
class FormAccessible : public QAccessibleWidget {
public:
    explicit FormAccessible(QWidget* window);
    ~FormAccessible() override;

    // The painted texts first, in the form's reading order, then the child
    // widgets, then, once the form has announced something, its last words.
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    // The description is the form's, as it stands when asked.
    QString text(QAccessible::Text kind) const override;

    // Tells listeners what changed since the last call: the painted texts
    // that changed or appeared (the quiet ones aside), the window's
    // description and its controls'. Without `tell`, only takes note of
    // where they stand, for a reader that reads them afresh.
    void Refresh(bool tell = true);
    // Tells listeners the form announced words: the notification shows.
    void Announce();

    // The painted text in `slot`: what it says, where it lies on the screen,
    // whether it can be seen while its window is, and whether it is read
    // only when asked.
    QString Text(int slot) const;
    QRect ScreenRect(int slot) const;
    bool Showing(int slot) const;
    bool Quiet(int slot) const;

private:
    struct Slot {
        int index = 0;  // in the form's AccessibleTexts()
        mutable QAccessible::Id id = 0;
        QString text;
        bool showing = false;
    };
    // The window's form view; nullptr once the window is being destroyed,
    // when the interface has no painted texts left.
    const FormView* View() const;
    std::vector<Slot>& Slots() const;
    // Where the slot's text is in the form's AccessibleTexts(); past the end
    // for a slot the window no longer has.
    std::size_t IndexOf(int slot) const;
    QString TextOf(const std::vector<TAccessibleText>& texts, int slot) const;
    bool ShowingOf(const FormView& view, const std::vector<TAccessibleText>& texts, int slot) const;
    void RefreshTexts(const FormView& view, bool tell);
    void RefreshDescriptions(const FormView& view, bool tell);
    // The notification of the form's last words, once there are some.
    bool HasNews() const;
    QAccessibleInterface* News() const;

    mutable std::vector<Slot> slots_;
    mutable bool slotsKnown_ = false;
    mutable QAccessible::Id newsId_ = 0;
    // A reader was told the window has its last words' child, or found it.
    bool newsKnown_ = false;
    QString toldDescription_;
    std::unordered_map<const TControl*, QString> toldControls_;
};

// The screen reader's side of the form windows: makes Qt ask for
// FormAccessible wherever a form's window is concerned, and for an
// application that lists only the windows shown; passes on to them what
// changes on the windows. Costs nothing while no screen reader listens;
// when one starts, every window tells it where it stands.
class FormAccessibility : public ScreenReader, private QAccessible::ActivationObserver {
public:
    FormAccessibility();
    ~FormAccessibility() override;
    FormAccessibility(const FormAccessibility&) = delete;
    FormAccessibility& operator=(const FormAccessibility&) = delete;

    void ControlChanged(FormView& view, const TControl& control) override;
    void Announced(FormView& view) override;

private:
    // A screen reader listens: Qt's accessibility is on, or was switched on
    // (by the platform, or by a test on a platform without it).
    bool Listening() const;
    void accessibilityActiveChanged(bool active) override;
    // Once the event being handled is done, so that a reader hears the
    // state the handler left, not each step of it.
    void RefreshLater(QWidget& window);
    void RefreshNow();

    bool switchedOn_ = false;
    QObject context_;
    std::vector<QPointer<QWidget>> pending_;
};

}  // namespace qtforms
