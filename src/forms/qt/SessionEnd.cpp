/*
 * Passes a Quit event on the application to the current input.
 */
#include "SessionEnd.h"

#include <QCoreApplication>
#include <QEvent>

namespace qtforms {

bool SessionEndFilter::eventFilter(QObject* watched, QEvent* event)
{
    // Installed on the application, the filter sees other objects' events too.
    if (event->type() != QEvent::Quit || watched != QCoreApplication::instance())
        return false;
    IInput* input = input_;
    if (!input)
        return false;
    input->SessionEnd();
    event->accept();
    return true;
}

}  // namespace qtforms
