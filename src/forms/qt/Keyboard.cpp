#include "Keyboard.h"

#include "FormView.h"

#include <QKeyEvent>
#include <QWidget>

namespace qtforms {

std::optional<TKey> ToFormKey(int key, Qt::KeyboardModifiers modifiers)
{
    const bool alt = modifiers & Qt::AltModifier;
    const bool other = modifiers & (Qt::ControlModifier | Qt::MetaModifier);
    if (other)
        return std::nullopt;
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return TKey{.Code = TKey::Letter, .Ch = static_cast<char>('A' + (key - Qt::Key_A)), .Alt = alt};
    if (alt)
        return std::nullopt;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return TKey{.Code = TKey::Enter};
    case Qt::Key_Tab:
        return TKey{.Code = (modifiers & Qt::ShiftModifier) ? TKey::BackTab : TKey::Tab};
    case Qt::Key_Backtab:
        return TKey{.Code = TKey::BackTab};
    case Qt::Key_Space:
        return TKey{.Code = TKey::Space};
    case Qt::Key_Escape:
        return TKey{.Code = TKey::Escape};
    default:
        return std::nullopt;
    }
}

namespace {

bool IsArrow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

}  // namespace

bool KeyRouter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    FormView* view = FormViewOf(static_cast<QWidget*>(watched)->window());
    if (!view)
        return false;
    const auto* press = static_cast<QKeyEvent*>(event);
    if (const auto key = ToFormKey(press->key(), press->modifiers())) {
        if (input_)
            input_->KeyDown(view->Form(), *key);
        return true;
    }
    // Qt would move the focus between buttons on arrows; the layer does not.
    return IsArrow(press->key());
}

}  // namespace qtforms
