#include "Unit2.h"

#include "Assets.h"
#include "Credits.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"
#include "Unit7.h"

#include <algorithm>
#include <cstddef>

TForm2* Form2 = nullptr;
std::int32_t BoardMatrix[7][8];
TTime StartTime = 0;
std::int64_t StartTicks = 0;
std::string MarqueeText;
std::uint8_t BoardFull = 0;

namespace {
// The name of a member of a numbered family: "S7", "lab42".
std::string Numbered(const char* family, int number)
{
    std::string name = family;
    name += std::to_string(number);
    return name;
}

const TFont GreyBold{.Bold = true, .Color = clInactiveCaptionText};
}  // namespace

TForm2::TForm2()
    : TForm({.Name = "Form2",
             .Caption = "Quarvel",
             .ClientWidth = 745,
             .ClientHeight = 489,
             .Font = TFont{.Color = clYellow}})
{
    std::fill(&BoardMatrix[0][0], &BoardMatrix[0][0] + sizeof BoardMatrix / sizeof BoardMatrix[0][0], 0);
    StartTime = 0;
    StartTicks = 0;
    MarqueeText.clear();
    BoardFull = 0;

    BuildBoard();
    BuildPanels();
    Timer1 = AddTimer({.Name = "Timer1",
                       .Interval = 100,
                       .Enabled = true,
                       .OnTimer = Handler(this, &TForm2::Timer1Timer),
                       .Quiet = [this] { return MirrorQuiet(); }});
    Timer2 = AddTimer({.Name = "Timer2",
                       .Interval = 50,
                       .Enabled = true,
                       .OnTimer = Handler(this, &TForm2::Timer2Timer),
                       .Quiet = [this] { return JudgeQuiet(); }});
    Timer3 =
        AddTimer({.Name = "Timer3", .Interval = 500, .Enabled = true, .OnTimer = Handler(this, &TForm2::Timer3Timer)});

    OnCreate = Handler(this, &TForm2::FormCreate);
    OnActivate = Handler(this, &TForm2::FormActivate);
}

// The graphic controls, in painting order: the matrix display lies under
// the background picture, the discs and the clock above it.
void TForm2::BuildBoard()
{
    const TFont grey{.Color = clInactiveCaptionText};
    Label2 = Add<TLabel>({.Name = "Label2", .Box = {8, 16, 42, 13}, .Caption = "matrice", .Font = GreyBold});
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 7; ++j) {
            const int k = 7 * (i - 1) + j;
            lab[k] = Add<TLabel>({.Name = Numbered("lab", k),
                                  .Box = {8 + 24 * (j - 1), 40 + 16 * (i - 1), 14, 13},
                                  .Caption = "lab",
                                  .Font = grey});
        }
    Image1 = Add<TImage>({.Name = "Image1", .Box = {0, 0, 745, 489}, .Jpeg = assets::BoardJpg()});
    for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 7; ++c) {
            const int n = 7 * (r - 1) + c;
            S[n] = Add<TShape>({.Name = Numbered("S", n), .Box = {200 + 40 * (c - 1), 312 - 40 * (r - 1), 41, 41}});
        }
    tps = Add<TLabel>({.Name = "tps",
                       .Box = {56, 64, 79, 24},
                       .Caption = "00:00:00",
                       .Font = TFont{.Height = 19, .Bold = true, .Color = clYellow}});
}

