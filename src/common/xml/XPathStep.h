#pragma once

#include <string>
#include <string_view>

namespace zova {

// The forms of one step of a document path ("name", "name[@attr=value]",
// "name[n]", "name[last()]").
enum class TxPathStepForm {
  Plain,      // a bare name; or "a[b]", which stands for the first element b
  Attribute,  // [@attr="value"] or [attr="value"]
  Index,      // [n], n a whole number above 0
  Last,       // [last()]
};

// Splits one step. Without "[" the name is the trimmed step and value is
// empty. With "[" the name is the trimmed text before it and the predicate
// the text after it without a final "]", trimmed: with "=", attr is the text
// before the first "=" (trimmed, one leading "@" removed) and value the
// Dequote of the text after it; a whole number above 0 gives the index form
// with the number as value; "last()" gives the last form; anything else is
// the plain form with the predicate as name and value "1".
TxPathStepForm ParseXPathStep(std::string_view step, std::string& name, std::string& attr,
                              std::string& value);

}  // namespace zova
