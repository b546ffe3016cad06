// What the platform's accessibility interface hands a screen reader: each
// window's role, its controls' names, and the texts it only paints, as
// static texts of their own.
#include "AccessibleParts.h"
#include "QtProgram.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"
#include "Unit7.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace {

QString AccessibleText(QObject* object, QAccessible::Text kind)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(kind) : QString("<none>");
}

QAccessibleInterface* Face(const TForm& form)
{
    return QAccessible::queryAccessibleInterface(&QtProgram::window(form));
}

// The names of the window's static texts, in the order of its children;
// those that cannot be seen now marked "(hidden)".
QStringList StaticTexts(const TForm& form)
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

TEST(QtAccessibility, BoardControlsAndWindowAreNamed)
{
    QtProgram program;
    ASSERT_TRUE(program.startGame());
    auto& board = QtProgram::window(*Form2);
    for (int c = 1; c <= 7; ++c)
        EXPECT_EQ(AccessibleText(board.WidgetOf(*Form2->B[c]), QAccessible::Name), QString("Colonne %1").arg(c));
    EXPECT_EQ(AccessibleText(board.WidgetOf(*Form2->Button3), QAccessible::Name), "Rejouer");
    EXPECT_EQ(AccessibleText(board.WidgetOf(*Form2->Panel2), QAccessible::Name), "Score du joueur rouge");
    // Not the scrolling caption, which changes twice a second.
    EXPECT_EQ(AccessibleText(&board, QAccessible::Name), "Quarvel");
}

TEST(QtAccessibility, MainWindowsAreFramesTheOthersDialogsAndTheAlertAnAlert)
{
    QtProgram program(false);
    const struct {
        const TForm* form;
        QAccessible::Role role;
    } rows[] = {
        {Form1, QAccessible::Window},       {Form2, QAccessible::Window}, {Form3, QAccessible::Dialog},
        {Form4, QAccessible::AlertMessage}, {Form5, QAccessible::Dialog}, {Form6, QAccessible::Dialog},
        {Form7, QAccessible::Dialog},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.form->Name());
        ASSERT_NE(Face(*row.form), nullptr);
        EXPECT_EQ(Face(*row.form)->role(), row.role);
        EXPECT_EQ(Face(*row.form)->text(QAccessible::Name), QString::fromStdString(row.form->Caption()));
    }
}

TEST(QtAccessibility, PaintedTextsAreStaticTextsOfTheirWindow)
{
    QtProgram program;
    EXPECT_EQ(StaticTexts(*Form1).mid(0, 2),
              (QStringList{"Quarvel", QString::fromStdString(Form1->Label2->Caption())}));
    EXPECT_EQ(StaticTexts(*Form1).last(), "Chargement ... (hidden)");
    QtProgram::key(*Form1, Qt::Key_Q);
    EXPECT_EQ(StaticTexts(*Form3), QStringList{"Voulez vous vraiment quitter ?"});
    QtProgram::key(*Form3, Qt::Key_N);
    ASSERT_TRUE(program.startGame());
    EXPECT_EQ(StaticTexts(*Form1).last(), "Chargement ... (hidden)") << "the splash window is hidden";

    // The matrix labels lie under the board's picture: nothing to read.
    const QStringList board = StaticTexts(*Form2);
    EXPECT_TRUE(board.contains("Joueur en rouge"));
    EXPECT_FALSE(board.contains("matrice"));
    EXPECT_FALSE(board.contains("lab"));

    program.play("1111111");
    EXPECT_EQ(StaticTexts(*Form4), (QStringList{"Le segment est plein !", ">> choisissez un autre <<"}));
    QtProgram::click(*Form4->Button1);
    QtProgram::click(*Form2->Button2);
    EXPECT_EQ(StaticTexts(*Form7).size(), 6);
    EXPECT_TRUE(StaticTexts(*Form7).contains(QString::fromStdString(Form7->Label3->Caption())));
}

TEST(QtAccessibility, EveryChildKnowsItsPlaceInItsWindow)
{
    QtProgram program;
    ASSERT_TRUE(program.startGame());
    for (const TForm* form : {static_cast<const TForm*>(Form1), static_cast<const TForm*>(Form2),
                              static_cast<const TForm*>(Form5), static_cast<const TForm*>(Form7)}) {
        SCOPED_TRACE(form->Name());
        QAccessibleInterface* face = Face(*form);
        ASSERT_GT(face->childCount(), 0);
        for (int i = 0; i < face->childCount(); ++i) {
            QAccessibleInterface* child = face->child(i);
            ASSERT_NE(child, nullptr) << i;
            EXPECT_EQ(face->indexOfChild(child), i);
            EXPECT_EQ(child->parent(), face);
        }
        EXPECT_EQ(face->child(face->childCount()), nullptr);
    }
}

