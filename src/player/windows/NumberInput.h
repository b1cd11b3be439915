#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zova {

class TUserAsker;

// A whole number typed by the user (blanks around it allowed); none for
// anything else.
std::optional<long> ParseWholeNumber(std::string_view text);

// Asks for a number between `min` and `max` with an input box proposing
// `proposed`: "Entrez un nombre !" for text that is not one, "La valeur doit
// être comprise entre MIN et MAX !" outside the range. False when cancelled
// or refused.
bool AskNumberInRange(TUserAsker& asker, const std::string& caption, const std::string& prompt,
                      const std::string& proposed, long min, long max, long& value);

}  // namespace zova
