// Keys on the program's windows go to the forms layer, synchronously, and
// never to Qt: the layer alone knows mnemonics, the default button and the
// tab order, and Qt acting as well would click a button twice or move the
// focus behind the layer's back.
#pragma once

#include "Services.h"

#include <QObject>

#include <optional>

namespace qtforms {

// The forms layer's key for a Qt key press, or nothing for keys the
// windows leave alone.
std::optional<TKey> ToFormKey(int key, Qt::KeyboardModifiers modifiers);

// An application-wide event filter for key presses on form windows. The
// keys go to the application `input` points to at the time, if any.
class KeyRouter : public QObject {
    Q_OBJECT

public:
    explicit KeyRouter(IInput* const& input) : input_(input) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    IInput* const& input_;
};

}  // namespace qtforms
