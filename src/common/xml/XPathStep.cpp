/*
 * Splits one path step into name, attribute and value, and reports which predicate form it had.
 * The caller's strings are always written: attr and value are cleared first and name is set on
 * every path.
 */
#include "common/xml/XPathStep.h"

#include "common/FunLib.h"

namespace zova {

namespace {

// At least one digit must be non-zero, so "007" counts while "0" and "00" do not.
bool IsWholeNumberAboveZero(std::string_view s) {
  if (s.empty()) return false;
  bool nonZero = false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    if (c != '0') nonZero = true;
  }
  return nonZero;
}

}  // namespace

TxPathStepForm ParseXPathStep(std::string_view step, std::string& name, std::string& attr,
                              std::string& value) {
  attr.clear();
  value.clear();
  step = TrimBlanks(step);
  size_t bracket = step.find('[');
  if (bracket == std::string_view::npos) {
    name = std::string(step);
    return TxPathStepForm::Plain;
  }
  name = std::string(TrimBlanks(step.substr(0, bracket)));
  std::string_view predicate = step.substr(bracket + 1);
  // A missing closing bracket is tolerated: "a[2" reads as index 2 of a.
  if (!predicate.empty() && predicate.back() == ']') predicate.remove_suffix(1);
  predicate = TrimBlanks(predicate);
  // The first "=" splits, so for "[@k=a=b]" attr is "k" and value is the Dequote of "a=b".
  if (size_t eq = predicate.find('='); eq != std::string_view::npos) {
    std::string_view a = TrimBlanks(predicate.substr(0, eq));
    if (!a.empty() && a.front() == '@') a.remove_prefix(1);
    attr = std::string(a);
    value = Dequote(predicate.substr(eq + 1));
    return TxPathStepForm::Attribute;
  }
  if (IsWholeNumberAboveZero(predicate)) {
    value = std::string(predicate);
    return TxPathStepForm::Index;
  }
  if (predicate == "last()") return TxPathStepForm::Last;
  name = std::string(predicate);
  value = std::string(1, '1');  // (assigning "1" trips a false -Wrestrict in g++ 12)
  return TxPathStepForm::Plain;
}

}  // namespace zova