TEST(QtAccessibility, TheWinnerWindowReadsWhoWonWhereTheDiscIs)
{
    QtProgram program;
    ASSERT_TRUE(program.startGame());
    QAccessibleInterface* face = Face(*Form5);
    ASSERT_GT(face->childCount(), 1) << "read before the game is won";
    program.play("1212121");
    program.advance(100);
    ASSERT_TRUE(Form5->Visible());
    EXPECT_EQ(StaticTexts(*Form5), (QStringList{"Félicitations !", "Les rouges gagnent."}));

    QAccessibleInterface* sentence = face->child(1);
    const QRect rect = sentence->rect();
    auto& window = QtProgram::window(*Form5);
    EXPECT_EQ(rect.left(), window.mapToGlobal(QPoint(104, 0)).x()) << "from \"Les\"";
    EXPECT_TRUE(rect.contains(window.mapToGlobal(QPoint(176, 80)))) << "over the disc";
    EXPECT_EQ(face->childAt(rect.center().x(), rect.center().y()), sentence);
}

TEST(QtAccessibility, TheDrawWindowReadsOneSentence)
{
    QtProgram program;
    ASSERT_TRUE(program.startGame());
    program.play("311111122222233333444444755555566666677777");
    program.advance(200);
    ASSERT_TRUE(Form6->Visible());
    EXPECT_EQ(StaticTexts(*Form6), QStringList{"Les jaunes et les rouges sont à égalité."});
}

// A screen reader that, told a window hides, reads it whole: its name and
// each child's name, state and place.
class HideReader : public QObject {
public:
    QStringList readings;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Hide)
            return false;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(watched);
        QStringList texts;
        for (int i = 0; face && i < face->childCount(); ++i)
            if (QAccessibleInterface* child = face->child(i)) {
                (void)child->state();
                (void)child->rect();
                if (child->role() == QAccessible::StaticText)
                    texts << child->text(QAccessible::Name);
            }
        readings << (face ? face->text(QAccessible::Name) : QString("<none>")) + ": " + texts.join(", ");
        return false;
    }
};

