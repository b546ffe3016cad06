// The pieces of a form's window a screen reader meets besides the window
// itself: the texts the window paints, the words its form announced last,
// its buttons and panels, and the program that holds the windows. Each
// reads what it says from the forms when it is asked.
#pragma once

#include "FormView.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QPointer>

namespace qtforms {

class FormAccessible;

// Where the windows' accessibility events go: to Qt, which passes them on
// to a screen reader while one listens; or to the listener installed
// instead (nullptr: Qt again), which returns the one it replaces. Qt drops
// every event on a platform without a screen reader, as a test's is.
using AccessibilityListener = void (*)(QAccessibleEvent& event);
AccessibilityListener InstallAccessibilityListener(AccessibilityListener listener);
void Tell(QAccessibleInterface* face, QAccessible::Event kind);

// A child of a form's window with no object of its own, kept by the
// window's interface.
class WindowPart : public QAccessibleInterface {
public:
    explicit WindowPart(QWidget* window) : window_(window) {}

    bool isValid() const override { return !window_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}

    const QWidget* Owner() const { return window_.data(); }

protected:
    const FormAccessible* Form() const;
    const FormView* View() const;
    bool WindowShown() const;

private:
    QPointer<QWidget> window_;
};

// A text the window paints, as a static text.
class PaintedText : public WindowPart {
public:
    PaintedText(QWidget* window, int slot) : WindowPart(window), slot_(slot) {}

    int Slot() const { return slot_; }
    QString text(QAccessible::Text kind) const override;
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override;

private:
    int slot_;
};

// The form's last words, which a screen reader says as they come, as it
// says a desktop's notifications: the window shows nothing of them.
class LastWords : public WindowPart {
public:
    using WindowPart::WindowPart;

    QString text(QAccessible::Text kind) const override;
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override;
};

// A button or a panel of a form, as Qt reads a push button or a plain
// widget, with its form's description of it.
class ControlAccessible : public QAccessibleWidget {
public:
    explicit ControlAccessible(QWidget* widget) : QAccessibleWidget(widget) {}

    // The control the widget shows; nullptr while the widget is not yet,
    // or no longer, one of its window's.
    const TWinControl* Control() const;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text kind) const override;
    QStringList actionNames() const override;
    void doAction(const QString& action) override;
};

// The program, with the windows it shows and none of those it keeps hidden.
class ShownWindows : public QAccessibleApplication {
public:
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
};

}  // namespace qtforms
