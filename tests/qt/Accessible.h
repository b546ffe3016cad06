// Reading the program's windows as a screen reader does, through Qt's
// accessibility interfaces, for the tests of what a reader reads and of
// what it is told.
#pragma once

#include "AccessibleParts.h"
#include "QtProgram.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QStringList>

inline QAccessibleInterface* Face(const TForm& form)
{
    return QAccessible::queryAccessibleInterface(&QtProgram::window(form));
}

// The text `kind` of a control's widget, or of a window.
inline QString AccessibleText(QObject* object, QAccessible::Text kind)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(kind) : QString("<none>");
}

inline QString AccessibleText(const TControl& control, QAccessible::Text kind)
{
    return AccessibleText(QtProgram::window(control.Form()).WidgetOf(control), kind);
}

// The names of the window's static texts, in the order of its children;
// those that cannot be seen now marked "(hidden)".
inline QStringList StaticTexts(const TForm& form)
{
    QStringList texts;
    QAccessibleInterface* face = Face(form);
    for (int i = 0; i < face->childCount(); ++i) {
        QAccessibleInterface* child = face->child(i);
        if (child && child->role() == QAccessible::StaticText)
            texts << child->text(QAccessible::Name) + (child->state().invisible ? " (hidden)" : "");
    }
    return texts;
}

// A screen reader switched on while the program runs, as the platform's
// accessibility switches on when one starts; switched off again at the end.
class ReaderSwitchedOn {
public:
    ReaderSwitchedOn()
    {
        QAccessible::setActive(true);
        QtProgram::settle();
    }
    ~ReaderSwitchedOn() { QAccessible::setActive(false); }
    ReaderSwitchedOn(const ReaderSwitchedOn&) = delete;
    ReaderSwitchedOn& operator=(const ReaderSwitchedOn&) = delete;
};
