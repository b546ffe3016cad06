// What the windows tell a listening screen reader: what a move, a refused
// move and a new game changed, then the words they announce, once; and
// nothing while the clock runs.
#include "Accessible.h"
#include "Unit2.h"
#include "Unit4.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using qtforms::AnnouncementEvent;

// An event the windows told, as Qt passes it on.
struct Told {
    QAccessible::Event event;
    QAccessible::Role role;
    QString name;
    QString text;  // the name; the description for a change of it; the words of an announcement
};
std::vector<Told>* told = nullptr;

QString TextOf(QAccessibleEvent& event, QAccessibleInterface& face)
{
#if QTFORMS_ANNOUNCEMENT_EVENT
    if (event.type() == QAccessible::Announcement)
        return static_cast<QAccessibleAnnouncementEvent&>(event).message();
#endif
    return face.text(event.type() == QAccessible::DescriptionChanged ? QAccessible::Description : QAccessible::Name);
}

void Record(QAccessibleEvent& event)
{
    QAccessibleInterface* face = event.accessibleInterface();
    if (told && face)
        told->push_back({event.type(), face->role(), face->text(QAccessible::Name), TextOf(event, *face)});
}

// Whether the event brings a reader the words a form announced: the
// announcement itself where Qt has the event, elsewhere the notification
// that shows them.
bool Words(const Told& t)
{
#if QTFORMS_ANNOUNCEMENT_EVENT
    return t.event == QAccessible::Announcement;
#else
    return t.event == QAccessible::ObjectShow && t.role == QAccessible::Notification;
#endif
}

// A reader switched on that hears every event the windows tell it, which
// Qt would drop here, with no screen reader on the offscreen platform.
class Listening : public ReaderSwitchedOn {
public:
    Listening() : previous_(qtforms::InstallAccessibilityListener(Record)) { told = &events_; }
    ~Listening()
    {
        told = nullptr;
        qtforms::InstallAccessibilityListener(previous_);
    }
    Listening(const Listening&) = delete;
    Listening& operator=(const Listening&) = delete;
    // Everything told since the last call.
    std::vector<Told> take() { return std::exchange(events_, {}); }

private:
    std::vector<Told> events_;
    qtforms::AccessibilityListener previous_;
};

// "name: text" of each event that `keep` keeps.
QStringList Texts(const std::vector<Told>& told, const std::function<bool(const Told&)>& keep)
{
    QStringList texts;
    for (const Told& t : told)
        if (keep(t))
            texts << t.name + ": " + t.text;
    return texts;
}

// What changed of the window, its texts and its controls, and the words
// announced, in the order told, as one readable line.
std::string Sequence(const std::vector<Told>& told)
{
    return Texts(told,
                 [](const Told& t) {
                     return Words(t) ||
                            (t.role != QAccessible::Notification &&
                             (t.event == QAccessible::DescriptionChanged || t.event == QAccessible::NameChanged));
                 })
        .join(" | ")
        .toStdString();
}

std::string Words(const char* words)
{
    return std::string(AnnouncementEvent ? "Quarvel: " : "") + words +
           (AnnouncementEvent ? "" : std::string(": ") + words);
}

const char* const FirstMove = "Rouge joue en colonne 2, rang 1. Rouge : 200 points. Au tour de : jaune.";

