#include "SysUtils.h"

#include <charconv>
#include <cstdio>

std::string IntToStr(int value)
{
    return std::to_string(value);
}

int StrToInt(const std::string& text)
{
    const char* first = text.data();
    const char* last = first + text.size();
    const bool plus = first != last && *first == '+';
    if (plus)
        ++first;
    int value = 0;
    auto [end, error] = std::from_chars(first, last, value);
    // One sign at most: "+-1" is no number.
    if (first == last || (plus && *first == '-') || error != std::errc() || end != last)
        throw EConvertError("'" + text + "' n'est pas une valeur entière correcte");
    return value;
}

std::string TimeToStr(TTime t)
{
    const auto seconds = static_cast<int>(TimeOfDay(t) / 1000);
    // "hh:mm:ss" is 8 characters; the buffer holds any three numbers, as an
    // unoptimised build cannot tell that the hours stay below 24.
    char text[3 * 12];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}
