// The board's caption: the credit line turned left by one character every
// 500 ms, from the board's creation on.
#include "GameTest.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace {
// Characters, not bytes: the count of bytes that start a UTF-8 sequence.
std::size_t Characters(const std::string& text)
{
    // Continuation bytes have the form 10xxxxxx, so masking with 0xC0 leaves 0x80 and they are not
    // counted. The two bytes C3 A9 of "é" count once.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Walks from one lead byte to the next and checks that each sequence has its full number of
// continuation bytes. An empty text is valid.
bool ValidUtf8(const std::string& text)
{
    for (std::size_t k = 0; k < text.size();) {
        const auto lead = static_cast<unsigned char>(text[k]);
        // The tests run from the highest lead down, so the first match gives the length: 0xC3
        // gives 2, 0xE2 gives 3, 0xF0 gives 4. A continuation byte, 0x80 to 0xBF, where a lead
        // should be gives 0.
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        // A length of 0 has to be refused here, or k would never move on. The second test keeps
        // the inner loop from reading past a sequence cut off at the end.
        if (length == 0 || k + length > text.size())
            return false;
        for (std::size_t m = 1; m < length; ++m)
            if ((static_cast<unsigned char>(text[k + m]) & 0xC0) != 0x80)
                return false;
        k += length;
    }
    return true;
}
}  // namespace

TEST(Marquee, TheInitialTextIsMadeOfItsEightPieces)
{
    const std::string expected =
        "Quarvel >> Programmé par Mathis Varennec [Varko] <<  candidat dans le Concours des Petits Jeux"
        "               --           ";
    EXPECT_EQ(InitialMarqueeText(), expected);
    // The runs of spaces are hard to count in the literal above, so their lengths, 15 and 11, are
    // stated as numbers too.
    EXPECT_TRUE(InitialMarqueeText().ends_with(std::string(15, ' ') + "--" + std::string(11, ' ')));
}

TEST(Marquee, TurningMovesOneWholeCharacter)
{
    // Covers the empty text, a single character, and leads of one to four bytes. With "€x" all
    // three bytes of the sign must move behind the x together.
    const struct {
        std::string before;
        std::string after;
    } cases[] = {
        {"", ""},       {"a", "a"},   {"ab", "ba"},
        {"abc", "bca"}, {"éa", "aé"}, {"aé", "éa"},
        {"é", "é"},     {"€x", "x€"}, {"\xF0\x9F\x8E\xB2!", "!\xF0\x9F\x8E\xB2"},
    };
    for (const auto& c : cases) {
        std::string text = c.before;
        RotateLeftOneCharacter(text);
        EXPECT_EQ(text, c.after) << c.before;
    }
}

TEST_F(GameTest, ATextOfOneCharacterStaysAndIsStillTheCaption)
{
    // The text is replaced before the first tick at 500 ms, so the first turn already works on it.
    MarqueeText = "Q";
    advance(500);
    EXPECT_EQ(Form2->Caption(), "Q");
    advance(500);
    EXPECT_EQ(MarqueeText, "Q");
    EXPECT_EQ(Form2->Caption(), "Q");
}

TEST_F(GameTest, ATextOfTwoCharactersSwapsThemEachTick)
{
    MarqueeText = "ab";
    advance(500);
    EXPECT_EQ(Form2->Caption(), "ba");
    advance(500);
    EXPECT_EQ(Form2->Caption(), "ab");
}

TEST_F(GameTest, AfterAsManyTicksAsCharactersTheTextIsBackAndEAcuteNeverSplit)
{
    const std::string initial = InitialMarqueeText();
    // The number of turns for a full circle is the number of characters. "é" takes two bytes, so
    // the byte count would be one tick too many.
    const std::size_t n = Characters(initial);
    ASSERT_EQ(MarqueeText, initial);
    for (std::size_t tick = 1; tick <= n; ++tick) {
        advance(500);
        ASSERT_TRUE(ValidUtf8(Form2->Caption())) << "tick " << tick;
        ASSERT_EQ(MarqueeText.size(), initial.size());
        ASSERT_NE(Form2->Caption().find("é"), std::string::npos);
        // Cutting one byte is enough here, because the first character is the one-byte "Q".
        if (tick == 1) {
            EXPECT_EQ(Form2->Caption(), initial.substr(1) + "Q");
        }
        // No earlier tick may give the initial text back, so the circle is exactly n ticks long.
        if (tick < n) {
            EXPECT_NE(MarqueeText, initial) << "tick " << tick;
        }
    }
    EXPECT_EQ(MarqueeText, initial);
    EXPECT_EQ(Form2->Caption(), initial);
}

TEST_F(GameTest, TheBoardShowsTheTurnedTextAtItsFirstShowing)
{
    advance(1500);             // three ticks while the splash window is up
    ASSERT_TRUE(startGame());  // five more during the loading
    std::string expected = InitialMarqueeText();
    for (int tick = 0; tick < 5; ++tick)
        RotateLeftOneCharacter(expected);
    EXPECT_EQ(Form2->Caption(), expected);
    // The same expectation as a literal, independent of the rotating function: five characters off
    // "Quarvel" leave "el".
    EXPECT_TRUE(Form2->Caption().starts_with("el >> Programmé"));
}

TEST_F(BoardTest, NothingInTheGameResetsTheMarquee)
{
    // Taken from the running text, not from the initial one, since the marquee has already turned
    // by the time the board is up.
    std::string expected = MarqueeText;
    play(RedWinsGame);
    advance(200);
    click(*Form5->Button1);
    click(*Form2->Button3);
    click(*Form2->Button2);
    click(*Form7->Button1);
    // A full board without a four brings up the draw window, so both kinds of result are passed
    // through within the 500 ms.
    setBoard(DrawBoard);
    advance(300);
    ASSERT_TRUE(Form6->Visible());
    // 500 ms have passed since the board came up at 1000: one tick.
    RotateLeftOneCharacter(expected);
    EXPECT_EQ(MarqueeText, expected);
    EXPECT_EQ(Form2->Caption(), expected);
}

TEST_F(GameTest, TheCaptionIsWrittenOnlyWhenItChanges)
{
    MarqueeText = "x";
    advance(500);
    // Counted after the first tick, which has to write the new text. One character turns into
    // itself, so the ten ticks that follow must write nothing.
    const int changes = backend.CaptionChanges(*Form2);
    advance(5000);
    EXPECT_EQ(backend.CaptionChanges(*Form2), changes);
}
