// Integer and time-of-day conversions of the run-time support.
#include "SysUtils.h"

#include <gtest/gtest.h>

#include <climits>

TEST(Conversions, IntToStrIsPlainDecimal)
{
    EXPECT_EQ(IntToStr(210), "210");
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(-10), "-10");
    EXPECT_EQ(IntToStr(INT_MIN), "-2147483648");
}

TEST(Conversions, StrToIntReadsDecimalWithASign)
{
    const struct {
        const char* text;
        int value;
    } good[] = {{"210", 210}, {"0", 0}, {"-10", -10}, {"+7", 7}, {"007", 7}, {"2147483647", INT_MAX}};
    for (const auto& g : good)
        EXPECT_EQ(StrToInt(g.text), g.value) << g.text;
}

TEST(Conversions, StrToIntRefusesAnythingElse)
{
    for (const char* text : {"", "abc", "12a", " 1", "1 ", "+", "-", "2147483648", "1.5", "0x10", "+-1"}) {
        EXPECT_THROW(StrToInt(text), EConvertError) << "'" << text << "'";
    }
    try {
        StrToInt("abc");
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'abc' n'est pas une valeur entière correcte");
    }
}

TEST(Conversions, TimeToStrIsTwentyFourHourWithoutTheFraction)
{
    const struct {
        TTime t;
        const char* text;
    } cases[] = {
        {0, "00:00:00"},
        {999, "00:00:00"},
        {1000, "00:00:01"},
        {((14 * 60 + 3) * 60 + 27) * 1000 + 450, "14:03:27"},
        {MsPerDay - 1, "23:59:59"},
        {MsPerDay, "00:00:00"},
        {-10'000, "23:59:50"},
        {MsPerDay + 20'000, "00:00:20"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeToStr(c.t), c.text) << c.t;
}
