// What a screen reader learns of a form's window: its role (a frame for a
// main window, a dialog, an alert) and, besides its buttons and panels, the
// texts the window only paints, each as a static text of its own.
#pragma once

#include "FormView.h"

#include <QAccessibleWidget>
#include <QString>

#include <vector>

namespace qtforms {

// The accessible interface of a form's window.
class FormAccessible : public QAccessibleWidget {
public:
    explicit FormAccessible(QWidget* window);
    ~FormAccessible() override;

    // The painted texts first, in the form's reading order, then the child
    // widgets.
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    // Tells listeners which painted texts changed or appeared since the last
    // call.
    void Refresh();

    // The painted text in `slot`: what it says, where it lies on the screen
    // and whether it can be seen while its window is.
    QString Text(int slot) const;
    QRect ScreenRect(int slot) const;
    bool Showing(int slot) const;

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

    mutable std::vector<Slot> slots_;
    mutable bool slotsKnown_ = false;
};

// The screen reader's side of the form windows: makes Qt ask for
// FormAccessible wherever a form's window is concerned, and passes on to it
// what changes on the windows. Costs nothing while no screen reader listens.
class FormAccessibility : public ScreenReader {
public:
    FormAccessibility();
    FormAccessibility(const FormAccessibility&) = delete;
    FormAccessibility& operator=(const FormAccessibility&) = delete;

    void ControlChanged(FormView& view, const TControl& control) override;
};

}  // namespace qtforms