// The windowed controls and what lies inside them, in creation order.
void TForm2::BuildPanels()
{
    Panel1 = Add<TPanel>({.Name = "Panel1", .Box = {528, 0, 153, 65}, .Color = clBlack, .TabOrder = 0});
    Label1 = Add<TLabel>(
        {.Name = "Label1", .Parent = Panel1, .Box = {24, 24, 57, 13}, .Caption = "Joueur en", .Font = GreyBold});
    S43 = Add<TShape>({.Name = "S43", .Parent = Panel1, .Box = {88, 16, 41, 33}, .Brush = clRed});
    const TNotifyEvent columnClicks[8] = {nullptr,
                                          Handler(this, &TForm2::B1Click),
                                          Handler(this, &TForm2::B2Click),
                                          Handler(this, &TForm2::B3Click),
                                          Handler(this, &TForm2::B4Click),
                                          Handler(this, &TForm2::B5Click),
                                          Handler(this, &TForm2::B6Click),
                                          Handler(this, &TForm2::B7Click)};
    for (int c = 1; c <= 7; ++c)
        B[c] = Add<TBitBtn>({.Name = Numbered("B", c),
                             .Box = {208 + 40 * (c - 1), 24, 25, 65},
                             .Glyph = assets::ArrowBmp(),
                             .TabOrder = c,
                             .OnClick = columnClicks[c],
                             .AccessibleName = Numbered("Colonne ", c)});
    Button1 = Add<TButton>({.Name = "Button1",
                            .Box = {552, 400, 113, 33},
                            .Caption = "&Quitter",
                            .Font = TFont{.Color = clYellow},
                            .TabOrder = 8,
                            .OnClick = Handler(this, &TForm2::Button1Click)});
    GroupBox1 = Add<TGroupBox>({.Name = "GroupBox1",
                                .Box = {528, 120, 153, 177},
                                .Caption = " Scores ",
                                .Font = GreyBold,
                                .Color = clBlack,
                                .TabOrder = 9});
    L2 = Add<TLabel>({.Name = "L2", .Parent = GroupBox1, .Box = {24, 40, 93, 13}, .Caption = "Joueur en rouge"});
    L4 = Add<TLabel>({.Name = "L4", .Parent = GroupBox1, .Box = {24, 112, 92, 13}, .Caption = "Joueur en jaune"});
    Panel2 = Add<TPanel>({.Name = "Panel2",
                          .Parent = GroupBox1,
                          .Box = {16, 56, 113, 33},
                          .Caption = "210",
                          .Font = TFont{.Bold = true, .Color = clRed},
                          .Color = clYellow,
                          .TabOrder = 0,
                          .AccessibleName = "Score du joueur rouge"});
    Panel3 = Add<TPanel>({.Name = "Panel3",
                          .Parent = GroupBox1,
                          .Box = {16, 128, 113, 33},
                          .Caption = "210",
                          .Font = TFont{.Bold = true, .Color = clYellow},
                          .Color = clRed,
                          .TabOrder = 1,
                          .AccessibleName = "Score du joueur jaune"});
    Button2 = Add<TButton>({.Name = "Button2",
                            .Box = {48, 400, 113, 33},
                            .Caption = "&Contact",
                            .TabOrder = 10,
                            .OnClick = Handler(this, &TForm2::Button2Click)});
    Button3 = Add<TButton>({.Name = "Button3",
                            .Box = {296, 400, 113, 33},
                            .Caption = "&Rejouer",
                            .TabOrder = 11,
                            .OnClick = Handler(this, &TForm2::Button3Click)});
}

namespace {
enum TDirection { DownRight = +1, DownLeft = -1 };

// A diagonal of the board with room for four cells: its top cell, its
// direction and its number of cells. Its windows are tried from the top down.
struct TDiagonalLine {
    int Row;
    int Column;
    TDirection Direction;
    int Cells;
};

constexpr TDiagonalLine DiagonalLines[12] = {
    {3, 1, DownRight, 4},  // (3,1)-(6,4)           S22 S16 S10 S4
    {1, 4, DownRight, 4},  // (1,4)-(4,7)           S39 S33 S27 S21
    {2, 1, DownRight, 5},  // (2,1)-(6,5)           S29 S23 S17 S11 S5
    {1, 3, DownRight, 5},  // (1,3)-(5,7)           S38 S32 S26 S20 S14
    {1, 1, DownRight, 6},  // (1,1)-(6,6)           S36 S30 S24 S18 S12 S6
    {1, 2, DownRight, 6},  // (1,2)-(6,7)           S37 S31 S25 S19 S13 S7
    {1, 4, DownLeft, 4},   // (1,4)-(4,1)           S39 S31 S23 S15
    {3, 7, DownLeft, 4},   // (3,7)-(6,4)           S28 S20 S12 S4
    {1, 5, DownLeft, 5},   // (1,5)-(5,1)           S40 S32 S24 S16 S8
    {2, 7, DownLeft, 5},   // (2,7)-(6,3)           S35 S27 S19 S11 S3
    {1, 6, DownLeft, 6},   // (1,6)-(6,1)           S41 S33 S25 S17 S9 S1
    {1, 7, DownLeft, 6},   // (1,7)-(6,2)           S42 S34 S26 S18 S10 S2
};

// The cell code the mirror writes for a disc's colour.
std::int32_t CodeOf(TColor colour)
{
    return colour == clRed ? 1 : colour == clYellow ? 2 : 0;
}

// The decimal texts of the three codes, made once rather than 420 times a
// second.
const std::string CodeTexts[3] = {IntToStr(0), IntToStr(1), IntToStr(2)};

const std::string& CodeText(std::int32_t code)
{
    return CodeTexts[code];
}

// Defined with the helpers the handlers share, below.
void StartClock();

// The mirror's walk, in its order, matrix rows 1 to 6 and in each columns 1
// to 7: each cell of BoardMatrix with the code of the disc it mirrors and
// the label that shows it, while `visit` says to go on. False if it stopped.
template <class Visit>
bool EveryCell(const TForm2& board, Visit visit)
{
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 7; ++j)
            if (!visit(BoardMatrix[i][j], CodeOf(board.S[7 * (6 - i) + j]->BrushColor()), *board.lab[7 * (i - 1) + j]))
                return false;
    return true;
}
}  // namespace

