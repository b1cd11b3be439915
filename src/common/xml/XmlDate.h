#pragma once

#include <string>
#include <string_view>

namespace zova {

// A calendar date and time of day as documents store it. All fields zero is
// "no date".
struct TxDateTime {
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0;

  bool IsNull() const { return year == 0 && month == 0 && day == 0; }
  bool operator==(const TxDateTime&) const = default;
};

// "yyyy-mm-dd hh:nn:ss".
std::string FormatXMLDate(const TxDateTime& t);

// Reads "m/d/y" with an optional time after a blank (month 1-12, day 1-31,
// year any non-zero number, digits only), or exactly "yyyy-mm-dd hh:nn:ss".
// ok is false (and the result null) for anything else. A time part that is
// not "hh:nn:ss" with valid values, or a date that does not exist (a 31st of
// February), raises EZovaError.
TxDateTime ParseXMLDate(std::string_view text, bool& ok);

}  // namespace zova
