// What a screen reader learns of the windows: the controls' names, the
// board's description of the game in progress, each column's contents,
// the words announced at each step of a game, and the texts the windows
// only paint.
#include "Credits.h"
#include "GameTest.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace {

// Keeps only the words of each entry, in the order the form gives them, so a whole window compares
// with one list. Which controls an entry covers and whether it is quiet are dropped here; the
// tests that care read AccessibleTexts() themselves.
std::vector<std::string> Texts(const TForm& form)
{
    std::vector<std::string> texts;
    for (const TAccessibleText& text : form.AccessibleTexts())
        texts.push_back(text.Text);
    return texts;
}

TEST(AccessibleNames, ColumnsAndScoresByNameOtherControlsByCaption)
{
    // No game is started: the names are there as soon as the program is built.
    ProgramHarness program;
    for (int c = 1; c <= 7; ++c)
        EXPECT_EQ(Form2->B[c]->AccessibleName(), "Colonne " + std::to_string(c));
    EXPECT_EQ(Form2->Panel2->AccessibleName(), "Score du joueur rouge");
    EXPECT_EQ(Form2->Panel3->AccessibleName(), "Score du joueur jaune");
    // Everything else: the caption without its mnemonic mark.
    EXPECT_EQ(Form2->Button1->AccessibleName(), "Quitter");
    EXPECT_EQ(Form3->Button1->AccessibleName(), "Oui");
    // The blanks are part of the expected name: the mnemonic mark goes, but nothing is trimmed.
    EXPECT_EQ(Form2->GroupBox1->AccessibleName(), " Scores ");
}

// A board with a full column, columns of one, two and five discs and
// empty ones, and what each column button says of its column.
TEST_F(BoardTest, EachColumnButtonReadsItsColumnFromTheBottom)
{
    // Rows run from the top of the board to the bottom, one character per column, so a column is
    // read from the last string upwards. Column 4 has Y in the last row and R in the one above:
    // "jaune, rouge", with 6 - 2 = 4 cells free.
    setBoard({"R......", "Y...R..", "R...Y..", "Y...R..", "R..RY..", "YY.YR.."});
    // The last two rows are not columns: a plain button has no description, while a score panel
    // gives its number.
    const struct {
        const TWinControl* control;
        const char* said;
    } rows[] = {
        {Form2->B[1], "De bas en haut : jaune, rouge, jaune, rouge, jaune, rouge. Pleine."},
        {Form2->B[2], "De bas en haut : jaune. 5 cases libres."},
        {Form2->B[3], "Vide."},
        {Form2->B[4], "De bas en haut : jaune, rouge. 4 cases libres."},
        {Form2->B[5], "De bas en haut : rouge, jaune, rouge, jaune, rouge. 1 case libre."},
        {Form2->Button1, ""},
        {Form2->Panel2, "210"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.control->Name());
        EXPECT_EQ(Form2->ControlDescription(*row.control), row.said);
    }
    // Empty columns (3, 6 and 7 here) are left out, and free cells are not counted as they are for
    // a single column. The scores still read 210 because setBoard places discs without playing
    // moves, and it is a move that costs 10 points.
    EXPECT_EQ(Form2->AccessibleDescription(),
              "Au tour de : rouge. Rouge : 210 points, jaune : 210 points. "
              "Colonne 1 : jaune, rouge, jaune, rouge, jaune, rouge, pleine. Colonne 2 : jaune. "
              "Colonne 4 : jaune, rouge. Colonne 5 : rouge, jaune, rouge, jaune, rouge.");
}

// A step of a game, the words it announces on the board (none when it
// announces nothing) and the board's description once it is made.
struct Step {
    const char* what;
    // Takes the harness as an argument because the table is built outside any test; the test
    // passes itself in.
    std::function<void(ProgramHarness&)> act;
    // The exact list, in order, with one entry per announcement: six moves in one step need six
    // entries.
    Names said;
    const char* description;
};

// The closure keeps the pointer, not a copy of the text, so the argument must outlive the table.
// String literals do.
std::function<void(ProgramHarness&)> Play(const char* columns)
{
    return [columns](ProgramHarness& h) { h.play(columns); };
}

