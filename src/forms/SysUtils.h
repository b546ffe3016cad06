// Run-time support shared by every unit: exceptions, and number and
// time-of-day conversions. The clock and the beep are the application's
// (Application.h).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// Base of every error the program raises. Its message is shown as it is in
// the error box of the message loop.
class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A text that is not what a conversion expects.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// The window system has run out of something, for instance timers.
class EOutOfResources : public Exception {
public:
    using Exception::Exception;
};

std::string IntToStr(int value);
// Plain decimal text with an optional sign; anything else raises EConvertError.
int StrToInt(const std::string& text);

// Times of day are milliseconds since local midnight, 0 to 86'399'999.
using TTime = std::int64_t;
constexpr TTime MsPerDay = 24 * 60 * 60 * 1000;

// The time of day `ms` milliseconds after some midnight, before or after
// it: 0 to MsPerDay - 1.
constexpr TTime TimeOfDay(std::int64_t ms)
{
    return (ms % MsPerDay + MsPerDay) % MsPerDay;
}
// "hh:mm:ss" on the 24-hour clock; the fraction of a second is dropped.
std::string TimeToStr(TTime t);