void TForm2::Button1Click(TObject*)
{
    Form3->Show();
    MessageBeep(MB_OK);
}

void TForm2::CloseRequest()
{
    Button1Click(this);
}

void TForm2::Button2Click(TObject*)
{
    MessageBeep(MB_OK);
    Form7->Show();
}

void TForm2::B1Click(TObject*)
{
    DropDisc(1);
}
void TForm2::B2Click(TObject*)
{
    DropDisc(2);
}
void TForm2::B3Click(TObject*)
{
    DropDisc(3);
}
void TForm2::B4Click(TObject*)
{
    DropDisc(4);
}
void TForm2::B5Click(TObject*)
{
    DropDisc(5);
}
void TForm2::B6Click(TObject*)
{
    DropDisc(6);
}
void TForm2::B7Click(TObject*)
{
    DropDisc(7);
}

void TForm2::FormCreate(TObject*)
{
    MarqueeText = InitialMarqueeText();
    ResetBoard();
    Timer2->SetEnabled(true);
}

void TForm2::Button3Click(TObject*)
{
    ResetBoard();
    Timer2->SetEnabled(true);
    Announce(NewGameWords());
}

// Every cell is written before the first label changes.
void TForm2::Timer1Timer(TObject*)
{
    EveryCell(*this, [](std::int32_t& cell, std::int32_t disc, TLabel&) {
        cell = disc;
        return true;
    });
    matrixBeforeReset_ = false;
    EveryCell(*this, [](std::int32_t& cell, std::int32_t, TLabel& label) {
        label.SetCaption(CodeText(cell));
        return true;
    });
}

void TForm2::FormActivate(TObject*)
{
    StartClock();
}

void TForm2::Timer2Timer(TObject*)
{
    ClockStep();
    // Until the mirror's next tick the matrix still holds the board from
    // before the last reset; judging it would announce the same result again
    // and wipe the moves made since. A reset inside this tick (a result
    // window's show) does not stop it: the whole tick judges one matrix.
    if (matrixBeforeReset_)
        return;
    const TFindings found = FindResults(BoardMatrix);
    DrawCheck(found);
    for (int k = 0; k < found.Fours; ++k)
        WinAction(found.Winners[static_cast<std::size_t>(k)]);
}

void TForm2::Timer3Timer(TObject*)
{
    RotateLeftOneCharacter(MarqueeText);
    SetCaption(MarqueeText);
}

void TForm2::DropDisc(TColumn column)
{
    const int c = column.Number();
    TColor own;
    TColor next;
    TPanel* score;
    const TColor turn = S43->BrushColor();
    if (turn == clRed) {
        own = clRed;
        next = clYellow;
        score = Panel2;
    } else if (turn == clYellow) {
        own = clYellow;
        next = clRed;
        score = Panel3;
    } else {
        return;
    }
    if (S[35 + c]->BrushColor() == clWhite) {
        S43->SetBrushColor(next);
        score->SetCaption(IntToStr(StrToInt(score->Caption()) - 10));
    }
    if (const int discs = DiscsIn(c); discs < 6) {
        const int n = c + 7 * discs;
        S[n]->SetBrushColor(own);
        Announce(MoveWords(column, n));
        return;
    }
    Announce(FullColumnWords(column));
    Form4->Show();
}

int TForm2::DiscsIn(int column) const
{
    int discs = 0;
    while (discs < 6 && S[column + 7 * discs]->BrushColor() != clWhite)
        ++discs;
    return discs;
}

void TForm2::ResetBoard()
{
    Panel2->SetCaption("210");
    Panel3->SetCaption("210");
    StartClock();
    for (int n = 1; n <= 42; ++n)
        S[n]->SetBrushColor(clWhite);
    matrixBeforeReset_ = true;
}

namespace {
// The clock counts whole seconds from the beginning of the second in which
// it was started.
void StartClock()
{
    const TTime now = Time();
    StartTime = now / 1000 * 1000;
    StartTicks = TickCount() - (now - StartTime);
}
}  // namespace

