// What a screen reader learns of a form's window: its role (a frame for a
// main window, a dialog, an alert), its description, and, besides its
// buttons and panels, the texts the window only paints, each as a static
// text of its own, and the words its form announces, as an announcement or,
// where Qt has none, a notification. Everything is read from the forms when
// asked: a reader started at any moment finds the windows as they stand.
#pragma once

#include "AccessibleParts.h"
#include "FormView.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace qtforms {

// The accessible interface of a form's window.
class FormAccessible : public QAccessibleWidget {
public:
    explicit FormAccessible(QWidget* window);
    ~FormAccessible() override;
    FormAccessible(const FormAccessible&) = delete;
    FormAccessible& operator=(const FormAccessible&) = delete;

    // The interface of `window` if Qt made one already; nullptr otherwise,
    // and for any window but a form's.
    static FormAccessible* Existing(const QWidget* window);

    // The painted texts first, in the form's reading order, then the child
    // widgets, then, where Qt has no announcement event, once the form has
    // announced something, its last words.
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    // The description is the form's, as it stands when asked.
    QString text(QAccessible::Text kind) const override;

    // Something on the form changed: its painted texts are read again.
    void FormChanged();
    // Tells listeners what changed since the last call, in reading order:
    // the window's description, the painted texts that changed, showed or
    // hid (the quiet ones aside), then each control's name and description.
    // Without `tell`, only takes note of where they stand, for a reader
    // that reads them afresh.
    void Refresh(bool tell = true);
    // The same for the control that has the keyboard focus, if it is one of
    // the window's.
    void RefreshFocus();
    // Tells listeners the words the form announced.
    void Announce();

private:
    struct Slot {
        std::size_t index = 0;  // in the form's painted texts
        mutable QAccessible::Id id = 0;
        QString text;
        bool showing = false;
    };
    struct Told {
        QString name;
        QString description;
    };
    // The window's form view; nullptr once the window is being destroyed,
    // when the interface has no painted texts left.
    FormView* View() const;
    // The painted texts no picture hides for good.
    std::vector<Slot>& Slots() const;
    QAccessibleInterface* TextChild(int slot) const;
    void RefreshTexts(const FormView& view, bool tell);
    // Every control's, or `only` the one of that widget.
    void RefreshControls(const FormView& view, bool tell, const QWidget* only);
    // The notification of the form's last words, once there are some.
    bool HasNews() const;
    QAccessibleInterface* News() const;
    void ShowNews();

    const QWidget* window_;
    std::shared_ptr<PaintedTexts> texts_;
    mutable std::vector<Slot> slots_;
    mutable bool slotsKnown_ = false;
    mutable QAccessible::Id newsId_ = 0;
    // A reader was told the window has its last words' child, or found it.
    bool newsKnown_ = false;
    QString toldDescription_;
    std::unordered_map<const TControl*, Told> toldControls_;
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
