// What a screen reader learns of a form's window: its role (a frame for a
// main window, a dialog, an alert) and, besides its buttons and panels, the
// texts the window only paints, each as a static text of its own.
#pragma once

#include "Form.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QString>

#include <vector>

namespace qtforms {

class FormWindow;

class FormAccessible : public QAccessibleWidget {
public:
    explicit FormAccessible(FormWindow* window);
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
    FormWindow* Window() const;
    std::vector<Slot>& Slots() const;
    QString TextOf(const std::vector<TAccessibleText>& texts, int slot) const;
    bool ShowingOf(const std::vector<TAccessibleText>& texts, int slot) const;

    mutable std::vector<Slot> slots_;
    mutable bool slotsKnown_ = false;
};

// Makes Qt ask for FormAccessible wherever a form's window is concerned.
void InstallFormAccessibility();

}  // namespace qtforms