// The steps share one game and each starts from what the one before left, so adding, removing or
// moving one changes the words expected after it. Filling column 1, for instance, takes three
// moves from each player, hence both scores go from 200 to 170, and red, who began, is to move
// again. The refused move that follows costs nothing and leaves the turn with red.
const Step WholeGame[] = {
    {"a first move",
     Play("4"),
     {"Rouge joue en colonne 4, rang 1. Rouge : 200 points. Au tour de : jaune."},
     "Au tour de : jaune. Rouge : 200 points, jaune : 210 points. Colonne 4 : rouge."},
    {"a move on it",
     Play("4"),
     {"Jaune joue en colonne 4, rang 2. Jaune : 200 points. Au tour de : rouge."},
     "Au tour de : rouge. Rouge : 200 points, jaune : 200 points. Colonne 4 : rouge, jaune."},
    {"a second of the clock",
     [](ProgramHarness& h) { h.advance(1000); },
     {},
     "Au tour de : rouge. Rouge : 200 points, jaune : 200 points. Colonne 4 : rouge, jaune."},
    {"column 1 filled",
     Play("111111"),
     {"Rouge joue en colonne 1, rang 1. Rouge : 190 points. Au tour de : jaune.",
      "Jaune joue en colonne 1, rang 2. Jaune : 190 points. Au tour de : rouge.",
      "Rouge joue en colonne 1, rang 3. Rouge : 180 points. Au tour de : jaune.",
      "Jaune joue en colonne 1, rang 4. Jaune : 180 points. Au tour de : rouge.",
      "Rouge joue en colonne 1, rang 5. Rouge : 170 points. Au tour de : jaune.",
      "Jaune joue en colonne 1, rang 6. Colonne pleine. Jaune : 170 points. Au tour de : rouge."},
     "Au tour de : rouge. Rouge : 170 points, jaune : 170 points. "
     "Colonne 1 : rouge, jaune, rouge, jaune, rouge, jaune, pleine. Colonne 4 : rouge, jaune."},
    {"the full column",
     Play("1"),
     {"La colonne 1 est pleine. Au tour de : rouge."},
     "Au tour de : rouge. Rouge : 170 points, jaune : 170 points. "
     "Colonne 1 : rouge, jaune, rouge, jaune, rouge, jaune, pleine. Colonne 4 : rouge, jaune."},
    {"the alert's \"&Ok\"",
     [](ProgramHarness&) { Form4->Button1->Click(); },
     {},
     "Au tour de : rouge. Rouge : 170 points, jaune : 170 points. "
     "Colonne 1 : rouge, jaune, rouge, jaune, rouge, jaune, pleine. Colonne 4 : rouge, jaune."},
    {"the board's \"&Rejouer\"",
     [](ProgramHarness& h) { h.press(*Form2, "Alt+R"); },
     {"Nouvelle partie. Au tour de : rouge."},
     "Au tour de : rouge. Rouge : 210 points, jaune : 210 points. Plateau vide."},
    {"a win: the winner window says it",
     [](ProgramHarness& h) {
         // Yellow's fourth disc in column 2 wins. Both players made four moves from 210, so the
         // last scores announced are 170.
         h.play(YellowWinsGame);
         // Gives the timers time to find the win. By then the board is already empty with its
         // scores back at 210, which is what the description reads, and no "Nouvelle partie" is
         // announced for it.
         h.advance(150);
     },
     {"Rouge joue en colonne 1, rang 1. Rouge : 200 points. Au tour de : jaune.",
      "Jaune joue en colonne 2, rang 1. Jaune : 200 points. Au tour de : rouge.",
      "Rouge joue en colonne 1, rang 2. Rouge : 190 points. Au tour de : jaune.",
      "Jaune joue en colonne 2, rang 2. Jaune : 190 points. Au tour de : rouge.",
      "Rouge joue en colonne 1, rang 3. Rouge : 180 points. Au tour de : jaune.",
      "Jaune joue en colonne 2, rang 3. Jaune : 180 points. Au tour de : rouge.",
      "Rouge joue en colonne 3, rang 1. Rouge : 170 points. Au tour de : jaune.",
      "Jaune joue en colonne 2, rang 4. Jaune : 170 points. Au tour de : rouge."},
     "Au tour de : rouge. Rouge : 210 points, jaune : 210 points. Plateau vide."},
    {"the winner's \"&Rejouer\"",
     [](ProgramHarness&) { Form5->Button1->Click(); },
     {},
     "Au tour de : rouge. Rouge : 210 points, jaune : 210 points. Plateau vide."},
    {"a draw, which the draw window says",
     [](ProgramHarness& h) {
         // The discs are placed without moves, so no move is announced; only the board found full
         // on a later tick matters.
         h.setBoard(DrawBoard);
         h.advance(200);
     },
     {},
     "Au tour de : rouge. Rouge : 210 points, jaune : 210 points. Plateau vide."},
};