// The time elapsed since the start, on the steady clock: midnight, a change
// to or from summer time or a correction of the computer's clock leave the
// count as it is. Past 24 hours the text starts again from 00:00:00.
std::int64_t TForm2::ClockElapsed() const
{
    return TickCount() - StartTicks;
}

void TForm2::ClockStep()
{
    const std::int64_t elapsed = ClockElapsed();
    // The text changes once a second; formatting it twenty times a second
    // would only find the same caption again.
    if (elapsed / 1000 == shownSecond_)
        return;
    shownSecond_ = elapsed / 1000;
    tps->SetCaption(TimeToStr(elapsed));
}

namespace {
// The winner's code when the four cells from (i, j) on, one (di, dj) step
// apart, hold a four; otherwise 0.
int FourAt(const TMatrix& m, int i, int j, int di, int dj)
{
    const std::int32_t code = m[i][j];
    if (code != 0 && m[i + di][j + dj] == code && m[i + 2 * di][j + 2 * dj] == code &&
        m[i + 3 * di][j + 3 * dj] == code)
        return code;
    return 0;
}

int FourOnLine(const TMatrix& m, const TDiagonalLine& line)
{
    for (int w = 0; w + 4 <= line.Cells; ++w)
        if (const int code = FourAt(m, line.Row + w, line.Column + line.Direction * w, 1, line.Direction))
            return code;
    return 0;
}
}  // namespace

TFindings FindResults(const TMatrix& m)
{
    TFindings found;
    // Only the top row is read: discs settle from the bottom, so a full top
    // row is a full board.
    found.TopRowFull = std::all_of(&m[1][1], &m[1][8], [](std::int32_t code) { return code != 0; });
    const auto four = [&found](int code) {
        if (code != 0)
            found.Winners[static_cast<std::size_t>(found.Fours++)] = static_cast<std::int8_t>(code);
    };
    for (const TDiagonalLine& line : DiagonalLines)
        four(FourOnLine(m, line));
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 7; ++j)
            four(FourAt(m, i, j, 1, 0));
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 4; ++j)
            four(FourAt(m, i, j, 0, 1));
    return found;
}

void TForm2::DrawCheck(const TFindings& found)
{
    BoardFull = found.TopRowFull ? 1 : 0;
    if (BoardFull == 1)
        Form6->Show();
}

void TForm2::WinAction(int code)
{
    Form5->Show();
    Form5->S->SetBrushColor(code == 1 ? clRed : clYellow);
    Timer2->SetEnabled(false);
}

std::string InitialMarqueeText()
{
    return std::string("Quarvel") + " >> Programmé par " + credits::AuthorName + " [" + credits::AuthorHandle +
           "] <<  candidat dans " + credits::ContestName + std::string(15, ' ') + "--" + std::string(11, ' ');
}

void RotateLeftOneCharacter(std::string& text)
{
    if (text.empty())
        return;
    // The first character is its lead byte and the continuation bytes
    // (10xxxxxx) after it: "é" moves as its two bytes together.
    std::size_t length = 1;
    while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        ++length;
    std::rotate(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length), text.end());
}

// What a tick can change. A tick of the mirror or of the judge that would
// write what is already there is let pass, and its timer sleeps until the
// state it reads has changed: the program then wakes only to draw.

// The matrix and its labels already hold what a mirror tick would write.
bool TForm2::MatrixMirrorsTheDiscs() const
{
    return EveryCell(*this, [](const std::int32_t& cell, std::int32_t disc, const TLabel& label) {
        return cell == disc && label.Caption() == CodeText(disc);
    });
}

// 0 when the next clock step changes tps.
std::int64_t TForm2::MsUntilTheClockMoves() const
{
    const TTime elapsed = ClockElapsed();
    return elapsed / 1000 == shownSecond_ ? 1000 - elapsed % 1000 : 0;
}

// A tick after a reset always counts: it tells the judge the matrix is new.
std::int64_t TForm2::MirrorQuiet() const
{
    return MatrixMirrorsTheDiscs() && !matrixBeforeReset_ ? TTimer::Forever : 0;
}

// The judge's tick changes nothing but the clock when it skips the matrix
// (it is from before the reset), or when it finds nothing there and the draw
// check's flag is already down.
std::int64_t TForm2::JudgeQuiet() const
{
    if (!matrixBeforeReset_ && (BoardFull != 0 || !FindResults(BoardMatrix).Nothing()))
        return 0;
    return MsUntilTheClockMoves();
}