// A move is told once: first the change of the focused column, which a
// reader reads again at once, then the move's words from the board, then
// the rest of what it changed, once each, in reading order (the window's
// description, the turn, the score). A refused move changes nothing, and is
// told before its alert shows.
TEST(QtAccessibility, AMoveTellsTheFocusedColumnThenItsWordsThenTheRest)
{
    QtProgram program;
    ASSERT_TRUE(program.startGame());
    Listening reader;
    QtProgram::key(*Form2, Qt::Key_Tab);
    reader.take();
    QtProgram::key(*Form2, Qt::Key_Return);
    EXPECT_EQ(
        Sequence(reader.take()),
        "Colonne 2. De bas en haut : rouge. 5 cases libres.: Colonne 2. De bas en haut : rouge. 5 cases libres. | " +
            Words(FirstMove) +
            " | Quarvel: Au tour de : jaune. Rouge : 200 points, jaune : 210 points. Colonne 2 : rouge."
            " | Au tour de : jaune: Au tour de : jaune | Score du joueur rouge: 200");

    for (int move = 2; move <= 6; ++move)
        QtProgram::key(*Form2, Qt::Key_Return);
    reader.take();
    QtProgram::key(*Form2, Qt::Key_Return);
    ASSERT_TRUE(Form4->Visible());
    EXPECT_EQ(Sequence(reader.take()), Words("La colonne 2 est pleine. Au tour de : rouge."));
}

// Where Qt has no announcement event the words are the window's last
// child, a notification, read when asked too; where it has one, the
// window has no such child.
TEST(QtAccessibility, TheWordsAreANotificationOnlyWhereQtCannotAnnounce)
{
    QtProgram program;
    ASSERT_TRUE(program.startGame());
    Listening reader;
    QAccessibleInterface* board = Face(*Form2);
    const int before = board->childCount();
    QtProgram::key(*Form2, Qt::Key_Tab);
    QtProgram::key(*Form2, Qt::Key_Return);
    const auto told = reader.take();
    const auto created =
        std::count_if(told.begin(), told.end(), [](const Told& t) { return t.event == QAccessible::ObjectCreated; });
    QAccessibleInterface* last = board->child(board->childCount() - 1);
    ASSERT_NE(last, nullptr);
    if (AnnouncementEvent) {
        EXPECT_EQ(created, 0);
        EXPECT_EQ(board->childCount(), before);
        EXPECT_NE(last->role(), QAccessible::Notification);
        return;
    }
    EXPECT_EQ(created, 1) << "the first words add the window's last child";
    EXPECT_EQ(board->childCount(), before + 1);
    EXPECT_EQ(last->role(), QAccessible::Notification);
    EXPECT_EQ(last->text(QAccessible::Name), FirstMove);
    EXPECT_EQ(board->indexOfChild(last), board->childCount() - 1);
    EXPECT_EQ(last->parent(), board);
}

// "&Rejouer" on the board by its mnemonic, the focus left on column 4: that
// column emptied, the words, then the rest of the board emptied, the other
// column that held a disc and both scores.
TEST(QtAccessibility, ANewGameTellsTheFocusedColumnThenItsWordsThenTheRest)
{
    QtProgram program;
    ASSERT_TRUE(program.startGame());
    program.play("34");
    Listening reader;
    QtProgram::key(*Form2, Qt::Key_R, Qt::AltModifier);
    EXPECT_EQ(Sequence(reader.take()),
              "Colonne 4. Vide.: Colonne 4. Vide. | " + Words("Nouvelle partie. Au tour de : rouge.") +
                  " | Quarvel: Au tour de : rouge. Rouge : 210 points, jaune : 210 points. Plateau vide."
                  " | Colonne 3. Vide.: Colonne 3. Vide. | Score du joueur rouge: 210 | Score du joueur jaune: 210");
}

// The clock counts every second and the caption turns twice a second:
// nothing of it is told. The clock is read when asked.
TEST(QtAccessibility, NothingIsToldWhileTheClockRuns)
{
    QtProgram program;
    ASSERT_TRUE(program.startGame());
    program.play("4");
    Listening reader;
    for (int i = 0; i < 30; ++i) {
        program.advance(100);
        QtProgram::settle();
    }
    EXPECT_EQ(Texts(reader.take(), [](const Told&) { return true; }), QStringList{});
    EXPECT_EQ(StaticTexts(*Form2)[1], "Temps : 00:00:03");
    QAccessibleInterface* clock = Face(*Form2)->child(1);
    EXPECT_TRUE(clock->state().animated) << "it says it changes all the time";
    EXPECT_FALSE(Face(*Form2)->child(0)->state().animated) << "the turn is told when it changes";
}

}  // namespace
