#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zova {

// Field helpers used to split parameter lists ("|"), command lists (";"),
// command words (" ") and extension lists (" ").

// 0 for an empty text, otherwise 1 + the number of separators in it.
int FieldCount(char separator, std::string_view text);

// The n-th field (from 1) between separators. Asking beyond the last field
// gives the last field; n = 0 gives an empty text.
std::string GetField(char separator, int n, std::string_view text);

// Trims blanks (bytes up to the space) on both ends and removes one pair of
// enclosing double quotes.
std::string Dequote(std::string_view text);

// Comma-text lists: items separated by ","; an item holding a space, a comma
// or a double quote is enclosed in double quotes with inner quotes doubled.
std::string JoinCommaText(const std::vector<std::string>& items);
std::vector<std::string> SplitCommaText(std::string_view text);

// ASCII-only case folding and comparison (paths, keys, command words).
std::string AsciiLower(std::string_view text);
std::string AsciiUpper(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);

// Locale-free number reading and writing ("." as decimal separator whatever
// the process locale). Parse functions return false for anything malformed.
bool ParseInt64(std::string_view text, long long& value);
bool ParseDouble(std::string_view text, double& value);
std::string FormatDouble(double value, int decimals);

}  // namespace zova
