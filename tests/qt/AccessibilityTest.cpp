// What the platform's accessibility interface hands a screen reader.
#include "QtProgram.h"
#include "Unit2.h"

#include <QAccessible>
#include <QAccessibleInterface>

#include <gtest/gtest.h>

namespace {

QString AccessibleText(QObject* object, QAccessible::Text kind)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(kind) : QString("<none>");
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
    EXPECT_EQ(AccessibleText(board.WidgetOf(*Form2->Panel2), QAccessible::Description), "210");
    // Not the scrolling caption, which changes twice a second.
    EXPECT_EQ(AccessibleText(&board, QAccessible::Name), "Quarvel");
}

}  // namespace