// As the program ends its windows hide, and a screen reader told so asks
// about them: it must find whole forms behind them.
TEST(QtAccessibility, AScreenReaderAskingWhileTheProgramEndsFindsWholeForms)
{
    auto program = std::make_unique<QtProgram>();
    ASSERT_TRUE(program->startGame());
    program->advance(1000);
    const QString board = "Quarvel: " + StaticTexts(*Form2).join(", ");
    ASSERT_TRUE(board.contains(QString::fromStdString(Form2->tps->Caption()))) << board.toStdString();

    HideReader reader;
    QtProgram::window(*Form2).installEventFilter(&reader);
    program.reset();
    EXPECT_EQ(reader.readings.join(" | ").toStdString(), board.toStdString());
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

QString Description(const TControl& control)
{
    return AccessibleText(QtProgram::window(control.Form()).WidgetOf(control), QAccessible::Description);
}

// Two moves made while no reader listened: the reader that comes finds
// the shown window alone, with the game as it stands.
TEST(QtAccessibility, AReaderSwitchedOnDuringAGameFindsTheGameAsItStands)
{
    QtProgram program;
    ASSERT_TRUE(program.startGame());
    ASSERT_FALSE(QAccessible::isActive());
    program.play("12");
    program.advance(2000);
    const ReaderSwitchedOn reader;

    QAccessibleInterface* application = QAccessible::queryAccessibleInterface(qApp);
    ASSERT_EQ(application->childCount(), 1) << "the hidden splash window and dialogs are left out";
    EXPECT_EQ(application->child(0), Face(*Form2));
    EXPECT_EQ(application->indexOfChild(Face(*Form2)), 0);
    EXPECT_EQ(application->indexOfChild(Face(*Form1)), -1);

    EXPECT_EQ(Face(*Form2)->text(QAccessible::Description),
              "Au tour de : rouge. Rouge : 200 points, jaune : 200 points. Colonne 1 : rouge. Colonne 2 : jaune.");
    EXPECT_EQ(Description(*Form2->B[1]), "De bas en haut : rouge. 5 cases libres.");
    EXPECT_EQ(Description(*Form2->B[3]), "Vide.");
    EXPECT_EQ(Description(*Form2->Panel3), "200");
    EXPECT_EQ(StaticTexts(*Form2),
              (QStringList{"Au tour de : rouge", "Temps : " + QString::fromStdString(Form2->tps->Caption()),
                           "Joueur en rouge", "Joueur en jaune"}));
}

// What the windows tell a listening reader, as Qt passes it on.
struct Told {
    QAccessible::Event event;
    QAccessible::Role role;
    QString name;
    QString text;  // the name, or the description for a change of it
};
std::vector<Told>* told = nullptr;

void Record(QAccessibleEvent& event)
{
    QAccessibleInterface* face = event.accessibleInterface();
    if (!told || !face)
        return;
    const bool description = event.type() == QAccessible::DescriptionChanged;
    told->push_back({event.type(), face->role(), face->text(QAccessible::Name),
                     face->text(description ? QAccessible::Description : QAccessible::Name)});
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

std::vector<Told> Of(const std::vector<Told>& told, QAccessible::Event kind)
{
    std::vector<Told> found;
    std::copy_if(told.begin(), told.end(), std::back_inserter(found),
                 [kind](const Told& t) { return t.event == kind; });
    return found;
}

QStringList Texts(const std::vector<Told>& told)
{
    QStringList texts;
    for (const Told& t : told)
        texts << t.name + ": " + t.text;
    return texts;
}

// A move is told once: its words show as a notification, and the window's
// description, its column's and the mover's score change once, after the
// move is made; nothing else is told.
TEST(QtAccessibility, AMoveIsToldOnceAsANotificationAndWhatItChangedOnce)
{
    QtProgram program;
    ASSERT_TRUE(program.startGame());
    Listening reader;
    QtProgram::key(*Form2, Qt::Key_Tab);
    reader.take();
    QtProgram::key(*Form2, Qt::Key_Return);

    const auto told = reader.take();
    const auto created = Of(told, QAccessible::ObjectCreated);
    ASSERT_EQ(created.size(), 1u) << "the first words add the window's last child";
    EXPECT_EQ(created[0].role, QAccessible::Notification);
    const auto shown = Of(told, QAccessible::ObjectShow);
    ASSERT_EQ(shown.size(), 1u) << Texts(told).join(" | ").toStdString();
    EXPECT_EQ(shown[0].role, QAccessible::Notification);
    EXPECT_EQ(shown[0].text, "Rouge joue en colonne 2, rang 1. Rouge : 200 points. Au tour de : jaune.");
    EXPECT_EQ(Texts(Of(told, QAccessible::DescriptionChanged)),
              (QStringList{"Quarvel: Au tour de : jaune. Rouge : 200 points, jaune : 210 points. Colonne 2 : rouge.",
                           "Colonne 2: De bas en haut : rouge. 5 cases libres.", "Score du joueur rouge: 200"}));
    EXPECT_EQ(Texts(Of(told, QAccessible::NameChanged)),
              (QStringList{"Rouge joue en colonne 2, rang 1. Rouge : 200 points. Au tour de : jaune.: "
                           "Rouge joue en colonne 2, rang 1. Rouge : 200 points. Au tour de : jaune.",
                           "Au tour de : jaune: Au tour de : jaune"}));

    // The words are the window's last child, read when asked too.
    QAccessibleInterface* board = Face(*Form2);
    QAccessibleInterface* news = board->child(board->childCount() - 1);
    ASSERT_NE(news, nullptr);
    EXPECT_EQ(news->role(), QAccessible::Notification);
    EXPECT_EQ(news->text(QAccessible::Name), shown[0].text);
    EXPECT_EQ(board->indexOfChild(news), board->childCount() - 1);
    EXPECT_EQ(news->parent(), board);

    for (int move = 2; move <= 6; ++move)
        QtProgram::key(*Form2, Qt::Key_Return);
    reader.take();
    QtProgram::key(*Form2, Qt::Key_Return);
    ASSERT_TRUE(Form4->Visible());
    const auto full = Of(reader.take(), QAccessible::ObjectShow);
    ASSERT_FALSE(full.empty());
    EXPECT_EQ(full[0].text, "La colonne 2 est pleine. Au tour de : rouge.") << "before the alert shows";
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
    EXPECT_EQ(Texts(reader.take()), QStringList{});
    EXPECT_EQ(StaticTexts(*Form2)[1], "Temps : 00:00:03");
    QAccessibleInterface* clock = Face(*Form2)->child(1);
    EXPECT_TRUE(clock->state().animated) << "it says it changes all the time";
    EXPECT_FALSE(Face(*Form2)->child(0)->state().animated) << "the turn is told when it changes";
}

}  // namespace
