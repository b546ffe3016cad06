// What a screen reader learns of the windows: the controls' names, the
// board's description of the game in progress, and the texts the windows
// only paint.
#include "Credits.h"
#include "GameTest.h"

namespace {

// Keeps the order of the form's texts and drops the controls attached to each, so that a whole
// window can be compared with a plain list of strings.
std::vector<std::string> Texts(const TForm& form)
{
    std::vector<std::string> texts;
    for (const TAccessibleText& text : form.AccessibleTexts())
        texts.push_back(text.Text);
    return texts;
}

TEST(AccessibleNames, ColumnsAndScoresByNameOtherControlsByCaption)
{
    // The harness comes first: the Form pointers used below refer to the windows of the running
    // program.
    ProgramHarness program;
    // Columns are numbered from 1, in the array as in the spoken name.
    for (int c = 1; c <= 7; ++c)
        EXPECT_EQ(Form2->B[c]->AccessibleName(), "Colonne " + std::to_string(c));
    EXPECT_EQ(Form2->Panel2->AccessibleName(), "Score du joueur rouge");
    EXPECT_EQ(Form2->Panel3->AccessibleName(), "Score du joueur jaune");
    // Everything else: the caption without its mnemonic mark.
    EXPECT_EQ(Form2->Button1->AccessibleName(), "Quitter");
    EXPECT_EQ(Form3->Button1->AccessibleName(), "Oui");
    // Only the mnemonic mark is removed; the blanks around the caption stay in the name.
    EXPECT_EQ(Form2->GroupBox1->AccessibleName(), " Scores ");
}

TEST_F(BoardTest, DescriptionFollowsTurnScoresClockAndDiscs)
{
    // Red drops into column 4, then yellow into column 3, so it is red's turn again. Both discs
    // lie in the bottom row, rank 1, which lists yellow third and red fourth.
    play("43");
    advance(1000);
    const std::string text = Form2->AccessibleDescription();
    // Compares everything before the first rank. The time is taken from the clock display, so the
    // test checks that the two agree and not a fixed value.
    EXPECT_EQ(text.substr(0, text.find(" Rang")),
              "Au tour de : rouge. Rouge : 200 points. Jaune : 200 points. Temps : " + clock() + ".");
    EXPECT_NE(text.find("Rang 6 : vide, vide, vide, vide, vide, vide, vide."), std::string::npos);
    EXPECT_NE(text.find("Rang 1 : vide, vide, jaune, rouge, vide, vide, vide."), std::string::npos);
    // Top row first.
    EXPECT_LT(text.find("Rang 6"), text.find("Rang 1"));
}

}  // namespace

namespace {

TEST(AccessibleTexts, EachWindowSaysWhatItPaints)
{
    using namespace credits;
    // Has to stand before the table, which copies the Form pointers when it is initialised.
    ProgramHarness program;
    const std::string contact = std::string("Programmé par ") + AuthorName + " [" + AuthorHandle + "]";
    const std::string credit = std::string("Programmé par : ") + AuthorHandle + " (" + AuthorEmail + ")";
    const struct {
        const TForm* form;
        std::vector<std::string> texts;
    } rows[] = {
        {Form1, {"Quarvel", credit, "Décembre 2006", ContestLabel, ContestAddress, "Chargement ..."}},
        {Form3, {"Voulez vous vraiment quitter ?"}},
        {Form4, {"Le segment est plein !", ">> choisissez un autre <<"}},
        {Form6, {"Les jaunes et les rouges sont à égalité."}},
        {Form7,
         {contact, std::string("E-mail : ") + AuthorEmail, "Quarvel", ContestRulesLine1, ContestRulesLine2,
          "Décembre 2006"}},
    };
    for (const auto& row : rows) {
        // Names the window in a failure message, since all rows share one assertion.
        SCOPED_TRACE(row.form->Name());
        EXPECT_EQ(Texts(*row.form), row.texts);
    }
}

// Form5 is tested apart from the other windows because its text depends on the winner. Each row
// gets a new program, plays a whole game and advances 100 ms for the judge to show the window.
TEST(AccessibleTexts, TheWinnerWindowSaysWhoWonInOneSentence)
{
    const struct {
        const char* game;
        const char* sentence;
    } rows[] = {{RedWinsGame, "Les rouges gagnent."}, {YellowWinsGame, "Les jaunes gagnent."}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.game);
        ProgramHarness program;
        ASSERT_TRUE(program.startGame());
        program.play(row.game);
        program.advance(100);
        ASSERT_TRUE(Form5->Visible());
        const auto texts = Form5->AccessibleTexts();
        // Fatal, because the lines below index both texts.
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0].Text, "Félicitations !");
        EXPECT_EQ(texts[1].Text, row.sentence);
        // It stands where the words and the disc are painted.
        EXPECT_EQ(texts[1].Controls, (std::vector<const TControl*>{Form5->Label2, Form5->S, Form5->Label3}));
    }
}

}  // namespace
