// What a screen reader learns of the board: the controls' names and the
// window's description of the game in progress.
#include "GameTest.h"

namespace {

TEST(AccessibleNames, ColumnsAndScoresByNameOtherControlsByCaption)
{
    ProgramHarness program;
    for (int c = 1; c <= 7; ++c)
        EXPECT_EQ(Form2->B[c]->AccessibleName(), "Colonne " + std::to_string(c));
    EXPECT_EQ(Form2->Panel2->AccessibleName(), "Score du joueur rouge");
    EXPECT_EQ(Form2->Panel3->AccessibleName(), "Score du joueur jaune");
    // Everything else: the caption without its mnemonic mark.
    EXPECT_EQ(Form2->Button1->AccessibleName(), "Quitter");
    EXPECT_EQ(Form3->Button1->AccessibleName(), "Oui");
    EXPECT_EQ(Form2->GroupBox1->AccessibleName(), " Scores ");
}

TEST_F(BoardTest, DescriptionFollowsTurnScoresClockAndDiscs)
{
    play("43");
    advance(1000);
    const std::string text = Form2->AccessibleDescription();
    EXPECT_EQ(text.substr(0, text.find(" Rang")),
              "Au tour de : rouge. Rouge : 200 points. Jaune : 200 points. Temps : " + clock() + ".");
    EXPECT_NE(text.find("Rang 6 : vide, vide, vide, vide, vide, vide, vide."), std::string::npos);
    EXPECT_NE(text.find("Rang 1 : vide, vide, jaune, rouge, vide, vide, vide."), std::string::npos);
    // Top row first.
    EXPECT_LT(text.find("Rang 6"), text.find("Rang 1"));
}

}  // namespace
