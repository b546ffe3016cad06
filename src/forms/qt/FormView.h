// A form's window as the adapters beside the windows see it: the keyboard
// adapter asks which form a key landed on, the accessibility adapter where
// the form's painted texts lie. The windows implement FormView and tell a
// ScreenReader what changed on them; neither side knows the other's class.
#pragma once

#include "Form.h"

#include <QObject>
#include <QRect>

class QWidget;

namespace qtforms {

class FormView {
public:
    // The form the window shows, and the window itself.
    virtual TForm& Form() const = 0;
    virtual QWidget& Widget() = 0;
    // Where a graphic control draws, in the window's coordinates, and
    // whether a picture above hides it entirely.
    virtual QRect PaintedRect(const TControl& control) const = 0;
    virtual bool PaintedCovered(const TControl& control) const = 0;
    // The widget of a windowed control; nullptr for graphic controls.
    virtual QWidget* WidgetOf(const TControl& control) const = 0;

protected:
    ~FormView() = default;
};

// The form view of a form's window: nullptr for any other object, and for
// a window already being destroyed.
inline FormView* FormViewOf(QObject* object)
{
    return dynamic_cast<FormView*>(object);
}

// What a screen reader is told of the windows.
class ScreenReader {
public:
    // A control of the window's form changed what it shows.
    virtual void ControlChanged(FormView& view, const TControl& control) = 0;
    // The window's form announced words (TForm::Announce).
    virtual void Announced(FormView& view) = 0;

protected:
    ~ScreenReader() = default;
};

}  // namespace qtforms
