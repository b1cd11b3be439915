/*
 * Reads whole numbers from typed text. The parser trims blanks and accepts only a string that is
 * entirely a number. AskNumberInRange shows an input box through the asker, parses the answer, and
 * reports a non-number or an out-of-range value with a message before refusing.
 */
#include "player/windows/NumberInput.h"

#include <charconv>

#include "common/FunLib.h"
#include "common/Translate.h"
#include "common/UserAsker.h"

namespace zova {

std::optional<long> ParseWholeNumber(std::string_view text) {
  const std::string_view t = TrimBlanks(text);
  long n = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
  // `end` must reach the end of the text, so "12abc" is refused. from_chars also refuses a leading
  // '+' and values that do not fit in a long.
  if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
  return n;
}

bool AskNumberInRange(TUserAsker& asker, const std::string& caption, const std::string& prompt,
                      const std::string& proposed, long min, long max, long& value) {
  std::string text = proposed;
  if (!asker.InputText(caption, prompt, text)) return false;
  const std::optional<long> n = ParseWholeNumber(text);
  if (!n) {
    asker.ShowMessage(Tr("Entrez un nombre !"));
    return false;
  }
  // Both bounds are inclusive: with 0..255, 255 is taken and 256 refused. The two %d are filled in
  // order with min and then max, so the translated text must keep both; replace at npos throws.
  if (*n < min || *n > max) {
    std::string message = Tr("La valeur doit être comprise entre %d et %d !");
    message.replace(message.find("%d"), 2, std::to_string(min));
    message.replace(message.find("%d"), 2, std::to_string(max));
    asker.ShowMessage(message);
    return false;
  }
  // `value` is written only on success; after a cancel or a refusal it keeps what it held.
  value = *n;
  return true;
}

}  // namespace zova
