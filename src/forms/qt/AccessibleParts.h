// The pieces of a form's window a screen reader meets besides the window
// itself: the texts the window paints, the words its form announced last,
// its buttons and panels, and the program that holds the windows. Each
// reads what it says from the forms when it is asked; none knows the
// window's own interface.
#pragma once

#include "FormView.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QPointer>
#include <QtGlobal>

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

// Qt 6.8 and later carry an announcement event, which a screen reader
// speaks as it comes. Earlier ones have none: there a window shows its
// form's last words as a notification child, which the reader speaks as it
// shows. Everything that differs by it asks this one switch.
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#define QTFORMS_ANNOUNCEMENT_EVENT 1
#else
#define QTFORMS_ANNOUNCEMENT_EVENT 0
#endif

namespace qtforms {

inline constexpr bool AnnouncementEvent = QTFORMS_ANNOUNCEMENT_EVENT;

// Where the windows' accessibility events go: to Qt, which passes them on
// to a screen reader while one listens; or to the listener installed
// instead (nullptr: Qt again), which returns the one it replaces. Qt drops
// every event on a platform without a screen reader, as a test's is.
using AccessibilityListener = void (*)(QAccessibleEvent& event);
AccessibilityListener InstallAccessibilityListener(AccessibilityListener listener);
void Tell(QAccessibleEvent& event);
void Tell(QAccessibleInterface* face, QAccessible::Event kind);

// The texts a window paints, as its form offers them to a screen reader
// (TForm::AccessibleTexts): built when first asked after a change of the
// form, not for each question.
class PaintedTexts {
public:
    explicit PaintedTexts(QWidget* window) : window_(window) {}

    // None once the window is being destroyed.
    const std::vector<TAccessibleText>& All() const;
    // Something on the form changed: the texts are built again when asked.
    void Stale() { built_ = false; }

private:
    QPointer<QWidget> window_;
    mutable std::vector<TAccessibleText> texts_;
    mutable bool built_ = false;
};

// Where a painted text lies on the screen; whether it can be seen while its
// window is; whether a picture above hides it for good.
QRect ScreenRect(FormView& view, const TAccessibleText& text);
bool Showing(const FormView& view, const TAccessibleText& text);
bool Covered(const FormView& view, const TAccessibleText& text);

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
    // The window's form view; nullptr once the window is being destroyed.
    FormView* View() const;
    bool WindowShown() const;

private:
    QPointer<QWidget> window_;
};

// The text `index` of the form's painted texts, as a static text.
class PaintedText : public WindowPart {
public:
    PaintedText(QWidget* window, std::shared_ptr<const PaintedTexts> texts, std::size_t index)
        : WindowPart(window), texts_(std::move(texts)), index_(index)
    {
    }

    std::size_t Index() const { return index_; }
    QString text(QAccessible::Text kind) const override;
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override;

private:
    // nullptr for a text the form no longer offers.
    const TAccessibleText* Text() const;

    std::shared_ptr<const PaintedTexts> texts_;
    std::size_t index_;
};

// The form's last words, which a screen reader says as they come, as it
// says a desktop's notifications: the window shows nothing of them. Only
// where Qt has no announcement event.
class LastWords : public WindowPart {
public:
    using WindowPart::WindowPart;

    QString text(QAccessible::Text kind) const override;
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override;
};

// A button or a panel of a form, as Qt reads a push button or a plain
// widget, with its form's description of it. A button reads that
// description as the end of its name: a screen reader reads the name of
// what takes the focus afresh each time, but may keep a description it
// read (Orca 48 keeps each for up to two seconds, whatever it is told).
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

private:
    QString Description() const;
};

// The program, with the windows it shows and none of those it keeps hidden.
class ShownWindows : public QAccessibleApplication {
public:
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
};

}  // namespace qtforms
