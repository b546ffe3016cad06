// The end of the desktop session, as Qt passes it on.
//
// When the user logs out, the session manager tells every program of the
// session to end, and Qt hands that to the application object as a Quit
// event: Qt would then close every window as a close request does, and go
// on running when one refuses, which keeps the logout waiting until the
// session manager gives up. The program itself never asks Qt to quit (it
// ends its loop with exit()), so a Quit event on the application is the
// session's end, and it goes to the forms layer as an input of its own.
//
// A checkpoint, a save without the end, reaches Qt only as its requests to
// commit and save the program's data; the program has none and leaves them
// alone, so the game goes on.
#pragma once

#include "Services.h"

#include <QObject>

namespace qtforms {

// An event filter on the application object. The session's end goes to
// the application `input` points to at the time; with none, Qt ends as it
// would.
class SessionEndFilter : public QObject {
    Q_OBJECT

public:
    explicit SessionEndFilter(IInput* const& input) : input_(input) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    IInput* const& input_;
};

}  // namespace qtforms