TEST_F(BoardTest, EachStepOfAGameIsAnnouncedOnceAndTheBoardReadsAsItStands)
{
    for (const Step& step : WholeGame) {
        SCOPED_TRACE(step.what);
        // The backend's list runs on through the whole game; this count marks where the step's own
        // words begin.
        const std::size_t before = backend.Announcements(*Form2).size();
        step.act(*this);
        // One copy serves both ends of the range below, as the two iterators must come from the
        // same list.
        const Names all = backend.Announcements(*Form2);
        // Comparing everything added since the mark catches a repeated or unexpected announcement
        // as well as a missing one.
        EXPECT_EQ(Names(all.begin() + static_cast<long>(before), all.end()), step.said);
        EXPECT_EQ(Form2->AccessibleDescription(), step.description);
    }
    // The last step ends on the draw; without its window the silence checked below would prove
    // less.
    ASSERT_TRUE(Form6->Visible()) << "the draw was found";
    // The alert, winner and draw windows all came up during the game, yet announcements belong to
    // the board alone.
    for (const TForm* form : forms()) {
        if (form != Form2) {
            EXPECT_EQ(backend.Announcements(*form), Names{}) << form->Name();
        }
    }
}

}  // namespace

namespace {

TEST(AccessibleTexts, EachWindowSaysWhatItPaints)
{
    using namespace credits;
    ProgramHarness program;
    // The same author details are painted in two layouts: brackets in the contact window, a colon
    // and parentheses on the splash.
    const std::string contact = std::string("Programmé par ") + AuthorName + " [" + AuthorHandle + "]";
    const std::string credit = std::string("Programmé par : ") + AuthorHandle + " (" + AuthorEmail + ")";
    // Built after the harness because the rows copy the form pointers. Form5 is not listed: its
    // sentence depends on who won, so it has a test of its own that plays to a win.
    const struct {
        const TForm* form;
        std::vector<std::string> texts;
    } rows[] = {
        {Form1, {"Quarvel", credit, "Décembre 2006", ContestLabel, ContestAddress, "Chargement ..."}},
        {Form2, {"Au tour de : rouge", "Temps : 00:00:00", "Joueur en rouge", "Joueur en jaune"}},
        {Form3, {"Voulez vous vraiment quitter ?"}},
        {Form4, {"Le segment est plein !", ">> choisissez un autre <<"}},
        {Form6, {"Les jaunes et les rouges sont à égalité."}},
        {Form7,
         {contact, std::string("E-mail : ") + AuthorEmail, "Quarvel", ContestRulesLine1, ContestRulesLine2,
          "Décembre 2006"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.form->Name());
        EXPECT_EQ(Texts(*row.form), row.texts);
    }
}

// The turn indicator reads whose turn it is where it is painted, in other
// words than the score headings; the clock alone is read only when asked.
TEST_F(BoardTest, TheTurnIndicatorReadsWhoseTurnItIsAndOnlyTheClockIsQuiet)
{
    // One red move, so that the indicator has to say yellow and not the colour that starts.
    play("1");
    advance(2000);
    const auto texts = Form2->AccessibleTexts();
    // Stops the test here if the count is wrong, since the entries are indexed below.
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].Text, "Au tour de : jaune");
    EXPECT_EQ(texts[0].Controls, (std::vector<const TControl*>{Form2->Label1, Form2->S43}));
    // Compared with the clock as displayed, not with a fixed time: what matters is that the two
    // agree.
    EXPECT_EQ(texts[1].Text, "Temps : " + clock());
    EXPECT_EQ(texts[1].Controls, std::vector<const TControl*>{Form2->tps});
    // Entry 1 is the clock; the turn indicator and both score headings must not be quiet.
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(texts[i].Quiet, i == 1) << texts[i].Text;
}

TEST(AccessibleTexts, TheWinnerWindowSaysWhoWonInOneSentence)
{
    const struct {
        const char* game;
        const char* sentence;
    } rows[] = {{RedWinsGame, "Les rouges gagnent."}, {YellowWinsGame, "Les jaunes gagnent."}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.game);
        // A new program for each row, so the second game owes nothing to the first one's winner.
        ProgramHarness program;
        ASSERT_TRUE(program.startGame());
        program.play(row.game);
        // The win is found by a timer, not by the winning move itself, so time must pass before
        // the window shows.
        program.advance(100);
        ASSERT_TRUE(Form5->Visible());
        const auto texts = Form5->AccessibleTexts();
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0].Text, "Félicitations !");
        EXPECT_EQ(texts[1].Text, row.sentence);
        // It stands where the words and the disc are painted.
        EXPECT_EQ(texts[1].Controls, (std::vector<const TControl*>{Form5->Label2, Form5->S, Form5->Label3}));
    }
}

}  // namespace
