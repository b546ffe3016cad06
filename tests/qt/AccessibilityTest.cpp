// What the platform's accessibility interface hands a screen reader: each
// window's role, its controls' names, and the texts it only paints, as
// static texts of their own.
#include "Accessible.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"
#include "Unit7.h"

#include <QEvent>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

namespace {

// A column button reads its column as the end of its name, which a screen
// reader reads afresh as the focus lands on it; other buttons and the
// panels keep their names, and a panel its score as its description.
TEST(QtAccessibility, BoardControlsAndWindowAreNamed)
{
    QtProgram program;
    ASSERT_TRUE(program.startGame());
    for (int c = 1; c <= 7; ++c)
        EXPECT_EQ(AccessibleText(*Form2->B[c], QAccessible::Name), QString("Colonne %1. Vide.").arg(c));
    EXPECT_EQ(AccessibleText(*Form2->Button3, QAccessible::Name), "Rejouer");
    EXPECT_EQ(AccessibleText(*Form2->Panel2, QAccessible::Name), "Score du joueur rouge");
    EXPECT_EQ(AccessibleText(*Form2->Panel2, QAccessible::Description), "210");
    // Not the scrolling caption, which changes twice a second.
    EXPECT_EQ(AccessibleText(&QtProgram::window(*Form2), QAccessible::Name), "Quarvel");

    program.play("11");
    EXPECT_EQ(AccessibleText(*Form2->B[1], QAccessible::Name),
              "Colonne 1. De bas en haut : rouge, jaune. 4 cases libres.");
    EXPECT_EQ(AccessibleText(*Form2->B[1], QAccessible::Description), "") << "said once, in the name";
    EXPECT_EQ(AccessibleText(*Form2->Panel3, QAccessible::Description), "200");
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
        // Stops here on a missing interface, because the checks below dereference it.
        ASSERT_NE(Face(*row.form), nullptr);
        EXPECT_EQ(Face(*row.form)->role(), row.role);
        // For the board this sets its fixed name against its live caption, so it holds only while
        // the caption has not begun to scroll.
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
    // Read as they stand after each change, with no reader told of it.
    EXPECT_EQ(board[0], "Au tour de : rouge");
    program.play("1");
    EXPECT_EQ(StaticTexts(*Form2)[0], "Au tour de : jaune");

    program.play("111111");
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
    // The forms are of different classes; the casts give the list a single element type.
    for (const TForm* form : {static_cast<const TForm*>(Form1), static_cast<const TForm*>(Form2),
                              static_cast<const TForm*>(Form5), static_cast<const TForm*>(Form7)}) {
        SCOPED_TRACE(form->Name());
        QAccessibleInterface* face = Face(*form);
        ASSERT_GT(face->childCount(), 0);
        for (int i = 0; i < face->childCount(); ++i) {
            QAccessibleInterface* child = face->child(i);
            ASSERT_NE(child, nullptr) << i;
            // A screen reader walks both ways, from window to child and from child back to its
            // window and index, so the two directions must agree for each child.
            EXPECT_EQ(face->indexOfChild(child), i);
            EXPECT_EQ(child->parent(), face);
        }
        // One past the last child is answered with null.
        EXPECT_EQ(face->child(face->childCount()), nullptr);
    }
}

TEST(QtAccessibility, TheWinnerWindowReadsWhoWonWhereTheDiscIs)
{
    QtProgram program;
    ASSERT_TRUE(program.startGame());
    // The interface and its children are asked for while the window is still hidden, and the same
    // interface is used after the win: texts or children kept from the first reading would show up
    // as wrong.
    QAccessibleInterface* face = Face(*Form5);
    ASSERT_GT(face->childCount(), 1) << "read before the game is won";
    // Red drops four discs in column 1 against yellow's three in column 2; the 100 ms give the
    // board's timers time to judge it.
    program.play("1212121");
    program.advance(100);
    ASSERT_TRUE(Form5->Visible());
    EXPECT_EQ(StaticTexts(*Form5), (QStringList{"Félicitations !", "Les rouges gagnent."}));

    // The sentence is painted around a disc yet read as one text, so its rectangle must run from
    // the first word across the disc, and a hit test at its centre must find that same child.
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
    // These moves fill the board without passing a four, so the game can only end in a draw.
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
    // Returning false lets the event go on to the window, so the reader only listens.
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
                // Unlike StaticTexts() this adds no "(hidden)" mark, since the window is being
                // hidden as it is read and only the wording is to be compared.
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
    // Held by pointer so that the test can end the program itself, while the reader is still there
    // to listen.
    auto program = std::make_unique<QtProgram>();
    ASSERT_TRUE(program->startGame());
    program->advance(1000);
    const QString board = "Quarvel: " + StaticTexts(*Form2).join(", ");
    // Makes sure the expected text holds the clock's live caption, so that the comparison below
    // rests on the state of the running form.
    ASSERT_TRUE(board.contains(QString::fromStdString(Form2->tps->Caption()))) << board.toStdString();

    HideReader reader;
    QtProgram::window(*Form2).installEventFilter(&reader);
    program.reset();
    // The readings are joined, so a second hide event fails the check just as a missing or
    // incomplete reading does.
    EXPECT_EQ(reader.readings.join(" | ").toStdString(), board.toStdString());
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
    EXPECT_EQ(AccessibleText(*Form2->B[1], QAccessible::Name), "Colonne 1. De bas en haut : rouge. 5 cases libres.");
    EXPECT_EQ(AccessibleText(*Form2->B[3], QAccessible::Name), "Colonne 3. Vide.");
    EXPECT_EQ(AccessibleText(*Form2->Panel3, QAccessible::Description), "200");
    EXPECT_EQ(StaticTexts(*Form2),
              (QStringList{"Au tour de : rouge", "Temps : " + QString::fromStdString(Form2->tps->Caption()),
                           "Joueur en rouge", "Joueur en jaune"}));
}

}  // namespace
